// One copy of the program at its close, without a window: save_copy PATH N READY GO waits, once READY
// exists, for GO to appear, then saves the nine keys with copy N's look, as the close handler does.
// Exit 0 when the save succeeded, 3 when it raised the error that the error box shows (on stderr).
// With N of 0 it saves over and over, each time another look, until it is killed.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "Settings.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const int n = std::stoi(argv[2]);
  std::ofstream(argv[3]) << n;
  // Polling a file keeps both copies on the same footing on both systems; they start within a poll.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(argv[4])) {
    if (std::chrono::steady_clock::now() > deadline) return 2;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  vcl::TIniFile file(argv[1]);
  for (int round = 1; n == 0; ++round) {
    vcl::TFont font;
    font.Color = round;
    try {
      settings::SaveSettings(file, font, round, -round);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 3;
    }
  }
  vcl::TFont font;
  font.Color = 1000 * n;
  font.SetSize(10 * n + 1);
  font.SetName("Copy " + std::to_string(n));
  for (vcl::TFontStyle style : {vcl::fsBold, vcl::fsItalic, vcl::fsUnderline, vcl::fsStrikeOut})
    font.Style.Include(style);
  try {
    settings::SaveSettings(file, font, 100 * n, -100 * n);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 3;
  }
  return 0;
}
