// GetPrivateProfileStringA and WritePrivateProfileStringA over the profile store: the file decoded,
// its lines searched or edited, and encoded again as it was.
#include "PrivateProfile.h"

#include <utility>

#include "Cp1251.h"
#include "ProfileEncoding.h"
#include "ProfileLines.h"

namespace vcl {
namespace {

// The first limit characters of a value from the file, as the program's UTF-8.
std::string ValueText(std::string_view value, TProfileCharset charset, std::size_t limit) {
  // One byte of the code page is one character, so the cut is made before decoding; in UTF-8 a character
  // takes at most four bytes, so no more than that is converted.
  if (charset == TProfileCharset::Utf8 && value.size() / 4 > limit) value = value.substr(0, 4 * limit);
  return Cp1251ToUtf8(FromProfileText(value, charset).substr(0, limit));
}

std::size_t Limit(std::size_t bufferSize) { return bufferSize == 0 ? 0 : bufferSize - 1; }

// The text of a file's bytes, and how it spells characters. Only UTF-16 is decoded, into decoded; other
// text is read where it lies.
std::string_view TextOf(std::string_view bytes, TProfileText& decoded, TProfileCharset& charset) {
  charset = ProfileMark(bytes) == TProfileText::None ? TProfileCharset::Cp1251 : TProfileCharset::Utf8;
  if (const auto text = ProfileBytesAsText(bytes)) return *text;
  decoded = DecodeProfile(bytes);
  return decoded.Text;
}

// A file's bytes with the writes made, one after the other.
using TWrites = std::vector<std::tuple<std::string, std::string, std::string>>;
std::string Edited(const TFileContents& old, const TWrites& writes) {
  TProfileText text;
  TProfileCharset charset{};
  const std::string_view oldText = TextOf(old.Bytes, text, charset);
  TProfileLines lines(oldText, charset);
  for (const auto& [section, key, value] : writes)
    lines.Set(ToProfileText(section, charset), ToProfileText(key, charset), ToProfileText(value, charset));
  text.Mark = ProfileMark(old.Bytes);  // a UTF-16 file's odd last byte is in text already
  text.Text = lines.Text();
  return EncodeProfile(std::move(text));
}

}  // namespace

struct TProfileSnapshot::TParsed {
  std::string Bytes;     // the file's
  TProfileText Decoded;  // a file in UTF-16
  TProfileCharset Charset = TProfileCharset::Cp1251;
  std::optional<TProfileLines> Lines;  // none when the file is missing or cannot be read
};

TProfileSnapshot::TProfileSnapshot(std::string fileName, TProfileStore& store)
    : fileName_(std::move(fileName)), store_(store) {}

TProfileSnapshot::~TProfileSnapshot() = default;

std::string TProfileSnapshot::GetString(const std::string& section, const std::string& key,
                                        const std::string& def, std::size_t bufferSize) {
  if (!parsed_) {
    parsed_ = std::make_unique<TParsed>();
    TFileContents file = store_.Read(fileName_);
    if (file.Status == TFileContents::Ok) {
      TParsed& parsed = *parsed_;
      parsed.Bytes = std::move(file.Bytes);
      const std::string_view text = TextOf(parsed.Bytes, parsed.Decoded, parsed.Charset);
      parsed.Lines.emplace(text, parsed.Charset);
    }
  }
  const std::size_t limit = Limit(bufferSize);
  if (parsed_->Lines) {
    const TProfileCharset charset = parsed_->Charset;
    const auto value = parsed_->Lines->Find(ToProfileText(section, charset), ToProfileText(key, charset));
    if (value) return ValueText(*value, charset, limit);
  }
  return std::string(Utf8Prefix(def, limit));
}

std::string GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                     const std::string& def, std::size_t bufferSize,
                                     const std::string& fileName, TProfileStore& store) {
  const std::size_t limit = Limit(bufferSize);
  const TFileContents file = store.Read(fileName);
  if (file.Status == TFileContents::Ok) {
    TProfileText decoded;
    TProfileCharset charset{};
    const std::string_view text = TextOf(file.Bytes, decoded, charset);
    const auto value =
        FindProfileValue(text, ToProfileText(section, charset), ToProfileText(key, charset), charset);
    if (value) return ValueText(*value, charset, limit);
  }
  return std::string(Utf8Prefix(def, limit));
}

bool WritePrivateProfileStringA(const std::string& section, const std::string& key, const std::string& value,
                                const std::string& fileName, TProfileStore& store) {
  const TWrites writes{{section, key, value}};
  return store.Rewrite(fileName, [&](const TFileContents& old) { return Edited(old, writes); });
}

TProfileWriteBatch::TProfileWriteBatch(std::string fileName, TProfileStore& store)
    : fileName_(std::move(fileName)), store_(store), hold_(store.Hold(fileName_)) {}

void TProfileWriteBatch::Write(const std::string& section, const std::string& key, const std::string& value) {
  writes_.emplace_back(section, key, value);
}

bool TProfileWriteBatch::Commit() {
  const TWrites writes = std::exchange(writes_, {});
  if (writes.empty()) return true;
  if (store_.Rewrite(fileName_, [&](const TFileContents& old) { return Edited(old, writes); })) return true;
  // Nothing has changed: the writes one by one find the write that fails, and leave what those before it
  // would have left.
  for (const auto& [section, key, value] : writes)
    if (!WritePrivateProfileStringA(section, key, value, fileName_, store_)) return false;
  return true;
}

std::string ProfileWritePath(const std::string& fileName, TProfileStore& store) {
  return store.WritePath(fileName);
}

}  // namespace vcl
