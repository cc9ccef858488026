// The backends as modules of their own (velmorin-x11.so, velmorin-terminal.so in
// <libdir>/velmorin), each loaded only on its path: a window maps no ncurses, a terminal none of
// Xlib's libraries. The program exports the layers below the seam, which the modules use.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "window_system/backend.h"

// Loads the module fileName from beside the program (a build tree) or from where it is
// installed, and opens its backend; whileConnecting runs as its entry says. Null, with a
// one-line reason in whyNot, when the module is missing or its backend cannot start.
std::unique_ptr<Backend> OpenBackendModule(const char* fileName, std::string& whyNot,
                                           const std::function<void()>& whileConnecting = {});
