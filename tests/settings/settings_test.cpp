/*
 * Tests loading a font and two colours from an ini file and saving them back, down to the exact
 * bytes written. Most tests run on a real file in a temporary directory: LoadFrom starts from a
 * Look with known values and returns what loading made of it, and Save writes a Look out. The
 * tests that count reads and rewrites, or refuse a write on every system, put an in-memory store
 * under TIniFile instead. The partial-save tests build their expected content by writing the same
 * keys one at a time through a second TIniFile, so those calls must keep the order in which
 * SaveSettings writes.
 */
#include "Settings.h"

#include <gtest/gtest.h>

#include <functional>
#ifndef _WIN32
#include <sys/resource.h>
#include <csignal>
#endif

#include "MemoryProfileStore.h"
#include "TempDir.h"

namespace settings::testing {
namespace {

using vcl::testing::ReadBytes;
using vcl::testing::TempDir;
using vcl::testing::WriteBytes;

// The values LoadSettings fills in and SaveSettings takes. The colours start at 123 and 456, which
// no test expects back, so a colour that loading skipped is noticed.
struct Look {
  vcl::TFont font;
  vcl::TColor bk = 123;
  vcl::TColor block = 456;
};

// A look unlike the defaults, so a load that leaves a field alone shows.
Look OddLook() {
  Look look;
  look.font.SetName("Before");
  look.font.SetSize(33);
  look.font.Color = 77;
  look.font.Style = {vcl::fsItalic, vcl::fsUnderline};
  return look;
}

// The look is taken by value: loading changes the copy, and the caller gets the result. With the
// default argument, a field holds its default afterwards only if loading wrote it.
Look LoadFrom(const std::string& path, Look look = OddLook()) {
  vcl::TIniFile ini(path);
  settings::LoadSettings(ini, look.font, look.bk, look.block);
  return look;
}

// Every field differs from its default beforehand, so this proves that a missing file resets them
// all. The empty directory shows that loading writes nothing.
TEST(Settings, NoFileGivesTheDefaultsAndCreatesNothing) {
  TempDir dir;
  const Look look = LoadFrom(dir.File("Zormi.ini"));
  EXPECT_EQ(look.font.Color, vcl::clBlack);
  EXPECT_EQ(look.font.Size(), 8);
  EXPECT_EQ(look.font.Name(), "MS Sans Serif");
  EXPECT_EQ(look.font.Style, vcl::TFontStyles{});
  EXPECT_EQ(look.bk, vcl::clBtnFace);
  EXPECT_EQ(look.block, vcl::clBtnFace);
  EXPECT_TRUE(dir.Entries().empty());
}

// The path exists but cannot be read as a file. Loading must fall back to the defaults just as for
// a missing file, without an exception.
TEST(Settings, DirectoryInPlaceOfTheFileGivesTheDefaults) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("Zormi.ini"));
  const Look look = LoadFrom(dir.File("Zormi.ini"));
  EXPECT_EQ(look.font.Size(), 8);
  EXPECT_EQ(look.font.Name(), "MS Sans Serif");
  EXPECT_EQ(look.bk, vcl::clBtnFace);
}

TEST(Settings, OnlySizeGivesDefaultsForTheRest) {
  TempDir dir;
  WriteBytes(dir.File("Zormi.ini"), "[Font]\r\nSize=14\r\n");
  const Look look = LoadFrom(dir.File("Zormi.ini"));
  EXPECT_EQ(look.font.Size(), 14);
  EXPECT_EQ(look.font.Name(), "MS Sans Serif");
  EXPECT_EQ(look.font.Color, vcl::clBlack);
  EXPECT_EQ(look.font.Style, vcl::TFontStyles{});
  EXPECT_EQ(look.bk, vcl::clBtnFace);
  EXPECT_EQ(look.block, vcl::clBtnFace);
}

// One ini file as raw bytes, and the look expected after loading it. The name becomes part of the
// test's name, so it must be unique and made of letters and digits.
struct TLoadCase {
  const char* name;
  std::string file;
  Look expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TLoadCase& c, std::ostream* os) { *os << c.name; }

