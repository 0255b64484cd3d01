#include "PrivateProfile.h"

#include "Cp1251.h"
#include "ProfileEncoding.h"
#include "ProfileLines.h"
#include "UserCopy.h"

namespace vcl {
namespace {

// What a missing copy stands on: its seed, or nothing.
TFileContents ReadSeed(const TUserCopy& copy) {
  if (copy.Seed.empty()) return {TFileContents::Missing, {}};
  return ReadWholeFile(copy.Seed);
}

// The file that a read looks at: the user's own copy once it exists, where one stands in for the file.
TFileContents ReadProfile(const std::string& fileName) {
  const TUserCopy copy = UserCopyOf(fileName);
  if (!copy.Due) return ReadWholeFile(fileName);
  if (!copy.Path.empty()) {
    TFileContents own = ReadUserCopy(copy.Path);
    if (own.Status != TFileContents::Missing) return own;
  }
  return ReadSeed(copy);
}

}  // namespace

std::string GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                     const std::string& def, std::size_t bufferSize,
                                     const std::string& fileName) {
  const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
  const TFileContents file = ReadProfile(fileName);
  if (file.Status == TFileContents::Ok) {
    const TProfileText text = DecodeProfile(file.Bytes);
    const TProfileCharset charset = text.Charset();
    const auto value =
        FindProfileValue(text.Text, ToProfileText(section, charset), ToProfileText(key, charset), charset);
    // One byte of the code page is one character, so the cut is made before decoding.
    if (value) return Cp1251ToUtf8(FromProfileText(*value, charset).substr(0, limit));
  }
  return std::string(Utf8Prefix(def, limit));
}

bool WritePrivateProfileStringA(const std::string& section, const std::string& key, const std::string& value,
                                const std::string& fileName) {
  const auto edit = [&](std::string_view old) {
    TProfileText text = DecodeProfile(old);
    const TProfileCharset charset = text.Charset();
    text.Text = SetProfileValue(text.Text, ToProfileText(section, charset), ToProfileText(key, charset),
                                ToProfileText(value, charset), charset);
    return EncodeProfile(text);
  };
  const TUserCopy copy = UserCopyOf(fileName);
  if (!copy.Due) return RewriteWholeFile(fileName, [&](const TFileContents& old) { return edit(old.Bytes); });
  if (copy.Path.empty()) return false;
  return RewriteUserCopy(copy.Path, [&](const TFileContents& old) {
    if (old.Status == TFileContents::Ok) return edit(old.Bytes);
    // The first write starts from the shared file, so that its other lines are kept.
    const TFileContents shared = ReadSeed(copy);
    return edit(shared.Status == TFileContents::Ok ? shared.Bytes : "");
  });
}

TProfileWriteBatch::TProfileWriteBatch(const std::string& fileName) : lock_(ProfileWritePath(fileName)) {}

std::string ProfileWritePath(const std::string& fileName) {
  const TUserCopy copy = UserCopyOf(fileName);
  return copy.Due && !copy.Path.empty() ? copy.Path : fileName;
}

}  // namespace vcl
