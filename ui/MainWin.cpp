// TMainFrm's handlers: start-up, painting the board cell by cell, the mouse and the arrow keys, the
// menu's commands with their dialogs, and the save at the close.
#include "MainWin.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "ExePath.h"
#include "FilePath.h"
#include "FormProperties.h"
#include "Resources.h"
#include "Settings.h"
#include "WinUser.h"

// Shared by the game flow, which gets it in the constructor, and DrawCell, which reads the tiles
// from it.
core::TBoard Board;
std::string SettingsPath;
// Empty until FormShow opens it; FormClose relies on that to tell whether start-up got so far.
std::unique_ptr<vcl::TIniFile> SettingsFile;
TMainFrm* MainFrm = nullptr;

namespace {

core::TRandomCoin RandomCoin;

vcl::TFormObject ReadMainWinDescription() {
  const std::optional<std::string_view> text = vcl::Resource("MainWin.dfm");
  if (!text) throw std::runtime_error("The main window's description is missing");
  return vcl::ParseFormDescription(*text);
}

// Looks at direct children only, and both name and class must match. The result refers into form,
// so it is valid only as long as form is.
const vcl::TFormObject& Component(const vcl::TFormObject& form, std::string_view name,
                                  std::string_view className) {
  for (const vcl::TFormObject& child : form.Children)
    if (child.Name == name && child.ClassName == className) return child;
  throw std::runtime_error("The main window's description has no " + std::string(className) + " " +
                           std::string(name));
}

}  // namespace

TMainFrm::TMainFrm() : core::TGameFlow(Board, *this, RandomCoin), NumberFont(Canvas.Font) {
  Methods.Add("FormShow", &TMainFrm::FormShow, this);
  Methods.Add("FormPaint", &TMainFrm::FormPaint, this);
  Methods.Add("NewGame", &TMainFrm::NewGame, this);
  Methods.Add("ExitMIClick", &TMainFrm::ExitMIClick, this);
  Methods.Add("FormMouseDown", &TMainFrm::FormMouseDown, this);
  Methods.Add("FormMouseUp", &TMainFrm::FormMouseUp, this);
  Methods.Add("FormKeyDown", &TMainFrm::FormKeyDown, this);
  Methods.Add("NewFont", &TMainFrm::NewFont, this);
  Methods.Add("FormClose", &TMainFrm::FormClose, this);
  Methods.Add("NewBkColor", &TMainFrm::NewBkColor, this);
  Methods.Add("NewBlockColor", &TMainFrm::NewBlockColor, this);
  Methods.Add("GameDefault", &TMainFrm::GameDefault, this);
  ReadDescription(ReadMainWinDescription());
  ReadComponents();
  // A reader hears each cell by its number, or as the gap, and stands on readerFocus_.
  SetAccessibleGrid({core::kBoardSize, core::kBoardSize,
                     [](int col, int row) {
                       const int tile =
                           Board.At(static_cast<core::TCellIndex>(col), static_cast<core::TCellIndex>(row));
                       return tile == 0 ? std::string("пусто") : std::to_string(tile);
                     },
                     [this] { return readerFocus_; }});
}

void TMainFrm::TellReaders() {
  const bool dealt = std::exchange(dealt_, false);
  const vcl::TPoint oldGap = GapTold();
  const std::vector<vcl::TPoint> changed = NoteBoard();
  if (changed.empty()) return;
  // After a move the reader stands on the tile beside the new gap that moved from it, the one
  // clicked or keyed, so that tile is what is spoken; after a deal, on the gap, where play starts.
  const auto [gapCol, gapRow] = Board.Gap();
  const vcl::TPoint gap{gapCol, gapRow};
  const auto toward = [](int from, int to) { return from < to ? 1 : from > to ? -1 : 0; };
  readerFocus_ = gap;
  if (!dealt && (gap.X == oldGap.X || gap.Y == oldGap.Y))
    readerFocus_ = {gap.X + toward(gap.X, oldGap.X), gap.Y + toward(gap.Y, oldGap.Y)};
  AccessibleCellsChanged(changed);
}

