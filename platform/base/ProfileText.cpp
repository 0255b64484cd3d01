#include "ProfileText.h"

#include <cstring>

#include "Cp1251.h"

namespace vcl {
namespace {

// Space, tab, vertical tab, form feed and 0x1A, looked up rather than compared: the scan below runs
// over every line of the file for every key, and the program's default build is unoptimised.
struct TBlankTable {
  bool Of[256] = {};
  constexpr TBlankTable() {
    for (unsigned char c : {' ', '\t', '\v', '\f', '\x1A'}) Of[c] = true;
  }
};
constexpr TBlankTable kBlank;

bool IsBlank(char c) { return kBlank.Of[static_cast<unsigned char>(c)]; }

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

// The offset of the first c at or after from, or size when there is none.
std::size_t FindByte(const char* data, std::size_t size, char c, std::size_t from) {
  if (from >= size) return size;
  const void* hit = std::memchr(data + from, c, size - from);
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - data) : size;
}

struct TLocation {
  bool SectionFound = false;
  std::size_t InsertAt = 0;  // where a new key line of the section goes
  bool KeyFound = false;
  std::size_t KeyLineBegin = 0, KeyLineEnd = 0;  // the key's line, without its line end
  std::string_view KeyName;                      // as spelled in the file
  std::string_view Value;                        // trimmed, quotes still on
};

TLocation Locate(std::string_view text, std::string_view section, std::string_view key,
                 TProfileCharset charset) {
  TLocation loc;
  const char* const data = text.data();
  const std::size_t size = text.size();
  // The next LF and CR, each searched again only once the scan has passed it.
  std::size_t nextLf = FindByte(data, size, '\n', 0), nextCr = FindByte(data, size, '\r', 0);
  bool inSection = false;
  std::size_t pos = 0;
  while (pos < size) {
    if (!inSection) {
      // Only a header can matter here: go straight to the next "[" with nothing but blanks before it on
      // its line. pos is always the start of a line.
      std::size_t open = FindByte(data, size, '[', pos), start;
      for (;; open = FindByte(data, size, '[', open + 1)) {
        if (open == size) return loc;
        start = open;
        while (start > pos && kBlank.Of[static_cast<unsigned char>(data[start - 1])]) --start;
        if (start == pos || data[start - 1] == '\n' || data[start - 1] == '\r') break;
      }
      pos = start;
    }
    // Lines end with LF, CRLF or a lone CR.
    if (nextLf < pos) nextLf = FindByte(data, size, '\n', pos);
    if (nextCr < pos) nextCr = FindByte(data, size, '\r', pos);
    const std::size_t lineBegin = pos, lineEnd = nextLf < nextCr ? nextLf : nextCr;
    pos = lineEnd;
    if (pos < size) pos += (data[pos] == '\r' && pos + 1 < size && data[pos + 1] == '\n') ? 2 : 1;

    std::size_t b = lineBegin;
    while (b < lineEnd && kBlank.Of[static_cast<unsigned char>(data[b])]) ++b;
    if (b == lineEnd || data[b] == ';') continue;
    if (!inSection && data[b] != '[') continue;
    const std::string_view content = Trim(text.substr(b, lineEnd - b));
    if (content.front() == '[') {
      std::size_t close = content.size() - 1;
      while (close > 0 && content.data()[close] != ']') --close;
      if (close > 0) {
        // The first matching section is the only one looked at.
        if (inSection) break;
        if (SameName(Trim(content.substr(1, close - 1)), section, charset)) {
          inSection = loc.SectionFound = true;
          loc.InsertAt = pos;
        }
        continue;
      }
      if (!inSection) continue;
    }
    const auto eq = content.find('=');
    if (eq == std::string_view::npos) continue;
    loc.InsertAt = pos;
    const std::string_view name = Trim(content.substr(0, eq));
    if (SameName(name, key, charset)) {
      loc.KeyFound = true;
      loc.KeyLineBegin = lineBegin;
      loc.KeyLineEnd = lineEnd;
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
    out.append(text.substr(0, loc.KeyLineBegin));
    out.append(loc.KeyName).append("=").append(value);
    out.append(text.substr(loc.KeyLineEnd));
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
