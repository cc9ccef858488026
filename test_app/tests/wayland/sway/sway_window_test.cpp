// The dialog on sway, which offers server-side decorations: the program asks for them, so sway
// draws the caption and the window is the dialog's client area alone, the headless twin's; its
// title and app id as sway's tree has them; keys and clicks as on any compositor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "headless_sway.h"
#include "test_app/tests/program_pictures.h"
#include "paint/png_writer.h"
#include "resources/resource.h"
#include "test_app/spin_test_dlg.h"
#include "testing/headless_desktop.h"

namespace sway_test {
namespace {

using x11_test::Child;
using x11_test::Eventually;

using program_test::Program;
using program_test::SamePixels;

paint::Surface Cut(const paint::Surface& from, const paint::Rect& part) {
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
        started = sway->Start({Program(), VIRTUAL_POINTER});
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
        ASSERT_TRUE(Eventually([&] {
            int status = 0;
            program.Poll(status);
            return !program.Output().empty();
        })) << "the dialog echoed nothing as it opened";
        openingLines =
            static_cast<std::size_t>(std::count(program.Output().begin(), program.Output().end(), '\n'));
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
    int Ended() {
        int status = -1;
        if (!Eventually([&] { return program.Poll(status); })) return -1;
        return status;
    }

    inline static HeadlessSway* sway = nullptr;
    inline static bool started = false;
    HeadlessDesktop twin;
    Child program;
    HeadlessSway::View view;
    std::size_t openingLines = 0;
    bool ownCaption = false;  // the compositor left the caption to the program
};

// sway draws the caption above the window, which is the twin's client area to the pixel, titled
// with the dialog's caption and known by the desktop file's id.
TEST_F(SwayWindowTest, SwayDrawsTheCaptionAndTheWindowIsTheClientArea) {
    ExpectShowsTwin("opened");
    const paint::Rect client = TwinClient();
    EXPECT_EQ(view.content.Width(), client.Width());
    EXPECT_EQ(view.content.Height(), client.Height());
    EXPECT_GT(view.content.top - view.frame.top, 0) << "sway drew no caption above the window";
    char title[256] = {};
    GetWindowText(twin.Dialog(), title, sizeof title);
    EXPECT_EQ(view.title, title);
}

TEST_F(SwayWindowTest, KeysAndClicksReachTheDialog) {
    ClickOn(IDC_LOWER);
    ASSERT_TRUE(sway->Type({"-M", "ctrl", "a", "-m", "ctrl", "-k", "minus", "1"}));
    twin.SelectAll();
    twin.Keys("-1");
    ASSERT_TRUE(sway->Type({"-k", "Tab", "-M", "ctrl", "a", "-m", "ctrl", "2"}));
    twin.Key(VK_TAB);
    twin.SelectAll();
    twin.Keys("2");
    ExpectShowsTwin("typed");

    const paint::Point up = OnOutput(twin.ArrowPoint(IDC_SPIN, Arrow::Up));
    ASSERT_TRUE(sway->PointTo(up) && sway->Click());
    twin.ClickArrow(IDC_SPIN, Arrow::Up);
    EXPECT_EQ(Echoed(1), std::vector<std::string>{"0.550"});
    ASSERT_TRUE(sway->PointTo(CentreOf(IDC_VALUE)) && sway->Click(5));
    EXPECT_EQ(Echoed(2), (std::vector<std::string>{"0.550", "0.500"}));
}

// sway's border command changes its answer while the window is shown: with client-side
// decorations the window system draws its own caption round the same client area, and the window
// grows by it; with sway's again it goes.
TEST_F(SwayWindowTest, TheOwnCaptionReturnsWhenSwayLeavesItToTheProgram) {
    ASSERT_FALSE(sway->Message({"[app_id=velmorin] border csd"}).empty());
    ownCaption = true;
    RECT window{};
    GetWindowRect(twin.Dialog(), &window);
    ASSERT_TRUE(Eventually([&] {
        return sway->FindView("velmorin", view) && view.content.Width() == window.right - window.left &&
               view.content.Height() == window.bottom - window.top;
    })) << "the window is "
        << view.content.Width() << " x " << view.content.Height();
    EXPECT_EQ(view.frame.top, view.content.top) << "sway still draws a caption";
    ExpectShowsTwin("own-caption");
    ClickOn(IDC_USE_FORMAT);
    ExpectShowsTwin("own-caption-format-chosen");

    ASSERT_FALSE(sway->Message({"[app_id=velmorin] border normal"}).empty());
    ownCaption = false;
    const paint::Rect client = TwinClient();
    ASSERT_TRUE(Eventually([&] {
        return sway->FindView("velmorin", view) && view.content.Width() == client.Width() &&
               view.content.Height() == client.Height();
    }));
    ExpectShowsTwin("sways-caption-again");
}

// sway's way to close a window (its kill command, as its caption's keys use) and Escape both end
// the program with status 0.
TEST_F(SwayWindowTest, ClosedBySwayOrEscapeTheProgramEnds) {
    ASSERT_FALSE(sway->Message({"[app_id=velmorin] kill"}).empty());
    EXPECT_EQ(Ended(), 0) << program.Output();

    ASSERT_TRUE(Eventually([&] { return !sway->FindView("velmorin", view); }));
    ASSERT_TRUE(program.Start(sway->Client({"sh", "-c", "exec \"$0\" 2>&1", Program()})));
    // Once it shows the twin's picture it has the keyboard: the value's text shows selected.
    ASSERT_TRUE(Eventually([&] { return sway->FindView("velmorin", view) && SamePixels(Seen(), Twin()); }));
    ASSERT_TRUE(sway->Type({"-k", "Escape"}));
    EXPECT_EQ(Ended(), 0);
}

}  // namespace
}  // namespace sway_test
