/*
 * Checks reading and writing of INI text down to the exact bytes. The read and write tables go
 * through real files in a temporary directory; the batch and snapshot tests use a store whose
 * contents they set directly and whose reads and rewrites they count. Single writes serve as the
 * reference for batches: a batch must leave the same bytes as its writes made in turn. A file may
 * start with a UTF-8 or UTF-16LE mark and keeps that encoding, but names and values still pass
 * through code page 1251.
 */
#include "PrivateProfile.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

#include "Cp1251.h"
#include "MemoryProfileStore.h"
#include "TempDir.h"

namespace vcl::testing {
namespace {

// Occurs in none of the files below, so a default cannot be mistaken for a value that was found,
// not even an empty one.
constexpr const char* kDefault = "<default>";

// UTF-16LE bytes of text, written here without the code under test.
std::string Le(std::u16string_view text) {
  std::string bytes;
  for (char16_t unit : text) {
    // Low byte first: 'ш', U+0448, becomes 48 04, and the mark U+FEFF becomes FF FE. A character
    // beyond 16 bits is already two units in the text and gives four bytes.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

struct TReadCase {
  const char* name;
  // A std::string, so it can hold a zero byte; a literal with one needs the s suffix, or it would
  // end there.
  std::string file;  // bytes on disk
  const char* section;
  const char* key;
  // An empty string is a different expectation: the key exists and its value is empty.
  std::optional<std::string> expected;  // nullopt: the default
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TReadCase& c, std::ostream* os) { *os << c.name; }

class PrivateProfileRead : public ::testing::TestWithParam<TReadCase> {};

TEST_P(PrivateProfileRead, GivesTheValueOrTheDefault) {
  const TReadCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  // The bytes are written as they stand, so the line ends and encoding in the table are exactly
  // what the reader meets.
  WriteBytes(path, c.file);
  // 2048 is larger than any value in the table, so cutting plays no part here and has a test of
  // its own.
  EXPECT_EQ(vcl::GetPrivateProfileStringA(c.section, c.key, kDefault, 2048, path),
            c.expected.value_or(kDefault));
  EXPECT_EQ(ReadBytes(path), c.file) << "a read changed the file";
}

using namespace std::string_literals;

// Case names become test names, so they must be unique and alphanumeric. Tab, vertical tab, form
// feed and 0x1A are trimmed like spaces. One pair of matching quotes goes: ""z"" gives "z" with
// its inner quotes. Only the first section of a name is searched, so FirstSectionWins gets the
// default though a later [font] has Size. A requested name passes through the code page, where 中
// turns into '?', so it finds [?] and not [中]. "\xFF" and "b" are separate literals because b
// would otherwise join the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateProfileRead,
    // clang-format off
    ::testing::Values(
        TReadCase{"Plain", "[Font]\r\nSize=14\r\n", "Font", "Size", "14"},
        TReadCase{"NamesIgnoreCase", "[FONT]\nsize=14\n", "font", "SIZE", "14"},
        TReadCase{"CyrillicNamesIgnoreCase", vcl::Utf8ToCp1251("[ШРИФТ Ё]\nРазмер=1\n"), "шрифт ё", "рАЗМЕР", "1"},
        TReadCase{"BlanksTrimmed", " \t[ \vFont\f ]\x1A \n \t Size \v=\f 14 \x1A\t\n", "Font", "Size", "14"},
        TReadCase{"HeaderWithTextAfterBracket", "[Font] ; main\nSize=14\n", "Font", "Size", "14"},
        TReadCase{"HeaderNameUpToLastBracket", "[a]b] x\nk=1\n", "a]b", "k", "1"},
        TReadCase{"BracketWithoutCloseIsOrdinaryLine", "[Form]\n[Font\nSize=1\n", "Form", "Size", "1"},
        TReadCase{"UnclosedHeaderIsNoSection", "[Form]\n[Font\nSize=1\n", "Font", "Size", std::nullopt},
        TReadCase{"BracketInsideALineIsNoHeader", "x [Font]\na=[Font]\nSize=1\n", "Font", "Size", std::nullopt},
        TReadCase{"HeaderAfterBlanksAndLoneCr", "[Form]\r \t[Font]\rSize=1\r", "Font", "Size", "1"},
        TReadCase{"HeaderAfterBracketsMidLine", "k=[[ [\n  [ Font ]\nSize=1\n", "Font", "Size", "1"},
        TReadCase{"KeysBeforeAnySectionMatchNothing", "Size=1\n[Font]\n", "Font", "Size", std::nullopt},
        TReadCase{"KeysBeforeAnySectionNotAnEmptySection", "Size=1\n", "", "Size", std::nullopt},
        TReadCase{"EmptySectionName", "[ ]\nSize=1\n", "", "Size", "1"},
        TReadCase{"EmptyValueIsNotTheDefault", "[Font]\nName=\n", "Font", "Name", ""},
        TReadCase{"LineWithoutEqualsIsNoKey", "[Font]\nSize\n", "Font", "Size", std::nullopt},
        TReadCase{"FurtherEqualsBelongToTheValue", "[Font]\nName=a=b =\n", "Font", "Name", "a=b ="},
        TReadCase{"DoubleQuotesStripped", "[Font]\nName=\" x \"\n", "Font", "Name", " x "},
        TReadCase{"SingleQuotesStripped", "[Font]\nName= 'y' \n", "Font", "Name", "y"},
        TReadCase{"OnlyOnePairStripped", "[Font]\nName=\"\"z\"\"\n", "Font", "Name", "\"z\""},
        TReadCase{"UnmatchedQuotesKept", "[Font]\nName=\"x'\n", "Font", "Name", "\"x'"},
        TReadCase{"LoneQuoteKept", "[Font]\nName=\"\n", "Font", "Name", "\""},
        TReadCase{"EmptyQuotes", "[Font]\nName=\"\"\n", "Font", "Name", ""},
        TReadCase{"CommentLineSkipped", "[Font]\n ;Size=1\nSize=2\n", "Font", "Size", "2"},
        TReadCase{"CommentedHeaderIsNoSection", ";[Font]\nSize=1\n", "Font", "Size", std::nullopt},
        TReadCase{"HashIsNoComment", "[Font]\n#Size=3\n", "Font", "#Size", "3"},
        TReadCase{"NothingAfterAValueIsAComment", "[Font]\nSize=v ;x\n", "Font", "Size", "v ;x"},
        TReadCase{"FirstKeyWins", "[Font]\nSize=1\nsize=2\n", "Font", "Size", "1"},
        TReadCase{"FirstSectionWins", "[Font]\nA=1\n[Form]\nSize=3\n[font]\nSize=2\n", "Font", "Size", std::nullopt},
        TReadCase{"LaterSectionsAreOthers", "[Font]\nA=1\n[Form]\nSize=3\n", "Form", "Size", "3"},
        TReadCase{"LoneCarriageReturns", "[Font]\rA=1\rSize=14\r", "Font", "Size", "14"},
        TReadCase{"MixedLineEnds", "[Form]\r\nX=1\r[Font]\nSize=14\r\nY=2", "Font", "Size", "14"},
        TReadCase{"NoLineEndAtAll", "[Font]", "Font", "Size", std::nullopt},
        TReadCase{"LastLineWithoutLineEnd", "[Font]\nSize=14", "Font", "Size", "14"},
        TReadCase{"ValueDecodedFromCp1251", "[Font]\nName=\xD8\xF0\xE8\xF4\xF2\n", "Font", "Name", "Шрифт"},
        TReadCase{"NulIsAnOrdinaryByte", "[Font]\nName=a\0b\n"s, "Font", "Name", "a\0b"s},
        TReadCase{"EmptyFile", "", "Font", "Size", std::nullopt},
        TReadCase{"Utf8MarkHidesNoHeader", "\xEF\xBB\xBF[Font]\r\nSize=14\r\n", "Font", "Size", "14"},
        TReadCase{"Utf8ValueDecoded", "\xEF\xBB\xBF[Font]\nName=Шрифт\n", "Font", "Name", "Шрифт"},
        TReadCase{"Utf8NamesIgnoreCase", "\xEF\xBB\xBF[ШРИФТ Ё]\nРазмер=1\n", "шрифт ё", "рАЗМЕР", "1"},
        TReadCase{"Utf8CharacterOutsideTheCodePage", "\xEF\xBB\xBF[Font]\nName=a中b\n", "Font", "Name", "a?b"},
        TReadCase{"Utf8MalformedValueByte", "\xEF\xBB\xBF[Font]\nName=a\xFF" "b\n", "Font", "Name", "a?b"},
        TReadCase{"Utf8NameOutsideTheCodePageMatchesNothing", "\xEF\xBB\xBF[中]\nk=1\n", "中", "k", std::nullopt},
        TReadCase{"Utf8NameAsTheCodePageSpellsIt", "\xEF\xBB\xBF[?]\nk=1\n", "中", "k", "1"},
        TReadCase{"Utf16LeMark", Le(u"\uFEFF[Font]\r\nName=Шрифт\r\n"), "font", "NAME", "Шрифт"},
        TReadCase{"Utf16LeSurrogatePair", Le(u"\uFEFF[Font]\nName=x\U0001F600y\n"), "Font", "Name", "x?y"},
        TReadCase{"Utf16LeOddLength", Le(u"\uFEFF[Font]\nSize=7") + "\n", "Font", "Size", "7"},
        TReadCase{"MarkOnlyAtTheStart", "[Font]\n\xEF\xBB\xBFSize=1\n", "Font", "Size", std::nullopt}),
    // clang-format on
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrivateProfileRead, MissingFileOrDirectoryGivesTheDefault) {
  TempDir dir;
  EXPECT_EQ(vcl::GetPrivateProfileStringA("Font", "Size", "8", 2048, dir.File("Zormi.ini")), "8");
  // Here the directory does not exist either, and the next call names a directory where a file is
  // expected; each gives the default like a missing file.
  EXPECT_EQ(vcl::GetPrivateProfileStringA("Font", "Size", "8", 2048, dir.File("none/Zormi.ini")), "8");
  EXPECT_EQ(vcl::GetPrivateProfileStringA("Font", "Size", "8", 2048, dir.Path().string()), "8");
  // Reading must not create the file or the directory it was asked for.
  EXPECT_TRUE(dir.Entries().empty()) << "a read created something";
}

TEST(PrivateProfileRead, ResultIsCutToTheBufferAfterTheQuotesGo) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  const std::string longValue(3000, 'x');
  // The quoted value is 2049 characters with its quotes and 2047 without. Cutting before stripping
  // would lose the closing quote and leave the opening one in the result. Byte C6 is Ж in code
  // page 1251.
  WriteBytes(path, "[S]\nplain=" + longValue + "\nquoted=\"" + std::string(2047, 'q') +
                       "\"\ncyr=" + std::string(3000, '\xC6') + "\n");
  // The size includes room for a terminator, so 2048 gives 2047 characters and 5 gives four.
  EXPECT_EQ(vcl::GetPrivateProfileStringA("S", "plain", "", 2048, path), std::string(2047, 'x'));
  EXPECT_EQ(vcl::GetPrivateProfileStringA("S", "quoted", "", 2048, path), std::string(2047, 'q'));
  EXPECT_EQ(vcl::GetPrivateProfileStringA("S", "plain", "", 5, path), "xxxx");
  // Size 1 has room for the terminator alone and size 0 for nothing; both must give an empty
  // string, and 0 must not wrap around to a huge length.
  EXPECT_EQ(vcl::GetPrivateProfileStringA("S", "plain", "", 1, path), "");
  EXPECT_EQ(vcl::GetPrivateProfileStringA("S", "plain", "", 0, path), "");
  std::string cyrillic;
  // Ж takes two bytes in UTF-8, so the expected result is 4094 bytes long although the limit is
  // 2047.
  for (int i = 0; i < 2047; ++i) cyrillic += "Ж";
  EXPECT_EQ(vcl::GetPrivateProfileStringA("S", "cyr", "", 2048, path), cyrillic)
      << "2047 characters, not bytes";
  // Three places leave two characters, which are four bytes here; a cut by bytes would split a
  // letter.
  EXPECT_EQ(vcl::GetPrivateProfileStringA("S", "none", "ЖЖЖЖ", 3, path), "ЖЖ") << "the default is cut too";
}

struct TWriteCase {
  const char* name;
  // Distinct from an empty string, which puts an empty file in place before the write.
  std::optional<std::string> before;  // nullopt: no file
  const char* section;
  const char* key;
  const char* value;
  // The whole file is compared, so a change to any line that the write should leave alone fails
  // the case.
  std::string after;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TWriteCase& c, std::ostream* os) { *os << c.name; }

class PrivateProfileWrite : public ::testing::TestWithParam<TWriteCase> {};

TEST_P(PrivateProfileWrite, ChangesOnlyWhatItMust) {
  const TWriteCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  if (c.before) WriteBytes(path, *c.before);
  // Stops the case at a failed write, since comparing the bytes afterwards would say nothing more.
  ASSERT_TRUE(vcl::WritePrivateProfileStringA(c.section, c.key, c.value, path));
  EXPECT_EQ(ReadBytes(path), c.after);
  // The directory holds the profile and nothing else, so any helper file made during the write
  // must be gone again.
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"Zormi.ini"});
}