// Only the colours are set here. The font's size, name and style stay as TFont constructs them, so
// cases that expect defaults also need those to agree with the defaults LoadSettings uses.
Look Defaults(const std::function<void(Look&)>& change) {
  Look look;
  look.font.Color = vcl::clBlack;
  look.bk = look.block = vcl::clBtnFace;
  change(look);
  return look;
}

class SettingsLoad : public ::testing::TestWithParam<TLoadCase> {};

// Loading starts from the defaults, not from OddLook, so a case that expects a default would also
// pass if the field were left alone. The tests above cover the resetting of fields.
TEST_P(SettingsLoad, AppliesWhatIsRead) {
  TempDir dir;
  WriteBytes(dir.File("Zormi.ini"), GetParam().file);
  const Look look = LoadFrom(dir.File("Zormi.ini"), Defaults([](Look&) {}));
  const Look& want = GetParam().expected;
  EXPECT_EQ(look.font, want.font);
  EXPECT_EQ(look.font.Name(), want.font.Name());
  EXPECT_EQ(look.bk, want.bk);
  EXPECT_EQ(look.block, want.block);
}

// Repeats a whole string, since a Cyrillic letter takes two bytes in UTF-8 and the fill
// constructor of std::string repeats a single char. Zero or a negative count gives an empty
// string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Numbers may be decimal or hex with $ or 0x, and $80000008 wraps to the negative value of a
// system colour. Text that is not wholly a number gives the default: Size=14pt loads as 8, not 14.
// A flag is true for any non-zero number, so Bold=2 and Underline=-1 both count. The name limit is
// in characters: forty \xC6 bytes are forty letters in the file, and the 31 kept take 62 bytes in
// UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLoad,
    // clang-format off
    ::testing::Values(
        TLoadCase{"BoldTwoIsTrue", "[Font]\nBold=2\n", Defaults([](Look& l) { l.font.Style = {vcl::fsBold}; })},
        TLoadCase{"BoldYesIsFalse", "[Font]\nBold=yes\n", Defaults([](Look&) {})},
        TLoadCase{"AllStyles", "[Font]\nStrikeOut=1\nUnderline=-1\nItalic=0x1\nBold=$1\n", Defaults([](Look& l) { l.font.Style = {vcl::fsBold, vcl::fsItalic, vcl::fsUnderline, vcl::fsStrikeOut}; })},
        TLoadCase{"BlColorHexPrefix", "[Form]\nBlColor=0xFF\n", Defaults([](Look& l) { l.block = 255; })},
        TLoadCase{"BlColorDollar", "[Form]\nBlColor=$FF\n", Defaults([](Look& l) { l.block = 255; })},
        TLoadCase{"SystemColourInHex", "[Form]\nBkColor=$80000008\n[Font]\nColor=0x80000006\n", Defaults([](Look& l) { l.bk = vcl::clWindowText; l.font.Color = vcl::clWindowFrame; })},
        TLoadCase{"ValuesAppliedWithoutRangeTests", "[Font]\nSize=-3\nColor=-1\n[Form]\nBkColor=2147483647\n", Defaults([](Look& l) { l.font.SetSize(-3); l.font.Color = -1; l.bk = 2147483647; })},
        TLoadCase{"GarbageGivesTheDefault", "[Font]\nSize=14pt\nColor=\n[Form]\nBlColor=red\n", Defaults([](Look&) {})},
        TLoadCase{"QuotedBlankNameIsAName", "[Font]\nName=\" \"\n", Defaults([](Look& l) { l.font.SetName(" "); })},
        TLoadCase{"LongNameCutTo31", "[Font]\nName=" + std::string(40, 'a') + "\n", Defaults([](Look& l) { l.font.SetName(std::string(31, 'a')); })},
        TLoadCase{"LongCyrillicNameCutTo31Characters", "[Font]\nName=" + std::string(40, '\xC6') + "\n", Defaults([](Look& l) { l.font.SetName(Repeat("Ж", 31)); })},
        TLoadCase{"SectionsAndKeysIgnoreCase", "[FONT]\nsize=12\n[form]\nBLCOLOR=5\n", Defaults([](Look& l) { l.font.SetSize(12); l.block = 5; })}),
    // clang-format on
    [](const auto& info) { return std::string(info.param.name); });

