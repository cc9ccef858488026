// The tests' tmux: each command a child process with its output collected.
#include "tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <set>
#include <sstream>
#include <thread>

#include "text/utf8.h"

extern char** environ;

namespace terminal_test {

bool Run(const std::vector<std::string>& arguments, std::string* output) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return false;  // a forked-off server must not hold it open
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output nobody reads goes nowhere: a tmux server forked off keeps what it was given open.
    if (output)
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", 0, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string collected;
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        collected.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) return false;
    if (output) *output = collected;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TmuxSession::TmuxSession(const std::string& command, int columns, int rows) {
    static std::atomic<int> count{0};
    socket_ = "velmorin-test-" + std::to_string(getpid()) + "-" + std::to_string(count++);
    // No configuration of the user's; the clipboard taken from the program (OSC 52).
    started_ = Tmux({"-f", "/dev/null", "new-session", "-d", "-x", std::to_string(columns), "-y",
                     std::to_string(rows), command}) &&
               Tmux({"set-option", "-g", "set-clipboard", "on"});
}

TmuxSession::~TmuxSession() { Tmux({"kill-server"}); }

bool TmuxSession::Tmux(std::vector<std::string> arguments, std::string* output) const {
    arguments.insert(arguments.begin(), {"tmux", "-L", socket_});
    return Run(arguments, output);
}

std::string TmuxSession::Screen() const {
    std::string out;
    Tmux({"capture-pane", "-p", "-t", "0"}, &out);
    return out;
}

std::string TmuxSession::ScreenWithAttributes() const {
    std::string out;
    Tmux({"capture-pane", "-p", "-e", "-t", "0"}, &out);
    return out;
}

std::vector<std::string> TmuxSession::Rows() const {
    std::vector<std::string> rows;
    std::istringstream lines(Screen());
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    return rows;
}

void TmuxSession::Keys(const std::vector<std::string>& keys) const {
    std::vector<std::string> arguments{"send-keys", "-t", "0"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    Tmux(arguments);
}

void TmuxSession::Type(const std::string& text) const { Tmux({"send-keys", "-t", "0", "-l", text}); }

void TmuxSession::Bytes(const std::string& bytes) const {
    std::vector<std::string> arguments{"send-keys", "-t", "0", "-H"};
    for (const char byte : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(byte));
        arguments.emplace_back(hex);
    }
    Tmux(arguments);
}

namespace {

// ESC [ M, then the button (0 pressed, 3 released), column and row, each plus 32, from 1.
std::string MouseReport(int column, int row, bool press) {
    std::string report = "\033[M";
    report += static_cast<char>(32 + (press ? 0 : 3));
    report += static_cast<char>(32 + column + 1);
    report += static_cast<char>(32 + row + 1);
    return report;
}

}  // namespace

void TmuxSession::Mouse(int column, int row, bool press) const { Type(MouseReport(column, row, press)); }

// One write to the terminal: two commands could leave the press alone for longer than the
// up-down waits before it repeats.
void TmuxSession::Click(int column, int row) const {
    Type(MouseReport(column, row, true) + MouseReport(column, row, false));
}

void TmuxSession::Resize(int columns, int rows) const {
    Tmux({"resize-window", "-t", "0", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::string TmuxSession::Format(const std::string& format) const {
    std::string out;
    Tmux({"display-message", "-p", "-t", "0", format}, &out);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

bool TmuxSession::WaitForText(const std::string& text) const {
    return Eventually([&] { return Screen().find(text) != std::string::npos; });
}

Place Find(const std::vector<std::string>& rows, const std::string& text) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::size_t at = rows[row].find(text);
        if (at == std::string::npos) continue;
        int column = 0;  // every character on the dialog takes one cell
        for (std::size_t i = 0; i < at;) {
            text::DecodeAt(rows[row], i);
            ++column;
        }
        return {column, static_cast<int>(row)};
    }
    return {};
}

namespace {

// SGR attributes as they are set one parameter after another.
struct Sgr {
    std::string foreground, background;
    std::set<int> flags;  // 1 bold, 2 dim, 4 underline, 7 reverse, ...

    void Take(std::istringstream& codes) {
        for (std::string code; std::getline(codes, code, ';');) {
            const int n = code.empty() ? 0 : std::stoi(code);
            if (n == 38 || n == 48) {  // 38;5;N: one colour in three parameters
                std::string mode, index;
                std::getline(codes, mode, ';');
                std::getline(codes, index, ';');
                (n == 38 ? foreground : background) = "5;" + index;
            } else if (n == 0) {
                *this = {};
            } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
                foreground = code;
            } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
                background = code;
            } else if (n == 39 || n == 49) {
                (n == 39 ? foreground : background).clear();
            } else if (n == 22) {
                flags.erase(1), flags.erase(2);
            } else if (n > 22 && n < 30) {
                flags.erase(n - 20);
            } else {
                flags.insert(n);
            }
        }
    }
    std::string Text() const {
        std::string out = "fg " + (foreground.empty() ? "default" : foreground) + ", bg " +
                          (background.empty() ? "default" : background);
        for (const int flag : flags) out += ", " + std::to_string(flag);
        return out;
    }
};

}  // namespace

std::string StyleOf(const std::string& screen, const std::string& text) {
    Sgr sgr;
    for (std::size_t i = 0; i < screen.size();) {
        if (screen.compare(i, text.size(), text) == 0) return sgr.Text();
        if (screen.compare(i, 2, "\033[") != 0) {
            ++i;
            continue;
        }
        std::size_t final = i + 2;
        while (final < screen.size() && !(screen[final] >= '@' && screen[final] <= '~')) ++final;
        if (final < screen.size() && screen[final] == 'm') {
            std::istringstream codes(screen.substr(i + 2, final - i - 2));
            if (final == i + 2) sgr = {};
            sgr.Take(codes);
        }
        i = final + 1;
    }
    return {};
}

std::vector<std::string> ReversedRuns(const std::string& screen) {
    std::vector<std::string> runs;
    std::string run;
    bool on = false;
    const auto end = [&] {
        const std::size_t first = run.find_first_not_of(' '), last = run.find_last_not_of(' ');
        if (first != std::string::npos) runs.push_back(run.substr(first, last - first + 1));
        run.clear();
    };
    for (std::size_t i = 0; i < screen.size();) {
        if (screen.compare(i, 2, "\033[") == 0) {
            std::size_t final = i + 2;
            while (final < screen.size() && !(screen[final] >= '@' && screen[final] <= '~')) ++final;
            if (final < screen.size() && screen[final] == 'm') {
                const std::string parameters = screen.substr(i + 2, final - i - 2);
                std::istringstream codes(parameters);
                bool reverse = on;
                if (parameters.empty()) reverse = false;
                for (std::string code; std::getline(codes, code, ';');) {
                    if (code.empty() || code == "0" || code == "27") reverse = false;
                    if (code == "7") reverse = true;
                }
                if (on && !reverse) end();
                on = reverse;
            }
            i = final + 1;
            continue;
        }
        if (screen[i] == '\n' && on) end();
        if (on && screen[i] != '\n') run += screen[i];
        ++i;
    }
    end();
    return runs;
}

}  // namespace terminal_test
