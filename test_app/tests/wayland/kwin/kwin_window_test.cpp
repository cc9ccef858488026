// The dialog on KWin at scale 1.5, which KWin offers as a fractional scale: drawn at 144 dpi into
// a buffer of the rounded size, shown through a viewport pixel for pixel as the twin at 144 dpi
// paints it, and its clicks where they fall at that density. KWin draws the caption (it agrees
// to server-side decorations), and without its decoration theme installed it draws none.
#include <gtest/gtest.h>

#include "backends/x11/tests/x_test_server.h"
#include "paint/png_writer.h"
#include "resources/resource.h"
#include "test_app/spin_test_dlg.h"
#include "test_app/tests/program_pictures.h"
#include "testing/headless_desktop.h"

// Xlib's headers after ours, whose names (Window, None, ...) its macros and types would hit.
#include <X11/Xlib.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using x11_test::Child;
using x11_test::Eventually;
using x11_test::Succeeds;

constexpr int SCREEN_WIDE = 1200, SCREEN_HIGH = 900;  // KWin's window is the Xvfb's whole screen
constexpr std::uint32_t BACKGROUND = 0x000000;        // KWin's, with no desktop shell

// KWin on its X11 backend in an Xvfb, compositing with QPainter (there is no GPU), on a
// socket and in a runtime folder of the test's own. Debian's kwin_wayland carries a file
// capability that a container may not grant: the copy the test runs has none, and needs none.
class NestedKwin {
public:
    ~NestedKwin() {
        if (observer_) XCloseDisplay(observer_);
        kwin_.Kill();
        xvfb_.Stop();
        if (!runtime_.empty()) std::filesystem::remove_all(runtime_);
    }
    bool Start() {
        char folder[] = "/tmp/velmorin-kwin-XXXXXX";
        if (!mkdtemp(folder)) return Fail("no runtime folder");
        runtime_ = folder;
        std::error_code error;
        std::filesystem::copy_file("/usr/bin/kwin_wayland", runtime_ + "/kwin_wayland", error);
        if (error)
            return Fail("no /usr/bin/kwin_wayland (Debian's kwin-wayland) to copy: " + error.message());
        std::filesystem::permissions(runtime_ + "/kwin_wayland", std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
        if (!xvfb_.Start(std::to_string(SCREEN_WIDE) + "x" + std::to_string(SCREEN_HIGH) + "x24"))
            return Fail(xvfb_.Failure());
        socket_ = "velmorin-kwin-" + std::to_string(getpid());
        setenv("DISPLAY", xvfb_.Display().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        setenv("KWIN_COMPOSE", "Q", 1);
        if (!kwin_.Start({runtime_ + "/kwin_wayland", "--x11-display", xvfb_.Display(), "--socket", socket_,
                          "--scale", "1.5", "--width", std::to_string(SCREEN_WIDE * 2 / 3), "--height",
                          std::to_string(SCREEN_HIGH * 2 / 3)}))
            return Fail("KWin did not start");
        if (!Eventually([&] { return std::filesystem::exists(runtime_ + "/" + socket_); }))
            return Fail("KWin made no socket; it says: " + kwin_.Output());
        setenv("WAYLAND_DISPLAY", socket_.c_str(), 1);
        observer_ = XOpenDisplay(xvfb_.Display().c_str());
        return observer_ != nullptr || Fail("no connection to the Xvfb");
    }
    paint::Surface Screen() const { return x11_test::ScreenPixels(observer_, SCREEN_WIDE, SCREEN_HIGH); }
    const std::string& Failure() const { return failure_; }

private:
    bool Fail(const std::string& why) {
        failure_ = why;
        return false;
    }
    x11_test::XServer xvfb_;
    Child kwin_;
    std::string runtime_, socket_, failure_;
    Display* observer_ = nullptr;
};

class KwinWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        compositor = new NestedKwin;
        compositor->Start();
        setenv("VELMORIN_BACKEND", "wayland", 1);
    }
    static void TearDownTestSuite() {
        delete compositor;
        compositor = nullptr;
    }
    static HeadlessOptions TwinOptions() {
        HeadlessOptions options;
        options.dotsPerInch = 144;
        options.windowManagerFrame = true;  // KWin's decorations
        return options;
    }
    void SetUp() override {
        ASSERT_TRUE(compositor->Failure().empty()) << compositor->Failure();
        // The pointer in the screen's corner, where KWin draws it out of the window's way.
        ASSERT_TRUE(Succeeds(
            {"xdotool", "mousemove", std::to_string(SCREEN_WIDE - 1), std::to_string(SCREEN_HIGH - 1)}));
        twin.Open<CSpinTestDlg>();
        InputEvent focus;
        focus.kind = InputKind::FocusGained;  // KWin gives the new window the keyboard
        twin.Backend().Push(focus);
        setenv("VELMORIN_ECHO_CONTROL", std::to_string(IDC_VALUE).c_str(), 1);
        ASSERT_TRUE(program.Start({"sh", "-c", "exec \"$0\" 2>&1", program_test::Program()}));
    }
    void TearDown() override { program.Kill(); }

    // The window's pixels: the box of what is not KWin's black, outside the pointer's corner.
    bool Find(const paint::Surface& screen, paint::Surface& window) {
        paint::Rect box;
        for (int y = 0; y < SCREEN_HIGH - 64; ++y)
            for (int x = 0; x < SCREEN_WIDE - 64; ++x)
                if (screen.Pixel(x, y) != BACKGROUND) box = box.Union(paint::Rect::FromSize(x, y, 1, 1));
        if (box.IsEmpty()) return false;
        origin = {box.left, box.top};
        window = paint::Surface(box.Width(), box.Height());
        for (int y = 0; y < box.Height(); ++y)
            for (int x = 0; x < box.Width(); ++x) window.Row(y)[x] = screen.Pixel(box.left + x, box.top + y);
        return true;
    }
    std::string Saved(const paint::Surface& picture, const std::string& name) {
        std::filesystem::create_directories(SCREENSHOT_DIR);
        const std::string path = std::string(SCREENSHOT_DIR) + "/kwin-" + name + ".png";
        paint::WritePng(picture, path);
        return path;
    }

    inline static NestedKwin* compositor = nullptr;
    HeadlessDesktop twin{TwinOptions()};
    Child program;
    paint::Point origin;
};

TEST_F(KwinWindowTest, DrawsAtTheFractionalScaleAndTakesItsClicks) {
    paint::Surface seen, expected;
    const auto look = [&] {
        paint::Surface window;
        Find(compositor->Screen(), window);
        return window;
    };
    const auto picture = [&] {
        twin.Settle();
        return twin.Backend().Pixels();
    };
    EXPECT_TRUE(program_test::ShowsTwin(twin, picture, look, seen, expected))
        << "the window is not the twin's at 144 dpi: " << Saved(compositor->Screen(), "screen")
        << ", the twin's " << Saved(expected, "twin") << "; the program says: " << program.Output();
    std::size_t opening = 0;
    ASSERT_TRUE(program_test::AwaitOpeningEcho(program, opening));
    const paint::Point arrow = twin.ArrowPoint(IDC_SPIN, Arrow::Up);
    ASSERT_TRUE(Succeeds({"xdotool", "mousemove", std::to_string(origin.x + arrow.x),
                          std::to_string(origin.y + arrow.y), "click", "1"}));
    EXPECT_EQ(program.LinesAfter(opening, 1), std::vector<std::string>{"0.550"});
}

}  // namespace
