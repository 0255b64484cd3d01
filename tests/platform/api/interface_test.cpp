// The framework's interface over the layer of the build: one source, built and run on
// each platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "Application.h"
#include "ExePath.h"
#include "FilePath.h"
#include "Form.h"
#include "FormDescription.h"
#include "Menus.h"
#include "WinUser.h"

namespace {

struct TextCase {
  const char* message;
  const char* shown;
  // Found by argument-dependent lookup, so a failing case prints its message in quotes, which
  // keeps the empty one visible as "".
  friend void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.message << '"'; }
};

class ErrorBoxText : public ::testing::TestWithParam<TextCase> {};

// The input reaches the function as a plain message with no box opened, so this covers the text
// rule alone; the tests with TErrorBoxes below see the same rule through a handler's error.
TEST_P(ErrorBoxText, AddsAFullStopAfterACharacterThatSortsAfterIt) {
  EXPECT_EQ(vcl::ErrorBoxText(GetParam().message), GetParam().shown);
}

// The rule compares the last character with '.', it is no test for punctuation. ')', '!' and '-'
// sort before '.' and stay bare, while '/' is the very next character after it and gains one, as
// digits and letters do. "Done." keeps its single stop because '.' does not sort after itself. The
// Cyrillic row matters because its UTF-8 bytes are negative where char is signed, yet must still
// count as sorting after '.'. The empty message has no last character and stays empty.
INSTANTIATE_TEST_SUITE_P(
    ErrorBox, ErrorBoxText,
    ::testing::Values(TextCase{"Unable to write to /a/Zormi.ini", "Unable to write to /a/Zormi.ini."},
                      TextCase{"Done.", "Done."}, TextCase{"(see above)", "(see above)"},
                      TextCase{"Wait!", "Wait!"}, TextCase{"a-", "a-"}, TextCase{"path/", "path/."},
                      TextCase{"code 7", "code 7."}, TextCase{"Ошибка", "Ошибка."}, TextCase{"", ""}));

// Records the error boxes that handlers cause.
class TErrorBoxes {
 public:
  // The hook captures this, so the object has to stay in place while it is installed; the tests
  // keep it as a local declared ahead of the form.
  TErrorBoxes() {
    vcl::SetErrorBoxHook([this](const std::string& text, const std::string& caption) {
      // Caption and text are joined into one entry, so a single comparison checks both: title
      // "Зорми" and error "Unable to write to /x" give "Зорми | Unable to write to /x.".
      shown.push_back(caption + " | " + text);
    });
  }
  // An empty function takes the hook out; left in, it would point to a destroyed object when a
  // later test causes an error box.
  ~TErrorBoxes() { vcl::SetErrorBoxHook({}); }
  std::vector<std::string> shown;
};

TEST(ErrorBox, RunHandlerShowsTheErrorAndCarriesOn) {
  TErrorBoxes boxes;
  // Application is shared by the whole process, so a test that compares the caption sets the title
  // itself and does not rely on the order of tests.
  vcl::Application->Title = "Зорми";
  // The result tells whether the handler ended normally. Only the throwing one may add an entry,
  // which is why the list below holds exactly one, with the full stop added after 'x'.
  EXPECT_FALSE(vcl::RunHandler([] { throw std::runtime_error("Unable to write to /x"); }));
  EXPECT_TRUE(vcl::RunHandler([] {}));
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"Зорми | Unable to write to /x."});
}

// OnShow and OnClose hold method names, not code. They are resolved against the names TTestForm
// registers, so a name changed here has to change there too.
constexpr char kFormText[] = R"(object TestFrm: TTestFrm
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
  // The methods must be registered before the description is read, since reading resolves OnShow
  // and OnClose by name and throws for a name it cannot find.
  explicit TTestForm(const char* text = kFormText) {
    Methods.Add("Shown", &TTestForm::Shown, this);
    Methods.Add("Closing", &TTestForm::Closing, this);
    ReadDescription(vcl::ParseFormDescription(text));
  }
  void Shown(vcl::TObject*) { ++shows; }
  // The action arrives as caHide, so a handler that leaves it alone lets the window hide.
  void Closing(vcl::TObject* sender, vcl::TCloseAction& action) {
    // Counted before the throw, so a refused close counts as well.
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
  // The size is changed before the form is first shown, so the checks after Show prove that
  // showing does not bring back the 156 by 89 of the description.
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
  // The form is already visible, so the second Show must not fire OnShow again and shows stays 1.
  form.Show();
  EXPECT_EQ(form.shows, 1);
  form.refuse = true;
  // A handler that throws leaves the form open, so the second Close reaches OnClose again: two
  // calls, two identical boxes. The third call, with refuse off, brings closes to 3 and adds no
  // box.
  form.Close();
  form.Close();
  EXPECT_EQ(form.closes, 2);
  EXPECT_EQ(boxes.shown, std::vector<std::string>(2, "Зорми | Unable to write to Zormi.ini."));
  form.refuse = false;
  form.Close();
  EXPECT_EQ(form.closes, 3);
}

