// The hooks: the creation hook the class library uses to attach an object to a window before it
// hears anything, the hooks that see each message sent and each one taken from the queue, and the
// one called before the thread sleeps (what the program's measurement echo uses). One of each at
// a time.
#include "system_state.h"

static HOOKPROC* SlotOf(int kind) {
    switch (kind) {
        case WH_CBT: return &System().cbtHook;
        case WH_CALLWNDPROC: return &System().callWindowProcedureHook;
        case WH_GETMESSAGE: return &System().getMessageHook;
        case WH_FOREGROUNDIDLE: return &System().foregroundIdleHook;
    }
    return nullptr;
}

// A hook's handle only has to be recognisable: the address of its slot.
HHOOK SetWindowsHookEx(int kind, HOOKPROC procedure, HINSTANCE, DWORD) {
    HOOKPROC* slot = SlotOf(kind);
    if (slot == nullptr || procedure == nullptr || *slot != nullptr) return nullptr;
    *slot = procedure;
    return reinterpret_cast<HHOOK>(slot);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    for (int kind : {WH_CBT, WH_CALLWNDPROC, WH_GETMESSAGE, WH_FOREGROUNDIDLE}) {
        HOOKPROC* slot = SlotOf(kind);
        if (reinterpret_cast<HHOOK>(slot) != hook || *slot == nullptr) continue;
        *slot = nullptr;
        return TRUE;
    }
    return FALSE;
}

LRESULT CallNextHookEx(HHOOK, int, WPARAM, LPARAM) { return 0; }

// The one user-interface thread.
DWORD GetCurrentThreadId() { return 1; }
