// The Qt layer's side of the port, for the layer itself and for tests that look at what Qt shows.
#pragma once

#include <QAccessible>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Form.h"
#include "ImageList.h"
#include "Menus.h"
#include "Port.h"
#include "WinUser.h"

namespace vcl {

// A surface that draws into a backing image, which the form's widget copies to the screen.
class TImageSurface final : public TSurface {
 public:
  QImage Image;
  // Called after each drawing call with the logical area it may have changed; inside a batch,
  // once when the batch ends, with the union of the areas.
  std::function<void(const QRect&)> OnChange;
  // The image no longer fits the client area: Refresh makes it anew before anything draws on it. A
  // size set step by step before the first frame then makes one image, not one a step.
  bool Stale = false;
  std::function<void()> Refresh;

  // A new backing image: size in logical pixels, device pixel ratio, and the colour that fills it.
  void SetSize(int width, int height, qreal devicePixelRatio, TColor background);

  void Fill(const TRect& r, TColor color) override;
  TTextExtent MeasureText(const TFont& font, std::string_view text) override;
  void DrawText(const TFont& font, std::string_view text, int x, int y, const TRect& clip) override;
  void BeginBatch() override;
  void EndBatch() override;

 private:
  void Changed(const QRect& area);
  // The image, made anew first where it is stale.
  QImage& Target();
  const QFontMetrics& Metrics(const TFont& font);

  bool batch_ = false;
  QRect pending_;                  // changed inside the current batch
  std::optional<TFont> drawnFor_;  // the font that font_ and metrics_ were made from
  QFont font_;
  std::optional<QFontMetrics> metrics_;
};

// A window handle is its widget.
inline QWidget* ToWidget(win::HWND window) { return reinterpret_cast<QWidget*>(window); }
inline win::HWND ToHandle(QWidget* widget) { return reinterpret_cast<win::HWND>(widget); }
// The form's widget.
inline QWidget* FormWidget(const TForm& form) { return ToWidget(form.Handle()); }

// The image at index drawn at the screen's pixel ratio; null for an index or a file that is not
// there.
QPixmap ImagePixmap(TImageList& list, int index);
// That image as an icon, also at ratio 1 on a scaled screen.
QIcon ImageIcon(TImageList& list, int index);
// The menu as Qt shows it, built on the first call.
QMenu* NativeMenu(TPopupMenu& menu);

// The port's parts, each in the file of its concern.
std::unique_ptr<TWindowPort> MakeQtWindow(TForm& form);
int QtMessageBox(win::HWND owner, const std::string& text, const std::string& caption, unsigned type);
TMenuItem* QtPopupMenu(TPopupMenu& menu, int x, int y);
bool ExecuteQtFontDialog(std::unique_ptr<TLayerState>& state, win::HWND owner, TFont& font, int minSize,
                         int maxSize);
bool ExecuteQtColorDialog(std::unique_ptr<TLayerState>& state, win::HWND owner, TColor& color,
                          TColorDialog::TCustomColors& custom);

// Screen readers' view of a form's widget (FormAccessible.cpp): the window as a frame holding the
// form's accessible grid as a table; the news that these cells (col and row from 1) have new names,
// after which a reader stands on the grid's focus cell; and that the widget has taken the keyboard,
// after which the reader is to land on that cell once Qt has told of the frame's own focus (true:
// call StandAccessibleFocus when the event in hand is done). They tell nothing while no reader is
// active.
QAccessibleInterface* MakeFormAccessible(QWidget* widget, const TForm& form);
void TellAccessibleCells(QWidget* widget, const std::vector<TPoint>& cells);
bool TellAccessibleFocusIn(QWidget* widget);
void StandAccessibleFocus(QWidget* widget);

// A Qt key as a virtual-key code, 0 for one that has none: the keypad's digits (Num Lock on) as
// Windows' keypad digits, its arrows (Num Lock off) and its Enter as the others'; and the modifiers
// held with it.
int VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);
TKeyModifiers KeyModifiers(Qt::KeyboardModifiers modifiers);

}  // namespace vcl
