// The look of the game in the settings file: the number font and the colours of the gap and the tiles.
#pragma once

#include "Graphics.h"
#include "IniFiles.h"

namespace settings {

// Reads the nine keys of sections Font and Form, in that order, from one read of the file; a missing or
// unconvertible key gives its default. An empty Name leaves the font's name as it was. Never fails.
void LoadSettings(vcl::TIniFile& file, vcl::TFont& numberFont, vcl::TColor& bkColor, vcl::TColor& blockColor);

// Writes the nine keys in one rewrite of the file, which leaves the bytes that writing them one by one
// would; when it fails they are written one by one, and the first write that fails raises
// EIniFileException, the keys after it not written.
void SaveSettings(vcl::TIniFile& file, const vcl::TFont& numberFont, vcl::TColor bkColor,
                  vcl::TColor blockColor);

}  // namespace settings
