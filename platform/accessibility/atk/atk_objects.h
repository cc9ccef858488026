// The accessibility module's objects: one ATK object per window that assistive technology has
// asked about, answering from what the window tells (WM_GETACCESSIBLE and the messages of its
// kind), and the application's root above the top-level windows.
#pragma once

#include <string>

// Ours before GLib's: its TRUE and FALSE are macros, which our constants' names would not survive.
#include "window_system/accessibility_host.h"
#include "window_system/win_messages.h"

#include <atk/atk.h>

namespace atspi {

// What one window was when last told, so a change is told as what changed.
struct WindowAccessible {
    AtkObject parent;
    HWND window;
    DWORD role;
    DWORD state;
    std::string* name;  // what atk_object_get_name returned last: it must outlive the call
    std::string* text;  // an edit's text when last told
};

const AccessibilityHost& Host();

// The window's object, made on first ask, kept until the window goes; null for no window.
WindowAccessible* AccessibleFor(HWND window);
// The object if it was made already, else null: events of windows nobody asked about cost nothing.
WindowAccessible* ExistingAccessibleFor(HWND window);
void ForgetAccessible(HWND window);  // the window is gone: defunct, out of its parent, unreferenced
AtkObject* Root();

ACCESSIBLEINFO InfoOf(HWND window);
std::string TextOf(HWND window);
AtkStateSet* StateSetOf(const ACCESSIBLEINFO& info, HWND window);
AtkRole AtkRoleOf(DWORD role, HWND window);

// The spin buttons whose buddy is this edit, for their value changes with its text.
template <class Visit>
void ForEachSpinOfBuddy(HWND buddy, Visit visit) {
    const AccessibilityHost& host = Host();
    const HWND parent = host.parentOf(buddy);
    if (parent == nullptr) return;
    for (HWND child = host.getWindow(parent, GW_CHILD); child; child = host.getWindow(child, GW_HWNDNEXT))
        if (InfoOf(child).role == ROLE_SYSTEM_SPINBUTTON &&
            reinterpret_cast<HWND>(host.sendMessage(child, UDM_GETBUDDY, 0, 0)) == buddy)
            visit(child);
}

// An up-down whose buddy is an edit is one spin button with it, where the value is shown and
// the focus goes: the edit's object has the value, text and actions, and the up-down has none.
HWND SpinOfBuddy(HWND edit);     // the up-down whose buddy this edit is; null for none
bool IsFoldedSpin(HWND window);  // an up-down folded into its buddy: out of the tree
// The up-down that answers for the object's value and steps: its own window, or its buddy's.
HWND ValueWindowOf(HWND window);

// atk_text.cpp: the text and editable-text interfaces of an edit.
void InitTextInterface(AtkTextIface* iface);
void InitEditableTextInterface(AtkEditableTextIface* iface);
// The text changed: told as what went and what came, in characters.
void TellTextChange(WindowAccessible* accessible);
void TellCaretMove(WindowAccessible* accessible);

// atk_keys.cpp: ATK's key event listeners, each key offered to them before the program sees it.
void InitKeyListeners(AtkUtilClass* util);
// Whether what the focus does now is a key's that types or deletes a character: from that key's
// offer to the next key's, or until the program has done all it had to and waits (KeysHandled).
bool TypingUnderWay();
void KeysHandled();

// atk_value.cpp: the value and action interfaces of a spin button and the buttons' action.
void InitValueInterface(AtkValueIface* iface);
void InitActionInterface(AtkActionIface* iface);

}  // namespace atspi
