// Windows as ATK objects: a type per set of interfaces a window's role calls for, the objects
// made on demand and kept by window, and their names, roles, states, relations and extents.
#include "atk_objects.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace atspi {

namespace {

std::unordered_map<HWND, WindowAccessible*>& Objects() {
    static std::unordered_map<HWND, WindowAccessible*> objects;
    return objects;
}

WindowAccessible* Of(AtkObject* object) { return reinterpret_cast<WindowAccessible*>(object); }

gpointer g_parentClass = nullptr;

const gchar* GetName(AtkObject* object) {
    WindowAccessible* accessible = Of(object);
    const ACCESSIBLEINFO info = InfoOf(accessible->window);
    *accessible->name = TextOf(info.labelledBy ? info.labelledBy : accessible->window);
    const bool text = info.role == ROLE_SYSTEM_TEXT || info.role == ROLE_SYSTEM_SPINBUTTON;
    // An edit's own text is its content, not its name. A spin button's label is told by its
    // labelled-by relation only: a screen reader says a spin button's label and then its name,
    // so a name that repeated the label would be heard twice.
    if (text &&
        (info.labelledBy == nullptr || AtkRoleOf(info.role, accessible->window) == ATK_ROLE_SPIN_BUTTON))
        accessible->name->clear();
    return accessible->name->c_str();
}

// A group box holds the controls drawn inside it: the smallest among the siblings whose
// rectangle holds the window's, null for none.
HWND GroupOf(HWND window) {
    const AccessibilityHost& host = Host();
    const HWND parent = host.parentOf(window);
    if (parent == nullptr) return nullptr;
    RECT inner{};
    host.getWindowRect(window, &inner);
    HWND found = nullptr;
    LONG foundArea = 0;
    for (HWND sibling = host.getWindow(parent, GW_CHILD); sibling;
         sibling = host.getWindow(sibling, GW_HWNDNEXT)) {
        if (sibling == window || InfoOf(sibling).role != ROLE_SYSTEM_GROUPING) continue;
        RECT outer{};
        host.getWindowRect(sibling, &outer);
        const LONG area = (outer.right - outer.left) * (outer.bottom - outer.top);
        if (outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
            inner.bottom <= outer.bottom && (found == nullptr || area < foundArea)) {
            found = sibling;
            foundArea = area;
        }
    }
    return found;
}

// Where the window is in the tree: inside its group box, else in its parent window.
HWND TreeParentOf(HWND window) {
    if (const HWND group = GroupOf(window)) return group;
    return Host().parentOf(window);
}

// A window's children as the tree has them, in z order: its own child windows but those in a
// group box, and for a group box the siblings inside it; folded up-downs left out.
std::vector<HWND> TreeChildrenOf(HWND window) {
    const AccessibilityHost& host = Host();
    const bool group = InfoOf(window).role == ROLE_SYSTEM_GROUPING && host.parentOf(window);
    std::vector<HWND> children;
    for (HWND child = host.getWindow(group ? host.parentOf(window) : window, GW_CHILD); child;
         child = host.getWindow(child, GW_HWNDNEXT))
        if (child != window && !IsFoldedSpin(child) && TreeParentOf(child) == window)
            children.push_back(child);
    return children;
}

gint GetChildCount(AtkObject* object) { return static_cast<gint>(TreeChildrenOf(Of(object)->window).size()); }

AtkObject* RefChild(AtkObject* object, gint index) {
    const std::vector<HWND> children = TreeChildrenOf(Of(object)->window);
    if (index < 0 || static_cast<std::size_t>(index) >= children.size()) return nullptr;
    return ATK_OBJECT(g_object_ref(AccessibleFor(children[static_cast<std::size_t>(index)])));
}

gint GetIndexInParent(AtkObject* object) {
    const AccessibilityHost& host = Host();
    const HWND window = Of(object)->window;
    const HWND parent = host.parentOf(window);
    gint index = 0;
    if (parent == nullptr) {
        while (host.topLevel(static_cast<std::size_t>(index)) &&
               host.topLevel(static_cast<std::size_t>(index)) != window)
            ++index;
        return host.topLevel(static_cast<std::size_t>(index)) ? index : -1;
    }
    const std::vector<HWND> siblings = TreeChildrenOf(TreeParentOf(window));
    const auto found = std::find(siblings.begin(), siblings.end(), window);
    return found == siblings.end() ? -1 : static_cast<gint>(found - siblings.begin());
}

AtkObject* GetParent(AtkObject* object) {
    const HWND parent = TreeParentOf(Of(object)->window);
    return parent ? &AccessibleFor(parent)->parent : Root();
}

AtkRole GetRole(AtkObject* object) { return AtkRoleOf(InfoOf(Of(object)->window).role, Of(object)->window); }

AtkStateSet* RefStateSet(AtkObject* object) {
    const HWND window = Of(object)->window;
    if (!Host().isWindow(window)) {
        AtkStateSet* gone = atk_state_set_new();
        atk_state_set_add_state(gone, ATK_STATE_DEFUNCT);
        return gone;
    }
    return StateSetOf(InfoOf(window), window);
}

bool StartsGroup(HWND window) {
    return (static_cast<DWORD>(Host().getWindowLong(window, GWL_STYLE)) & WS_GROUP) != 0;
}

// The option buttons of one group: from the one that starts it to the next that starts another.
std::vector<AtkObject*> RadioGroupOf(HWND window) {
    const AccessibilityHost& host = Host();
    HWND first = window;
    while (!StartsGroup(first)) {
        const HWND before = host.getWindow(first, GW_HWNDPREV);
        if (before == nullptr) break;
        first = before;
    }
    std::vector<AtkObject*> members;
    for (HWND member = first; member; member = host.getWindow(member, GW_HWNDNEXT)) {
        if (member != first && StartsGroup(member)) break;
        if (InfoOf(member).role == ROLE_SYSTEM_RADIOBUTTON) members.push_back(&AccessibleFor(member)->parent);
    }
    return members;
}

AtkRelationSet* RefRelationSet(AtkObject* object) {
    AtkRelationSet* relations = atk_relation_set_new();
    const AccessibilityHost& host = Host();
    const HWND window = Of(object)->window;
    const ACCESSIBLEINFO info = InfoOf(window);
    if (info.labelledBy) {
        AtkObject* label = &AccessibleFor(info.labelledBy)->parent;
        atk_relation_set_add_relation_by_type(relations, ATK_RELATION_LABELLED_BY, label);
    }
    if (const HWND parent = host.parentOf(window))
        for (HWND sibling = host.getWindow(parent, GW_CHILD); sibling;
             sibling = host.getWindow(sibling, GW_HWNDNEXT))
            if (sibling != window && !IsFoldedSpin(sibling) && InfoOf(sibling).labelledBy == window)
                atk_relation_set_add_relation_by_type(relations, ATK_RELATION_LABEL_FOR,
                                                      &AccessibleFor(sibling)->parent);
    // An up-down and a buddy that is not an edit: the one steps what the other shows.
    if (info.role == ROLE_SYSTEM_SPINBUTTON && !IsFoldedSpin(window))
        if (const auto buddy = reinterpret_cast<HWND>(host.sendMessage(window, UDM_GETBUDDY, 0, 0)))
            atk_relation_set_add_relation_by_type(relations, ATK_RELATION_CONTROLLER_FOR,
                                                  &AccessibleFor(buddy)->parent);
    if (info.role == ROLE_SYSTEM_RADIOBUTTON) {
        // Last first, as toolkits list a group and screen readers count it ("2 of 2").
        std::vector<AtkObject*> group = RadioGroupOf(window);
        std::reverse(group.begin(), group.end());
        AtkRelation* memberOf =
            atk_relation_new(group.data(), static_cast<gint>(group.size()), ATK_RELATION_MEMBER_OF);
        atk_relation_set_add(relations, memberOf);
        g_object_unref(memberOf);
    }
    return relations;
}

void Finalize(GObject* object) {
    delete Of(ATK_OBJECT(object))->name;
    delete Of(ATK_OBJECT(object))->text;
    G_OBJECT_CLASS(g_parentClass)->finalize(object);
}

void ClassInit(gpointer klass, gpointer) {
    g_parentClass = g_type_class_peek_parent(klass);
    G_OBJECT_CLASS(klass)->finalize = Finalize;
    AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
    object->get_name = GetName;
    object->get_parent = GetParent;
    object->get_n_children = GetChildCount;
    object->ref_child = RefChild;
    object->get_index_in_parent = GetIndexInParent;
    object->get_role = GetRole;
    object->ref_state_set = RefStateSet;
    object->ref_relation_set = RefRelationSet;
}

void InstanceInit(GTypeInstance* instance, gpointer) {
    WindowAccessible* accessible = reinterpret_cast<WindowAccessible*>(instance);
    accessible->name = new std::string;
    accessible->text = new std::string;
}

// In the top-level window's coordinates, or the screen's with that window's corner added.
void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                AtkCoordType coordinates) {
    const AccessibilityHost& host = Host();
    const HWND window = Of(ATK_OBJECT(component))->window;
    HWND top = window;
    while (const HWND parent = host.parentOf(top)) top = parent;
    RECT rect{}, topRect{};
    host.getWindowRect(window, &rect);
    host.getWindowRect(top, &topRect);
    POINT origin{-topRect.left, -topRect.top};
    if (coordinates == ATK_XY_SCREEN) {
        const POINT screen = host.screenOrigin();
        origin = {screen.x - topRect.left, screen.y - topRect.top};
    }
    if (x) *x = rect.left + origin.x;
    if (y) *y = rect.top + origin.y;
    if (width) *width = rect.right - rect.left;
    if (height) *height = rect.bottom - rect.top;
}

