// The program as a terminal's users live with it: a multiplexer's status line, job control from
// an interactive shell, the keyboard alone (the menu keys, sequences no key of ours, pastes, a
// slow link's Escape), greyed text without a grey, the command line, and the faults of a
// terminal that goes away or floods the program.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "program_in_terminal.h"
#include "tmux_session.h"

namespace {

using terminal_test::Eventually;
using terminal_test::Find;
using terminal_test::ProgramInTerminal;
using terminal_test::StyleOf;
using terminal_test::TmuxSession;

// What a pane's terminal modes are: the mouse, the keypad modes, the second screen.
constexpr const char* MODES = "#{mouse_any_flag} #{mouse_button_flag} #{keypad_flag} #{alternate_on}";

TEST_F(ProgramInTerminal, FitsBelowAStatusLineAndSaysWhatItNeedsBelowThat) {
    Open(80, 23);
    ASSERT_TRUE(session->WaitForText("Cancel")) << session->Screen();
    const std::vector<std::string> rows = session->Rows();
    const int top = Find(rows, "┌ Velmorin").row, bottom = Find(rows, "└──").row;
    EXPECT_GE(top, 0) << session->Screen();
    EXPECT_GT(bottom, top) << session->Screen();
    session->Keys({"Up"});
    EXPECT_TRUE(ValueShows("0.550")) << session->Screen();
    // Too small: the reason wraps to the terminal's width rather than being cut.
    session->Resize(30, 10);
    EXPECT_TRUE(Eventually([&] {
        return Said() == "The dialog needs a terminal of 72 x 20; this one is 30 x 10.";
    })) << session->Screen();
}

// Stopped from another shell and brought back with fg, it hands back every mode it set while it
// is stopped and sets them all again after.
TEST(ProgramUnderJobControl, SuspendAndFgGiveTheTerminalBackAndTakeItAgain) {
    TmuxSession session("env -u DISPLAY PS1='$ ' bash --norc --noprofile -i");
    ASSERT_TRUE(session.Started());
    ASSERT_TRUE(session.WaitForText("$")) << session.Screen();
    session.Type("VELMORIN_BACKEND=terminal LC_ALL=C.UTF-8 NO_COLOR=1 " VELMORIN_PROGRAM);
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitForText("Value:")) << session.Screen();
    ASSERT_TRUE(Eventually([&] { return session.Format(MODES) == "1 1 1 1"; })) << session.Format(MODES);
    const std::string shell = session.Format("#{pane_pid}");
    int program = 0;
    std::ifstream("/proc/" + shell + "/task/" + shell + "/children") >> program;
    ASSERT_GT(program, 0);
    ASSERT_EQ(kill(program, SIGTSTP), 0);
    EXPECT_TRUE(session.WaitForText("Stopped")) << session.Screen();
    EXPECT_TRUE(Eventually([&] { return session.Format(MODES) == "0 0 0 0"; })) << session.Format(MODES);
    session.Type("fg");
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitForText("Value:")) << session.Screen();
    EXPECT_TRUE(Eventually([&] { return session.Format(MODES) == "1 1 1 1"; })) << session.Format(MODES);
    session.Keys({"Up"});
    EXPECT_TRUE(Eventually([&] { return session.Screen().find("0.550") != std::string::npos; }))
        << session.Screen();
    session.Keys({"Escape"});
    EXPECT_TRUE(Eventually([&] { return session.Format(MODES) == "0 0 0 0"; })) << session.Format(MODES);
}

// The Menu key and Shift+F10 as xterm sends them open the focused edit's menu.
TEST_F(ProgramInTerminal, TheMenuKeyAndShiftF10OpenTheContextMenu) {
    for (const char* key : {"\033[29~", "\033[21;2~"}) {
        SCOPED_TRACE(key + 1);
        OpenDialog("TERM=xterm LC_ALL=C.UTF-8 NO_COLOR=1");
        session->Bytes(key);
        EXPECT_TRUE(session->WaitForText("Select All")) << session->Screen();
        EXPECT_EQ(session->Screen().find("29~"), std::string::npos) << session->Screen();
        session->Keys({"Escape"});
        EXPECT_TRUE(Eventually([&] { return session->Screen().find("Select All") == std::string::npos; }));
    }
}

