// TIniFile's readers and writers, the integer conversion they share, and the batches that read once
// and rewrite once.
#include "IniFiles.h"

#include <cstdint>
#include <utility>

#include "PrivateProfile.h"

namespace vcl {

// Only leading spaces are skipped, so "12 " with a trailing space gives nullopt, as do an empty
// string, a lone "$" and a lone sign.
std::optional<int> StrToIntOpt(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  if (s.front() == '$') {
    s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    std::uint32_t bits = 0;
    for (char c : s) {
      int digit;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else {
        return std::nullopt;
      }
      // Leading zeros leave bits at 0 and don't count: "$00000001F" is nine digits long and still
      // gives 31.
      if ((bits >> 28) != 0) return std::nullopt;  // a ninth significant digit
      bits = (bits << 4) | static_cast<std::uint32_t>(digit);
    }
    // The pattern's top bit becomes the sign, so "$FFFFFFFF" gives -1.
    return static_cast<int>(bits);
  }
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // The bound is one above INT32_MAX because the sign is not applied yet: "-2147483648" must
    // pass here, while "2147483648" is refused below. Testing at each digit also keeps a long run
    // of digits from overflowing the 64-bit magnitude.
    if (magnitude > std::int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

TIniFile::TIniFile(std::string fileName, TProfileStore& store)
    : fileName_(std::move(fileName)), store_(store) {}

// Defined here because the unique_ptr members need the complete snapshot and batch types, which
// the header only declares.
TIniFile::~TIniFile() = default;

// Only the outermost batch finds no snapshot and becomes owner, so an inner one ending early
// leaves the snapshot in place for the outer.
TIniFile::TReadBatch::TReadBatch(const TIniFile& file) : file_(file), owner_(!file.snapshot_) {
  if (owner_) file_.snapshot_ = std::make_unique<TProfileSnapshot>(file_.fileName_, file_.store_);
}

TIniFile::TReadBatch::~TReadBatch() {
  if (owner_) file_.snapshot_.reset();
}

TIniFile::TWriteBatch::TWriteBatch(TIniFile& file) : file_(file), owner_(!file.batch_) {
  if (owner_) file_.batch_ = std::make_unique<TProfileWriteBatch>(file_.fileName_, file_.store_);
}

TIniFile::TWriteBatch::~TWriteBatch() {
  // Destroying the batch also releases the save lock it holds.
  if (owner_) file_.batch_.reset();
}

void TIniFile::TWriteBatch::Commit() {
  // An inner Commit returns without writing, so its success does not mean that the values are on
  // disk yet.
  if (owner_ && !file_.batch_->Commit())
    throw EIniFileException("Unable to write to " + ProfileWritePath(file_.fileName_, file_.store_));
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& def) const {
  // Once the snapshot has been read, a write to the file is not seen here until the read batch
  // ends.
  if (snapshot_) return snapshot_->GetString(section, ident, def, kBufferSize);
  return GetPrivateProfileStringA(section, ident, def, kBufferSize, fileName_, store_);
}

int TIniFile::ReadInteger(const std::string& section, const std::string& ident, int def) const {
  std::string text = ReadString(section, ident, "");
  // "0x1F" becomes "$1F", which gives 31. A bare "0x" is left alone and fails to convert, so the
  // caller gets def.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.replace(0, 2, "$");
  return StrToIntOpt(text).value_or(def);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& ident, bool def) const {
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  // No failure shows here within a batch; it is raised by the owner's Commit.
  if (batch_) return batch_->Write(section, ident, value);
  if (!WritePrivateProfileStringA(section, ident, value, fileName_, store_))
    throw EIniFileException("Unable to write to " + ProfileWritePath(fileName_, store_));
}

void TIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

}  // namespace vcl
