// The built program in a native Wayland window, for the tests that use it as a person would:
// weston nested in an Xvfb of the suite's own (its socket and runtime folder the suite's alone),
// the program started afresh for each test, xdotool's keys and clicks on weston's X window, and
// the Xvfb's pixels, where weston composites the program's window.
#pragma once

#include <gtest/gtest.h>

#include "backends/x11/tests/x_test_server.h"
#include "paint/png_writer.h"
#include "paint/surface.h"
#include "resources/resource.h"
#include "test_app/spin_test_dlg.h"
#include "test_app/tests/program_pictures.h"
#include "testing/headless_desktop.h"

// Xlib's headers after ours, whose names (Window, None, ...) its macros and types would hit.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace wayland_test {

using x11_test::Child;
using x11_test::Eventually;
using x11_test::PATIENCE;
using x11_test::Succeeds;
using x11_test::XServer;

// weston's output within the Xvfb, in its units (pixels at scale 1); the Xvfb's screen is larger
// so that the pointer can leave it and enter again (weston follows the X pointer only from its
// first entry).
constexpr int OUTPUT_UNITS_WIDE = 800, OUTPUT_UNITS_HIGH = 600;
constexpr std::uint32_t BACKGROUND = 0x203040;  // weston's background, as its configuration says
constexpr int CURSOR_SIDE = 40;                 // what weston's pointer may cover at scale 1

using program_test::Program;

// weston on its X11 backend in an Xvfb: its desktop shell without a panel, no animations,
// pixman's exact pixels, the keyboard's repeat known; it runs as root with a configuration of
// the test's own and no standard input.
class NestedWeston {
public:
    ~NestedWeston() { Stop(); }

