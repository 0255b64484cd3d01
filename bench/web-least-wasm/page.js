// The page's side of least.c (--pre-js): the same canvas calls as web-least/least.js makes.
"use strict";

const Least = (() => {
  let ctx = null;

  function setup() {
    const canvas = document.getElementById("board");
    const ratio = window.devicePixelRatio || 1;
    canvas.width = canvas.height = 200 * ratio;
    canvas.style.width = canvas.style.height = "200px";
    ctx = canvas.getContext("2d", {alpha: false});
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    ctx.font = '11px "MS Sans Serif", sans-serif';
  }

  function fill(x, y, width, height, color) {
    ctx.fillStyle = "#" + color.toString(16).padStart(6, "0");
    ctx.fillRect(x, y, width, height);
  }

  function number(n, left, top) {
    const text = String(n);
    const m = ctx.measureText(text);
    const a = Math.ceil(m.fontBoundingBoxAscent), h = a + Math.ceil(m.fontBoundingBoxDescent);
    const w = Math.round(m.width), x = left + Math.trunc((50 - w) / 2), y = top + Math.trunc((50 - h) / 2);
    ctx.fillStyle = "#c0c0c0";
    ctx.fillRect(x, y, w, h);
    ctx.fillStyle = "#000000";
    ctx.fillText(text, x, y + a);
  }

  return {setup, fill, number};
})();
