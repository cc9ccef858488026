// The class library's window object: a C++ face on a window handle, with message dispatch
// through message maps, reflection of child notifications, subclassing and creation hooks.
#pragma once

#include "cmd_target.h"
#include "cstring.h"

// A window object: attached to at most one window, and that window to at most one object
// (kept as a window property). Messages to an attached window go through WindowProc, which
// looks in the message map of the object's class and its bases, else DefWindowProc.
class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    // Leaves a window that outlives the object to its own procedure, detached.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;                       // the attached window, null when none
    operator HWND() const { return m_hWnd; }     // NOLINT: the library's implicit view
    HWND GetSafeHwnd() const { return m_hWnd; }  // m_hWnd, also through a null object

    // The object attached to a window, or else a temporary one that names it, kept while the
    // window lives; null for null or a destroyed window.
    static CWnd* FromHandle(HWND window);
    // Only the object attached to the window: null when none is.
    static CWnd* FromHandlePermanent(HWND window);

    // Attaches the object to a window without taking its messages. FALSE when the window is not
    // one, the object has a window already or the window has an object.
    BOOL Attach(HWND window);
    // Lets the window go without destroying it; the window it had, or null.
    HWND Detach();
    // Attaches an existing window and routes its messages through this object's map, the
    // window's own procedure left for DefWindowProc. Calls PreSubclassWindow first.
    BOOL SubclassWindow(HWND window);
    // SubclassWindow for the parent's child of that id; FALSE without a parent or such a child.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    // Gives the window its own procedure back and detaches it; the window.
    HWND UnsubclassWindow();

    // The object makes its own window (CreateWindowEx); it is attached before WM_NCCREATE, so
    // WM_CREATE reaches OnCreate. FALSE when the window could not be made.
    virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                          int width, int height, HWND parent, UINT id, void* param = nullptr);
    // CreateEx for a child of that parent, within rect in the parent's client coordinates.
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id);
    // Destroys the attached window (the window system's DestroyWindow); FALSE without one.
    virtual BOOL DestroyWindow();

    // Every message of the attached window: OnWndMsg, else DefWindowProc. The message's result.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_COMMAND to OnCommand, WM_NOTIFY to OnNotify, any other message to the map's entry.
    // TRUE when handled, with the handler's result in *result.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // WM_COMMAND: first the control's own object (OnChildNotify), then this map's entry for the
    // id and code. TRUE when handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY (lParam an NMHDR*): first the sender's own object (OnChildNotify), then this
    // map's entry for the code and id. TRUE when handled, the result in *result.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A child's notification offered to the child's own map first (reflection): its
    // ON_NOTIFY_REFLECT and ON_CONTROL_REFLECT entries. TRUE when that handled it for good; an
    // _EX handler that returns FALSE lets the parent's map see it too.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The default processing: the window's own procedure for a subclassed window, else the
    // window system's DefWindowProc.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default();  // the default processing of the message being handled now
    // Called as the object takes an existing window (SubclassWindow, DDX_Control), before any of
    // its messages reaches the map: where a control's object sets its window up.
    virtual void PreSubclassWindow();
    // Called after the window's last message, WM_NCDESTROY, once the object is detached: where an
    // object made with new may delete itself.
    virtual void PostNcDestroy();

    // Sends the message to the window (the window system's SendMessage) and returns its result.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Posts the message to the window's queue (the window system's PostMessage); FALSE when it is no window.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    DWORD GetStyle() const;    // the window's WS_ and class styles (GWL_STYLE)
    DWORD GetExStyle() const;  // its WS_EX_ styles (GWL_EXSTYLE)
    // Sets the window's text (WM_SETTEXT; an edit then sends EN_CHANGE to its parent).
    void SetWindowText(LPCSTR text);
    // The window's text (WM_GETTEXTLENGTH, WM_GETTEXT), whole.
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;  // in bytes (WM_GETTEXTLENGTH)
    // The child with that id, as FromHandle gives it; null when there is none.
    CWnd* GetDlgItem(int id) const;
    // Sets the text of the child with that id (WM_SETTEXT).
    void SetDlgItemText(int id, LPCSTR text);
    // The text of the child with that id; its length in bytes, 0 without such a child.
    int GetDlgItemText(int id, CString& text) const;
    int GetDlgCtrlID() const;  // the window's id among its siblings
    CWnd* GetParent() const;   // the parent, as FromHandle gives it; null for a top-level window
    // Enables or disables the window for the mouse and keyboard (WM_ENABLE when that changes).
    // TRUE when it was disabled before.
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;  // whether it takes the mouse and keyboard
    // Shows, hides or minimizes the window (SW_SHOW, SW_HIDE, ...; WM_SHOWWINDOW). TRUE when it was
    // visible before.
    BOOL ShowWindow(int command);
    BOOL IsIconic() const;  // whether the window is minimized
    // The client area, its top left at 0, 0.
    void GetClientRect(LPRECT rect) const;
    // The whole window, on the screen.
    void GetWindowRect(LPRECT rect) const;
    // Invalidates the whole client area; WM_PAINT comes when the queue is otherwise empty.
    void Invalidate(BOOL erase = TRUE);
    // Sends WM_PAINT now when part of the window is invalid.
    void UpdateWindow();
    // Gives the window the keyboard focus (WM_KILLFOCUS, then WM_SETFOCUS); the window that had
    // it, or null.
    CWnd* SetFocus();
    // Sets the window's big (caption, Alt+Tab) or small icon (WM_SETICON); the one it had.
    HICON SetIcon(HICON icon, BOOL big);
    // Checks or clears the button with that id (BM_SETCHECK: BST_CHECKED, BST_UNCHECKED); no
    // BN_CLICKED follows.
    void CheckDlgButton(int id, UINT check);
    // The check state of the button with that id (BM_GETCHECK); BST_UNCHECKED without one.
    UINT IsDlgButtonChecked(int id) const;

    // This class's message map, the one its subclasses' maps chain to.
    static const AFX_MSGMAP* GetThisMessageMap();

protected:
    // The map of the object's own class (DECLARE_MESSAGE_MAP declares it).
    const AFX_MSGMAP* GetMessageMap() const override;
    // The default handlers, for ON_WM_CREATE, ON_WM_PAINT, ON_WM_DESTROY, ON_WM_CLOSE and
    // ON_WM_QUERYDRAGICON entries that call their base: each is the default processing of the
    // message. OnCreate's result is WM_CREATE's: 0, or -1 to fail the creation.
    int OnCreate(LPCREATESTRUCT createStruct);
    void OnPaint();           // WM_PAINT's default: the window validated
    void OnDestroy();         // WM_DESTROY's default
    void OnClose();           // WM_CLOSE's default: the window destroyed
    HICON OnQueryDragIcon();  // WM_QUERYDRAGICON's default: null

    WNDPROC m_pfnSuper = nullptr;  // the window's own procedure, for default processing

    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK AfxCbtHook(int, WPARAM, LPARAM);
};

// The window procedure of every window that has an object attached: to the object's
// WindowProc; after WM_NCDESTROY the object is detached and its PostNcDestroy called.
LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// While this is set, the next window created is attached to that object before WM_NCCREATE.
void AfxHookWindowCreate(CWnd* window);
// Ends AfxHookWindowCreate; FALSE when no window was created meanwhile (the hook was unused).
BOOL AfxUnhookWindowCreate();