// A key that is present but empty differs from a missing one: a missing Name gives MS Sans Serif,
// while an empty one keeps the name that OddLook had set.
TEST(Settings, EmptyNameLeavesWhateverNameWasThere) {
  TempDir dir;
  WriteBytes(dir.File("Zormi.ini"), "[Font]\nName=\n");
  EXPECT_EQ(LoadFrom(dir.File("Zormi.ini")).font.Name(), "Before");
}

// Two styles are on and two off, so both 1 and 0 are written, and the name is Cyrillic, so its
// bytes in the file differ from those in memory.
Look SampleLook() {
  Look look;
  look.font.SetName("Шрифт Ёлка");
  look.font.SetSize(14);
  look.font.Color = 255;
  look.font.Style = {vcl::fsBold, vcl::fsStrikeOut};
  look.bk = vcl::clBtnFace;
  look.block = 16711680;
  return look;
}

void Save(const std::string& path, const Look& look) {
  vcl::TIniFile ini(path);
  settings::SaveSettings(ini, look.font, look.bk, look.block);
}

TEST(Settings, SaveCreatesTheNineKeysInOrderAndTheyReadBack) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  Save(path, SampleLook());
  // Colours are written as signed decimals: clBtnFace is 0x8000000F, which is -2147483648 + 15 =
  // -2147483633. The name is stored one byte per letter in code page 1251.
  EXPECT_EQ(
      ReadBytes(path),
      "[Font]\r\nColor=255\r\nSize=14\r\nName=\xD8\xF0\xE8\xF4\xF2 \xA8\xEB\xEA\xE0\r\nBold=1\r\nItalic=0\r\n"
      "Underline=0\r\nStrikeOut=1\r\n[Form]\r\nBkColor=-2147483633\r\nBlColor=16711680\r\n");
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"Zormi.ini"});
  const Look back = LoadFrom(path);
  EXPECT_EQ(back.font, SampleLook().font);
  EXPECT_EQ(back.bk, vcl::clBtnFace);
  EXPECT_EQ(back.block, 16711680);
}

TEST(Settings, SaveOfTheDefaultsWritesTheirDecimals) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  Look look = LoadFrom(path);
  Save(path, look);
  EXPECT_EQ(ReadBytes(path),
            "[Font]\r\nColor=0\r\nSize=8\r\nName=MS Sans "
            "Serif\r\nBold=0\r\nItalic=0\r\nUnderline=0\r\nStrikeOut=0\r\n"
            "[Form]\r\nBkColor=-2147483633\r\nBlColor=-2147483633\r\n");
}

TEST(Settings, NameTheCodePageLacksIsSavedWithQuestionMarks) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  Look look = SampleLook();
  look.font.SetName("Noto 中文");
  Save(path, look);
  // The mark is one per character, not per byte: the two Chinese characters take six bytes in
  // UTF-8 and become two question marks. The loss is permanent, so loading gives the marks back.
  EXPECT_NE(ReadBytes(path).find("\r\nName=Noto ??\r\n"), std::string::npos);
  EXPECT_EQ(LoadFrom(path).font.Name(), "Noto ??");
}