// A screen reader moves the focus as Tab would: through the dialog, an edit's text selected.
// A spin button gives it to its buddy.
gboolean GrabFocus(AtkComponent* component) {
    const AccessibilityHost& host = Host();
    HWND window = Of(ATK_OBJECT(component))->window;
    if (InfoOf(window).role == ROLE_SYSTEM_SPINBUTTON)
        window = reinterpret_cast<HWND>(host.sendMessage(window, UDM_GETBUDDY, 0, 0));
    const HWND parent = window ? host.parentOf(window) : nullptr;
    if (parent == nullptr || !(InfoOf(window).state & STATE_SYSTEM_FOCUSABLE) ||
        (InfoOf(window).state & STATE_SYSTEM_UNAVAILABLE))
        return FALSE;
    host.sendMessage(parent, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(window), TRUE);
    return host.getFocus() == window;
}

void InitComponent(gpointer iface, gpointer) {
    auto* component = static_cast<AtkComponentIface*>(iface);
    component->get_extents = GetExtents;
    component->grab_focus = GrabFocus;
}
void InitWindow(gpointer, gpointer) {}  // its signals are ATK's; nothing to answer
void InitText(gpointer iface, gpointer) { InitTextInterface(static_cast<AtkTextIface*>(iface)); }
void InitEditableText(gpointer iface, gpointer) {
    InitEditableTextInterface(static_cast<AtkEditableTextIface*>(iface));
}
void InitValue(gpointer iface, gpointer) { InitValueInterface(static_cast<AtkValueIface*>(iface)); }
void InitAction(gpointer iface, gpointer) { InitActionInterface(static_cast<AtkActionIface*>(iface)); }

