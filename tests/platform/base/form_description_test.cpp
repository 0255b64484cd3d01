/*
 * Checks the parser that turns the text of a form description into a tree of named objects with
 * properties. Short inline texts cover nesting, lists, sets, numbers and malformed input, and the
 * last test parses the main window's real description. Properties stay text in the tree; the typed
 * getters convert them when asked, so a bad number surfaces at the getter and not while parsing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "FindObject.h"
#include "FormDescription.h"

namespace {

using vcl::testing::FindObject;

TEST(FormDescription, ReadsNestedObjectsPropertiesAndLists) {
  const auto form = vcl::ParseFormDescription(
      "object F: TForm\n  Caption = 'Зорми'\n  Style = [a, b]\n"
      "  object M: TPopupMenu\n    object I: TMenuItem\n      ShortCut = 116\n    end\n  end\n"
      "  object L: TImageList\n    Images = (\n      'a.svg'\n      'b.svg')\n  end\nend\n");
  EXPECT_EQ(form.Name, "F");
  EXPECT_EQ(form.ClassName, "TForm");
  ASSERT_NE(form.Property("Caption"), nullptr);
  EXPECT_EQ(*form.Property("Caption"), "Зорми");
  // A set is kept as written, brackets included; SetProperty is what splits it.
  EXPECT_EQ(*form.Property("Style"), "[a, b]");
  EXPECT_EQ(form.Property("Missing"), nullptr);
  ASSERT_NE(FindObject(form, "I"), nullptr);
  EXPECT_EQ(*FindObject(form, "I")->Property("ShortCut"), "116");
  // List items lose their quotes and are joined by a line feed.
  EXPECT_EQ(*FindObject(form, "L")->Property("Images"), "a.svg\nb.svg");
  EXPECT_EQ(FindObject(form, "Nope"), nullptr);
}

TEST(FormDescription, ReadsIntegersAndSets) {
  const auto form = vcl::ParseFormDescription(
      "object F: TForm\n  A = 116\n  B = -11\n  C = $FF\n  Bad = 12x\n  S = [biSystemMenu, biMinimize]\n"
      "  E = []\nend\n");
  EXPECT_EQ(form.IntProperty("A", 0), 116);
  EXPECT_EQ(form.IntProperty("B", 0), -11);
  EXPECT_EQ(form.IntProperty("C", 0), 255);
  EXPECT_EQ(form.IntProperty("Missing", -1), -1);
  // The message is checked as well as the type, because it must name the object, the property and
  // the offending text.
  try {
    form.IntProperty("Bad", 0);
    ADD_FAILURE() << "no error for 12x";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "F.Bad: a number expected, not '12x'");
  }
  // The last text has only digits but exceeds a 32-bit int.
  for (const char* text : {"", "$", "-", "1 2", "99999999999"})
    EXPECT_THROW(vcl::FormInteger(text), std::runtime_error) << text;
  EXPECT_EQ(form.SetProperty("S"), (std::vector<std::string>{"biSystemMenu", "biMinimize"}));
  EXPECT_TRUE(form.SetProperty("E").empty());
  EXPECT_TRUE(form.SetProperty("Missing").empty());
}

TEST(FormDescription, RejectsBrokenText) {
  // In order: no object, no end, no colon, a line without an equals sign, text after the final
  // end, an unclosed list.
  for (const char* text : {"", "object F: TForm\n", "object F TForm\nend\n", "object F: T\n  junk\nend\n",
                           "object F: T\nend\nextra\n", "object F: T\n  L = (\n 'a'\n"}) {
    EXPECT_THROW(vcl::ParseFormDescription(text), std::runtime_error) << text;
  }
}

TEST(FormDescription, TheMainWindowDescriptionParses) {
  // If the file cannot be opened the text stays empty, which the parser rejects, so the test fails
  // rather than passing unnoticed.
  std::ifstream in(ZORMI_SOURCE_DIR "/ui/resources/MainWin.dfm");
  std::stringstream text;
  text << in.rdbuf();
  const auto form = vcl::ParseFormDescription(text.str());
  EXPECT_EQ(form.ClassName, "TMainFrm");
  for (const char* name : {"FontDlg", "ColorDlg", "PopupMenu", "ImageList", "N1", "N2", "N3", "N4", "N5",
                           "N6", "N7", "N8", "N9"})
    EXPECT_NE(FindObject(form, name), nullptr) << name;
}

}  // namespace