TEST(Settings, SaveLeavesForeignContentByteForByte) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  // Mixes all three line endings with near misses: a commented-out Bold, a Color and a BkColor in
  // other sections, and a header without its closing bracket. None of these may be taken for the
  // program's own keys.
  const std::string before =
      "; Zormi settings\r\n"
      "[Other]\nColor=5\n"
      "\n"
      "[font] ; numbers\r\n"
      "  size = 10\r"
      "odd line\n"
      "NAME=\"Old\"\r\n"
      ";Bold=1\r\n"
      "Bold=1\n"
      "\n"
      "\t\r\n"
      "[Form\n"
      "[Extra]\r\nBkColor=1\r\n"
      "[Form]\r\n"
      "BlColor=$FF\r\n"
      "\x1A\r\n"
      "garbage\x01\xFF\r"
      "tail without end";
  WriteBytes(path, before);
  Save(path, SampleLook());
  // A changed key is rewritten in place with its own spelling and line ending, but loses its
  // indent, the spaces around the equals sign and the quotes: "  size = 10" becomes "size=14".
  // Bold already has its value and stays as it is. Missing keys go after the section's last key,
  // before the blank lines or the \x1A line, and end in CR LF.
  const std::string expected =
      "; Zormi settings\r\n"
      "[Other]\nColor=5\n"
      "\n"
      "[font] ; numbers\r\n"
      "size=14\r"
      "odd line\n"
      "NAME=\xD8\xF0\xE8\xF4\xF2 \xA8\xEB\xEA\xE0\r\n"
      ";Bold=1\r\n"
      "Bold=1\n"
      "Color=255\r\nItalic=0\r\nUnderline=0\r\nStrikeOut=1\r\n"
      "\n"
      "\t\r\n"
      "[Form\n"
      "[Extra]\r\nBkColor=1\r\n"
      "[Form]\r\n"
      "BlColor=16711680\r\n"
      "BkColor=-2147483633\r\n"
      "\x1A\r\n"
      "garbage\x01\xFF\r"
      "tail without end";
  EXPECT_EQ(ReadBytes(path), expected);
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"Zormi.ini"});
}

TEST(Settings, SaveRaisesOnTheFirstKeyWhenTheFileCannotBeWritten) {
  TempDir dir;
  WriteBytes(dir.File("file"), "x");
  std::filesystem::create_directory(dir.File("Zormi.ini"));
  // Two ways to fail: a parent that is a regular file, and a directory where the file should be.
  // The message must carry the path as given.
  for (const std::string& path : {dir.File("file/Zormi.ini"), dir.File("Zormi.ini")}) {
    try {
      Save(path, SampleLook());
      ADD_FAILURE() << "no exception for " << path;
    } catch (const vcl::EIniFileException& e) {
      EXPECT_STREQ(e.what(), ("Unable to write to " + path).c_str());
    }
  }
  // A failed save must leave no extra file behind, neither beside the target nor inside the
  // directory that took its place.
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"file", "Zormi.ini"}));
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("Zormi.ini")));
}

// The file-size limit lets the first three keys through and stops the fourth part way, as a disk that
// fills up during the save would.
#ifndef _WIN32  // a file-size limit stands in for a full disk, and Windows has none
TEST(Settings, SaveStopsAtTheFailingKeyAndLeavesTheFileAsAfterTheLastWrite) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  const std::string before = "[Other]\r\nKey=" + std::string(3000, 'v') + "\r\n";
  WriteBytes(path, before);
  const Look look = SampleLook();

  // The first three keys are written to a separate copy, which gives both the expected content and
  // the exact size to use as the limit.
  TempDir scratch;
  const std::string reference = scratch.File("Zormi.ini");
  WriteBytes(reference, before);
  vcl::TIniFile ref(reference);
  ref.WriteInteger("Font", "Color", look.font.Color);
  ref.WriteInteger("Font", "Size", look.font.Size());
  ref.WriteString("Font", "Name", look.font.Name());
  const std::string afterThree = ReadBytes(reference);

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
  // error, which the save can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = saved;
  // Only the soft limit is lowered, so the process can raise it again afterwards. The three-key
  // content just fits, and the fourth key's line would exceed it.
  limit.rlim_cur = afterThree.size();
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  std::string message;
  try {
    Save(path, look);
  } catch (const vcl::EIniFileException& e) {
    message = e.what();
  }
  // The limit covers every file the process writes, so it is lifted before the results are
  // checked.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(message, "Unable to write to " + path);
  EXPECT_EQ(ReadBytes(path), afterThree);
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"Zormi.ini"});
}
#endif