// A replaced line keeps its own end and the key's spelling but loses its blanks: "  SIZE = 8 "
// becomes "SIZE=14". New lines end in CRLF whatever the file uses, and a last line without an end
// gets one first. A new key goes after the last line with a key, so in "A=1, ;c, odd" it lands
// before the comment. Written text passes through the code page, so 中 becomes '?' even in a UTF-8
// file, while untouched lines keep their bytes, \xFF included. An odd last byte in UTF-16 stays
// last.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateProfileWrite,
    // clang-format off
    ::testing::Values(
        TWriteCase{"NewFile", std::nullopt, "Font", "Size", "14", "[Font]\r\nSize=14\r\n"},
        TWriteCase{"EmptyFile", "", "Font", "Size", "14", "[Font]\r\nSize=14\r\n"},
        TWriteCase{"ReplaceKeepsLineEnd", "[Font]\nSize=8\nName=x\n", "Font", "Size", "14", "[Font]\nSize=14\nName=x\n"},
        TWriteCase{"ReplaceKeepsSpellingDropsBlanks", "[font]\r\n  SIZE = 8 \r\n", "FONT", "size", "14", "[font]\r\nSIZE=14\r\n"},
        TWriteCase{"ReplaceKeepsLoneCr", "[Font]\rSize=8\r[Form]\r", "Font", "Size", "14", "[Font]\rSize=14\r[Form]\r"},
        TWriteCase{"ReplaceLastLineWithoutEnd", "[Font]\nSize=8", "Font", "Size", "14", "[Font]\nSize=14"},
        TWriteCase{"ReplaceWithEmpty", "[Font]\nName=x\n", "Font", "Name", "", "[Font]\nName=\n"},
        TWriteCase{"ReplaceFirstOfDuplicates", "[Font]\nSize=1\nSize=2\n", "Font", "Size", "3", "[Font]\nSize=3\nSize=2\n"},
        TWriteCase{"NewKeyAfterLastKeyLine", "[Font]\nA=1\n;c\nodd\n\n\n[Form]\n", "Font", "Size", "14", "[Font]\nA=1\nSize=14\r\n;c\nodd\n\n\n[Form]\n"},
        TWriteCase{"NewKeyInSectionWithoutKeys", "[Font]\n;c\n\n[Form]\n", "Font", "Size", "14", "[Font]\nSize=14\r\n;c\n\n[Form]\n"},
        TWriteCase{"NewKeyAtEndWithoutLineEnd", "[Font]\nA=1", "Font", "Size", "14", "[Font]\nA=1\r\nSize=14\r\n"},
        TWriteCase{"NewKeyAfterHeaderWithoutLineEnd", "[Font]", "Font", "Size", "14", "[Font]\r\nSize=14\r\n"},
        TWriteCase{"NewKeyAfterLoneCrAtTheEnd", "[Font]\rA=1\r", "Font", "Size", "14", "[Font]\rA=1\rSize=14\r\n"},
        TWriteCase{"NewKeyInFirstOfTwoSections", "[Font]\nA=1\n[Font]\nSize=8\n", "Font", "Size", "14", "[Font]\nA=1\nSize=14\r\n[Font]\nSize=8\n"},
        TWriteCase{"NewSectionAtEnd", "[Form]\nB=1\n\n", "Font", "Size", "14", "[Form]\nB=1\n\n[Font]\r\nSize=14\r\n"},
        TWriteCase{"NewSectionAfterMissingLineEnd", "x", "Font", "Size", "14", "x\r\n[Font]\r\nSize=14\r\n"},
        TWriteCase{"NewSectionAfterLoneCr", "x\r", "Font", "Size", "14", "x\r[Font]\r\nSize=14\r\n"},
        TWriteCase{"KeysBeforeAnySectionUntouched", "Size=8\n", "Font", "Size", "14", "Size=8\n[Font]\r\nSize=14\r\n"},
        TWriteCase{"UnclosedHeaderIsNoSection", "[Font\n", "Font", "Size", "14", "[Font\n[Font]\r\nSize=14\r\n"},
        TWriteCase{"ValueWrittenAsGiven", "[Font]\nName=x\n", "Font", "Name", " \"a=b\" ", "[Font]\nName= \"a=b\" \n"},
        TWriteCase{"EncodedAsCp1251", std::nullopt, "Шрифт", "Имя", "Ёлка中", "[\xD8\xF0\xE8\xF4\xF2]\r\n\xC8\xEC\xFF=\xA8\xEB\xEA\xE0?\r\n"},
        TWriteCase{"Utf8ReplaceKeepsTheMark", "\xEF\xBB\xBF[Font]\r\nSize=8\r\n", "Font", "Size", "14", "\xEF\xBB\xBF[Font]\r\nSize=14\r\n"},
        TWriteCase{"Utf8NewKeyThroughTheCodePage", "\xEF\xBB\xBF; 中文\n[шрифт]\nA=\xFF\n", "Шрифт", "Имя", "Ёлка中", "\xEF\xBB\xBF; 中文\n[шрифт]\nA=\xFF\nИмя=Ёлка?\r\n"},
        TWriteCase{"Utf8MarkOnly", "\xEF\xBB\xBF", "Font", "Size", "14", "\xEF\xBB\xBF[Font]\r\nSize=14\r\n"},
        TWriteCase{"Utf16LeReplace", Le(u"\uFEFF[Font]\r\nSize=8\r\n;中\r\n"), "Font", "Size", "14", Le(u"\uFEFF[Font]\r\nSize=14\r\n;中\r\n")},
        TWriteCase{"Utf16LeNewSection", Le(u"\uFEFF[Form]"), "Font", "Name", "Шрифт", Le(u"\uFEFF[Form]\r\n[Font]\r\nName=Шрифт\r\n")},
        TWriteCase{"Utf16LeLoneSurrogateAndOddByteKept", Le(u"\uFEFF\xD800x\r\n\U0001F600\r\n") + "A", "Font", "Size", "14", Le(u"\uFEFF\xD800x\r\n\U0001F600\r\n[Font]\r\nSize=14\r\n") + "A"}),
    // clang-format on
    [](const auto& info) { return std::string(info.param.name); });

