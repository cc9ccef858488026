// Per-window state that a window class keeps beside the window, owned and freed with it.
#pragma once

#include <memory>

#include "win_types.h"
#include "window_handles.h"

struct WindowState {
    virtual ~WindowState() = default;
};

// Each kind of state is known by the address of a tag of its own, which is cheaper to compare
// on every message than asking the run-time type.
template <class T>
const void* StateKind() {
    static const char tag = 0;
    return &tag;
}

// GetWindowState(window, kind): the state if of that kind, else null (window_handles.h, inline).
void SetWindowState(HWND window, std::unique_ptr<WindowState> state, const void* kind);

template <class T>
T* FindStateOf(HWND window) {
    return static_cast<T*>(GetWindowState(window, StateKind<T>()));
}

// Makes the window's state of type T, in place of any it had.
template <class T>
[[gnu::noinline]] T& MakeStateOf(HWND window) {
    auto made = std::make_unique<T>();
    T& result = *made;
    SetWindowState(window, std::move(made), StateKind<T>());
    return result;
}

// The state of type T of this window, made on first use. A control asks on every message, so
// finding it is inline and making it is not.
template <class T>
T& StateOf(HWND window) {
    if (T* state = FindStateOf<T>(window)) return *state;
    return MakeStateOf<T>(window);
}
