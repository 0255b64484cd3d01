// The components' interface as both windowing layers implement it: one source, built and run on
// each platform.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Application.h"
#include "ExePath.h"
#include "FilePath.h"
#include "Form.h"
#include "FormDescription.h"
#include "Menus.h"

namespace {

struct TextCase {
  const char* message;
  const char* shown;
  friend void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.message << '"'; }
};

class ErrorBoxText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ErrorBoxText, AddsAFullStopAfterACharacterThatSortsAfterIt) {
  EXPECT_EQ(vcl::ErrorBoxText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    ErrorBox, ErrorBoxText,
    ::testing::Values(TextCase{"Unable to write to /a/Zormi.ini", "Unable to write to /a/Zormi.ini."},
                      TextCase{"Done.", "Done."}, TextCase{"(see above)", "(see above)"},
                      TextCase{"Wait!", "Wait!"}, TextCase{"a-", "a-"}, TextCase{"path/", "path/."},
                      TextCase{"code 7", "code 7."}, TextCase{"Ошибка", "Ошибка."}, TextCase{"", ""}));

// Records the error boxes that handlers cause.
class TErrorBoxes {
 public:
  TErrorBoxes() {
    vcl::SetErrorBoxHook([this](const std::string& text, const std::string& caption) {
      shown.push_back(caption + " | " + text);
    });
  }
  ~TErrorBoxes() { vcl::SetErrorBoxHook({}); }
  std::vector<std::string> shown;
};

TEST(ErrorBox, RunHandlerShowsTheErrorAndCarriesOn) {
  TErrorBoxes boxes;
  vcl::Application->Title = "Зорми";
  EXPECT_FALSE(vcl::RunHandler([] { throw std::runtime_error("Unable to write to /x"); }));
  EXPECT_TRUE(vcl::RunHandler([] {}));
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"Зорми | Unable to write to /x."});
}

constexpr char FormText[] = R"(object TestFrm: TTestFrm
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Зорми'
  ClientHeight = 89
  ClientWidth = 156
  OnShow = Shown
  OnClose = Closing
end
)";

class TTestForm : public vcl::TForm {
 public:
  explicit TTestForm(const char* text = FormText) {
    Methods.Add("Shown", &TTestForm::Shown, this);
    Methods.Add("Closing", &TTestForm::Closing, this);
    ReadDescription(vcl::ParseFormDescription(text));
  }
  void Shown(vcl::TObject*) { ++shows; }
  void Closing(vcl::TObject* sender, vcl::TCloseAction& action) {
    ++closes;
    EXPECT_EQ(sender, this);
    EXPECT_EQ(action, vcl::caHide);
    if (refuse) throw std::runtime_error("Unable to write to Zormi.ini");
  }
  int shows = 0, closes = 0;
  bool refuse = false;
};

TEST(Form, TheDescriptionGivesCaptionAndClientSize) {
  TTestForm form;
  EXPECT_EQ(form.Caption(), "Зорми");
  EXPECT_EQ(form.ClientWidth(), 156);
  EXPECT_EQ(form.ClientHeight(), 89);
  form.SetClientWidth(200);
  form.SetClientHeight(200);
  form.Show();
  EXPECT_EQ(form.ClientWidth(), 200);
  EXPECT_EQ(form.ClientHeight(), 200);
}

TEST(Form, OnShowRunsOnceAndCloseRunsOnCloseWhoseErrorShowsInTheBox) {
  TErrorBoxes boxes;
  vcl::Application->Title = "Зорми";
  TTestForm form;
  form.Show();
  form.Show();
  EXPECT_EQ(form.shows, 1);
  form.refuse = true;
  form.Close();
  form.Close();
  EXPECT_EQ(form.closes, 2);
  EXPECT_EQ(boxes.shown, std::vector<std::string>(2, "Зорми | Unable to write to Zormi.ini."));
  form.refuse = false;
  form.Close();
  EXPECT_EQ(form.closes, 3);
}

TEST(Form, AHandlerTheFormLacksIsAnError) {
  const std::string text = std::string(FormText).replace(std::string(FormText).find("= Shown"), 7, "= Gone");
  EXPECT_THROW(TTestForm form(text.c_str()), std::runtime_error);
}

TEST(PopupMenu, AShortcutRunsItsItemWithTheMenuClosed) {
  const vcl::TFormObject menu = vcl::ParseFormDescription(R"(object PopupMenu: TPopupMenu
  object N2: TMenuItem
    Caption = 'Новая игра'
    ShortCut = 116
    OnClick = NewGame
  end
  object N1: TMenuItem
    Caption = '&Настройка'
    object N6: TMenuItem
      Caption = 'Выход'
      ShortCut = 27
      OnClick = Exit
    end
  end
end
)");
  std::vector<std::string> clicked;
  vcl::TPopupMenu popup;
  popup.ReadDescription(menu, [&](const std::string& name) -> vcl::TMenuClickEvent {
    return [&clicked, name](vcl::TObject*) { clicked.push_back(name); };
  });
  EXPECT_TRUE(popup.IsShortCut(116));
  EXPECT_TRUE(popup.IsShortCut(27));  // in the submenu
  EXPECT_FALSE(popup.IsShortCut(116 | vcl::scShift));
  EXPECT_FALSE(popup.IsShortCut('N'));
  EXPECT_EQ(clicked, (std::vector<std::string>{"NewGame", "Exit"}));
}

TEST(ExePath, TheRunningProgramsOwnPathAndItsDirectory) {
#ifdef _WIN32
  const std::string name = "platform_interface_tests.exe";
#else
  const std::string name = "platform_interface_tests";
#endif
  const std::string path = vcl::ExeName();
  ASSERT_GT(path.size(), name.size());
  EXPECT_EQ(path.substr(path.size() - name.size()), name);
  EXPECT_EQ(vcl::ExtractFilePath(path), path.substr(0, path.size() - name.size()));
  vcl::SetExeNameForTesting("elsewhere/zormi");
  EXPECT_EQ(vcl::ExeName(), "elsewhere/zormi");
  vcl::SetExeNameForTesting({});
  EXPECT_EQ(vcl::ExeName(), path);
}

}  // namespace
