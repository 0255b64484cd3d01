// The least page that draws the solved board as the game does: a 200 x 200 canvas at the screen's
// ratio and 16 cells of rectangles, edge lines and numbers, with nothing else. The yardstick of
// web-bench.js.
"use strict";
const canvas = document.getElementById("board");
const ratio = window.devicePixelRatio || 1;
canvas.width = canvas.height = 200 * ratio;
canvas.style.width = canvas.style.height = "200px";
const ctx = canvas.getContext("2d", {alpha: false});
ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
ctx.font = '11px "MS Sans Serif", sans-serif';
for (let col = 0; col < 4; ++col) {
  for (let row = 0; row < 4; ++row) {
    const L = col * 50, T = row * 50, n = row * 4 + col + 1;
    ctx.fillStyle = "#c0c0c0";
    if (n === 16) {
      ctx.fillRect(L, T, 50, 50);
      continue;
    }
    ctx.fillStyle = "#000000";
    ctx.fillRect(L, T, 49, 49);
    ctx.fillStyle = "#c0c0c0";
    ctx.fillRect(L + 1, T + 1, 47, 47);
    ctx.fillStyle = "#ffffff";
    ctx.fillRect(L + 2, T + 1, 47, 1);
    ctx.fillRect(L + 1, T + 1, 1, 48);
    ctx.fillStyle = "#000000";
    ctx.fillRect(L, T + 49, 49, 1);
    ctx.fillRect(L + 49, T, 1, 50);
    const m = ctx.measureText(String(n));
    const a = Math.ceil(m.fontBoundingBoxAscent), h = a + Math.ceil(m.fontBoundingBoxDescent);
    const w = Math.round(m.width), x = L + Math.trunc((50 - w) / 2), y = T + Math.trunc((50 - h) / 2);
    ctx.fillStyle = "#c0c0c0";
    ctx.fillRect(x, y, w, h);
    ctx.fillStyle = "#000000";
    ctx.fillText(String(n), x, y + a);
  }
}
