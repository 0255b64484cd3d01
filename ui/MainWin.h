// The main window: the board on its client area, the game's mouse and key handling, the look and
// its settings file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Board.h"
#include "Dialogs.h"
#include "Form.h"
#include "GameFlow.h"
#include "ImageList.h"
#include "IniFiles.h"
#include "Menus.h"

// TGameHost comes before TGameFlow: the game flow is given the finished host.
class TMainFrm : public vcl::TForm, public core::TGameHost, public core::TGameFlow {
 public:
  // Builds the window and its components from its description (the resource MainWin.dfm); shows
  // nothing yet, and leaves the native menu, the icons and the dialogs to their first use.
  // Throws std::runtime_error for a component, item or handler the description names but the
  // window lacks.
  TMainFrm();
  ~TMainFrm() override;

  vcl::TFontDialog FontDlg;
  vcl::TColorDialog ColorDlg;  // one object for both colour commands, so they share custom colours
  vcl::TPopupMenu PopupMenu;
  vcl::TMenuItem *N2 = nullptr, *N5 = nullptr, *N6 = nullptr, *N1 = nullptr, *N3 = nullptr, *N4 = nullptr,
                 *N7 = nullptr, *N8 = nullptr, *N9 = nullptr;  // items of PopupMenu
  vcl::TImageList ImageList;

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
  // An arrow, or the keypad's 4, 8, 6 or 2, with neither Ctrl nor Alt: the key move of its direction,
  // and the key is taken (Key set to 0), at the board's edge too. Any other key goes on.
  void FormKeyDown(vcl::TObject* Sender, int& Key, vcl::TShiftState Shift);
  // The font dialog on a copy of NumberFont; OK takes all of its font and redraws the board, Cancel
  // changes and draws nothing.
  void NewFont(vcl::TObject* Sender);
  // Writes the look to the settings file; an error there keeps the window open.
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  // The colour dialog on BkColor; OK takes the colour and redraws, Cancel changes and draws nothing.
  void NewBkColor(vcl::TObject* Sender);
  // The colour dialog on BlockColor; OK takes the colour, derives LightColor and redraws, Cancel
  // changes and draws nothing.
  void NewBlockColor(vcl::TObject* Sender);
  // The default look without asking: black 8-point "MS Sans Serif" numbers with no style, clBtnFace
  // gap and tiles; redraws the board.
  void GameDefault(vcl::TObject* Sender);

  // A gap as a flat BkColor cell, a tile as a raised button with its number.
  void DrawCell(core::TCellIndex col, core::TCellIndex row) override;
  void PaintBoard() override;
  void Beep() override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;

  // Tells screen readers which cells hold another tile than when they were last told, and stands
  // their focus on the tile that moved, or on the gap after a deal.
  void TellReaders();

 private:
  // FontDlg, ColorDlg, ImageList, PopupMenu and its items from the description; attaches the menu.
  void ReadComponents();

  // Brings told_ up to the board; the cells that differed.
  std::vector<vcl::TPoint> NoteBoard();

  // Where told_ has the gap: where it was when readers were last told.
  vcl::TPoint GapTold() const;

  std::array<std::uint8_t, 16> told_{};  // the board as screen readers last heard it, column by column
  vcl::TPoint readerFocus_{0, 0};        // the cell a reader stands on (TAccessibleGrid::FocusCell)
  bool dealt_ = false;                   // a deal since readers were last told (a new game, or Yes)
};

// The colour of a tile's lit edges for its face colour.
vcl::TColor LightenColor(vcl::TColor color);

extern core::TBoard Board;
extern std::string SettingsPath;
extern std::unique_ptr<vcl::TIniFile> SettingsFile;
extern TMainFrm* MainFrm;