// Sequences the terminal's description does not name are no keys and type nothing.
TEST_F(ProgramInTerminal, UnknownSequencesAreDroppedWhole) {
    OpenDialog("TERM=xterm LC_ALL=C.UTF-8 NO_COLOR=1");
    session->Bytes("\033[25~");   // F13 of a VT220
    session->Bytes("\033OE");     // the keypad's 5
    session->Bytes("\033[1;5Q");  // Ctrl+F2, a key we have no use for
    session->Type("7");
    EXPECT_TRUE(Eventually([&] { return Value() == "7"; })) << session->Screen();
    // The cursor keys of the other mode than the description's are keys, not dropped.
    session->Bytes("\033[D");
    session->Type("8");
    EXPECT_TRUE(Eventually([&] { return Value() == "87"; })) << session->Screen();
}

// A paste the terminal marks is one insertion of its first line: its line break presses no OK,
// and one undo takes it all back.
TEST_F(ProgramInTerminal, ABracketedPasteIsOneInsertionOfItsFirstLine) {
    OpenDialog();
    const std::string paste = ::testing::TempDir() + "velmorin_two_lines.txt";
    std::ofstream(paste) << "0.75\n0.8\n";
    ASSERT_TRUE(session->Tmux({"load-buffer", paste}));
    ASSERT_TRUE(session->Tmux({"paste-buffer", "-p"}));
    EXPECT_TRUE(Eventually([&] { return Value() == "0.75"; })) << session->Screen();
    EXPECT_EQ(session->Screen().find("EXIT="), std::string::npos) << session->Screen();
    session->Keys({"C-z"});
    EXPECT_TRUE(Eventually([&] { return Value() == "0.500"; })) << session->Screen();
    // The paste ended the way it began: keys are keys again.
    session->Keys({"Up"});
    EXPECT_TRUE(ValueShows("0.550")) << session->Screen();
    // An empty first line is nothing to paste: the selected value stays.
    session->Keys({"C-a"});
    std::ofstream(paste) << "\n9\n";
    ASSERT_TRUE(session->Tmux({"load-buffer", paste}));
    ASSERT_TRUE(session->Tmux({"paste-buffer", "-p"}));
    session->Keys({"End"});
    session->Type("1");
    EXPECT_TRUE(Eventually([&] { return Value() == "0.5501"; })) << session->Screen();
}

// Over a slow link the bytes of a key come apart: ESCDELAY says how long to wait for them.
TEST_F(ProgramInTerminal, EscDelayIsHowLongAnEscapeWaitsForItsKey) {
    OpenDialog("ESCDELAY=2000 LC_ALL=C.UTF-8 NO_COLOR=1 TERM=xterm");
    session->Bytes("\033");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    session->Bytes("[A");
    EXPECT_TRUE(ValueShows("0.550")) << session->Screen();
    EXPECT_EQ(session->Screen().find("EXIT="), std::string::npos) << session->Screen();
}

// Greyed texts (the disabled edit, the menu's Undo with nothing to undo) differ from enabled ones
// in eight colours, where dim black is black, and in monochrome.
TEST_F(ProgramInTerminal, GreyedTextDiffersFromEnabledOnEightColoursAndMonochrome) {
    for (const char* environment : {"TERM=xterm LC_ALL=C.UTF-8", "TERM=xterm LC_ALL=C.UTF-8 NO_COLOR=1"}) {
        SCOPED_TRACE(environment);
        Open(80, 24, environment);
        ASSERT_TRUE(session->WaitForText("Cancel")) << session->Screen();
        const std::string screen = session->ScreenWithAttributes();
        // The format's edit is disabled while decimal places are chosen; the others are not.
        EXPECT_NE(StyleOf(screen, "%e"), StyleOf(screen, "0.05")) << screen;
        session->Bytes("\033[29~");
        ASSERT_TRUE(session->WaitForText("Select All")) << session->Screen();
        const std::string menu = session->ScreenWithAttributes();
        EXPECT_NE(StyleOf(menu, "Undo"), StyleOf(menu, "Copy")) << menu;
    }
}

