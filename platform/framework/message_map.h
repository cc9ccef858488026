// Message maps: static tables of (message, notification code, control id range, handler),
// each chained to its base class's table and searched when a message arrives.
#pragma once

#include "window_api.h"

class CCmdTarget;

// Every entry calls its member through a thunk that knows the handler's signature. The thunk
// returns whether the message counts as handled (the _EX entries pass on the handler's answer).
using AFX_HANDLER = BOOL (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT* result);

// One row of a map, as the ON_ macros write it.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;    // WM_ message, or WM_REFLECT_BASE + WM_NOTIFY / WM_COMMAND for reflected ones
    UINT nCode;       // notification code for WM_COMMAND and WM_NOTIFY entries, else 0
    UINT nID;         // first control id (0 for reflected entries)
    UINT nLastID;     // last control id of the range, nID for one
    AFX_HANDLER pfn;  // the thunk; null ends the table
};

// A class's map: its entries and the way to its base class's.
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();  // the base class's GetThisMessageMap, null at the top
    const AFX_MSGMAP_ENTRY* lpEntries;     // the entries, ended by one with a null pfn
};

// The table's first entry matching the message, code and id, searched from this class upward.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);

// In a class with a map of its own: declares GetThisMessageMap and GetMessageMap. Leaves the
// class private.
#define DECLARE_MESSAGE_MAP()                         \
protected:                                            \
    static const AFX_MSGMAP* GetThisMessageMap();     \
    const AFX_MSGMAP* GetMessageMap() const override; \
                                                      \
private:

// Opens the map of theClass, whose entries follow; a message none takes goes on to baseClass's.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
        using ThisClass [[maybe_unused]] = theClass;                                  \
        using TheBaseClass = baseClass;                                               \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
// Ends the entries that BEGIN_MESSAGE_MAP opened.
#define END_MESSAGE_MAP()                                                                         \
    { 0, 0, 0, 0, nullptr }                                                                       \
    }                                                                                             \
    ;                                                                                             \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                           \
    }

// An entry's handler: body, run with self (the object, of the map's class), wParam, lParam and
// pResult; it returns whether the message was handled.
#define AFX_THUNK(body)                                                                       \
    [](CCmdTarget* afxTarget, [[maybe_unused]] WPARAM wParam, [[maybe_unused]] LPARAM lParam, \
       [[maybe_unused]] LRESULT* pResult) -> BOOL {                                           \
        [[maybe_unused]] auto* self = static_cast<ThisClass*>(afxTarget);                     \
        body                                                                                  \
    }

// Commands and control notifications, in WM_COMMAND.

// WM_COMMAND from a menu, an accelerator or a button with that id, to void memberFxn().
#define ON_COMMAND(id, memberFxn)                                    \
    {                                                                \
        WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), \
            AFX_THUNK(self->memberFxn(); return TRUE;)               \
    }                                                                \
    ,
// A control's notification code in WM_COMMAND, from the control with that id, to void memberFxn().
#define ON_CONTROL(code, id, memberFxn)                                                    \
    {                                                                                      \
        WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
            AFX_THUNK(self->memberFxn(); return TRUE;)                                     \
    }                                                                                      \
    ,
// EN_CHANGE from the edit with that id (its text changed, by the user or by WM_SETTEXT).
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
// BN_CLICKED from the button with that id (a click, Space, or its mnemonic).
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)

// Notifications in WM_NOTIFY, from the control with that id: void memberFxn(NMHDR*, LRESULT*),
// which sets *pResult.
#define ON_NOTIFY(code, id, memberFxn)                                                          \
    {                                                                                           \
        WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id),       \
            AFX_THUNK(self->memberFxn(reinterpret_cast<NMHDR*>(lParam), pResult); return TRUE;) \
    }                                                                                           \
    ,
// A child's own notification, reflected back to the child's object: the notification code in
// the child's WM_NOTIFY, to void memberFxn(NMHDR*, LRESULT*), before the parent sees it (the
// parent then does not).
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                      \
    {                                                                                           \
        WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0,                             \
            AFX_THUNK(self->memberFxn(reinterpret_cast<NMHDR*>(lParam), pResult); return TRUE;) \
    }                                                                                           \
    ,
// As ON_NOTIFY_REFLECT, with BOOL memberFxn(NMHDR*, LRESULT*): FALSE lets the parent see the
// notification too.
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                             \
    {                                                                                     \
        WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0,                       \
            AFX_THUNK(return self->memberFxn(reinterpret_cast<NMHDR*>(lParam), pResult);) \
    }                                                                                     \
    ,

// A message with the raw parameters: LRESULT memberFxn(WPARAM, LPARAM), whose answer is the
// message's result.
#define ON_MESSAGE(message, memberFxn)                                          \
    {                                                                           \
        static_cast<UINT>(message), 0, 0, 0,                                    \
            AFX_THUNK(*pResult = self->memberFxn(wParam, lParam); return TRUE;) \
    }                                                                           \
    ,

// Window messages with their cracked arguments.

// WM_CREATE to int OnCreate(LPCREATESTRUCT): 0, or -1 to fail the creation.
#define ON_WM_CREATE()                                                                                    \
    {                                                                                                     \
        WM_CREATE, 0, 0, 0,                                                                               \
            AFX_THUNK(*pResult =                                                                          \
                          static_cast<LRESULT>(self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam))); \
                      return TRUE;)                                                                       \
    }                                                                                                     \
    ,
// WM_DESTROY to void OnDestroy().
#define ON_WM_DESTROY()                                                               \
    { WM_DESTROY, 0, 0, 0, AFX_THUNK(self->OnDestroy(); *pResult = 0; return TRUE;) } \
    ,
// WM_PAINT to void OnPaint().
#define ON_WM_PAINT()                                                             \
    { WM_PAINT, 0, 0, 0, AFX_THUNK(self->OnPaint(); *pResult = 0; return TRUE;) } \
    ,
// WM_QUERYDRAGICON to HICON OnQueryDragIcon().
#define ON_WM_QUERYDRAGICON()                                                                      \
    {                                                                                              \
        WM_QUERYDRAGICON, 0, 0, 0,                                                                 \
            AFX_THUNK(*pResult = reinterpret_cast<LRESULT>(self->OnQueryDragIcon()); return TRUE;) \
    }                                                                                              \
    ,
// WM_TIMER to void OnTimer(UINT_PTR id).
#define ON_WM_TIMER()                                                                           \
    {                                                                                           \
        WM_TIMER, 0, 0, 0,                                                                      \
            AFX_THUNK(self->OnTimer(static_cast<UINT_PTR>(wParam)); *pResult = 0; return TRUE;) \
    }                                                                                           \
    ,
// WM_CLOSE to void OnClose().
#define ON_WM_CLOSE()                                                             \
    { WM_CLOSE, 0, 0, 0, AFX_THUNK(self->OnClose(); *pResult = 0; return TRUE;) } \
    ,
