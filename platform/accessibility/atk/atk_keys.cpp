// Keys through assistive technology first: ATK's key event listeners, which the AT-SPI bridge
// adds to hand each key to the screen reader, offered every key before the program sees it.
#include "atk_objects.h"

#include <map>

namespace atspi {

namespace {

struct Listener {
    AtkKeySnoopFunc function;
    gpointer data;
};

std::map<guint, Listener>& Listeners() {
    static std::map<guint, Listener> listeners;
    return listeners;
}

guint AddKeyEventListener(AtkKeySnoopFunc function, gpointer data) {
    static guint last = 0;
    Listeners()[++last] = {function, data};
    return last;
}

void RemoveKeyEventListener(guint id) { Listeners().erase(id); }

// The name a toolkit gives a key to a screen reader: the character it types when that is a
// visible one, else the keysym's name ("Up", "space", "KP_Enter").
std::string KeyString(const AccessibleKey& key) {
    if (!key.text.empty()) {
        const gunichar typed =
            g_utf8_get_char_validated(key.text.data(), static_cast<gssize>(key.text.size()));
        if (typed != static_cast<gunichar>(-1) && typed != static_cast<gunichar>(-2) &&
            g_unichar_isgraph(typed))
            return std::string(key.text);
    }
    const char* name = Host().keySymbolName(key.symbol);
    return name ? name : "";
}

// Keysyms of the keys that take text away.
constexpr unsigned long XK_BACKSPACE = 0xFF08, XK_DELETE = 0xFFFF, XK_KP_DELETE = 0xFF9F;

// A key that types a character or takes one away, which the screen reader echoes itself.
bool EditsText(const AccessibleKey& key) {
    if (key.symbol == XK_BACKSPACE || key.symbol == XK_DELETE || key.symbol == XK_KP_DELETE) return true;
    if (key.text.empty()) return false;
    const gunichar typed = g_utf8_get_char_validated(key.text.data(), static_cast<gssize>(key.text.size()));
    return typed >= 0x20 && typed != 0x7F && typed != static_cast<gunichar>(-1) &&
           typed != static_cast<gunichar>(-2);
}

bool g_typing = false;

class KeyOffer final : public KeyListener {
public:
    // Each listener hears the key; one that takes it keeps it from the program (and from those
    // after it, as a toolkit's snooper does).
    bool Offer(const AccessibleKey& key) override {
        if (key.pressed) g_typing = false;
        if (OfferToListeners(key)) return true;
        if (key.pressed) g_typing = EditsText(key);
        return false;
    }

private:
    static bool OfferToListeners(const AccessibleKey& key) {
        std::string string = KeyString(key);
        AtkKeyEventStruct event{};
        event.type = key.pressed ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
        event.state = key.state;
        event.keyval = static_cast<guint>(key.symbol);
        event.length = static_cast<gint>(key.text.size());
        event.string = string.data();
        event.keycode = static_cast<guint16>(key.code);
        event.timestamp = key.time;
        // A listener may remove itself (the bridge as it goes): walk a copy.
        const std::map<guint, Listener> listeners = Listeners();
        for (const auto& [id, listener] : listeners)
            if (listener.function(&event, listener.data)) return true;
        return false;
    }
};

}  // namespace

bool TypingUnderWay() { return g_typing; }
void KeysHandled() { g_typing = false; }

void InitKeyListeners(AtkUtilClass* util) {
    util->add_key_event_listener = AddKeyEventListener;
    util->remove_key_event_listener = RemoveKeyEventListener;
    static KeyOffer offer;
    Host().setKeyListener(&offer);
}

}  // namespace atspi