using TWrites = std::vector<std::tuple<std::string, std::string, std::string>>;

// Holds no expected bytes: they are computed by making the same writes one at a time.
struct TBatchCase {
  const char* name;
  std::string before;
  TWrites writes;
};

// Prints the name alone, as the bytes and the list of writes would bury it.
void PrintTo(const TBatchCase& c, std::ostream* os) { *os << c.name; }

class PrivateProfileBatch : public ::testing::TestWithParam<TBatchCase> {};

// The writes one by one, each a rewrite of its own: what a batch must leave.
std::string OneByOne(const std::string& before, const TWrites& writes) {
  // A store of its own, so these rewrites do not add to the count that the batch test checks.
  TMemoryProfileStore store;
  store.Files["a.ini"] = before;
  for (const auto& [section, key, value] : writes)
    EXPECT_TRUE(vcl::WritePrivateProfileStringA(section, key, value, "a.ini", store));
  return store.Files["a.ini"];
}

TEST_P(PrivateProfileBatch, LeavesTheBytesOfTheWritesOneByOneInOneRewriteUnderTheLock) {
  const TBatchCase& c = GetParam();
  TMemoryProfileStore store;
  store.Files["a.ini"] = c.before;
  {
    // The inner block ends the batch's life before the final checks, so Holders is read when
    // nothing of the batch can still hold the lock.
    vcl::TProfileWriteBatch batch("a.ini", store);
    for (const auto& [section, key, value] : c.writes) batch.Write(section, key, value);
    // Write only collects; the file must stay as it was until the commit.
    EXPECT_EQ(store.Rewrites, 0) << "written before the commit";
    EXPECT_TRUE(batch.Commit());
  }
  // Compared with the result of single writes, so a change in how those treat line ends or
  // spelling does not need new expectations here.
  EXPECT_EQ(store.Files["a.ini"], OneByOne(c.before, c.writes));
  // One rewrite however many writes were collected; the reference needs one for each of them.
  EXPECT_EQ(store.Rewrites, 1);
  // The lock has to cover the rewrite itself, and the count of holders below must be back at zero
  // afterwards.
  EXPECT_TRUE(store.HeldAtEveryRewrite);
  EXPECT_EQ(store.Holders, 0);
}

