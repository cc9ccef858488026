// The built program in a real window: started under an Xvfb of the tests' own and used through
// the X server as a person would, with xdotool's keys and clicks and xclip's clipboard.
#include "program_window.h"
#include "testing/mapped_libraries.h"

#include <set>
#include <utility>

namespace x11_test {
namespace {

TEST_F(ProgramWindowTest, TheWindowIsTitledSizedAndFixedAndCarriesBothIcons) {
    EXPECT_EQ(Utf8Title(window), TITLE);
    char* name = nullptr;
    ASSERT_TRUE(XFetchName(observer, window, &name));
    EXPECT_STREQ(name, TITLE);
    XFree(name);

    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    ASSERT_TRUE(XGetGeometry(observer, window, &root, &x, &y, &width, &height, &border, &depth));
    EXPECT_EQ(width, static_cast<unsigned>(layout.clientWidth));
    EXPECT_EQ(height, static_cast<unsigned>(layout.clientHeight));

    // Not resizable: a window manager offers no size but this one.
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(observer, window, &hints, &supplied));
    ASSERT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
    EXPECT_EQ(std::make_pair(hints.min_width, hints.min_height),
              std::make_pair(layout.clientWidth, layout.clientHeight));
    EXPECT_EQ(std::make_pair(hints.max_width, hints.max_height),
              std::make_pair(layout.clientWidth, layout.clientHeight));

