// The built program in a terminal: tmux of the tests' own at 80 x 24, driven with send-keys and
// the mouse reports a terminal sends, checked by what capture-pane shows. No display is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "resources/resource.h"
#include "test_app/spin_test_dlg.h"
#include "testing/headless_desktop.h"
#include "testing/mapped_libraries.h"
#include "testing/sanitizers.h"
#include "program_in_terminal.h"
#include "tmux_session.h"

namespace {

using terminal_test::Eventually;
using terminal_test::Find;
using terminal_test::Place;
using terminal_test::ProgramInTerminal;
using terminal_test::TmuxSession;

TEST_F(ProgramInTerminal, OpensFramedWithTheTestSettings) {
    OpenDialog();
    const std::vector<std::string> rows = session->Rows();
    ASSERT_EQ(rows.size(), 24u);
    // 20 rows of the 24, in the middle: no row is left blank that no control takes.
    EXPECT_NE(rows[2].find("┌ Velmorin"), std::string::npos) << session->Screen();
    EXPECT_NE(rows[3].find("┌ Test Value"), std::string::npos) << session->Screen();
    EXPECT_NE(rows[20].find("OK"), std::string::npos) << session->Screen();
    EXPECT_NE(rows[21].find("└──"), std::string::npos) << session->Screen();
    EXPECT_NE(RowWith("Minimum:").find("0.1"), std::string::npos);
    EXPECT_NE(RowWith("Increment:").find("0.05"), std::string::npos);
    EXPECT_NE(RowWith("Maximum:").find("1.0"), std::string::npos);
    EXPECT_NE(RowWith("Position:").find("0.5"), std::string::npos);
    EXPECT_NE(RowWith("Formatting string:").find("%e"), std::string::npos);
    EXPECT_NE(RowWith("(*) Number of decimal places").find("3"), std::string::npos);
    EXPECT_NE(RowWith("Value:").find("▲▼"), std::string::npos);
    // The caret is the terminal's cursor, at the end of the value it selected.
    const Place value = Find(rows, "0.500");
    const std::string caret = "1 " + std::to_string(value.column + 5) + " " + std::to_string(value.row);
    // The cursor goes there last, after the frame.
    const auto cursor = [&] { return session->Format("#{cursor_flag} #{cursor_x} #{cursor_y}"); };
    EXPECT_TRUE(Eventually([&] { return cursor() == caret; })) << cursor() << ", not " << caret;
}

TEST_F(ProgramInTerminal, AnUpKeyAndAClickOnTheUpArrowEachStep) {
    OpenDialog();
    session->Keys({"Up"});
    EXPECT_TRUE(ValueShows("0.550")) << session->Screen();
    const Place up = Find(session->Rows(), "▲");
    session->Click(up.column, up.row);
    EXPECT_TRUE(ValueShows("0.600")) << session->Screen();
    const Place down = Find(session->Rows(), "▼");
    session->Click(down.column, down.row);
    EXPECT_TRUE(ValueShows("0.550")) << session->Screen();
}

TEST_F(ProgramInTerminal, AHeldArrowRepeatsUntilReleased) {
    OpenDialog();
    const Place up = Find(session->Rows(), "▲");
    session->Mouse(up.column, up.row, true);
    EXPECT_TRUE(ValueShows("0.700")) << session->Screen();
    session->Mouse(up.column, up.row, false);
    // The release has been taken once the arrow no longer shows held; steps the program made
    // before it are on that frame already.
    ASSERT_TRUE(Eventually([&] {
        const std::vector<std::string> runs = Highlighted();
        return std::none_of(runs.begin(), runs.end(),
                            [](const std::string& run) { return run.find("▲") != std::string::npos; });
    })) << "the arrow still shows held: "
        << session->ScreenWithAttributes();
    const std::string released = RowWith("Value:");
    // Twenty repeats' time.
    EXPECT_FALSE(Eventually([&] { return RowWith("Value:") != released; }, std::chrono::milliseconds(2000)))
        << "the value kept moving after the release: " << RowWith("Value:");
}

// Where Tab takes the focus on the headless desktop, from the first control round to it again,
// and the text of each: what the terminal must highlight as Tab moves the focus there.
std::vector<std::pair<int, std::string>> TabStops() {
    HeadlessDesktop desktop;
    desktop.Open<CSpinTestDlg>();
    std::vector<std::pair<int, std::string>> stops;
    const HWND first = GetFocus();
    for (HWND control = first;;) {
        stops.emplace_back(GetDlgCtrlID(control), GetWindowTextString(control));
        desktop.Key(VK_TAB);
        control = GetFocus();
        if (control == first || stops.size() > 50) break;
    }
    return stops;
}

TEST_F(ProgramInTerminal, TabReachesEveryControlInTheTemplatesOrder) {
    const auto stops = TabStops();
    ASSERT_GE(stops.size(), 10u);
    OpenDialog();
    for (std::size_t i = 1; i <= stops.size(); ++i) {
        const auto& [id, text] = stops[i % stops.size()];
        SCOPED_TRACE("tab stop " + std::to_string(i) + ": " + text);
        session->Keys({"Tab"});
        EXPECT_TRUE(Eventually([&] { return Highlighted() == std::vector<std::string>{text}; }))
            << session->ScreenWithAttributes();
    }
    session->Keys({"BTab"});
    EXPECT_TRUE(Eventually([&] { return Highlighted() == std::vector<std::string>{stops.back().second}; }));
}

TEST_F(ProgramInTerminal, TypingIntoAnEditApplies) {
    const auto stops = TabStops();
    OpenDialog();
    session->Type("0.8");
    session->Keys({"Up"});
    EXPECT_TRUE(ValueShows("0.850")) << session->Screen();
    for (const auto& stop : stops) {
        if (stop.first == IDC_DECIMALS) break;
        session->Keys({"Tab"});
    }
    session->Type("2");  // over the selected 3
    EXPECT_TRUE(Eventually([&] { return RowWith("Value:").find("0.85 ") != std::string::npos; }))
        << session->Screen();
}

// Bytes that are no UTF-8, typed or pasted among good ones, cost only themselves: each shows as
// one U+FFFD, and everything round them arrives as typed, a key right after them included.
TEST_F(ProgramInTerminal, MalformedBytesAmongTypedOnesCostOnlyThemselves) {
    OpenDialog();
    session->Bytes(
        "1\xC0\xAF"      // overlong
        "2\xE2\x82"      // cut short
        "3\x80"          // a stray continuation
        "4\xF5"          // above F4
        "5\xED\xA0\x80"  // a surrogate
        "6\xC3\xA9"
        "7");
    EXPECT_TRUE(ValueShows("1��2��3�4�5���6é7")) << session->Screen();
    // Cut short by a key in the same burst: Left goes back over the lone byte's U+FFFD.
    session->Tmux({"send-keys", "-t", "0", "-l", "8\xE2", ";", "send-keys", "-t", "0", "Left"});
    session->Type("9");
    EXPECT_TRUE(ValueShows("6é789�")) << session->Screen();
}

TEST_F(ProgramInTerminal, CopyGoesToTheTerminalAndPasteComesFromTheProgram) {
    OpenDialog();
    session->Keys({"C-c", "Tab", "C-v"});
    EXPECT_TRUE(Eventually([&] { return RowWith("Minimum:").find("0.500") != std::string::npos; }))
        << session->Screen();
    std::string buffer;
    EXPECT_TRUE(Eventually([&] { return session->Tmux({"show-buffer"}, &buffer) && buffer == "0.500"; }))
        << "tmux's buffer: " << buffer;
}

TEST_F(ProgramInTerminal, ATooSmallTerminalShowsTheSizeNeededAndRecovers) {
    Open(60, 19);
    EXPECT_TRUE(Eventually([&] {
        return Said().find("needs a terminal of 72 x 20; this one is 60 x 19") != std::string::npos;
    })) << session->Screen();
    session->Resize(80, 24);
    EXPECT_TRUE(session->WaitForText("Value:")) << session->Screen();
    EXPECT_EQ(session->Screen().find("needs a terminal"), std::string::npos);
    session->Resize(70, 24);
    EXPECT_TRUE(Eventually([&] { return Said().find("this one is 70 x 24") != std::string::npos; }))
        << session->Screen();
}

TEST_F(ProgramInTerminal, EscapeEndsItWithStatusZeroAndTheTerminalRestored) {
    OpenDialog();
    session->Keys({"Escape"});
    EXPECT_TRUE(Ends("0")) << session->Screen();
    EXPECT_EQ(session->Screen().find("Value:"), std::string::npos);
    EXPECT_EQ(session->Format("#{cursor_flag} #{mouse_any_flag} #{alternate_on}"), "1 0 0");
}

TEST_F(ProgramInTerminal, EnterIsOkAndEndsItWithStatusZero) {
    OpenDialog();
    session->Keys({"Enter"});
    EXPECT_TRUE(Ends("0")) << session->Screen();
}

// The window's backend and the fonts of pixels are opened only for a window; the maths library
// (which FreeType's libraries bring) not at all.
TEST_F(ProgramInTerminal, MapsNoLibraryOfTheWindow) {
    OpenDialog();
    const int program = Program();
    ASSERT_GT(program, 0);
    ASSERT_TRUE(MapsLibrary(program, "libncursesw"));
    for (const char* library : {"velmorin-x11", "libX11", "libxcb", "libfreetype", "libfontconfig", "libpng"})
        EXPECT_FALSE(MapsLibrary(program, library)) << library;
    // Where the sanitizers' runtime does not map it.
    if (!UNDER_ADDRESS_SANITIZER) EXPECT_FALSE(MapsLibrary(program, "libm."));
}

// A megabyte pasted into the terminal is taken in as it is handled: the edit fills to its limit,
// and the program's memory stays within a few megabytes of what it needs without it.
TEST_F(ProgramInTerminal, AMegabytePasteCostsBoundedMemory) {
    if (UNDER_ADDRESS_SANITIZER) GTEST_SKIP() << "the sanitizer's quarantine keeps what the program frees";
    OpenDialog();
    const int program = Program();
    ASSERT_GT(program, 0);
    const std::string paste = ::testing::TempDir() + "velmorin_paste.txt";
    std::ofstream(paste) << std::string(1 << 20, '5');
    ASSERT_TRUE(session->Tmux({"load-buffer", paste}));
    ASSERT_TRUE(session->Tmux({"paste-buffer", "-p"}));
    const auto peakKiB = [&] {
        std::ifstream status("/proc/" + std::to_string(program) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
        return 0L;
    };
    // Each character goes through the dialog as typed: wait until the program has taken them all
    // (it stops working), at most 30 seconds.
    const auto busyTicks = [&] {
        std::ifstream stat("/proc/" + std::to_string(program) + "/stat");
        std::string field;
        long ticks = 0;
        for (int i = 1; i <= 15 && stat >> field; ++i)
            if (i == 14 || i == 15) ticks += std::stol(field);
        return ticks;
    };
    for (long before = -1, now = busyTicks(), waited = 0; now != before && waited < 60; ++waited) {
        usleep(500000);
        before = now;
        now = busyTicks();
    }
    EXPECT_NE(RowWith("Value:").find("55555"), std::string::npos) << session->Screen();
    EXPECT_LT(peakKiB(), 64L * 1024) << "KiB at the peak";
    RecordProperty("PeakKiB", static_cast<int>(peakKiB()));
}

// Asked to end, or crashing, the program gives the terminal back before it dies of the signal.
TEST_F(ProgramInTerminal, ASignalToEndOrACrashRestoresTheTerminalFirst) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGSEGV}) {
        SCOPED_TRACE(strsignal(signal));
        OpenDialog();
        const int program = Program();
        ASSERT_GT(program, 0);
        ASSERT_EQ(kill(program, signal), 0);
        // A sanitizer's own report ends a crash with its own status.
        if (signal == SIGSEGV)
            EXPECT_TRUE(session->WaitForText(" TTY=same")) << session->Screen();
        else
            EXPECT_TRUE(Ends(std::to_string(128 + signal))) << session->Screen();
        EXPECT_EQ(session->Format("#{cursor_flag} #{mouse_any_flag} #{alternate_on}"), "1 0 0");
    }
}

