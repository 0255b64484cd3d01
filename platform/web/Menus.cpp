// The browser layer's popup menu: the page's, sent the items once, at the first opening.
#include <emscripten.h>

#include <vector>

#include "ImageList.h"
#include "Resources.h"
#include "WebImpl.h"

namespace vcl {

namespace {

struct TPageMenu final : TLayerState {
  std::vector<TMenuItem*> Commands;  // by the page's command number - 1
};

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

TMenuItem* PagePopupMenu(TPopupMenu& menu, int x, int y) {
  if (!menu.Native()) {
    auto built = std::make_unique<TPageMenu>();
    const std::string items = Describe(menu.Items, built->Commands);
    const int size = menu.Images ? std::max(menu.Images->Width, menu.Images->Height) : 0;
    const std::string description = "{\"items\":" + items + ",\"images\":" + DescribeImages(menu.Images) +
                                    ",\"iconSize\":" + std::to_string(size) + "}";
    zormi_menu_build(description.c_str());
    menu.Native() = std::move(built);
  }
  // The page's menu takes all input while it is open.
  zormi_menu_show(x, y);
  const int chosen = RunModal();
  const auto& commands = static_cast<TPageMenu&>(*menu.Native()).Commands;
  if (chosen >= 1 && static_cast<std::size_t>(chosen) <= commands.size())
    return commands[static_cast<std::size_t>(chosen) - 1];
  return nullptr;
}

}  // namespace vcl
