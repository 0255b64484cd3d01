/* newgame-frames: starts a program, waits for its first frame, then presses a key several times
 * and times each burst of drawing it causes, watched from a separate X client (DAMAGE on root).
 *
 *   newgame-frames [-k KEYSYM] [-n PRESSES] [-q QUIET_MS] -- cmd args...
 *
 * For each press prints: ms from the key press to the last damage of its burst, and how many
 * damage rectangles the burst had (each separately drawn cell is at least one).
 * Needs the XTEST and DAMAGE extensions (Xvfb has both).
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static Window mapped = None; /* the program's top-level window, once mapped */

static int ignore_errors(Display *d, XErrorEvent *e) { (void)d; (void)e; return 0; }

/* Waits until no damage has come for quiet_ms (after at least one, unless none comes within
 * timeout_ms); returns the time of the last damage and the count through *count. */
static double drain(Display *dpy, int damage_event, double quiet_ms, double timeout_ms, int *count) {
  double start = now_ms(), last = -1;
  *count = 0;
  for (;;) {
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type == MapNotify && mapped == None) mapped = ev.xmap.window;
      if (ev.type == damage_event + XDamageNotify) {
        last = now_ms();
        ++*count;
      }
    }
    double t = now_ms();
    if (last >= 0 && t - last >= quiet_ms) return last;
    if (last < 0 && t - start >= timeout_ms) return -1;
    struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
    poll(&p, 1, 5);
  }
}

int main(int argc, char **argv) {
  const char *keyname = "F5";
  int presses = 5;
  double quiet = 200;
  int i = 1;
  for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
    if (!strcmp(argv[i], "-k") && i + 1 < argc) keyname = argv[++i];
    else if (!strcmp(argv[i], "-n") && i + 1 < argc) presses = atoi(argv[++i]);
    else if (!strcmp(argv[i], "-q") && i + 1 < argc) quiet = atof(argv[++i]);
  }
  if (i + 1 >= argc) {
    fprintf(stderr, "usage: newgame-frames [-k KEYSYM] [-n PRESSES] [-q QUIET_MS] -- cmd args...\n");
    return 2;
  }
  Display *dpy = XOpenDisplay(NULL);
  if (!dpy) { fprintf(stderr, "no display\n"); return 2; }
  XSetErrorHandler(ignore_errors);
  int damage_event, damage_error, xt_ev, xt_err, xt_major, xt_minor;
  if (!XDamageQueryExtension(dpy, &damage_event, &damage_error) ||
      !XTestQueryExtension(dpy, &xt_ev, &xt_err, &xt_major, &xt_minor)) {
    fprintf(stderr, "DAMAGE or XTEST missing\n");
    return 2;
  }
  Window root = DefaultRootWindow(dpy);
  XDamageCreate(dpy, root, XDamageReportRawRectangles);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);

  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[i + 1], argv + i + 1);
    _exit(127);
  }
  int count;
  if (drain(dpy, damage_event, 500, 10000, &count) < 0) {
    fprintf(stderr, "no first frame\n");
    kill(pid, SIGTERM);
    return 1;
  }
  KeyCode code = XKeysymToKeycode(dpy, XStringToKeysym(keyname));
  for (int n = 0; n < presses; ++n) {
    /* Without a window manager nobody gives the window the focus: do it here. */
    if (mapped != None) {
      XWindowAttributes wa;
      if (XGetWindowAttributes(dpy, mapped, &wa))
        XTestFakeMotionEvent(dpy, -1, wa.x + wa.width / 2, wa.y + wa.height / 2, 0);
      XSetInputFocus(dpy, mapped, RevertToParent, CurrentTime);
    }
    XSync(dpy, False);
    drain(dpy, damage_event, 50, 50, &count); /* pointer and focus changes may redraw */
    double t0 = now_ms();
    XTestFakeKeyEvent(dpy, code, True, 0);
    XTestFakeKeyEvent(dpy, code, False, 0);
    XFlush(dpy);
    double last = drain(dpy, damage_event, quiet, 5000, &count);
    printf("press=%d ms=%.3f damage=%d\n", n + 1, last < 0 ? -1.0 : last - t0, count);
    fflush(stdout);
  }
  kill(pid, SIGTERM);
  waitpid(pid, NULL, 0);
  return 0;
}