// Later writes must see what earlier ones made. In ValueThatMakesASection the first value brings
// in [Form] and BkColor=7; the second write has to turn that 7 into 8, and Size must go after
// Name=a, ahead of the new header. In ValueEndingInCrBeforeAnLf the value "a\r" joins the line's
// "\n" into a CRLF, so the next write to Name meets a different line end from the first.
// SameKeyTwiceAndAnotherSpelling ends with 2 under the file's spelling SIZE.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateProfileBatch,
    // clang-format off
    ::testing::Values(
        TBatchCase{"NewFile", "", {{"Font", "Size", "14"}, {"Form", "BkColor", "1"}, {"Font", "Name", "x"}}},
        TBatchCase{"SameKeyTwiceAndAnotherSpelling", "[font]\nSIZE = 8\n", {{"Font", "Size", "1"}, {"FONT", "size", "2"}}},
        TBatchCase{"NewKeysAfterTheLastKeyLine", "[Font]\nA=1\n;c\n\n[Form]\rB=2", {{"Font", "Size", "14"}, {"Font", "Name", "n"}, {"Form", "C", "3"}, {"New", "D", "4"}}},
        TBatchCase{"SectionWithoutLineEndAtTheEnd", "[Font]", {{"Font", "Size", "14"}, {"Font", "Name", "n"}}},
        TBatchCase{"LoneCarriageReturns", "[Form]\rX=1\r[Font]\rSize=8\r", {{"Font", "Size", "14"}, {"Font", "Bold", "1"}, {"Form", "X", "2"}}},
        // A line end inside a value or a name makes lines of its own, which the writes after it find.
        TBatchCase{"ValueEndingInCrBeforeAnLf", "[Font]\nName=x\nSize=8\n", {{"Font", "Name", "a\r"}, {"Font", "Size", "1"}, {"Font", "Name", "b"}}},
        TBatchCase{"ValueThatMakesASection", "[Font]\nName=x\n", {{"Font", "Name", "a\n[Form]\nBkColor=7"}, {"Form", "BkColor", "8"}, {"Font", "Size", "1"}}},
        TBatchCase{"KeyThatMakesAHeader", "[Font]\r\n", {{"Font", "k\r\n[Form]", "1"}, {"Form", "BlColor", "2"}}},
        TBatchCase{"Utf8Mark", "\xEF\xBB\xBF[\xD0\xA8\xD1\x80\xD0\xB8\xD1\x84\xD1\x82]\nA=\xFF\n", {{"Шрифт", "Имя", "Ёлка中"}, {"шрифт", "A", "1"}}},
        TBatchCase{"Utf16Le", Le(u"\uFEFF[Font]\r\nSize=8\r\n;中\r\n") + "A", {{"Font", "Size", "14"}, {"Font", "Name", "Шрифт"}, {"Form", "B", "1"}}}),
    // clang-format on
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrivateProfileBatch, FailedRewriteIsMadeAgainOneByOneUpToTheWriteThatFails) {
  const std::string before = "[Other]\r\nKey=v\r\n";
  const TWrites writes{
      {"Font", "Color", "255"}, {"Font", "Size", "14"}, {"Font", "Name", "Arial"}, {"Form", "B", "1"}};
  // Serves twice: its size is the limit the store enforces, and its bytes are what the file must
  // hold after the failure.
  const std::string afterTwo = OneByOne(before, {writes[0], writes[1]});
  TMemoryProfileStore store;
  store.Files["a.ini"] = before;
  // As a full disk would: no file larger than the one the first two writes leave.
  store.Allow = [&](int, const std::string& bytes) { return bytes.size() <= afterTwo.size(); };
  vcl::TProfileWriteBatch batch("a.ini", store);
  for (const auto& [section, key, value] : writes) batch.Write(section, key, value);
  // A partly kept batch still counts as failed, although the first two values are in the file.
  EXPECT_FALSE(batch.Commit());
  EXPECT_EQ(store.Files["a.ini"], afterTwo);
  // The refused attempts are counted too. The batch is refused, Color and Size go through, Name
  // exceeds the limit and ends the retry, and Form is not tried: 1 + 3 = 4.
  EXPECT_EQ(store.Rewrites, 1 + 3) << "the batch, then two writes and the one that fails";
}

