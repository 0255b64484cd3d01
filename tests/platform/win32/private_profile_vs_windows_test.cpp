// Our private-profile functions against Windows' own GetPrivateProfileStringA and
// WritePrivateProfileStringA on the same messy files: where they agree, the values and files must be
// the same; where ours deliberately differs, both sides are pinned so that a change on either shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "PrivateProfile.h"
#include "TempDir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

constexpr char kDefault[] = "<default>";

// Each file gets a name of its own: Windows caches a profile it has read by its name.
class Files {
 public:
  std::string New(const std::string& bytes) {
    const std::string path = dir_.File("f" + std::to_string(count_++) + ".ini");
    WriteBytes(path, bytes);
    return path;
  }
  std::string Missing() { return dir_.File("f" + std::to_string(count_++) + ".ini"); }

 private:
  TempDir dir_;
  int count_ = 0;
};

std::string WindowsRead(const std::string& path, const std::string& section, const std::string& key,
                        unsigned size) {
  std::string buffer(size + 1, '\0');
  const DWORD n =
      ::GetPrivateProfileStringA(section.c_str(), key.c_str(), kDefault, buffer.data(), size, path.c_str());
  buffer.resize(n);
  return buffer;
}

std::string OursRead(const std::string& path, const std::string& section, const std::string& key,
                     unsigned size) {
  return vcl::GetPrivateProfileStringA(section, key, kDefault, size, path);
}

// Bytes as C string escapes, cut to a length that a failure message can show.
std::string Shown(std::string_view bytes) {
  std::string out;
  for (const unsigned char c : bytes.substr(0, 80)) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return bytes.size() > 80 ? out + "..." : out;
}

std::wstring Wide(const std::string& utf8) {
  std::wstring out(utf8.size(), L'\0');
  out.resize(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(),
                                   static_cast<int>(out.size())));
  return out;
}

std::string Utf8(const std::wstring& wide) {
  std::string out(wide.size() * 3, '\0');
  out.resize(::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(),
                                   static_cast<int>(out.size()), nullptr, nullptr));
  return out;
}

// A file in UTF-16LE with its mark, from UTF-8 text.
std::string Utf16Le(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  for (const wchar_t unit : Wide(utf8)) out += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  return out;
}

struct ReadCase {
  std::string file;
  std::string section, key;
  unsigned size = 2048;
};

