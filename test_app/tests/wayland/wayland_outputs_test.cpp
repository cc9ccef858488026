// Two outputs of scale 1 and 2 side by side: the window dragged by its caption from one to the
// other and back is laid out and drawn anew at the density of the output it is on, as its twin
// taken to the same density paints it, and takes clicks where they fall at that density.
#include "compositor_window.h"

namespace wayland_test {
namespace {

class WaylandOutputsTest : public CompositorWindowTest {
protected:
    static void SetUpTestSuite() {
        compositor = new NestedWeston;
        if (!compositor->Start(1, 2)) return;
        setenv("VELMORIN_BACKEND", "wayland", 1);
        setenv("VELMORIN_ECHO_CONTROL", std::to_string(IDC_VALUE).c_str(), 1);
    }

    // The window opens on the first output, where the pointer is, once weston follows it.
    void SetUp() override {
        ASSERT_TRUE(compositor->Failure().empty()) << compositor->Failure();
        const paint::Rect first = compositor->OutputRect(0);
        pointer = {first.right - 1, first.bottom - 1};
        ASSERT_TRUE(Do({"mousemove", "0", std::to_string(compositor->Height() + 50)}) &&
                    Do({"mousemove", std::to_string(pointer.x), std::to_string(pointer.y)}));
        unsetenv("VELMORIN_ECHO_CONTROL");
        twin.Open<CSpinTestDlg>();
        setenv("VELMORIN_ECHO_CONTROL", std::to_string(IDC_VALUE).c_str(), 1);
        ASSERT_TRUE(program.Start({"sh", "-c", "exec \"$0\" 2>&1", Program()}));
        ExpectOn(0, "opened");
        ASSERT_TRUE(program_test::AwaitOpeningEcho(program, openingLines));
    }
    void TearDown() override { program.Kill(); }

