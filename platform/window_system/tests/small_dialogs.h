// For the window system's own tests: dialog templates built in the test, and window classes of
// the test's own that paint their text (one of them heard by the recorder), so no control of the
// layer above is needed.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "testing/message_recorder.h"
#include "window_system/control_device.h"
#include "window_system/desktop.h"
#include "window_system/dialog_template.h"
#include "window_system/win_api.h"

namespace small_dialogs {

// A window that paints its text on the dialog face, and takes the focus when clicked.
inline constexpr const char* TEXT_CLASS = "TestText";

inline LRESULT TextProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
    return PaintClient(window, [window](paint::Device& device, paint::Rect client) {
        device.DrawText(client, GetWindowTextString(window), paint::ColorRole::WindowText, paint::TEXT_LEFT);
    });
}

// A window whose every message the test's MessageRecorder hears, from its first.
inline constexpr const char* RECORDER_CLASS = "TestRecorder";

inline LRESULT RecorderProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageRecorder::Hear(window, message, wParam, lParam);
    return TextProcedure(window, message, wParam, lParam);
}

// The test's window classes, registered again for each test (which takes the same procedures).
inline void RegisterTestClasses() {
    for (const auto& [name, procedure] :
         {std::pair{TEXT_CLASS, &TextProcedure}, {RECORDER_CLASS, &RecorderProcedure}}) {
        WNDCLASS windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.lpszClassName = name;
        RegisterClass(&windowClass);
    }
}

// A window of the recorder's class at that place in the parent (or on the screen without one),
// visible.
inline HWND HeardWindow(HWND parent, int x, int y, int width, int height, int id = 0) {
    RegisterTestClasses();
    const DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
    return CreateWindowEx(0, RECORDER_CLASS, "", style, x, y, width, height, parent,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

inline DialogItemTemplate Item(int id, std::string text, short x, short y, short cx, short cy,
                               DWORD style = WS_VISIBLE, std::string windowClass = TEXT_CLASS) {
    DialogItemTemplate item;
    item.id = static_cast<DWORD>(id);
    item.text = std::move(text);
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.style = style;
    item.windowClass = std::move(windowClass);
    return item;
}

// A visible dialog of 100 by 50 dialog units; with a face, in that font (DS_SETFONT).
inline DialogTemplate Dialog(std::initializer_list<DialogItemTemplate> items, std::string face = {},
                             WORD points = 0) {
    DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
    if (!face.empty()) dialog.style |= DS_SETFONT;
    dialog.cx = 100;
    dialog.cy = 50;
    dialog.caption = "Small";
    dialog.typeface = std::move(face);
    dialog.pointSize = points;
    dialog.items = items;
    return dialog;
}

inline INT_PTR QuietProcedure(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

inline HWND Open(const DialogTemplate& dialog, DLGPROC procedure = QuietProcedure) {
    RegisterTestClasses();
    return CreateDialogIndirectParam(nullptr, &dialog, nullptr, procedure, 0);
}

}  // namespace small_dialogs