vcl::TPoint TMainFrm::GapTold() const {
  for (std::size_t i = 0; i < told_.size(); ++i)
    if (told_[i] == 0)
      return {static_cast<int>(i / core::kBoardSize) + 1, static_cast<int>(i % core::kBoardSize) + 1};
  return {0, 0};
}

std::vector<vcl::TPoint> TMainFrm::NoteBoard() {
  std::vector<vcl::TPoint> changed;
  for (core::TCellIndex col = 1; col <= core::kBoardSize; ++col)
    for (core::TCellIndex row = 1; row <= core::kBoardSize; ++row) {
      std::uint8_t& told = told_[std::size_t{col - 1u} * core::kBoardSize + (row - 1u)];
      if (told == Board.At(col, row)) continue;
      told = Board.At(col, row);
      changed.push_back({col, row});
    }
  return changed;
}

void TMainFrm::ReadComponents() {
  const vcl::TFormObject& form = Description();

  const vcl::TFormObject& fontDlg = Component(form, "FontDlg", "TFontDialog");
  vcl::ReadFontProperties(fontDlg, FontDlg.Font);
  // The dialog always offers the effects; the size limits count only with fdLimitSize, as on the
  // original platform.
  if (fontDlg.SetHas("Options", "fdLimitSize")) {
    FontDlg.MinFontSize = fontDlg.IntProperty("MinFontSize", 0);
    FontDlg.MaxFontSize = fontDlg.IntProperty("MaxFontSize", 0);
  }
  // The colour dialog takes nothing from its description (always fully open, any colour), but the
  // window has one only if the description does.
  Component(form, "ColorDlg", "TColorDialog");

  const vcl::TFormObject& imageList = Component(form, "ImageList", "TImageList");
  ImageList.ReadDescription(imageList);

  const vcl::TFormObject& popupMenu = Component(form, "PopupMenu", "TPopupMenu");
  // A menu without an Images property is accepted; one that names another list is an error.
  if (const std::string* images = popupMenu.Property("Images"); images && *images != imageList.Name)
    throw std::runtime_error("PopupMenu.Images: no image list named '" + *images + "'");
  // Menu items find their handlers in the same table as the form's events; an unknown name gives
  // an empty event.
  PopupMenu.ReadDescription(popupMenu, [this](const std::string& name) {
    const vcl::TNotifyEvent* method = FindMethod(name);
    return method ? *method : vcl::TMenuClickEvent();
  });
  PopupMenu.Images = &ImageList;
  // These pointers refer to items owned by PopupMenu, so they are looked up after ReadDescription
  // has built them.
  const std::pair<vcl::TMenuItem**, const char*> items[] = {{&N2, "N2"}, {&N5, "N5"}, {&N6, "N6"},
                                                            {&N1, "N1"}, {&N3, "N3"}, {&N4, "N4"},
                                                            {&N7, "N7"}, {&N8, "N8"}, {&N9, "N9"}};
  for (auto [item, name] : items) {
    *item = PopupMenu.Find(name);
    // Once the constructor has succeeded, none of the nine pointers is null.
    if (*item == nullptr) throw std::runtime_error(std::string("PopupMenu has no item ") + name);
  }

  if (const std::string* menu = form.Property("PopupMenu")) {
    if (*menu != popupMenu.Name) throw std::runtime_error("PopupMenu: no menu named '" + *menu + "'");
    SetPopupMenu(&PopupMenu);
  }
}

// Board is global and outlives the window, so it must not keep a painter that is gone.
TMainFrm::~TMainFrm() { Board.SetPainter(nullptr); }

