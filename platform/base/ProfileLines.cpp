// The lines of a profile file: sections and keys found in one pass over its bytes, and a key's line
// replaced or added where the format puts it.
#include "ProfileLines.h"

#include <algorithm>
#include <utility>

#include "Cp1251.h"

namespace vcl {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool SameCp1251Name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Cp1251ToLower(static_cast<unsigned char>(a[i])) != Cp1251ToLower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The section name of a header: a line whose trimmed text starts with "[" and holds a "]"; the name
// lies between the "[" and the last "]", trimmed.
std::optional<std::string_view> HeaderName(std::string_view content) {
  if (!content.starts_with('[')) return std::nullopt;
  const auto close = content.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(content.substr(1, close - 1));
}

bool HasLineEnd(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// inFile as the file spells it, wanted as the program asks for it, in Windows-1251.
bool SameName(std::string_view inFile, std::string_view wanted, TProfileCharset charset) {
  if (charset == TProfileCharset::Cp1251) return SameCp1251Name(inFile, wanted);
  // A character of the code page takes one to three bytes in UTF-8.
  if (inFile.size() < wanted.size() || inFile.size() > 3 * wanted.size()) return false;
  const auto a = Utf8ToCp1251Exact(inFile);
  return a && SameCp1251Name(*a, wanted);
}

}  // namespace

// The lines of a text one by one. A line ends with LF, CRLF or a lone CR, or with the text. The next LF
// and the next CR are each looked for once, so a long line, or a text of lone CRs, is scanned in one pass.
class TProfileLines::TReader {
 public:
  explicit TReader(std::string_view text) : text_(text) {}

