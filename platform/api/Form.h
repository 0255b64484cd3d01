// A top-level window with a canvas for its client area, built from a form description.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "Canvas.h"
#include "ContextMenu.h"
#include "FormDescription.h"
#include "Graphics.h"
#include "System.h"
#include "WinUser.h"

namespace vcl {

enum TCloseAction : std::uint8_t { caNone, caHide, caFree, caMinimize };

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton, TShiftState, int x, int y)>;
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

// A form's handlers by the names its description gives them.
class TFormMethods {
 public:
  using THandler = std::variant<TNotifyEvent, TMouseEvent, TCloseEvent>;

  // Binds a member function of form under its own name; the member's signature picks the event kind.
  template <typename TFormClass, typename... TArgs>
  void Add(std::string name, void (TFormClass::*method)(TArgs...), TFormClass* form) {
    handlers_.insert_or_assign(std::move(name), THandler(std::in_place_type<std::function<void(TArgs...)>>,
                                                         std::bind_front(method, form)));
  }
  // The handler of that name and kind, or nullptr.
  template <typename THandlerType>
  const THandlerType* Find(std::string_view name) const {
    const auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : std::get_if<THandlerType>(&it->second);
  }

 private:
  std::map<std::string, THandler, std::less<>> handlers_;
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
  // context-menu key and Shift+F10 at the client area's top-left corner; every key press is offered
  // to its shortcuts first. nullptr: none.
  void SetPopupMenu(TContextMenu* menu) { popupMenu_ = menu; }
  TContextMenu* PopupMenu() const { return popupMenu_; }

  // Runs OnShow the first time, centres the window if the description asks, then shows it.
  void Show();
  // Closes the window exactly as its close button does.
  void Close();
  // The window, as the owner of modal boxes.
  win::HWND Handle() const;

  // The notify handler the description names (for components' OnClick), or nullptr.
  const TNotifyEvent* FindMethod(std::string_view name) const { return Methods.Find<TNotifyEvent>(name); }
  const TFormObject& Description() const { return description_; }

  // The windowing layer's window; defined by that layer.
  struct TImpl;
  TImpl& Impl() const { return *impl_; }

  // How the description's BorderStyle, BorderIcons and Position ask the window to behave.
  struct TBorder {
    bool FixedSize = false;  // bsSingle or bsDialog: no resizing, no maximise
    bool SystemMenu = false;
    bool Minimize = false;
    bool Maximize = false;
    bool CentreOnShow = false;  // poScreenCenter
  };

 protected:
  // Takes the description and applies its properties: Caption, ClientWidth, ClientHeight, Color,
  // Font.* (to Canvas.Font), Position, BorderStyle, BorderIcons, Icon (a resource path; a missing
  // icon is no error) and the On* events, looked up in Methods. Throws std::runtime_error for a
  // handler name Methods lacks.
  void ReadDescription(TFormObject description);
  TFormMethods Methods;

 private:
  // The layer's side of ReadDescription.
  void SetBorder(const TBorder& border);
  void SetIcon(const std::string& resourcePath);

  std::unique_ptr<TImpl> impl_;
  TFormObject description_;
  TContextMenu* popupMenu_ = nullptr;
};

}  // namespace vcl