void TMainFrm::FormShow(vcl::TObject*) {
  vcl::Randomize();
  PressedCol = 0;
  PressedRow = 0;
  SetClientWidth(4 * core::kCellSize);
  SetClientHeight(4 * core::kCellSize);
  SettingsPath = vcl::ExtractFilePath(vcl::ExeName()) + "Zormi.ini";
  SettingsFile = std::make_unique<vcl::TIniFile>(SettingsPath);
  settings::LoadSettings(*SettingsFile, NumberFont, BkColor, BlockColor);
  LightColor = LightenColor(BlockColor);
  GameOver = true;
  Board.ResetBoard();
  NoteBoard();  // a reader reads the board that the window opens on; nothing to tell
  const auto [gapCol, gapRow] = Board.Gap();
  readerFocus_ = {gapCol, gapRow};
}

void TMainFrm::FormPaint(vcl::TObject*) { PaintBoard(); }

void TMainFrm::NewGame(vcl::TObject*) {
  core::TGameFlow::NewGame();
  dealt_ = true;
  TellReaders();
}

void TMainFrm::ExitMIClick(vcl::TObject*) { Close(); }

void TMainFrm::FormMouseDown(vcl::TObject*, vcl::TMouseButton Button, vcl::TShiftState, int X, int Y) {
  MouseDown(Button, X, Y);
}

void TMainFrm::FormMouseUp(vcl::TObject*, vcl::TMouseButton Button, vcl::TShiftState, int X, int Y) {
  MouseUp(Button, X, Y);
  TellReaders();
}

void TMainFrm::FormKeyDown(vcl::TObject*, int& Key, vcl::TShiftState Shift) {
  // With Ctrl or Alt an arrow is the desktop's or the browser's (Alt+Left goes back a page). Shift
  // changes nothing: with Num Lock on, Shift and the keypad's 4 make its Left.
  if (Shift.Ctrl || Shift.Alt) return;
  core::TDirection direction{};
  switch (Key) {
    case vcl::VK_LEFT:
    case vcl::VK_NUMPAD0 + 4:
      direction = core::TDirection::Left;
      break;
    case vcl::VK_UP:
    case vcl::VK_NUMPAD0 + 8:
      direction = core::TDirection::Up;
      break;
    case vcl::VK_RIGHT:
    case vcl::VK_NUMPAD0 + 6:
      direction = core::TDirection::Right;
      break;
    case vcl::VK_DOWN:
    case vcl::VK_NUMPAD0 + 2:
      direction = core::TDirection::Down;
      break;
    default:
      return;
  }
  // Taken at the board's edge too: the arrows are the board's, and the page must not scroll by them.
  Key = 0;
  KeyMove(direction);
  TellReaders();
}

void TMainFrm::NewFont(vcl::TObject*) {
  FontDlg.Font = NumberFont;
  if (!FontDlg.Execute(Handle())) return;
  // NumberFont is a reference to the canvas's font, so this assignment already changes what the
  // next DrawCell writes with.
  NumberFont = FontDlg.Font;
  PaintBoard();
}

void TMainFrm::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  // Without a settings file (start-up ended early) there is nothing to write to.
  if (SettingsFile) settings::SaveSettings(*SettingsFile, NumberFont, BkColor, BlockColor);
}

void TMainFrm::NewBkColor(vcl::TObject*) {
  ColorDlg.Color = BkColor;
  if (!ColorDlg.Execute(Handle())) return;
  BkColor = ColorDlg.Color;
  PaintBoard();
}

void TMainFrm::NewBlockColor(vcl::TObject*) {
  ColorDlg.Color = BlockColor;
  if (!ColorDlg.Execute(Handle())) return;
  BlockColor = ColorDlg.Color;
  LightColor = LightenColor(BlockColor);
  PaintBoard();
}