// A form whose handlers record what reaches them; during, when set, runs inside the mouse-up handler
// as a modal loop's body would (the question box, a dialog).
class TRuleForm : public vcl::TForm {
 public:
  // The handlers are assigned directly, with no description read. Members are initialised before
  // this body runs, so log and menu already exist when the lambdas and SetPopupMenu refer to them.
  TRuleForm() {
    OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int x, int y) {
      log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
      // An int, not a std::exception, so the form has to catch errors of every type and find a
      // text for one that carries none.
      if (throwing) throw 42;
    };
    OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int x, int y) {
      // Logged before during runs, so the release always stands ahead of whatever the loop inside
      // it adds.
      log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
      if (during) during();
    };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
      // Logged before either flag acts, so refused and kept-open closes are counted like the
      // others.
      log.push_back("close");
      if (refuse) throw std::runtime_error("Unable to write to Zormi.ini");
      if (keepOpen) action = vcl::caNone;
    };
    // The platform decides when a shown window paints, so tests that compare the whole log set
    // OnPaint to null first.
    OnPaint = [this](vcl::TObject*) {
      log.push_back("paint");
      if (throwing) throw std::runtime_error("Broken paint");
    };
    SetClientWidth(200);
    SetClientHeight(200);
    SetPopupMenu(&menu);
  }

  // An OnKeyDown that logs the key and its modifiers, and takes the Left arrow alone.
  void ListenToKeys() {
    OnKeyDown = [this](vcl::TObject*, int& key, vcl::TShiftState shift) {
      // Logged before the code is cleared, so the Left arrow appears as 37 and not 0. Modifiers
      // come in a fixed order, as in "keydown 65 Ctrl Alt".
      log.push_back("keydown " + std::to_string(key) + (shift.Shift ? " Shift" : "") +
                    (shift.Ctrl ? " Ctrl" : "") + (shift.Alt ? " Alt" : ""));
      if (key == vcl::VK_LEFT) key = 0;
    };
  }

  // The input a user or another program can send while a modal loop runs.
  void SendInput() {
    // The point 1,1 differs from the 5,5 of the click that starts the loop, so the log can tell
    // this input from that click.
    MousePressed(vcl::mbLeft, 1, 1);
    MouseReleased(vcl::mbLeft, 1, 1, 0, 0);
    // VK_F1 is 112, so this is 116, F5, the one shortcut the menu below accepts.
    KeyPressed(vcl::VK_F1 + 4, {});
    KeyPressed(vcl::VK_APPS, {});
    KeyPressed(vcl::VK_LEFT, {});
  }

  std::vector<std::string> log;

  // A menu that opens no window. It writes to the form's own log, so the order between mouse, key
  // and menu events can be checked in one list.
  struct TMenu : vcl::TContextMenu {
    explicit TMenu(std::vector<std::string>* l) : log(l) {}
    std::vector<std::string>* log;
    std::function<void()> chosen;  // the item chosen in the open menu
    // A missing owner changes the entry, so an exact comparison of the log fails if the form
    // passes a null handle.
    void Popup(win::HWND owner, int x, int y) override {
      log->push_back("popup " + std::to_string(x) + "," + std::to_string(y) +
                     (owner ? "" : " without owner"));
      // Runs before Popup returns, so a box shown by the item is nested inside the open menu.
      if (chosen) chosen();
    }
    // Each key offered is logged, taken or not, which lets the tests tell a key that was refused
    // (F10) from one that was never offered (Apps). Only 116, F5, is taken.
    bool IsShortCut(vcl::TShortCut key) override {
      log->push_back("key " + vcl::ShortCutToText(key));
      return key == 116;
    }
  } menu{&log};

  std::function<void()> during;
  // throwing acts on mouse down and paint, the other two on the close. refuse is tested before
  // keepOpen, so with both set the close throws and the action stays as it came.
  bool throwing = false, refuse = false, keepOpen = false;
};

