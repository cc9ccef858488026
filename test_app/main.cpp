// The program's entry: picks the backend a person can see, then hands over to the framework.
// On a Wayland desktop the dialog opens in a native window, on an X display in an X window,
// without either in the terminal; VELMORIN_BACKEND=wayland, =x11 or =terminal forces one.
#include <cstddef>
#include <cstdio>
#include <iterator>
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

// Any: the first that opens of Wayland, X11 and the terminal.
enum class Choice { Any, Wayland, X11, Terminal };

// Exit statuses: the program's own (0 for OK and Cancel), no backend, a choice we do not know.
constexpr int NO_BACKEND = 1, UNKNOWN_BACKEND = 2;

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

void StartScreenReaderBridge() {
#if VELMORIN_HAVE_X11
    // A screen reader reads the window through AT-SPI; a terminal's reads the terminal.
    SetAccessibilityStarter(StartAtSpiBridge);
#endif
}

#ifndef VELMORIN_HAVE_WAYLAND
#define VELMORIN_HAVE_WAYLAND 0
#endif
#ifndef VELMORIN_HAVE_X11
#define VELMORIN_HAVE_X11 0
#endif

// A backend that opens a window, in the order they are tried.
struct WindowBackend {
    Choice choice;         // what forces it
    const char* variable;  // names the server; unset, none is looked for
    const char* module;
    bool built;
    const char* name;     // in "this build has no <name> backend"
    const char* missing;  // what is said when it was forced and did not open
};
constexpr WindowBackend WINDOW_BACKENDS[] = {
    {Choice::Wayland, "WAYLAND_DISPLAY", "velmorin-wayland.so", VELMORIN_HAVE_WAYLAND, "Wayland",
     "no Wayland compositor"},
    {Choice::X11, "DISPLAY", "velmorin-x11.so", VELMORIN_HAVE_X11, "X11", "no display"},
};
constexpr std::size_t WAYLAND = 0, X11 = 1;

std::unique_ptr<Backend> OpenWindow(const WindowBackend& kind, paint::FontStart& fonts, std::string& whyNot) {
    if (!IsSet(kind.variable)) {
        whyNot = std::string(kind.variable) + " is not set";
        return nullptr;
    }
    if (!kind.built) {
        whyNot = std::string("this build has no ") + kind.name + " backend";
        return nullptr;
    }
    // The fonts' start begins while the server is connected to (paint/font_start.h has its
    // steps): while the memory holds it is quick, else its thread loads fontconfig meanwhile.
    std::unique_ptr<Backend> backend = OpenBackendModule(kind.module, whyNot, [&fonts] { fonts.Begin(); });
    // Only for a window: the terminal's backend watches no bus and would drop it anyway.
    if (backend) StartScreenReaderBridge();
    return backend;
}

std::unique_ptr<Backend> OpenBackend(Choice choice, paint::FontStart& fonts, std::string& whyNot) {
    std::string windowWhyNot[std::size(WINDOW_BACKENDS)], terminalWhyNot;
    for (std::size_t i = 0; i < std::size(WINDOW_BACKENDS); ++i) {
        const WindowBackend& kind = WINDOW_BACKENDS[i];
        if (choice != Choice::Any && choice != kind.choice) continue;
        if (std::unique_ptr<Backend> window = OpenWindow(kind, fonts, windowWhyNot[i])) return window;
        if (choice == kind.choice) {
            whyNot = std::string(kind.missing) + ": " + windowWhyNot[i];
            return nullptr;
        }
    }
    if (std::unique_ptr<Backend> terminal = OpenBackendModule("velmorin-terminal.so", terminalWhyNot))
        return terminal;
    if (choice == Choice::Terminal) {
        whyNot = "no terminal: " + terminalWhyNot;
    } else {
        // The Wayland reason only where one was looked for: most machines without it are X's.
        const std::string wayland =
            IsSet("WAYLAND_DISPLAY") ? "no Wayland compositor (" + windowWhyNot[WAYLAND] + "), " : "";
        whyNot = wayland + "no display (" + windowWhyNot[X11] + ") and no terminal (" + terminalWhyNot + ")";
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int answered = command_line::Answer(argc, argv); answered >= 0) return answered;
    Choice choice = Choice::Any;
    const char* forced = std::getenv("VELMORIN_BACKEND");
    const std::string asked = forced ? forced : "";
    if (asked == "wayland") {
        choice = Choice::Wayland;
    } else if (asked == "x11") {
        choice = Choice::X11;
    } else if (asked == "terminal") {
        choice = Choice::Terminal;
    } else if (!asked.empty()) {
        std::fprintf(stderr, "velmorin: VELMORIN_BACKEND is \"%s\"; it must be wayland, x11 or terminal\n",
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