    // secondScale: a second output of that scale, right of the first on weston's desktop and
    // beside it, OUTPUT_GAP pixels on, on the Xvfb's screen; 0 for none.
    bool Start(int scale, int secondScale = 0) {
        scale_ = scale;
        second_ = secondScale;
        const int width = Width(), height = Height();
        char folder[] = "/tmp/velmorin-wayland-XXXXXX";
        if (!mkdtemp(folder)) return Fail("no runtime folder");
        runtime_ = folder;  // mkdtemp makes it 0700, as XDG_RUNTIME_DIR must be
        if (!xvfb_.Start(std::to_string(width + 100) + "x" + std::to_string(height + 100) + "x24"))
            return Fail(xvfb_.Failure());
        socket_ = "velmorin-test-" + std::to_string(getpid()) + "-" + std::to_string(xvfb_.Number());
        std::ofstream(runtime_ + "/weston.ini")
            << "[core]\nidle-time=0\n"
               "[shell]\npanel-position=none\nbackground-color=0xff203040\n"
               "locking=false\nanimation=none\nstartup-animation=none\n"
               "[keyboard]\nrepeat-rate=40\nrepeat-delay=400\n"
            << (second_ ? "[output]\nname=X1\nscale=" + std::to_string(scale) +
                              "\n[output]\nname=X2\nscale=" + std::to_string(second_) + "\n"
                        : "");
        setenv("DISPLAY", xvfb_.Display().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        if (!weston_.Start({"weston", "--backend=x11-backend.so", "--socket=" + socket_, "--use-pixman",
                            "--width=" + std::to_string(OUTPUT_UNITS_WIDE),
                            "--height=" + std::to_string(OUTPUT_UNITS_HIGH),
                            second_ ? "--output-count=2" : "--scale=" + std::to_string(scale),
                            "--config=" + runtime_ + "/weston.ini", "--log=" + runtime_ + "/weston.log"}))
            return Fail("weston did not start");
        if (!Eventually([&] { return std::filesystem::exists(runtime_ + "/" + socket_); }))
            return Fail("weston made no socket; its log: " + Log());
        setenv("WAYLAND_DISPLAY", socket_.c_str(), 1);
        observer_ = XOpenDisplay(xvfb_.Display().c_str());
        if (!observer_) return Fail("no connection to the Xvfb");
        if (second_ && !Eventually([&] { return MoveSecondOutput(); }))
            return Fail("the second output's window never showed");
        return true;
    }
    void Stop() {
        if (observer_) XCloseDisplay(observer_);
        observer_ = nullptr;
        weston_.Kill();
        xvfb_.Stop();
        if (!runtime_.empty()) std::filesystem::remove_all(runtime_);
        runtime_.clear();
    }
    // Ends weston at once, as a crash would.
    void Crash() { kill(weston_.Pid(), SIGKILL); }

    // weston's output as the Xvfb shows it.
    paint::Surface Output() const { return x11_test::ScreenPixels(observer_, Width(), Height()); }
    std::string Log() const {
        std::ifstream file(runtime_ + "/weston.log");
        return {std::istreambuf_iterator<char>(file), {}};
    }
    const std::string& Failure() const { return failure_; }
    // The outputs' pixels on the Xvfb's screen, and each output's place there.
    int Width() const { return OutputRect(second_ ? 1 : 0).right; }
    int Height() const { return OUTPUT_UNITS_HIGH * std::max(scale_, second_); }
    paint::Rect OutputRect(int output) const {
        const int firstWide = OUTPUT_UNITS_WIDE * scale_;
        if (output == 0) return paint::Rect::FromSize(0, 0, firstWide, OUTPUT_UNITS_HIGH * scale_);
        return paint::Rect::FromSize(firstWide + OUTPUT_GAP, 0, OUTPUT_UNITS_WIDE * second_,
                                     OUTPUT_UNITS_HIGH * second_);
    }
    int Scale(int output = 0) const { return output == 0 ? scale_ : second_; }
    static constexpr int OUTPUT_GAP = 20;

private:
    // weston opens each output's window at the screen's corner: the second, told by its size,
    // goes beside the first.
    bool MoveSecondOutput() {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(observer_, DefaultRootWindow(observer_), &root, &parent, &children, &count))
            return false;
        const paint::Rect wanted = OutputRect(1);
        bool moved = false;
        for (unsigned i = 0; i < count && !moved; ++i) {
            XWindowAttributes window;
            if (XGetWindowAttributes(observer_, children[i], &window) && window.map_state == IsViewable &&
                window.width == wanted.Width() && window.height == wanted.Height()) {
                XMoveWindow(observer_, children[i], wanted.left, wanted.top);
                moved = true;
            }
        }
        if (children) XFree(children);
        XSync(observer_, False);
        return moved;
    }
    bool Fail(const std::string& why) {
        failure_ = why;
        return false;
    }
    XServer xvfb_;
    Child weston_;
    std::string runtime_, socket_, failure_;
    Display* observer_ = nullptr;
    int scale_ = 1, second_ = 0;
};