// Counts entries equal to the whole string: "up 1,1" does not match "up 1,10".
int Count(const std::vector<std::string>& log, const std::string& entry) {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

TEST(FormRules, KeysGoToTheShortcutsFirstAndTheMenuOpensOnTheRightReleaseOrTheMenuKey) {
  TRuleForm form;
  form.OnPaint = nullptr;  // Windows paints at once on the show
  form.Show();
  EXPECT_TRUE(form.KeyPressed(vcl::VK_F1 + 4, {}));
  EXPECT_FALSE(form.KeyPressed('A', {})) << "a key no item has goes on";
  // Code 0 stands for no key: it is not even offered to the menu, so the log has no entry for it.
  EXPECT_FALSE(form.KeyPressed(0, {}));
  // The press only logs. The release opens the menu at its last two arguments, 310,420, not at the
  // client point 10,20 that OnMouseUp gets, and OnMouseUp runs first.
  form.MousePressed(vcl::mbRight, 10, 20);
  form.MouseReleased(vcl::mbRight, 10, 20, 310, 420);
  form.MouseReleased(vcl::mbLeft, 10, 20, 310, 420);
  // The menu key has no mouse position, so the menu opens at the client area's corner. That
  // depends on where the window was placed, so it is asked for and not written as a number.
  const vcl::TPoint corner = form.ClientOrigin();
  EXPECT_TRUE(form.KeyPressed(vcl::VK_APPS, {}));
  const std::string atCorner = "popup " + std::to_string(corner.X) + "," + std::to_string(corner.Y);
  EXPECT_EQ(form.log, (std::vector<std::string>{"key F5", "key A", "down 10,20", "up 10,20", "popup 310,420",
                                                "up 10,20", atCorner}));
}

// Keys reach the form raw: the shortcut and the menu key are the form's to decide, the same on every
// layer.
TEST(FormRules, TheMenuKeyIsAppsAloneOrShiftF10AndTheWindowsKeyMakesNoShortcut) {
  const vcl::TKeyModifiers none, shift{.Shift = true}, ctrl{.Ctrl = true}, alt{.Alt = true},
      meta{.Meta = true};
  const vcl::TKeyModifiers shiftCtrl{.Shift = true, .Ctrl = true};
  // Modifiers must match exactly. F10 with Shift alone opens the menu, but with Ctrl added it is
  // offered as the shortcut "Ctrl+Shift+F10". Apps with a modifier is neither a menu key nor a
  // shortcut, and any key here with Meta leaves the log empty.
  const struct {
    int key;
    vcl::TKeyModifiers modifiers;
    const char* logged;  // what reached the menu: its shortcut's name, or the popup; "" for nothing
  } rows[] = {
      {vcl::VK_APPS, none, "popup"},
      {vcl::VK_APPS, shift, ""},
      {vcl::VK_APPS, ctrl, ""},
      {vcl::VK_APPS, meta, ""},
      {vcl::VK_F10, shift, "popup"},
      {vcl::VK_F10, none, "key F10"},
      {vcl::VK_F10, shiftCtrl, "key Ctrl+Shift+F10"},
      {vcl::VK_F10, alt, "key Alt+F10"},
      {vcl::VK_F1 + 4, none, "key F5"},
      {vcl::VK_F1 + 4, meta, ""},
      {vcl::VK_ESCAPE, meta, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.key) + " " + row.logged);
    // A new form for each row, so its log holds the effects of that one key.
    TRuleForm form;
    form.OnPaint = nullptr;
    const bool taken = form.KeyPressed(row.key, row.modifiers);
    if (std::string(row.logged) == "popup") {
      EXPECT_TRUE(taken);
      ASSERT_FALSE(form.log.empty());
      // Only the start is compared, since the position in the entry depends on the window's place.
      EXPECT_EQ(form.log.back().rfind("popup", 0), 0u);
    } else {
      // "" asks for an empty log, not for a log with one empty entry.
      EXPECT_EQ(form.log, *row.logged ? std::vector<std::string>{row.logged} : std::vector<std::string>{});
      EXPECT_EQ(taken, std::string(row.logged) == "key F5") << "only F5 is an item's shortcut";
    }
  }
}

