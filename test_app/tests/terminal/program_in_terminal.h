// The built program under sh in a tmux of the test's own, its status and whether the terminal's
// settings came back as they were printed after it: what the tests of the program in a terminal
// share.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tmux_session.h"

namespace terminal_test {

// The program under sh (its arguments, or a pipe, in after), then its status and whether the
// terminal's settings came back as they were.
inline std::string Command(const std::string& environment, const std::string& after = "") {
    return "ulimit -c 0; before=$(stty -g); env -u DISPLAY VELMORIN_BACKEND=terminal " + environment +
           " " VELMORIN_PROGRAM + after +
           "; status=$?; [ \"$before\" = \"$(stty -g)\" ] && tty=same || tty=changed; "
           "echo \"EXIT=$status TTY=$tty\"; sleep 600";
}

class ProgramInTerminal : public ::testing::Test {
protected:
    // Monochrome, so the focus and the selection read as reverse video; UTF-8 for the box lines.
    static constexpr const char* MONOCHROME = "LC_ALL=C.UTF-8 NO_COLOR=1";
    void Open(int columns = 80, int rows = 24, const std::string& environment = MONOCHROME,
              const std::string& after = "") {
        session = std::make_unique<TmuxSession>(Command(environment, after), columns, rows);
        ASSERT_TRUE(session->Started()) << "tmux did not start";
    }
    void OpenDialog(const std::string& environment = MONOCHROME, const std::string& after = "") {
        Open(80, 24, environment, after);
        ASSERT_TRUE(session->WaitForText("Value:")) << session->Screen();
        ASSERT_TRUE(Eventually([&] { return Highlighted() == std::vector<std::string>{"0.500"}; }))
            << session->Screen();
    }
    std::string RowWith(const std::string& label) const {
        for (const std::string& row : session->Rows())
            if (row.find(label) != std::string::npos) return row;
        return {};
    }
    // The screen's text as one line: what a message wrapped over rows says.
    std::string Said() const {
        std::string text;
        for (const std::string& row : session->Rows()) {
            const std::size_t end = row.find_last_not_of(' ');
            if (end != std::string::npos) text += (text.empty() ? "" : " ") + row.substr(0, end + 1);
        }
        return text;
    }
    // The value edit's text, as the row shows it.
    std::string Value() const {
        std::istringstream row(RowWith("Value:").substr(RowWith("Value:").find("Value:") + 6));
        std::string value;
        row >> value;
        return value;
    }
    bool ValueShows(const std::string& text) const {
        return Eventually([&] { return RowWith("Value:").find(text) != std::string::npos; });
    }
    // What is highlighted but the caption (which a monochrome terminal shows reversed too).
    std::vector<std::string> Highlighted() const {
        std::vector<std::string> runs = terminal_test::ReversedRuns(session->ScreenWithAttributes());
        runs.erase(
            std::remove_if(runs.begin(), runs.end(),
                           [](const std::string& run) { return run.find("Velmorin") != std::string::npos; }),
            runs.end());
        return runs;
    }
    bool Ends(const std::string& status) const {
        return session->WaitForText("EXIT=" + status + " TTY=same");
    }
    // The program's process: the shell's child.
    int Program() const {
        const std::string shell = session->Format("#{pane_pid}");
        std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
        int program = 0;
        children >> program;
        return program;
    }
    std::unique_ptr<TmuxSession> session;
};

}  // namespace terminal_test