    // _NET_WM_ICON: width, height, then that many ARGB pixels, image after image.
    const std::vector<long> icon = Cardinals("_NET_WM_ICON");
    std::set<std::pair<long, long>> sizes;
    for (std::size_t at = 0; at + 2 <= icon.size();) {
        const long w = icon[at], h = icon[at + 1];
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        ASSERT_LE(at + 2 + static_cast<std::size_t>(w * h), icon.size())
            << "an image longer than the property";
        bool drawn = false;
        for (long i = 0; i < w * h; ++i)
            drawn = drawn || (icon[at + 2 + static_cast<std::size_t>(i)] >> 24) != 0;
        EXPECT_TRUE(drawn) << w << "x" << h << " is wholly transparent";
        sizes.insert({w, h});
        at += 2 + static_cast<std::size_t>(w * h);
    }
    EXPECT_EQ(sizes, (std::set<std::pair<long, long>>{{32, 32}, {16, 16}}));
}

// Two quick clicks make a double click, which steps as a second press does.
// The terminal's backend is a module the window never loads.
TEST_F(ProgramWindowTest, MapsNoLibraryOfTheTerminal) {
    ASSERT_TRUE(MapsLibrary(program.Pid(), "libX11"));
    for (const char* library : {"velmorin-terminal", "libncursesw", "libtinfo"})
        EXPECT_FALSE(MapsLibrary(program.Pid(), library)) << library;
}

TEST_F(ProgramWindowTest, ClicksOnTheArrowsStepTheValue) {
    ASSERT_TRUE(Click(layout.upArrow.x, layout.upArrow.y));
    ASSERT_TRUE(Click(layout.upArrow.x, layout.upArrow.y));
    ASSERT_TRUE(Click(layout.downArrow.x, layout.downArrow.y));
    EXPECT_EQ(Echoed(3), (std::vector<std::string>{"0.550", "0.600", "0.550"}));
}

// The wheel steps the value while its edit has the keyboard, and leaves it be otherwise.
TEST_F(ProgramWindowTest, TheWheelStepsOnlyTheFocusedSpinControl) {
    ASSERT_TRUE(Wheel(layout.upArrow.x, layout.upArrow.y, 4));
    ASSERT_EQ(Echoed(1), std::vector<std::string>{"0.550"});
    ASSERT_TRUE(Click(Centre(layout.lower).x, Centre(layout.lower).y));
    ASSERT_TRUE(Wheel(layout.upArrow.x, layout.upArrow.y, 4));
    ASSERT_TRUE(Wheel(layout.valueText.x, layout.valueText.y, 4));
    ASSERT_TRUE(Click(layout.valueText.x, layout.valueText.y));
    ASSERT_TRUE(Wheel(layout.valueText.x, layout.valueText.y, 5));
    EXPECT_EQ(Echoed(2), (std::vector<std::string>{"0.550", "0.500"}));
}

TEST_F(ProgramWindowTest, TheUpKeyInTheFocusedEditStepsTheValue) {
    ASSERT_TRUE(Keys({"Up", "Up"}));
    EXPECT_EQ(Echoed(2), (std::vector<std::string>{"0.550", "0.600"}));
}

// Keys that reach the program together, as xdotool sends them, each keep the modifiers they
// were pressed with and go to the control the keys before them gave the focus: Ctrl+A selects
// before the 7 types over it, and Shift+Tab comes back to the value from the minimum.
TEST_F(ProgramWindowTest, KeysSentAtOnceKeepTheirModifiersAndFollowTheFocus) {
    ASSERT_TRUE(Keys({"--delay", "0", "End", "ctrl+a", "7", "Tab", "ctrl+z", "shift+Tab", "8"}));
    EXPECT_EQ(Echoed(2), (std::vector<std::string>{"7", "8"}));
}

// Down, since up from above the range would land on its upper bound.
TEST_F(ProgramWindowTest, TypedTextIsWhereTheDownKeyStarts) {
    ASSERT_TRUE(Type("42"));
    ASSERT_TRUE(Keys({"Down"}));
    EXPECT_EQ(Echoed(3), (std::vector<std::string>{"4", "42", "41.950"}));
}

// Another client's keys (XSendEvent) type the letters they name, whatever locale the program was
// started in: before the input method opens, and after a key of the keyboard's has opened it.
class ForgedKeysTest : public ProgramWindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        const char* before = std::getenv("LC_ALL");
        if (before) lcAll_ = before;
        hadLcAll_ = before != nullptr;
        setenv("LC_ALL", GetParam(), 1);
        ProgramWindowTest::SetUp();
    }
    void TearDown() override {
        ProgramWindowTest::TearDown();
        if (hadLcAll_)
            setenv("LC_ALL", lcAll_.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    // XSendEvent's press and release of each key, to the program's window.
    void Forge(std::initializer_list<KeySym> keys) {
        for (const KeySym symbol : keys)
            for (const int type : {KeyPress, KeyRelease}) {
                XEvent event{};
                XKeyEvent& key = event.xkey;
                key.type = type;
                key.display = observer;
                key.window = window;
                key.root = DefaultRootWindow(observer);
                key.time = CurrentTime;
                key.same_screen = True;
                key.keycode = XKeysymToKeycode(observer, symbol);
                XSendEvent(observer, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
            }
        XSync(observer, False);
    }

private:
    std::string lcAll_;
    bool hadLcAll_ = false;
};

TEST_P(ForgedKeysTest, TypeTheirLettersBeyondAsciiOnce) {
    // The program looks a forged key's keycode up in the keyboard's mapping.
    ASSERT_TRUE(BindToSpareKey(observer, {XK_eacute}));
    ASSERT_TRUE(BindToSpareKey(observer, {XK_EuroSign}));
    Forge({XK_eacute, XK_EuroSign});
    ASSERT_EQ(Echoed(2), (std::vector<std::string>{"\xC3\xA9", "\xC3\xA9\xE2\x82\xAC"}));
    ASSERT_TRUE(Keys({"End"}));  // through XTest, to the input method
    Forge({XK_eacute, XK_EuroSign});
    EXPECT_EQ(Echoed(4),
              (std::vector<std::string>{"\xC3\xA9", "\xC3\xA9\xE2\x82\xAC", "\xC3\xA9\xE2\x82\xAC\xC3\xA9",
                                        "\xC3\xA9\xE2\x82\xAC\xC3\xA9\xE2\x82\xAC"}));
}

INSTANTIATE_TEST_SUITE_P(Locales, ForgedKeysTest, ::testing::Values("C.UTF-8", "C"),
                         [](const ::testing::TestParamInfo<const char*>& locale) {
                             return std::string(locale.param) == "C" ? "C" : "Utf8";
                         });

TEST_F(ProgramWindowTest, TextFromAnotherProgramPastes) {
    Child xclip;
    int exitCode = -1;
    // xclip leaves a process of its own behind that holds the selection once it is set.
    ASSERT_TRUE(xclip.Start({"xclip", "-selection", "clipboard"}, "7.25") && xclip.Finish(exitCode));
    ASSERT_TRUE(Eventually([&] { return ClipboardOwner() != 0; }));
    ASSERT_TRUE(Keys({"ctrl+a", "ctrl+v", "Down"}));
    EXPECT_EQ(Echoed(2), (std::vector<std::string>{"7.25", "7.200"}));
}

// X's other selection: what is selected, another program reads; the middle button pastes
// another program's selection at the pointer.
TEST_F(ProgramWindowTest, TheSelectionIsPrimaryAndTheMiddleButtonPastesIt) {
    ASSERT_TRUE(Succeeds({"xdotool", "mousemove", "--window", std::to_string(window),
                          std::to_string(layout.valueText.x), std::to_string(layout.valueText.y), "click",
                          "--repeat", "2", "--delay", "50", "1"}));
    ASSERT_TRUE(Eventually([&] { return XGetSelectionOwner(observer, XA_PRIMARY) == window; }))
        << "the double click's word was not offered";
    Child reader;
    int exitCode = -1;
    ASSERT_TRUE(reader.Start({"xclip", "-selection", "primary", "-o"}) && reader.Finish(exitCode));
    EXPECT_EQ(reader.Output(), "0.500");

    Child xclip;
    ASSERT_TRUE(xclip.Start({"xclip", "-selection", "primary"}, "25") && xclip.Finish(exitCode));
    ASSERT_TRUE(Eventually([&] { return XGetSelectionOwner(observer, XA_PRIMARY) != window; }));
    // Past the text's end, in the field: the paste goes at the end.
    ASSERT_TRUE(Succeeds({"xdotool", "mousemove", "--window", std::to_string(window),
                          std::to_string(layout.upArrow.x - layout.DluX(12)),
                          std::to_string(layout.valueText.y), "mousedown", "2", "mouseup", "2"}));
    EXPECT_EQ(Echoed(1), std::vector<std::string>{"0.50025"});
}

// The edit's context menu in the real window: a right click shows it, its mnemonic chooses.
TEST_F(ProgramWindowTest, TheEditsContextMenuCopies) {
    XSetSelectionOwner(observer, Intern("CLIPBOARD"), 0, CurrentTime);
    XSync(observer, False);
    ASSERT_TRUE(Keys({"ctrl+a"}));
    ASSERT_TRUE(Succeeds({"xdotool", "mousemove", "--window", std::to_string(window),
                          std::to_string(layout.valueText.x), std::to_string(layout.valueText.y), "mousedown",
                          "3", "mouseup", "3"}));
    // The menu's raised border, lit at its top-left corner, at the pointer.
    constexpr std::uint32_t LIGHT = 0xDFDFDF;
    ASSERT_TRUE(Eventually([&] {
        const paint::Surface corner = OnScreen(
            {layout.valueText.x, layout.valueText.y, layout.valueText.x + 1, layout.valueText.y + 1});
        return corner.Width() == 1 && corner.Pixel(0, 0) == LIGHT;
    })) << "no menu at the right click";
    ASSERT_TRUE(Keys({"c"}));  // &Copy
    ASSERT_TRUE(Eventually([&] { return ClipboardOwner() == window; }))
        << "the menu's Copy took no clipboard";
    Child xclip;
    int exitCode = -1;
    ASSERT_TRUE(xclip.Start({"xclip", "-selection", "clipboard", "-o"}) && xclip.Finish(exitCode));
    EXPECT_EQ(xclip.Output(), "0.500");
    EXPECT_TRUE(Eventually([&] {
        const paint::Surface corner = OnScreen(
            {layout.valueText.x, layout.valueText.y, layout.valueText.x + 1, layout.valueText.y + 1});
        return corner.Width() == 1 && corner.Pixel(0, 0) != LIGHT;
    })) << "the menu stayed on the screen";
}

TEST_F(ProgramWindowTest, ACopyInTheProgramPastesInAnother) {
    ASSERT_TRUE(Keys({"Up", "Up", "Up"}));
    ASSERT_EQ(Echoed(3), (std::vector<std::string>{"0.550", "0.600", "0.650"}));
    // Whoever held the clipboard lets go, so that only our copy can take it.
    XSetSelectionOwner(observer, Intern("CLIPBOARD"), 0, CurrentTime);
    XSync(observer, False);
    ASSERT_TRUE(Keys({"ctrl+a", "ctrl+c"}));
    ASSERT_TRUE(Eventually([&] { return ClipboardOwner() != 0; })) << "the copy took no clipboard";
    // The program, still running, serves the text to xclip.
    for (const char* target : {"UTF8_STRING", "STRING"}) {
        Child xclip;
        int exitCode = -1;
        ASSERT_TRUE(xclip.Start({"xclip", "-selection", "clipboard", "-o", "-t", target}));
        ASSERT_TRUE(xclip.Finish(exitCode)) << target;
        EXPECT_EQ(exitCode, 0) << target;
        EXPECT_EQ(xclip.Output(), "0.650") << target;
    }
}

// Each way a person closes the dialog ends the program with status 0 and takes its window away;
// so does another client that destroys the window, as the close box would.
enum class Ending { OkButton, CancelButton, EscapeKey, EnterKey, CloseBox, WindowDestroyed };

const char* NameOf(Ending ending) {
    switch (ending) {
        case Ending::OkButton: return "Ok";
        case Ending::CancelButton: return "Cancel";
        case Ending::EscapeKey: return "Escape";
        case Ending::EnterKey: return "Enter";
        case Ending::CloseBox: return "CloseBox";
        case Ending::WindowDestroyed: return "WindowDestroyed";
    }
    return "";
}
void PrintTo(Ending ending, std::ostream* out) { *out << NameOf(ending); }

class ProgramEndingTest : public ProgramWindowTest, public ::testing::WithParamInterface<Ending> {
protected:
    // A window manager sends the close box's message only to a window that asked for it.
    void PressCloseBox() {
        ::Atom* protocols = nullptr;
        int count = 0;
        ASSERT_TRUE(XGetWMProtocols(observer, window, &protocols, &count));
        const bool asked =
            std::find(protocols, protocols + count, Intern("WM_DELETE_WINDOW")) != protocols + count;
        XFree(protocols);
        ASSERT_TRUE(asked) << "WM_PROTOCOLS lacks WM_DELETE_WINDOW";
        ASSERT_TRUE(SendCloseBox(server->Display(), window));
    }
};

TEST_P(ProgramEndingTest, EndsWithStatusZero) {
    switch (GetParam()) {
        // The push buttons' centres: OK at 97, 177 and Cancel at 152, 177, each 50 x 14 units.
        case Ending::OkButton: ASSERT_TRUE(Click(Centre(layout.ok).x, Centre(layout.ok).y)); break;
        case Ending::CancelButton:
            ASSERT_TRUE(Click(Centre(layout.cancel).x, Centre(layout.cancel).y));
            break;
        case Ending::EscapeKey: ASSERT_TRUE(Keys({"Escape"})); break;
        case Ending::EnterKey: ASSERT_TRUE(Keys({"Return"})); break;
        case Ending::CloseBox: PressCloseBox(); break;
        case Ending::WindowDestroyed:
            XDestroyWindow(observer, window);
            XSync(observer, False);
            break;
    }
    int exitCode = -1;
    ASSERT_TRUE(program.Finish(exitCode)) << "the program is still running";
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgramEndingTest,
                         ::testing::Values(Ending::OkButton, Ending::CancelButton, Ending::EscapeKey,
                                           Ending::EnterKey, Ending::CloseBox, Ending::WindowDestroyed),
                         [](const ::testing::TestParamInfo<Ending>& way) {
                             return std::string(NameOf(way.param));
                         });

}  // namespace
}  // namespace x11_test
