// Per-window state that a window class keeps beside the window, owned and freed with it.
#pragma once

#include <memory>

#include "win_types.h"

struct WindowState {
    virtual ~WindowState() = default;
};

WindowState* GetWindowState(HWND window);
void SetWindowState(HWND window, std::unique_ptr<WindowState> state);

// The state of type T of this window, made on first use.
template <class T>
T& StateOf(HWND window) {
    if (auto* state = dynamic_cast<T*>(GetWindowState(window))) return *state;
    auto made = std::make_unique<T>();
    T& result = *made;
    SetWindowState(window, std::move(made));
    return result;
}
