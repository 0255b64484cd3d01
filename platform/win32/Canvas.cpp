/*
 * Draws a canvas through GDI on whichever device context is at hand: one already held in the
 * shared TImpl, or the window's own, fetched for a single call. Each drawing method wraps that
 * choice in a TDc, applies the Pen, Brush or Font values of that moment, and puts back the objects
 * it selected before the context goes. With neither context nor window, shapes draw nothing, while
 * DrawText still measures.
 */
#include <algorithm>

#include "Win32Impl.h"

namespace vcl {

namespace {

// The device context of one drawing call: the paint event's or the batch's when there is one,
// otherwise the window's own for the length of the call.
class TDc {
 public:
  explicit TDc(TCanvas::TImpl& canvas) : canvas_(canvas) {
    dc_ = canvas.Dc;
    if (dc_ == nullptr && canvas.Window != nullptr) {
      dc_ = GetDC(canvas.Window);
      release_ = true;
    }
  }
  ~TDc() {
    if (release_) ReleaseDC(canvas_.Window, dc_);
  }
  // A copy would release the same context a second time.
  TDc(const TDc&) = delete;
  TDc& operator=(const TDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  TCanvas::TImpl& canvas_;
  HDC dc_ = nullptr;
  bool release_ = false;
};

}  // namespace

TCanvas::TImpl::~TImpl() {
  if (Font) DeleteObject(Font);
}

HFONT TCanvas::TImpl::FontHandle(const vcl::TFont& font) {
  // The handle is kept until a different font is asked for, and stays owned here: callers must not
  // delete it.
  if (!FontFor || !(*FontFor == font)) {
    if (Font) DeleteObject(Font);
    const LOGFONTW lf = ToLogFont(font);
    Font = CreateFontIndirectW(&lf);
    FontFor = font;
  }
  return Font;
}

TCanvas::TCanvas() : impl_(std::make_unique<TImpl>()) {}
TCanvas::~TCanvas() = default;

void TCanvas::FillRect(const TRect& r) {
  const TDc dc(*impl_);
  if (!dc.Get()) return;
  const RECT rect{r.Left, r.Top, r.Right, r.Bottom};
  SetDCBrushColor(dc.Get(), ToColorRef(Brush.Color));
  ::FillRect(dc.Get(), &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  const TDc dc(*impl_);
  if (!dc.Get()) return;
  const HGDIOBJ oldPen = SelectObject(dc.Get(), GetStockObject(DC_PEN));
  const HGDIOBJ oldBrush = SelectObject(dc.Get(), GetStockObject(DC_BRUSH));
  SetDCPenColor(dc.Get(), ToColorRef(Pen.Color));
  SetDCBrushColor(dc.Get(), ToColorRef(Brush.Color));
  ::Rectangle(dc.Get(), left, top, right, bottom);
  SelectObject(dc.Get(), oldBrush);
  SelectObject(dc.Get(), oldPen);
}

void TCanvas::LineTo(int x, int y) {
  const TPoint from = penPos_;
  // The position moves even when nothing can be drawn, so the next line starts in the right place.
  // GDI leaves out the end point: (0,0) to (5,0) paints x 0 to 4.
  penPos_ = {x, y};
  const TDc dc(*impl_);
  if (!dc.Get()) return;
  const HGDIOBJ oldPen = SelectObject(dc.Get(), GetStockObject(DC_PEN));
  SetDCPenColor(dc.Get(), ToColorRef(Pen.Color));
  MoveToEx(dc.Get(), from.X, from.Y, nullptr);
  ::LineTo(dc.Get(), x, y);
  SelectObject(dc.Get(), oldPen);
}

int TCanvas::DrawText(std::string_view text, int count, const TRect& r, unsigned format) {
  if (count >= 0 && static_cast<std::size_t>(count) < text.size()) text = text.substr(0, count);
  std::wstring wide = Widen(text);
  TDc dc(*impl_);
  // Without a window the text is only measured, on the screen's context.
  HDC target = dc.Get();
  const bool measureOnly = target == nullptr;
  if (measureOnly) target = GetDC(nullptr);
  const HGDIOBJ oldFont = SelectObject(target, impl_->FontHandle(Font));
  int height = 0;
  if (measureOnly) {
    TEXTMETRICW tm{};
    GetTextMetricsW(target, &tm);
    height = tm.tmHeight;
  } else {
    RECT rect{r.Left, r.Top, r.Right, r.Bottom};
    SetTextColor(target, ToColorRef(Font.Color));
    SetBkColor(target, ToColorRef(Brush.Color));
    SetBkMode(target, OPAQUE);
    // Other flags are dropped: DT_CALCRECT, say, would measure instead of drawing.
    height = DrawTextW(target, wide.data(), static_cast<int>(wide.size()), &rect,
                       format & (DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_RIGHT | DT_BOTTOM));
  }
  // The cached font must not stay selected, as FontHandle may delete it at the next change.
  SelectObject(target, oldFont);
  if (measureOnly) ReleaseDC(nullptr, target);
  return height;
}

void TCanvas::BeginBatch() {
  TImpl& d = *impl_;
  // Batches nest: two begins and two ends count 1, 2, 1, 0, and only the last end releases. A
  // context that was already set is used but not owned, so EndBatch leaves it alone.
  if (d.Batch++ == 0 && d.Dc == nullptr && d.Window != nullptr) {
    d.Dc = GetDC(d.Window);
    d.OwnsDc = true;
  }
}

void TCanvas::EndBatch() {
  TImpl& d = *impl_;
  if (--d.Batch > 0 || !d.OwnsDc) return;
  ReleaseDC(d.Window, d.Dc);
  d.Dc = nullptr;
  d.OwnsDc = false;
}

}  // namespace vcl