// The rest goes to OnKeyDown, taken when the handler clears the code.
TEST(FormRules, AKeyThatIsNoShortcutAndNoMenuKeyGoesToOnKeyDownButWithTheWindowsKey) {
  const vcl::TKeyModifiers none, shift{.Shift = true}, meta{.Meta = true};
  const vcl::TKeyModifiers ctrlAlt{.Ctrl = true, .Alt = true};
  // The log shows how far a key gets. 'A' with Ctrl and Alt is offered to the menu, refused, and
  // then reaches OnKeyDown as 65. F5 stops at the menu. Left, the numpad 4 (96 + 4 = 100) and
  // Shift with Apps are not offered at all and go straight to OnKeyDown. Meta or code 0 ends the
  // way at once.
  const struct {
    int key;
    vcl::TKeyModifiers modifiers;
    std::vector<std::string> logged;  // the shortcut offered to the menu, the key to OnKeyDown
    bool taken;
  } rows[] = {
      {vcl::VK_LEFT, none, {"keydown 37"}, true},
      {vcl::VK_NUMPAD0 + 4, shift, {"keydown 100 Shift"}, false},
      {'A', ctrlAlt, {"key Ctrl+Alt+A", "keydown 65 Ctrl Alt"}, false},
      {vcl::VK_APPS, shift, {"keydown 93 Shift"}, false},
      {vcl::VK_F1 + 4, none, {"key F5"}, true},
      {vcl::VK_LEFT, meta, {}, false},
      {0, none, {}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.key));
    TRuleForm form;
    form.OnPaint = nullptr;
    form.ListenToKeys();
    EXPECT_EQ(form.KeyPressed(row.key, row.modifiers), row.taken);
    EXPECT_EQ(form.log, row.logged);
  }
  // Without a menu there are no shortcuts and no menu key: F5 and Apps are keys like the others.
  TRuleForm form;
  form.OnPaint = nullptr;
  form.ListenToKeys();
  // F5 is now 116 in OnKeyDown and Apps is 93. The handler leaves both codes alone, so they are
  // reported as not taken; Left is still cleared and taken.
  form.SetPopupMenu(nullptr);
  EXPECT_FALSE(form.KeyPressed(vcl::VK_F1 + 4, {}));
  EXPECT_FALSE(form.KeyPressed(vcl::VK_APPS, {}));
  EXPECT_TRUE(form.KeyPressed(vcl::VK_LEFT, {}));
  EXPECT_EQ(form.log, (std::vector<std::string>{"keydown 116", "keydown 93", "keydown 37"}));
}

// Each way a handler can hold a modal loop: the close and the input that arrive meanwhile.
struct ModalCase {
  const char* name;
  vcl::TMouseButton button;  // whose release starts the loop
  // Sets form up so that the button's release runs body inside a modal loop.
  std::function<void(TRuleForm& form, std::function<void()> body)> arrange;
  // A std::function has no readable form, so a failing case is printed by its name.
  friend void PrintTo(const ModalCase& c, std::ostream* os) { *os << c.name; }
};

class ModalLoop : public ::testing::TestWithParam<ModalCase> {
 protected:
  // The hooks hold a copy of body, which refers to locals of the finished test. Taking them out
  // here covers a test that ends early as well.
  void TearDown() override {
    win::SetMessageBoxHook({});
    vcl::SetErrorBoxHook({});
  }
};

TEST_P(ModalLoop, HoldsACloseUntilTheHandlerEndsThenClosesOnceAndDropsInput) {
  TRuleForm form;
  form.ListenToKeys();
  form.Show();
  // Starts at -1, a count that cannot occur, so a loop whose body never ran fails the check for 0.
  int closesInside = -1;
  GetParam().arrange(form, [&] {
    // Asked twice, because the held requests must end in one close, not two.
    form.CloseRequested();
    form.CloseRequested();
    form.SendInput();
    // Counted while the loop is still running; the count after the release cannot show when the
    // close came.
    closesInside = Count(form.log, "close");
  });
  form.MousePressed(GetParam().button, 5, 5);
  // This release starts the loop, runs body inside it and returns only after the loop has ended,
  // so the checks below see the final state.
  form.MouseReleased(GetParam().button, 5, 5, 0, 0);
  EXPECT_EQ(closesInside, 0) << "closed under the running handler";
  EXPECT_EQ(Count(form.log, "close"), 1);
  EXPECT_EQ(form.log.back(), "close") << "the close comes when the handler is done";
  EXPECT_EQ(Count(form.log, "down 1,1") + Count(form.log, "up 1,1") + Count(form.log, "key F5") +
                Count(form.log, "keydown 37"),
            0)
      << "input reached the form during the loop";
  EXPECT_FALSE(form.Visible());
}

