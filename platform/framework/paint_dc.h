// Device contexts of the class library: one held for the length of one painting.
#pragma once

#include "wnd.h"

// A device context's object: what a window paints with.
class CDC {
public:
    HDC m_hDC = nullptr;                      // the context, null when none
    operator HDC() const { return m_hDC; }    // NOLINT: the library's implicit view
    HDC GetSafeHdc() const { return m_hDC; }  // m_hDC
    // Draws the icon with its top left at x, y (the window system's DrawIcon); FALSE for a null icon.
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
};

// The context of one WM_PAINT: BeginPaint when made, EndPaint when gone.
class CPaintDC : public CDC {
public:
    // BeginPaint on the window: its invalid area validated, erased first if asked.
    explicit CPaintDC(CWnd* window);
    // EndPaint.
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    PAINTSTRUCT m_ps;  // what BeginPaint filled in: the area to paint, whether it was erased

protected:
    HWND m_hWnd;  // the window being painted
};
