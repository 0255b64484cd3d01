// The INI file class of the form framework, on our private-profile functions.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vcl {

// Raised when a write cannot be carried out; the message is "Unable to write to <path>", the path of the
// file that could not be written (the user's own copy where one stands in for the file).
class EIniFileException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads and writes single keys of one INI file; every write goes to the file at once.
class TIniFile {
 public:
  static constexpr std::size_t kBufferSize = 2048;  // a string read gives at most kBufferSize - 1 characters

  // Touches nothing on disk.
  explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

  const std::string& FileName() const { return fileName_; }

  // The key's value, or def when the file, the section or the key is missing.
  std::string ReadString(const std::string& section, const std::string& ident, const std::string& def) const;
  // The key's value as a signed 32-bit integer (decimal, "$" or "0x" hexadecimal), else def.
  int ReadInteger(const std::string& section, const std::string& ident, int def) const;
  // ReadInteger(section, ident, def ? 1 : 0) != 0.
  bool ReadBool(const std::string& section, const std::string& ident, bool def) const;

  // Write the key at once; raise EIniFileException when the file cannot be written.
  void WriteString(const std::string& section, const std::string& ident, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& ident, int value);  // signed decimal
  void WriteBool(const std::string& section, const std::string& ident, bool value);    // "1" or "0"

 private:
  std::string fileName_;
};

// The integer a string stands for: optional leading spaces, then a signed decimal or "$" and hexadecimal
// digits taken as a 32-bit pattern; nullopt for anything else, an out-of-range decimal included.
std::optional<int> StrToIntOpt(std::string_view s);

}  // namespace vcl