// clang-format off
const std::vector<ReadCase> kSameReads = {
  {"[A]\r\nk=1\r\n[A]\r\nk=2\r\nj=3\r\n",           "A", "k"},  // the first of two sections
  {"[A]\r\nk=1\r\n[A]\r\nk=2\r\nj=3\r\n",           "A", "j"},  // ... and only the first
  {"[A]\r\nk=1\r\n[A]\r\nk=2\r\nj=3\r\n",           "a", "K"},
  {"[Font]\nk=1\n[FONT]\nk=2\n",                    "FONT", "k"},
  {"[A]\nk=1\nk=2\n",                               "A", "k"},
  {"[A]\nkey with space = v 1 \n  spaced  =x\n",    "A", "key with space"},
  {"[A]\nkey with space = v 1 \n  spaced  =x\n",    "A", "spaced"},
  {"[A]\nkey with space = v 1 \n",                  "A", "key  with space"},
  {"[My Section]\nk=1\n",                           "My Section", "k"},
  {"[A]\nnoequals\nk=v\n",                          "A", "noequals"},
  {"[A]\nnoequals\nk=v\n",                          "A", "k"},
  {"[A]\nk\n=v\n",                                  "A", "k"},
  {"[A]\nk\n=v\n",                                  "A", ""},
  {"[A]\n=empty key\n",                             "A", ""},
  {"[A]\n==x\n",                                    "A", ""},
  {"[A]\nk=\n",                                     "A", "k"},
  {"[A]\nk=   \n",                                  "A", "k"},
  {"[A]\nk = a = b\n",                              "A", "k"},
  {"[A]\n;k=1\nk=2\n",                              "A", "k"},
  {"[A]\n#k=1\n",                                   "A", "#k"},
  {"[A]\nk=v ;x\n",                                 "A", "k"},
  {"[A] ; comment\nk=1\n",                          "A", "k"},
  {"[A]\rk=cr\r[B]\rk=b\r",                         "A", "k"},
  {"[A]\rk=cr\r[B]\rk=b\r",                         "B", "k"},
  {"[A]\nk=lf\n[B]\r\nk=b\r\n",                     "B", "k"},
  {"[A]\nk=a\rb=c\n",                               "A", "b"},
  {"[A]\r\n\r\nk=1\r\n\r\n[B]\r\n",                 "A", "k"},
  {"[A]\n[B]\nk=1\n",                               "A", "k"},
  {"[A\nk=1\n[B]\nk=2\n",                           "A", "k"},
  {"[A\nk=1\n[B]\nk=2\n",                           "B", "k"},
  {"[A]x]\nk=1\n",                                  "A]x", "k"},
  {"[A]x]\nk=1\n",                                  "A", "k"},
  {"[ A ]\nk=1\n",                                  "A", "k"},
  {"  [A]   \n\tk\t=\ttrail   \t\n",                "A", "k"},
  {"[A]\nk=\x1A\v v\f\x1A\n",                       "A", "k"},
  {"[A]\nk=1\n\x1A",                                "A", "k"},
  {"[A]\nq=\"quoted\"\n",                           "A", "q"},
  {"[A]\ns='single'\n",                             "A", "s"},
  {"[A]\nm=\"mixed'\n",                             "A", "m"},
  {"[A]\nu=\"open\n",                               "A", "u"},
  {"[A]\nin= \" x \" \n",                           "A", "in"},
  {"[A]\ne=\"\"\n",                                 "A", "e"},
  {"[A]\nq1=\"\n",                                  "A", "q1"},
  {"[A]\nk=\"a\"b\"\n",                             "A", "k"},
  {"[A]\nlong=" + std::string(3000, 'x') + "\n",    "A", "long"},
  {"[A]\n" + std::string(3000, 'K') + "=long key\n", "A", std::string(3000, 'K')},
  {"[" + std::string(300, 'S') + "]\nk=long name\n", std::string(300, 'S'), "k"},
  {"[A]\nv=abcdef\n",                               "A", "v", 4},
  {"[A]\nv=abcdef\n",                               "A", "v", 1},
  {"[A]\nq=\"abcdef\"\n",                           "A", "q", 4},
  {"[A]\nq=\"abcdef\"\n",                           "A", "q", 8},
  {"\xEF\xBB\xBF[A]\r\nk=utf-8 mark\r\n",           "A", "k"},
  {Utf16Le("[A]\r\nk=utf-16 mark\r\n"),             "A", "k"},
};
// clang-format on

TEST(PrivateProfileVsWindows, ReadsTheSameValues) {
  Files files;
  for (const ReadCase& c : kSameReads) {
    SCOPED_TRACE(testing::Message() << "file \"" << Shown(c.file) << "\" [" << Shown(c.section) << "] "
                                    << Shown(c.key) << ", buffer " << c.size);
    const std::string path = files.New(c.file);
    EXPECT_EQ(OursRead(path, c.section, c.key, c.size), WindowsRead(path, c.section, c.key, c.size));
  }
}

struct ReadDifference {
  std::string file;
  std::string section, key;
  unsigned size;
  std::string ours, windows;
};

