// The description's text read line by line into objects and their properties; an error names the
// property it is about.
#include "FormDescription.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace vcl {

// Turns the text of a form description into a tree of TFormObject and reads typed values out of
// it. ParseFormDescription runs a TReader over the text: ReadObject takes an object's header,
// stores its property lines as strings and calls itself for nested objects until the matching
// 'end'. Values are not checked while parsing; IntProperty and SetProperty convert them when
// asked, through FormInteger and FormSet. The reader's methods share its position, line count and
// kept line, so a line may be peeked at repeatedly but moves on once NextLine takes it.
const std::string* TFormObject::Property(std::string_view name) const {
  for (const auto& [key, value] : Properties)
    if (key == name) return &value;
  return nullptr;
}

int TFormObject::IntProperty(std::string_view name, int fallback) const {
  const std::string* text = Property(name);
  if (text == nullptr) return fallback;
  try {
    return FormInteger(*text);
  } catch (const std::runtime_error&) {
    // FormInteger sees just the text, so its error is replaced by one that adds the object and the
    // property.
    throw std::runtime_error(Name + "." + std::string(name) + ": a number expected, not '" + *text + "'");
  }
}

std::vector<std::string> TFormObject::SetProperty(std::string_view name) const {
  const std::string* text = Property(name);
  return text == nullptr ? std::vector<std::string>{} : FormSet(*text);
}

bool TFormObject::SetHas(std::string_view name, std::string_view word) const {
  const std::vector<std::string> words = SetProperty(name);
  return std::find(words.begin(), words.end(), word) != words.end();
}

int FormInteger(std::string_view text) {
  const bool hex = text.starts_with('$');
  const char* first = text.data() + (hex ? 1 : 0);
  const char* last = text.data() + text.size();
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
  // from_chars stops at the first character that is no digit, so end != last rejects "12px"; a
  // number too large for int sets error. Empty text and a lone "$" leave first == last. "$1F"
  // gives 31.
  if (first == last || error != std::errc() || end != last)
    throw std::runtime_error("'" + std::string(text) + "' is not a number");
  return value;
}

std::vector<std::string> FormSet(std::string_view text) {
  if (text.starts_with('[')) text.remove_prefix(1);
  if (text.ends_with(']')) text.remove_suffix(1);
  std::vector<std::string> words;
  while (!text.empty()) {
    // Without a comma find gives npos, cut down here to the text's size so that comma + 1 below
    // cannot wrap to zero. For "a, b" the first pass takes "a" and leaves " b"; the second takes
    // that and empties the text.
    const std::size_t comma = std::min(text.find(','), text.size());
    std::string_view word = text.substr(0, comma);
    text.remove_prefix(std::min(comma + 1, text.size()));
    while (word.starts_with(' ')) word.remove_prefix(1);
    while (word.ends_with(' ')) word.remove_suffix(1);
    if (!word.empty()) words.emplace_back(word);
  }
  return words;
}

namespace {

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

class TReader {
 public:
  explicit TReader(std::string_view text) : text_(text) {}

  TFormObject ReadObject() {
    const std::string_view header = NextLine();
    if (header.substr(0, 7) != "object ") Fail("'object Name: TClass' expected");
    const std::string_view decl = Trim(header.substr(7));
    const auto colon = decl.find(':');
    if (colon == std::string_view::npos) Fail("':' expected");
    TFormObject obj;
    obj.Name = std::string(Trim(decl.substr(0, colon)));
    obj.ClassName = std::string(Trim(decl.substr(colon + 1)));
    for (;;) {
      if (AtEnd()) Fail("'end' expected");
      const std::string_view line = PeekLine();
      if (line == "end") {
        NextLine();
        return obj;
      }
      if (line.substr(0, 7) == "object ") {
        // The header was peeked at, not consumed, so the nested call reads it itself and returns
        // past its own 'end'.
        obj.Children.push_back(ReadObject());
        continue;
      }
      // Consumed before the check so that Fail names this line; the view stays valid because it
      // points into text_.
      NextLine();
      const auto eq = line.find('=');
      if (eq == std::string_view::npos) Fail("'Property = value' expected");
      std::string value(Trim(line.substr(eq + 1)));
      if (value == "(") value = ReadList();
      obj.Properties.emplace_back(std::string(Trim(line.substr(0, eq))), Unquote(value));
    }
  }

  bool AtEnd() {
    SkipBlank();
    return pos_ >= text_.size();
  }

 private:
  // A parenthesised list over several lines, kept as its items joined by newlines.
  std::string ReadList() {
    std::string items;
    for (;;) {
      if (AtEnd()) Fail("')' expected");
      std::string item(NextLine());
      // A ')' may follow the last item or stand alone; alone after other items it adds an empty
      // one, so the value ends in a newline.
      const bool last = !item.empty() && item.back() == ')';
      if (last) item.pop_back();
      if (!items.empty()) items += '\n';
      items += Unquote(std::string(Trim(item)));
      if (last) return items;
    }
  }

  static std::string Unquote(const std::string& v) {
    if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') return v.substr(1, v.size() - 2);
    return v;
  }

  // Passes the blank lines. The line it stops at is kept, trimmed, with where the next begins: a
  // line is looked at several times (at its end? an object? a property?) and scanned once.
  void SkipBlank() {
    // pos_ equals keptAt_ until NextLine consumes the kept line, which spares a second scan;
    // keptAt_ starts as npos so that position 0 does not match.
    while (pos_ < text_.size() && pos_ != keptAt_) {
      const auto eol = text_.find('\n', pos_);
      const auto end = eol == std::string_view::npos ? text_.size() : eol;
      const std::string_view line = Trim(text_.substr(pos_, end - pos_));
      if (!line.empty()) {
        keptAt_ = pos_;
        kept_ = line;
        keptNext_ = eol == std::string_view::npos ? text_.size() : eol + 1;
        return;
      }
      pos_ = end + 1;
      ++line_;
    }
  }

  std::string_view PeekLine() {
    SkipBlank();
    if (pos_ == keptAt_) return kept_;
    const auto eol = text_.find('\n', pos_);
    return Trim(text_.substr(pos_, (eol == std::string_view::npos ? text_.size() : eol) - pos_));
  }

  std::string_view NextLine() {
    const std::string_view line = PeekLine();
    if (pos_ == keptAt_) {
      pos_ = keptNext_;
    } else {
      const auto eol = text_.find('\n', pos_);
      pos_ = eol == std::string_view::npos ? text_.size() : eol + 1;
    }
    ++line_;
    return line;
  }

  [[noreturn]] void Fail(const char* what) const {
    throw std::runtime_error("form description, line " + std::to_string(line_) + ": " + what);
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  // Lines passed so far, blank ones included; after NextLine it is the 1-based number of the line
  // returned.
  int line_ = 0;
  std::size_t keptAt_ = std::string_view::npos;  // where the kept line begins
  std::string_view kept_;
  std::size_t keptNext_ = 0;
};

}  // namespace

TFormObject ParseFormDescription(std::string_view text) {
  TReader reader(text);
  TFormObject root = reader.ReadObject();
  if (!reader.AtEnd()) throw std::runtime_error("form description: text after the last 'end'");
  return root;
}

}  // namespace vcl