TEST(PrivateProfileSnapshot, ReadsTheFileOnceAndGivesWhatItRead) {
  TMemoryProfileStore store;
  store.Files["a.ini"] = "[Font]\nSize=14\nName=\"Arial\"\n";
  vcl::TProfileSnapshot snapshot("a.ini", store);
  // Creating the snapshot must not touch the store; the first GetString does the reading.
  EXPECT_EQ(store.Reads, 0) << "nothing read before the first read";
  EXPECT_EQ(snapshot.GetString("font", "size", kDefault, 2048), "14");
  // The file changes behind the snapshot, and the new content has no Name. Getting "Ari" below
  // proves that the answer comes from the first read, with the quotes removed before the cut to
  // three characters.
  store.Files["a.ini"] = "[Font]\nSize=8\n";
  EXPECT_EQ(snapshot.GetString("Font", "Name", kDefault, 4), "Ari");
  // A key that is not there gives the default and must not cause another read.
  EXPECT_EQ(snapshot.GetString("Font", "Bold", kDefault, 2048), kDefault);
  EXPECT_EQ(store.Reads, 1);
  // A new snapshot reads again and sees the changed file, which makes the second read.
  EXPECT_EQ(vcl::TProfileSnapshot("a.ini", store).GetString("Font", "Size", kDefault, 2048), "8");

  vcl::TProfileSnapshot missing("none.ini", store);
  // The default is cut like a value: size 3 leaves two characters.
  EXPECT_EQ(missing.GetString("Font", "Size", "ЖЖЖ", 3), "ЖЖ");
  EXPECT_EQ(missing.GetString("Font", "Name", kDefault, 2048), kDefault);
  // The missing file adds one read, not two: that nothing was found is remembered as well, so the
  // second GetString does not try again.
  EXPECT_EQ(store.Reads, 3);
}

}  // namespace
}  // namespace vcl::testing
