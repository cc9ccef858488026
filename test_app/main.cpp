// The program's entry: picks the backend a person can see, then hands over to the framework.
// On a Wayland desktop the dialog opens in a native window, on an X display in an X window,
// without either in the terminal; VELMORIN_BACKEND=wayland, =x11 or =terminal forces one.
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

std::unique_ptr<Backend> OpenWayland([[maybe_unused]] paint::FontStart& fonts, std::string& whyNot) {
    if (!IsSet("WAYLAND_DISPLAY")) {
        whyNot = "WAYLAND_DISPLAY is not set";
        return nullptr;
    }
#if VELMORIN_HAVE_WAYLAND
    // The fonts' start begins as the compositor is connected to: while the memory holds it is
    // quick, else its thread loads fontconfig while the compositor answers.
    std::unique_ptr<Backend> backend =
        OpenBackendModule("velmorin-wayland.so", whyNot, [&fonts] { fonts.Begin(); });
    if (backend) StartScreenReaderBridge();
    return backend;
#else
    whyNot = "this build has no Wayland backend";
    return nullptr;
#endif
}

std::unique_ptr<Backend> OpenX11([[maybe_unused]] paint::FontStart& fonts, std::string& whyNot) {
    if (!IsSet("DISPLAY")) {
        whyNot = "DISPLAY is not set";
        return nullptr;
    }
#if VELMORIN_HAVE_X11
    StartScreenReaderBridge();
    // The fonts' start begins while the display opens (paint/font_start.h has its steps).
    return OpenBackendModule("velmorin-x11.so", whyNot, [&fonts] { fonts.Begin(); });
#else
    whyNot = "this build has no X11 backend";
    return nullptr;
#endif
}

std::unique_ptr<Backend> OpenBackend(Choice choice, paint::FontStart& fonts, std::string& whyNot) {
    std::string waylandWhyNot, x11WhyNot, terminalWhyNot;
    if (choice == Choice::Any || choice == Choice::Wayland) {
        if (std::unique_ptr<Backend> window = OpenWayland(fonts, waylandWhyNot)) return window;
        if (choice == Choice::Wayland) {
            whyNot = "no Wayland compositor: " + waylandWhyNot;
            return nullptr;
        }
    }
    if (choice == Choice::Any || choice == Choice::X11) {
        if (std::unique_ptr<Backend> window = OpenX11(fonts, x11WhyNot)) return window;
        if (choice == Choice::X11) {
            whyNot = "no display: " + x11WhyNot;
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
            IsSet("WAYLAND_DISPLAY") ? "no Wayland compositor (" + waylandWhyNot + "), " : "";
        whyNot = wayland + "no display (" + x11WhyNot + ") and no terminal (" + terminalWhyNot + ")";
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