INSTANTIATE_TEST_SUITE_P(
    FormRules, ModalLoop,
    ::testing::Values(ModalCase{"TheQuestion", vcl::mbLeft,
                                [](TRuleForm& form, std::function<void()> body) {
                                  // body is captured by value because the hook is called after
                                  // arrange has returned and its parameter is gone.
                                  win::SetMessageBoxHook(
                                      [body](win::HWND, const std::string&, const std::string&, win::UINT) {
                                        body();
                                        return win::IDNO;
                                      });
                                  // The question is asked from within the mouse-up handler, so the
                                  // loop runs while that handler is still on the stack.
                                  form.during = [] { win::MessageBoxA(nullptr, "?", "", win::MB_YESNO); };
                                }},
                      ModalCase{"TheErrorBox", vcl::mbLeft,
                                [](TRuleForm& form, std::function<void()> body) {
                                  // Here the mouse-up handler has already ended by its throw when
                                  // the box appears. The close must stay held for as long as the
                                  // box is up, not just while the handler's own code runs.
                                  vcl::SetErrorBoxHook(
                                      [body](const std::string&, const std::string&) { body(); });
                                  form.during = [] { throw std::runtime_error("Broken"); };
                                }},
                      ModalCase{"TheMenuAndABoxFromItsItem", vcl::mbRight,
                                [](TRuleForm& form, std::function<void()> body) {
                                  // Two levels at once: the right release opens the menu, and its
                                  // chosen item shows a box. during stays empty, so the close has
                                  // to wait for both the box and the menu to end.
                                  win::SetMessageBoxHook(
                                      [body](win::HWND, const std::string&, const std::string&, win::UINT) {
                                        body();
                                        return win::IDOK;
                                      });
                                  form.menu.chosen = [] { win::MessageBoxA(nullptr, "!", "", win::MB_OK); };
                                }}));

TEST(FormRules, AnErrorOfAnyKindShowsTheBoxAndLeavesTheLayerUntouched) {
  TErrorBoxes boxes;
  vcl::Application->Title = "Зорми";
  TRuleForm form;
  form.throwing = true;
  form.MousePressed(vcl::mbLeft, 3, 4);
  // A normal handler right after the failed one still reports success, so no error state is left
  // behind by the first.
  EXPECT_TRUE(vcl::RunHandler([] {}));
  EXPECT_FALSE(vcl::RunHandler([] { throw 7; }));
  ASSERT_EQ(boxes.shown.size(), 2u);
  // Neither 42 nor 7 carries a text, so both must give the same general message, whether the error
  // came through the form or through RunHandler.
  EXPECT_EQ(boxes.shown[0], boxes.shown[1]);
  EXPECT_EQ(boxes.shown[0].rfind("Зорми | ", 0), 0u);
  // More than the caption and a lone full stop, so there is some text between them.
  EXPECT_GT(boxes.shown[0].size(), std::string("Зорми | .").size()) << "a message of its own";
}

TEST(FormRules, AnErrorInThePaintIsShownOnlyOnceThePaintHasEnded) {
  TErrorBoxes boxes;
  TRuleForm form;
  form.throwing = true;
  // The result says that an error is waiting, not that the paint went well: it is true for the
  // throwing handler and false for the quiet one at the end.
  EXPECT_TRUE(form.RunOnPaint());
  EXPECT_TRUE(boxes.shown.empty()) << "a box inside the paint";
  form.PaintEnded();
  // The second call finds nothing left to show; the count of one box proves that the error was
  // cleared by the first.
  form.PaintEnded();
  EXPECT_EQ(boxes.shown.size(), 1u);
  form.throwing = false;
  EXPECT_FALSE(form.RunOnPaint());
}

