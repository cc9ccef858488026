// Message maps: static tables of (message, notification code, control id range, handler),
// each chained to its base class's table and searched when a message arrives.
#pragma once

#include "window_api.h"

class CCmdTarget;

// Every entry calls its member through a thunk that knows the handler's signature. The thunk
// returns whether the message counts as handled (the _EX entries pass on the handler's answer).
using AFX_HANDLER = BOOL (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT* result);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // WM_ message, or WM_REFLECT_BASE + WM_NOTIFY / WM_COMMAND for reflected ones
    UINT nCode;     // notification code for WM_COMMAND and WM_NOTIFY entries, else 0
    UINT nID;       // first control id (0 for reflected entries)
    UINT nLastID;
    AFX_HANDLER pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The table's first entry matching the message, code and id, searched from this class upward.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);

#define DECLARE_MESSAGE_MAP()                         \
protected:                                            \
    static const AFX_MSGMAP* GetThisMessageMap();     \
    const AFX_MSGMAP* GetMessageMap() const override; \
                                                      \
private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
        using ThisClass [[maybe_unused]] = theClass;                                  \
        using TheBaseClass = baseClass;                                               \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                         \
    { 0, 0, 0, 0, nullptr }                                                                       \
    }                                                                                             \
    ;                                                                                             \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                           \
    }

#define AFX_THUNK(body)                                                                       \
    [](CCmdTarget* afxTarget, [[maybe_unused]] WPARAM wParam, [[maybe_unused]] LPARAM lParam, \
       [[maybe_unused]] LRESULT* pResult) -> BOOL {                                           \
        [[maybe_unused]] auto* self = static_cast<ThisClass*>(afxTarget);                     \
        body                                                                                  \
    }

// Commands and control notifications, in WM_COMMAND.
#define ON_COMMAND(id, memberFxn)                                    \
    {                                                                \
        WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), \
            AFX_THUNK(self->memberFxn(); return TRUE;)               \
    }                                                                \
    ,
#define ON_CONTROL(code, id, memberFxn)                                                    \
    {                                                                                      \
        WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
            AFX_THUNK(self->memberFxn(); return TRUE;)                                     \
    }                                                                                      \
    ,
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)

// Notifications in WM_NOTIFY: handler(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn)                                                          \
    {                                                                                           \
        WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id),       \
            AFX_THUNK(self->memberFxn(reinterpret_cast<NMHDR*>(lParam), pResult); return TRUE;) \
    }                                                                                           \
    ,
// A child's own notification, reflected back to the child's object. The _EX form's handler
// returns FALSE to let the parent see the notification too.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                      \
    {                                                                                           \
        WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0,                             \
            AFX_THUNK(self->memberFxn(reinterpret_cast<NMHDR*>(lParam), pResult); return TRUE;) \
    }                                                                                           \
    ,
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                             \
    {                                                                                     \
        WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0,                       \
            AFX_THUNK(return self->memberFxn(reinterpret_cast<NMHDR*>(lParam), pResult);) \
    }                                                                                     \
    ,

// A message with the raw parameters: LRESULT handler(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn)                                          \
    {                                                                           \
        static_cast<UINT>(message), 0, 0, 0,                                    \
            AFX_THUNK(*pResult = self->memberFxn(wParam, lParam); return TRUE;) \
    }                                                                           \
    ,

// Window messages with their cracked arguments.
#define ON_WM_CREATE()                                                                                    \
    {                                                                                                     \
        WM_CREATE, 0, 0, 0,                                                                               \
            AFX_THUNK(*pResult =                                                                          \
                          static_cast<LRESULT>(self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam))); \
                      return TRUE;)                                                                       \
    }                                                                                                     \
    ,
#define ON_WM_DESTROY()                                                               \
    { WM_DESTROY, 0, 0, 0, AFX_THUNK(self->OnDestroy(); *pResult = 0; return TRUE;) } \
    ,
#define ON_WM_PAINT()                                                             \
    { WM_PAINT, 0, 0, 0, AFX_THUNK(self->OnPaint(); *pResult = 0; return TRUE;) } \
    ,
#define ON_WM_QUERYDRAGICON()                                                                      \
    {                                                                                              \
        WM_QUERYDRAGICON, 0, 0, 0,                                                                 \
            AFX_THUNK(*pResult = reinterpret_cast<LRESULT>(self->OnQueryDragIcon()); return TRUE;) \
    }                                                                                              \
    ,
#define ON_WM_TIMER()                                                                           \
    {                                                                                           \
        WM_TIMER, 0, 0, 0,                                                                      \
            AFX_THUNK(self->OnTimer(static_cast<UINT_PTR>(wParam)); *pResult = 0; return TRUE;) \
    }                                                                                           \
    ,
#define ON_WM_CLOSE()                                                             \
    { WM_CLOSE, 0, 0, 0, AFX_THUNK(self->OnClose(); *pResult = 0; return TRUE;) } \
    ,
