// What a person sees in the real window: each action done both to the program under Xvfb (with
// xdotool) and to a twin of its dialog on the headless desktop, after which the value edit's
// pixels on the X screen must be those the headless backend paints for the same state. Both draw
// through the same code with the same fonts, so any difference is a fault of one of them.
#include "testing/headless_desktop.h"
#include "test_app/spin_test_dlg.h"
#include "paint/png_writer.h"
#include "testing/sanitizers.h"

#include "program_window.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

namespace x11_test {
namespace {

class ProgramScreenTest : public ProgramWindowTest {
protected:
    static void SetUpTestSuite() {
        ProgramWindowTest::SetUpTestSuite();
        // The screen is what counts here; the twin in this process would echo too.
        unsetenv("VELMORIN_ECHO_CONTROL");
    }

    void SetUp() override {
        ProgramWindowTest::SetUp();
        twin.Open<CSpinTestDlg>();
    }

    // A control's rectangle in the dialog's client area, which is the whole X window.
    paint::Rect ClientRectOf(UINT id) const { return Offset(twin.ScreenRectOf(id), ClientOrigin()); }
    paint::Point ClientOrigin() const {
        POINT origin{0, 0};
        ClientToScreen(twin.Dialog(), &origin);
        return {origin.x, origin.y};
    }
    static paint::Rect Offset(paint::Rect r, paint::Point by) {
        return {r.left - by.x, r.top - by.y, r.right - by.x, r.bottom - by.y};
    }

