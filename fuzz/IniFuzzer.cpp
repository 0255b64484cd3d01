// libFuzzer target: arbitrary bytes as the INI file. Reads never crash, hang or read out of bounds; a write
// of an ordinary value reads back as written, and every line it did not touch stays as it was; the INI file
// class's integer and boolean reads agree with its string read, and its integer and boolean writes read back;
// a batch of reads gives what the reads one by one give, and a batch of writes leaves the bytes (and the
// error) that the writes one by one leave, also when a rewrite fails. The file lives in the INI layer's
// in-memory store, so a run costs no system call.
#include <fuzzer/FuzzedDataProvider.h>

#include <charconv>
#include <climits>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Cp1251.h"
#include "IniFiles.h"
#include "MemoryProfileStore.h"
#include "PrivateProfile.h"
#include "ProfileEncoding.h"

namespace {

std::string gContext;  // what the input asked for, shown with a violation

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "violation: %s (%s)\n", what, gContext.c_str());
  std::abort();
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A'; }

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (vcl::Cp1251ToLower(static_cast<unsigned char>(a[i])) !=
        vcl::Cp1251ToLower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A name or value in Windows-1251 that the format carries unchanged: no line end or NUL, no blanks at
// its ends; keys also hold no "=" and start with neither "[" nor ";"; values lose a pair of quotes.
enum class TKind { Section, Key, Value };

std::string Ordinary(std::string s, TKind kind) {
  std::string out;
  for (char c : s)
    if (c != '\r' && c != '\n' && c != '\0' && !(kind == TKind::Key && c == '=')) out += c;
  while (!out.empty() && IsBlank(out.front())) out.erase(0, 1);
  while (!out.empty() && IsBlank(out.back())) out.pop_back();
  if (kind == TKind::Key) {
    while (!out.empty() && (out.front() == '[' || out.front() == ';' || IsBlank(out.front())))
      out.erase(0, 1);
    if (out.empty()) out = "k";
  }
  if (kind == TKind::Value)
    while (out.size() >= 2 && (out.front() == '"' || out.front() == '\'') && out.back() == out.front()) {
      out.pop_back();
      while (!out.empty() && IsBlank(out.back())) out.pop_back();
    }
  return out;
}

std::string Pick(FuzzedDataProvider& fdp, const std::string& file, const std::vector<std::string>& pool,
                 TKind kind) {
  const auto choice = fdp.ConsumeIntegral<std::uint8_t>();
  if (choice < pool.size() * 16 || file.empty()) return pool[choice % pool.size()];
  // Otherwise a slice of the file itself, so names and values that occur in it get written.
  const std::size_t at = fdp.ConsumeIntegral<std::uint16_t>() % file.size();
  const std::size_t len = 1 + fdp.ConsumeIntegral<std::uint8_t>() % 24;
  return Ordinary(file.substr(at, len), kind);
}

struct TLine {
  std::string text, end;
  bool operator==(const TLine&) const = default;
};

std::vector<TLine> SplitLines(const std::string& s) {
  std::vector<TLine> lines;
  std::size_t pos = 0;
  while (pos < s.size()) {
    std::size_t e = pos;
    while (e < s.size() && s[e] != '\r' && s[e] != '\n') ++e;
    std::size_t n = e;
    if (n < s.size()) n += (s[n] == '\r' && n + 1 < s.size() && s[n + 1] == '\n') ? 2 : 1;
    lines.push_back({s.substr(pos, e - pos), s.substr(e, n - e)});
    pos = n;
  }
  return lines;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The write may only have rewritten the key's line, added a line end to the last line, and added the key
// line and perhaps its section header.
void CheckUntouchedLines(const std::string& before, const std::string& after, const std::string& section,
                         const std::string& key, const std::string& value) {
  const auto a = SplitLines(before), b = SplitLines(after);
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  const std::size_t oldCount = a.size() - head - tail, newCount = b.size() - head - tail;
  const std::string keyLine = key + "=" + value;
  const std::string header = "[" + section + "]";
  if (oldCount == 0 && newCount == 0) return;  // the value was already spelled that way
  Check(oldCount <= 1 && newCount >= 1 && newCount <= 3, "lines beyond the key's were changed");
  std::size_t i = head;
  if (oldCount == 1) {
    const TLine& old = a[head];
    if (newCount == 1 && b[i].end == old.end && EndsWith(b[i].text, "=" + value))
      return;  // rewritten in place
    Check(head + 1 == a.size() && old.end.empty(), "a line other than the last lost its text");
    Check(b[i].text == old.text && b[i].end == "\r\n", "the last line was changed beyond its line end");
    ++i;
  }
  if (b.size() - tail - i == 2) {
    Check(tail == 0 && b[i] == TLine{header, "\r\n"}, "a new section not at the end");
    ++i;
  }
  Check(b.size() - tail - i == 1 && b[i] == TLine{keyLine, "\r\n"}, "the new key line is wrong");
}

const std::vector<std::string> kSections{"Font", "Form", "FONT", "\xD8\xF0\xE8\xF4\xF2", "a]b", "x y", ""};
const std::vector<std::string> kKeys{"Size", "Name", "BkColor", "size", "\xC8\xEC\xFF", "a b", "#k", "k]"};
const std::vector<std::string> kValues{
    "14",     "-2147483633", "MS Sans Serif", "\xD8\xF0\xE8\xF4\xF2", "a=b", "v ;x", "\"x", "x'", "",
    "[Form]", ";c"};

// ReadInteger and ReadBool against the string that ReadString gives for the same key.
void CheckNumbers(const vcl::TIniFile& ini, const std::string& section, const std::string& key) {
  const std::string text = ini.ReadString(section, key, "");
  const int a = ini.ReadInteger(section, key, 1), b = ini.ReadInteger(section, key, 2);
  Check(a == b || (a == 1 && b == 2), "an integer read depends on its default beyond a failed conversion");
  // Every value that WriteInteger could have written reads as that value.
  long long canonical = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), canonical);
  if (error == std::errc() && end == text.data() + text.size() && canonical >= INT_MIN &&
      canonical <= INT_MAX && std::to_string(canonical) == text)
    Check(a == canonical, "a decimal integer did not read as itself");
  for (bool def : {false, true})
    Check(ini.ReadBool(section, key, def) == (ini.ReadInteger(section, key, def ? 1 : 0) != 0),
          "a boolean read is not the integer read's non-zero");
}