// Changes the look in memory only; the settings file gets it when FormClose runs.
void TMainFrm::GameDefault(vcl::TObject*) {
  NumberFont.Color = vcl::clBlack;
  NumberFont.SetSize(8);
  NumberFont.SetName("MS Sans Serif");
  NumberFont.Style = {};
  BkColor = vcl::clBtnFace;
  BlockColor = vcl::clBtnFace;
  LightColor = LightenColor(BlockColor);
  PaintBoard();
}

void TMainFrm::DrawCell(core::TCellIndex col, core::TCellIndex row) {
  // The cell reaches the screen complete, in one copy, as soon as it is drawn.
  const vcl::TCanvasBatch batch(Canvas);
  // Cells count from 1: column 2, row 3 starts at L = 50, T = 100 with cells of 50 pixels.
  const int L = (col - 1) * core::kCellSize, T = (row - 1) * core::kCellSize;
  const int tile = Board.At(col, row);
  if (tile == 0) {
    Canvas.Brush.Color = BkColor;
    Canvas.FillRect(vcl::Rect(L, T, L + core::kCellSize, T + core::kCellSize));
    return;
  }
  Canvas.Brush.Color = BlockColor;
  Canvas.Pen.Color = vcl::clWindowFrame;
  // Right and bottom bounds are left out, so the frame covers L to L + 48; the black lines below
  // fill the last column and row, at offset 49.
  Canvas.Rectangle(L, T, L + 49, T + 49);
  Canvas.Pen.Color = LightColor;
  // Drawn after the rectangle, one pixel inside its frame: along the top to the left, then down
  // the left side.
  Canvas.MoveTo(L + 48, T + 1);
  Canvas.LineTo(L + 1, T + 1);
  Canvas.LineTo(L + 1, T + 49);
  Canvas.Pen.Color = vcl::clBlack;
  Canvas.MoveTo(L, T + 49);
  Canvas.LineTo(L + 49, T + 49);
  // LineTo leaves out its end point, so going to T - 1 is what paints the corner pixel at T.
  Canvas.LineTo(L + 49, T - 1);
  win::RECT r = vcl::Rect(L, T, L + core::kCellSize, T + core::kCellSize);
  const std::string number = std::to_string(tile);
  // The number is centred in the full cell; DT_VCENTER takes effect only together with
  // DT_SINGLELINE.
  win::DrawTextA(Canvas.Handle(), number.c_str(), -1, &r,
                 win::DT_SINGLELINE | win::DT_VCENTER | win::DT_CENTER);
}

void TMainFrm::PaintBoard() {
  // Each DrawCell is a batch of its own, so the board appears cell by cell, column after column.
  for (core::TCellIndex col = 1; col <= core::kBoardSize; ++col)
    for (core::TCellIndex row = 1; row <= core::kBoardSize; ++row) DrawCell(col, row);
}

void TMainFrm::Beep() { win::MessageBeep(win::MB_OK); }

bool TMainFrm::AskYesNo(const std::string& text, const std::string& caption) {
  // The move that ended the game is heard before the question.
  TellReaders();
  // Yes deals: the next telling is of a deal.
  dealt_ = win::MessageBoxA(Handle(), text.c_str(), caption.c_str(),
                            win::MB_YESNO | win::MB_ICONINFORMATION) == win::IDYES;
  return dealt_;
}

vcl::TColor LightenColor(vcl::TColor color) {
  // Turns system colours such as clBtnFace into real components before any arithmetic.
  const vcl::TRGB c = vcl::ColorToRGB(color);
  // A component already at 255 cannot get lighter, so the system's highlight colour is used
  // instead.
  if (c.r == 255 || c.g == 255 || c.b == 255) return vcl::clBtnHighlight;
  // 0 stays and any other value gains 127, up to 255: the classic values (1..128, 192) come out as
  // they always did, and the light faces of today's desktops (240, 245) get a white edge that shows.
  const auto lighten = [](int v) { return v == 0 ? 0 : std::min(255, v + 127); };
  return vcl::RGBColor(lighten(c.r), lighten(c.g), lighten(c.b));
}