enum class Kind { Plain, Window, Button, Text, Spin, SpinText, Label };

GType BaseType() {
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(AtkObjectClass);
        info.class_init = ClassInit;
        info.instance_size = sizeof(WindowAccessible);
        info.instance_init = InstanceInit;
        const GType base = g_type_register_static(ATK_TYPE_OBJECT, "VelmorinAccessible", &info, GTypeFlags{});
        const GInterfaceInfo component{InitComponent, nullptr, nullptr};
        g_type_add_interface_static(base, ATK_TYPE_COMPONENT, &component);
        return base;
    }();
    return type;
}

// A type per kind, each adding to the base the interfaces that kind answers, so a client sees a
// text interface only on an edit and a value only on a spin button.
GType TypeOf(Kind kind) {
    constexpr int KINDS = static_cast<int>(Kind::Label) + 1;
    static GType types[KINDS] = {};
    GType& type = types[static_cast<int>(kind)];
    if (type != 0) return type;
    if (kind == Kind::Plain) return type = BaseType();
    GTypeInfo info{};
    info.class_size = sizeof(AtkObjectClass);
    info.instance_size = sizeof(WindowAccessible);
    const char* names[KINDS] = {"",
                                "VelmorinAccessibleWindow",
                                "VelmorinAccessibleButton",
                                "VelmorinAccessibleText",
                                "VelmorinAccessibleSpin",
                                "VelmorinAccessibleSpinText",
                                "VelmorinAccessibleLabel"};
    type = g_type_register_static(BaseType(), names[static_cast<int>(kind)], &info, GTypeFlags{});
    const GInterfaceInfo window{InitWindow, nullptr, nullptr}, action{InitAction, nullptr, nullptr},
        text{InitText, nullptr, nullptr}, editable{InitEditableText, nullptr, nullptr},
        value{InitValue, nullptr, nullptr};
    switch (kind) {
        case Kind::Window: g_type_add_interface_static(type, ATK_TYPE_WINDOW, &window); break;
        case Kind::Button: g_type_add_interface_static(type, ATK_TYPE_ACTION, &action); break;
        case Kind::Text:
            g_type_add_interface_static(type, ATK_TYPE_TEXT, &text);
            g_type_add_interface_static(type, ATK_TYPE_EDITABLE_TEXT, &editable);
            break;
        case Kind::Spin:
            g_type_add_interface_static(type, ATK_TYPE_VALUE, &value);
            g_type_add_interface_static(type, ATK_TYPE_ACTION, &action);
            break;
        case Kind::Label: g_type_add_interface_static(type, ATK_TYPE_TEXT, &text); break;
        case Kind::SpinText:
            g_type_add_interface_static(type, ATK_TYPE_TEXT, &text);
            g_type_add_interface_static(type, ATK_TYPE_EDITABLE_TEXT, &editable);
            g_type_add_interface_static(type, ATK_TYPE_VALUE, &value);
            g_type_add_interface_static(type, ATK_TYPE_ACTION, &action);
            break;
        case Kind::Plain: break;
    }
    return type;
}

