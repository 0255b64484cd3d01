// The private-profile INI format on the bytes of a file, with no file access and no code-page conversion.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// How the text's bytes spell characters. Names match without regard to case either way; in UTF-8 a name
// with a character that Windows-1251 lacks matches nothing, as every name from the program is in it.
enum class TProfileCharset { Cp1251, Utf8 };

// The value of key in the first section named section, as TProfileLines::Find gives it, from one pass over
// the text that ends at the key: for a single lookup.
std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key,
                                                 TProfileCharset charset = TProfileCharset::Cp1251);

// A profile text split into its lines once, for any number of lookups and edits, each of which walks the
// lines and not the bytes. The text is not copied: it must outlive the object.
class TProfileLines {
 public:
  explicit TProfileLines(std::string_view text, TProfileCharset charset = TProfileCharset::Cp1251);
  TProfileLines(const TProfileLines&) = delete;
  TProfileLines& operator=(const TProfileLines&) = delete;

  // The value of key in the first section named section (names without regard to case, blanks trimmed),
  // with one matching pair of quotes removed; nullopt when the section or the key is missing. The view
  // lasts until the next Set.
  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

  // Sets key in section to value: an existing line rewritten in place, a new key after the last key line of
  // the first matching section, or a new section at the end; every other byte kept.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  // The text with every Set so far: byte for byte what the edits, each made on the text that the one before
  // it left, would give.
  std::string Text() const;

 private:
  friend std::optional<std::string_view> FindProfileValue(std::string_view, std::string_view,
                                                          std::string_view, TProfileCharset);

  // A line that lookups and edits need: a header, or a key line after the first header. The lines between
  // two of them (blank lines, comments, lines with no "=", keys that belong to no section) are kept as
  // the bytes they are, so that a text of many such lines costs no table.
  struct TLine {
    enum TKind : unsigned char { Other, Header, Key };
    std::string_view Gap;    // the bytes before it, since the table's line before it
    std::string_view Text;   // without its line end
    std::string_view End;    // "\r\n", "\n", "\r", or "" for a last line without one
    TKind Kind = Other;      // a blank line, a comment and a line with no "=" are Other
    std::string_view Name;   // the section's or the key's, trimmed, as spelled in the file
    std::string_view Value;  // a key's, trimmed, quotes still on
  };
  struct TLocation {
    bool SectionFound = false;
    std::size_t InsertAfter = 0;  // the line after which a new key line of the section goes
    bool KeyFound = false;
    std::size_t KeyLine = 0;
    std::string_view Value;  // the key line's
  };
  class TReader;

  void Split(std::string_view text);
  static TLine Classify(std::string_view text, std::string_view end);
  // Where section and key are among the lines that next(line) gives one by one, false after the last.
  template <class TNext>
  static TLocation Locate(TNext next, std::string_view section, std::string_view key,
                          TProfileCharset charset);
  TLocation LocateHere(std::string_view section, std::string_view key) const;
  // Keeps bytes for edited and new lines (a deque: its strings never move).
  std::string_view Keep(std::string bytes);

  TProfileCharset charset_;
  std::vector<TLine> lines_;
  std::string_view tail_;  // the bytes after the table's last line
  std::deque<std::string> kept_;
};

}  // namespace vcl
