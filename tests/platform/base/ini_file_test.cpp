/*
 * Checks the typed layer over the INI file: integers, flags and strings are turned into text on
 * writing and back on reading. The object holds a path rather than the content, so the tests can
 * replace the file beneath it and expect the next read to see the change. Reads answer unusable or
 * absent values with the caller's default, while a failed write raises an exception.
 */
#include "IniFiles.h"

#include <gtest/gtest.h>

#include <climits>

#include "TempDir.h"

namespace vcl::testing {
namespace {

// No convertible value in the table below equals this, so getting it back proves that the default
// was used.
constexpr int kDefault = -77;

struct TIntegerCase {
  const char* value;  // as it stands after "k=" in the file
  int expected;
};

TEST(IniFile, ReadIntegerConvertsOrGivesTheDefault) {
  // Hexadecimal values are taken as 32 bits, so large ones turn negative: 0x8000000F is
  // 2147483663, less 4294967296 gives -2147483633. A decimal outside the int range gives the
  // default instead of wrapping, and so does a ninth significant hex digit.
  const TIntegerCase cases[] = {
      {"14", 14},
      {"0", 0},
      {"-5", -5},
      {"+7", 7},
      {"\" \t12\"", kDefault},  // only spaces may lead
      {"\"   -12\"", -12},
      {"\"12 \"", kDefault},  // trailing blank inside quotes is garbage
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", kDefault},
      {"-2147483649", kDefault},
      {"99999999999999999999", kDefault},
      {"-2147483633", -2147483633},
      {"0x16", 22},
      {"0XFF", 255},
      {"0xff", 255},
      {"$FF", 255},
      {"$ff", 255},
      {"$FFFFFFFF", -1},
      {"$80000000", INT_MIN},
      {"0x8000000F", -2147483633},
      {"$00000000FF", 255},  // leading zeros are no significant digits
      {"$100000000", kDefault},
      {"$", kDefault},
      {"0x", kDefault},  // two characters: no prefix, and "0x" is no number
      {"0x1G", kDefault},
      {"$ FF", kDefault},
      {"-$FF", kDefault},
      {"-0x10", kDefault},
      {"x10", kDefault},
      {"12abc", kDefault},
      {"1e3", kDefault},
      {"1.5", kDefault},
      {"-", kDefault},
      {"- 5", kDefault},
      {"", kDefault},
      {"yes", kDefault},
  };
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  // One object serves all cases although the file is rewritten for each, so a value cached between
  // reads would fail here.
  vcl::TIniFile ini(path);
  for (const auto& c : cases) {
    WriteBytes(path, std::string("[S]\nk=") + c.value + "\n");
    EXPECT_EQ(ini.ReadInteger("S", "k", kDefault), c.expected) << c.value;
  }
  EXPECT_EQ(ini.ReadInteger("S", "missing", kDefault), kDefault);
}

TEST(IniFile, ReadBoolIsANonZeroInteger) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  WriteBytes(path, "[S]\none=1\ntwo=2\nminus=-1\nzero=0\nyes=yes\ntrue=true\nhex=0x0\n");
  vcl::TIniFile ini(path);
  // Running with both defaults tells a converted value from a default that happens to agree with
  // it.
  for (bool def : {false, true}) {
    EXPECT_TRUE(ini.ReadBool("S", "one", def));
    EXPECT_TRUE(ini.ReadBool("S", "two", def));
    EXPECT_TRUE(ini.ReadBool("S", "minus", def));
    EXPECT_FALSE(ini.ReadBool("S", "zero", def));
    EXPECT_FALSE(ini.ReadBool("S", "hex", def));
    EXPECT_EQ(ini.ReadBool("S", "yes", def), def);
    EXPECT_EQ(ini.ReadBool("S", "true", def), def);
    EXPECT_EQ(ini.ReadBool("S", "missing", def), def);
  }
}

TEST(IniFile, WritesDecimalsFlagsAndStrings) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  vcl::TIniFile ini(path);
  ini.WriteInteger("S", "min", INT_MIN);
  ini.WriteInteger("S", "face", -2147483633);
  ini.WriteInteger("S", "blue", 16711680);
  ini.WriteBool("S", "t", true);
  ini.WriteBool("S", "f", false);
  // The first letter is the Cyrillic one, two bytes in this source but the single byte CC in the
  // file. The inner quotes are stored as given and survive reading because they do not enclose the
  // whole value.
  ini.WriteString("S", "s", "МS = \"x\"");
  EXPECT_EQ(
      ReadBytes(path),
      "[S]\r\nmin=-2147483648\r\nface=-2147483633\r\nblue=16711680\r\nt=1\r\nf=0\r\ns=\xCCS = \"x\"\r\n");
  EXPECT_EQ(ini.ReadInteger("S", "min", 0), INT_MIN);
  EXPECT_EQ(ini.ReadString("S", "s", ""), "МS = \"x\"");
}

TEST(IniFile, CreatingAndReadingTouchNothing) {
  TempDir dir;
  const vcl::TIniFile ini(dir.File("Zormi.ini"));
  EXPECT_EQ(ini.FileName(), dir.File("Zormi.ini"));
  EXPECT_EQ(ini.ReadString("Font", "Name", "MS Sans Serif"), "MS Sans Serif");
  EXPECT_EQ(ini.ReadInteger("Font", "Size", 8), 8);
  // The directory must still be empty: neither the constructor nor a read may create the file.
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(IniFile, FailedWriteRaisesUnableToWriteWithThePath) {
  TempDir dir;
  WriteBytes(dir.File("file"), "x");
  // Two ways to make writing impossible: a parent that is a plain file, and a directory standing
  // where the INI file should be.
  std::filesystem::create_directory(dir.File("Zormi.ini"));
  for (const std::string& path : {dir.File("file/Zormi.ini"), dir.File("Zormi.ini")}) {
    vcl::TIniFile ini(path);
    // Each typed writer must report the failure itself, so all three are tried on both paths.
    for (int kind = 0; kind < 3; ++kind) {
      try {
        if (kind == 0) ini.WriteString("Font", "Name", "x");
        if (kind == 1) ini.WriteInteger("Font", "Size", 1);
        if (kind == 2) ini.WriteBool("Font", "Bold", true);
        ADD_FAILURE() << "no exception for " << path;
      } catch (const vcl::EIniFileException& e) {
        EXPECT_STREQ(e.what(), ("Unable to write to " + path).c_str());
      }
    }
  }
  // A failed write must leave the obstacles as they were, with nothing added to the directory.
  EXPECT_EQ(ReadBytes(dir.File("file")), "x");
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("Zormi.ini")));
}

}  // namespace
}  // namespace vcl::testing
