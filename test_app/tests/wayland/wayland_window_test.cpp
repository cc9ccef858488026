// The dialog in a native Wayland window under weston, which draws no caption: the window
// system's own caption and frame, keys, clicks, the wheel and the ends of the program, each
// action done also on the headless twin, whose picture the window must show.
#include "compositor_window.h"

namespace wayland_test {
namespace {

using WaylandWindowTest = CompositorWindowTest;

// The opened dialog, its caption and close box drawn by the window system, the focus in the
// value edit with its text selected: weston gave the window the keyboard.
TEST_F(WaylandWindowTest, OpensAsTheTwinWithTheWindowSystemsCaption) { ExpectShowsTwin("opened"); }

// Nothing of the window shows before its first whole frame: from the program's start, each look
// at the output finds no window or the whole dialog (its value edit aside, whose selection shows
// only once weston has given the window the keyboard).
TEST_F(WaylandWindowTest, ShowsNothingBeforeItsFirstWholeFrame) {
    program.Kill();
    ASSERT_TRUE(Eventually([&] { return Empty(); }));
    const paint::Rect value = twin.ScreenRectOf(IDC_VALUE);
    const paint::Point corner = InWindow({value.left, value.top});
    const paint::Rect edit = paint::Rect::FromSize(corner.x, corner.y, value.Width(), value.Height());
    const auto withoutEdit = [&](paint::Surface picture) {
        for (int y = edit.top; y < edit.bottom; ++y)
            for (int x = edit.left; x < edit.right; ++x) picture.Row(y)[x] = 0;
        return picture;
    };
    // Before weston gives it the keyboard, its caption is the inactive one.
    const paint::Surface active = withoutEdit(Twin());
    InputEvent leave;
    leave.kind = InputKind::FocusLost;
    twin.Backend().Push(leave);
    const paint::Surface inactive = withoutEdit(Twin());
    ASSERT_TRUE(program.Start({"sh", "-c", "exec \"$0\" 2>&1", Program()}));
    paint::Surface first;
    ASSERT_TRUE(Eventually([&] { return !Empty(first = compositor->Output()); }))
        << "the window never showed";
    ASSERT_TRUE(Found(first)) << "what showed first is not the window's size: " << Saved(first, "first-look");
    const paint::Surface seen = withoutEdit(Seen(first));
    EXPECT_TRUE(Same(seen, inactive) || Same(seen, active))
        << "what showed first is not the whole dialog: " << Saved(first, "first-look");
}

TEST_F(WaylandWindowTest, ArrowClickStepsAndAHeldArrowRepeats) {
    ClickArrow(Arrow::Up);
    EXPECT_EQ(Echoed(1), std::vector<std::string>{"0.550"});
    ExpectShowsTwin("arrow-up");
    // Held: the up-down's own repeat, from the window system's timers, while weston holds the button.
    ASSERT_TRUE(Do(MoveTo(InWindow(twin.ArrowPoint(IDC_SPIN, Arrow::Down)))));
    ASSERT_TRUE(Do({"mousedown", "1"}));
    const std::vector<std::string> held = Echoed(4);
    ASSERT_TRUE(Do({"mouseup", "1"}));
    ASSERT_GE(held.size(), 4u);
    EXPECT_EQ(held[1], "0.500");
    EXPECT_EQ(held[2], "0.450");
}

// Keys through the compositor's keymap: typed text, Ctrl+A, Tab to the next edit, and a key held
// down, which the program repeats itself at weston's rate and delay.
TEST_F(WaylandWindowTest, TypingTabAndAHeldKey) {
    ClickOn(IDC_LOWER);
    ASSERT_TRUE(Keys({"ctrl+a", "minus", "1"}));
    twin.SelectAll();
    twin.Keys("-1");
    ASSERT_TRUE(Keys({"Tab"}));
    twin.Key(VK_TAB);
    ASSERT_TRUE(Keys({"ctrl+a", "2"}));
    twin.SelectAll();
    twin.Keys("2");
    ExpectShowsTwin("typed");

    ClickOn(IDC_VALUE);
    ASSERT_TRUE(Do({"keydown", "Up"}));
    const std::vector<std::string> repeated = Echoed(3);
    ASSERT_TRUE(Do({"keyup", "Up"}));
    ASSERT_GE(repeated.size(), 3u);
    EXPECT_EQ(repeated[0], "0.550");
    EXPECT_EQ(repeated[1], "0.600");
}

// Two presses within the system's double-click rule, as weston hands them over, select the
// edit's text, which what is typed then replaces.
TEST_F(WaylandWindowTest, ADoubleClickSelectsTheEditsText) {
    const paint::Point step = WindowPointOf(IDC_STEP);
    ASSERT_TRUE(Do(MoveTo(step)));
    ASSERT_TRUE(Do({"mousedown", "1", "mouseup", "1", "mousedown", "1", "mouseup", "1"}));
    twin.DoubleClick(IDC_STEP);
    ASSERT_TRUE(Keys({"2"}));
    twin.Keys("2");
    ExpectShowsTwin("double-click");
}

TEST_F(WaylandWindowTest, OptionButtonsChooseWhichEditsTakeInput) {
    ClickOn(IDC_USE_FORMAT);
    EXPECT_EQ(Echoed(1), std::vector<std::string>{"5.000000e-01"});
    ExpectShowsTwin("format-chosen");
    ClickOn(IDC_USE_DECIMALS);
    ExpectShowsTwin("decimals-chosen");
}

// A notch each way while the value edit has the keyboard, as on X11.
TEST_F(WaylandWindowTest, TheWheelStepsTheValueANotchAtATime) {
    const paint::Point value = WindowPointOf(IDC_VALUE);
    ASSERT_TRUE(Click(value, "4"));
    EXPECT_EQ(Echoed(1), std::vector<std::string>{"0.550"});
    ASSERT_TRUE(Click(value, "5"));
    ASSERT_TRUE(Click(value, "5"));
    EXPECT_EQ(Echoed(3), (std::vector<std::string>{"0.550", "0.500", "0.450"}));
}

// A press on the window system's caption hands the move to weston: the window follows the pointer.
TEST_F(WaylandWindowTest, ThePressOnTheCaptionMovesTheWindow) {
    const paint::Point before = origin;
    ASSERT_TRUE(Do(MoveTo(WindowPointWhere(HTCAPTION))));
    // Held a moment, as a person holds it: weston moves the window only while the button is down
    // when the program's request comes.
    ASSERT_TRUE(Do({"mousedown", "1", "sleep", "0.3"}));
    ASSERT_TRUE(Do({"mousemove", std::to_string(pointer.x + 30), std::to_string(pointer.y + 20)}));
    ASSERT_TRUE(Do({"mousemove", std::to_string(pointer.x + 60), std::to_string(pointer.y + 40)}));
    ASSERT_TRUE(Do({"mouseup", "1"}));
    pointer = {pointer.x + 60, pointer.y + 40};
    EXPECT_TRUE(Eventually([&] { return Found() && origin.x == before.x + 60 && origin.y == before.y + 40; }))
        << "the window stayed at " << origin.x << ", " << origin.y;
    ExpectShowsTwin("moved");
}

// Copy and paste with another Wayland client, wl-clipboard's: its text pasted into the value,
// and what the program copies read back by it under the usual text types.
TEST_F(WaylandWindowTest, CopyAndPasteWithAnotherClient) {
    ASSERT_TRUE(Succeeds({"sh", "-c", "printf 0.25 | wl-copy"}));
    // wl-copy takes the keyboard for a moment to own the clipboard: a click gives it back.
    ASSERT_TRUE(Click(WindowPointOf(IDC_VALUE)));
    ASSERT_TRUE(Keys({"ctrl+a", "ctrl+v"}));
    EXPECT_EQ(Echoed(1), std::vector<std::string>{"0.25"});

    ASSERT_TRUE(Keys({"ctrl+a", "1", "period", "5", "ctrl+a", "ctrl+c"}));
    EXPECT_EQ(Echoed(4).back(), "1.5");
    for (const char* type : {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING"}) {
        Child paste;
        int status = -1;
        ASSERT_TRUE(paste.Start({"wl-paste", "--no-newline", "--type", type}));
        ASSERT_TRUE(paste.Finish(status));
        EXPECT_EQ(status, 0) << type;
        EXPECT_EQ(paste.Output(), "1.5") << type;
    }
}

// The window system's close box and Escape end the program with status 0 and nothing said.
TEST_F(WaylandWindowTest, TheCloseBoxAndEscapeEndTheProgram) {
    ASSERT_TRUE(Click(WindowPointWhere(HTCLOSE)));
    EXPECT_EQ(Ended(), 0);
    EXPECT_EQ(program.Output().find("velmorin:"), std::string::npos) << program.Output();

    program.Kill();
    ASSERT_TRUE(Eventually([&] { return !Found(); }));
    ASSERT_TRUE(program.Start({"sh", "-c", "exec \"$0\" 2>&1", Program()}));
    ASSERT_TRUE(Eventually([&] { return Found(); }));
    ASSERT_TRUE(Keys({"Escape"}));
    EXPECT_EQ(Ended(), 0);
}

// Without its compositor the program has nothing to show on: one line, status 1.
TEST(WaylandCompositorGone, EndsTheProgramWithOneLine) {
    NestedWeston weston;
    ASSERT_TRUE(weston.Start(1)) << weston.Failure();
    setenv("VELMORIN_BACKEND", "wayland", 1);
    Child program;
    ASSERT_TRUE(program.Start({"sh", "-c", "exec \"$0\" 2>&1", Program()}));
    ASSERT_TRUE(Eventually([&] {
        const paint::Surface output = weston.Output();
        return output.Width() > 0 &&
               std::any_of(output.Data(), output.Data() + output.Width() * output.Height(),
                           [](std::uint32_t pixel) { return pixel == 0xC0C0C0; });
    })) << "the dialog never showed";
    weston.Crash();
    int status = -1;
    ASSERT_TRUE(Eventually([&] { return program.Poll(status); }));
    EXPECT_EQ(status, 1);
    const std::string said = program.Output();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("velmorin: lost the Wayland compositor"), std::string::npos) << said;
}

}  // namespace
}  // namespace wayland_test
