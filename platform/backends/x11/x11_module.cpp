// The X11 backend as the module velmorin-x11.so, which the program loads only for a window, so
// a run in the terminal maps none of Xlib's libraries.
#include <functional>
#include <memory>
#include <string>

#include "backends/x11/x11_backend.h"

// The module's one entry (test_app/backend_modules.cpp): OpenX11Backend on $DISPLAY.
extern "C" __attribute__((visibility("default"))) Backend* VelmorinOpenBackend(
    std::string* whyNot, const std::function<void()>* whileConnecting) {
    return OpenX11Backend(*whyNot, nullptr, *whileConnecting).release();
}
