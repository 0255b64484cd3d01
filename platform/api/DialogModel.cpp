// The dialogs' lists and rules that the Qt layer and the page share.
#include "DialogModel.h"

#include <algorithm>
#include <limits>

namespace vcl::dialog_model {

namespace {

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kSpaces = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

// A sign and at least one digit, nothing else; the magnitude saturates at limit + 1, which is enough to
// tell a number too large from the largest allowed.
struct TWholeNumber {
  bool negative = false;
  long long magnitude = 0;
};
std::optional<TWholeNumber> WholeNumber(std::string_view typed, long long limit) {
  std::string_view text = Trimmed(typed);
  TWholeNumber number;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    number.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number.magnitude = std::min(number.magnitude * 10 + (c - '0'), limit + 1);
  }
  return number;
}

}  // namespace

std::optional<std::size_t> FontColorIndex(TColor color) {
  const auto found = std::find_if(kFontColors.begin(), kFontColors.end(),
                                  [color](const TNamedColor& entry) { return entry.Color == color; });
  if (found == kFontColors.end()) return std::nullopt;
  return static_cast<std::size_t>(found - kFontColors.begin());
}

std::optional<std::size_t> FontScriptIndex(TFontCharset charset) {
  const auto found = std::find_if(kFontScripts.begin(), kFontScripts.end(),
                                  [charset](const TNamedCharset& entry) { return entry.Charset == charset; });
  if (found == kFontScripts.end()) return std::nullopt;
  return static_cast<std::size_t>(found - kFontScripts.begin());
}

std::string ExtraScriptName(TFontCharset charset) {
  return charset == DEFAULT_CHARSET ? kDefaultScriptName : std::to_string(charset);
}

std::optional<int> FontSizeValue(std::string_view typed) {
  // int's lowest value has one more than its highest: the limit is that of the negatives.
  constexpr long long kLimit = -static_cast<long long>(std::numeric_limits<int>::min());
  const auto number = WholeNumber(typed, kLimit);
  if (!number) return std::nullopt;
  const long long value = number->negative ? -number->magnitude : number->magnitude;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

bool FontSizeAllowed(int points, int minSize, int maxSize) {
  return (minSize == 0 || points >= minSize) && (maxSize == 0 || points <= maxSize);
}

std::optional<int> ColorFieldValue(std::string_view typed, int max) {
  const auto number = WholeNumber(typed, max);
  if (!number) return std::nullopt;
  if (number->negative) return 0;
  return static_cast<int>(std::min<long long>(number->magnitude, max));
}

const char* KeyButton(TDialogKey key) {
  for (const TKeyAnswer& answer : kDialogKeys)
    if (answer.Key == key) return answer.Button;
  return nullptr;
}

}  // namespace vcl::dialog_model
