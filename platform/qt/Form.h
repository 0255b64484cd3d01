// A top-level window with a canvas for its client area, built from a form description.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "Canvas.h"
#include "ContextMenu.h"
#include "FormDescription.h"
#include "Graphics.h"
#include "System.h"

class QWidget;

namespace vcl {

enum TCloseAction : std::uint8_t { caNone, caHide, caFree, caMinimize };

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton, TShiftState, int x, int y)>;
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

// A form's handlers by the names its description gives them.
struct TFormMethods {
  std::map<std::string, TNotifyEvent, std::less<>> Notify;
  std::map<std::string, TMouseEvent, std::less<>> Mouse;
  std::map<std::string, TCloseEvent, std::less<>> Close;
};

class TForm : public TObject {
 public:
  TForm();
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // Every handler runs through RunHandler: an error it raises shows the default error box.
  TNotifyEvent OnShow;  // once, before the window first becomes visible
  TNotifyEvent OnPaint;
  TMouseEvent OnMouseDown;  // press and double click; client coordinates in logical pixels
  TMouseEvent OnMouseUp;
  TCloseEvent OnClose;  // action starts as caHide; caNone or an error keeps the window open

  // The client area: drawing reaches the screen at once, also outside OnPaint. Its Font is the
  // device context's font.
  TCanvas Canvas;
  TColor Color = clBtnFace;  // what the client area shows before anything is drawn

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientWidth(int width);
  void SetClientHeight(int height);

  // The context menu: the right button's release opens it at the pointer, the keyboard's
  // context-menu key at the client area's top-left corner; every key press is offered to its
  // shortcuts first. nullptr: none.
  void SetPopupMenu(TContextMenu* menu) { popupMenu_ = menu; }
  TContextMenu* PopupMenu() const { return popupMenu_; }

  // Runs OnShow the first time, centres the window if the description asks, then shows it.
  void Show();
  // Closes the window exactly as its close button does.
  void Close();
  QWidget* Handle() const;

  // The notify handler the description names (for components' OnClick), or nullptr.
  const TNotifyEvent* FindMethod(std::string_view name) const;
  const TFormObject& Description() const { return description_; }

 protected:
  // Takes the description and applies its properties: Caption, ClientWidth, ClientHeight, Color,
  // Font.* (to Canvas.Font), Position, BorderStyle, BorderIcons, Icon (a Qt resource path under ":/";
  // a missing icon is no error) and the On* events, looked up in Methods. Throws
  // std::runtime_error for a handler name Methods lacks.
  void ReadDescription(TFormObject description);
  TFormMethods Methods;

 private:
  class TWidget;
  void Centre();

  std::unique_ptr<TWidget> widget_;
  TFormObject description_;
  TContextMenu* popupMenu_ = nullptr;
  bool fixedSize_ = false;
  bool centreOnShow_ = false;
  bool shown_ = false;
};

// A colour as a description writes it: a cl name or an integer. Throws std::runtime_error otherwise.
TColor StringToColor(const std::string& text);
// Applies an object's Font.Charset, Font.Color, Font.Height, Font.Size, Font.Name and Font.Style to
// font. Throws std::runtime_error for a value that is no number, colour or charset name.
void ReadFontProperties(const TFormObject& object, TFont& font);

}  // namespace vcl
