// The browser layer's window: a canvas of the page per form, whose pointer, key, paint and
// session-end events come through the zormi_* exports below, one call each on the form. The layer
// implements the canvas's fill and text (PageSurface.cpp), the menu (Menus.cpp), the boxes
// (MessageBox.cpp), the dialogs and the modal wait (Modal.cpp); what a key means, the lines,
// rectangles and text placement, the close rules and the run are api's. The page has no frame: the
// board is centred by the page, and borders and icons are the site's.
#include <emscripten.h>

#include <algorithm>
#include <string>

#include "WebImpl.h"

namespace vcl {

namespace {

EM_JS(int, zormi_create_form, (TForm * form), { return Zormi.createForm(form); });
EM_JS(void, zormi_destroy_form, (int surface), { Zormi.destroyForm(surface); });
EM_JS(void, zormi_set_title, (int surface, const char* title),
      { Zormi.setTitle(surface, UTF8ToString(title)); });
EM_JS(void, zormi_set_size, (int surface, int width, int height, int background),
      { Zormi.setSize(surface, width, height, background); });
EM_JS(void, zormi_set_visible, (int surface, int visible), { Zormi.setVisible(surface, visible != 0); });
EM_JS(int, zormi_origin, (int surface, int which), { return Zormi.origin(surface)[which]; });
// Cells as lines "col\trow\tname": the whole grid once (columns and rows given), then the cells a
// move or a deal changed, one call each.
EM_JS(void, zormi_set_grid, (int surface, int columns, int rows, const char* cells),
      { Zormi.setGrid(surface, columns, rows, UTF8ToString(cells)); });
EM_JS(void, zormi_cells_changed, (int surface, const char* cells),
      { Zormi.cellsChanged(surface, UTF8ToString(cells)); });

class TPageWindow final : public TWindowPort {
 public:
  explicit TPageWindow(TForm& form) : form_(form) { surface_.Id = zormi_create_form(&form); }
  ~TPageWindow() override { zormi_destroy_form(std::exchange(surface_.Id, 0)); }
  TPageWindow(const TPageWindow&) = delete;
  TPageWindow& operator=(const TPageWindow&) = delete;

  TSurface& Surface() override { return surface_; }
  // The page has no title bar of its own: the main form's caption is the page's title.
  void SetCaption(const std::string& caption) override { zormi_set_title(surface_.Id, caption.c_str()); }
  // A page has no frame: no border to size, no buttons to offer. The board keeps its size.
  void SetBorder(const TWindowBorder&) override {}
  // The page's icons are the site's (index.html and the manifest), drawn from the same picture.
  void SetIcon(const std::string&) override {}
  void SetClientSize(int width, int height) override {
    width_ = width;
    height_ = height;
    zormi_set_size(surface_.Id, width, height, PageColor(form_.Color));
    // A new backing store starts blank: a visible form paints it at once.
    if (visible_) PaintForm(form_);
  }
  int ClientWidth() const override { return width_; }
  int ClientHeight() const override { return height_; }
  TPoint ClientOrigin() override { return {zormi_origin(surface_.Id, 0), zormi_origin(surface_.Id, 1)}; }
  // The page centres the board itself; there is no frame to place.
  bool Placement(TRect&, TRect&) override { return false; }
  void MoveFrame(int, int) override {}
  void Show(bool) override {
    visible_ = true;
    // The grid's names go with the first show; the page makes its cells after the first frame.
    const TAccessibleGrid& grid = form_.AccessibleGrid();
    if (!gridSent_ && grid.Columns > 0 && grid.Rows > 0) {
      gridSent_ = true;
      std::vector<TPoint> all;
      for (int row = 1; row <= grid.Rows; ++row)
        for (int col = 1; col <= grid.Columns; ++col) all.push_back({col, row});
      zormi_set_grid(surface_.Id, grid.Columns, grid.Rows, CellLines(all).c_str());
    }
    zormi_set_visible(surface_.Id, 1);
    PaintForm(form_);
  }
  void Hide() override {
    visible_ = false;
    zormi_set_visible(surface_.Id, 0);
  }
  bool Visible() const override { return visible_; }
  win::HWND Handle() override { return reinterpret_cast<win::HWND>(&form_); }
  // Before the first show the page has no grid yet: the names it gets then are already the new ones.
  void AccessibleCellsChanged(const std::vector<TPoint>& cells) override {
    if (gridSent_) zormi_cells_changed(surface_.Id, CellLines(cells).c_str());
  }

 private:
  std::string CellLines(const std::vector<TPoint>& cells) const {
    const TAccessibleGrid& grid = form_.AccessibleGrid();
    std::string lines;
    for (const TPoint& cell : cells)
      lines += std::to_string(cell.X) + '\t' + std::to_string(cell.Y) + '\t' + grid.CellName(cell.X, cell.Y) +
               '\n';
    return lines;
  }

  TForm& form_;
  TPageSurface surface_;
  int width_ = 0, height_ = 0;
  bool visible_ = false;
  bool gridSent_ = false;
};

}  // namespace

std::unique_ptr<TWindowPort> MakePageWindow(TForm& form) { return std::make_unique<TPageWindow>(form); }

}  // namespace vcl

// The page's events, one call each on the form. The page calls none of them while the program
// waits in RunModal: it answers that wait instead.
extern "C" {

EMSCRIPTEN_KEEPALIVE void zormi_pointer(vcl::TForm* form, int released, int button, int x, int y, int screenX,
                                        int screenY) {
  const auto b = button == 2 ? vcl::mbRight : button == 1 ? vcl::mbMiddle : vcl::mbLeft;
  if (released)
    form->MouseReleased(b, x, y, screenX, screenY);
  else
    form->MousePressed(b, x, y);
  vcl::Application->EventHandled();
}

EMSCRIPTEN_KEEPALIVE int zormi_key(vcl::TForm* form, int virtualKey, int shift, int ctrl, int alt, int meta) {
  const bool taken = form->KeyPressed(virtualKey, {shift != 0, ctrl != 0, alt != 0, meta != 0});
  vcl::Application->EventHandled();
  return taken ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void zormi_paint(vcl::TForm* form) {
  vcl::PaintForm(*form);
  vcl::Application->EventHandled();
}

EMSCRIPTEN_KEEPALIVE void zormi_session_ending() {
  if (vcl::TForm* form = vcl::Application->MainForm()) form->SessionEnding();
  vcl::Application->EventHandled();
}
}
