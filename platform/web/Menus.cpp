#include <emscripten.h>

#include "Resources.h"
#include "WebImpl.h"

namespace vcl {

namespace {

EM_JS(void, zormi_menu_build, (const char* description),
      { Zormi.buildMenu(JSON.parse(UTF8ToString(description))); });
EM_JS(void, zormi_menu_show, (int x, int y), { Zormi.showMenu(x, y); });

// The items as the page builds them: {"c": caption, "i": icon index, "k": shortcut text, "n": name,
// "id": command number, "s": [submenu]} or {"line": 1}; the icons as SVG texts beside them.
std::string Describe(const TMenuItem& parent, std::vector<TMenuItem*>& commands) {
  std::string out = "[";
  for (const auto& item : parent.Items) {
    if (out.size() > 1) out += ',';
    if (item->IsLine()) {
      out += "{\"line\":1}";
      continue;
    }
    out += "{\"c\":" + JsonString(item->Caption) + ",\"i\":" + std::to_string(item->ImageIndex) +
           ",\"k\":" + JsonString(ShortCutToText(item->ShortCut)) + ",\"n\":" + JsonString(item->Name);
    if (item->Items.empty()) {
      commands.push_back(item.get());
      out += ",\"id\":" + std::to_string(commands.size());
    } else {
      out += ",\"s\":" + Describe(*item, commands);
    }
    out += '}';
  }
  return out + "]";
}

std::string DescribeImages(const TImageList* images) {
  std::string out = "[";
  if (images != nullptr)
    for (const std::string& path : images->Images) {
      if (out.size() > 1) out += ',';
      const std::optional<std::string_view> svg = Resource(path);
      out += svg ? JsonString(*svg) : "null";
    }
  return out + "]";
}

}  // namespace

TPopupMenu::TPopupMenu() : impl_(std::make_unique<TImpl>()) {}
TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(win::HWND, int x, int y) {
  TImpl& impl = *impl_;
  if (!impl.Built) {
    impl.Built = true;
    const std::string items = Describe(Items, impl.Commands);
    const int size = Images ? std::max(Images->Width, Images->Height) : 0;
    const std::string description = "{\"items\":" + items + ",\"images\":" + DescribeImages(Images) +
                                    ",\"iconSize\":" + std::to_string(size) + "}";
    zormi_menu_build(description.c_str());
  }
  // The page's menu takes all input while it is open; the chosen command runs once it has closed.
  zormi_menu_show(x, y);
  const int chosen = RunModal();
  if (chosen >= 1 && static_cast<std::size_t>(chosen) <= impl.Commands.size())
    impl.Commands[static_cast<std::size_t>(chosen) - 1]->Click();
}

}  // namespace vcl
