// A spin button's value as ATK's value interface, asked of the control itself
// (UDM_GETRANGEVALUE), and the actions: a button's click, a spin button's steps as its arrows make them.
#include "atk_objects.h"
#include "window_system/range_value.h"

namespace atspi {

namespace {

HWND WindowOf(gpointer object) { return reinterpret_cast<WindowAccessible*>(object)->window; }
// The up-down behind a spin button: the object's own window, or its buddy's up-down.
HWND SpinWindowOf(gpointer object) { return ValueWindowOf(WindowOf(object)); }

UDRANGEVALUE RangeOf(HWND window) {
    UDRANGEVALUE range;
    if (!Host().sendMessage(window, UDM_GETRANGEVALUE, 0, reinterpret_cast<LPARAM>(&range)))
        range = UDRANGEVALUE{};
    return range;
}

// No text: Debian's bridge (2.46) asks for it on every read of the value and never frees it.
// What the buddy shows is its own text, which the spin button's CONTROLLER_FOR leads to.
void GetValueAndText(AtkValue* object, gdouble* value, gchar** text) {
    if (value) *value = RangeOf(SpinWindowOf(object)).value;
    if (text) *text = nullptr;
}

AtkRange* GetRange(AtkValue* object) {
    const UDRANGEVALUE range = RangeOf(SpinWindowOf(object));
    return atk_range_new(range.minimum, range.maximum, nullptr);
}

gdouble GetIncrement(AtkValue* object) { return RangeOf(SpinWindowOf(object)).step; }

void SetValue(AtkValue* object, const gdouble value) {
    const double asked = value;
    Host().sendMessage(SpinWindowOf(object), UDM_SETRANGEVALUE, 0, reinterpret_cast<LPARAM>(&asked));
}

bool IsSpin(gpointer object) { return SpinWindowOf(object) != nullptr; }

gint GetActionCount(AtkAction* object) { return IsSpin(object) ? 2 : 1; }

const gchar* GetActionName(AtkAction* object, gint index) {
    if (IsSpin(object)) return index == 0 ? "increment" : index == 1 ? "decrement" : nullptr;
    return index == 0 ? "click" : nullptr;
}

// A click as the mouse makes it, BN_CLICKED and all; a step as an arrow makes it, UDN_DELTAPOS first.
gboolean DoAction(AtkAction* object, gint index) {
    const HWND window = WindowOf(object);
    if (index < 0 || index >= GetActionCount(object)) return FALSE;
    if (!IsSpin(object)) {
        Host().sendMessage(window, BM_CLICK, 0, 0);
        return TRUE;
    }
    Host().sendMessage(SpinWindowOf(object), UDM_STEP, static_cast<WPARAM>(index == 0 ? 1 : -1), 0);
    return TRUE;
}

}  // namespace

void InitValueInterface(AtkValueIface* iface) {
    iface->get_value_and_text = GetValueAndText;
    iface->get_range = GetRange;
    iface->get_increment = GetIncrement;
    iface->set_value = SetValue;
}

void InitActionInterface(AtkActionIface* iface) {
    iface->get_n_actions = GetActionCount;
    iface->get_name = GetActionName;
    iface->do_action = DoAction;
}

}  // namespace atspi
