// The creation hook the class library uses to attach an object to a window before it hears anything.
#include "system_state.h"

HHOOK SetWindowsHookEx(int kind, HOOKPROC procedure, HINSTANCE, DWORD) {
    if (kind != WH_CBT || procedure == nullptr || System().cbtHook != nullptr) return nullptr;
    System().cbtHook = procedure;
    static int token;  // there is one hook: its handle only has to be recognisable
    return reinterpret_cast<HHOOK>(&token);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    if (hook == nullptr || System().cbtHook == nullptr) return FALSE;
    System().cbtHook = nullptr;
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK, int, WPARAM, LPARAM) { return 0; }

// The one user-interface thread.
DWORD GetCurrentThreadId() { return 1; }