  bool Next(TLine& line) {
    if (pos_ >= text_.size()) return false;
    if (!started_ || nextLf_ < pos_) nextLf_ = text_.find('\n', pos_);
    if (!started_ || nextCr_ < pos_) nextCr_ = text_.find('\r', pos_);
    started_ = true;
    const std::size_t end = std::min({nextLf_, nextCr_, text_.size()});
    std::size_t next = end;
    if (end < text_.size()) next += text_.substr(end, 2) == "\r\n" ? 2 : 1;
    line = Classify(text_.substr(pos_, end - pos_), text_.substr(end, next - end));
    pos_ = next;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t nextLf_ = 0, nextCr_ = 0;  // at or after pos_ once started_, npos when there is none
  bool started_ = false;
};

TProfileLines::TProfileLines(std::string_view text, TProfileCharset charset) : charset_(charset) {
  Split(text);
}

void TProfileLines::Split(std::string_view text) {
  lines_.clear();
  TReader reader(text);
  bool inSections = false;
  std::size_t gap = 0;  // where the bytes before the table's next line start
  for (TLine line; reader.Next(line);) {
    inSections = inSections || line.Kind == TLine::Header;
    if (!inSections || line.Kind == TLine::Other) continue;
    const auto begin = static_cast<std::size_t>(line.Text.data() - text.data());
    line.Gap = text.substr(gap, begin - gap);
    gap = begin + line.Text.size() + line.End.size();
    lines_.push_back(line);
  }
  tail_ = text.substr(gap);
}

TProfileLines::TLine TProfileLines::Classify(std::string_view text, std::string_view end) {
  TLine line;
  line.Text = text;
  line.End = end;
  const std::string_view content = Trim(text);
  if (content.empty() || content.starts_with(';')) return line;  // a blank line or a comment
  if (const auto name = HeaderName(content)) {
    line.Kind = TLine::Header;
    line.Name = *name;
    return line;
  }
  const auto eq = content.find('=');
  if (eq == std::string_view::npos) return line;  // no key
  line.Kind = TLine::Key;
  line.Name = Trim(content.substr(0, eq));
  line.Value = Trim(content.substr(eq + 1));
  return line;
}

template <class TNext>
TProfileLines::TLocation TProfileLines::Locate(TNext next, std::string_view section, std::string_view key,
                                               TProfileCharset charset) {
  std::string sectionCp1251, keyCp1251;
  if (charset == TProfileCharset::Utf8) {
    sectionCp1251 = Utf8ToCp1251(section), keyCp1251 = Utf8ToCp1251(key);
    section = sectionCp1251, key = keyCp1251;
  }
  TLocation loc;
  bool inSection = false;
  TLine line;
  for (std::size_t i = 0; next(line); ++i) {
    if (line.Kind == TLine::Header) {
      if (inSection) break;  // only the first matching section counts
      if (SameName(line.Name, section, charset)) {
        inSection = loc.SectionFound = true;
        loc.InsertAfter = i;
      }
      continue;
    }
    // Lines before the first header, and in other sections, belong to no section that is asked for.
    if (!inSection || line.Kind != TLine::Key) continue;
    loc.InsertAfter = i;
    if (SameName(line.Name, key, charset)) {  // the first matching key wins
      loc.KeyFound = true;
      loc.KeyLine = i;
      loc.Value = line.Value;
      break;
    }
  }
  return loc;
}

namespace {

std::optional<std::string_view> Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key, TProfileCharset charset) {
  TProfileLines::TReader reader(text);
  const auto loc = TProfileLines::Locate([&](TProfileLines::TLine& line) { return reader.Next(line); },
                                         section, key, charset);
  if (!loc.KeyFound) return std::nullopt;
  return Unquoted(loc.Value);
}

TProfileLines::TLocation TProfileLines::LocateHere(std::string_view section, std::string_view key) const {
  std::size_t i = 0;
  return Locate(
      [&](TLine& line) {
        if (i == lines_.size()) return false;
        line = lines_[i++];
        return true;
      },
      section, key, charset_);
}

std::optional<std::string_view> TProfileLines::Find(std::string_view section, std::string_view key) const {
  const TLocation loc = LocateHere(section, key);
  if (!loc.KeyFound) return std::nullopt;
  return Unquoted(loc.Value);
}

std::string_view TProfileLines::Keep(std::string bytes) { return kept_.emplace_back(std::move(bytes)); }

void TProfileLines::Set(std::string_view section, std::string_view key, std::string_view value) {
  const TLocation loc = LocateHere(section, key);
  static constexpr std::string_view kCrLf = "\r\n";
  if (loc.KeyFound) {
    TLine& line = lines_[loc.KeyLine];
    const std::string_view gap = line.Gap;
    line = Classify(Keep(std::string(line.Name).append("=").append(value)), line.End);
    line.Gap = gap;
  } else if (loc.SectionFound) {
    // The section's last line may be the text's last, without a line end of its own.
    if (lines_[loc.InsertAfter].End.empty()) lines_[loc.InsertAfter].End = kCrLf;
    const std::string_view added = Keep(std::string(key).append("=").append(value));
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(loc.InsertAfter) + 1, Classify(added, kCrLf));
  } else {
    // The new section goes at the very end, after a line end of its own where the text's last line has none.
    if (!tail_.empty()) {
      if (tail_.back() != '\n' && tail_.back() != '\r') tail_ = Keep(std::string(tail_).append(kCrLf));
    } else if (!lines_.empty() && lines_.back().End.empty()) {
      lines_.back().End = kCrLf;
    }
    TLine header = Classify(Keep(std::string("[").append(section).append("]")), kCrLf);
    header.Gap = std::exchange(tail_, {});
    lines_.push_back(header);
    lines_.push_back(Classify(Keep(std::string(key).append("=").append(value)), kCrLf));
  }
  // A line end inside a name or a value makes lines of its own, and may join the line end after it: the
  // text is split afresh, as the next edit of a file on disk would find it.
  if (HasLineEnd(section) || HasLineEnd(key) || HasLineEnd(value)) {
    Split(Keep(Text()));
  }
}

std::string TProfileLines::Text() const {
  std::size_t size = tail_.size();
  for (const TLine& line : lines_) size += line.Gap.size() + line.Text.size() + line.End.size();
  std::string text;
  text.reserve(size);
  for (const TLine& line : lines_) text.append(line.Gap).append(line.Text).append(line.End);
  return text.append(tail_);
}

}  // namespace vcl
