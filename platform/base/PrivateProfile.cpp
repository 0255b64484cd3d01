#include "PrivateProfile.h"

#include "Cp1251.h"
#include "ProfileEncoding.h"
#include "ProfileText.h"
#include "SafeFile.h"

namespace vcl {

std::string GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                     const std::string& def, std::size_t bufferSize,
                                     const std::string& fileName) {
  const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
  const TFileContents file = ReadWholeFile(fileName);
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
  return RewriteWholeFile(fileName, [&](std::string_view old) {
    TProfileText text = DecodeProfile(old);
    const TProfileCharset charset = text.Charset();
    text.Text = SetProfileValue(text.Text, ToProfileText(section, charset), ToProfileText(key, charset),
                                ToProfileText(value, charset), charset);
    return EncodeProfile(text);
  });
}

}  // namespace vcl
