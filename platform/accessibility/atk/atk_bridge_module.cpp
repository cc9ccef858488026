// The accessibility module, loaded only when assistive technology is on: the application's root
// object, ATK's toolkit hooks, the AT-SPI bridge on GLib's main context, that context's
// descriptors in the window system's wait, and the window system's events told as ATK's.
#include "atk_objects.h"

#include <atk-bridge.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace atspi {

namespace {

const AccessibilityHost* g_host = nullptr;
std::string g_applicationName;
HWND g_focus = nullptr;
// An edit's caret moves as it takes the focus, before the focus is told: a screen reader that
// heard the caret first would move there silently. Held until the focus is told.
HWND g_caretBeforeFocus = nullptr;

// What is active is told once a client has first looked at the application: by then the
// registry has taken it in, and a screen reader hears its events (those the bridge sends before
// are lost). Set once the bridge has started: its own looks at start do not count.
enum class StartTold { NotYet, Waiting, Due };
StartTold g_startTold = StartTold::NotYet;
gboolean TellWhatIsActive(gpointer);
void NoteClientLooked() {
    if (g_startTold != StartTold::Waiting) return;
    g_startTold = StartTold::Due;
    g_idle_add(TellWhatIsActive, nullptr);  // after the request is answered, never inside it
}

// --- The root: the application, its children the top-level windows. ---

gint RootChildCount(AtkObject*) {
    NoteClientLooked();
    gint count = 0;
    while (Host().topLevel(static_cast<std::size_t>(count))) ++count;
    return count;
}

AtkObject* RootRefChild(AtkObject*, gint index) {
    NoteClientLooked();
    if (index < 0) return nullptr;
    WindowAccessible* top = AccessibleFor(Host().topLevel(static_cast<std::size_t>(index)));
    return top ? ATK_OBJECT(g_object_ref(top)) : nullptr;
}

const gchar* RootName(AtkObject*) {
    NoteClientLooked();
    return g_applicationName.c_str();
}
AtkRole RootRole(AtkObject*) { return ATK_ROLE_APPLICATION; }
AtkObject* RootParent(AtkObject*) { return nullptr; }

void RootClassInit(gpointer klass, gpointer) {
    AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
    object->get_n_children = RootChildCount;
    object->ref_child = RootRefChild;
    object->get_name = RootName;
    object->get_role = RootRole;
    object->get_parent = RootParent;
}

AtkObject* MakeRoot() {
    GTypeInfo info{};
    info.class_size = sizeof(AtkObjectClass);
    info.class_init = RootClassInit;
    info.instance_size = sizeof(AtkObject);
    const GType type = g_type_register_static(ATK_TYPE_OBJECT, "VelmorinApplication", &info, GTypeFlags{});
    AtkObject* root = ATK_OBJECT(g_object_new(type, nullptr));
    atk_object_initialize(root, nullptr);
    return root;
}

AtkObject* g_root = nullptr;

// --- ATK's toolkit hooks. ---

AtkObject* GetRoot() { return g_root; }
const gchar* ToolkitName() { return "Velmorin"; }
const gchar* ToolkitVersion() { return "1.0"; }

// --- GLib's main context in the window system's wait. ---

class MainContextWait final : public WaitSource {
public:
    void Prepare(std::vector<pollfd>& descriptors, Milliseconds& until) override {
        KeysHandled();  // whatever the last key did is done: the program waits for more
        GMainContext* context = g_main_context_default();
        g_main_context_prepare(context, &priority_);
        gint timeout = -1;
        gint wanted =
            g_main_context_query(context, priority_, &timeout, fds_.data(), static_cast<gint>(fds_.size()));
        if (static_cast<std::size_t>(wanted) > fds_.size()) {
            fds_.resize(static_cast<std::size_t>(wanted));
            wanted = g_main_context_query(context, priority_, &timeout, fds_.data(), wanted);
        }
        count_ = static_cast<std::size_t>(wanted);
        for (std::size_t i = 0; i < count_; ++i)
            descriptors.push_back({fds_[i].fd, static_cast<short>(fds_[i].events), 0});
        if (timeout >= 0) until = std::min(until, Host().clock->Now() + timeout);
    }

