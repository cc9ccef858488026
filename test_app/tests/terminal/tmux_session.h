// A tmux server of the test's own (its own socket) running one command in one window of a
// given size: keys sent as a person types them, the mouse as the terminal reports it, the
// screen read back as text or with its attributes, the window resized.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "testing/eventually.h"

namespace terminal_test {

using ::Eventually;  // testing/eventually.h, shared with the real window's tests
using ::PATIENCE;

// Runs a program to its end (tmux's commands end at once), collecting its output if asked;
// false when it could not run or failed.
bool Run(const std::vector<std::string>& arguments, std::string* output = nullptr);

class TmuxSession {
public:
    // command runs under sh in a window of columns x rows; the server goes with the session.
    TmuxSession(const std::string& command, int columns = 80, int rows = 24);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool Started() const { return started_; }
    std::string Screen() const;                // the window's text, row by row
    std::string ScreenWithAttributes() const;  // the same with its SGR sequences
    std::vector<std::string> Rows() const;
    bool Tmux(std::vector<std::string> arguments, std::string* output = nullptr) const;
    void Keys(const std::vector<std::string>& keys) const;  // tmux key names: Up, Tab, C-a, ...
    void Type(const std::string& text) const;               // literally
    void Bytes(const std::string& bytes) const;             // each as it is, UTF-8 or not
    // A press or release of the left button at a cell, as an xterm reports it.
    void Mouse(int column, int row, bool press) const;
    // A press and its release together, as a quick click reaches the program.
    void Click(int column, int row) const;
    void Resize(int columns, int rows) const;
    std::string Format(const std::string& format) const;  // tmux's #{...} of the window
    bool WaitForText(const std::string& text) const;

private:
    std::string socket_;
    bool started_ = false;
};

// Where text first stands on the screen: its column (in cells) and row; -1, -1 when absent.
struct Place {
    int column = -1, row = -1;
};
Place Find(const std::vector<std::string>& rows, const std::string& text);

// The SGR attributes in effect where text first stands on a screen with attributes
// ("fg 30, bg 46, 1"); empty when the text is absent.
std::string StyleOf(const std::string& screenWithAttributes, const std::string& text);

// The runs of characters shown in reverse video, without their blanks at either end: what a
// monochrome terminal highlights (the focus, the selection).
std::vector<std::string> ReversedRuns(const std::string& screenWithAttributes);

}  // namespace terminal_test
