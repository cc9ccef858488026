// Input methods through text-input-v3, which sway relays to an input method client (the tests'
// own, input_method/, and fcitx5 from Debian): enabled while an edit has the keyboard and told
// its text, selection and purpose; what the method composes shows at the caret and changes
// nothing until it commits, which types into the edit; it may delete round the caret first.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "sway_window.h"

namespace sway_test {
namespace {

class SwayTextInputTest : public SwayWindowTest {
protected:
    void SetUp() override {
        if (started) {
            // The method is there before the program's window, as a desktop's is.
            commands = sway->RuntimeFolder() + "/input-method";
            unlink(commands.c_str());
            ASSERT_EQ(mkfifo(commands.c_str(), 0600), 0);
            ASSERT_TRUE(sway->GiveToClients(commands));
            ASSERT_TRUE(method.Start(sway->Client({INPUT_METHOD, commands})));
            ASSERT_TRUE(Heard("ready")) << method.Output();
        }
        SwayWindowTest::SetUp();
    }
    void TearDown() override {
        SwayWindowTest::TearDown();
        method.Kill();
    }

    // The method's lines since the last look, once one of them is line.
    bool Heard(const std::string& line) {
        return Eventually([&] {
            int status = 0;
            method.Poll(status);
            std::istringstream said(method.Output().substr(read));
            for (std::string one; std::getline(said, one);)
                if (one == line) {
                    read = method.Output().find(line + "\n", read) + line.size() + 1;
                    return true;
                }
            return false;
        });
    }
    // One commit of the method: the actions (preedit=, commit=, delete=) separated by tabs.
    void Method(const std::string& actions) { std::ofstream(commands) << actions << "\n"; }
    // The same on the twin, as the window system has it from the backend.
    void TwinHears(InputEvent event) {
        twin.Backend().Push(event);
        twin.Settle();
    }
    static InputEvent Preedit(const std::string& text, int cursor) {
        InputEvent event;
        event.kind = InputKind::Preedit;
        event.text = text;
        event.preeditCursor = cursor;
        return event;
    }

    Child method;
    std::string commands;
    std::size_t read = 0;  // what of the method's output was looked at
};

// The value edit, an up-down's buddy, is a number; its whole text selected, the caret at its end.
TEST_F(SwayTextInputTest, TheFocusedEditIsToldToTheMethod) {
    EXPECT_TRUE(Heard("activate")) << method.Output();
    EXPECT_TRUE(Heard("surrounding\t0.500\t5\t0")) << method.Output();
    EXPECT_TRUE(Heard("content\t0\t3")) << method.Output();  // no hint, the number purpose
    // A click on an option button takes the keyboard from the edits: the method is off.
    ClickOn(IDC_USE_FORMAT);
    EXPECT_TRUE(Heard("deactivate")) << method.Output();
}

TEST_F(SwayTextInputTest, APreeditShowsAtTheCaretAndACommitTypes) {
    ASSERT_TRUE(Heard("done"));
    Method("preedit=12@1");
    TwinHears(Preedit("12", 1));
    ExpectShowsTwin("preedit");
    EXPECT_EQ(twin.WindowText(IDC_VALUE), "0.500");
    // Nothing echoed: the value is as it was while the method composes.
    int status = 0;
    program.Poll(status);
    EXPECT_EQ(std::count(program.Output().begin(), program.Output().end(), '\n'), openingLines)
        << program.Output();

    Method("commit=0.75");
    TwinHears(Preedit("", -1));
    twin.Keys("0.75");
    EXPECT_EQ(Echoed(4).back(), "0.75");
    ExpectShowsTwin("committed");
    EXPECT_TRUE(Heard("surrounding\t0.75\t4\t4")) << method.Output();
}

// Deleted round the caret before the commit, as a method that corrects what was typed does.
TEST_F(SwayTextInputTest, TheMethodDeletesRoundTheCaretBeforeItCommits) {
    ASSERT_TRUE(Heard("done"));
    Method("commit=0.75");
    ASSERT_TRUE(Heard("surrounding\t0.75\t4\t4")) << method.Output();
    Method("delete=2,0\tcommit=9");
    EXPECT_TRUE(Heard("surrounding\t0.9\t3\t3")) << method.Output();
    EXPECT_EQ(Echoed(6).back(), "0.9");
}

// A desktop's input method, fcitx5, with its Unicode entry (Ctrl+Shift+U, the code, Enter): the
// keys it takes compose "U+34" at the caret, and Enter commits the character, which replaces the
// selected value as typing does. One program on this sway: sway 1.7 may fall when a second
// client's text input comes to fcitx5 after the first one's went.
class SwayFcitxTest : public SwayWindowTest {
protected:
    void SetUp() override {
        if (started && x11_test::Succeeds({"sh", "-c", "command -v fcitx5"})) {
            ASSERT_TRUE(fcitx.Start(sway->Client(
                {"sh", "-c", "exec fcitx5 --disable=all --enable=wayland,waylandim,unicode,keyboard 2>&1"})));
            ASSERT_TRUE(Eventually([&] {
                int status = 0;
                fcitx.Poll(status);
                return fcitx.Output().find("Loaded addon waylandim") != std::string::npos;
            })) << fcitx.Output();
        }
        SwayWindowTest::SetUp();
        if (fcitx.Pid() <= 0 && !HasFatalFailure() && !IsSkipped())
            GTEST_SKIP() << "fcitx5 is not installed (setup.sh test installs it)";
    }
    void TearDown() override {
        SwayWindowTest::TearDown();
        fcitx.Kill();
    }
    Child fcitx;
};

TEST_F(SwayFcitxTest, ItsPreeditShowsAndItsCommitTypes) {
    ASSERT_TRUE(sway->Type({"-M", "ctrl", "-M", "shift", "u", "-m", "shift", "-m", "ctrl"}));
    ASSERT_TRUE(sway->Type({"34"}));
    InputEvent composed;
    composed.kind = InputKind::Preedit;
    composed.text = "U+34";
    composed.preeditCursor = 4;
    twin.Backend().Push(composed);
    ExpectShowsTwin("fcitx-preedit");
    int status = 0;
    program.Poll(status);
    EXPECT_EQ(std::count(program.Output().begin(), program.Output().end(), '\n'), openingLines)
        << "the value changed while fcitx5 composed: " << program.Output();

    ASSERT_TRUE(sway->Type({"-k", "Return"}));
    EXPECT_EQ(Echoed(1), std::vector<std::string>{"4"});
    composed.text.clear();
    composed.preeditCursor = -1;
    twin.Backend().Push(composed);
    twin.Keys("4");
    ExpectShowsTwin("fcitx-committed");
}

}  // namespace
}  // namespace sway_test
