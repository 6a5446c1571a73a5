// Times a program from its start to the first paint of a top-level window, then reports its
// peak memory and ends it:
//   first_paint <program> [arguments...]
// prints "<milliseconds> <peak resident kB>". It watches the X server (DISPLAY) for a new
// window and for the first damage to it, so the program itself needs no hook for it.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

long PeakResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_paint <program> [arguments...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    int damageEvent = 0;
    int damageError = 0;
    if (display == nullptr || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "first_paint: no X display with the Damage extension\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    // New top-level windows (and, under a window manager, their frames) are created below
    // the root; every one is watched for damage.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror("first_paint: exec");
        _exit(127);
    }

    double milliseconds = -1;
    while (milliseconds < 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify) {
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
            XSync(display, False);
        } else if (event.type == MapNotify) {
            XDamageCreate(display, event.xmap.window, XDamageReportNonEmpty);
            XSync(display, False);
        } else if (event.type == damageEvent + XDamageNotify) {
            milliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "first_paint: the program ended before painting\n");
            return 1;
        }
    }
    // Let the first frame settle before reading the peak.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long peak = PeakResidentKb(child);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    std::printf("%.1f %ld\n", milliseconds, peak);
    XCloseDisplay(display);
    return 0;
}
