// UTF-8 and UTF-16 at the Win32 boundary, and our colours and fonts as GDI takes them.
#include <algorithm>

#include "Utf16.h"
#include "Win32Impl.h"

namespace vcl {

// wchar_t is a UTF-16 unit on Windows: the portable converters' units are its characters.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring Widen(std::string_view utf8) {
  const std::u16string units = Utf8ToUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

std::string Narrow(std::wstring_view utf16) {
  return Utf16ToUtf8(std::u16string(utf16.begin(), utf16.end()));
}

COLORREF ToColorRef(TColor color) {
  const TRGB rgb = ColorToRGB(color);
  return RGB(rgb.r, rgb.g, rgb.b);
}

LOGFONTW ToLogFont(const TFont& font) {
  LOGFONTW lf{};
  lf.lfHeight = -DrawnPixelSize(font.Size());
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