// Where ours follows its own rules for these files and Windows (Wine 8) reads otherwise.
// clang-format off
const std::vector<ReadDifference> kDifferentReads = {
  // A line starting with ';' is a comment to us; Wine keeps it as the key ";k".
  {"[A]\n;k=1\nk=2\n",            "A", ";k", 2048, kDefault, "1"},
  // Quotes come off before the cut for us, after it for Wine: "abcdef" in a 7-byte buffer.
  {"[A]\nq=\"abcdef\"\n",         "A", "q", 7, "abcdef", "abcde"},
  // Wine trims the names it is given; we match them as given (the program passes none with blanks).
  {"[A]\nk=1\n",                  "A", " k ", 2048, kDefault, "1"},
  {"[A]\nk=1\n",                  " A ", "k", 2048, kDefault, "1"},
  // Lines before the first header belong to no section for us, and "[]" starts the section "";
  // Wine takes the lines before the first header for the section "", and "[]" for none.
  {"k=before\n[A]\nk=1\n",        "", "k", 2048, kDefault, "before"},
  {"[]\nk=1\n",                   "", "k", 2048, "1", kDefault},
  // A NUL byte is a character to us; Wine ends the value there.
  {std::string("[A]\nk=a\0b\n", 10), "A", "k", 2048, std::string("a\0b", 3), "a"},
};
// clang-format on

TEST(PrivateProfileVsWindows, ReadDifferencesStayAsKnown) {
  Files files;
  for (const ReadDifference& c : kDifferentReads) {
    SCOPED_TRACE(testing::Message() << "file \"" << Shown(c.file) << "\" [" << Shown(c.section) << "] "
                                    << Shown(c.key));
    const std::string path = files.New(c.file);
    EXPECT_EQ(OursRead(path, c.section, c.key, c.size), c.ours);
    EXPECT_EQ(WindowsRead(path, c.section, c.key, c.size), c.windows);
  }
}

struct WriteCase {
  std::optional<std::string> before;  // none: no file yet
  std::string section, key, value;
  std::string ours;          // the file after the write
  std::string windows = {};  // the same file after Windows' write; empty when it is ours
};

