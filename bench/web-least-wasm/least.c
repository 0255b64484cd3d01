// The least Emscripten page that draws the solved board as the game does: the 16 cells of
// web-least/least.js, drawn from C through one call into the page per rectangle and per number, as
// the game's canvas is. Its ratio to web-least/ is what a page built this way costs before any of
// the game's own work: the module, its glue, the calls across. Built by web-bench.js.
#include <emscripten.h>

EM_JS(void, setup, (), { Least.setup(); });
EM_JS(void, fill, (int x, int y, int width, int height, int color),
      { Least.fill(x, y, width, height, color); });
EM_JS(void, number, (int n, int left, int top), { Least.number(n, left, top); });

int main(void) {
  setup();
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      const int l = col * 50, t = row * 50, n = row * 4 + col + 1;
      if (n == 16) {
        fill(l, t, 50, 50, 0xc0c0c0);
        continue;
      }
      fill(l, t, 49, 49, 0x000000);
      fill(l + 1, t + 1, 47, 47, 0xc0c0c0);
      fill(l + 2, t + 1, 47, 1, 0xffffff);
      fill(l + 1, t + 1, 1, 48, 0xffffff);
      fill(l, t + 49, 49, 1, 0x000000);
      fill(l + 49, t, 1, 50, 0x000000);
      number(n, l, t);
    }
  }
  return 0;
}
