// The class library's wrapper of the up-down control ("msctls_updown32").
#pragma once

#include "wnd.h"

class CSpinButtonCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    CWnd* GetBuddy() const;                 // UDM_GETBUDDY: the buddy's object, or null without one
    CWnd* SetBuddy(CWnd* buddy);            // UDM_SETBUDDY
    void SetRange32(int lower, int upper);  // UDM_SETRANGE32
    void GetRange32(int& lower, int& upper) const;
    int SetPos(int position);  // UDM_SETPOS: the position in the low 16 bits, 0 in the high
    int GetPos() const;        // UDM_GETPOS
};