    bool Dispatch(std::vector<pollfd>& descriptors) override {
        GMainContext* context = g_main_context_default();
        for (std::size_t i = 0; i < count_ && i < descriptors.size(); ++i)
            fds_[i].revents = static_cast<gushort>(descriptors[i].revents);
        if (!g_main_context_check(context, priority_, fds_.data(), static_cast<gint>(count_))) return false;
        g_main_context_dispatch(context);
        return true;
    }

private:
    std::vector<GPollFD> fds_ = std::vector<GPollFD>(8);
    std::size_t count_ = 0;
    gint priority_ = 0;
};

// --- The window system's events, told as ATK's. ---

const std::pair<DWORD, AtkStateType> TOLD_STATES[] = {
    {STATE_SYSTEM_UNAVAILABLE, ATK_STATE_ENABLED}, {STATE_SYSTEM_UNAVAILABLE, ATK_STATE_SENSITIVE},
    {STATE_SYSTEM_CHECKED, ATK_STATE_CHECKED},     {STATE_SYSTEM_PRESSED, ATK_STATE_PRESSED},
    {STATE_SYSTEM_DEFAULT, ATK_STATE_DEFAULT},     {STATE_SYSTEM_ACTIVE, ATK_STATE_ACTIVE},
};

void TellFocus(HWND window) {
    if (WindowAccessible* before = g_focus != window ? ExistingAccessibleFor(g_focus) : nullptr) {
        before->state &= ~STATE_SYSTEM_FOCUSED;
        atk_object_notify_state_change(&before->parent, ATK_STATE_FOCUSED, FALSE);
    }
    g_focus = window;
    WindowAccessible* accessible = AccessibleFor(window);
    if (accessible == nullptr) return;
    accessible->state |= STATE_SYSTEM_FOCUSED;
    atk_object_notify_state_change(&accessible->parent, ATK_STATE_FOCUSED, TRUE);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    atk_focus_tracker_notify(&accessible->parent);  // the bridge's focus: event
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (std::exchange(g_caretBeforeFocus, nullptr) == window && ATK_IS_TEXT(accessible))
        TellCaretMove(accessible);
}

// A screen reader takes the window's activation as a new context, then wants to hear where the
// focus is in it: activation, then the focus; on the way out, the focus lost, then deactivation.
void TellActivation(WindowAccessible* window, bool active) {
    if (active) {
        g_signal_emit_by_name(window, "activate");
        atk_object_notify_state_change(&window->parent, ATK_STATE_ACTIVE, TRUE);
        TellFocus(Host().getFocus());
    } else {
        TellFocus(nullptr);
        g_signal_emit_by_name(window, "deactivate");
        atk_object_notify_state_change(&window->parent, ATK_STATE_ACTIVE, FALSE);
    }
}

void TellStates(WindowAccessible* accessible) {
    const DWORD now = InfoOf(accessible->window).state;
    const DWORD before = accessible->state;
    accessible->state = now;
    for (const auto& [bit, atkState] : TOLD_STATES) {
        if ((before & bit) == (now & bit)) continue;
        const bool set = (now & bit) != 0;
        if (bit == STATE_SYSTEM_ACTIVE && ATK_IS_WINDOW(accessible)) {
            TellActivation(accessible, set);
            continue;
        }
        // Unavailable is the opposite of enabled and sensitive.
        atk_object_notify_state_change(&accessible->parent, atkState,
                                       bit == STATE_SYSTEM_UNAVAILABLE ? !set : set);
    }
}

// The active window and its focus, as a screen reader that came in now would have heard them,
// whether it or the program came first.
gboolean TellWhatIsActive(gpointer) {
    for (std::size_t i = 0; const HWND top = Host().topLevel(i); ++i)
        if (WindowAccessible* window = AccessibleFor(top); window && (window->state & STATE_SYSTEM_ACTIVE))
            TellActivation(window, true);
    return G_SOURCE_REMOVE;
}

void TellValue(HWND spin) {
    WindowAccessible* accessible = AccessibleFor(spin);
    if (accessible == nullptr) return;
    AtkPropertyValues values{};
    values.property_name = "accessible-value";
    g_value_init(&values.new_value, G_TYPE_DOUBLE);
    gdouble value = 0;
    atk_value_get_value_and_text(ATK_VALUE(accessible), &value, nullptr);
    g_value_set_double(&values.new_value, value);
    g_signal_emit_by_name(accessible, "property-change::accessible-value", &values);
    g_value_unset(&values.new_value);
}

void TellChildren(HWND window, bool added) {
    const HWND parent = Host().parentOf(window);
    AtkObject* parentObject = parent ? reinterpret_cast<AtkObject*>(ExistingAccessibleFor(parent)) : g_root;
    if (parentObject == nullptr) return;  // nobody has seen the parent: nobody needs to hear
    if (IsFoldedSpin(window)) return;     // out of the tree
    WindowAccessible* child = added ? AccessibleFor(window) : ExistingAccessibleFor(window);
    if (child == nullptr) return;
    // Told by its parent in the tree: the group box it is drawn in, if any.
    if (AtkObject* treeParent = atk_object_get_parent(&child->parent)) parentObject = treeParent;
    const gint index = atk_object_get_index_in_parent(&child->parent);
    g_signal_emit_by_name(parentObject, added ? "children-changed::add" : "children-changed::remove",
                          static_cast<guint>(std::max(index, 0)), child);
}

void OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG, DWORD, DWORD) {
    switch (event) {
        case EVENT_OBJECT_CREATE: TellChildren(window, true); return;
        case EVENT_OBJECT_DESTROY:
            TellChildren(window, false);
            if (g_focus == window) g_focus = nullptr;
            if (g_caretBeforeFocus == window) g_caretBeforeFocus = nullptr;
            ForgetAccessible(window);
            return;
        case EVENT_OBJECT_FOCUS: TellFocus(window); return;
        case EVENT_SYSTEM_FOREGROUND:
        case EVENT_OBJECT_STATECHANGE:
            if (WindowAccessible* accessible = AccessibleFor(window)) TellStates(accessible);
            return;
        case EVENT_OBJECT_VALUECHANGE:
            if (WindowAccessible* accessible = AccessibleFor(window); accessible && ATK_IS_TEXT(accessible))
                TellTextChange(accessible);
            // A character typed into the focused spin button, or taken out, is echoed by the
            // screen reader; the value told as well would say the whole text after each key.
            if (SpinOfBuddy(window) && !(window == g_focus && TypingUnderWay())) TellValue(window);
            return;
        case EVENT_OBJECT_LOCATIONCHANGE:
            if (object != OBJID_CARET) return;
            if (window != g_focus) {
                g_caretBeforeFocus = window;
                return;
            }
            if (WindowAccessible* accessible = AccessibleFor(window); accessible && ATK_IS_TEXT(accessible))
                TellCaretMove(accessible);
            return;
    }
}

}  // namespace

