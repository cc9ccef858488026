// The root of every class that takes messages: it owns the top of the message-map chain.
#pragma once

#include "message_map.h"

// Whatever has a message map derives from it: windows (CWnd) and the application (CWinApp).
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Offers a command or control notification (WM_COMMAND with this id and code) to the map:
    // TRUE when an ON_COMMAND or ON_CONTROL entry took it, its result in *result (may be null).
    virtual BOOL OnCmdMsg(UINT id, int code, LRESULT* result);

    // The empty map at the top of every chain.
    static const AFX_MSGMAP* GetThisMessageMap();

protected:
    // The map of the object's own class; DECLARE_MESSAGE_MAP declares it in each class with one.
    virtual const AFX_MSGMAP* GetMessageMap() const;
};
