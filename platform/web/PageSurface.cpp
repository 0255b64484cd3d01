// The browser layer's surface: the page's canvas, filled and written on in logical pixels.
#include <emscripten.h>

#include <string>

#include "WebImpl.h"

namespace vcl {

namespace {

// The page's canvas draws in logical pixels (its context scaled by devicePixelRatio): whole-pixel
// rectangles only, which cover exactly the device pixels of those logical pixels.
EM_JS(void, zormi_fill, (int surface, int x, int y, int width, int height, int color),
      { Zormi.fill(surface, x, y, width, height, color); });
// The width of the text; the font's height and ascent are kept for zormi_measured (1 and 2).
EM_JS(int, zormi_measure, (const char* text, const char* family, int pixels, int style),
      { return Zormi.measure(UTF8ToString(text), UTF8ToString(family), pixels, style); });
EM_JS(int, zormi_measured, (int which), { return Zormi.measured(which); });
EM_JS(void, zormi_draw_text,
      (int surface, const char* text, const char* family, int pixels, int style, int x, int y, int left,
       int top, int right, int bottom, int color),
      {
        Zormi.drawText(surface, UTF8ToString(text), UTF8ToString(family), pixels, style, x, y, left, top,
                       right, bottom, color);
      });

}  // namespace

void TPageSurface::Fill(const TRect& r, TColor color) {
  if (Id != 0) zormi_fill(Id, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, PageColor(color));
}

// As on the desktop: the board is 200 x 200 pixels everywhere, so fonts are sized at 96 per inch.
TTextExtent TPageSurface::MeasureText(const TFont& font, std::string_view text) {
  const std::string s(text);
  const int width =
      zormi_measure(s.c_str(), font.Name().c_str(), DrawnPixelSize(font.Size()), StyleBits(font.Style));
  return {width, zormi_measured(1), zormi_measured(2)};
}

void TPageSurface::DrawText(const TFont& font, std::string_view text, int x, int y, const TRect& clip) {
  if (Id == 0) return;
  const std::string s(text);
  zormi_draw_text(Id, s.c_str(), font.Name().c_str(), DrawnPixelSize(font.Size()), StyleBits(font.Style), x,
                  y, clip.Left, clip.Top, clip.Right, clip.Bottom, PageColor(font.Color));
}

}  // namespace vcl
