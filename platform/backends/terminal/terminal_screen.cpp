// The terminal through ncurses: cells out through its wide-character interface, bytes and keys in.
#include "backends/terminal/terminal_screen.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "text/utf8.h"
#include "text/utf8_stream.h"

namespace terminal {

namespace {

// Long enough for the rest of a key's sequence to arrive, short enough that Escape alone
// answers at once; ESCDELAY (ncurses' own setting, in milliseconds) for a slower link.
constexpr int ESCAPE_DELAY_MS = 25;
constexpr int ESCAPE_DELAY_MAX_MS = 10000;

int EscapeDelay() {
    const char* asked = std::getenv("ESCDELAY");
    if (asked == nullptr || *asked == '\0') return ESCAPE_DELAY_MS;
    char* end = nullptr;
    const long value = std::strtol(asked, &end, 10);
    return *end == '\0' && value >= 0 && value <= ESCAPE_DELAY_MAX_MS ? static_cast<int>(value)
                                                                      : ESCAPE_DELAY_MS;
}

// Key codes of our own for what terminals send that their descriptions leave out: the focus
// reports (ESC [ I and ESC [ O), the Menu key (ESC [ 29 ~) and a bracketed paste's ends.
constexpr int FOCUS_IN_KEY = KEY_MAX + 0x1001;
constexpr int FOCUS_OUT_KEY = KEY_MAX + 0x1002;
constexpr int MENU_KEY = KEY_MAX + 0x1003;
constexpr int PASTE_BEGIN_KEY = KEY_MAX + 0x1004;
constexpr int PASTE_END_KEY = KEY_MAX + 0x1005;

constexpr std::pair<const char*, int> CURSOR_KEYS[] = {
    {"\033[A", KEY_UP},    {"\033[B", KEY_DOWN}, {"\033[C", KEY_RIGHT}, {"\033[D", KEY_LEFT},
    {"\033[H", KEY_HOME},  {"\033[F", KEY_END},  {"\033OA", KEY_UP},    {"\033OB", KEY_DOWN},
    {"\033OC", KEY_RIGHT}, {"\033OD", KEY_LEFT}, {"\033OH", KEY_HOME},  {"\033OF", KEY_END},
};

// What a paste keeps: its first line, within this. The rest is read and dropped.
constexpr std::size_t PASTE_LIMIT = 256 * 1024;
constexpr int PASTE_PAUSE_MS = 500;

// Mouse reports while a button is held (so a held arrow knows when the pointer leaves it), the
// terminal's focus reports, pastes marked as such, and explicit direction (BDSM reset): the cells
// hold right-to-left text in its visual order already, which a terminal that orders text itself
// must not turn round again.
constexpr const char* MODES_ON = "\033[?1002h\033[?1004h\033[?2004h\033[8l";
constexpr const char* MODES_OFF = "\033[?1002l\033[?1000l\033[?1006l\033[?1004l\033[?2004l\033[8h";

using paint::ColorRole;

std::string Capability(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Terminals known to take a copy to the system's clipboard through OSC 52 (tmux with its
// set-clipboard option); the others ignore the sequence, but we send it only where it helps.
bool KnownToTakeClipboard(std::string_view term) {
    for (std::string_view family :
         {"xterm", "tmux", "screen", "rxvt", "alacritty", "kitty", "foot", "wezterm"})
        if (StartsWith(term, family)) return true;
    return false;
}

// The look in the terminal's colours: light grey face, white fields, blue selection and caption.
// With eight colours a field is cyan, since the face already takes the only white, and grey
// text is cyan too (white on a field): faint on the face, as grey is, where dim black is black.
struct Palette {
    short face, field, text, grey, lines, selection, selectionText;
};
constexpr Palette PALETTE_16{COLOR_WHITE, 15, COLOR_BLACK, 8, 8, COLOR_BLUE, 15};
constexpr Palette PALETTE_8{COLOR_WHITE, COLOR_CYAN, COLOR_BLACK, COLOR_CYAN,
                            COLOR_BLACK, COLOR_BLUE, COLOR_WHITE};

short ColourOf(const Palette& palette, ColorRole role) {
    switch (role) {
        case ColorRole::Face:
        case ColorRole::Light3D:
        case ColorRole::InactiveCaptionText: return palette.face;
        case ColorRole::Window:
        case ColorRole::Highlight3D: return palette.field;
        case ColorRole::GrayText:
        case ColorRole::InactiveCaption: return palette.grey;
        case ColorRole::Shadow3D: return palette.lines;
        case ColorRole::Selection:
        case ColorRole::Caption: return palette.selection;
        case ColorRole::SelectionText:
        case ColorRole::CaptionText: return palette.selectionText;
        case ColorRole::WindowText:
        case ColorRole::DarkShadow3D:
        case ColorRole::WindowFrame: return palette.text;
    }
    return palette.text;
}

// Modifiers of ncurses' extended key names: kUP5 is Ctrl+Up; the digit less one holds Shift (1),
// Alt (2) and Ctrl (4).
unsigned ModifiersOfDigit(char digit) {
    if (digit < '2' || digit > '8') return 0;
    const unsigned bits = static_cast<unsigned>(digit - '1');
    return ((bits & 1) ? MOD_SHIFT : 0u) | ((bits & 2) ? MOD_ALT : 0u) | ((bits & 4) ? MOD_CONTROL : 0u);
}

unsigned VirtualKeyOfName(std::string_view name) {
    const std::pair<std::string_view, unsigned> names[] = {
        {"kUP", VK_UP},   {"kDN", VK_DOWN},   {"kLFT", VK_LEFT},  {"kRIT", VK_RIGHT}, {"kHOM", VK_HOME},
        {"kEND", VK_END}, {"kDC", VK_DELETE}, {"kIC", VK_INSERT}, {"kNXT", VK_NEXT},  {"kPRV", VK_PRIOR},
    };
    for (const auto& [prefix, key] : names)
        if (name.size() == prefix.size() + 1 && StartsWith(name, prefix)) return key;
    return 0;
}

// A function key: its virtual key and modifiers, or false for one we have no use for.
bool FunctionKey(int code, TerminalInput& input) {
    input.kind = TerminalInput::Kind::Key;
    input.modifiers = 0;
    unsigned& key = input.virtualKey;
    switch (code) {
        case KEY_UP: key = VK_UP; return true;
        case KEY_DOWN: key = VK_DOWN; return true;
        case KEY_LEFT: key = VK_LEFT; return true;
        case KEY_RIGHT: key = VK_RIGHT; return true;
        case KEY_HOME: key = VK_HOME; return true;
        case KEY_END: key = VK_END; return true;
        case KEY_BACKSPACE: key = VK_BACK; return true;
        case KEY_DC: key = VK_DELETE; return true;
        case KEY_IC: key = VK_INSERT; return true;
        case KEY_NPAGE: key = VK_NEXT; return true;
        case KEY_PPAGE: key = VK_PRIOR; return true;
        case KEY_ENTER: key = VK_RETURN; return true;
        case KEY_BTAB: key = VK_TAB, input.modifiers = MOD_SHIFT; return true;
        case KEY_SR: key = VK_UP, input.modifiers = MOD_SHIFT; return true;
        case KEY_SF: key = VK_DOWN, input.modifiers = MOD_SHIFT; return true;
        case KEY_SLEFT: key = VK_LEFT, input.modifiers = MOD_SHIFT; return true;
        case KEY_SRIGHT: key = VK_RIGHT, input.modifiers = MOD_SHIFT; return true;
        case KEY_SHOME: key = VK_HOME, input.modifiers = MOD_SHIFT; return true;
        case KEY_SEND: key = VK_END, input.modifiers = MOD_SHIFT; return true;
        case KEY_SDC: key = VK_DELETE, input.modifiers = MOD_SHIFT; return true;
    }
    // Terminal descriptions number F1 to F12 with Shift as F13 to F24 (Shift+F10 is kf22).
    if (code >= KEY_F(1) && code <= KEY_F(24)) {
        const int n = code - KEY_F(1);
        key = VK_F1 + static_cast<unsigned>(n % 12);
        input.modifiers = n >= 12 ? MOD_SHIFT : 0u;
        return true;
    }
    if (code == MENU_KEY) {
        key = VK_APPS;
        return true;
    }
    if (code > KEY_MAX) {
        const char* name = keyname(code);
        if (name == nullptr) return false;
        const std::string_view n(name);
        key = VirtualKeyOfName(n);
        input.modifiers = key ? ModifiersOfDigit(n.back()) : 0;
        return key != 0;
    }
    return false;
}

bool MouseReport(TerminalInput& input) {
    MEVENT event{};
    if (getmouse(&event) != OK) return false;
    using Action = TerminalInput::MouseAction;
    input.kind = TerminalInput::Kind::Mouse;
    input.cell = {event.x, event.y};
    const mmask_t state = event.bstate;
    input.modifiers = ((state & BUTTON_SHIFT) ? MOD_SHIFT : 0u) | ((state & BUTTON_CTRL) ? MOD_CONTROL : 0u) |
                      ((state & BUTTON_ALT) ? MOD_ALT : 0u);
    const std::pair<mmask_t, std::pair<Action, MouseButton>> kinds[] = {
        {BUTTON1_PRESSED, {Action::Press, MouseButton::Left}},
        {BUTTON1_RELEASED, {Action::Release, MouseButton::Left}},
        {BUTTON2_PRESSED, {Action::Press, MouseButton::Middle}},
        {BUTTON2_RELEASED, {Action::Release, MouseButton::Middle}},
        {BUTTON3_PRESSED, {Action::Press, MouseButton::Right}},
        {BUTTON3_RELEASED, {Action::Release, MouseButton::Right}},
        {BUTTON4_PRESSED, {Action::WheelUp, MouseButton::Left}},
        {BUTTON5_PRESSED, {Action::WheelDown, MouseButton::Left}},
        {REPORT_MOUSE_POSITION, {Action::Move, MouseButton::Left}},
    };
    for (const auto& [mask, what] : kinds)
        if (state & mask) {
            input.action = what.first;
            input.button = what.second;
            return true;
        }
    return false;
}

}  // namespace

struct Screen::Session {
    FILE* output = nullptr;
    bool ownsOutput = false;
    SCREEN* screen = nullptr;
    termios saved{};
    bool colours = false;
    Palette palette = PALETTE_8;
    std::map<std::pair<short, short>, short> pairs;
    text::Utf8Stream typed;  // the bytes of characters, as they arrive
    int held = ERR;          // read after a character's bytes, to be taken once they are
    int escapeDelay = ESCAPE_DELAY_MS;
    bool pasting = false;  // between a paste's two ends
    bool pasteLineEnded = false;
    std::string pasted;  // its first line
    text::Utf8Stream pastedBytes;

