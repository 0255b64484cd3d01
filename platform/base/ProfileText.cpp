#include "ProfileText.h"

#include <algorithm>
#include <cstring>

#include "Cp1251.h"

namespace vcl {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Cp1251ToLower(static_cast<unsigned char>(a[i])) != Cp1251ToLower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// One line: its text without the line end, and the offset where the next line starts.
struct TLine {
  std::size_t Begin, End, Next;
};

// Walks the lines of a text; lines end with LF, CRLF or a lone CR. memchr keeps large files quick.
class TLineScanner {
 public:
  explicit TLineScanner(std::string_view text)
      : text_(text), nextLf_(Find('\n', 0)), nextCr_(Find('\r', 0)) {}

  bool Done() const { return pos_ >= text_.size(); }

  TLine Next() {
    if (nextLf_ < pos_) nextLf_ = Find('\n', pos_);
    if (nextCr_ < pos_) nextCr_ = Find('\r', pos_);
    const std::size_t end = std::min(nextLf_, nextCr_);
    std::size_t next = end;
    if (end < text_.size()) next += (end == nextCr_ && nextLf_ == end + 1 && nextLf_ < text_.size()) ? 2 : 1;
    const TLine line{pos_, end, next};
    pos_ = next;
    return line;
  }

 private:
  std::size_t Find(char c, std::size_t from) const {
    if (from >= text_.size()) return text_.size();
    const void* hit = std::memchr(text_.data() + from, c, text_.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data()) : text_.size();
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t nextLf_, nextCr_;
};

struct TLocation {
  bool SectionFound = false;
  std::size_t InsertAt = 0;  // where a new key line of the section goes
  bool KeyFound = false;
  TLine KeyLine{};
  std::string_view KeyName;  // as spelled in the file
  std::string_view Value;    // trimmed, quotes still on
};

TLocation Locate(std::string_view text, std::string_view section, std::string_view key) {
  TLocation loc;
  bool inSection = false;
  for (TLineScanner lines(text); !lines.Done();) {
    const TLine line = lines.Next();
    const std::string_view content = Trim(text.substr(line.Begin, line.End - line.Begin));
    if (content.empty() || content.front() == ';') continue;
    if (content.front() == '[') {
      const auto close = content.rfind(']');
      if (close != std::string_view::npos) {
        // The first matching section is the only one looked at.
        if (inSection) break;
        if (SameName(Trim(content.substr(1, close - 1)), section)) {
          inSection = loc.SectionFound = true;
          loc.InsertAt = line.Next;
        }
        continue;
      }
    }
    if (!inSection) continue;
    const auto eq = content.find('=');
    if (eq == std::string_view::npos) continue;
    loc.InsertAt = line.Next;
    const std::string_view name = Trim(content.substr(0, eq));
    if (SameName(name, key)) {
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
                                                 std::string_view key) {
  const TLocation loc = Locate(text, section, key);
  if (!loc.KeyFound) return std::nullopt;
  std::string_view value = loc.Value;
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return value;
}

std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value) {
  const TLocation loc = Locate(text, section, key);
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
