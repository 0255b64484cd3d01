// The main window on the browser layer, in the real page in Chromium: its pixels read back from the
// page's canvas, its menu, boxes and dialogs the page's own, answered through the page's controls
// as a user would (see WindowTesting.h) from inside the program's wait (Zormi.tick). The mouse and
// the keys are the form's own calls, as the page makes them: an event dispatched to the page from
// inside the program could not wait in a box it opens.
#pragma once

#include <emscripten.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Application.h"
#include "ExePath.h"
#include "FormInput.h"
#include "MainWin.h"
#include "SafeFile.h"
#include "WebImpl.h"
#include "WindowTesting.h"

namespace window_testing {

namespace page {

// What the page shows over the board: 0 nothing, 1 a message box, 2 the menu, 3 the font dialog,
// 4 the colour dialog.
EM_JS(int, open_kind, (), {
  if (document.getElementById("messageBox")) return 1;
  if (document.getElementById("menuLayer")) return 2;
  if (document.getElementById("fontDialog")) return 3;
  if (document.getElementById("colorDialog")) return 4;
  return 0;
});
EM_JS(char*, text_of, (const char* selector, int value), {
  const node = document.querySelector(UTF8ToString(selector));
  const text = node ? String(value ? node.value : node.textContent) : "";
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(int, exists, (const char* selector),
      { return document.querySelector(UTF8ToString(selector)) ? 1 : 0; });
EM_JS(void, click, (const char* selector), { document.querySelector(UTF8ToString(selector)).click(); });
// Sets a control as typing or picking does, with the event the page listens for; 0 when the
// control has no such value.
EM_JS(int, set_value, (const char* selector, const char* value, const char* event), {
  const node = document.querySelector(UTF8ToString(selector));
  node.value = UTF8ToString(value);
  node.dispatchEvent(new Event(UTF8ToString(event)));
  return node.value == UTF8ToString(value) ? 1 : 0;
});
EM_JS(void, check, (const char* selector), {
  const node = document.querySelector(UTF8ToString(selector));
  node.checked = true;
  node.dispatchEvent(new Event("change"));
});
EM_JS(void, escape, (),
      { document.dispatchEvent(new KeyboardEvent("keydown", {key : "Escape", bubbles : true})); });
EM_JS(int, menu_corner, (int which), {
  const node = document.querySelector("#menuLayer .z-menu");
  return which ? node.offsetTop : node.offsetLeft;
});
// The rows of the open menu's panel at that depth: how many, and each as "-" for a line or its
// caption (with "&" before the underlined letter), then a tab and its key when it shows one.
EM_JS(int, panel_rows, (int depth), {
  const panel = document.querySelectorAll("#menuLayer .z-menu")[depth];
  return panel ? panel.children.length : 0;
});
EM_JS(char*, panel_row, (int depth, int index), {
  const row = document.querySelectorAll("#menuLayer .z-menu")[depth].children[index];
  let text = "-";
  if (!row.classList.contains("z-line")) {
    text = "";
    for (const part of row.querySelector(".z-caption").childNodes)
      text += part.nodeName == "U" ? "&" + part.textContent : part.textContent;
    const key = row.querySelector(".z-key");
    if (key) text += "\t" + key.textContent;
  }
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// Opens the submenu of that row, when it has one: 1 then, 0 otherwise.
EM_JS(int, open_submenu, (int depth, int index), {
  const row = document.querySelectorAll("#menuLayer .z-menu")[depth].children[index];
  if (!row.querySelector(".z-arrow")) return 0;
  row.click();
  return 1;
});
// The board's canvas, its backing store (at the page's pixel ratio 1) as 0xRRGGBB into out.
EM_JS(int, board_size, (int which), {
  const c = document.querySelector("#board canvas:not([hidden])") || document.querySelector("#board canvas");
  return c ? (which ? c.height : c.width) : 0;
});
EM_JS(void, board_pixels, (int* out), {
  const c = document.querySelector("#board canvas:not([hidden])") || document.querySelector("#board canvas");
  const data = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
  for (let i = 0; i < c.width * c.height; ++i)
    HEAP32[(out >> 2) + i] = (data[4 * i] << 16) | (data[4 * i + 1] << 8) | data[4 * i + 2];
});
EM_JS(int, board_visible, (), {
  const c = document.querySelector("#board canvas");
  return c && !c.hidden ? 1 : 0;
});
// Whether the dialog was answered already; marks it so (the mark goes with the dialog).
EM_JS(int, marked, (const char* selector),
      { return document.querySelector(UTF8ToString(selector)).__zormiAnswered ? 1 : 0; });
EM_JS(void, mark, (const char* selector),
      { document.querySelector(UTF8ToString(selector)).__zormiAnswered = true; });
// Saves under this path prefix fail, as in a full storage.
EM_JS(void, block_saves, (const char* prefix), { window.__zormiBlocked = UTF8ToString(prefix); });

inline std::string Text(const char* selector, bool value = false) {
  return vcl::TakePageString(text_of(selector, value ? 1 : 0));
}

}  // namespace page

class TWindow : public TAnswers, public TFormInput<TWindow> {
 public:
  explicit TWindow(const char* ini = nullptr) {
    vcl::Application->Initialize();
    if (vcl::Application->Title.empty()) vcl::Application->Title = "Зорми";
    static int runs = 0;
    SetExeDir("behaviour-" + std::to_string(++runs));
    if (ini != nullptr)
      vcl::RewriteWholeFile(IniPath(), [ini](const vcl::TFileContents&) { return std::string(ini); });
    win::SetMessageBeepHook([this](win::UINT type) { beeps.push_back(type); });
    vcl::SetModalTickForTesting([this] { Answer(); });
    form_ = std::make_unique<TMainFrm>();
  }
  ~TWindow() {
    form_.reset();
    vcl::SetModalTickForTesting({});
    win::SetMessageBeepHook({});
    vcl::SetExeNameForTesting({});
    page::block_saves("");
  }

  void BlockSaves() {
    SetExeDir(exeDir_ + "-blocked");
    page::block_saves(exeDir_.c_str());
  }

  TMainFrm& Form() { return *form_; }

  void Start() { form_->Show(); }

  TScreen Screen() const {
    TScreen screen{page::board_size(0), page::board_size(1), {}};
    std::vector<int> rgb(static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height));
    if (!rgb.empty()) page::board_pixels(rgb.data());
    for (const int c : rgb) screen.pixels.push_back({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF});
    return screen;
  }
  // The page's own repaint, as when the screen's scale changes.
  void Uncover() { vcl::PaintForm(*form_); }
  void RequestClose() { form_->CloseRequested(); }

  bool Visible() const { return page::board_visible() != 0 && form_->Visible(); }
  std::string Caption() const { return page::Text("title"); }
  // The page has no frame of the window's: nothing to read.
  std::optional<TFrame> Frame() const { return std::nullopt; }
  vcl::TPoint ClientOrigin() const { return form_->ClientOrigin(); }
  std::string IniPath() const { return exeDir_ + "/Zormi.ini"; }
  std::string IniText() const {
    const vcl::TFileContents file = vcl::ReadWholeFile(IniPath());
    return file.Status == vcl::TFileContents::Ok ? file.Bytes : "(none)";
  }
  // The rows of the page's menu, opened by the right button and read while it is up: each caption
  // with "&" before its underlined letter, a tab and the key's name, each submenu's rows below its
  // own, indented.
  std::vector<std::string> MenuRows() {
    readRows_ = true;
    rows_.clear();
    Press(vcl::mbRight, 10, 10);
    Release(vcl::mbRight, 10, 10);
    EXPECT_FALSE(readRows_) << "the menu did not open";
    if (!menus.empty()) menus.pop_back();
    return std::exchange(rows_, {});
  }

 private:
  void SetExeDir(const std::string& dir) {
    exeDir_ = dir;
    vcl::SetExeNameForTesting(dir + "/zormi");
  }
  // The rows of the menu's panel at that depth, opening each submenu to read its rows too.
  void ReadRows(int depth, const std::string& indent) {
    const int count = page::panel_rows(depth);
    for (int i = 0; i < count; ++i) {
      const std::string row = vcl::TakePageString(page::panel_row(depth, i));
      rows_.push_back(indent + row);
      if (page::open_submenu(depth, i)) ReadRows(depth + 1, indent + "  ");
    }
  }

  // Inside the program's wait, whenever the page is told to tick.
  void Answer() {
    switch (page::open_kind()) {
      case 1:
        return AnswerBox();
      case 2:
        return AnswerMenu();
      case 3:
      case 4:
        return AnswerDialog(page::open_kind() == 3);
      default:
        return;
    }
  }
  void AnswerBox() {
    boxes.push_back(page::Text("#messageBox .z-title") + " | " + page::Text("#messageBox .z-text"));
    if (boxDuring) boxDuring();
    const bool question = page::exists("#messageBox button[name=yes]") != 0;
    const int answer = boxAnswer != 0 ? boxAnswer : question ? kIdNo : kIdOk;
    const char* button = answer == kIdYes  ? "#messageBox button[name=yes]"
                         : answer == kIdNo ? "#messageBox button[name=no]"
                                           : "#messageBox button[name=ok]";
    if (!page::exists(button)) {
      ADD_FAILURE() << "the box has no such button: " << answer;
      button = question ? "#messageBox button[name=no]" : "#messageBox button[name=ok]";
    }
    page::click(button);
  }
  void AnswerMenu() {
    menus.push_back({page::menu_corner(0), page::menu_corner(1)});
    if (std::exchange(readRows_, false)) ReadRows(0, "");
    if (menuDuring) menuDuring();
    const std::vector<std::string> path = std::exchange(menuPath, {});
    for (const std::string& name : path) {
      const std::string row = "#menuLayer .z-item[data-name=\"" + name + "\"]";
      if (!page::exists(row.c_str())) {
        ADD_FAILURE() << "no menu item " << name;
        break;
      }
      page::click(row.c_str());
    }
    if (page::open_kind() == 2) page::escape();
  }
  void AnswerDialog(bool font) {
    const std::string id = font ? "#fontDialog" : "#colorDialog";
    // A dialog that OK left open (a value it refuses) is not left to hang the run.
    if (page::marked(id.c_str())) return page::click((id + " button[name=cancel]").c_str());
    page::mark(id.c_str());
    const TDialogPlan plan = std::exchange(dialogPlan, std::nullopt).value_or(TDialogPlan{});
    ++dialogSeen.count;
    if (font) {
      dialogSeen.face = page::Text("#fontDialog select[name=family]", true);
      dialogSeen.size = std::atoi(page::Text("#fontDialog input[name=size]", true).c_str());
      if (!plan.face.empty())
        EXPECT_TRUE(page::set_value("#fontDialog select[name=family]", plan.face.c_str(), "change"))
            << plan.face;
      if (plan.size != 0)
        page::set_value("#fontDialog input[name=size]", std::to_string(plan.size).c_str(), "input");
      if (plan.underline) page::check("#fontDialog input[name=underline]");
    } else {
      dialogSeen.colour = {std::atoi(page::Text("#colorDialog input[name=red]", true).c_str()),
                           std::atoi(page::Text("#colorDialog input[name=green]", true).c_str()),
                           std::atoi(page::Text("#colorDialog input[name=blue]", true).c_str())};
      if (plan.colour) {
        page::set_value("#colorDialog input[name=red]", std::to_string(plan.colour->r).c_str(), "input");
        page::set_value("#colorDialog input[name=green]", std::to_string(plan.colour->g).c_str(), "input");
        page::set_value("#colorDialog input[name=blue]", std::to_string(plan.colour->b).c_str(), "input");
      }
      if (plan.addCustom) page::click("#colorDialog button[name=add]");
    }
    if (plan.during) plan.during();
    page::click((id + (plan.ok ? " button[name=ok]" : " button[name=cancel]")).c_str());
  }

  std::string exeDir_;
  bool readRows_ = false;  // the next menu's rows are read into rows_
  std::vector<std::string> rows_;
  std::unique_ptr<TMainFrm> form_;
};

}  // namespace window_testing