    void TakePasted(int byte);

    int NextCode();

    short PairOf(short foreground, short background) {
        const auto found = pairs.find({foreground, background});
        if (found != pairs.end()) return found->second;
        const short pair = static_cast<short>(pairs.size() + 1);
        if (pair >= COLOR_PAIRS) return 0;
        init_pair(pair, foreground, background);
        pairs.emplace(std::make_pair(foreground, background), pair);
        return pair;
    }
};

std::unique_ptr<Screen> Screen::Open(std::string& whyNot) {
    if (!isatty(STDIN_FILENO)) {
        whyNot = "standard input is not a terminal";
        return nullptr;
    }
    std::unique_ptr<Screen> screen(new Screen);
    auto session = std::make_unique<Session>();
    tcgetattr(STDIN_FILENO, &session->saved);
    // Standard output may be a pipe (the echo of a control's text): the dialog goes to the terminal.
    session->output = stdout;
    if (!isatty(STDOUT_FILENO)) {
        session->output = std::fopen("/dev/tty", "w");
        session->ownsOutput = session->output != nullptr;
        if (session->output == nullptr) {
            whyNot = "standard output is not a terminal, and /dev/tty cannot be opened";
            return nullptr;
        }
    }
    // Only the character type follows the user's locale: numbers keep the C library's own.
    std::setlocale(LC_CTYPE, "");
    screen->charset_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 ? Charset::Unicode : Charset::Ascii;
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        whyNot = "TERM is not set";
    } else {
        session->screen = newterm(nullptr, session->output, stdin);
        if (session->screen == nullptr) whyNot = std::string("the terminal type \"") + term + "\" is unknown";
    }
    // A terminal that cannot move its cursor (TERM=dumb) cannot show a dialog.
    if (session->screen != nullptr && Capability("cup").empty()) {
        whyNot = std::string("the terminal type \"") + term + "\" cannot move its cursor";
        endwin();
        delscreen(session->screen);
        session->screen = nullptr;
        tcsetattr(STDIN_FILENO, TCSANOW, &session->saved);
    }
    if (session->screen == nullptr) {
        if (session->ownsOutput) std::fclose(session->output);
        return nullptr;
    }
    set_term(session->screen);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    session->escapeDelay = EscapeDelay();
    set_escdelay(session->escapeDelay);
    curs_set(0);
    leaveok(stdscr, FALSE);
    if (has_colors() && std::getenv("NO_COLOR") == nullptr) {
        start_color();
        use_default_colors();  // round the dialog, the terminal's own colours
        session->colours = true;
        session->palette = COLORS >= 16 ? PALETTE_16 : PALETTE_8;
    }
    mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON2_PRESSED | BUTTON2_RELEASED | BUTTON3_PRESSED |
                  BUTTON3_RELEASED | BUTTON4_PRESSED | BUTTON5_PRESSED | REPORT_MOUSE_POSITION |
                  BUTTON_SHIFT | BUTTON_CTRL | BUTTON_ALT,
              nullptr);
    mouseinterval(0);  // presses and releases as they come: a held arrow repeats until released
    define_key("\033[I", FOCUS_IN_KEY);
    define_key("\033[O", FOCUS_OUT_KEY);
    define_key("\033[29~", MENU_KEY);
    // The cursor keys of either mode, whichever the description names: a terminal may send the
    // other (ESC [ A for ESC O A), and a sequence nobody names is dropped.
    for (const auto& [sequence, code] : CURSOR_KEYS)
        if (key_defined(sequence) == 0) define_key(sequence, code);
    define_key("\033[200~", PASTE_BEGIN_KEY);
    define_key("\033[201~", PASTE_END_KEY);
    screen->takesClipboard_ = !Capability("Ms").empty() || KnownToTakeClipboard(term ? term : "");
    // A terminal without a second screen to leave is cleared instead, so no dialog stays behind.
    const std::string leave = Capability("rmcup");
    screen->alternateScreen_ = !leave.empty();
    screen->restoreSequence_ = std::string(MODES_OFF) + Capability("sgr0") + Capability("cnorm") +
                               Capability("rmkx") + (leave.empty() ? Capability("clear") : leave);
    screen->session_ = std::move(session);
    screen->WriteRaw(MODES_ON);
    return screen;
}

