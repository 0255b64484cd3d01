#include "MainWin.h"

#include <QFile>
#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "ExePath.h"
#include "Settings.h"
#include "WinUser.h"

core::TBoard Board;
std::string SettingsPath;
std::unique_ptr<vcl::TIniFile> SettingsFile;
TMainFrm* MainFrm = nullptr;

namespace {

core::TRandomCoin RandomCoin;

vcl::TFormObject ReadMainWinDescription() {
  QFile file(":/MainWin.dfm");
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("The main window's description is missing");
  const QByteArray text = file.readAll();
  return vcl::ParseFormDescription(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

const vcl::TFormObject& Component(const vcl::TFormObject& form, std::string_view name,
                                  std::string_view className) {
  for (const vcl::TFormObject& child : form.Children)
    if (child.Name == name && child.ClassName == className) return child;
  throw std::runtime_error("The main window's description has no " + std::string(className) + " " +
                           std::string(name));
}

// The words of a set property such as "[cdFullOpen, cdAnyColor]"; throws for a word that is not
// offered, since the component could not honour it.
std::vector<std::string> SetProperty(const vcl::TFormObject& object, const char* name,
                                     std::initializer_list<std::string_view> offered) {
  std::vector<std::string> words = object.SetProperty(name);
  for (const std::string& word : words)
    if (std::find(offered.begin(), offered.end(), word) == offered.end())
      throw std::runtime_error(object.Name + "." + name + ": '" + word + "' is not supported");
  return words;
}

bool Has(const std::vector<std::string>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

TMainFrm::TMainFrm() : core::TGameFlow(Board, *this, RandomCoin), NumberFont(Canvas.Font) {
  Methods.Notify = {{"FormShow", [this](vcl::TObject* s) { FormShow(s); }},
                    {"FormPaint", [this](vcl::TObject* s) { FormPaint(s); }},
                    {"NewGame", [this](vcl::TObject* s) { NewGame(s); }},
                    {"ExitMIClick", [this](vcl::TObject* s) { ExitMIClick(s); }},
                    {"NewFont", [this](vcl::TObject* s) { NewFont(s); }},
                    {"NewBkColor", [this](vcl::TObject* s) { NewBkColor(s); }},
                    {"NewBlockColor", [this](vcl::TObject* s) { NewBlockColor(s); }},
                    {"GameDefault", [this](vcl::TObject* s) { GameDefault(s); }}};
  Methods.Mouse = {{"FormMouseDown", [this](vcl::TObject* s, vcl::TMouseButton b, vcl::TShiftState sh, int x,
                                            int y) { FormMouseDown(s, b, sh, x, y); }},
                   {"FormMouseUp", [this](vcl::TObject* s, vcl::TMouseButton b, vcl::TShiftState sh, int x,
                                          int y) { FormMouseUp(s, b, sh, x, y); }}};
  Methods.Close = {{"FormClose", [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); }}};
  ReadDescription(ReadMainWinDescription());
  ReadComponents();
}

void TMainFrm::ReadComponents() {
  const vcl::TFormObject& form = Description();

  const vcl::TFormObject& fontDlg = Component(form, "FontDlg", "TFontDialog");
  vcl::ReadFontProperties(fontDlg, FontDlg.Font);
  // The dialog always offers the effects; the size limits count only with fdLimitSize, as on the
  // original platform.
  if (Has(SetProperty(fontDlg, "Options", {"fdEffects", "fdLimitSize"}), "fdLimitSize")) {
    FontDlg.MinFontSize = fontDlg.IntProperty("MinFontSize", 0);
    FontDlg.MaxFontSize = fontDlg.IntProperty("MaxFontSize", 0);
  }
  if (const std::string* device = fontDlg.Property("Device"); device && *device != "fdScreen")
    throw std::runtime_error("FontDlg.Device: '" + *device + "' is not supported");

  // The colour dialog is always fully open and takes any colour.
  SetProperty(Component(form, "ColorDlg", "TColorDialog"), "Options", {"cdFullOpen", "cdAnyColor"});

  const vcl::TFormObject& imageList = Component(form, "ImageList", "TImageList");
  ImageList = vcl::TImageList::FromDescription(imageList);

  const vcl::TFormObject& popupMenu = Component(form, "PopupMenu", "TPopupMenu");
  if (const std::string* images = popupMenu.Property("Images"); images && *images != imageList.Name)
    throw std::runtime_error("PopupMenu.Images: no image list named '" + *images + "'");
  // Only the items' data: the Qt menu and its icons wait for the first popup.
  PopupMenu.Items = std::move(vcl::TPopupMenu::FromDescription(
                                  popupMenu,
                                  [this](const std::string& name) {
                                    const vcl::TNotifyEvent* method = FindMethod(name);
                                    return method ? *method : vcl::TMenuClickEvent();
                                  },
                                  nullptr)
                                  ->Items);
  PopupMenu.Images = &ImageList;
  const std::pair<vcl::TMenuItem**, const char*> items[] = {{&N2, "N2"}, {&N5, "N5"}, {&N6, "N6"},
                                                            {&N1, "N1"}, {&N3, "N3"}, {&N4, "N4"},
                                                            {&N7, "N7"}, {&N8, "N8"}, {&N9, "N9"}};
  for (auto [item, name] : items) {
    *item = PopupMenu.Find(name);
    if (*item == nullptr) throw std::runtime_error(std::string("PopupMenu has no item ") + name);
  }

  if (const std::string* menu = form.Property("PopupMenu")) {
    if (*menu != popupMenu.Name) throw std::runtime_error("PopupMenu: no menu named '" + *menu + "'");
    SetPopupMenu(&PopupMenu);
  }
}

TMainFrm::~TMainFrm() { Board.SetPainter(nullptr); }

void TMainFrm::FormShow(vcl::TObject*) {
  vcl::Randomize();
  PressedCol = 0;
  PressedRow = 0;
  SetClientWidth(4 * core::CellSize);
  SetClientHeight(4 * core::CellSize);
  SettingsPath = vcl::ExtractFilePath(vcl::ExeName()) + "Zormi.ini";
  SettingsFile = std::make_unique<vcl::TIniFile>(SettingsPath);
  settings::LoadSettings(*SettingsFile, NumberFont, BkColor, BlockColor);
  LightColor = LightenColor(BlockColor);
  GameOver = true;
  Board.ResetBoard();
}

void TMainFrm::FormPaint(vcl::TObject*) { PaintBoard(); }

void TMainFrm::NewGame(vcl::TObject*) { core::TGameFlow::NewGame(); }

void TMainFrm::ExitMIClick(vcl::TObject*) { Close(); }

void TMainFrm::FormMouseDown(vcl::TObject*, vcl::TMouseButton Button, vcl::TShiftState, int X, int Y) {
  MouseDown(Button, X, Y);
}

void TMainFrm::FormMouseUp(vcl::TObject*, vcl::TMouseButton Button, vcl::TShiftState, int X, int Y) {
  MouseUp(Button, X, Y);
}

void TMainFrm::NewFont(vcl::TObject*) {
  FontDlg.Font = NumberFont;
  if (!FontDlg.Execute()) return;
  NumberFont = FontDlg.Font;
  PaintBoard();
}

void TMainFrm::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  // Without a settings file (start-up ended early) there is nothing to write to.
  if (SettingsFile) settings::SaveSettings(*SettingsFile, NumberFont, BkColor, BlockColor);
}

void TMainFrm::NewBkColor(vcl::TObject*) {
  ColorDlg.Color = BkColor;
  if (!ColorDlg.Execute()) return;
  BkColor = ColorDlg.Color;
  PaintBoard();
}

void TMainFrm::NewBlockColor(vcl::TObject*) {
  ColorDlg.Color = BlockColor;
  if (!ColorDlg.Execute()) return;
  BlockColor = ColorDlg.Color;
  LightColor = LightenColor(BlockColor);
  PaintBoard();
}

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
  const int L = (col - 1) * core::CellSize, T = (row - 1) * core::CellSize;
  const int tile = Board.At(col, row);
  if (tile == 0) {
    Canvas.Brush.Color = BkColor;
    Canvas.FillRect(vcl::Rect(L, T, L + core::CellSize, T + core::CellSize));
    return;
  }
  Canvas.Brush.Color = BlockColor;
  Canvas.Pen.Color = vcl::clWindowFrame;
  Canvas.Rectangle(L, T, L + 49, T + 49);
  Canvas.Pen.Color = LightColor;
  Canvas.MoveTo(L + 48, T + 1);
  Canvas.LineTo(L + 1, T + 1);
  Canvas.LineTo(L + 1, T + 49);
  Canvas.Pen.Color = vcl::clBlack;
  Canvas.MoveTo(L, T + 49);
  Canvas.LineTo(L + 49, T + 49);
  Canvas.LineTo(L + 49, T - 1);
  win::RECT r = vcl::Rect(L, T, L + core::CellSize, T + core::CellSize);
  const std::string number = std::to_string(tile);
  win::DrawTextA(Canvas.Handle(), number.c_str(), -1, &r,
                 win::DT_SINGLELINE | win::DT_VCENTER | win::DT_CENTER);
}

void TMainFrm::PaintBoard() {
  for (core::TCellIndex col = 1; col <= core::BoardSize; ++col)
    for (core::TCellIndex row = 1; row <= core::BoardSize; ++row) DrawCell(col, row);
}

void TMainFrm::Beep() { win::MessageBeep(win::MB_OK); }

bool TMainFrm::AskYesNo(const std::string& text, const std::string& caption) {
  return win::MessageBoxA(Handle(), text.c_str(), caption.c_str(), win::MB_YESNO | win::MB_ICONINFORMATION) ==
         win::IDYES;
}

vcl::TColor LightenColor(vcl::TColor color) {
  const vcl::TRGB c = vcl::ColorToRGB(color);
  if (c.r == 255 || c.g == 255 || c.b == 255) return vcl::clBtnHighlight;
  // 0 stays, 192 and 1..128 follow the classic rule; any other value goes halfway to 255,
  // rounded up, so the edge is always lighter than the face.
  const auto lighten = [](int v) {
    if (v == 0) return 0;
    if (v == 192) return 255;
    if (v <= 128) return v + 127;
    return v + (256 - v) / 2;
  };
  return vcl::RGBColor(lighten(c.r), lighten(c.g), lighten(c.b));
}
