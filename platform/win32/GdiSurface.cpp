// The Win32 layer's surface: GDI fills and text on the window's device context.
#include "Win32Impl.h"

namespace vcl {

namespace {

// The device context of one drawing call: the paint event's or the batch's when there is one,
// otherwise the window's own for the length of the call.
class TDc {
 public:
  explicit TDc(const TGdiSurface& surface) : window_(surface.Window) {
    dc_ = surface.Dc;
    if (dc_ == nullptr && window_ != nullptr) {
      dc_ = GetDC(window_);
      release_ = true;
    }
  }
  ~TDc() {
    if (release_) ReleaseDC(window_, dc_);
  }
  TDc(const TDc&) = delete;
  TDc& operator=(const TDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_ = nullptr;
  bool release_ = false;
};

}  // namespace

TGdiSurface::~TGdiSurface() {
  if (font_) DeleteObject(font_);
}

HFONT TGdiSurface::FontHandle(const TFont& font) {
  if (!fontFor_ || !(*fontFor_ == font)) {
    if (font_) DeleteObject(font_);
    const LOGFONTW lf = ToLogFont(font);
    font_ = CreateFontIndirectW(&lf);
    fontFor_ = font;
  }
  return font_;
}

void TGdiSurface::Fill(const TRect& r, TColor color) {
  const TDc dc(*this);
  if (!dc.Get()) return;
  const RECT rect{r.Left, r.Top, r.Right, r.Bottom};
  SetDCBrushColor(dc.Get(), ToColorRef(color));
  ::FillRect(dc.Get(), &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

TTextExtent TGdiSurface::MeasureText(const TFont& font, std::string_view text) {
  const std::wstring wide = Widen(text);
  // Without a window the text is measured on the screen's context.
  const TDc dc(*this);
  const HDC target = dc.Get() ? dc.Get() : GetDC(nullptr);
  const HGDIOBJ oldFont = SelectObject(target, FontHandle(font));
  TEXTMETRICW tm{};
  GetTextMetricsW(target, &tm);
  SIZE size{};
  GetTextExtentPoint32W(target, wide.data(), static_cast<int>(wide.size()), &size);
  SelectObject(target, oldFont);
  if (!dc.Get()) ReleaseDC(nullptr, target);
  return {size.cx, tm.tmHeight, tm.tmAscent};
}

void TGdiSurface::DrawText(const TFont& font, std::string_view text, int x, int y, const TRect& clip) {
  const TDc dc(*this);
  if (!dc.Get()) return;
  const std::wstring wide = Widen(text);
  const RECT rect{clip.Left, clip.Top, clip.Right, clip.Bottom};
  const HGDIOBJ oldFont = SelectObject(dc.Get(), FontHandle(font));
  SetTextColor(dc.Get(), ToColorRef(font.Color));
  SetBkMode(dc.Get(), TRANSPARENT);
  SetTextAlign(dc.Get(), TA_LEFT | TA_TOP | TA_NOUPDATECP);
  ExtTextOutW(dc.Get(), x, y, ETO_CLIPPED, &rect, wide.data(), static_cast<UINT>(wide.size()), nullptr);
  SelectObject(dc.Get(), oldFont);
}

void TGdiSurface::BeginBatch() {
  if (Dc == nullptr && Window != nullptr) {
    Dc = GetDC(Window);
    OwnsDc = true;
  }
}

void TGdiSurface::EndBatch() {
  if (!OwnsDc) return;
  ReleaseDC(Window, Dc);
  Dc = nullptr;
  OwnsDc = false;
}

}  // namespace vcl
