// The class library's wrapper of the up-down control ("msctls_updown32").
#pragma once

#include "wnd.h"

// The object of an up-down control: each call sends the control its message.
class CSpinButtonCtrl : public CWnd {
public:
    // Makes an up-down control (UPDOWN_CLASS) as a child of parent: style WS_CHILD with UDS_
    // styles, rect in the parent's client coordinates. FALSE when it could not be made.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    CWnd* GetBuddy() const;                         // UDM_GETBUDDY: the buddy's object, or null without one
    CWnd* SetBuddy(CWnd* buddy);                    // UDM_SETBUDDY: the buddy it had, or null
    void SetRange32(int lower, int upper);          // UDM_SETRANGE32; lower may exceed upper
    void GetRange32(int& lower, int& upper) const;  // UDM_GETRANGE32
    // UDM_SETPOS: the position in the low 16 bits, 0 in the high; the position it had. Raises
    // no notification.
    int SetPos(int position);
    int GetPos() const;  // UDM_GETPOS: the position, from the low 16 bits of its result
};
