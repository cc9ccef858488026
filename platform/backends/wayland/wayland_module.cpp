// The Wayland backend as the module velmorin-wayland.so, which the program loads only for a
// Wayland window, so that other runs map none of libwayland's and xkbcommon's libraries.
#include <functional>
#include <memory>
#include <string>

#include "backends/wayland/wayland_backend.h"

// The module's one entry (test_app/backend_modules.cpp): the fonts' start begins, then
// OpenWaylandBackend on $WAYLAND_DISPLAY.
extern "C" __attribute__((visibility("default"))) Backend* VelmorinOpenBackend(
    std::string* whyNot, const std::function<void()>* whileConnecting) {
    if (*whileConnecting) (*whileConnecting)();
    return OpenWaylandBackend(*whyNot).release();
}
