// The main window: the board on its client area, the game's mouse handling, the look and its
// settings file.
#pragma once

#include <memory>
#include <string>

#include "Board.h"
#include "Form.h"
#include "GameFlow.h"
#include "IniFiles.h"

// TGameHost comes before TGameFlow: the game flow is given the finished host.
class TMainFrm : public vcl::TForm, public core::TGameHost, public core::TGameFlow {
 public:
  // Builds the window from its description (the resource MainWin.dfm); shows nothing yet.
  TMainFrm();
  ~TMainFrm() override;

  // PressedCol, PressedRow and GameOver come from TGameFlow.
  vcl::TColor BkColor = vcl::clBtnFace;     // the gap
  vcl::TColor BlockColor = vcl::clBtnFace;  // tile faces
  vcl::TColor LightColor = vcl::clBtnFace;  // lit tile edges: LightenColor(BlockColor)
  vcl::TFont& NumberFont;                   // the canvas's own font

  // Start-up: seeds the generator, sizes the client area to 200 x 200, loads the look from
  // Zormi.ini beside the executable, derives LightColor, and puts the board in order.
  void FormShow(vcl::TObject* Sender);
  // All sixteen cells.
  void FormPaint(vcl::TObject* Sender);
  // Deals a new game, discarding any game in progress.
  void NewGame(vcl::TObject* Sender);
  // Closes the window as its close button does.
  void ExitMIClick(vcl::TObject* Sender);
  void FormMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
  void FormMouseUp(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
  void NewFont(vcl::TObject* Sender);
  // Writes the look to the settings file; an error there keeps the window open.
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void NewBkColor(vcl::TObject* Sender);
  void NewBlockColor(vcl::TObject* Sender);
  void GameDefault(vcl::TObject* Sender);

  // A gap as a flat BkColor cell, a tile as a raised button with its number.
  void DrawCell(core::TCellIndex col, core::TCellIndex row) override;
  void PaintBoard() override;
  void Beep() override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;
};

// The colour of a tile's lit edges for its face colour.
vcl::TColor LightenColor(vcl::TColor color);

extern core::TBoard Board;
extern std::string SettingsPath;
extern std::unique_ptr<vcl::TIniFile> SettingsFile;
extern TMainFrm* MainFrm;
