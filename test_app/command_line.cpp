// --help, --version, and one line for anything else, as other programs answer.
#include "test_app/command_line.h"

#include <cstdio>
#include <cstring>

namespace command_line {

namespace {

constexpr int REFUSED = 2;

constexpr const char* USAGE = R"(Usage: velmorin [--help | --version]
Opens one dialog with a spin button that steps real values: in a window when there is a
display, otherwise in the terminal.

  --help       this text, then ends
  --version    the version, then ends

Environment:
  WAYLAND_DISPLAY          the Wayland compositor for the window, before DISPLAY
  DISPLAY                  the X display for the window; without either, the terminal
  VELMORIN_BACKEND         wayland, x11 or terminal: that one, whatever else there is
  NO_AT_BRIDGE=1           nothing offered to assistive technology
  XDG_CACHE_HOME           where the window's font matches and glyphs are remembered (~/.cache)
  TERM, LANG, LC_ALL       the terminal's type; box lines in a UTF-8 locale, ASCII otherwise
  NO_COLOR                 no colours in the terminal
  ESCDELAY                 milliseconds an Escape waits for the rest of a key (25)
  VELMORIN_ECHO_CONTROL    a control's identifier (1009: the value): its text on standard
                           output each time it changes
  VELMORIN_TRACE_MESSAGES=1  every message the window system delivers, on standard error

Keys (in the window and the terminal):
  Tab, Shift+Tab           the next and the previous control
  Up, Down                 step the value
  Enter, Escape            OK, Cancel
  Ctrl+A, C, X, V, Z       select all, copy, cut, paste, undo in an edit
  Menu, Shift+F10          an edit's context menu

The dialog needs a terminal of 72 x 20 cells.
)";

}  // namespace

int Answer(int argc, char** argv) {
    if (argc < 2) return -1;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(USAGE, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("velmorin %s\n", VELMORIN_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    for (int i = 1; i < argc; ++i) {
        const bool known = std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "--version") == 0;
        if (known) continue;
        std::fprintf(stderr, "velmorin: %s %s\nTry 'velmorin --help'.\n",
                     argv[i][0] == '-' ? "unknown option" : "takes no arguments:", argv[i]);
        return REFUSED;
    }
    std::fputs("velmorin: --help and --version go alone\nTry 'velmorin --help'.\n", stderr);
    return REFUSED;
}

}  // namespace command_line
