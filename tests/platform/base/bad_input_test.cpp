/*
 * Feeds the INI reader and writer files that are random, hold NUL bytes, carry a megabyte-long
 * line or run to 50 MB. A test puts its bytes into a temporary directory, reads a value, writes
 * one key and compares the whole file with the bytes it had before. Apart from the key written,
 * the content must come back byte for byte, so damage to text the parser cannot interpret shows up
 * too.
 */
#include <gtest/gtest.h>

#include <random>

#include "PrivateProfile.h"
#include "TempDir.h"

namespace vcl::testing {
namespace {

// The bytes after has beyond before, when after is before with one piece inserted; else "<changed>".
std::string InsertedPiece(const std::string& before, const std::string& after) {
  if (after.size() < before.size()) return "<changed>";
  // The size check above keeps after[head] in range. For "ab" and "aXb", head stops at 1, one byte
  // was added, the tails "b" agree and "X" is returned.
  std::size_t head = 0;
  while (head < before.size() && before[head] == after[head]) ++head;
  const std::size_t added = after.size() - before.size();
  if (after.compare(head + added, std::string::npos, before, head) != 0) return "<changed>";
  return after.substr(head, added);
}

TEST(BadInput, BinaryGarbageReadsAndSurvivesAWrite) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 gen(1251);
  std::string garbage(std::size_t{256} * 1024, '\0');
  for (char& c : garbage) c = static_cast<char>(gen());
  WriteBytes(path, garbage);
  for (const char* key : {"Size", "Name", "", "=", "["})
    vcl::GetPrivateProfileStringA("Font", key, "d", 2048, path);  // must merely return

  ASSERT_TRUE(vcl::WritePrivateProfileStringA("Zormi Test", "Name", "Zormi", path));
  const std::string piece = InsertedPiece(garbage, ReadBytes(path));
  // The line break comes first only when the garbage does not already end a line.
  EXPECT_TRUE(piece == "[Zormi Test]\r\nName=Zormi\r\n" || piece == "\r\n[Zormi Test]\r\nName=Zormi\r\n")
      << piece;
  EXPECT_EQ(vcl::GetPrivateProfileStringA("Zormi Test", "Name", "", 2048, path), "Zormi");
}

TEST(BadInput, NulBytesDoNotEndTheFile) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  // The explicit length is needed because a plain C string would end at the first NUL.
  const std::string file("[Font]\0\nA=\0\0\n[Form]\nBkColor=5\n\0", 30);
  WriteBytes(path, file);
  EXPECT_EQ(vcl::GetPrivateProfileStringA("Form", "BkColor", "", 2048, path), "5");
  EXPECT_EQ(vcl::GetPrivateProfileStringA("Font", "A", "", 2048, path), std::string(2, '\0'));
  ASSERT_TRUE(vcl::WritePrivateProfileStringA("Form", "BkColor", "6", path));
  std::string expected = file;
  expected.replace(expected.find("BkColor=5"), 9, "BkColor=6");
  EXPECT_EQ(ReadBytes(path), expected);
}

TEST(BadInput, MegabyteLineIsCutOnReadAndKeptOnWrite) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  const std::string file = "[Font]\r\nName=" + std::string(1 << 20, 'x') + "\r\n[Form]\r\n";
  WriteBytes(path, file);
  // A buffer of 2048 leaves 2047 characters, one place being kept for the terminator.
  EXPECT_EQ(vcl::GetPrivateProfileStringA("Font", "Name", "", 2048, path), std::string(2047, 'x'));
  ASSERT_TRUE(vcl::WritePrivateProfileStringA("Font", "Size", "8", path));
  EXPECT_EQ(InsertedPiece(file, ReadBytes(path)), "Size=8\r\n");
}

TEST(BadInput, FiftyMegabyteFileIsReadAndWrittenWhole) {
  TempDir dir;
  const std::string path = dir.File("Zormi.ini");
  std::string file;
  file.reserve(52u << 20);
  for (int i = 0; file.size() < (50u << 20); ++i)
    file += "[Other" + std::to_string(i) + "]\r\nKey=" + std::string(1000, 'v') + "\r\n; comment\n\n";
  file += "[Font]\rSize=8\r";
  WriteBytes(path, file);
  EXPECT_EQ(vcl::GetPrivateProfileStringA("Font", "Size", "", 2048, path), "8");
  ASSERT_TRUE(vcl::WritePrivateProfileStringA("Font", "Size", "14", path));
  std::string expected = file;
  // The file ends in "8\r", so the digit stands two bytes before the end.
  expected.replace(expected.size() - 2, 1, "14");
  EXPECT_TRUE(ReadBytes(path) == expected);  // not EXPECT_EQ: a failure would print 50 MB
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"Zormi.ini"});
}

}  // namespace
}  // namespace vcl::testing
