// The built program in a real window: started under an Xvfb of the tests' own and used through
// the X server as a person would, with xdotool's keys and clicks and xclip's clipboard.
#include <gtest/gtest.h>

#include "backends/x11/tests/x_test_server.h"
#include "resources/resource.h"

// Xlib's headers after ours, whose names (Window, None, ...) its macros and types would hit.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace x11_test {
namespace {

// Dialog units to pixels by the template font's base units at 96 dpi (6 × 13), to the nearest.
constexpr int DluX(int units) { return (units * 6 + 2) / 4; }
constexpr int DluY(int units) { return (units * 13 + 4) / 8; }

// The template: the dialog is 209 × 198 units; the value edit (43, 19, 98 × 14) gives up its right
// end to the up-down control (11 units wide) that aligns itself there, as high as the edit.
constexpr int CLIENT_WIDTH = DluX(209), CLIENT_HEIGHT = DluY(198);
constexpr int ARROWS_X = DluX(43 + 98) - DluX(11) / 2;
constexpr int ARROWS_TOP = DluY(19), ARROWS_HEIGHT = DluY(14);
constexpr int UP_ARROW_Y = ARROWS_TOP + ARROWS_HEIGHT / 4, DOWN_ARROW_Y = ARROWS_TOP + ARROWS_HEIGHT * 3 / 4;
// Inside the value edit (43, 19, 98 x 14) and the lower bound's (61, 60, 40 x 14).
constexpr int VALUE_X = DluX(60), VALUE_Y = DluY(26);
constexpr int LOWER_X = DluX(80), LOWER_Y = DluY(67);

constexpr const char* TITLE = "Velmorin";

// Each test starts the program afresh with its window shown and focused, its value edit echoed.
class ProgramWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new XServer;
        if (!server->Start()) return;
        // For the program, xdotool and xclip alike.
        setenv("DISPLAY", server->Display().c_str(), 1);
        setenv("VELMORIN_ECHO_CONTROL", std::to_string(IDC_VALUE).c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    void SetUp() override {
        ASSERT_FALSE(server->Display().empty()) << server->Failure();
        observer = XOpenDisplay(server->Display().c_str());
        ASSERT_TRUE(observer);
        ASSERT_TRUE(program.Start({VELMORIN_PROGRAM}));
        ASSERT_TRUE(Eventually([&] { return (window = ShownWindow()) != 0; }))
            << "no window titled " << TITLE;
        // No window manager gives it the focus.
        XSetInputFocus(observer, window, RevertToParent, CurrentTime);
        XSync(observer, False);
        // What the dialog wrote while it opened came before its window: only later texts count.
        int exitCode = 0;
        program.Poll(exitCode);
        openingLines =
            static_cast<std::size_t>(std::count(program.Output().begin(), program.Output().end(), '\n'));
    }
    void TearDown() override {
        program.Kill();
        if (!observer) return;
        // The next test finds its window by the same title.
        EXPECT_TRUE(Eventually([&] { return ShownWindow() == 0; })) << "the window outlived the program";
        XCloseDisplay(observer);
        observer = nullptr;
    }

    ::Atom Intern(const char* name) { return XInternAtom(observer, name, False); }

    // The top-level window that is mapped and titled as ours; 0 when there is none.
    ::Window ShownWindow() {
        ::Window root = 0, parent = 0, *children = nullptr, found = 0;
        unsigned int count = 0;
        if (!XQueryTree(observer, DefaultRootWindow(observer), &root, &parent, &children, &count)) return 0;
        for (unsigned int i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (Utf8Title(children[i]) == TITLE && XGetWindowAttributes(observer, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
        }
        if (children) XFree(children);
        return found;
    }

    std::string Utf8Title(::Window of) {
        return TextProperty(of, Intern("_NET_WM_NAME"), Intern("UTF8_STRING"));
    }
    std::string TextProperty(::Window of, ::Atom name, ::Atom type) {
        ::Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string text;
        if (XGetWindowProperty(observer, of, name, 0, 1024, False, type, &actualType, &format, &count, &after,
                               &data) == Success &&
            data && format == 8)
            text.assign(reinterpret_cast<const char*>(data), count);
        if (data) XFree(data);
        return text;
    }
    std::vector<long> Cardinals(const char* name) {
        ::Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<long> items;
        if (XGetWindowProperty(observer, window, Intern(name), 0, 1 << 16, False, XA_CARDINAL, &actualType,
                               &format, &count, &after, &data) == Success &&
            data && format == 32) {
            // Xlib hands 32-bit items over as longs, sign-extended.
            const long* longs = reinterpret_cast<const long*>(data);
            for (unsigned long i = 0; i < count; ++i) items.push_back(longs[i] & 0xFFFFFFFFL);
        }
        if (data) XFree(data);
        return items;
    }

    // xdotool's keys go through XTest to the window with the focus, as a keyboard's would.
    bool Keys(std::initializer_list<const char*> keys) {
        std::vector<std::string> command = {"xdotool", "key"};
        command.insert(command.end(), keys.begin(), keys.end());
        return Succeeds(command);
    }
    bool Type(const char* text) { return Succeeds({"xdotool", "type", text}); }
    // A notch of the wheel, away from the user (button 4) or towards them (5), at a point.
    bool Wheel(int x, int y, int button) {
        const std::string which = std::to_string(button);
        return Succeeds({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x),
                         std::to_string(y), "mousedown", which, "mouseup", which});
    }
    bool Click(int x, int y) {
        // Press and release by hand: xdotool's click holds the button for 100 ms.
        return Succeeds({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x),
                         std::to_string(y), "mousedown", "1", "mouseup", "1"});
    }

    // The value edit's texts the program echoed since it opened, once there are count of them (or
    // the wait ran out).
    std::vector<std::string> Echoed(std::size_t count) {
        std::vector<std::string> lines;
        Eventually([&] {
            int exitCode = 0;
            program.Poll(exitCode);
            lines.clear();
            std::istringstream output(program.Output());
            std::size_t seen = 0;
            for (std::string line; std::getline(output, line);)
                if (++seen > openingLines) lines.push_back(line);
            return lines.size() >= count;
        });
        return lines;
    }

    ::Window ClipboardOwner() { return XGetSelectionOwner(observer, Intern("CLIPBOARD")); }

    inline static XServer* server = nullptr;
    Display* observer = nullptr;
    Child program;
    ::Window window = 0;
    std::size_t openingLines = 0;
};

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
    EXPECT_EQ(width, static_cast<unsigned>(CLIENT_WIDTH));
    EXPECT_EQ(height, static_cast<unsigned>(CLIENT_HEIGHT));

