// The settings file's budgets, each against the file operation that sets its floor, measured in turns
// (A B A B ...) in one run so that the machine's drift falls on both:
//   close: SaveSettings into a 1 MB file of foreign lines, against one atomic rewrite of that file
//          (a temporary written, flushed and renamed over it); budget 3x;
//   start: LoadSettings from a file that holds one 100 MB line, against one read of the file; budget 2x;
//   and, for the record, both on a 50 MB file of 50,000 foreign keys.
// The file lives under $TMPDIR (else /tmp) and is put back before each close, untimed. Prints the median
// of each and the median of the pairs' ratios.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Settings.h"

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(const std::function<void()>& work) {
  const auto start = TClock::now();
  work();
  return std::chrono::duration<double>(TClock::now() - start).count();
}

void WriteFile(const std::string& path, const std::string& bytes, bool flush) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      (flush && ::fsync(fd) != 0) || ::close(fd) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

std::string ReadFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::string bytes(static_cast<std::size_t>(std::filesystem::file_size(path)), '\0');
  std::size_t have = 0;
  while (have < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n <= 0) break;
    have += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return bytes;
}

// The floor of a close: the file's bytes written to a temporary, flushed, and renamed over it.
void AtomicRewrite(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp";
  WriteFile(temp, bytes, true);
  if (::rename(temp.c_str(), path.c_str()) != 0) std::exit(1);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 != 0 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct TLook {
  vcl::TFont font;
  vcl::TColor bk = 0, block = 0;
};

// Times a and b in turns, rounds times each after one warm-up of each; prepare runs untimed before each.
void Compare(const char* what, const char* aName, const char* bName, double budget, int rounds,
             const std::function<void()>& prepare, const std::function<void()>& a,
             const std::function<void()>& b) {
  std::vector<double> as, bs, ratios;
  for (int round = -1; round < rounds; ++round) {
    prepare();
    const double ta = Seconds(a);
    prepare();
    const double tb = Seconds(b);
    if (round < 0) continue;
    as.push_back(ta), bs.push_back(tb), ratios.push_back(ta / tb);
  }
  const std::string limit = budget > 0 ? "<= " + std::to_string(static_cast<int>(budget)) + "x" : "";
  std::printf("| %s | %s %.2f ms | %s %.2f ms | %.2f (%.2f-%.2f) | %s |\n", what, aName, Median(as) * 1e3,
              bName, Median(bs) * 1e3, Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()), limit.c_str());
}

// Foreign sections of about size bytes, our two sections among them.
std::string ForeignFile(std::size_t size, std::size_t keyLength) {
  std::string text;
  for (int i = 0; text.size() < size; ++i) {
    text += "[Other" + std::to_string(i) + "] ; foreign\r\n";
    text += "Key=" + std::string(keyLength, 'v') + "\r\n";
    if (i == 100)
      text += "[Font]\r\nColor=0\r\nSize=8\r\nName=MS Sans Serif\r\nBold=0\r\n[Form]\r\nBkColor=5\r\n";
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
  std::string dir = (std::filesystem::temp_directory_path() / "zormi-bench-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) return 1;
  const std::string path = dir + "/Zormi.ini";
  TLook look;
  vcl::TIniFile file(path);
  std::printf(
      "| What | A (median) | B (median) | A / B (median, min-max) | Budget |\n|---|---|---|---|---|\n");

  for (const auto& [name, bytes] :
       {std::pair<const char*, std::string>{"1 MB of foreign lines", ForeignFile(std::size_t{1} << 20, 80)},
        {"50 MB, 50,000 foreign keys", ForeignFile(50'000'000, 1000)}}) {
    const std::string text = bytes;
    const bool big = text.size() > (std::size_t{2} << 20);
    Compare((std::string("close, ") + name).c_str(), "SaveSettings", "atomic rewrite", big ? 0 : 3,
            big ? std::min(rounds, 5) : rounds, [&] { WriteFile(path, text, false); },
            [&] { settings::SaveSettings(file, look.font, ++look.bk, look.block); },
            [&] { AtomicRewrite(path, text); });
    WriteFile(path, text, false);
    Compare((std::string("start, ") + name).c_str(), "LoadSettings", "one read", 0,
            big ? std::min(rounds, 5) : rounds, [] {},
            [&] { settings::LoadSettings(file, look.font, look.bk, look.block); },
            [&] { (void)ReadFile(path); });
  }

  // One line of 100 MB between our sections, of each kind the format knows: a foreign key's value, a line
  // with no "=", a "[" with no "]", and a key's name in a file marked UTF-8, which names are matched in.
  struct TLineKind {
    const char* name;
    const char* mark;
    const char* before;
    const char* after;
  };
  for (const TLineKind& kind : {TLineKind{"a value", "", "Key=", ""}, TLineKind{"no =", "", "", ""},
                                TLineKind{"[ and no ]", "", "[", ""},
                                TLineKind{"a UTF-8 file's key name", "\xEF\xBB\xBF", "", "=1"}}) {
    std::string text = std::string(kind.mark) + "[Font]\r\nSize=8\r\n" + kind.before;
    text.resize(text.size() + 100'000'000, 'v');
    text.append(kind.after).append("\r\n[Form]\r\nBkColor=5\r\n");
    WriteFile(path, text, false);
    Compare((std::string("start, one line of 100 MB: ") + kind.name).c_str(), "LoadSettings", "one read", 2,
            std::min(rounds, 7), [] {}, [&] { settings::LoadSettings(file, look.font, look.bk, look.block); },
            [&] { (void)ReadFile(path); });
  }
  std::filesystem::remove_all(dir);
  return 0;
}
