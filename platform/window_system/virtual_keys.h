// The keys a backend reports: the virtual-key codes of InputEvent::virtualKey (which WM_KEYDOWN
// carries on) and the modifier bits held with an event. Part of the seam, so backends need
// nothing of the messages.
#pragma once

// Letters and digits are their upper-case ASCII codes.
constexpr unsigned VK_BACK = 0x08;
constexpr unsigned VK_TAB = 0x09;
constexpr unsigned VK_RETURN = 0x0D;
constexpr unsigned VK_SHIFT = 0x10;
constexpr unsigned VK_CONTROL = 0x11;
constexpr unsigned VK_MENU = 0x12;
constexpr unsigned VK_ESCAPE = 0x1B;
constexpr unsigned VK_SPACE = 0x20;
constexpr unsigned VK_PRIOR = 0x21;
constexpr unsigned VK_NEXT = 0x22;
constexpr unsigned VK_END = 0x23;
constexpr unsigned VK_HOME = 0x24;
constexpr unsigned VK_LEFT = 0x25;
constexpr unsigned VK_UP = 0x26;
constexpr unsigned VK_RIGHT = 0x27;
constexpr unsigned VK_DOWN = 0x28;
constexpr unsigned VK_INSERT = 0x2D;
constexpr unsigned VK_DELETE = 0x2E;
constexpr unsigned VK_APPS = 0x5D;  // the Menu key, beside the right Ctrl
constexpr unsigned VK_F1 = 0x70;    // Help
constexpr unsigned VK_F4 = 0x73;    // with Alt: close the window
constexpr unsigned VK_F10 = 0x79;   // with Shift: the context menu

// Modifier keys held with an event.
enum Modifier : unsigned {
    MOD_SHIFT = 1,    // either Shift
    MOD_CONTROL = 2,  // either Ctrl
    MOD_ALT = 4,      // Alt (VK_MENU)
};

// The bit a modifier key itself stands for, so its own KeyDown says it is held; 0 for other keys.
constexpr unsigned ModifierOfKey(unsigned virtualKey) {
    switch (virtualKey) {
        case VK_SHIFT: return MOD_SHIFT;
        case VK_CONTROL: return MOD_CONTROL;
        case VK_MENU: return MOD_ALT;
    }
    return 0;
}
