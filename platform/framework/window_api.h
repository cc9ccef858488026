// The window system as the class library calls it: the platform's own headers on Windows, our
// stand-in everywhere else. Above this line nothing knows which one it is.
#pragma once

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

// The class library's own numbers, which the platform's headers do not carry: the message range
// of notifications reflected to the child that sent them, and the standard Help command.
constexpr UINT WM_REFLECT_BASE = 0xBC00;
constexpr UINT ID_HELP = 0xE146;

#else

#include "controls/standard_controls.h"  // InitCommonControlsEx, UPDOWN_CLASS
#include "window_system/resources.h"     // GetModuleHandle, MAKEINTRESOURCE, RT_*
#include "window_system/win_api.h"

#endif