using TWrites = std::vector<std::tuple<std::string, std::string, std::string>>;

// The reads of a batch against the reads one by one; the writes of a batch against the writes one by one
// on a copy of the file, with no limit and with rewrites of more than sizeLimit bytes failing, as a full
// disk or a file-size limit makes them fail.
void CheckBatches(const std::string& file, const TWrites& writes, std::size_t sizeLimit) {
  vcl::TMemoryProfileStore store;
  store.Files["a.ini"] = file;
  vcl::TIniFile ini("a.ini", store);
  {
    const vcl::TIniFile::TReadBatch batch(ini);
    for (const auto& [section, key, value] : writes)
      Check(
          ini.ReadString(section, key, "\x01") ==
              vcl::GetPrivateProfileStringA(section, key, "\x01", vcl::TIniFile::kBufferSize, "a.ini", store),
          "a read of a batch differs from a read alone");
    Check(store.Reads == 1 + static_cast<int>(writes.size()),
          "a batch of reads read the file more than once");
  }
  // The writes one by one, with no limit or with rewrites of more than sizeLimit bytes failing: whether one
  // of them failed, and the bytes they left.
  const auto oneByOne = [&](bool limited) {
    vcl::TMemoryProfileStore alone;
    alone.Files["a.ini"] = file;
    if (limited) alone.Allow = [&](int, const std::string& bytes) { return bytes.size() <= sizeLimit; };
    for (const auto& [section, key, value] : writes)
      if (!vcl::WritePrivateProfileStringA(section, key, value, "a.ini", alone))
        return std::make_pair(true, alone.Files["a.ini"]);
    return std::make_pair(false, alone.Files["a.ini"]);
  };
  const std::string whole = oneByOne(false).second;
  for (const bool limited : {false, true}) {
    vcl::TMemoryProfileStore batched;
    batched.Files["a.ini"] = file;
    if (limited) batched.Allow = [&](int, const std::string& bytes) { return bytes.size() <= sizeLimit; };
    vcl::TIniFile out("a.ini", batched);
    bool failed = false;
    try {
      vcl::TIniFile::TWriteBatch batch(out);
      for (const auto& [section, key, value] : writes) out.WriteString(section, key, value);
      Check(batched.Rewrites == 0, "a batch wrote before its commit");
      batch.Commit();
    } catch (const vcl::EIniFileException& e) {
      Check(std::string(e.what()) == "Unable to write to a.ini", "a failed batch named another path");
      failed = true;
    }
    Check(batched.HeldAtEveryRewrite, "a batch rewrote without holding the lock");
    if (!failed) {
      // One by one, a step on the way may not have fitted where the end does.
      Check(batched.Files["a.ini"] == whole, "a batch of writes left other bytes than the writes one by one");
      Check(batched.Rewrites == 1, "a batch of writes that went through took more than one rewrite");
    } else {
      const auto [failedAlone, left] = oneByOne(limited);
      Check(failedAlone, "a batch of writes failed where the writes one by one did not");
      Check(batched.Files["a.ini"] == left,
            "a failed batch left other bytes than the writes one by one up to the one that failed");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider fdp(data, size);
  const auto bufferSize = fdp.ConsumeIntegralInRange<std::size_t>(0, 2100);
  // Integers come off the end of the input, so a seed is an INI file followed by a few choice bytes.
  std::vector<std::uint8_t> selectors;
  for (int i = 0; i < 12; ++i) selectors.push_back(fdp.ConsumeIntegral<std::uint8_t>());
  const int number = fdp.ConsumeIntegral<int>();
  const std::string file = fdp.ConsumeRemainingBytesAsString();
  Check(vcl::EncodeProfile(vcl::DecodeProfile(file)) == file, "decoding the file's encoding lost bytes");
  FuzzedDataProvider picks(selectors.data(), selectors.size());
  const std::string section = Ordinary(Pick(picks, file, kSections, TKind::Section), TKind::Section);
  const std::string key = Ordinary(Pick(picks, file, kKeys, TKind::Key), TKind::Key);
  const std::string value = Ordinary(Pick(picks, file, kValues, TKind::Value), TKind::Value);
  const std::string otherSection = Ordinary(Pick(picks, file, kSections, TKind::Section), TKind::Section);
  const std::string otherKey = Ordinary(Pick(picks, file, kKeys, TKind::Key), TKind::Key);

  gContext = "section [" + section + "] key [" + key + "] value [" + value + "] other [" + otherSection +
             "] [" + otherKey + "]";
  const std::string path = "Zormi.ini";
  vcl::TMemoryProfileStore store;
  store.Files[path] = file;
  const auto u = [](const std::string& s) { return vcl::Cp1251ToUtf8(s); };

  // Two defaults tell a present key from a missing one; the result respects the buffer either way.
  const std::string one = vcl::GetPrivateProfileStringA(u(section), u(key), "\x01", bufferSize, path, store);
  const std::string two = vcl::GetPrivateProfileStringA(u(section), u(key), "\x02", bufferSize, path, store);
  Check(one == two || (one == (bufferSize > 1 ? "\x01" : "") && two == (bufferSize > 1 ? "\x02" : "")),
        "a read depends on its default");
  Check(vcl::Utf8ToCp1251(one).size() + 1 <= std::max<std::size_t>(bufferSize, 1),
        "a read overran its buffer");
  const std::string otherBefore =
      vcl::GetPrivateProfileStringA(u(otherSection), u(otherKey), "\x01", 2048, path, store);

  Check(vcl::WritePrivateProfileStringA(u(section), u(key), u(value), path, store),
        "a write to a plain file failed");
  const std::string after = store.Files[path];
  Check(vcl::GetPrivateProfileStringA(u(section), u(key), "\x01", 2048, path, store) == u(value),
        "the value did not read back");
  if (!(SameName(section, otherSection) && SameName(key, otherKey)))
    Check(
        vcl::GetPrivateProfileStringA(u(otherSection), u(otherKey), "\x01", 2048, path, store) == otherBefore,
        "a write changed another key");
  // Lines are compared as text in the file's own encoding, which the write must keep.
  const vcl::TProfileText beforeText = vcl::DecodeProfile(file), afterText = vcl::DecodeProfile(after);
  Check(afterText.Mark == beforeText.Mark && afterText.OddByte == beforeText.OddByte,
        "the write changed the file's encoding");
  const auto spelled = [&](const std::string& s) { return vcl::ToProfileText(u(s), beforeText.Charset()); };
  CheckUntouchedLines(beforeText.Text, afterText.Text, spelled(section), spelled(key), spelled(value));

  vcl::TIniFile ini(path, store);
  {
    // From one read of the file: that such reads are the reads one by one is CheckBatches' to show.
    const vcl::TIniFile::TReadBatch batch(ini);
    CheckNumbers(ini, u(section), u(key));
    CheckNumbers(ini, u(otherSection), u(otherKey));
  }
  try {
    ini.WriteInteger(u(section), u(key), number);
    Check(ini.ReadInteger(u(section), u(key), number ^ 1) == number, "an integer did not read back");
    ini.WriteBool(u(otherSection), u(otherKey), number % 2 != 0);
    Check(ini.ReadBool(u(otherSection), u(otherKey), number % 2 == 0) == (number % 2 != 0),
          "a boolean did not read back");
  } catch (const vcl::EIniFileException&) {
    Check(false, "an integer or boolean write to a plain file failed");
  }

  CheckBatches(file,
               {{u(section), u(key), u(value)},
                {u(otherSection), u(otherKey), u(value)},
                {u(otherSection), u(key), std::to_string(number)},
                {u(section), u(otherKey), u(otherSection)}},
               file.size() + selectors[0] % 100);
  return 0;
}
