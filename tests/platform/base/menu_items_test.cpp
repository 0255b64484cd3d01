/*
 * Checks how shortcuts become text and how a parsed form description becomes a tree of menu items.
 * The fixture owns the root item and a call log; its resolver hands out handlers that append to
 * the log, so a click found through a shortcut or a name can be traced to its handler and sender.
 * The tree is filled by ReadMenuItems first, then searched and clicked.
 */
#include "MenuItems.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(ShortCutText, NamesTheKeyAsMenusShowIt) {
  // The key code sits in the low bits and the modifiers are added as flags; 116 is 0x74, the code
  // of F5.
  const struct {
    vcl::TShortCut shortCut;
    const char* text;
  } rows[] = {
      // clang-format off
      {116,                             "F5"},
      {27,                              "Esc"},
      {vcl::VK_F24,                     "F24"},
      {'7',                             "7"},
      {0x41 | vcl::scCtrl,              "Ctrl+A"},
      {0x0D | vcl::scShift,             "Shift+Enter"},
      {0x70 | vcl::scCtrl | vcl::scAlt, "Ctrl+Alt+F1"},
      {0x20,                            ""},  // a key no shortcut of ours names
      {0,                               ""},
      // clang-format on
  };
  for (const auto& row : rows) EXPECT_EQ(vcl::ShortCutToText(row.shortCut), row.text) << row.shortCut;
}

TEST(ShortCutText, FollowsTheCaptionAfterATabOnlyWhenTheItemHasAShortcut) {
  vcl::TMenuItem item;
  item.Caption = "&Новая игра";
  EXPECT_EQ(vcl::MenuItemText(item), "&Новая игра");
  item.ShortCut = 0x74 | vcl::scShift;
  EXPECT_EQ(vcl::MenuItemText(item), "&Новая игра\tShift+F5");
}

// A menu with a submenu, an item with no handler, a separator and a child that is no item.
const char* const Menu = R"(object Menu: TPopupMenu
  object A: TMenuItem
    Caption = '&One'
    ShortCut = 116
    OnClick = First
  end
  object B: TMenuItem
    Caption = 'Two'
    ImageIndex = 3
    object C: TMenuItem
      Caption = 'Three'
      ShortCut = 8308
      OnClick = Second
    end
    object D: TMenuItem
      Caption = '-'
    end
  end
  object X: TImageList
  end
end
)";

struct MenuItems : ::testing::Test {
  vcl::THandlerResolver Resolver(const std::string& missing = {}) {
    // An empty event stands for a handler that does not exist. The handlers returned keep a
    // pointer to the fixture, so they must not be called after it is gone.
    return [this, missing](const std::string& name) -> vcl::TMenuClickEvent {
      if (name == missing) return {};
      return [this, name](vcl::TObject* sender) {
        // The cast relies on the menu item passing itself as the sender.
        calls.push_back(name + "(" + static_cast<vcl::TMenuItem*>(sender)->Name + ")");
      };
    };
  }
  vcl::TMenuItem root;
  std::vector<std::string> calls;
};

TEST_F(MenuItems, ReadsTheItemsInOrderWithTheirSubmenus) {
  vcl::ReadMenuItems(root, vcl::ParseFormDescription(Menu), Resolver());
  // Asserted, not just expected, because the lines below index into the list.
  ASSERT_EQ(root.Items.size(), 2u);
  const vcl::TMenuItem& a = *root.Items[0];
  EXPECT_EQ(a.Caption, "&One");
  EXPECT_EQ(a.ImageIndex, -1);
  const vcl::TMenuItem& b = *root.Items[1];
  EXPECT_EQ(b.ImageIndex, 3);
  EXPECT_FALSE(b.OnClick);
  ASSERT_EQ(b.Items.size(), 2u);
  EXPECT_EQ(b.Items[0]->Name, "C");
  EXPECT_TRUE(b.Items[1]->IsLine());
  // The search goes below the top level: D is a child of B.
  EXPECT_EQ(root.Find("D"), b.Items[1].get());
  // X is an image list, so it is skipped and does not become an item.
  EXPECT_EQ(root.Find("X"), nullptr);
}

TEST_F(MenuItems, ShortCutsAreFoundDepthFirstAndClickTheirItem) {
  vcl::ReadMenuItems(root, vcl::ParseFormDescription(Menu), Resolver());
  ASSERT_NE(root.FindShortCut(116), nullptr);
  root.FindShortCut(116)->Click();
  // 8308 is 8192 for Shift plus 116 for F5, and C lies inside the submenu of B.
  root.FindShortCut(0x74 | vcl::scShift)->Click();  // 8308
  EXPECT_EQ(calls, (std::vector<std::string>{"First(A)", "Second(C)"}));
  EXPECT_EQ(root.FindShortCut(0x74 | vcl::scCtrl), nullptr);
  EXPECT_EQ(root.FindShortCut(0), nullptr);  // items without a shortcut are not found by 0
  root.Find("B")->Click();                   // no handler: nothing happens
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(MenuItems, AHandlerTheResolverLacksIsAnError) {
  try {
    vcl::ReadMenuItems(root, vcl::ParseFormDescription(Menu), Resolver("Second"));
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    // The message must name the item and the property, so the faulty line of the description can
    // be found.
    EXPECT_NE(std::string(e.what()).find("C.OnClick"), std::string::npos) << e.what();
  }
}

}  // namespace