    // Not resizable: a window manager offers no size but this one.
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(observer, window, &hints, &supplied));
    ASSERT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
    EXPECT_EQ(std::make_pair(hints.min_width, hints.min_height), std::make_pair(CLIENT_WIDTH, CLIENT_HEIGHT));
    EXPECT_EQ(std::make_pair(hints.max_width, hints.max_height), std::make_pair(CLIENT_WIDTH, CLIENT_HEIGHT));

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
TEST_F(ProgramWindowTest, ClicksOnTheArrowsStepTheValue) {
    ASSERT_TRUE(Click(ARROWS_X, UP_ARROW_Y));
    ASSERT_TRUE(Click(ARROWS_X, UP_ARROW_Y));
    ASSERT_TRUE(Click(ARROWS_X, DOWN_ARROW_Y));
    EXPECT_EQ(Echoed(3), (std::vector<std::string>{"0.550", "0.600", "0.550"}));
}

// The wheel steps the value while its edit has the keyboard, and leaves it be otherwise.
TEST_F(ProgramWindowTest, TheWheelStepsOnlyTheFocusedSpinControl) {
    ASSERT_TRUE(Wheel(ARROWS_X, UP_ARROW_Y, 4));
    ASSERT_EQ(Echoed(1), std::vector<std::string>{"0.550"});
    ASSERT_TRUE(Click(LOWER_X, LOWER_Y));
    ASSERT_TRUE(Wheel(ARROWS_X, UP_ARROW_Y, 4));
    ASSERT_TRUE(Wheel(VALUE_X, VALUE_Y, 4));
    ASSERT_TRUE(Click(VALUE_X, VALUE_Y));
    ASSERT_TRUE(Wheel(VALUE_X, VALUE_Y, 5));
    EXPECT_EQ(Echoed(2), (std::vector<std::string>{"0.550", "0.500"}));
}

TEST_F(ProgramWindowTest, TheUpKeyInTheFocusedEditStepsTheValue) {
    ASSERT_TRUE(Keys({"Up", "Up"}));
    EXPECT_EQ(Echoed(2), (std::vector<std::string>{"0.550", "0.600"}));
}

// Down, since up from above the range would land on its upper bound.
TEST_F(ProgramWindowTest, TypedTextIsWhereTheDownKeyStarts) {
    ASSERT_TRUE(Type("42"));
    ASSERT_TRUE(Keys({"Down"}));
    EXPECT_EQ(Echoed(3), (std::vector<std::string>{"4", "42", "41.950"}));
}

TEST_F(ProgramWindowTest, TextFromAnotherProgramPastes) {
    Child xclip;
    int exitCode = -1;
    // xclip leaves a process of its own behind that holds the selection once it is set.
    ASSERT_TRUE(xclip.Start({"xclip", "-selection", "clipboard"}, "7.25") && xclip.Finish(exitCode));
    ASSERT_TRUE(Eventually([&] { return ClipboardOwner() != 0; }));
    ASSERT_TRUE(Keys({"ctrl+a", "ctrl+v", "Down"}));
    EXPECT_EQ(Echoed(2), (std::vector<std::string>{"7.25", "7.200"}));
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

// Each way a person closes the dialog ends the program with status 0 and takes its window away.
enum class Ending { EscapeKey, EnterKey, CloseBox };

const char* NameOf(Ending ending) {
    switch (ending) {
        case Ending::EscapeKey: return "Escape";
        case Ending::EnterKey: return "Enter";
        case Ending::CloseBox: return "CloseBox";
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
        case Ending::EscapeKey: ASSERT_TRUE(Keys({"Escape"})); break;
        case Ending::EnterKey: ASSERT_TRUE(Keys({"Return"})); break;
        case Ending::CloseBox: PressCloseBox(); break;
    }
    int exitCode = -1;
    ASSERT_TRUE(program.Finish(exitCode)) << "the program is still running";
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgramEndingTest,
                         ::testing::Values(Ending::EscapeKey, Ending::EnterKey, Ending::CloseBox),
                         [](const ::testing::TestParamInfo<Ending>& way) {
                             return std::string(NameOf(way.param));
                         });

}  // namespace
}  // namespace x11_test
