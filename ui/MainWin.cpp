#include "MainWin.h"

#include <QFile>
#include <stdexcept>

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

}  // namespace

TMainFrm::TMainFrm() : core::TGameFlow(Board, *this, RandomCoin), NumberFont(Canvas.Font) {
  Methods.Notify = {{"FormShow", [this](vcl::TObject* s) { FormShow(s); }},
                    {"FormPaint", [this](vcl::TObject* s) { FormPaint(s); }},
                    {"NewGame", [this](vcl::TObject* s) { NewGame(s); }},
                    {"ExitMIClick", [this](vcl::TObject* s) { ExitMIClick(s); }}};
  Methods.Mouse = {{"FormMouseDown", [this](vcl::TObject* s, vcl::TMouseButton b, vcl::TShiftState sh, int x,
                                            int y) { FormMouseDown(s, b, sh, x, y); }},
                   {"FormMouseUp", [this](vcl::TObject* s, vcl::TMouseButton b, vcl::TShiftState sh, int x,
                                          int y) { FormMouseUp(s, b, sh, x, y); }}};
  Methods.Close = {{"FormClose", [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); }}};
  ReadDescription(ReadMainWinDescription());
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

void TMainFrm::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  // Without a settings file (start-up ended early) there is nothing to write to.
  if (SettingsFile) settings::SaveSettings(*SettingsFile, NumberFont, BkColor, BlockColor);
}

void TMainFrm::DrawCell(core::TCellIndex col, core::TCellIndex row) {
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