Kind KindOf(HWND window, DWORD role) {
    if (Host().parentOf(window) == nullptr) return Kind::Window;
    switch (role) {
        case ROLE_SYSTEM_PUSHBUTTON:
        case ROLE_SYSTEM_CHECKBUTTON:
        case ROLE_SYSTEM_RADIOBUTTON: return Kind::Button;
        case ROLE_SYSTEM_TEXT: return SpinOfBuddy(window) ? Kind::SpinText : Kind::Text;
        case ROLE_SYSTEM_SPINBUTTON: return Kind::Spin;
        case ROLE_SYSTEM_STATICTEXT: return Kind::Label;
    }
    return Kind::Plain;
}

}  // namespace

HWND SpinOfBuddy(HWND edit) {
    HWND found = nullptr;
    ForEachSpinOfBuddy(edit, [&](HWND spin) {
        if (found == nullptr) found = spin;
    });
    return found;
}

bool IsFoldedSpin(HWND window) {
    if (InfoOf(window).role != ROLE_SYSTEM_SPINBUTTON) return false;
    const auto buddy = reinterpret_cast<HWND>(Host().sendMessage(window, UDM_GETBUDDY, 0, 0));
    return buddy && InfoOf(buddy).role == ROLE_SYSTEM_TEXT;
}

HWND ValueWindowOf(HWND window) {
    return InfoOf(window).role == ROLE_SYSTEM_SPINBUTTON ? window : SpinOfBuddy(window);
}

ACCESSIBLEINFO InfoOf(HWND window) {
    ACCESSIBLEINFO info;
    if (!Host().sendMessage(window, WM_GETACCESSIBLE, 0, reinterpret_cast<LPARAM>(&info)))
        info = ACCESSIBLEINFO{};
    return info;
}

