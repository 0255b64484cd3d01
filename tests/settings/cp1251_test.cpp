#include "Cp1251.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1251, EveryByteSurvivesARoundTripThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = vcl::Cp1251ToUtf8(all);
  EXPECT_EQ(vcl::Utf8ToCp1251(utf8), all);
}

TEST(Cp1251, EncodesCyrillicAndMarksWhatTheCodePageLacks) {
  struct Case {
    const char* utf8;
    const char* cp1251;
    bool exact;  // every character is in the code page
  };
  // clang-format off
  const Case cases[] = {
      {"Шрифт",              "\xD8\xF0\xE8\xF4\xF2",   true},
      {"Ёё Ўў Ґґ",           "\xA8\xB8 \xA1\xA2 \xA5\xB4", true},
      {"€ № «»",             "\x88 \xB9 \xAB\xBB",     true},
      {"a?",                 "a?",                   true},   // a question mark of its own
      {"中",                 "?",                    false},  // not in the code page
      {"a\xF0\x9F\x98\x80z", "a?z",                  false},  // four-byte sequence
      {"a\xD0",              "a?",                   false},  // cut short at the end
      {"\xD0z",              "?z",                   false},  // lead byte without its continuation
      {"\xC0\x80",           "?",                    false},  // overlong NUL
      {"\xED\xA0\x80",       "?",                    false},  // a surrogate
      {"\xFF\xFE",           "??",                   false},
      {"\x80",               "?",                    false},  // stray continuation byte
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(vcl::Utf8ToCp1251(c.utf8), c.cp1251) << c.utf8;
    EXPECT_EQ(vcl::Utf8ToCp1251Exact(c.utf8), c.exact ? std::optional<std::string>(c.cp1251) : std::nullopt)
        << c.utf8;
  }
}

TEST(Cp1251, LowerCaseCoversLatinAndCyrillicLetters) {
  const std::string upper = vcl::Utf8ToCp1251("ABCZ АБВЯ ЁЂЃЉЊЌЋЏЎЈҐЄЇІЅ 1[");
  const std::string lower = vcl::Utf8ToCp1251("abcz абвя ёђѓљњќћџўјґєїіѕ 1[");
  ASSERT_EQ(upper.size(), lower.size());
  for (std::size_t i = 0; i < upper.size(); ++i) {
    EXPECT_EQ(vcl::Cp1251ToLower(static_cast<unsigned char>(upper[i])), static_cast<unsigned char>(lower[i]))
        << i;
    EXPECT_EQ(vcl::Cp1251ToLower(static_cast<unsigned char>(lower[i])), static_cast<unsigned char>(lower[i]))
        << i;
  }
}

}  // namespace
