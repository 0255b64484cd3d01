/*
 * Checks the UTF-8 and UTF-16 conversions with two tables: well-formed rows, lone surrogates among
 * them, must survive the round trip, while malformed bytes must give U+FFFD and set the flag.
 */
#include "Utf16.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf16, ConvertsEachCharacterAndPairsOnlyTrueSurrogatePairs) {
  const struct {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  } rows[] = {
      {"empty", "", u""},
      {"ASCII and a NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"Cyrillic", "Зорми", u"Зорми"},
      {"outside the BMP", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a lone surrogate", "\xED\xA0\x80x", std::u16string{0xD800, u'x'}},
      {"a pair out of order", "\xED\xB0\x80\xED\xA0\x80", std::u16string{0xDC00, 0xD800}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Starts at the wrong answer, so the call itself has to clear it.
    bool malformed = true;
    EXPECT_EQ(vcl::Utf8ToUtf16(row.utf8, &malformed), row.utf16);
    EXPECT_FALSE(malformed);
    EXPECT_EQ(vcl::Utf16ToUtf8(row.utf16), row.utf8);
  }
}

TEST(Utf16, AMalformedSequenceIsOneReplacementAndSaysSo) {
  const struct {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  } rows[] = {
      {"a stray continuation byte", "a\x80z", u"a\uFFFDz"},
      {"a sequence cut short", "\xD0", u"\uFFFD"},
      {"cut short before a letter", "\xE2\x82z", u"\uFFFDz"},
      {"an overlong slash", "\xC0\xAF", u"\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
      {"a byte that starts nothing", "\xFF", u"\uFFFD"},
  };
  // Each row has one bad sequence and expects one U+FFFD for all its bytes: E2 82 z keeps the z
  // and turns the two bytes before it into one mark.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    bool malformed = false;
    EXPECT_EQ(vcl::Utf8ToUtf16(row.utf8, &malformed), row.utf16);
    EXPECT_TRUE(malformed);
  }
}

}  // namespace