// clang-format off
const std::vector<WriteCase> kWrites = {
  {std::nullopt,                         "A", "k", "v",      "[A]\r\nk=v\r\n"},
  {"[A]\r\nk=1\r\n",                     "A", "k", "2",      "[A]\r\nk=2\r\n"},
  {"[A]\r\nk=1\r\n[a]\r\nk=2\r\n",       "a", "K", "3",      "[A]\r\nk=3\r\n[a]\r\nk=2\r\n"},
  {"; head\r\n[A]\r\n  K = 1  \r\nodd line\r\n", "A", "k", "2", "; head\r\n[A]\r\nK=2\r\nodd line\r\n"},
  {"[A]\r\nk=1\r\n[B]\r\nj=1\r\n",       "A", "n", "new",    "[A]\r\nk=1\r\nn=new\r\n[B]\r\nj=1\r\n"},
  {"[A]\r\nk=1",                         "A", "n", "2",      "[A]\r\nk=1\r\nn=2\r\n"},
  {"[A]\r\nk=1\r\n",                     "C", "x", "y",      "[A]\r\nk=1\r\n[C]\r\nx=y\r\n"},
  {"[A]\r\nk=1",                         "C", "x", "y",      "[A]\r\nk=1\r\n[C]\r\nx=y\r\n"},
  {"[A]\r\nk=1\r\n",                     "A", "k", "\"q\"",  "[A]\r\nk=\"q\"\r\n"},
  {"[A]\r\nk=1\r\n",                     "A", "k", "",       "[A]\r\nk=\r\n"},
  {"[A]\r\nk=1\r\n",                     "A", "k", "tail  ", "[A]\r\nk=tail  \r\n"},
  {"[A]\r\nk=1\r\n",                     "A", "k", "a\tb",   "[A]\r\nk=a\tb\r\n"},
  {"\xEF\xBB\xBF[A]\r\nk=1\r\n",         "A", "k", "2",      "\xEF\xBB\xBF[A]\r\nk=2\r\n"},
  {"\xEF\xBB\xBF[A]\r\nk=1\r\n",         "A", "n", "2",      "\xEF\xBB\xBF[A]\r\nk=1\r\nn=2\r\n"},
  {"\xEF\xBB\xBF",                        "A", "n", "2",      "\xEF\xBB\xBF[A]\r\nn=2\r\n"},
  {Utf16Le("[A]\r\nk=1\r\n"),            "A", "k", "2",      Utf16Le("[A]\r\nk=2\r\n")},
  {Utf16Le("[A]\r\nk=1\r\n"),            "A", "n", "2",      Utf16Le("[A]\r\nk=1\r\nn=2\r\n")},
  // Wine writes the whole file again from what it parsed: every line end becomes CRLF, blank lines
  // and a trailing end-of-file byte go, and a new key follows the section's last line of any kind.
  // We keep every byte that the write does not change.
  {"[A]\nk=1\n;c\n\n[B]\nj=1\n",         "A", "n", "new",
   "[A]\nk=1\nn=new\r\n;c\n\n[B]\nj=1\n",  "[A]\r\nk=1\r\n;c\r\nn=new\r\n[B]\r\nj=1\r\n"},
  {"[A]\rk=1\r",                         "A", "j", "2",      "[A]\rk=1\rj=2\r\n", "[A]\r\nk=1\r\nj=2\r\n"},
  {"[A]\r\nk=1\r\n\r\n[B]\r\n",          "A", "n", "2",
   "[A]\r\nk=1\r\nn=2\r\n\r\n[B]\r\n",     "[A]\r\nk=1\r\nn=2\r\n[B]\r\n"},
  {"[A]\r\nk=1\r\nodd\r\n[B]\r\n",       "A", "n", "2",
   "[A]\r\nk=1\r\nn=2\r\nodd\r\n[B]\r\n",  "[A]\r\nk=1\r\nodd\r\nn=2\r\n[B]\r\n"},
  {"[A]\r\nk=1\r\n\x1A",                 "B", "n", "2",
   "[A]\r\nk=1\r\n\x1A\r\n[B]\r\nn=2\r\n", "[A]\r\nk=1\r\n[B]\r\nn=2\r\n"},
  // Wine drops the blanks that start a value; we write it as given (reading trims them either way).
  {"[A]\r\nk=1\r\n",                     "A", "k", " spaced ", "[A]\r\nk= spaced \r\n", "[A]\r\nk=spaced \r\n"},
  // Wine trims the names it is given; we write them as given.
  {"[A]\r\nk=1\r\n",                     "A", " k ", "2",    "[A]\r\nk=1\r\n k =2\r\n", "[A]\r\nk=2\r\n"},
  // A comment line is no key to us, so the key ";c" is added after the header (and stays unreadable);
  // Wine sets it.
  {"[A]\r\n;c=1\r\n",                    "A", ";c", "2",     "[A]\r\n;c=2\r\n;c=1\r\n", "[A]\r\n;c=2\r\n"},
  // The lines before the first header are no section to us; Wine writes into them for "".
  {"x=1\r\n[A]\r\n",                     "", "x", "2",       "x=1\r\n[A]\r\n[]\r\nx=2\r\n", "x=2\r\n[A]\r\n"},
};
// clang-format on

TEST(PrivateProfileVsWindows, WritesTheSameFilesOrKnownDifferences) {
  Files files;
  for (const WriteCase& c : kWrites) {
    SCOPED_TRACE(testing::Message() << "file \"" << (c.before ? Shown(*c.before) : "(none)") << "\" ["
                                    << Shown(c.section) << "] " << Shown(c.key) << "=" << Shown(c.value));
    const std::string ours = c.before ? files.New(*c.before) : files.Missing();
    const std::string windows = c.before ? files.New(*c.before) : files.Missing();
    EXPECT_TRUE(vcl::WritePrivateProfileStringA(c.section, c.key, c.value, ours));
    EXPECT_TRUE(
        ::WritePrivateProfileStringA(c.section.c_str(), c.key.c_str(), c.value.c_str(), windows.c_str()));
    EXPECT_EQ(ReadBytes(ours), c.ours);
    EXPECT_EQ(ReadBytes(windows), c.windows.empty() ? c.ours : c.windows);
  }
}

