// SPDX-License-Identifier: GPL-3.0-or-later
// Launches the game and reports how long after the launch its first board
// frame was on the X screen, and the process's peak resident memory once it
// has run a while. The board is recognised by any non-black pixel in a small
// patch of the window (the ten start-up ticks are black); the patch is read
// every millisecond, which costs the X server little.
// The game's own output goes to /dev/null.
// Usage: orbitex_first_frame RUN_DIR SETTLE_MS ORBITEX [ARGS...]
// Prints: first_frame_ms N window_ms N peak_rss_kb N rss_kb N
// (window_ms: when its window was first found on the screen.)

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

Window FindNamed(Display* d, Window w, const char* name) {
    char* title = nullptr;
    if (XFetchName(d, w, &title) && title) {
        const bool match = std::strcmp(title, name) == 0;
        XFree(title);
        if (match) return w;
    }
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < n && !found; ++i) found = FindNamed(d, children[i], name);
    if (children) XFree(children);
    return found;
}

long StatusKb(pid_t pid, const char* key) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return -1;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUN_DIR SETTLE_MS ORBITEX [ARGS...]\n", argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);  // the window may vanish between two looks
    const int settleMs = std::atoi(argv[2]);

    const double launched = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        if (chdir(argv[1]) != 0) _exit(127);
        execv(argv[3], argv + 3);
        _exit(127);
    }

    Window w = 0;
    double shown = -1, found = -1;
    while (NowMs() - launched < 20000) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "the game ended before showing its board\n");
            return 1;
        }
        if (!w) {
            w = FindNamed(d, DefaultRootWindow(d), "Orbitex");
            if (w && found < 0) found = NowMs();
        }
        if (w) {
            // The patch around the board's middle: the background and the cells.
            XImage* img = XGetImage(d, w, 380, 280, 40, 40, AllPlanes, ZPixmap);
            if (img) {
                bool lit = false;
                for (int y = 0; y < 40 && !lit; ++y)
                    for (int x = 0; x < 40 && !lit; ++x) lit = (XGetPixel(img, x, y) & 0xFFFFFF) != 0;
                XDestroyImage(img);
                if (lit) {
                    shown = NowMs();
                    break;
                }
            } else {
                w = 0;  // gone: SDL makes the window anew for OpenGL
            }
        }
        usleep(1000);
    }
    if (shown < 0) {
        kill(pid, SIGKILL);
        std::fprintf(stderr, "no board frame within 20 s\n");
        return 1;
    }
    usleep(useconds_t(settleMs) * 1000);
    const long peak = StatusKb(pid, "VmHWM:");
    const long rss = StatusKb(pid, "VmRSS:");
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) != pid; ++i) usleep(10000);
    if (kill(pid, 0) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    std::printf("first_frame_ms %.0f window_ms %.0f peak_rss_kb %ld rss_kb %ld\n", shown - launched, found - launched, peak, rss);
    XCloseDisplay(d);
    return 0;
}
