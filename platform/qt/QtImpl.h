// The Qt layer's side of the shared components, for the layer itself and for tests that look at
// what Qt shows.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QRect>
#include <QSvgRenderer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Canvas.h"
#include "Form.h"
#include "ImageList.h"
#include "Menus.h"
#include "WinUser.h"

namespace vcl {

// The canvas draws into a backing image, which its form copies to the screen.
struct TCanvas::TImpl {
  QImage Image;
  // Called after each drawing call with the logical area it may have changed; inside a batch,
  // once when the outermost batch ends, with the union of the areas.
  std::function<void(const QRect&)> OnChange;
  int Batch = 0;
  QRect Pending;                  // changed inside the current batch
  std::optional<TFont> DrawnFor;  // the font that Font and Metrics were made from
  QFont Font;
  std::optional<QFontMetrics> Metrics;

  // A new backing image: size in logical pixels, device pixel ratio, and the colour that fills it.
  void SetSize(int width, int height, qreal devicePixelRatio, TColor background);
};

class TFormWidget;

struct TForm::TImpl {
  std::unique_ptr<TFormWidget> Widget;
  bool FixedSize = false;
  bool CentreOnShow = false;

  QWidget* Window() const;
};

class TMenuStyle;

struct TPopupMenu::TImpl {
  TImpl();
  ~TImpl();
  std::unique_ptr<TMenuStyle> Style;  // outlives the menus that use it
  std::unique_ptr<QMenu> Menu;        // built on first use
};

struct TImageList::TImpl {
  std::vector<std::optional<QPixmap>> Drawn;  // by index, at the screen's pixel ratio
};

// Loads the compiled-in SVG at path; false when the program holds no such file or it is no SVG.
bool LoadSvgResource(QSvgRenderer& renderer, const std::string& path);

// The image at index drawn at the screen's pixel ratio; null for an index or a file that is not
// there.
QPixmap ImagePixmap(TImageList& list, int index);
// That image as an icon, also at ratio 1 on a scaled screen.
QIcon ImageIcon(TImageList& list, int index);
// The menu as Qt shows it, built on the first call.
QMenu* NativeMenu(TPopupMenu& menu);

// A window handle is its widget.
inline QWidget* ToWidget(win::HWND window) { return reinterpret_cast<QWidget*>(window); }
inline win::HWND ToHandle(QWidget* widget) { return reinterpret_cast<win::HWND>(widget); }

// The shortcut a key press makes (virtual key and Shift, Ctrl, Alt; the keypad's keys as the others);
// 0 for a key that no shortcut names or with the Meta key.
TShortCut KeyToShortCut(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace vcl
