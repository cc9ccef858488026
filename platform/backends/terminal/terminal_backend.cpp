// The terminal backend: the grid framed in the terminal's middle, the wait on the terminal and
// on signals, the program's own clipboard.
#include "backends/terminal/terminal_backend.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string_view>
#include <vector>

#include "backends/terminal/terminal_screen.h"
#include "backends/terminal/terminal_signals.h"

namespace {

using paint::ColorRole;

// A copy bigger than this stays inside the program: terminals cap what OSC 52 may carry.
constexpr std::size_t OSC52_LIMIT = 100000;

std::string Base64(std::string_view bytes) {
    static constexpr char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        unsigned group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? DIGITS[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// Plain ASCII text in lines of at most width characters, broken between words where it can be.
std::vector<std::string> Wrapped(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::size_t cut = std::min(width, text.size());
        if (cut < text.size()) {
            const std::size_t space = text.substr(0, cut + 1).rfind(' ');
            if (space != std::string_view::npos && space > 0) cut = space;
        }
        lines.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
    return lines;
}

}  // namespace

TerminalBackend::TerminalBackend(std::unique_ptr<terminal::Screen> screen)
    : screen_(std::move(screen)), device_(grid_, screen_->CharacterSet()) {
    // Before a window is shown, text is measured and the screen's size asked on the terminal's.
    const paint::Size size = screen_->Size();
    grid_.Resize(size.width, size.height);
    device_.SetArea({0, 0, size.width, size.height});
}

TerminalBackend::~TerminalBackend() {
    screen_->Restore();
    terminal::ReleaseSignals();
}

// The caption is the frame's top line, in the caption's colours, with the close box at its end.
void TerminalBackend::DrawFrame() {
    terminal::CellDevice frame(grid_, device_.CharacterSet());
    const int width = grid_.Width(), height = grid_.Height();
    frame.Fill({0, 0, width, height}, ColorRole::Face);
    frame.DrawFrame({0, 0, width, height}, paint::Frame::DialogFrame);
    frame.Fill({1, 0, width - 1, 1}, ColorRole::Caption);
    frame.DrawText({2, 0, width - 5, 1}, shown_.title, ColorRole::CaptionText, paint::TEXT_BOLD);
    const bool unicode = device_.CharacterSet() == terminal::Charset::Unicode;
    frame.DrawText({width - 4, 0, width - 1, 1}, unicode ? "[×]" : "[x]", ColorRole::CaptionText, 0);
}

void TerminalBackend::Show(const TopLevelWindow& window) {
    shown_ = window;
    showing_ = true;
    grid_.Resize(window.clientSize.width + 2, window.clientSize.height + 2);
    device_.SetArea({1, 1, 1 + window.clientSize.width, 1 + window.clientSize.height});
    DrawFrame();
    Layout();
    // The terminal's keyboard is ours from the start; a terminal that reports focus says when not.
    InputEvent focus;
    focus.kind = InputKind::FocusGained;
    pending_.push_back(focus);
}

void TerminalBackend::Layout() {
    const paint::Size size = screen_->Size();
    tooSmall_ = size.width < grid_.Width() || size.height < grid_.Height();
    const paint::Point origin{std::max(0, (size.width - grid_.Width()) / 2),
                              std::max(0, (size.height - grid_.Height()) / 2)};
    input_.Place(origin, {grid_.Width(), grid_.Height()}, !tooSmall_);
    redrawAll_ = true;
    if (!tooSmall_) return;
    screen_->Clear();
    const std::string line = "The dialog needs a terminal of " + std::to_string(grid_.Width()) + " x " +
                             std::to_string(grid_.Height()) + "; this one is " + std::to_string(size.width) +
                             " x " + std::to_string(size.height) + ".";
    const std::vector<std::string> lines = Wrapped(line, static_cast<std::size_t>(std::max(1, size.width)));
    for (std::size_t row = 0; row < lines.size() && row < static_cast<std::size_t>(size.height); ++row)
        screen_->Line(static_cast<int>(row), lines[row]);
    screen_->Flush(std::nullopt);
}

void TerminalBackend::Present(const paint::Rect& dirty) {
    if (!showing_ || tooSmall_) return;
    const paint::Point origin = input_.Origin();
    if (redrawAll_) {
        screen_->Clear();
        screen_->Draw(grid_, {0, 0, grid_.Width(), grid_.Height()}, origin);
        redrawAll_ = false;
    } else {
        screen_->Draw(grid_, dirty.Offset(1, 1), origin);
    }
    std::optional<paint::Point> cursor = device_.Cursor();
    if (cursor) cursor = paint::Point{cursor->x + origin.x, cursor->y + origin.y};
    screen_->Flush(cursor);
}

void TerminalBackend::TakeSignals() {
    bool resized = false, resumed = false;
    while (const int signal = terminal::TakeSignal()) {
        switch (signal) {
            case SIGWINCH: resized = true; break;
            case SIGTSTP:
                screen_->Suspend();
                terminal::StopAsAsked();
                resumed = true;
                break;
            case SIGCONT: resumed = true; break;  // after a stop of any kind, SIGSTOP's too
            default:
                screen_->Restore();
                terminal::ReleaseSignals();
                terminal::DieOf(signal);
        }
    }
    if (!resized && !resumed) return;
    if (resumed) screen_->Resume();
    screen_->Resized();
    if (!showing_) return;
    Layout();
    Present({});
}

void TerminalBackend::ReadInput() {
    const Milliseconds now = clock_.Now();
    const auto next = [this](terminal::TerminalInput& input) { return screen_->Read(input); };
    terminal::TerminalInput input;
    // What lies beyond the bound waits in the terminal's own buffer, which holds its writer back:
    // a paste of any size costs a bounded queue, taken in as it is handled.
    while (pending_.size() < MAX_PENDING_EVENTS && screen_->Read(input))
        input_.Translate(input, next, now, pending_);
}

bool TerminalBackend::WaitInput(InputEvent& event, Milliseconds until) {
    for (;;) {
        if (!pending_.empty()) {
            event = std::move(pending_.front());
            pending_.pop_front();
            return true;
        }
        // What the screen read before the bound stopped it waits there, unseen by a poll.
        if (screen_->Buffered()) {
            ReadInput();
            continue;
        }
        const Milliseconds now = clock_.Now();
        const int timeout = until == NEVER ? -1
                            : until <= now ? 0
                                           : static_cast<int>(std::min<Milliseconds>(until - now, 3600000));
        pollfd watched[2] = {{hungUp_ ? -1 : screen_->InputDescriptor(), POLLIN, 0},
                             {terminal::SignalDescriptor(), POLLIN, 0}};
        const int ready = poll(watched, 2, timeout);
        if (ready < 0 && errno != EINTR) return false;
        if (watched[1].revents & POLLIN) TakeSignals();
        // A terminal gone says it has input, of which there is none (read gives 0), and may say
        // it hung up; without a SIGHUP (another session's, or the signal blocked) only this tells.
        const short input = watched[0].revents;
        const bool ended =
            (input & (POLLHUP | POLLERR | POLLNVAL)) || ((input & POLLIN) && screen_->EndOfInput());
        if (input & POLLIN) ReadInput();
        if (!hungUp_ && ended) {
            // The end of input: the dialog is closed as its close box would close it.
            hungUp_ = true;
            InputEvent close;
            close.kind = InputKind::Close;
            pending_.push_back(close);
        }
        if (pending_.empty() && ready == 0) return false;
        if (pending_.empty() && until != NEVER && clock_.Now() >= until) return false;
    }
}

void TerminalBackend::SetClipboardText(std::string_view text) {
    clipboard_ = std::string(text);
    if (!screen_->TakesClipboard() || text.size() > OSC52_LIMIT) return;
    screen_->WriteRaw("\033]52;c;" + Base64(text) + "\a");
}

std::unique_ptr<Backend> OpenTerminalBackend(std::string& whyNot) {
    terminal::CatchSignals();
    std::unique_ptr<terminal::Screen> screen = terminal::Screen::Open(whyNot);
    if (!screen) {
        terminal::ReleaseSignals();
        return nullptr;
    }
    terminal::SetCrashRestore(screen->RestoreSequence(), screen->OutputDescriptor());
    return std::make_unique<TerminalBackend>(std::move(screen));
}