TEST(Settings, StartReadsTheFileOnceAndCloseRewritesItOnceUnderTheLock) {
  vcl::TMemoryProfileStore store;
  store.Files["Zormi.ini"] = "[Font]\r\nSize=14\r\n[Other]\r\nA=1\r\n";
  vcl::TIniFile ini("Zormi.ini", store);
  Look look = OddLook();
  settings::LoadSettings(ini, look.font, look.bk, look.block);
  EXPECT_EQ(look.font.Size(), 14);
  // Nine values are loaded from a single read, so they all come from the same state of the file.
  EXPECT_EQ(store.Reads, 1);
  const Look sample = SampleLook();
  settings::SaveSettings(ini, sample.font, sample.bk, sample.block);
  // All nine keys go out in one rewrite, made while the lock is held, and no holder remains
  // afterwards.
  EXPECT_EQ(store.Rewrites, 1);
  EXPECT_TRUE(store.HeldAtEveryRewrite);
  EXPECT_EQ(store.Holders, 0);
  // Size keeps its place at the head of [Font] and the new keys follow it in saving order. The
  // [Form] section did not exist, so it is added at the end, after [Other].
  EXPECT_EQ(
      store.Files["Zormi.ini"],
      "[Font]\r\nSize=14\r\nColor=255\r\nName=\xD8\xF0\xE8\xF4\xF2 \xA8\xEB\xEA\xE0\r\nBold=1\r\nItalic=0\r\n"
      "Underline=0\r\nStrikeOut=1\r\n[Other]\r\nA=1\r\n[Form]\r\nBkColor=-2147483633\r\nBlColor="
      "16711680\r\n");
}

// As a full disk would, on every system: the save fails at the fourth key, and the next close, with room
// again, saves them all.
TEST(Settings, SaveThatFailsPartWayLeavesTheKeysBeforeAndTheNextCloseSavesThemAll) {
  const std::string before = "[Other]\r\nKey=v\r\n";
  const Look look = SampleLook();
  vcl::TMemoryProfileStore reference;
  reference.Files["Zormi.ini"] = before;
  vcl::TIniFile ref("Zormi.ini", reference);
  ref.WriteInteger("Font", "Color", look.font.Color);
  ref.WriteInteger("Font", "Size", look.font.Size());
  ref.WriteString("Font", "Name", look.font.Name());
  const std::string afterThree = reference.Files["Zormi.ini"];

  vcl::TMemoryProfileStore store;
  store.Files["Zormi.ini"] = before;
  // Refuses any content longer than the three-key file. A rewrite with all nine keys therefore
  // cannot succeed, yet the first three must still reach the store.
  store.Allow = [&](int, const std::string& bytes) { return bytes.size() <= afterThree.size(); };
  vcl::TIniFile ini("Zormi.ini", store);
  try {
    settings::SaveSettings(ini, look.font, look.bk, look.block);
    ADD_FAILURE() << "no exception";
  } catch (const vcl::EIniFileException& e) {
    EXPECT_STREQ(e.what(), "Unable to write to Zormi.ini");
  }
  EXPECT_EQ(store.Files["Zormi.ini"], afterThree);

  // Lifts the refusal and clears the count, so that only the second save is counted. The same ini
  // object is used again, to show that the failure does not stop later saves.
  store.Allow = nullptr;
  store.Rewrites = 0;
  settings::SaveSettings(ini, look.font, look.bk, look.block);
  EXPECT_EQ(store.Rewrites, 1);
  // The rest of the nine on the reference, SampleLook's style being bold and strike-out.
  vcl::TIniFile whole("Zormi.ini", reference);
  // The reference already holds the first three keys. New keys are appended in the order written,
  // so these calls must follow the order of SaveSettings for the two files to match byte for byte.
  whole.WriteBool("Font", "Bold", true);
  whole.WriteBool("Font", "Italic", false);
  whole.WriteBool("Font", "Underline", false);
  whole.WriteBool("Font", "StrikeOut", true);
  whole.WriteInteger("Form", "BkColor", look.bk);
  whole.WriteInteger("Form", "BlColor", look.block);
  EXPECT_EQ(store.Files["Zormi.ini"], reference.Files["Zormi.ini"]);
}

}  // namespace
}  // namespace settings::testing
