// A game host that draws nothing and records what it was asked to do, in order.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "GameFlow.h"

namespace core::testing {

class TRecorder : public TGameHost {
 public:
  void DrawCell(TCellIndex col, TCellIndex row) override {
    calls.push_back("cell " + std::to_string(col) + "," + std::to_string(row));
  }
  void PaintBoard() override { calls.push_back("board"); }
  void Beep() override { calls.push_back("beep"); }
  bool AskYesNo(const std::string& text, const std::string& caption) override {
    calls.push_back("ask " + text + " | " + caption);
    return answerYes;
  }
  std::vector<std::string> Cells() const {
    std::vector<std::string> cells;
    for (const auto& c : calls)
      if (c.rfind("cell ", 0) == 0) cells.push_back(c.substr(5));
    return cells;
  }

  std::vector<std::string> calls;
  bool answerYes = false;
};

// Replays a fixed list of tosses, then repeats `fallback`; counts every draw.
class TScriptedCoin : public TCoinSource {
 public:
  explicit TScriptedCoin(int fallback, std::deque<int> script = {})
      : fallback_(fallback), script_(std::move(script)) {}
  int Draw() override {
    ++draws;
    if (script_.empty()) return fallback_;
    const int v = script_.front();
    script_.pop_front();
    return v;
  }
  int draws = 0;

 private:
  int fallback_;
  std::deque<int> script_;
};

// Rows of the board from the top, e.g. "1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 0".
inline std::string Rows(const TBoard& b) {
  std::string s;
  for (TCellIndex row = 1; row <= 4; ++row) {
    if (row > 1) s += '/';
    for (TCellIndex col = 1; col <= 4; ++col) s += (col > 1 ? " " : "") + std::to_string(b.At(col, row));
  }
  return s;
}

}  // namespace core::testing