TEST_F(ProgramInTerminal, TheCommandLineAnswersWithoutADialog) {
    struct Case {
        const char* arguments;
        const char* shows;
        const char* status;
    };
    const Case cases[] = {
        {" --version", "velmorin 1.", "0"},
        {" --help", "ESCDELAY", "0"},
        {" --no-such-option", "velmorin: unknown option --no-such-option", "2"},
        {" extra", "velmorin: takes no arguments: extra", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        Open(100, 40, MONOCHROME, c.arguments);
        EXPECT_TRUE(Ends(c.status)) << session->Screen();
        EXPECT_NE(session->Screen().find(c.shows), std::string::npos) << session->Screen();
        EXPECT_EQ(session->Screen().find("Value:"), std::string::npos);
    }
    Open(100, 40, MONOCHROME, " --help");
    ASSERT_TRUE(Ends("0")) << session->Screen();
    for (const char* named : {"VELMORIN_BACKEND", "NO_COLOR", "Shift+F10", "Escape"})
        EXPECT_NE(session->Screen().find(named), std::string::npos) << named << " in\n" << session->Screen();
}

// A reader of the echo that goes away (SIGPIPE) ends the program as a request to end does: the
// terminal given back first.
TEST_F(ProgramInTerminal, AReaderOfTheEchoGoneGivesTheTerminalBack) {
    OpenDialog("VELMORIN_ECHO_CONTROL=1009 LC_ALL=C.UTF-8 NO_COLOR=1", " | head -n 1 >/dev/null");
    session->Keys({"Up"});
    session->Keys({"Up"});
    EXPECT_TRUE(Ends("0")) << session->Screen();
    EXPECT_EQ(session->Format("#{cursor_flag} #{mouse_any_flag} #{alternate_on}"), "1 0 0");
}

// A terminal gone without a SIGHUP (the program in a session of its own) is the end of its input,
// and of the program; it must not spin on a hung-up terminal.
TEST_F(ProgramInTerminal, ATerminalGoneWithoutAHangUpSignalEndsTheProgram) {
    const std::string pidFile = ::testing::TempDir() + "velmorin_setsid_" + std::to_string(getpid());
    std::remove(pidFile.c_str());
    session = std::make_unique<TmuxSession>(
        "env -u DISPLAY VELMORIN_BACKEND=terminal LC_ALL=C.UTF-8 setsid -w sh -c 'echo $$ > " + pidFile +
        "; exec " VELMORIN_PROGRAM "'; sleep 600");
    ASSERT_TRUE(session->WaitForText("Value:")) << session->Screen();
    int program = 0;
    std::ifstream(pidFile) >> program;
    ASSERT_GT(program, 0);
    const auto running = [&] {
        std::ifstream stat("/proc/" + std::to_string(program) + "/stat");
        std::string pid, name, state;
        return stat >> pid >> name >> state && state != "Z";
    };
    ASSERT_TRUE(running());
    session.reset();  // the terminal goes
    const bool ended = Eventually([&] { return !running(); });
    if (!ended) kill(program, SIGKILL);
    EXPECT_TRUE(ended) << "the program kept running on a terminal gone";
    std::remove(pidFile.c_str());
}

// A flood of Escapes (each the prefix of the next) is taken without a frame per Escape.
TEST_F(ProgramInTerminal, AHundredThousandEscapesEndItCalmly) {
    OpenDialog();
    const std::string flood = ::testing::TempDir() + "velmorin_escapes.txt";
    std::ofstream(flood) << std::string(100001, '\033');
    ASSERT_TRUE(session->Tmux({"load-buffer", flood}));
    ASSERT_TRUE(session->Tmux({"paste-buffer"}));
    EXPECT_TRUE(Ends("0")) << session->Screen();
    EXPECT_EQ(session->Format("#{cursor_flag} #{mouse_any_flag} #{alternate_on}"), "1 0 0");
}

}  // namespace
