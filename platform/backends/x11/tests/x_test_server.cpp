// What the window backend's tests run against: an Xvfb of their own, and the X clients
// (xdotool, xclip) they act through, each started and waited for with a bound.
#include "x_test_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

namespace x11_test {

namespace {

using Clock = std::chrono::steady_clock;

std::vector<char*> ArgumentVector(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Sleeps until fd is readable or the deadline; true when readable.
bool Readable(int fd, Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd watch{fd, POLLIN, 0};
    return poll(&watch, 1, static_cast<int>(left)) > 0;
}

void EndProcess(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    const auto deadline = Clock::now() + PATIENCE;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid = -1;
}

}  // namespace

bool XServer::Start(const std::string& screen) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        failure_ = "no pipe";
        return false;
    }
    const std::string fd = std::to_string(pipeFds[1]);
    // Without auto-repeat (-r): a key whose release a loaded machine holds back past the repeat
    // delay would reach the program as two presses; the tests hold no key for its repeats.
    const std::vector<std::string> arguments = {"Xvfb",    "-displayfd", fd,    "-screen",  "0", screen,
                                                "-listen", "tcp",        "-ac", "-noreset", "-r"};
    const std::vector<char*> argv = ArgumentVector(arguments);
    pid_ = fork();
    if (pid_ == 0) {
        close(pipeFds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    // Xvfb writes the display number it chose once it accepts connections.
    std::string number;
    const auto deadline = Clock::now() + PATIENCE;
    char buffer[16];
    while (number.find('\n') == std::string::npos && Readable(pipeFds[0], deadline)) {
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        number.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    if (number.find('\n') == std::string::npos) {
        failure_ = "Xvfb did not start";
        Stop();
        return false;
    }
    number_ = std::atoi(number.c_str());
    display_ = ":" + std::to_string(number_);
    return true;
}

void XServer::Stop() { EndProcess(pid_); }

bool Child::Start(const std::vector<std::string>& arguments, const std::string& input) {
    int in[2], out[2];
    if (pipe(in) != 0) return false;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    const std::vector<char*> argv = ArgumentVector(arguments);
    pid_ = fork();
    if (pid_ == 0) {
        const int quiet = open("/dev/null", O_WRONLY);  // xclip chats on its standard error
        dup2(quiet, STDERR_FILENO);
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    output_.clear();  // a program started again is read afresh, not after the last one's lines
    // Small inputs fit the pipe's buffer, so this never blocks.
    [[maybe_unused]] const ssize_t written = input.empty() ? 0 : write(in[1], input.data(), input.size());
    close(in[1]);
    output_fd_ = out[0];
    fcntl(output_fd_, F_SETFL, O_NONBLOCK);
    return pid_ > 0;
}

std::vector<std::string> Child::LinesAfter(std::size_t skipped, std::size_t count) {
    std::vector<std::string> lines;
    Eventually([&] {
        int exitCode = 0;
        Poll(exitCode);
        lines.clear();
        std::istringstream output(output_);
        std::size_t seen = 0;
        for (std::string line; std::getline(output, line);)
            if (++seen > skipped) lines.push_back(line);
        return lines.size() >= count;
    });
    return lines;
}

bool Child::Poll(int& exitCode) {
    char buffer[4096];
    ssize_t got;
    while (output_fd_ >= 0 && (got = read(output_fd_, buffer, sizeof buffer)) > 0)
        output_.append(buffer, static_cast<std::size_t>(got));
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    while (output_fd_ >= 0 && (got = read(output_fd_, buffer, sizeof buffer)) > 0)
        output_.append(buffer, static_cast<std::size_t>(got));
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

bool Child::Finish(int& exitCode) {
    return Eventually([&] { return Poll(exitCode); });
}

void Child::Kill() {
    EndProcess(pid_);
    if (output_fd_ >= 0) close(output_fd_);
    output_fd_ = -1;
}

bool Succeeds(const std::vector<std::string>& arguments) {
    Child child;
    int exitCode = -1;
    return child.Start(arguments) && child.Finish(exitCode) && exitCode == 0;
}

int BindToSpareKey(::Display* connection, const std::vector<unsigned long>& symbols) {
    int low = 0, high = 0, perKey = 0;
    XDisplayKeycodes(connection, &low, &high);
    KeySym* map = XGetKeyboardMapping(connection, static_cast<KeyCode>(low), high - low + 1, &perKey);
    int spare = 0;
    for (int code = high; code >= low && !spare; --code) {
        bool empty = true;
        for (int level = 0; level < perKey; ++level) empty &= map[(code - low) * perKey + level] == NoSymbol;
        if (empty) spare = code;
    }
    XFree(map);
    if (!spare || symbols.empty()) return 0;
    std::vector<KeySym> levels(symbols.begin(), symbols.end());
    XChangeKeyboardMapping(connection, spare, static_cast<int>(levels.size()), levels.data(), 1);
    XSync(connection, False);
    return spare;
}

bool SendCloseBox(const std::string& display, unsigned long window) {
    ::Display* connection = XOpenDisplay(display.c_str());
    if (!connection) return false;
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(connection, window, False, NoEventMask, &message) != 0;
    XSync(connection, False);
    XCloseDisplay(connection);
    return sent;
}

paint::Surface WindowPixels(::Display* connection, unsigned long window, const paint::Rect& r) {
    XImage* image = XGetImage(connection, window, r.left, r.top, static_cast<unsigned>(r.Width()),
                              static_cast<unsigned>(r.Height()), AllPlanes, ZPixmap);
    if (!image) return {};
    paint::Surface pixels(r.Width(), r.Height());
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x)
            pixels.Row(y)[x] = static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

paint::Surface ScreenPixels(::Display* connection, int width, int height) {
    return WindowPixels(connection, DefaultRootWindow(connection), {0, 0, width, height});
}

unsigned long PixelOf(::Display* connection, unsigned long window, int x, int y) {
    const paint::Surface pixel = WindowPixels(connection, window, {x, y, x + 1, y + 1});
    return pixel.Width() == 1 ? pixel.Pixel(0, 0) : 0xDEADBEEF;
}

}  // namespace x11_test