// Cyrillic names and values in files with a mark, which hold them whatever the ANSI code page (the
// tests' Wine runs with 1252). Windows' side goes through its wide functions here, ours as always
// through UTF-8.
const std::string kUtf8File = "\xEF\xBB\xBF[Шрифт]\r\nИмя=Привет\r\n";
const std::string kUtf16File = Utf16Le("[Шрифт]\r\nИмя=Привет\r\n");

struct UnicodeCase {
  std::string before;
  std::string section, key, value;
  std::string read;              // the key's value before the write
  std::string after;             // the file after the write
  std::string windowsRead = {};  // Windows' results, where they differ from ours
  std::string windowsAfter = {};
};

// clang-format off
const std::vector<UnicodeCase> kUnicode = {
  {kUtf8File,  "Шрифт", "Имя", "Мир",     "Привет", "\xEF\xBB\xBF[Шрифт]\r\nИмя=Мир\r\n"},
  {kUtf8File,  "ЯЧЕЙКА", "ёж", "Ёлка",    kDefault, kUtf8File + "[ЯЧЕЙКА]\r\nёж=Ёлка\r\n"},
  {kUtf16File, "Шрифт", "Имя", "Мир",     "Привет", Utf16Le("[Шрифт]\r\nИмя=Мир\r\n")},
  {kUtf16File, "Шрифт", "Размер", "8",    kDefault, Utf16Le("[Шрифт]\r\nИмя=Привет\r\nРазмер=8\r\n")},
  // Wine folds only the ASCII letters of names; we fold Cyrillic ones too.
  {kUtf8File,  "шрифт", "ИМЯ", "Мир",     "Привет", "\xEF\xBB\xBF[Шрифт]\r\nИмя=Мир\r\n",
   kDefault, kUtf8File + "[шрифт]\r\nИМЯ=Мир\r\n"},
  {kUtf16File, "Шрифт", "имя", "Мир",     "Привет", Utf16Le("[Шрифт]\r\nИмя=Мир\r\n"),
   kDefault, Utf16Le("[Шрифт]\r\nИмя=Привет\r\nимя=Мир\r\n")},
};
// clang-format on

TEST(PrivateProfileVsWindows, MarkedFilesKeepCyrillicText) {
  Files files;
  for (const UnicodeCase& c : kUnicode) {
    SCOPED_TRACE(testing::Message() << "file \"" << Shown(c.before) << "\" [" << c.section << "] " << c.key);
    const std::string ours = files.New(c.before);
    const std::string windows = files.New(c.before);
    wchar_t buffer[2048];
    const DWORD n = ::GetPrivateProfileStringW(Wide(c.section).c_str(), Wide(c.key).c_str(),
                                               Wide(kDefault).c_str(), buffer, 2048, Wide(windows).c_str());
    EXPECT_EQ(OursRead(ours, c.section, c.key, 2048), c.read);
    EXPECT_EQ(Utf8(std::wstring(buffer, n)), c.windowsRead.empty() ? c.read : c.windowsRead);
    EXPECT_TRUE(vcl::WritePrivateProfileStringA(c.section, c.key, c.value, ours));
    EXPECT_TRUE(::WritePrivateProfileStringW(Wide(c.section).c_str(), Wide(c.key).c_str(),
                                             Wide(c.value).c_str(), Wide(windows).c_str()));
    EXPECT_EQ(ReadBytes(ours), c.after);
    EXPECT_EQ(ReadBytes(windows), c.windowsAfter.empty() ? c.after : c.windowsAfter);
  }
}

}  // namespace