// Each test starts the program afresh, finds its window on weston's output, and may do each
// action also on a headless twin of the dialog, whose picture the window must show.
class CompositorWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        compositor = new NestedWeston;
        if (!compositor->Start(scale)) return;
        setenv("VELMORIN_BACKEND", "wayland", 1);  // never the Xvfb, which DISPLAY names for xdotool
        setenv("VELMORIN_ECHO_CONTROL", std::to_string(IDC_VALUE).c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete compositor;
        compositor = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(compositor->Failure().empty()) << compositor->Failure();
        // weston draws its pointer where it last was, and follows the X pointer only once it
        // entered weston's window: it enters again, to the output's corner, where it covers
        // almost nothing.
        pointer = {compositor->Width() - 1, compositor->Height() - 1};
        ASSERT_TRUE(Eventually([&] {
            return Succeeds({"xdotool", "mousemove", std::to_string(compositor->Width() + 50),
                             std::to_string(compositor->Height() + 50), "mousemove",
                             std::to_string(pointer.x), std::to_string(pointer.y)}) &&
                   Empty();
        })) << "weston's output shows more than its background and its pointer in the corner: "
            << Saved(compositor->Output(), "not-empty");
        unsetenv("VELMORIN_ECHO_CONTROL");  // the twin in this process would echo too
        twin.Open<CSpinTestDlg>();
        setenv("VELMORIN_ECHO_CONTROL", std::to_string(IDC_VALUE).c_str(), 1);
        // The program's standard error with its output: what it says when it ends counts.
        ASSERT_TRUE(program.Start({"sh", "-c", "exec \"$0\" 2>&1", Program()}));
        // The first frame is there once the whole window, as the twin paints it, is.
        if (!Eventually([&] { return Found() && Same(Seen(), Twin()); })) {
            std::filesystem::create_directories(SCREENSHOT_DIR);
            const std::string picture = std::string(SCREENSHOT_DIR) + "/wayland-not-opened-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                        ".png";
            paint::WritePng(compositor->Output(), picture);
            int exitCode = 0;
            program.Poll(exitCode);
            FAIL() << "no window as the twin's on weston's output (" << picture
                   << "); the program says: " << program.Output() << "; weston says: " << compositor->Log();
        }
        ASSERT_TRUE(program_test::AwaitOpeningEcho(program, openingLines))
            << "the dialog echoed nothing as it opened";
    }
    void TearDown() override {
        program.Kill();
        // The next test finds its window alone on the output.
        EXPECT_TRUE(Eventually([&] { return !Found(); })) << "the window outlived the program";
    }

    // Writes the picture into the screenshot folder under that name; says where.
    std::string Saved(const paint::Surface& picture, const std::string& name) {
        std::filesystem::create_directories(SCREENSHOT_DIR);
        const std::string path = std::string(SCREENSHOT_DIR) + "/wayland-" + name + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
        paint::WritePng(picture, path);
        return path;
    }
    // Whether the output shows only its background, but for the pointer.
    bool Empty() { return Empty(compositor->Output()); }
    bool Empty(const paint::Surface& output) {
        for (int y = 0; y < output.Height(); ++y)
            for (int x = 0; x < output.Width(); ++x)
                if (output.Pixel(x, y) != BACKGROUND && !UnderPointer(x, y)) return false;
        return output.Width() > 0;
    }
    // The window's rectangle on the output: what is not background, outside the pointer.
    bool Found() { return Found(compositor->Output()); }
    bool Found(const paint::Surface& output) {
        paint::Rect box;
        for (int y = 0; y < output.Height(); ++y)
            for (int x = 0; x < output.Width(); ++x)
                if (output.Pixel(x, y) != BACKGROUND && !UnderPointer(x, y))
                    box = box.Union(paint::Rect::FromSize(x, y, 1, 1));
        // A side the scale does not divide is padded transparent: the window is the twin's size.
        const paint::Size size = twin.Backend().Pixels().Extent();
        if (box.Width() != size.width || box.Height() != size.height) return false;
        origin = {box.left, box.top};
        return true;
    }
    bool UnderPointer(int x, int y) const {
        const int side = CURSOR_SIDE * compositor->Scale(), before = 4 * compositor->Scale();
        return x >= pointer.x - before && x < pointer.x + side && y >= pointer.y - before &&
               y < pointer.y + side;
    }
    // The window as weston shows it, and the twin's, each with the pointer's spot blanked.
    paint::Surface Seen() { return Seen(compositor->Output()); }
    paint::Surface Seen(const paint::Surface& output) {
        const paint::Size size = twin.Backend().Pixels().Extent();
        paint::Surface pixels(size.width, size.height);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const int ox = origin.x + x, oy = origin.y + y;
                const bool inside = ox >= 0 && oy >= 0 && ox < output.Width() && oy < output.Height();
                pixels.Row(y)[x] = !inside ? 0xFF000000u : UnderPointer(ox, oy) ? 0 : output.Pixel(ox, oy);
            }
        return pixels;
    }
    paint::Surface Twin() {
        twin.Settle();
        paint::Surface pixels = twin.Backend().Pixels();
        for (int y = 0; y < pixels.Height(); ++y)
            for (int x = 0; x < pixels.Width(); ++x)
                if (UnderPointer(origin.x + x, origin.y + y)) pixels.Row(y)[x] = 0;
        return pixels;
    }
    static bool Same(const paint::Surface& a, const paint::Surface& b) {
        return program_test::SamePixels(a, b);
    }

    // The window shows the twin's picture, in either phase of the caret's blinking; on a
    // mismatch both pictures go to the screenshot folder under that name.
    void ExpectShowsTwin(const std::string& name) {
        paint::Surface seen, caretOn;
        const bool same = program_test::ShowsTwin(
            twin, [&] { return Twin(); }, [&] { return Seen(); }, seen, caretOn);
        if (!same) {
            std::filesystem::create_directories(SCREENSHOT_DIR);
            paint::WritePng(seen, std::string(SCREENSHOT_DIR) + "/wayland-" + name + ".png");
            paint::WritePng(caretOn, std::string(SCREENSHOT_DIR) + "/wayland-twin-" + name + ".png");
        }
        EXPECT_TRUE(same) << "the window is not the twin's picture (" << name << "); see " << SCREENSHOT_DIR;
    }

    // Window points (the twin's device, the whole window) to the output, where xdotool acts.
    std::vector<std::string> MoveTo(paint::Point at) {
        pointer = {origin.x + at.x, origin.y + at.y};
        return {"mousemove", std::to_string(pointer.x), std::to_string(pointer.y)};
    }
    bool Do(std::vector<std::string> command) {
        command.insert(command.begin(), "xdotool");
        return Succeeds(command);
    }
    // A press and release at a window point, after the move has reached weston on its own.
    bool Click(paint::Point at, const char* button = "1") {
        return Do(MoveTo(at)) && Do({"mousedown", button, "mouseup", button});
    }
    // The twin's screen points in its window, which weston's output shows at origin.
    paint::Point InWindow(paint::Point screen) const {
        RECT window{};
        GetWindowRect(twin.Dialog(), &window);
        return {screen.x - window.left, screen.y - window.top};
    }
    paint::Point WindowPointOf(UINT id) const {
        const paint::Rect r = twin.ScreenRectOf(id);
        return InWindow({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    // The middle of the window system's caption, or of its close box, as the twin tests them.
    paint::Point WindowPointWhere(LRESULT hit) const {
        RECT window{};
        GetWindowRect(twin.Dialog(), &window);
        paint::Rect found;
        for (int y = window.top; y < window.bottom && y < window.top + 40; ++y)
            for (int x = window.left; x < window.right; ++x)
                if (SendMessage(twin.Dialog(), WM_NCHITTEST, 0,
                                MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y))) == hit)
                    found = found.Union(paint::Rect::FromSize(x, y, 1, 1));
        return InWindow({(found.left + found.right) / 2, (found.top + found.bottom) / 2});
    }
    void ClickOn(UINT id) {
        ASSERT_TRUE(Click(WindowPointOf(id)));
        twin.Click(id);
    }
    void ClickArrow(Arrow arrow) {
        ASSERT_TRUE(Click(InWindow(twin.ArrowPoint(IDC_SPIN, arrow))));
        twin.ClickArrow(IDC_SPIN, arrow);
    }
    bool Keys(std::initializer_list<const char*> keys) {
        std::vector<std::string> command = {"key"};
        command.insert(command.end(), keys.begin(), keys.end());
        return Do(command);
    }

    // The value edit's texts the program echoed since it opened, once there are count of them.
    std::vector<std::string> Echoed(std::size_t count) { return program.LinesAfter(openingLines, count); }
    int Ended() { return program_test::Ended(program); }

    inline static NestedWeston* compositor = nullptr;
    inline static int scale = 1;  // the next suite's output scale, and its twin's
    static HeadlessOptions TwinOptions() {
        HeadlessOptions options;
        options.dotsPerInch = 96 * scale;  // as the program draws at the output's scale
        return options;
    }
    HeadlessDesktop twin{TwinOptions()};
    Child program;
    paint::Point origin;   // the window's corner on the output
    paint::Point pointer;  // where weston last drew its pointer
    std::size_t openingLines = 0;
};

}  // namespace wayland_test