// A plain old terminal: no UTF-8, no colours, no second screen to leave.
TEST_F(ProgramInTerminal, OnAPlainTerminalItDrawsInAsciiAndLeavesNothingBehind) {
    Open(80, 24, "LC_ALL=C TERM=vt100");
    ASSERT_TRUE(session->WaitForText("Value:")) << session->Screen();
    EXPECT_NE(session->Screen().find("+ Velmorin"), std::string::npos) << session->Screen();
    EXPECT_NE(RowWith("Value:").find("^v"), std::string::npos) << session->Screen();
    session->Keys({"Escape"});
    EXPECT_TRUE(Ends("0")) << session->Screen();
    EXPECT_EQ(session->Screen().find("Value:"), std::string::npos) << session->Screen();
}

// Forced into a terminal that cannot show it, the program says why in one line and ends with 1.
TEST_F(ProgramInTerminal, ATerminalThatCannotShowTheDialogGetsOneLineAndStatusOne) {
    struct Case {
        const char* environment;
        const char* line;
    };
    const Case cases[] = {
        {"TERM=dumb", "velmorin: no terminal: the terminal type \"dumb\" cannot move its cursor"},
        {"TERM=", "velmorin: no terminal: TERM is not set"},
        {"TERM=no-such-terminal", "velmorin: no terminal: the terminal type \"no-such-terminal\" is unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        Open(120, 24, c.environment);
        EXPECT_TRUE(session->WaitForText("EXIT=1 TTY=same")) << session->Screen();
        EXPECT_EQ(session->Rows()[0], c.line);
    }
}

}  // namespace