const AccessibilityHost& Host() { return *g_host; }
AtkObject* Root() { return g_root; }

}  // namespace atspi

// The module's one entry, found by name. False: the bridge could not start (no bus); the
// program goes on without it.
extern "C" __attribute__((visibility("default"))) bool VelmorinStartAtSpiBridge(
    const AccessibilityHost* host) {
    using namespace atspi;
    if (host == nullptr || g_host != nullptr) return false;
    g_host = host;
    const HWND first = host->topLevel(0);
    g_applicationName = first ? TextOf(first) : std::string(g_get_prgname() ? g_get_prgname() : "");
    g_set_prgname(g_applicationName.c_str());

    // Our one thread iterates the default context from the window system's wait: it owns it.
    g_main_context_acquire(g_main_context_default());
    AtkUtilClass* util = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = GetRoot;
    util->get_toolkit_name = ToolkitName;
    util->get_toolkit_version = ToolkitVersion;
    InitKeyListeners(util);
    g_root = MakeRoot();
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) return false;

    static MainContextWait wait;
    host->setWaitSource(&wait);
    host->setWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_OBJECT_VALUECHANGE, nullptr, OnWinEvent, 0, 0,
                          WINEVENT_INCONTEXT);
    g_startTold = StartTold::Waiting;
    return true;
}
