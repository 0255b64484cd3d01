// The run: the beep, the page's own events for the whole run, the page once the game is closed,
// the program's start once the page is parsed, and what the C++ layer calls (Zormi.*). Closes the
// closure that start.js opens.

  // ---- sound ----
  function startAudio() {
    try {
      if (!audio && window.AudioContext) audio = new AudioContext();
      if (audio && audio.state === "suspended") audio.resume();
    } catch (err) { audio = null; }
  }
  function beep() {
    startAudio();
    if (!audio) return;
    const now = audio.currentTime;
    const tone = audio.createOscillator();
    const gain = audio.createGain();
    tone.type = "sine";
    tone.frequency.value = 880;
    gain.gain.setValueAtTime(0.0001, now);
    gain.gain.exponentialRampToValueAtTime(0.2, now + 0.01);
    gain.gain.exponentialRampToValueAtTime(0.0001, now + 0.18);
    tone.connect(gain).connect(audio.destination);
    tone.start(now);
    tone.stop(now + 0.2);
  }

  // ---- the run ----
  function initialize() {
    document.addEventListener("keydown", onKey);
    document.addEventListener("contextmenu", (e) => {
      if (!(e.target instanceof HTMLInputElement)) e.preventDefault();
    });
    // The last moment the page can keep the look: closing the tab, reloading, going elsewhere.
    addEventListener("pagehide", () => {
      if (isClosed) return;
      if (busy()) post(-2);
      else Module._zormi_session_ending();
    });
    watchRatio();
    addEventListener("resize", ratioChanged);
  }

  function closed() {
    isClosed = true;
    document.getElementById("closed").lang = lang;
    document.getElementById("closed-text").textContent = T.closed;
    const restart = document.getElementById("restart");
    restart.textContent = T.restart;
    restart.addEventListener("click", () => location.reload());
    document.getElementById("closed").hidden = false;
    restart.focus();
  }

  // The script may run before the page is parsed (it loads async, so that the program compiles
  // sooner): the program starts once the board's place is there. Whether the parsing has ended is
  // asked when the program is ready, and the end listened for in the same step, so that neither order
  // of the two can leave the start waiting for an event that has passed.
  Module.preRun = [() => {
    if (document.readyState !== "loading") return;
    addRunDependency("page");
    document.addEventListener("DOMContentLoaded", () => removeRunDependency("page"), {once: true});
  }];
  measure = document.createElement("canvas").getContext("2d");

  // main, called here rather than by Emscripten (see web.cmake), then the service worker: its
  // install fetches the whole site again, so it waits until the first frame is drawn (the frame
  // after main) and never competes with the start.
  Module.postRun = [() => {
    Module._main(0, 0);
    if ("serviceWorker" in navigator)
      requestAnimationFrame(() => setTimeout(() => navigator.serviceWorker.register("sw.js").catch(() => {})));
  }];

  return {waitModal, takePaint, createForm, destroyForm, setTitle, setSize, setVisible, origin, fill,
    measure: measureText, measured: measuredText, drawText, buildMenu, showMenu, messageBox, fontDialog,
    colorDialog, closeBox, refuseField, beep, initialize, closed, tick, result: []};
})();
