#include "PrivateProfile.h"

#include "Cp1251.h"
#include "ProfileText.h"
#include "SafeFile.h"

namespace vcl {

std::string GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                     const std::string& def, std::size_t bufferSize,
                                     const std::string& fileName) {
  const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
  const TFileContents file = ReadWholeFile(fileName);
  if (file.Status == TFileContents::Ok) {
    const auto value = FindProfileValue(file.Bytes, Utf8ToCp1251(section), Utf8ToCp1251(key));
    // One byte of the code page is one character, so the cut is made before decoding.
    if (value) return Cp1251ToUtf8(value->substr(0, limit));
  }
  return std::string(Utf8Prefix(def, limit));
}

bool WritePrivateProfileStringA(const std::string& section, const std::string& key, const std::string& value,
                                const std::string& fileName) {
  const std::string target = ResolveSymlinks(fileName);
  if (target.empty()) return false;
  const TFileContents old = ReadWholeFile(target);
  // A file that exists but cannot be read is not replaced: its contents would be lost.
  if (old.Status == TFileContents::Failed) return false;
  const std::string updated =
      SetProfileValue(old.Bytes, Utf8ToCp1251(section), Utf8ToCp1251(key), Utf8ToCp1251(value));
  return ReplaceWholeFile(target, updated, old.Status == TFileContents::Ok ? &old.Mode : nullptr);
}

}  // namespace vcl