    // The screen with everything but that output (and the pointer's spot) as weston's
    // background, where Found and Seen look for the window.
    paint::Surface OnlyOutput(int output) {
        paint::Surface screen = compositor->Output();
        const paint::Rect area = compositor->OutputRect(output);
        const int reach = CURSOR_SIDE * compositor->Scale(output);
        const paint::Rect cursor{pointer.x - reach, pointer.y - reach, pointer.x + reach, pointer.y + reach};
        for (int y = 0; y < screen.Height(); ++y)
            for (int x = 0; x < screen.Width(); ++x)
                if (!area.Contains({x, y}) || cursor.Contains({x, y})) screen.Row(y)[x] = BACKGROUND;
        return screen;
    }
    // The window is wholly on that output, showing the twin's picture in either phase of the caret.
    void ExpectOn(int output, const std::string& name) {
        paint::Surface seen;
        const paint::Surface caretOn = Twin();
        twin.Advance(GetCaretBlinkTime());
        const paint::Surface caretOff = Twin();
        const bool same = Eventually([&] {
            const paint::Surface screen = OnlyOutput(output);
            if (!Found(screen)) return false;
            seen = Seen(screen);
            return Same(seen, caretOn) || Same(seen, caretOff);
        });
        EXPECT_TRUE(same) << "the window on output " << output << " is not the twin's (" << name
                          << "): " << Saved(compositor->Output(), name) << ", the twin's "
                          << Saved(caretOn, name + "-twin") << "; the program says: " << program.Output();
    }
    // Where the window's corner is on weston's desktop, in its units: the first output spans
    // 0 to 800 of them, the second 800 to 1600, each shown at its scale in its own X window.
    double left = 0, top = 0;
    int OutputAt(double x) const { return x < OUTPUT_UNITS_WIDE ? 0 : 1; }
    paint::Point OnScreen(double x, double y) const {
        const int output = OutputAt(x), density = compositor->Scale(output);
        return {compositor->OutputRect(output).left +
                    static_cast<int>((x - output * OUTPUT_UNITS_WIDE) * density),
                static_cast<int>(y * density)};
    }
    // A drag of the caption from that point of the window (its pixels, at windowScale) by that
    // many units across, within the output the point is on: weston's pointer stays in the X
    // window that took the press, and stops at its edge.
    void DragCaption(paint::Point at, int windowScale, int units) {
        const double x = left + double(at.x) / windowScale, y = top + double(at.y) / windowScale;
        ASSERT_EQ(OutputAt(x), OutputAt(x + units)) << "a drag ends on the output it starts on";
        const paint::Point from = OnScreen(x, y), to = OnScreen(x + units, y);
        ASSERT_TRUE(Do({"mousemove", std::to_string(from.x), std::to_string(from.y), "sleep", "0.1"}));
        ASSERT_TRUE(Do({"mousedown", "1", "sleep", "0.3"}));
        for (int step = 1; step <= 8; ++step)
            ASSERT_TRUE(Do({"mousemove", std::to_string(from.x + (to.x - from.x) * step / 8),
                            std::to_string(from.y), "sleep", "0.03"}));
        ASSERT_TRUE(Do({"sleep", "0.2", "mouseup", "1"}));
        left += units;
    }
    // A point on the caption bar 10 pixels in from its left end, or left of its close box.
    paint::Point CaptionEnd(bool right) const {
        const paint::Point middle = WindowPointWhere(HTCAPTION);
        if (right) return {WindowPointWhere(HTCLOSE).x - ScaledToTwin(8) - 10, middle.y};
        int x = 0;
        while (HitAt({x, middle.y}) != HTCAPTION) ++x;
        return {x + 10, middle.y};
    }
    int ScaledToTwin(int pixels) const { return pixels * (GetSystemMetrics(SM_CYCAPTION) - 1) / 18; }
    LRESULT HitAt(paint::Point inWindow) const {
        RECT window{};
        GetWindowRect(twin.Dialog(), &window);
        return SendMessage(twin.Dialog(), WM_NCHITTEST, 0,
                           MAKELPARAM(static_cast<WORD>(window.left + inWindow.x),
                                      static_cast<WORD>(window.top + inWindow.y)));
    }
    // The pointer to the corner of that output, out of the window's way.
    void ParkPointer(int output) {
        const paint::Rect area = compositor->OutputRect(output);
        pointer = {area.right - 1, area.bottom - 1};
        ASSERT_TRUE(Do({"mousemove", std::to_string(pointer.x), std::to_string(pointer.y)}));
    }
    void TwinAt(int dotsPerInch) {
        twin.Backend().ChangeDensity(dotsPerInch);
        twin.Settle();
    }
};

TEST_F(WaylandOutputsTest, TheWindowFollowsTheOutputItIsOn) {
    left = origin.x;
    top = origin.y;
    // To the first output's right edge: across both outputs it is drawn at the larger scale;
    // then, by the part of its caption on the second, wholly onto that one, at 192 dpi.
    const paint::Point middle = WindowPointWhere(HTCAPTION);
    DragCaption(middle, 1, OUTPUT_UNITS_WIDE - 10 - static_cast<int>(left) - middle.x);
    TwinAt(192);
    DragCaption(CaptionEnd(true), 2, OUTPUT_UNITS_WIDE + 30 - static_cast<int>(left));
    ParkPointer(1);
    ExpectOn(1, "on-scale-2");
    ASSERT_TRUE(Click(InWindow(twin.ArrowPoint(IDC_SPIN, Arrow::Up))));
    twin.ClickArrow(IDC_SPIN, Arrow::Up);
    EXPECT_EQ(Echoed(1), std::vector<std::string>{"0.550"}) << "a click at 192 dpi falls on the arrow";
    // And back the same way, wholly onto the first: 96 dpi again, the stepped value kept.
    const paint::Point end = CaptionEnd(true);
    DragCaption(end, 2, OUTPUT_UNITS_WIDE + 5 - static_cast<int>(left) - end.x / 2);
    DragCaption(WindowPointWhere(HTCAPTION), 2, 100 - static_cast<int>(left));
    ParkPointer(0);
    TwinAt(96);
    ExpectOn(0, "back-on-scale-1");
}

}  // namespace
}  // namespace wayland_test