    void ClickOn(UINT id) {
        const paint::Rect r = ClientRectOf(id);
        ASSERT_TRUE(Click((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        twin.Click(id);
    }
    void ClickArrow(Arrow arrow) {
        const paint::Point at = twin.ArrowPoint(IDC_SPIN, arrow), origin = ClientOrigin();
        ASSERT_TRUE(Click(at.x - origin.x, at.y - origin.y));
        twin.ClickArrow(IDC_SPIN, arrow);
    }
    // Ctrl+A and the text over the selection, as typed into the edit with the focus.
    void TypeOverSelection(const char* text) {
        ASSERT_TRUE(Keys({"ctrl+a"}));
        ASSERT_TRUE(Type(text));
        twin.SelectAll();
        twin.Keys(text);
    }

    // The pixels of a client rectangle on the twin's surface, to compare with OnScreen's.
    paint::Surface OnTwin(const paint::Rect& r) {
        twin.Settle();
        const paint::Surface& painted = twin.Backend().Pixels();
        const paint::Point origin = ClientOrigin();
        paint::Surface pixels(r.Width(), r.Height());
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x)
                pixels.Row(y)[x] = painted.Pixel(origin.x + r.left + x, origin.y + r.top + y);
        return pixels;
    }
    static bool Same(const paint::Surface& a, const paint::Surface& b) {
        return program_test::SamePixels(a, b);
    }

    // The value edit shows text, on the twin as its window text and on the X screen as the twin's
    // picture of it, with the caret in either phase of its blinking. On a mismatch both pictures
    // are left in the screenshot folder.
    void ExpectValueShows(const std::string& text, const std::string& name) {
        ASSERT_EQ(twin.WindowText(IDC_VALUE), text);
        EXPECT_TRUE(Shows(ClientRectOf(IDC_VALUE), name))
            << "the value edit on the screen is not the headless picture of \"" << text << "\"; see "
            << SCREENSHOT_DIR << "/x11-" << name << ".png";
    }
    // Whether the client rectangle on the X screen is the twin's, in either phase of the caret.
    bool Shows(const paint::Rect& area, const std::string& name) {
        paint::Surface seen, caretOn;
        const bool same = program_test::ShowsTwin(
            twin, [&] { return OnTwin(area); }, [&] { return OnScreen(area); }, seen, caretOn);
        if (!same) {
            std::filesystem::create_directories(SCREENSHOT_DIR);
            paint::WritePng(seen, std::string(SCREENSHOT_DIR) + "/x11-" + name + ".png");
            paint::WritePng(caretOn, std::string(SCREENSHOT_DIR) + "/headless-" + name + ".png");
        }
        return same;
    }
    paint::Rect Client() const {
        RECT client;
        GetClientRect(twin.Dialog(), &client);
        return {client.left, client.top, client.right, client.bottom};
    }

    // The whole window as a person sees it, for the README.
    void SaveWindow(const std::string& name) {
        std::filesystem::create_directories(SCREENSHOT_DIR);
        const paint::Surface all = OnScreen(Client());
        EXPECT_TRUE(paint::WritePng(all, std::string(SCREENSHOT_DIR) + "/" + name + ".png"));
    }

    static HeadlessOptions TwinOptions() {
        HeadlessOptions options;
        options.dotsPerInch = twinDotsPerInch;
        return options;
    }

    inline static int twinDotsPerInch = 96;  // the next suite's text scaling, the program's too
    HeadlessDesktop twin{TwinOptions()};
};

// The test settings' walk: one step up, one decimal and back to three, trimming, and the print
// format chosen, each edit a click and a keystroke over the selection.
TEST_F(ProgramScreenTest, EachEditShowsInTheValueAsThePersonMakesIt) {
    ExpectValueShows("0.500", "opened");
    ClickArrow(Arrow::Up);
    ExpectValueShows("0.550", "up");
    ClickOn(IDC_DECIMALS);
    TypeOverSelection("1");
    ExpectValueShows("0.6", "one-decimal");
    TypeOverSelection("3");
    ExpectValueShows("0.600", "three-decimals");
    ClickOn(IDC_TRIM_ZEROS);
    ExpectValueShows("0.6", "trimmed");
    ClickOn(IDC_USE_FORMAT);
    ExpectValueShows("6.000000e-01", "print-format");
}

// The README's pictures: the dialog as it opens, and after a wider range, a coarser step, one
// step up and a print format of the person's own.
TEST_F(ProgramScreenTest, ScreenshotsOfTheOpenedAndTheEditedDialog) {
    ExpectValueShows("0.500", "opened");
    SaveWindow("velmorin-opened");
    ClickOn(IDC_LOWER);
    TypeOverSelection("-1");
    ClickOn(IDC_STEP);
    TypeOverSelection("0.25");
    ClickArrow(Arrow::Up);
    ClickOn(IDC_USE_FORMAT);
    ClickOn(IDC_PRINT_FORMAT);
    TypeOverSelection("%.2e");
    ExpectValueShows("7.50e-01", "edited");
    SaveWindow("velmorin-edited");
}

// Characters the dialog's face lacks, typed as a person types them: each is drawn from another
// face, the mark over its letter, exactly as the headless backend draws them.
TEST_F(ProgramScreenTest, CharactersOfOtherScriptsAreDrawn) {
    const char* typed = "\xE4\xB8\xAD e\xCC\x81 \xD7\xA9\xD7\x9C \xE2\x98\xBA";  // 中 é של ☺
    TypeOverSelection(typed);
    ExpectValueShows(typed, "other-scripts");
}

// Right-to-left and joined text typed as a person types it: a mixed run in the order of the
// bidirectional algorithm, then a selection from its end into the Hebrew, then Arabic letters
// joined and a Devanagari conjunct, each exactly the twin's picture. The shaping libraries come
// into the program with the first such text, not before.
TEST_F(ProgramScreenTest, RightToLeftAndJoinedTextIsShownAsOnTheTwin) {
    const auto loaded = [&](const char* library) {
        std::ifstream maps("/proc/" + std::to_string(program.Pid()) + "/maps");
        const std::string all((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
        return all.find(library) != std::string::npos;
    };
    ClickArrow(Arrow::Up);
    ExpectValueShows("0.550", "up");
    EXPECT_FALSE(loaded("libharfbuzz") || loaded("libfribidi")) << "loaded for digits";
    const char* mixed = "abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 123";  // abc shalom 123
    TypeOverSelection(mixed);
    ExpectValueShows(mixed, "mixed-run");
    EXPECT_TRUE(loaded("libharfbuzz") && loaded("libfribidi"));
    ASSERT_TRUE(Keys({"shift+Left", "shift+Left", "shift+Left", "shift+Left", "shift+Left"}));
    for (int n = 0; n < 5; ++n) twin.Key(VK_LEFT, MOD_SHIFT);
    ExpectValueShows(mixed, "mixed-run-selected");
    for (const char* joined :
         {"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85",                                             // salam
          "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87"}) {  // namaste
        TypeOverSelection(joined);
        ExpectValueShows(joined, "joined");
    }
}

// Without a window manager nobody gives the window the keyboard: it follows the pointer
// (PointerRoot), and while the pointer is over the window keys come to it. The caret shows
// then, and only then: the value edit is the twin's picture with its caret on.
TEST_F(ProgramScreenTest, TheKeyboardFollowingThePointerShowsTheCaret) {
    const paint::Rect buddy = ClientRectOf(IDC_VALUE);
    const paint::Surface caretOn = OnTwin(buddy);
    twin.SetActive(false);  // without the keyboard: no caret, and the selection hidden
    const paint::Surface withoutKeyboard = OnTwin(buddy);
    twin.SetActive(true);
    const ::Window root = DefaultRootWindow(observer);
    XWarpPointer(observer, 0, root, 0, 0, 0, 0, layout.clientWidth + 100, layout.clientHeight + 100);
    XSetInputFocus(observer, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(observer, False);
    ASSERT_TRUE(Eventually([&] { return Same(OnScreen(buddy), withoutKeyboard); }));
    // Four blinks: a caret that blinks would show in them.
    EXPECT_FALSE(Eventually([&] { return Same(OnScreen(buddy), caretOn); },
                            std::chrono::milliseconds(4 * GetCaretBlinkTime())))
        << "a caret without the keyboard";
    XWarpPointer(observer, 0, window, 0, 0, 0, 0, 4, 4);
    XSync(observer, False);
    EXPECT_TRUE(Eventually([&] { return Same(OnScreen(buddy), caretOn); })) << "no caret with the keyboard";
    ASSERT_TRUE(Keys({"Up"}));
    twin.ClickArrow(IDC_SPIN, Arrow::Up);
    ExpectValueShows("0.550", "pointer-focus");
}

// The resident kB of the program's surface: the anonymous mapping the size of the client area's
// pixels (each its own, being that large); -1 when there is none.
long SurfaceResidentKb(pid_t pid, long surfaceBytes) {
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    const long least = (surfaceBytes + 1023) / 1024, most = least + 8;
    std::string line;
    bool anonymous = false;
    long size = 0;
    while (std::getline(smaps, line)) {
        std::istringstream fields(line);
        std::string first, second, rest;
        fields >> first >> second;
        if (first.find('-') != std::string::npos && first.back() != ':') {
            std::string perms = second, offset, device, inode, path;
            fields >> offset >> device >> inode >> path;
            anonymous = path.empty();
        } else if (first == "Size:") {
            size = std::stol(second);
        } else if (first == "Rss:" && anonymous && size >= least && size <= most) {
            return std::stol(second);
        }
    }
    return -1;
}

// Nobody gives the window the keyboard, and the pointer is away from it: no caret blinks, so
// the window goes idle.
class ProgramScreenWithoutKeyboard : public ProgramScreenTest {
protected:
    void GiveFocus() override {
        PointerAway();
        XSetInputFocus(observer, PointerRoot, RevertToPointerRoot, CurrentTime);
        XSync(observer, False);
    }
    // The keyboard follows the pointer: to the screen's corner, off the window.
    void PointerAway() {
        const int screenNumber = DefaultScreen(observer);
        XWarpPointer(observer, 0, DefaultRootWindow(observer), 0, 0, 0, 0,
                     DisplayWidth(observer, screenNumber) - 1, DisplayHeight(observer, screenNumber) - 1);
        XSync(observer, False);
    }
    // Until the idle window's surface is no longer resident. The address sanitizer's allocator
    // keeps the surface among other memory, where it cannot be told apart: there the window is
    // left idle past the time it gives the surface back instead.
    void AwaitSurfaceGivenBack() {
        if (UNDER_ADDRESS_SANITIZER) {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            return;
        }
        const long surfaceBytes = 4L * layout.clientWidth * layout.clientHeight;
        ASSERT_TRUE(Eventually(
            [&] {
                const long resident = SurfaceResidentKb(program.Pid(), surfaceBytes);
                return resident >= 0 && resident <= 8;  // the pages at its ends may stay
            },
            std::chrono::seconds(5)))
            << "the idle surface is still resident";
    }
};

// An idle window gives its surface's memory back while the server keeps showing it: what the
// window paints next, and what an exposure asks for, are still the twin's whole picture.
TEST_F(ProgramScreenWithoutKeyboard, AnIdleWindowGivesItsSurfaceBackAndPaintsItExactlyAgain) {
    twin.SetActive(false);
    ASSERT_NO_FATAL_FAILURE(AwaitSurfaceGivenBack());
    EXPECT_TRUE(Shows(Client(), "given-back"));
    ClickArrow(Arrow::Up);
    ExpectValueShows("0.550", "stepped-after-give-back");
    EXPECT_TRUE(Shows(Client(), "whole-after-give-back"));
    // Given back again, then covered and uncovered: the exposed part is painted anew.
    PointerAway();
    ASSERT_NO_FATAL_FAILURE(AwaitSurfaceGivenBack());
    const int screenNumber = DefaultScreen(observer);
    const ::Window cover =
        XCreateSimpleWindow(observer, DefaultRootWindow(observer), 0, 0,
                            static_cast<unsigned>(DisplayWidth(observer, screenNumber)),
                            static_cast<unsigned>(DisplayHeight(observer, screenNumber)), 0, 0, 0x00FF00);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(observer, cover, CWOverrideRedirect, &attributes);
    XMapRaised(observer, cover);
    XSync(observer, False);
    ASSERT_TRUE(Eventually([&] {
        XWindowAttributes shown{};
        return XGetWindowAttributes(observer, cover, &shown) && shown.map_state == IsViewable;
    }));
    XDestroyWindow(observer, cover);
    XSync(observer, False);
    EXPECT_TRUE(Shows(Client(), "exposed-after-give-back"));
}

// Where the desktop scales its text twice over (Xft.dpi 192), the whole window on the X screen
// is the headless picture of the dialog at 192 dpi: larger text, marks, arrows and layout.
class ProgramScreenAt192Dpi : public ProgramScreenTest {
protected:
    static void SetUpTestSuite() {
        screen = "1024x1024x24";  // the dialog is 628 x 672 then
        twinDotsPerInch = 192;
        ProgramScreenTest::SetUpTestSuite();
        if (server->Display().empty()) return;
        // What desktops set for their text scaling, and the program reads when it starts.
        Display* display = XOpenDisplay(server->Display().c_str());
        if (!display) return;
        const std::string resources = "Xft.dpi:\t192\n";
        XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                        static_cast<int>(resources.size()));
        XCloseDisplay(display);
    }
    static void TearDownTestSuite() {
        ProgramScreenTest::TearDownTestSuite();
        screen = "640x480x24";
        twinDotsPerInch = 96;
    }
};

TEST_F(ProgramScreenAt192Dpi, TheWholeWindowIsTheHeadlessPictureAndTheReadmes) {
    EXPECT_TRUE(Shows(Client(), "192dpi")) << "see " << SCREENSHOT_DIR << "/x11-192dpi.png";
    SaveWindow("velmorin-192dpi");
}

}  // namespace
}  // namespace x11_test
