// The windowing layers' common side of TForm: reading the description.
#include "Form.h"

#include <stdexcept>

#include "FormProperties.h"

namespace vcl {

namespace {

template <typename THandler>
THandler Handler(const TFormObject& d, const TFormMethods& methods, std::string_view event) {
  const std::string* name = d.Property(event);
  if (name == nullptr) return THandler();
  const THandler* handler = methods.Find<THandler>(*name);
  if (handler == nullptr) throw std::runtime_error("Method '" + *name + "' not found");
  return *handler;
}

}  // namespace

void TForm::ReadDescription(TFormObject description) {
  description_ = std::move(description);
  const TFormObject& d = description_;

  TBorder border;
  if (const std::string* style = d.Property("BorderStyle"))
    border.FixedSize = *style == "bsSingle" || *style == "bsDialog";
  border.SystemMenu = d.SetHas("BorderIcons", "biSystemMenu");
  border.Minimize = d.SetHas("BorderIcons", "biMinimize");
  border.Maximize = d.SetHas("BorderIcons", "biMaximize") && !border.FixedSize;
  if (const std::string* position = d.Property("Position"))
    border.CentreOnShow = *position == "poScreenCenter";
  SetBorder(border);

  if (const std::string* caption = d.Property("Caption")) SetCaption(*caption);
  if (const std::string* color = d.Property("Color")) Color = StringToColor(*color);
  SetClientWidth(d.IntProperty("ClientWidth", ClientWidth()));
  SetClientHeight(d.IntProperty("ClientHeight", ClientHeight()));
  ReadFontProperties(d, Canvas.Font);
  if (const std::string* icon = d.Property("Icon")) SetIcon(*icon);

  OnShow = Handler<TNotifyEvent>(d, Methods, "OnShow");
  OnPaint = Handler<TNotifyEvent>(d, Methods, "OnPaint");
  OnMouseDown = Handler<TMouseEvent>(d, Methods, "OnMouseDown");
  OnMouseUp = Handler<TMouseEvent>(d, Methods, "OnMouseUp");
  OnClose = Handler<TCloseEvent>(d, Methods, "OnClose");
}

}  // namespace vcl
