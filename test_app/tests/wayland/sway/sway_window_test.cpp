// The dialog on sway, which offers server-side decorations: the program asks for them, so sway
// draws the caption and the window is the dialog's client area alone, the headless twin's; its
// title and app id as sway's tree has them; keys and clicks as on any compositor.
#include "sway_window.h"

namespace sway_test {
namespace {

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

// With no input method on the desktop, a compose sequence still composes by the locale's table.
TEST_F(SwayWindowTest, WithoutAnInputMethodKeysComposeByTheLocale) {
    ASSERT_TRUE(sway->Type({"-k", "Multi_key", "-k", "apostrophe", "-k", "e"}));
    EXPECT_EQ(Echoed(1), std::vector<std::string>{"\xC3\xA9"});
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

// sway offers the primary selection: what the person selects is offered to other clients, and a
// middle click pastes another client's selection at the pointer, with wl-clipboard as the other
// client both ways.
TEST_F(SwayWindowTest, TheSelectionIsThePrimarySelectionAndTheMiddleButtonPastesIt) {
    ASSERT_TRUE(sway->Type({"-M", "ctrl", "a", "-m", "ctrl"}));
    std::string selected;
    EXPECT_TRUE(Eventually([&] {
        return sway->Run({"wl-paste", "--primary", "--no-newline"}, &selected) && selected == "0.500";
    })) << "wl-paste read \""
        << selected << "\"";

    ASSERT_TRUE(sway->Run({"sh", "-c", "printf 0.25 | wl-copy --primary"}));
    const paint::Rect value = twin.ScreenRectOf(IDC_VALUE);
    const paint::Point middle{(value.left + value.right) / 2, (value.top + value.bottom) / 2};
    ASSERT_TRUE(sway->PointTo(OnOutput(middle)) && sway->Click(2));
    twin.Backend().SetPrimaryText("0.25");
    twin.Press(middle, MouseButton::Middle);
    twin.Release(middle, MouseButton::Middle);
    EXPECT_EQ(Echoed(1), std::vector<std::string>{GetWindowTextString(twin.Item(IDC_VALUE))});
    ExpectShowsTwin("primary-pasted");
}

}  // namespace
}  // namespace sway_test
