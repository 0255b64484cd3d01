// The dialogs' lists and rules that the Qt layer and the page both draw from.
#include "DialogModel.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace model = vcl::dialog_model;

// The set drops repeats, so a colour listed twice would bring the count below 48. It says nothing
// about order, which the rows below pin at eight positions.
TEST(DialogModel, TheBasicColoursAreFortyEightDistinctOnesOnTheClassicGrid) {
  const std::set<vcl::TColor> distinct(model::kBasicColors.begin(), model::kBasicColors.end());
  EXPECT_EQ(distinct.size(), 48u);
  // Where the classic grid has them, row by row from the top left (the Qt and browser tests click these).
  const struct {
    int index;
    vcl::TColor color;
  } rows[] = {{0, vcl::RGBColor(255, 128, 128)},  {8, vcl::RGBColor(255, 0, 0)},
              {12, vcl::RGBColor(0, 255, 255)},   {28, vcl::RGBColor(0, 0, 255)},
              {36, vcl::RGBColor(0, 0, 128)},     {40, vcl::RGBColor(0, 0, 0)},
              {45, vcl::RGBColor(192, 192, 192)}, {47, vcl::RGBColor(255, 255, 255)}};
  for (const auto& row : rows) EXPECT_EQ(model::kBasicColors[static_cast<std::size_t>(row.index)], row.color);
}

TEST(DialogModel, AColourOffTheSixteenOrASystemOneIsTheCustomEntry) {
  // Each listed colour must find its own index. Were two entries to share a colour, one lookup
  // could not return both indexes and this loop would fail; an empty result also compares unequal
  // to i.
  for (std::size_t i = 0; i < model::kFontColors.size(); ++i)
    EXPECT_EQ(model::FontColorIndex(model::kFontColors[i].Color), i) << model::kFontColors[i].Name;
  // clBtnFace's value is often Silver's: it stays the system colour, so it is the custom entry.
  for (const vcl::TColor color : {vcl::clBtnFace, vcl::clWindowText, vcl::RGBColor(1, 2, 3)})
    EXPECT_FALSE(model::FontColorIndex(color).has_value()) << color;
}

TEST(DialogModel, ACharacterSetOffTheListIsAnExtraEntryNamedByItsNumberOrDefault) {
  EXPECT_EQ(model::FontScriptIndex(vcl::RUSSIAN_CHARSET), 2u);
  EXPECT_EQ(model::FontScriptIndex(vcl::ANSI_CHARSET), 0u);
  // No index comes back for a set off the list, and the caller then needs ExtraScriptName for the
  // entry's text: a fixed name for DEFAULT_CHARSET, the decimal digits for 77.
  EXPECT_FALSE(model::FontScriptIndex(vcl::DEFAULT_CHARSET).has_value());
  EXPECT_FALSE(model::FontScriptIndex(77).has_value());
  EXPECT_EQ(model::ExtraScriptName(vcl::DEFAULT_CHARSET), model::kDefaultScriptName);
  EXPECT_EQ(model::ExtraScriptName(77), "77");
}

TEST(DialogModel, TheSizeIsAnyWholeNumberAnIntHolds) {
  const struct {
    const char* typed;
    // Empty means the text is refused. The lowest int is written as -2147483647 - 1 because
    // 2147483648 does not fit an int before the minus sign is applied.
    std::optional<int> value;
  } rows[] = {
      // clang-format off
      {"8",           8},
      {" 9 ",         9},
      {"+12",         12},
      {"0",           0},
      {"-7",          -7},
      {"5000",        5000},
      {"2147483647",  2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648",  std::nullopt},
      {"99999999999", std::nullopt},
      {"8.5",         std::nullopt},
      {"1 2",         std::nullopt},
      {"abc",         std::nullopt},
      {"-",           std::nullopt},
      {"",            std::nullopt},
      {"  ",          std::nullopt},
      // clang-format on
  };
  // The whole text must be a number, blanks around it aside: "8.5" and "1 2" give nothing rather
  // than 8 or 1, and one past either the largest int gives nothing rather than a wrapped value.
  for (const auto& row : rows)
    EXPECT_EQ(model::FontSizeValue(row.typed), row.value) << '"' << row.typed << '"';
}

TEST(DialogModel, OkTakesASizeWithinTheLimitsWhereZeroLeavesAnEndOpen) {
  const struct {
    // Both limits are inclusive: 6 passes a minimum of 6 and 72 a maximum of 72. With both at 0
    // even -7 is allowed.
    int points, minSize, maxSize;
    bool allowed;
  } rows[] = {{8, 0, 0, true},   {-7, 0, 0, true},   {5, 6, 0, false},  {6, 6, 0, true},
              {72, 0, 72, true}, {73, 0, 72, false}, {10, 8, 12, true}, {13, 8, 12, false}};
  for (const auto& row : rows)
    EXPECT_EQ(model::FontSizeAllowed(row.points, row.minSize, row.maxSize), row.allowed)
        << row.points << " in " << row.minSize << ".." << row.maxSize;
}

TEST(DialogModel, AColourFieldStandsForTheNumberTypedBroughtWithinItsRange) {
  const struct {
    const char* typed;
    int max;
    // Out-of-range numbers are clamped, not refused: 300 gives 255 and -5 gives 0. Twenty digits
    // still give the maximum, where FontSizeValue refuses a number too large for an int. Only text
    // that is no whole number gives empty.
    std::optional<int> value;
  } rows[] = {
      // clang-format off
      {"300",   255, 255},
      {"256",   255, 255},
      {"255",   255, 255},
      {" 7 ",   255, 7},
      {"0",     255, 0},
      {"-5",    255, 0},
      {"99999999999999999999", 255, 255},
      {"400",   359, 359},
      {"",      255, std::nullopt},
      {"-",     255, std::nullopt},
      {"1e2",   255, std::nullopt},
      {"x",     255, std::nullopt},
      // clang-format on
  };
  for (const auto& row : rows)
    EXPECT_EQ(model::ColorFieldValue(row.typed, row.max), row.value) << '"' << row.typed << '"';
}

}  // namespace
