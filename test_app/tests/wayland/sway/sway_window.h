// The built program on sway, for the tests that use it as a person would: one sway for the
// suite (HeadlessSway), the program started afresh for each test as sway's client, found by its
// app id in sway's tree, and a headless twin of the dialog whose picture the window must show:
// its client area while sway draws the caption, the whole window while the program does.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "headless_sway.h"
#include "paint/png_writer.h"
#include "resources/resource.h"
#include "test_app/spin_test_dlg.h"
#include "test_app/tests/program_pictures.h"
#include "testing/headless_desktop.h"

namespace sway_test {

using x11_test::Child;
using x11_test::Eventually;

using program_test::Program;
using program_test::SamePixels;

inline paint::Surface Cut(const paint::Surface& from, const paint::Rect& part) {
    paint::Surface pixels(part.Width(), part.Height());
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x) {
            const int fx = part.left + x, fy = part.top + y;
            const bool inside = fx >= 0 && fy >= 0 && fx < from.Width() && fy < from.Height();
            pixels.Row(y)[x] = inside ? from.Pixel(fx, fy) : 0xFF000000u;
        }
    return pixels;
}

// One sway for the suite, the program afresh for each test, and a twin of the dialog whose
// client area the window must show.
class SwayWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sway = new HeadlessSway;
        started = sway->Start({Program(), VIRTUAL_POINTER, INPUT_METHOD});
        setenv("VELMORIN_BACKEND", "wayland", 1);
    }
    static void TearDownTestSuite() {
        delete sway;
        sway = nullptr;
    }

    void SetUp() override {
        if (!started && !x11_test::Succeeds({"sh", "-c", "command -v sway"}))
            GTEST_SKIP() << "sway is not installed (setup.sh test installs it)";
        ASSERT_TRUE(started) << sway->Failure();
        twin.Open<CSpinTestDlg>();
        setenv("VELMORIN_ECHO_CONTROL", std::to_string(IDC_VALUE).c_str(), 1);
        const bool opened = program.Start(sway->Client({"sh", "-c", "exec \"$0\" 2>&1", Program()}));
        unsetenv("VELMORIN_ECHO_CONTROL");
        ASSERT_TRUE(opened);
        if (!Eventually([&] { return sway->FindView("velmorin", view) && SamePixels(Seen(), Twin()); })) {
            int status = 0;
            program.Poll(status);
            FAIL() << "no window as the twin's client area on sway (" << Saved(sway->Output(), "not-opened")
                   << "); the program says: " << program.Output() << "; sway says: " << sway->Log();
        }
        ASSERT_TRUE(program_test::AwaitOpeningEcho(program, openingLines))
            << "the dialog echoed nothing as it opened";
    }
    void TearDown() override {
        program.Kill();
        if (started) {
            EXPECT_TRUE(Eventually([&] { return !sway->FindView("velmorin", view); }));
        }
    }

    std::string Saved(const paint::Surface& picture, const std::string& name) {
        std::filesystem::create_directories(SCREENSHOT_DIR);
        const std::string path = std::string(SCREENSHOT_DIR) + "/sway-" + name + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
        paint::WritePng(picture, path);
        return path;
    }
    // The window's own surface as sway shows it.
    paint::Surface Seen() { return Cut(sway->Output(), view.content); }
    // The twin's client area: what is left of the dialog when the window system draws no frame.
    paint::Rect TwinClient() const {
        RECT window{}, client{};
        GetWindowRect(twin.Dialog(), &window);
        GetClientRect(twin.Dialog(), &client);
        POINT corner{0, 0};
        ClientToScreen(twin.Dialog(), &corner);
        return paint::Rect::FromSize(corner.x - window.left, corner.y - window.top, client.right,
                                     client.bottom);
    }
    // The twin's picture the window must show: its client area while sway draws the caption,
    // else the whole window with the window system's own.
    paint::Surface Twin() {
        twin.Settle();
        return ownCaption ? twin.Backend().Pixels() : Cut(twin.Backend().Pixels(), TwinClient());
    }
    // The window shows the twin's client area in either phase of the caret's blinking.
    void ExpectShowsTwin(const std::string& name) {
        paint::Surface seen, expected;
        EXPECT_TRUE(program_test::ShowsTwin(
            twin, [&] { return Twin(); }, [&] { return Seen(); }, seen, expected))
            << "the window is not the twin's client area: " << Saved(seen, name) << " against "
            << Saved(expected, "twin-" + name);
    }
    // A point of the twin's screen on sway's output, where the window shows the twin's picture.
    paint::Point OnOutput(paint::Point screen) const {
        RECT window{};
        GetWindowRect(twin.Dialog(), &window);
        const paint::Rect client = TwinClient();
        const int left = ownCaption ? window.left : window.left + client.left;
        const int top = ownCaption ? window.top : window.top + client.top;
        return {view.content.left + screen.x - left, view.content.top + screen.y - top};
    }
    paint::Point CentreOf(UINT id) const {
        const paint::Rect r = twin.ScreenRectOf(id);
        return OnOutput({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    void ClickOn(UINT id) {
        ASSERT_TRUE(sway->PointTo(CentreOf(id)) && sway->Click());
        twin.Click(id);
    }
    std::vector<std::string> Echoed(std::size_t count) { return program.LinesAfter(openingLines, count); }
    int Ended() { return program_test::Ended(program); }

    inline static HeadlessSway* sway = nullptr;
    inline static bool started = false;
    HeadlessDesktop twin;
    Child program;
    HeadlessSway::View view;
    std::size_t openingLines = 0;
    bool ownCaption = false;  // the compositor left the caption to the program
};

}  // namespace sway_test
