// The terminal backend as the module velmorin-terminal.so, which the program loads only for a
// terminal, so a window maps neither ncurses nor its terminal database.
#include <functional>
#include <memory>
#include <string>

#include "backends/terminal/terminal_backend.h"

// The module's one entry (test_app/backend_modules.cpp); a terminal has nothing to do while it
// opens.
extern "C" __attribute__((visibility("default"))) Backend* VelmorinOpenBackend(std::string* whyNot,
                                                                               const std::function<void()>*) {
    return OpenTerminalBackend(*whyNot).release();
}
