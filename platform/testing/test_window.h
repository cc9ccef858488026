// For tests on either window system: a top-level window of a class of the test's own, to hold
// the windows under test and hear them through its procedure.
#pragma once

#include "framework/window_api.h"

// A visible popup at the screen's corner, its class registered under the name given.
inline HWND CreateTestParent(LPCSTR className, WNDPROC procedure, int width, int height) {
    WNDCLASS parentClass{};
    parentClass.lpfnWndProc = procedure;
    parentClass.lpszClassName = className;
    RegisterClass(&parentClass);
    return CreateWindowEx(0, className, "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                          nullptr, nullptr);
}