std::string TextOf(HWND window) {
    const AccessibilityHost& host = Host();
    const auto length = host.sendMessage(window, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const auto copied = host.sendMessage(window, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                         reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

AtkRole AtkRoleOf(DWORD role, HWND window) {
    switch (role) {
        case ROLE_SYSTEM_DIALOG: return ATK_ROLE_DIALOG;
        case ROLE_SYSTEM_WINDOW: return ATK_ROLE_FRAME;
        case ROLE_SYSTEM_GROUPING: return ATK_ROLE_PANEL;
        case ROLE_SYSTEM_STATICTEXT: return ATK_ROLE_LABEL;
        case ROLE_SYSTEM_TEXT:
            if (SpinOfBuddy(window)) return ATK_ROLE_SPIN_BUTTON;
            return (InfoOf(window).state & STATE_SYSTEM_PROTECTED) ? ATK_ROLE_PASSWORD_TEXT : ATK_ROLE_ENTRY;
        case ROLE_SYSTEM_PUSHBUTTON: return ATK_ROLE_PUSH_BUTTON;
        case ROLE_SYSTEM_CHECKBUTTON: return ATK_ROLE_CHECK_BOX;
        case ROLE_SYSTEM_RADIOBUTTON: return ATK_ROLE_RADIO_BUTTON;
        case ROLE_SYSTEM_SPINBUTTON: return ATK_ROLE_SPIN_BUTTON;
    }
    return Host().parentOf(window) ? ATK_ROLE_PANEL : ATK_ROLE_FRAME;
}

AtkStateSet* StateSetOf(const ACCESSIBLEINFO& info, HWND window) {
    AtkStateSet* states = atk_state_set_new();
    const auto add = [&](bool when, AtkStateType state) {
        if (when) atk_state_set_add_state(states, state);
    };
    const DWORD s = info.state;
    add(!(s & STATE_SYSTEM_UNAVAILABLE), ATK_STATE_ENABLED);
    add(!(s & STATE_SYSTEM_UNAVAILABLE), ATK_STATE_SENSITIVE);
    add(!(s & STATE_SYSTEM_INVISIBLE), ATK_STATE_VISIBLE);
    add(!(s & STATE_SYSTEM_INVISIBLE), ATK_STATE_SHOWING);
    add(s & STATE_SYSTEM_FOCUSABLE, ATK_STATE_FOCUSABLE);
    add(s & STATE_SYSTEM_FOCUSED, ATK_STATE_FOCUSED);
    add(s & STATE_SYSTEM_CHECKED, ATK_STATE_CHECKED);
    add(s & STATE_SYSTEM_PRESSED, ATK_STATE_PRESSED);
    add(s & STATE_SYSTEM_DEFAULT, ATK_STATE_DEFAULT);
    add(s & STATE_SYSTEM_ACTIVE, ATK_STATE_ACTIVE);
    add(info.role == ROLE_SYSTEM_CHECKBUTTON || info.role == ROLE_SYSTEM_RADIOBUTTON, ATK_STATE_CHECKABLE);
    // A dialog with a modal frame is run modally: nothing else of the program takes input.
    add(info.role == ROLE_SYSTEM_DIALOG &&
            (static_cast<DWORD>(Host().getWindowLong(window, GWL_STYLE)) & DS_MODALFRAME) != 0,
        ATK_STATE_MODAL);
    if (info.role == ROLE_SYSTEM_TEXT) {
        add(!(s & STATE_SYSTEM_READONLY), ATK_STATE_EDITABLE);
        add(true, ATK_STATE_SINGLE_LINE);
        add(true, ATK_STATE_SELECTABLE_TEXT);
    }
    return states;
}

WindowAccessible* ExistingAccessibleFor(HWND window) {
    const auto found = Objects().find(window);
    return found == Objects().end() ? nullptr : found->second;
}

WindowAccessible* AccessibleFor(HWND window) {
    if (window == nullptr || !Host().isWindow(window)) return nullptr;
    if (WindowAccessible* existing = ExistingAccessibleFor(window)) return existing;
    const ACCESSIBLEINFO info = InfoOf(window);
    auto* accessible =
        static_cast<WindowAccessible*>(g_object_new(TypeOf(KindOf(window, info.role)), nullptr));
    accessible->window = window;
    accessible->role = info.role;
    accessible->state = info.state;
    *accessible->text = TextOf(window);
    atk_object_initialize(&accessible->parent, nullptr);
    Objects()[window] = accessible;
    return accessible;
}

void ForgetAccessible(HWND window) {
    WindowAccessible* accessible = ExistingAccessibleFor(window);
    if (accessible == nullptr) return;
    Objects().erase(window);
    atk_object_notify_state_change(&accessible->parent, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(accessible);
}

}  // namespace atspi
