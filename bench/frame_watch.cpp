// Starts a program and tells when its first whole frame was on an X screen: the screen's area is
// read every few milliseconds from exec on, until it has not changed for a while; the first read
// that showed that final picture is the first whole frame. Prints the milliseconds from exec to
// it and the program's process id, and leaves the program running.
//   frame_watch WIDTH HEIGHT SETTLE_MS -- PROGRAM [ARGUMENTS...]      (on $DISPLAY)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

std::size_t PictureHash(Display* display, int width, int height) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return 0;
    const std::size_t hash = std::hash<std::string>{}(
        std::string(image->data, static_cast<std::size_t>(image->bytes_per_line) * height));
    XDestroyImage(image);
    return hash;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6 || std::strcmp(argv[4], "--") != 0) {
        std::fprintf(stderr, "usage: frame_watch WIDTH HEIGHT SETTLE_MS -- PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    const auto settle = std::chrono::milliseconds(std::atoi(argv[3]));
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "frame_watch: cannot open the display %s\n", std::getenv("DISPLAY"));
        return 1;
    }
    const std::size_t before = PictureHash(display, width, height);
    const Clock::time_point started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // Its output is not ours: whoever reads ours waits for its end, not the program's.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
        execvp(argv[5], argv + 5);
        _exit(127);
    }
    std::size_t shown = before;
    Clock::time_point shownSince = started, changed = started;
    const Clock::time_point giveUp = started + std::chrono::seconds(20);
    while (Clock::now() < giveUp) {
        const std::size_t now = PictureHash(display, width, height);
        const Clock::time_point at = Clock::now();
        if (now != shown) {
            shown = now;
            shownSince = at;
            changed = at;
        } else if (shown != before && at - changed >= settle) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::printf("%.1f %d\n", std::chrono::duration<double, std::milli>(shownSince - started).count(),
                static_cast<int>(pid));
    return 0;
}
