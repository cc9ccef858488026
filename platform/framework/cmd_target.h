// The root of every class that takes messages: it owns the top of the message-map chain.
#pragma once

#include "message_map.h"

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Offers a command or control notification (WM_COMMAND with this id and code) to the map.
    virtual BOOL OnCmdMsg(UINT id, int code, LRESULT* result);

    static const AFX_MSGMAP* GetThisMessageMap();

protected:
    virtual const AFX_MSGMAP* GetMessageMap() const;
};