Screen::~Screen() { Restore(); }

void Screen::Restore() {
    if (restored_ || !session_) return;
    restored_ = true;
    GiveBack();
    delscreen(session_->screen);
    session_->screen = nullptr;
    if (session_->ownsOutput) std::fclose(session_->output);
    session_->output = nullptr;
}

// Everything the program set, given back: the modes, the second screen, the keypad mode, the
// cursor, the terminal's settings.
void Screen::GiveBack() {
    WriteRaw(MODES_OFF);
    if (!alternateScreen_) {
        werase(stdscr);
        wmove(stdscr, 0, 0);
        wrefresh(stdscr);
    }
    curs_set(1);
    endwin();
    WriteRaw(Capability("rmkx") + Capability("cnorm"));
    tcsetattr(STDIN_FILENO, TCSADRAIN, &session_->saved);
}

// While the program is stopped the terminal is the shell's.
void Screen::Suspend() {
    if (restored_ || suspended_ || !session_) return;
    suspended_ = true;
    GiveBack();
}

// Everything set again, as after a stop that was not ours (SIGSTOP) too; the caller draws anew.
void Screen::Resume() {
    if (restored_ || !session_) return;
    suspended_ = false;
    reset_prog_mode();
    Clear();
    wnoutrefresh(stdscr);
    doupdate();  // takes the second screen and the mouse again
    WriteRaw(Capability("smkx") + MODES_ON);
}

