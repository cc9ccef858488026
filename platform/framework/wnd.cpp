// CWnd: attaching objects to windows, and dispatching messages through their maps.
#include "wnd.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "window_system/platform_assert.h"

namespace {

// The message being handled, for Default(): nested sends stack up.
struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<CurrentMessage> messageStack;  // constant-initialised: no guard on every message
std::vector<CurrentMessage>& MessageStack() { return messageStack; }

CWnd* g_windowBeingCreated = nullptr;
HHOOK g_creationHook = nullptr;

// The attached object is kept in the window as a property, so any window (of any class, made by
// anyone) can carry one, and finding it needs no map of our own.
constexpr LPCSTR OBJECT_PROPERTY = "VelmorinCWnd";

// Finding the object comes first in every message to an attached window, so the last answers are
// kept while their windows live (a handle never names another window later). Every change of an
// attachment goes through SetObject, which forgets them all.
struct KnownObject {
    HWND window = nullptr;
    CWnd* object = nullptr;
    CWnd* temporary = nullptr;  // FromHandle's, for a window with no object; null: not looked up
};
std::array<KnownObject, 16> knownObjects;

KnownObject& KnownSlot(HWND window) {
    const auto value = reinterpret_cast<std::uintptr_t>(window);
    return knownObjects[(value ^ (value >> 16)) % knownObjects.size()];
}

// Out of line, so that finding a kept answer saves no registers for it.
[[gnu::noinline]] CWnd* LookUpAndKeep(KnownObject& known, HWND window) {
    known = {window, static_cast<CWnd*>(GetProp(window, OBJECT_PROPERTY))};
    return known.object;
}

// alive: the caller knows the window is there (it is hearing a message, or was just asked).
CWnd* ObjectOf(HWND window, bool alive = false) {
    KnownObject& known = KnownSlot(window);
    if (window == nullptr || known.window != window || !(alive || IsWindow(window)))
        return LookUpAndKeep(known, window);
    return known.object;
}

// Attaches the object to the window (null: detaches whatever is attached).
BOOL SetObject(HWND window, CWnd* object) {
    knownObjects.fill({});
    if (object == nullptr) return RemoveProp(window, OBJECT_PROPERTY) != nullptr;
    return SetProp(window, OBJECT_PROPERTY, object);
}

// The whole text, however long: its length first, then the text into a buffer of that size.
CString TextOf(HWND window) {
    CString text;
    const int length = ::GetWindowTextLength(window);
    if (length > 0) {
        const int copied = ::GetWindowText(window, text.GetBuffer(length), length + 1);
        text.ReleaseBuffer(copied);
    }
    return text;
}

}  // namespace

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd::~CWnd() {
    // An object that goes while its window lives leaves the window to its own procedure.
    if (m_hWnd && IsWindow(m_hWnd)) {
        if (m_pfnSuper) SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        if (ObjectOf(m_hWnd) == this) SetObject(m_hWnd, nullptr);
    }
    m_hWnd = nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND window) { return window ? ObjectOf(window) : nullptr; }

CWnd* CWnd::FromHandle(HWND window) {
    if (window == nullptr || !IsWindow(window)) return nullptr;
    if (CWnd* permanent = ObjectOf(window, true)) return permanent;
    KnownObject& known = KnownSlot(window);  // ObjectOf left it this window's
    if (known.temporary) return known.temporary;
    // A temporary object that names the window; kept for the window's life, then reused.
    static std::unordered_map<HWND, std::unique_ptr<CWnd>> temporaries;
    if (const auto found = temporaries.find(window); found != temporaries.end())
        return known.temporary = found->second.get();
    // Objects of windows that are gone go before a new one comes, so the map stays small; the
    // kept answers may name them.
    knownObjects.fill({});
    for (auto it = temporaries.begin(); it != temporaries.end();)
        it = IsWindow(it->first) ? std::next(it) : temporaries.erase(it);
    auto& slot = temporaries[window];
    slot = std::make_unique<CWnd>();
    slot->m_hWnd = window;
    return slot.get();
}

BOOL CWnd::Attach(HWND window) {
    if (!IsWindow(window) || m_hWnd != nullptr || FromHandlePermanent(window) != nullptr) return FALSE;
    if (!SetObject(window, this)) return FALSE;
    m_hWnd = window;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND window = m_hWnd;
    if (window && ObjectOf(window) == this) SetObject(window, nullptr);
    m_hWnd = nullptr;
    return window;
}

