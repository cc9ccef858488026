// Window handles and the table they index. Nearly every call of every layer first asks what a
// handle names (IsWindow, a control's state), so that look-up is inline here; only the window
// tree (window_tree.cpp) fills and empties the slots.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "win_types.h"

// The window system's record of a window (system_state.h, where it is Window: X11's headers, which
// some tests include beside these, take that name at the top).
struct WindowRecord;
struct WindowState;  // what a window's class keeps beside it (window_state.h)

// A handle is the slot's index + 1 in its low 16 bits and the slot's generation above, so a
// handle that outlived its window never finds the window that took its slot.
struct WindowSlot {
    std::unique_ptr<WindowRecord> window;  // null: free
    std::uint32_t generation = 0;          // counts the windows the slot has held, 15 bits
    std::unique_ptr<WindowState> state;    // the window's, freed with it
    const void* stateKind = nullptr;       // StateKind<T>() of the state's type
};

// The window system's own table: read it through SlotOf, never change it.
extern std::vector<WindowSlot> g_windowSlots;

// The slot of the window the handle names; null for a handle that is not (or no longer) one.
inline WindowSlot* SlotOf(HWND handle) {
    const auto value = reinterpret_cast<UINT_PTR>(handle);
    const std::size_t slot = value & 0xFFFF;
    if (slot == 0 || slot > g_windowSlots.size()) return nullptr;
    WindowSlot& entry = g_windowSlots[slot - 1];
    return entry.window && entry.generation == (value >> 16) ? &entry : nullptr;
}

// Whether the handle names a window that exists (a destroyed one's never comes back).
inline BOOL IsWindow(HWND window) { return SlotOf(window) != nullptr; }

// The window's state if it is of that kind, else null.
inline WindowState* GetWindowState(HWND window, const void* kind) {
    const WindowSlot* slot = SlotOf(window);
    return slot && slot->stateKind == kind ? slot->state.get() : nullptr;
}
