/*
 * Reads and writes single INI values through GetPrivateProfileStringA and
 * WritePrivateProfileStringA and compares the results with literal bytes. A read case puts its
 * bytes on disk, asks for one key and expects a value or the default, then checks that the file is
 * as it was. A write case starts from given bytes or from no file, sets one key and compares the
 * whole file afterwards, so a stray change in an untouched line fails too. Both tables run one
 * case per TempDir, so no case sees another's file. Plain tests cover unreadable paths and the cut
 * to the buffer size.
 */
#include "PrivateProfile.h"

#include <gtest/gtest.h>

#include <optional>

#include "Cp1251.h"
#include "TempDir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// No case holds this text as a value, so a fallback to the default cannot be mistaken for an empty
// or a real value.
constexpr const char* kDefault = "<default>";

// UTF-16LE bytes of text, written here without the code under test.
std::string Le(std::u16string_view text) {
  // The low byte of each unit goes first: U+0416 becomes 16 04, and a leading U+FEFF becomes FF
  // FE, the mark that starts the UTF-16 cases. A character beyond U+FFFF is already two units in
  // the literal, so it gives four bytes.
  std::string bytes;
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// One file and one lookup in it. The file is raw bytes in whatever encoding the case is about,
// while section, key and expected value are UTF-8. The name becomes part of the test's name, so it
// must be unique in the table and made of letters, digits and underscores.
struct ReadCase {
  const char* name;
  std::string file;  // bytes on disk
  const char* section;
  const char* key;
  // Kept apart from an empty string: "Name=" has a value, the empty one, and must not fall back to
  // the default.
  std::optional<std::string> expected;  // nullopt: the default
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Holds no state and just carries the parameter. The table runs under the name Cases/ProfileRead,
// so the plain tests below that also say ProfileRead form a suite of their own.
class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, GivesTheValueOrTheDefault) {
  const ReadCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  WriteBytes(path, c.file);
  // 2048 is more than any value in the table needs, so nothing is cut here; the cut has its own
  // test below.
  EXPECT_EQ(vcl::GetPrivateProfileStringA(c.section, c.key, kDefault, 2048, path),
            c.expected.value_or(kDefault));
  EXPECT_EQ(ReadBytes(path), c.file) << "a read changed the file";
}

using namespace std::string_literals;

// Names match without regard to case, and only the first section of a name is searched: with
// [Font] lacking Size, a later [font] that has it still gives the default. A header's name runs to
// the last bracket, so "[a]b] x" names a]b. One pair of matching quotes goes, so ""z"" reads as
// "z" with its inner quotes. A lone CR ends a line. The name asked for goes through the code page:
// 中 becomes a question mark and so finds [?], but not a section spelled 中 in a UTF-8 file.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(
        ReadCase{"Plain", "[Font]\r\nSize=14\r\n", "Font", "Size", "14"},
        ReadCase{"NamesIgnoreCase", "[FONT]\nsize=14\n", "font", "SIZE", "14"},
        ReadCase{"CyrillicNamesIgnoreCase", vcl::Utf8ToCp1251("[ШРИФТ Ё]\nРазмер=1\n"), "шрифт ё", "рАЗМЕР",
                 "1"},
        ReadCase{"BlanksTrimmed", " \t[ \vFont\f ]\x1A \n \t Size \v=\f 14 \x1A\t\n", "Font", "Size", "14"},
        ReadCase{"HeaderWithTextAfterBracket", "[Font] ; main\nSize=14\n", "Font", "Size", "14"},
        ReadCase{"HeaderNameUpToLastBracket", "[a]b] x\nk=1\n", "a]b", "k", "1"},
        ReadCase{"BracketWithoutCloseIsOrdinaryLine", "[Form]\n[Font\nSize=1\n", "Form", "Size", "1"},
        ReadCase{"UnclosedHeaderIsNoSection", "[Form]\n[Font\nSize=1\n", "Font", "Size", std::nullopt},
        ReadCase{"BracketInsideALineIsNoHeader", "x [Font]\na=[Font]\nSize=1\n", "Font", "Size",
                 std::nullopt},
        ReadCase{"HeaderAfterBlanksAndLoneCr", "[Form]\r \t[Font]\rSize=1\r", "Font", "Size", "1"},
        ReadCase{"HeaderAfterBracketsMidLine", "k=[[ [\n  [ Font ]\nSize=1\n", "Font", "Size", "1"},
        ReadCase{"KeysBeforeAnySectionMatchNothing", "Size=1\n[Font]\n", "Font", "Size", std::nullopt},
        ReadCase{"KeysBeforeAnySectionNotAnEmptySection", "Size=1\n", "", "Size", std::nullopt},
        ReadCase{"EmptySectionName", "[ ]\nSize=1\n", "", "Size", "1"},
        ReadCase{"EmptyValueIsNotTheDefault", "[Font]\nName=\n", "Font", "Name", ""},
        ReadCase{"LineWithoutEqualsIsNoKey", "[Font]\nSize\n", "Font", "Size", std::nullopt},
        ReadCase{"FurtherEqualsBelongToTheValue", "[Font]\nName=a=b =\n", "Font", "Name", "a=b ="},
        ReadCase{"DoubleQuotesStripped", "[Font]\nName=\" x \"\n", "Font", "Name", " x "},
        ReadCase{"SingleQuotesStripped", "[Font]\nName= 'y' \n", "Font", "Name", "y"},
        ReadCase{"OnlyOnePairStripped", "[Font]\nName=\"\"z\"\"\n", "Font", "Name", "\"z\""},
        ReadCase{"UnmatchedQuotesKept", "[Font]\nName=\"x'\n", "Font", "Name", "\"x'"},
        ReadCase{"LoneQuoteKept", "[Font]\nName=\"\n", "Font", "Name", "\""},
        ReadCase{"EmptyQuotes", "[Font]\nName=\"\"\n", "Font", "Name", ""},
        ReadCase{"CommentLineSkipped", "[Font]\n ;Size=1\nSize=2\n", "Font", "Size", "2"},
        ReadCase{"CommentedHeaderIsNoSection", ";[Font]\nSize=1\n", "Font", "Size", std::nullopt},
        ReadCase{"HashIsNoComment", "[Font]\n#Size=3\n", "Font", "#Size", "3"},
        ReadCase{"NothingAfterAValueIsAComment", "[Font]\nSize=v ;x\n", "Font", "Size", "v ;x"},
        ReadCase{"FirstKeyWins", "[Font]\nSize=1\nsize=2\n", "Font", "Size", "1"},
        ReadCase{"FirstSectionWins", "[Font]\nA=1\n[Form]\nSize=3\n[font]\nSize=2\n", "Font", "Size",
                 std::nullopt},
        ReadCase{"LaterSectionsAreOthers", "[Font]\nA=1\n[Form]\nSize=3\n", "Form", "Size", "3"},
        ReadCase{"LoneCarriageReturns", "[Font]\rA=1\rSize=14\r", "Font", "Size", "14"},
        ReadCase{"MixedLineEnds", "[Form]\r\nX=1\r[Font]\nSize=14\r\nY=2", "Font", "Size", "14"},
        ReadCase{"NoLineEndAtAll", "[Font]", "Font", "Size", std::nullopt},
        ReadCase{"LastLineWithoutLineEnd", "[Font]\nSize=14", "Font", "Size", "14"},
        ReadCase{"ValueDecodedFromCp1251", "[Font]\nName=\xD8\xF0\xE8\xF4\xF2\n", "Font", "Name", "Шрифт"},
        ReadCase{"NulIsAnOrdinaryByte", "[Font]\nName=a\0b\n"s, "Font", "Name", "a\0b"s},
        ReadCase{"EmptyFile", "", "Font", "Size", std::nullopt},
        ReadCase{"Utf8MarkHidesNoHeader", "\xEF\xBB\xBF[Font]\r\nSize=14\r\n", "Font", "Size", "14"},
        ReadCase{"Utf8ValueDecoded", "\xEF\xBB\xBF[Font]\nName=Шрифт\n", "Font", "Name", "Шрифт"},
        ReadCase{"Utf8NamesIgnoreCase", "\xEF\xBB\xBF[ШРИФТ Ё]\nРазмер=1\n", "шрифт ё", "рАЗМЕР", "1"},
        ReadCase{"Utf8CharacterOutsideTheCodePage", "\xEF\xBB\xBF[Font]\nName=a中b\n", "Font", "Name", "a?b"},
        ReadCase{"Utf8MalformedValueByte",
                 "\xEF\xBB\xBF[Font]\nName=a\xFF"
                 "b\n",
                 "Font", "Name", "a?b"},
        ReadCase{"Utf8NameOutsideTheCodePageMatchesNothing", "\xEF\xBB\xBF[中]\nk=1\n", "中", "k",
                 std::nullopt},
        ReadCase{"Utf8NameAsTheCodePageSpellsIt", "\xEF\xBB\xBF[?]\nk=1\n", "中", "k", "1"},
        ReadCase{"Utf16LeMark", Le(u"\uFEFF[Font]\r\nName=Шрифт\r\n"), "font", "NAME", "Шрифт"},
        ReadCase{"Utf16LeSurrogatePair", Le(u"\uFEFF[Font]\nName=x\U0001F600y\n"), "Font", "Name", "x?y"},
        ReadCase{"Utf16LeOddLength", Le(u"\uFEFF[Font]\nSize=7") + "\n", "Font", "Size", "7"},
        ReadCase{"MarkOnlyAtTheStart", "[Font]\n\xEF\xBB\xBFSize=1\n", "Font", "Size", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file, a missing parent directory and a directory in the file's place all count as
// having no keys, and none of them is an error to the caller.
TEST(ProfileRead, MissingFileOrDirectoryGivesTheDefault) {
  TempDir dir;
  EXPECT_EQ(vcl::GetPrivateProfileStringA("Font", "Size", "8", 2048, dir.File("Zormi.ini")), "8");
  EXPECT_EQ(vcl::GetPrivateProfileStringA("Font", "Size", "8", 2048, dir.File("none/Zormi.ini")), "8");
  // On POSIX systems a directory can be opened for reading and fails at the first read, so the
  // fallback has to cover a failed read as well as a failed open.
  EXPECT_EQ(vcl::GetPrivateProfileStringA("Font", "Size", "8", 2048, dir.Path().string()), "8");
  EXPECT_TRUE(dir.Entries().empty()) << "a read created something";
}

// The size counts a terminating NUL, as in a C buffer: 2048 leaves room for 2047 characters, 5 for
// four and 1 for none.
TEST(ProfileRead, ResultIsCutToTheBufferAfterTheQuotesGo) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  const std::string longValue(3000, 'x');
  // The quoted value is 2047 characters plus two quotes, 2049 in the file. Cutting before
  // stripping would lose the closing quote, leave the opening one unmatched and so keep it in the
  // result.
  WriteBytes(path, "[S]\nplain=" + longValue + "\nquoted=\"" + std::string(2047, 'q') +
                       "\"\ncyr=" + std::string(3000, '\xC6') + "\n");
  EXPECT_EQ(vcl::GetPrivateProfileStringA("S", "plain", "", 2048, path), std::string(2047, 'x'));
  EXPECT_EQ(vcl::GetPrivateProfileStringA("S", "quoted", "", 2048, path), std::string(2047, 'q'));
  EXPECT_EQ(vcl::GetPrivateProfileStringA("S", "plain", "", 5, path), "xxxx");
  EXPECT_EQ(vcl::GetPrivateProfileStringA("S", "plain", "", 1, path), "");
  // Size 0 has no room even for the NUL and gives the same empty result as size 1.
  EXPECT_EQ(vcl::GetPrivateProfileStringA("S", "plain", "", 0, path), "");
  std::string cyrillic;
  // Each Ж is one byte in the file and two in the UTF-8 result, so the expected string is 4094
  // bytes long. A cut made on UTF-8 bytes would return about half of it.
  for (int i = 0; i < 2047; ++i) cyrillic += "Ж";
  EXPECT_EQ(vcl::GetPrivateProfileStringA("S", "cyr", "", 2048, path), cyrillic)
      << "2047 characters, not bytes";
  // Size 3 leaves two of the default's four characters, so the default takes the same path through
  // the cut as a value that was read.
  EXPECT_EQ(vcl::GetPrivateProfileStringA("S", "none", "ЖЖЖЖ", 3, path), "ЖЖ") << "the default is cut too";
}

// One write and the complete file it must leave. The before and after texts are raw bytes, while
// section, key and value are UTF-8. A missing file and an empty one are separate cases, though
// both must end up with the same new section.
struct WriteCase {
  const char* name;
  std::optional<std::string> before;  // nullopt: no file
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// Carries the parameter only; each case makes its own directory in the test body.
class ProfileWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyWhatItMust) {
  const WriteCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  if (c.before) WriteBytes(path, *c.before);
  // Stops the case on failure, since comparing bytes after a write that did not happen would only
  // add noise.
  ASSERT_TRUE(vcl::WritePrivateProfileStringA(c.section, c.key, c.value, path));
  EXPECT_EQ(ReadBytes(path), c.after);
  // A temporary file left beside the target would show up here as a second entry.
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"Zormi.ini"});
}

