// UTF-8 and UTF-16 at the Win32 boundary, and our colours and fonts as GDI takes them.
#include <algorithm>
#include <cmath>

#include "Win32Impl.h"

namespace vcl {

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

COLORREF ToColorRef(TColor color) {
  const TRGB rgb = ColorToRGB(color);
  return RGB(rgb.r, rgb.g, rgb.b);
}

LOGFONTW ToLogFont(const TFont& font) {
  // Sizes beyond these make GDI fall back to its default size or take very long to rasterise.
  constexpr int MinPoints = 1, MaxPoints = 1000;
  LOGFONTW lf{};
  const int points = std::clamp(font.Size(), MinPoints, MaxPoints);
  // 96 pixels per inch on every screen: the board is 200 x 200 pixels everywhere.
  lf.lfHeight = -static_cast<LONG>(std::lround(points * 96.0 / 72.0));
  lf.lfWeight = font.Style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.Style.Contains(fsItalic);
  lf.lfUnderline = font.Style.Contains(fsUnderline);
  lf.lfStrikeOut = font.Style.Contains(fsStrikeOut);
  lf.lfCharSet = font.Charset;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  const std::wstring name = Widen(font.Name());
  name.copy(lf.lfFaceName, std::min<std::size_t>(name.size(), LF_FACESIZE - 1));
  return lf;
}

}  // namespace vcl
