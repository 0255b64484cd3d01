// The main window on the null layer: its events are the form's own calls, its pixels the layer's
// buffer, and its menu, boxes and dialogs are answered from the layer's scripted answers as a user
// would answer them (see WindowTesting.h). No window system: each case runs in milliseconds.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Application.h"
#include "ExePath.h"
#include "FormInput.h"
#include "MainWin.h"
#include "NullLayer.h"
#include "TempDir.h"
#include "WindowTesting.h"

namespace window_testing {

// Drives one real main form for a test and plays its user. The constructor puts closures into the
// layer's global answers; when the form opens a menu, box or dialog, they note what was shown in
// the fields inherited from TAnswers and reply from what the test set beforehand. menuPath and
// dialogPlan serve one opening and are then emptied, while boxAnswer stays until the test changes
// it. The answers and the program's name are global, so two of these windows must not be alive
// together.
class TWindow : public TAnswers, public TFormInput<TWindow> {
 public:
  explicit TWindow(const char* ini = nullptr) {
    vcl::Application->Initialize();
    if (vcl::Application->Title.empty()) vcl::Application->Title = "Зорми";
    SetExeDir(dir_.Path().string());
    if (ini != nullptr) vcl::testing::WriteBytes(IniPath(), ini);
    vcl::TNullAnswers& answers = vcl::NullAnswers();
    answers.Beep = [this](unsigned type) { beeps.push_back(type); };
    // The box is noted before boxDuring runs, so that callback already finds it in boxes. With
    // boxAnswer at 0, a Yes/No box gets No and another box gets OK. An answer the box has no
    // button for fails the test but is still returned.
    answers.Box = [this](win::HWND, const std::string& text, const std::string& caption, unsigned type) {
      boxes.push_back(caption + " | " + text);
      if (boxDuring) boxDuring();
      const bool question = win::IsYesNoBox(type);
      const int answer = boxAnswer != 0 ? boxAnswer : question ? kIdNo : kIdOk;
      EXPECT_TRUE(question ? answer == kIdYes || answer == kIdNo : answer == kIdOk)
          << "the box has no such button: " << answer;
      return answer;
    };
    answers.Menu = [this](vcl::TPopupMenu& menu, int x, int y) { return AnswerMenu(menu, x, y); };
    answers.FontDialog = [this](vcl::TFont& font, int, int) { return AnswerFont(font); };
    answers.ColorDialog = [this](vcl::TColor& colour, vcl::TColorDialog::TCustomColors& custom) {
      return AnswerColour(colour, custom);
    };
    // Built last, so that the folder, the ini file and the answers are in place for whatever the
    // form does while it is constructed.
    form_ = std::make_unique<TMainFrm>();
  }
  ~TWindow() {
    // The form goes first, while the answers and the program's name still stand. The closures hold
    // this, so they must not outlast the object.
    form_.reset();
    vcl::NullAnswers() = {};
    vcl::SetExeNameForTesting({});
  }

  // Moves the program's folder onto a plain file: nothing can be created below a file, so an ini
  // write there fails and IniText gives "(none)".
  void BlockSaves() {
    const std::string blocker = dir_.File("blocker");
    vcl::testing::WriteBytes(blocker, "x");
    SetExeDir(blocker);
  }

  TMainFrm& Form() { return *form_; }
  vcl::TNullWindow& Window() const { return vcl::NullWindow(*form_); }

  void Start() { form_->Show(); }

  TScreen Screen() const {
    const vcl::TPixelSurface& p = Window().Pixels();
    return {p.Width(), p.Height(), p.Pixels()};
  }
  void Uncover() { Window().Paint(); }
  void RequestClose() { form_->CloseRequested(); }

  bool Visible() const { return Window().Visible(); }
  std::string Caption() const { return Window().Caption(); }
  std::optional<TFrame> Frame() const {
    const vcl::TWindowBorder& b = Window().Border();
    return TFrame{b.SystemMenu, b.Minimize, b.Maximize, !b.FixedSize};
  }
  vcl::TPoint ClientOrigin() const { return Window().ClientOrigin(); }
  std::string IniPath() const { return exeDir_ + "/Zormi.ini"; }
  std::string IniText() const {
    return std::filesystem::exists(IniPath()) ? vcl::testing::ReadBytes(IniPath()) : "(none)";
  }
  // The items as the layer's menu holds them: the items themselves, as each menu shows their text.
  std::vector<std::string> MenuRows() {
    std::vector<std::string> rows;
    Describe(form_->PopupMenu.Items, rows, "");
    return rows;
  }

 private:
  void SetExeDir(const std::string& dir) {
    exeDir_ = dir;
    vcl::SetExeNameForTesting(dir + "/zormi");
  }
  static void Describe(const vcl::TMenuItem& parent, std::vector<std::string>& rows,
                       const std::string& indent) {
    for (const auto& item : parent.Items) {
      rows.push_back(indent + (item->IsLine() ? std::string("-") : vcl::MenuItemText(*item)));
      Describe(*item, rows, indent + "  ");
    }
  }

  vcl::TMenuItem* AnswerMenu(vcl::TPopupMenu& menu, int x, int y) {
    menus.push_back({x, y});
    if (menuDuring) menuDuring();
    // Taken after menuDuring, so that callback can still set the path.
    const std::vector<std::string> path = std::exchange(menuPath, {});
    vcl::TMenuItem* item = &menu.Items;
    for (const std::string& name : path) {
      const auto found = std::find_if(item->Items.begin(), item->Items.end(),
                                      [&](const auto& child) { return child->Name == name; });
      if (found == item->Items.end()) {
        ADD_FAILURE() << "no menu item " << name;
        return nullptr;
      }
      item = found->get();
    }
    // An empty path leaves item at the menu's root, which is not a choice, so null is returned
    // instead.
    return path.empty() ? nullptr : item;
  }
  bool AnswerFont(vcl::TFont& font) {
    const TDialogPlan plan = std::exchange(dialogPlan, std::nullopt).value_or(TDialogPlan{});
    ++dialogSeen.count;
    dialogSeen.face = font.Name();
    dialogSeen.size = font.Size();
    if (plan.during) plan.during();
    // On cancel the font stays as it came, though the dialog was counted and during has run. After
    // OK, an empty face or a size of 0 keeps the current one.
    if (!plan.ok) return false;
    if (!plan.face.empty()) font.SetName(plan.face);
    if (plan.size != 0) font.SetSize(plan.size);
    if (plan.underline) font.Style.Include(vcl::fsUnderline);
    return true;
  }
  bool AnswerColour(vcl::TColor& colour, vcl::TColorDialog::TCustomColors& custom) {
    const TDialogPlan plan = std::exchange(dialogPlan, std::nullopt).value_or(TDialogPlan{});
    ++dialogSeen.count;
    dialogSeen.colour = vcl::ColorToRGB(colour);
    if (plan.during) plan.during();
    if (!plan.ok) return false;
    // With no colour planned, OK gives back the colour the dialog opened with.
    const vcl::TRGB chosen = plan.colour.value_or(dialogSeen.colour);
    colour = vcl::RGBColor(chosen.r, chosen.g, chosen.b);
    if (plan.addCustom) custom[0] = colour;
    return true;
  }

  vcl::testing::TempDir dir_;
  std::string exeDir_;
  std::unique_ptr<TMainFrm> form_;
};

}  // namespace window_testing
