// The INI file class of the form framework, on our private-profile functions.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ProfileStore.h"

namespace vcl {

// Raised when a write cannot be carried out; the message is "Unable to write to <path>", the path of the
// file that could not be written (the user's own copy where one stands in for the file).
class EIniFileException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TProfileSnapshot;
class TProfileWriteBatch;

// Reads and writes single keys of one INI file; every read reads the file and every write goes to the
// file at once, except within a batch (TReadBatch, TWriteBatch).
class TIniFile {
 public:
  static constexpr std::size_t kBufferSize = 2048;  // a string read gives at most kBufferSize - 1 characters

  // Touches nothing on disk. The store is the system's files but for the fuzzer and tests.
  explicit TIniFile(std::string fileName, TProfileStore& store = FileProfileStore());
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  // While it lives, the file's reads come from one read of it, made at the first of them, and parsed
  // once: each read gives what it would give while nothing writes the file.
  class TReadBatch {
   public:
    explicit TReadBatch(const TIniFile& file);
    ~TReadBatch();
    TReadBatch(const TReadBatch&) = delete;
    TReadBatch& operator=(const TReadBatch&) = delete;

   private:
    const TIniFile& file_;
    bool owner_;  // an inner batch reads from the outer one's read
  };

  // While it lives, the file's save lock is held and its writes are gathered in memory (reads meanwhile
  // see the file as it is); Commit makes them in one rewrite, which leaves exactly the bytes that the
  // writes one by one would, and raises EIniFileException as they would have: when the one rewrite
  // fails, they are made again one by one, and the first of them that fails raises, those before it made.
  // Writes not committed are dropped.
  class TWriteBatch {
   public:
    explicit TWriteBatch(TIniFile& file);
    ~TWriteBatch();
    TWriteBatch(const TWriteBatch&) = delete;
    TWriteBatch& operator=(const TWriteBatch&) = delete;
    void Commit();

   private:
    TIniFile& file_;
    bool owner_;  // an inner batch's writes and Commit are the outer one's
  };

  const std::string& FileName() const { return fileName_; }

  // The key's value, or def when the file, the section or the key is missing.
  std::string ReadString(const std::string& section, const std::string& ident, const std::string& def) const;
  // The key's value as a signed 32-bit integer (decimal, "$" or "0x" hexadecimal), else def.
  int ReadInteger(const std::string& section, const std::string& ident, int def) const;
  // ReadInteger(section, ident, def ? 1 : 0) != 0.
  bool ReadBool(const std::string& section, const std::string& ident, bool def) const;

  // Write the key at once (within a TWriteBatch: at its Commit); raise EIniFileException when the file
  // cannot be written.
  void WriteString(const std::string& section, const std::string& ident, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& ident, int value);  // signed decimal
  void WriteBool(const std::string& section, const std::string& ident, bool value);    // "1" or "0"

 private:
  std::string fileName_;
  TProfileStore& store_;
  mutable std::unique_ptr<TProfileSnapshot> snapshot_;  // while a TReadBatch lives
  std::unique_ptr<TProfileWriteBatch> batch_;           // while a TWriteBatch lives
};

// The integer a string stands for: optional leading spaces, then a signed decimal or "$" and hexadecimal
// digits taken as a 32-bit pattern; nullopt for anything else, an out-of-range decimal included.
std::optional<int> StrToIntOpt(std::string_view s);

}  // namespace vcl
