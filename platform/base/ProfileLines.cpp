#include "ProfileLines.h"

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

// inFile as the file spells it, wanted as the program asks for it (within Windows-1251).
bool SameName(std::string_view inFile, std::string_view wanted, TProfileCharset charset) {
  if (charset == TProfileCharset::Cp1251) return SameCp1251Name(inFile, wanted);
  const auto a = Utf8ToCp1251Exact(inFile);
  return a && SameCp1251Name(*a, Utf8ToCp1251(wanted));
}

// One line: its text from Begin to End, without the line end, and where the next line starts.
struct TLine {
  std::size_t Begin, End, Next;
};

// The line that starts at begin; a line ends with LF, CRLF or a lone CR, or with the text.
TLine LineAt(std::string_view text, std::size_t begin) {
  std::size_t end = begin;
  while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
  std::size_t next = end;
  if (end < text.size()) next += text.substr(end, 2) == "\r\n" ? 2 : 1;
  return {begin, end, next};
}

// The section name of a header: a line whose trimmed text starts with "[" and holds a "]"; the name
// lies between the "[" and the last "]", trimmed.
std::optional<std::string_view> HeaderName(std::string_view content) {
  if (!content.starts_with('[')) return std::nullopt;
  const auto close = content.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(content.substr(1, close - 1));
}

struct TLocation {
  bool SectionFound = false;
  std::size_t InsertAt = 0;  // where a new key line of the section goes
  bool KeyFound = false;
  TLine KeyLine{};
  std::string_view KeyName;  // as spelled in the file
  std::string_view Value;    // trimmed, quotes still on
};

TLocation Locate(std::string_view text, std::string_view section, std::string_view key,
                 TProfileCharset charset) {
  TLocation loc;
  bool inSection = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const TLine line = LineAt(text, pos);
    pos = line.Next;
    const std::string_view content = Trim(text.substr(line.Begin, line.End - line.Begin));
    if (content.empty() || content.starts_with(';')) continue;  // a blank line or a comment
    if (const auto name = HeaderName(content)) {
      if (inSection) break;  // only the first matching section counts
      if (SameName(*name, section, charset)) {
        inSection = loc.SectionFound = true;
        loc.InsertAt = line.Next;
      }
      continue;
    }
    // Lines before the first header, and in other sections, belong to no section that is asked for.
    if (!inSection) continue;
    const auto eq = content.find('=');
    if (eq == std::string_view::npos) continue;  // no key
    loc.InsertAt = line.Next;
    const std::string_view name = Trim(content.substr(0, eq));
    if (SameName(name, key, charset)) {  // the first matching key wins
      loc.KeyFound = true;
      loc.KeyLine = line;
      loc.KeyName = name;
      loc.Value = Trim(content.substr(eq + 1));
      break;
    }
  }
  return loc;
}

bool EndsWithLineEnd(std::string_view text) {
  return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

}  // namespace

std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key, TProfileCharset charset) {
  const TLocation loc = Locate(text, section, key, charset);
  if (!loc.KeyFound) return std::nullopt;
  std::string_view value = loc.Value;
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return value;
}

std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value, TProfileCharset charset) {
  const TLocation loc = Locate(text, section, key, charset);
  std::string out;
  out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
  if (loc.KeyFound) {
    out.append(text.substr(0, loc.KeyLine.Begin));
    out.append(loc.KeyName).append("=").append(value);
    out.append(text.substr(loc.KeyLine.End));
  } else if (loc.SectionFound) {
    out.append(text.substr(0, loc.InsertAt));
    // The section's last line may be the file's last, without a line end of its own.
    if (loc.InsertAt == text.size() && !EndsWithLineEnd(text)) out.append("\r\n");
    out.append(key).append("=").append(value).append("\r\n");
    out.append(text.substr(loc.InsertAt));
  } else {
    out.append(text);
    if (!text.empty() && !EndsWithLineEnd(text)) out.append("\r\n");
    out.append("[").append(section).append("]\r\n");
    out.append(key).append("=").append(value).append("\r\n");
  }
  return out;
}

}  // namespace vcl
