// The compiled-in description asks only for what the window's components do.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "FindObject.h"
#include "FormDescription.h"
#include "Resources.h"

namespace {

using vcl::testing::FindObject;

// A missing resource is recorded as a failure and an empty text is parsed in its place: the
// ASSERT_ macros return without a value, so they cannot be used in a function that returns the
// description.
vcl::TFormObject MainWindowDescription() {
  const auto text = vcl::Resource("MainWin.dfm");
  EXPECT_TRUE(text.has_value());
  return vcl::ParseFormDescription(text.value_or(""));
}

TEST(Description, DialogOptionsAreOnesTheDialogsHonour) {
  const vcl::TFormObject form = MainWindowDescription();
  // clang-format off
  const struct {
    const char* component;
    const char* property;
    std::set<std::string> offered;
  } rows[] = {
      {"FontDlg",  "Options", {"fdEffects", "fdLimitSize"}},
      {"FontDlg",  "Device",  {"fdScreen"}},
      {"ColorDlg", "Options", {"cdFullOpen", "cdAnyColor"}},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.component) + "." + row.property);
    const vcl::TFormObject* object = FindObject(form, row.component);
    ASSERT_NE(object, nullptr);
    const std::string* value = object->Property(row.property);
    ASSERT_NE(value, nullptr);
    // A value in brackets is a set and is split into its words; any other value, such as the
    // single word fdScreen, is checked whole.
    const std::vector<std::string> words =
        value->starts_with("[") ? vcl::FormSet(*value) : std::vector<std::string>{*value};
    // The check runs one way: a word outside the offered set fails, while an offered word that the
    // description leaves out is fine.
    for (const std::string& word : words) EXPECT_TRUE(row.offered.count(word)) << word;
  }
}

TEST(Description, EveryIconItNamesIsCompiledIn) {
  const vcl::TFormObject form = MainWindowDescription();
  ASSERT_NE(form.Property("Icon"), nullptr);
  EXPECT_TRUE(vcl::Resource(*form.Property("Icon")));
  const std::string* images = FindObject(form, "ImageList")->Property("Images");
  ASSERT_NE(images, nullptr);
  int count = 0;
  // Paths are separated by newlines. For "a\nb" the first round takes 0..1 and moves start to 2;
  // find then gives npos, which min turns into the size 3, so "b" is taken too and start = 4 ends
  // the loop.
  for (std::size_t start = 0; start < images->size();) {
    const std::size_t end = std::min(images->find('\n', start), images->size());
    const std::string path = images->substr(start, end - start);
    if (!path.empty()) {
      EXPECT_TRUE(vcl::Resource(path)) << path;
      ++count;
    }
    start = end + 1;
  }
  // Without the count, a list holding only blank lines would pass, since those are skipped.
  EXPECT_EQ(count, 7);
}

}  // namespace