// A replaced line keeps its key's spelling and its line end but loses its blanks: "  SIZE = 8 "
// becomes "SIZE=14". A new line ends in CR LF whatever the file uses, and goes after the section's
// last key line, or after the header when there is none, so comments and blank lines stay below
// it. If the text before it has no line end, it gets CR LF first. New text passes through the code
// page even in a UTF-8 file, so Ёлка中 is stored as Ёлка?, while untouched lines keep their 中 and
// even a malformed FF byte. An odd last byte of a UTF-16 file stays last.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    ::testing::Values(
        WriteCase{"NewFile", std::nullopt, "Font", "Size", "14", "[Font]\r\nSize=14\r\n"},
        WriteCase{"EmptyFile", "", "Font", "Size", "14", "[Font]\r\nSize=14\r\n"},
        WriteCase{"ReplaceKeepsLineEnd", "[Font]\nSize=8\nName=x\n", "Font", "Size", "14",
                  "[Font]\nSize=14\nName=x\n"},
        WriteCase{"ReplaceKeepsSpellingDropsBlanks", "[font]\r\n  SIZE = 8 \r\n", "FONT", "size", "14",
                  "[font]\r\nSIZE=14\r\n"},
        WriteCase{"ReplaceKeepsLoneCr", "[Font]\rSize=8\r[Form]\r", "Font", "Size", "14",
                  "[Font]\rSize=14\r[Form]\r"},
        WriteCase{"ReplaceLastLineWithoutEnd", "[Font]\nSize=8", "Font", "Size", "14", "[Font]\nSize=14"},
        WriteCase{"ReplaceWithEmpty", "[Font]\nName=x\n", "Font", "Name", "", "[Font]\nName=\n"},
        WriteCase{"ReplaceFirstOfDuplicates", "[Font]\nSize=1\nSize=2\n", "Font", "Size", "3",
                  "[Font]\nSize=3\nSize=2\n"},
        WriteCase{"NewKeyAfterLastKeyLine", "[Font]\nA=1\n;c\nodd\n\n\n[Form]\n", "Font", "Size", "14",
                  "[Font]\nA=1\nSize=14\r\n;c\nodd\n\n\n[Form]\n"},
        WriteCase{"NewKeyInSectionWithoutKeys", "[Font]\n;c\n\n[Form]\n", "Font", "Size", "14",
                  "[Font]\nSize=14\r\n;c\n\n[Form]\n"},
        WriteCase{"NewKeyAtEndWithoutLineEnd", "[Font]\nA=1", "Font", "Size", "14",
                  "[Font]\nA=1\r\nSize=14\r\n"},
        WriteCase{"NewKeyAfterHeaderWithoutLineEnd", "[Font]", "Font", "Size", "14", "[Font]\r\nSize=14\r\n"},
        WriteCase{"NewKeyAfterLoneCrAtTheEnd", "[Font]\rA=1\r", "Font", "Size", "14",
                  "[Font]\rA=1\rSize=14\r\n"},
        WriteCase{"NewKeyInFirstOfTwoSections", "[Font]\nA=1\n[Font]\nSize=8\n", "Font", "Size", "14",
                  "[Font]\nA=1\nSize=14\r\n[Font]\nSize=8\n"},
        WriteCase{"NewSectionAtEnd", "[Form]\nB=1\n\n", "Font", "Size", "14",
                  "[Form]\nB=1\n\n[Font]\r\nSize=14\r\n"},
        WriteCase{"NewSectionAfterMissingLineEnd", "x", "Font", "Size", "14", "x\r\n[Font]\r\nSize=14\r\n"},
        WriteCase{"NewSectionAfterLoneCr", "x\r", "Font", "Size", "14", "x\r[Font]\r\nSize=14\r\n"},
        WriteCase{"KeysBeforeAnySectionUntouched", "Size=8\n", "Font", "Size", "14",
                  "Size=8\n[Font]\r\nSize=14\r\n"},
        WriteCase{"UnclosedHeaderIsNoSection", "[Font\n", "Font", "Size", "14",
                  "[Font\n[Font]\r\nSize=14\r\n"},
        WriteCase{"ValueWrittenAsGiven", "[Font]\nName=x\n", "Font", "Name", " \"a=b\" ",
                  "[Font]\nName= \"a=b\" \n"},
        WriteCase{"EncodedAsCp1251", std::nullopt, "Шрифт", "Имя", "Ёлка中",
                  "[\xD8\xF0\xE8\xF4\xF2]\r\n\xC8\xEC\xFF=\xA8\xEB\xEA\xE0?\r\n"},
        WriteCase{"Utf8ReplaceKeepsTheMark", "\xEF\xBB\xBF[Font]\r\nSize=8\r\n", "Font", "Size", "14",
                  "\xEF\xBB\xBF[Font]\r\nSize=14\r\n"},
        WriteCase{"Utf8NewKeyThroughTheCodePage", "\xEF\xBB\xBF; 中文\n[шрифт]\nA=\xFF\n", "Шрифт", "Имя",
                  "Ёлка中", "\xEF\xBB\xBF; 中文\n[шрифт]\nA=\xFF\nИмя=Ёлка?\r\n"},
        WriteCase{"Utf8MarkOnly", "\xEF\xBB\xBF", "Font", "Size", "14", "\xEF\xBB\xBF[Font]\r\nSize=14\r\n"},
        WriteCase{"Utf16LeReplace", Le(u"\uFEFF[Font]\r\nSize=8\r\n;中\r\n"), "Font", "Size", "14",
                  Le(u"\uFEFF[Font]\r\nSize=14\r\n;中\r\n")},
        WriteCase{"Utf16LeNewSection", Le(u"\uFEFF[Form]"), "Font", "Name", "Шрифт",
                  Le(u"\uFEFF[Form]\r\n[Font]\r\nName=Шрифт\r\n")},
        WriteCase{"Utf16LeLoneSurrogateAndOddByteKept", Le(u"\uFEFF\xD800x\r\n\U0001F600\r\n") + "A", "Font",
                  "Size", "14", Le(u"\uFEFF\xD800x\r\n\U0001F600\r\n[Font]\r\nSize=14\r\n") + "A"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
