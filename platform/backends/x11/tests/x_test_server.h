// What the window backend's tests run against: an Xvfb of their own, and the X clients
// (xdotool, xclip) they act through, each started and waited for with a bound.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "paint/surface.h"
#include "testing/eventually.h"

struct _XDisplay;  // Xlib's Display

namespace x11_test {

using ::Eventually;  // testing/eventually.h, shared with the terminal's tests
using ::PATIENCE;

// An Xvfb on a display number it picks itself, listening on its Unix socket and on TCP.
class XServer {
public:
    XServer() = default;
    ~XServer() { Stop(); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // false, with Failure() saying why, when no Xvfb came up in time. The screen: width x
    // height x depth, as Xvfb takes it.
    bool Start(const std::string& screen = "640x480x24");
    void Stop();
    const std::string& Display() const { return display_; }  // ":N"
    int Number() const { return number_; }
    const std::string& Failure() const { return failure_; }

private:
    pid_t pid_ = -1;
    int number_ = -1;
    std::string display_;
    std::string failure_;
};

// A program we start, feed, read from and end.
class Child {
public:
    Child() = default;
    ~Child() { Kill(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Starts arguments[0] from PATH with input on its standard input and its output collected.
    bool Start(const std::vector<std::string>& arguments, const std::string& input = {});
    // Reads its output; true with its exit code once it has ended.
    bool Poll(int& exitCode);
    // Runs to the end, within PATIENCE; false when it did not end in time.
    bool Finish(int& exitCode);
    const std::string& Output() const { return output_; }
    // The lines of its output after the first skipped, once there are count of them (or the
    // wait ran out): what a program echoed since it opened.
    std::vector<std::string> LinesAfter(std::size_t skipped, std::size_t count);
    pid_t Pid() const { return pid_; }
    void Kill();

private:
    pid_t pid_ = -1;
    int output_fd_ = -1;
    std::string output_;
};

// Runs a command to its end within PATIENCE; true when it exited with 0.
bool Succeeds(const std::vector<std::string>& arguments);

// Binds the symbols, a level each, to the highest key that has none, for good: its keycode; 0
// when every key has symbols.
int BindToSpareKey(_XDisplay* connection, const std::vector<unsigned long>& symbols);

// Sends window, through a connection of its own to display, what a window manager sends when
// the window's close box is pressed; true once the server has it.
bool SendCloseBox(const std::string& display, unsigned long window);

// The pixels of a rectangle of window, as 0x00RRGGBB; empty when it cannot be read.
paint::Surface WindowPixels(_XDisplay* connection, unsigned long window, const paint::Rect& r);
// The screen's pixels from its corner, width by height, as WindowPixels gives them.
paint::Surface ScreenPixels(_XDisplay* connection, int width, int height);
// One pixel of window as 0x00RRGGBB; 0xDEADBEEF, a colour no test paints, when it cannot be read.
unsigned long PixelOf(_XDisplay* connection, unsigned long window, int x, int y);

}  // namespace x11_test