TEST(FormRules, TheCloseActionDecidesAndARefusedCloseKeepsTheWindow) {
  TErrorBoxes boxes;
  TRuleForm form;
  form.Show();
  form.keepOpen = true;
  // The handler sets caNone, which keeps the window open without an error, so the single box
  // counted below belongs to the refused close that follows.
  form.CloseRequested();
  EXPECT_TRUE(form.Visible());
  form.keepOpen = false;
  form.refuse = true;
  form.CloseRequested();
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(boxes.shown.size(), 1u);
  form.refuse = false;
  // With both flags off the action stays as the form set it and the window hides, so Show can
  // bring it back.
  form.Close();
  EXPECT_FALSE(form.Visible());
  form.Show();
  EXPECT_TRUE(form.Visible()) << "hidden, not gone";
}

TEST(FormRules, TheSessionsEndClosesAtOnceEvenInAHandlerAndShowsNothing) {
  TErrorBoxes boxes;
  TRuleForm form;
  form.Show();
  form.refuse = true;
  // The session ends inside the mouse-up handler, where CloseRequested would be held until the
  // handler is done. Both releases below use this same lambda.
  form.during = [&] { form.SessionEnding(); };
  form.MouseReleased(vcl::mbLeft, 5, 5, 0, 0);
  EXPECT_EQ(Count(form.log, "close"), 1);
  EXPECT_TRUE(boxes.shown.empty()) << "a box would hold the session";
  EXPECT_TRUE(form.Visible()) << "a failed save keeps the window";
  form.refuse = false;
  // The second release ends the session again, this time with nothing to refuse it. A count of 3
  // here would mean that the first call had also queued a close.
  form.MouseReleased(vcl::mbLeft, 5, 5, 0, 0);
  EXPECT_EQ(Count(form.log, "close"), 2) << "exactly once more, with no held close left over";
  EXPECT_FALSE(form.Visible());
}

TEST(Form, AHandlerTheFormLacksIsAnError) {
  // "= Shown" is 7 characters long and occurs once in the description, so only the OnShow line
  // changes; Gone is a name TTestForm does not register.
  const std::string text =
      std::string(kFormText).replace(std::string(kFormText).find("= Shown"), 7, "= Gone");
  EXPECT_THROW(TTestForm form(text.c_str()), std::runtime_error);
}

TEST(PopupMenu, AShortcutRunsItsItemWithTheMenuClosed) {
  // The numbers are key codes: 116 is F5 and 27 is Escape. The item for Escape sits one level
  // down, so finding it needs a search through submenus.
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
    // name is copied, because the reference is only sure to be valid during the call while the
    // handler is run later; clicked outlives the popup's use and is shared.
    return [&clicked, name](vcl::TObject*) { clicked.push_back(name); };
  });
  EXPECT_TRUE(popup.IsShortCut(116));
  EXPECT_TRUE(popup.IsShortCut(27));  // in the submenu
  // A shortcut is a key code with modifier bits, and the whole value must match: Shift+F5 is not
  // F5. The two refused calls add nothing to clicked.
  EXPECT_FALSE(popup.IsShortCut(116 | vcl::scShift));
  EXPECT_FALSE(popup.IsShortCut('N'));
  EXPECT_EQ(clicked, (std::vector<std::string>{"NewGame", "Exit"}));
}

TEST(ExePath, TheRunningProgramsOwnPathAndItsDirectory) {
#ifdef _WIN32
  // Must equal the file name the build gives this test program.
  const std::string name = "platform_interface_tests.exe";
#else
  const std::string name = "platform_interface_tests";
#endif
  const std::string path = vcl::ExeName();
  // Strictly longer, so a directory stands before the name; it also keeps the subtractions below
  // from wrapping around, as sizes are unsigned.
  ASSERT_GT(path.size(), name.size());
  EXPECT_EQ(path.substr(path.size() - name.size()), name);
  // The directory keeps its trailing separator, so a file name can be appended directly.
  EXPECT_EQ(vcl::ExtractFilePath(path), path.substr(0, path.size() - name.size()));
  vcl::SetExeNameForTesting("elsewhere/zormi");
  EXPECT_EQ(vcl::ExeName(), "elsewhere/zormi");
  // An empty name brings the real path back, which also keeps the override from reaching later
  // tests.
  vcl::SetExeNameForTesting({});
  EXPECT_EQ(vcl::ExeName(), path);
}

}  // namespace