BOOL CWnd::SubclassWindow(HWND window) {
    if (!IsWindow(window) || !Attach(window)) return FALSE;
    PreSubclassWindow();
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    return parent ? SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    if (m_hWnd && m_pfnSuper) SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

// The creation hook: the window being made is attached to its object before WM_NCCREATE, so
// WM_CREATE already reaches the object's OnCreate.
LRESULT CALLBACK AfxCbtHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code != HCBT_CREATEWND || g_windowBeingCreated == nullptr)
        return CallNextHookEx(g_creationHook, code, wParam, lParam);
    CWnd* object = g_windowBeingCreated;
    g_windowBeingCreated = nullptr;
    const HWND window = reinterpret_cast<HWND>(wParam);
    object->Attach(window);
    object->m_pfnSuper = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    return 0;
}

void AfxHookWindowCreate(CWnd* window) {
    if (g_creationHook == nullptr)
        g_creationHook = SetWindowsHookEx(WH_CBT, AfxCbtHook, nullptr, GetCurrentThreadId());
    g_windowBeingCreated = window;
}

BOOL AfxUnhookWindowCreate() {
    const bool unused = g_windowBeingCreated != nullptr;
    g_windowBeingCreated = nullptr;
    if (g_creationHook) {
        UnhookWindowsHookEx(g_creationHook);
        g_creationHook = nullptr;
    }
    return !unused;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, UINT id, void* param) {
    AfxHookWindowCreate(this);
    const HWND window = CreateWindowEx(exStyle, className, windowName, style, x, y, width, height, parent,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, param);
    AfxUnhookWindowCreate();
    if (window == nullptr) {
        // A failed creation destroyed the window; the object keeps nothing of it.
        if (m_hWnd) Detach();
        m_pfnSuper = nullptr;
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, id);
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* object = ObjectOf(window, true);
    if (object == nullptr) return DefWindowProc(window, message, wParam, lParam);
    MessageStack().push_back({message, wParam, lParam});
    const LRESULT result = object->WindowProc(message, wParam, lParam);
    MessageStack().pop_back();
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(window) == object) {
        object->Detach();
        object->m_pfnSuper = nullptr;
        object->PostNcDestroy();
    }
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) return OnNotify(wParam, lParam, result);
    const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(GetMessageMap(), message, 0, 0);
    if (entry == nullptr) return FALSE;
    return entry->pfn(this, wParam, lParam, result);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    const auto control = reinterpret_cast<HWND>(lParam);
    if (control != nullptr) {
        CWnd* child = FromHandlePermanent(control);
        if (child && child->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
    }
    return OnCmdMsg(id, code, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr) return FALSE;
    if (CWnd* child = FromHandlePermanent(header->hwndFrom))
        if (child->OnChildNotify(WM_NOTIFY, wParam, lParam, result)) return TRUE;
    const AFX_MSGMAP_ENTRY* entry =
        AfxFindMessageEntry(GetMessageMap(), WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom));
    if (entry == nullptr) return FALSE;
    return entry->pfn(this, wParam, lParam, result);
}

// Reflection: the child's own map sees its notification first; a handler there that returns
// FALSE (the _EX entries) lets it go on to the parent.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT ignored = 0;
    if (result == nullptr) result = &ignored;
    UINT code = 0;
    if (message == WM_NOTIFY) {
        code = reinterpret_cast<const NMHDR*>(lParam)->code;
    } else if (message == WM_COMMAND) {
        code = HIWORD(wParam);
    } else {
        return FALSE;
    }
    const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + message, code, 0);
    if (entry == nullptr) return FALSE;
    return entry->pfn(this, wParam, lParam, result);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    PLATFORM_ASSERT(!MessageStack().empty() && "Default() outside a message handler");
    const CurrentMessage current = MessageStack().back();
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
HICON CWnd::OnQueryDragIcon() { return reinterpret_cast<HICON>(Default()); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_EXSTYLE)); }
void CWnd::SetWindowText(LPCSTR text) { ::SetWindowText(m_hWnd, text); }
void CWnd::GetWindowText(CString& text) const { text = TextOf(m_hWnd); }
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
void CWnd::SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemText(m_hWnd, id, text); }
int CWnd::GetDlgItemText(int id, CString& text) const {
    text = TextOf(::GetDlgItem(m_hWnd, id));
    return text.GetLength();
}
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
HICON CWnd::SetIcon(HICON icon, BOOL big) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}
void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
