// The program's entry: picks the backend a person can see, then hands over to the framework.
// With a graphical display the dialog opens in a window, without one in the terminal;
// VELMORIN_BACKEND=x11 or =terminal forces either.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "framework/win_app.h"
#include "paint/font_start.h"
#include "test_app/backend_modules.h"
#include "test_app/command_line.h"
#include "test_app/measurement_echo.h"
#include "window_system/desktop.h"

#if VELMORIN_HAVE_X11
#include "accessibility/at_spi_start.h"
#endif

namespace {

enum class Choice { Either, Window, Terminal };

// Exit statuses: the program's own (0 for OK and Cancel), no backend, a choice we do not know.
constexpr int NO_BACKEND = 1, UNKNOWN_BACKEND = 2;

std::unique_ptr<Backend> OpenWindow([[maybe_unused]] paint::FontStart& fonts, std::string& whyNot) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        whyNot = "DISPLAY is not set";
        return nullptr;
    }
#if VELMORIN_HAVE_X11
    // A screen reader reads the window through AT-SPI; a terminal's reads the terminal.
    SetAccessibilityStarter(StartAtSpiBridge);
    // The fonts' start begins while the display opens (paint/font_start.h has its steps).
    return OpenBackendModule("velmorin-x11.so", whyNot, [&fonts] { fonts.Begin(); });
#else
    whyNot = "this build has no window backend";
    return nullptr;
#endif
}

std::unique_ptr<Backend> OpenBackend(Choice choice, paint::FontStart& fonts, std::string& whyNot) {
    std::string windowWhyNot, terminalWhyNot;
    if (choice != Choice::Terminal) {
        if (std::unique_ptr<Backend> window = OpenWindow(fonts, windowWhyNot)) return window;
        if (choice == Choice::Window) {
            whyNot = "no display: " + windowWhyNot;
            return nullptr;
        }
    }
    if (std::unique_ptr<Backend> terminal = OpenBackendModule("velmorin-terminal.so", terminalWhyNot))
        return terminal;
    whyNot = choice == Choice::Terminal
                 ? "no terminal: " + terminalWhyNot
                 : "no display (" + windowWhyNot + ") and no terminal (" + terminalWhyNot + ")";
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int answered = command_line::Answer(argc, argv); answered >= 0) return answered;
    Choice choice = Choice::Either;
    const char* forced = std::getenv("VELMORIN_BACKEND");
    const std::string asked = forced ? forced : "";
    if (asked == "x11") {
        choice = Choice::Window;
    } else if (asked == "terminal") {
        choice = Choice::Terminal;
    } else if (!asked.empty()) {
        std::fprintf(stderr, "velmorin: VELMORIN_BACKEND is \"%s\"; it must be x11 or terminal\n",
                     asked.c_str());
        return UNKNOWN_BACKEND;
    }
    // Made first and kept to the end: every font of the run is matched through it.
    paint::FontStart fonts;
    std::string whyNot;
    std::unique_ptr<Backend> backend = OpenBackend(choice, fonts, whyNot);
    if (!backend) {
        std::fprintf(stderr, "velmorin: %s\n", whyNot.c_str());
        return NO_BACKEND;
    }
    InstallBackend(std::move(backend));
    InstallMeasurementEcho();
    const int status = AfxWinMain();
    InstallBackend(nullptr);
    return status;
}