bool Screen::EndOfInput() const {
    int waiting = 0;
    return ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0;
}

int Screen::InputDescriptor() const { return STDIN_FILENO; }
int Screen::OutputDescriptor() const { return session_->output ? fileno(session_->output) : -1; }

paint::Size Screen::Size() const { return {COLS, LINES}; }

void Screen::Resized() {
    winsize size{};
    if (ioctl(OutputDescriptor(), TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0)
        resizeterm(size.ws_row, size.ws_col);
}

void Screen::Draw(const CellGrid& grid, paint::Rect cells, paint::Point at) {
    cells = cells.Intersect({0, 0, grid.Width(), grid.Height()});
    for (int y = cells.top; y < cells.bottom; ++y) {
        int x = cells.left;
        if (x > 0 && grid.At(x, y).IsRightHalf()) --x;  // a wide character is sent whole
        for (; x < cells.right; ++x) {
            const Cell& cell = grid.At(x, y);
            if (cell.IsRightHalf()) continue;
            wchar_t text[4] = {static_cast<wchar_t>(cell.text[0]), static_cast<wchar_t>(cell.text[1]),
                               static_cast<wchar_t>(cell.text[2]), 0};
            attr_t attributes = (cell.attributes & CELL_BOLD) ? A_BOLD : A_NORMAL;
            short pair = 0;
            const bool highlight = (cell.attributes & CELL_HIGHLIGHT) != 0;
            if (session_->colours) {
                const Palette& p = session_->palette;
                short foreground = ColourOf(p, cell.foreground), background = ColourOf(p, cell.background);
                if (highlight) {
                    foreground = p.selectionText;
                    background = p.selection;
                }
                // Eight colours have no grey: a light colour of those on the background's own.
                if (cell.foreground == ColorRole::GrayText && foreground == background) foreground = p.face;
                if (cell.background == ColorRole::Caption) attributes |= A_BOLD;
                pair = session_->PairOf(foreground, background);
            } else {
                if (cell.background == ColorRole::Window) attributes |= A_UNDERLINE;
                if (highlight || cell.background == ColorRole::Selection ||
                    cell.background == ColorRole::Caption)
                    attributes |= A_REVERSE;
                if (cell.foreground == ColorRole::GrayText) attributes |= A_DIM;
            }
            cchar_t shown{};
            setcchar(&shown, text, attributes, pair, nullptr);
            mvwadd_wch(stdscr, at.y + y, at.x + x, &shown);
        }
    }
}

void Screen::Clear() {
    werase(stdscr);
    clearok(curscr, TRUE);
}

void Screen::Line(int row, std::string_view utf8) {
    std::wstring wide;
    for (std::size_t at = 0; at < utf8.size();) wide += static_cast<wchar_t>(text::DecodeAt(utf8, at));
    mvwaddnwstr(stdscr, row, 0, wide.c_str(), static_cast<int>(wide.size()));
}

void Screen::Flush(std::optional<paint::Point> cursor) {
    if (cursor && cursor->x >= 0 && cursor->y >= 0 && cursor->x < COLS && cursor->y < LINES) {
        wmove(stdscr, cursor->y, cursor->x);
        curs_set(1);
    } else {
        curs_set(0);
    }
    wnoutrefresh(stdscr);
    doupdate();
}

// Bytes are decoded here rather than by ncurses, whose decoder drops what it holds when a byte
// turns out malformed: the characters typed after it went with it.
int Screen::Session::NextCode() {
    if (held != ERR) return std::exchange(held, ERR);
    if (!typed.Holds()) return wgetch(stdscr);
    // The rest of a character already begun is on its way, or never coming.
    wtimeout(stdscr, escapeDelay);
    const int code = wgetch(stdscr);
    nodelay(stdscr, TRUE);
    return code;
}

void Screen::Session::TakePasted(int byte) {
    if (pasteLineEnded) return;
    if (byte == '\r' || byte == '\n' || pasted.size() >= PASTE_LIMIT) {
        pasteLineEnded = true;
        return;
    }
    if (byte < 0x20 || byte == 0x7F) return;  // no control character goes into a field
    pastedBytes.Push(static_cast<char>(byte));
    for (char32_t c = 0; pastedBytes.Take(c);) text::AppendUtf8(pasted, c);
}

bool Screen::Read(TerminalInput& input) {
    Session& session = *session_;
    // A paste is taken whole before anything after it; a paste whose end does not come within a
    // pause (a stray ESC [ 200 ~) ends there, so the keys after it are keys again.
    while (session.pasting) {
        wtimeout(stdscr, PASTE_PAUSE_MS);
        const int code = wgetch(stdscr);
        nodelay(stdscr, TRUE);
        if (code >= 0 && code <= 0xFF) {
            session.TakePasted(code);
        } else if (code == PASTE_END_KEY || code == ERR) {
            session.pasting = false;
            session.pastedBytes.End();
            for (char32_t c = 0; session.pastedBytes.Take(c);) text::AppendUtf8(session.pasted, c);
            input.kind = TerminalInput::Kind::Paste;
            input.text = std::exchange(session.pasted, {});
            return true;
        }
    }
    for (char32_t character = 0;;) {
        if (session.typed.Take(character)) {
            input.kind = TerminalInput::Kind::Character;
            input.character = character;
            input.modifiers = 0;
            return true;
        }
        const int code = session.NextCode();
        if (code == ERR && !session.typed.Holds()) return false;
        if (code >= 0 && code <= 0xFF) {  // a byte; keys come as KEY_ codes above
            session.typed.Push(static_cast<char>(code));
            continue;
        }
        if (session.typed.Holds()) {
            // A key or a pause ends the character begun before it: its bytes come first.
            session.held = code;
            session.typed.End();
            continue;
        }
        if (code == PASTE_BEGIN_KEY) {
            session.pasting = true;
            session.pasteLineEnded = false;
            return Read(input);
        }
        if (code == FOCUS_IN_KEY || code == FOCUS_OUT_KEY) {
            input.kind = code == FOCUS_IN_KEY ? TerminalInput::Kind::FocusIn : TerminalInput::Kind::FocusOut;
            return true;
        }
        if (code == KEY_MOUSE ? MouseReport(input) : FunctionKey(code, input)) return true;
    }
}

bool Screen::Buffered() const { return session_->typed.HasDecoded() || session_->held != ERR; }

void Screen::WriteRaw(std::string_view bytes) {
    if (!session_ || session_->output == nullptr) return;
    std::fflush(session_->output);
    std::size_t written = 0;
    const int fd = OutputDescriptor();
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
}

}  // namespace terminal
