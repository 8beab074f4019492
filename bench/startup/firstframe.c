/* firstframe PROGRAM [ARG...]
 *
 * Starts PROGRAM on the X display named by $DISPLAY, waits until one of its
 * top-level windows has been painted for the first time, prints the time
 * from start to that first paint, the program's peak memory and the processor
 * time it had used by then (user and system, all its threads), then ends the
 * program.
 *
 * "Painted" is the first report of the X DAMAGE extension for one of the
 * program's top-level windows: the moment the program's pixels reach the server.
 * Without a window manager the program's top-level windows are children of
 * the root window. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double seconds_since(const struct timespec* start) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)(now.tv_sec - start->tv_sec) + (double)(now.tv_nsec - start->tv_nsec) / 1e9;
}

/* Peak resident memory of a process in kB (VmHWM), or -1. */
static long peak_memory_kb(pid_t pid) {
  char path[64], line[256];
  long kb = -1;
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  while (fgets(line, sizeof line, f))
    if (sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
  fclose(f);
  return kb;
}

/* Processor time a process has used, user and system, in ms, or -1. */
static double cpu_time_ms(pid_t pid) {
  char path[64], line[1024];
  snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  const char* read = fgets(line, sizeof line, f);
  fclose(f);
  /* the command name, field 2, is in parentheses and may hold blanks */
  const char* rest = read ? strrchr(line, ')') : NULL;
  unsigned long user, system;
  if (!rest || sscanf(rest, ") %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2) return -1;
  return (double)(user + system) * 1000.0 / (double)sysconf(_SC_CLK_TCK);
}

/* Wine makes input-only windows, which DAMAGE cannot watch, and windows that
 * are gone again before they are watched: such errors skip the window. Any
 * other error ends the measurement. */
static int skip_unwatchable_window(Display* dpy, XErrorEvent* error) {
  (void)dpy;
  if (error->error_code == BadMatch || error->error_code == BadWindow) return 0;
  fprintf(stderr, "firstframe: X error %d\n", error->error_code);
  exit(2);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: firstframe PROGRAM [ARG...]\n");
    return 2;
  }
  Display* dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "firstframe: cannot open the display\n");
    return 2;
  }
  int damage_event, damage_error;
  if (!XDamageQueryExtension(dpy, &damage_event, &damage_error)) {
    fprintf(stderr, "firstframe: the X server has no DAMAGE extension\n");
    return 2;
  }
  XSetErrorHandler(skip_unwatchable_window);
  Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);

  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }

  double painted_after = -1;
  int timeout_s = 60;
  while (painted_after < 0) {
    while (!XPending(dpy)) {
      int status;
      if (waitpid(child, &status, WNOHANG) == child) {
        fprintf(stderr, "firstframe: the program ended before painting\n");
        return 1;
      }
      if (seconds_since(&start) > timeout_s) {
        fprintf(stderr, "firstframe: no paint within %d s\n", timeout_s);
        kill(child, SIGKILL);
        return 1;
      }
      struct timespec pause = {0, 200000};
      nanosleep(&pause, NULL);
    }
    XEvent ev;
    XNextEvent(dpy, &ev);
    if (ev.type == CreateNotify && ev.xcreatewindow.parent == root) {
      /* watched from creation on, so that no paint can slip in before */
      XDamageCreate(dpy, ev.xcreatewindow.window, XDamageReportNonEmpty);
      XSync(dpy, False);
    } else if (ev.type == damage_event + XDamageNotify) {
      painted_after = seconds_since(&start);
    }
  }

  long peak_kb = peak_memory_kb(child);
  double cpu_ms = cpu_time_ms(child);
  kill(child, SIGTERM);
  waitpid(child, NULL, 0);
  printf("first paint after %.1f ms, peak memory %ld kB, processor time %.0f ms\n", painted_after * 1000.0, peak_kb,
         cpu_ms);
  XCloseDisplay(dpy);
  return 0;
}
