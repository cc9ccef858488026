// The seat's keyboard and pointer.
#include "wayland_seat.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>

#include "wayland_keys.h"
#include "wayland_scale.h"

namespace wayland {

namespace {

// Turns the seat's keyboard and pointer events into one queue of input events, which TakeReady
// empties in order of arrival. Key presses pass through the xkb state and the compose state to
// become a key event and, where they type something, a text event; Repeat makes further presses of
// a held key from the caller's clock. Pointer positions are kept in pixels and stamped on each
// event, and wheel movement is gathered until its frame ends. Modifiers come from the compositor's
// own modifier events, not from counting keys, so the handlers depend on the keymap having arrived
// first.
constexpr int CURSOR_SIZE = 24;  // the usual theme's size at scale 1

}  // namespace

Seat::Seat(Connection& connection, int scale) : connection_(connection), scale_(scale) {
    // Made before the seat is bound, because the keymap and the compose table are both built in
    // this context.
    context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    static const wl_seat_listener listener = {Capabilities, [](void*, wl_seat*, const char*) {}};
    connection.BindSeat(listener, this);
}

Seat::~Seat() {
    // The keyboard and pointer go first, so no event of theirs can reach the xkb objects freed
    // below. The xkb unref calls accept null, so a seat that never got a keymap needs no checks.
    if (keyboard_) wl_keyboard_release(keyboard_);
    if (pointer_) wl_pointer_release(pointer_);
    if (cursorSurface_) wl_surface_destroy(cursorSurface_);
    if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
    xkb_compose_state_unref(compose_);
    xkb_compose_table_unref(composeTable_);
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

// The mask is the whole set the seat has now, and it comes again whenever a device appears or
// goes. Each half therefore compares it with what is already held: it binds what is new, releases
// what is gone, and leaves an unchanged device alone.
void Seat::Capabilities(void* data, wl_seat* seat, uint32_t capabilities) {
    Seat& self = *static_cast<Seat*>(data);
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !self.keyboard_) {
        self.keyboard_ = wl_seat_get_keyboard(seat);
        static const wl_keyboard_listener listener = {Keymap, KeyboardEnter, KeyboardLeave,
                                                      Key,    Modifiers,     RepeatInfo};
        wl_keyboard_add_listener(self.keyboard_, &listener, &self);
    } else if (!(capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && self.keyboard_) {
        wl_keyboard_release(self.keyboard_);
        self.keyboard_ = nullptr;
        // No leave event can come from a released keyboard, so the focus is ended here, which also
        // stops a held key's repeat.
        self.SetFocused(false);
    }
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !self.pointer_) {
        self.pointer_ = wl_seat_get_pointer(seat);
        // The entries stand in the protocol's order. The two empty ones are still needed, since
        // libwayland aborts on an event whose handler is null.
        static const wl_pointer_listener listener = {PointerEnter,
                                                     PointerLeave,
                                                     Motion,
                                                     Button,
                                                     Axis,
                                                     Frame,
                                                     [](void*, wl_pointer*, uint32_t) {},
                                                     [](void*, wl_pointer*, uint32_t, uint32_t) {},
                                                     AxisDiscrete,
                                                     AxisValue120};
        wl_pointer_add_listener(self.pointer_, &listener, &self);
    } else if (!(capabilities & WL_SEAT_CAPABILITY_POINTER) && self.pointer_) {
        wl_pointer_release(self.pointer_);
        self.pointer_ = nullptr;
    }
}

// The compositor's keymap, as a file to map; another format, or one that does not compile,
// leaves the keyboard without keys rather than with wrong ones.
void Seat::Keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    Seat& self = *static_cast<Seat*>(data);
    // An empty file is refused here, which also keeps size - 1 below from wrapping round.
    void* text = format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0
                     ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0)
                     : MAP_FAILED;
    // The descriptor is ours to close on every path; the mapping stays valid without it.
    close(fd);
    if (text == MAP_FAILED) return;
    // The size counts the text's closing zero byte, which the parser must not be given.
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(self.context_, static_cast<const char*>(text), size - 1,
                                                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (!keymap) return;
    xkb_state_unref(self.state_);
    xkb_keymap_unref(self.keymap_);
    self.keymap_ = keymap;
    self.state_ = xkb_state_new(keymap);
    // Built once and kept across keymap changes, as it depends on the locale and not on the
    // layout. The first variable that is set and not empty decides, in the order POSIX gives them.
    // Without a table compose_ stays null and keys type only their plain text.
    if (!self.composeTable_) {
        // Compose sequences (dead keys, Multi_key) by the locale's table, as X input methods do.
        const char* locale = std::getenv("LC_ALL");
        if (!locale || !*locale) locale = std::getenv("LC_CTYPE");
        if (!locale || !*locale) locale = std::getenv("LANG");
        if (!locale || !*locale) locale = "C";
        self.composeTable_ =
            xkb_compose_table_new_from_locale(self.context_, locale, XKB_COMPOSE_COMPILE_NO_FLAGS);
        if (self.composeTable_)
            self.compose_ = xkb_compose_state_new(self.composeTable_, XKB_COMPOSE_STATE_NO_FLAGS);
    }
}

void Seat::KeyboardEnter(void* data, wl_keyboard*, uint32_t serial, wl_surface*, wl_array*) {
    Seat& self = *static_cast<Seat*>(data);
    self.inputSerial_ = serial;
    self.SetFocused(true);
}

void Seat::KeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface*) {
    static_cast<Seat*>(data)->SetFocused(false);
}

// The repeat is stopped before the check for a change, so every enter or leave ends it. A real
// change also drops a half-typed compose sequence, so a dead key pressed before it does not alter
// the first letter after it.
void Seat::SetFocused(bool focused) {
    repeatKey_ = 0;
    if (focused == focused_) return;
    focused_ = focused;
    if (!focused) clicks_.Forget();
    if (compose_) xkb_compose_state_reset(compose_);
    ready_.push_back(Event(focused ? InputKind::FocusGained : InputKind::FocusLost, 0));
}

void Seat::Modifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                     uint32_t locked, uint32_t group) {
    Seat& self = *static_cast<Seat*>(data);
    // The compositor sends the effective group as one number, so it goes in as the locked layout
    // with the other two left at zero.
    if (self.state_) xkb_state_update_mask(self.state_, depressed, latched, locked, 0, 0, group);
}

void Seat::RepeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay) {
    Seat& self = *static_cast<Seat*>(data);
    // The upper limit keeps the interval in Repeat at a whole millisecond or more; a rate of 0
    // means no repeat.
    self.repeatRate_ = std::max(0, std::min(rate, 1000));
    self.repeatDelay_ = std::max(0, delay);
    // Repeat turned off while a key is held: that key stops too, or its deadline would stay due
    // and the wait would spin on it.
    if (self.repeatRate_ == 0) {
        self.repeatKey_ = 0;
        self.repeatFromNextRead_ = false;
    }
}

// Reads pointerAt_, so the pointer handlers must store the new position before they call this.
InputEvent Seat::Event(InputKind kind, unsigned modifiers) const {
    InputEvent event;
    event.kind = kind;
    event.modifiers = modifiers;
    event.point = pointerAt_;
    return event;
}

void Seat::Key(void* data, wl_keyboard*, uint32_t serial, uint32_t time, uint32_t key, uint32_t state) {
    Seat& self = *static_cast<Seat*>(data);
    // Without a keymap a key has no meaning, so it is dropped whole and its serial is not kept.
    if (!self.state_) return;
    self.inputSerial_ = serial;
    // The A key, for example, is 30 in evdev and 38 here, which is the number xkb's keymap uses.
    const xkb_keycode_t code = key + 8;  // evdev's codes are X's less 8
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
        self.KeyPressed(code, time, false);
        // The keymap says which keys repeat. A new repeating key takes over from the one held
        // before, while a key that does not repeat leaves the earlier one going.
        if (self.repeatRate_ > 0 && xkb_keymap_key_repeats(self.keymap_, code)) {
            self.repeatKey_ = code;
            // A burst's presses take no time of their own: the wait's next read settles the delay.
            self.repeatAt_ = ALREADY_PAST;
            self.repeatFromNextRead_ = true;
        }
        return;
    }
    // Letting go of any other key does not disturb the repeat.
    if (self.repeatKey_ == code) {
        self.repeatKey_ = 0;
        self.repeatFromNextRead_ = false;
    }
    const xkb_keysym_t symbol = xkb_state_key_get_one_sym(self.state_, code);
    const unsigned virtualKey = VirtualKeyOf(self.keymap_, self.state_, code, symbol);
    // The compositor sends its modifier event after the key's own, so on release of Shift the
    // state still holds Shift. The key's own modifier is taken out here, just as KeyPressed adds
    // it on the way down.
    InputEvent up = self.Event(InputKind::KeyUp, ModifiersOf(self.state_) & ~ModifierOfKey(virtualKey));
    up.virtualKey = virtualKey;
    up.keyboard = {code, symbol, CoreStateOf(self.state_), time};
    self.ready_.push_back(up);
}

// Queues a KeyDown, then a Text event if the key typed something. The text comes from a finished
// compose sequence or, when none is under way, from the key itself.
void Seat::KeyPressed(xkb_keycode_t code, uint32_t time, bool repeat) {
    const xkb_keysym_t symbol = xkb_state_key_get_one_sym(state_, code);
    const unsigned modifiers = ModifiersOf(state_);
    std::string text;
    bool composing = false;
    // A repeat is not fed, or a held dead key would run through its sequence by itself. Modifier
    // keys are ignored by the feed, so Shift may be pressed in the middle of a sequence.
    if (compose_ && !repeat && xkb_compose_state_feed(compose_, symbol) == XKB_COMPOSE_FEED_ACCEPTED) {
        switch (xkb_compose_state_get_status(compose_)) {
            case XKB_COMPOSE_COMPOSING: composing = true; break;
            case XKB_COMPOSE_CANCELLED:
                // The key that breaks a sequence is swallowed: it types nothing, though its
                // KeyDown is still queued.
                composing = true;
                xkb_compose_state_reset(compose_);
                break;
            case XKB_COMPOSE_COMPOSED: {
                char buffer[64];
                const int length = xkb_compose_state_get_utf8(compose_, buffer, sizeof buffer);
                // The length returned is the one needed, not the one written, so 64 or more means
                // the text was cut and it is not used. An empty text then falls through to the
                // key's plain one.
                if (length > 0 && static_cast<std::size_t>(length) < sizeof buffer)
                    text.assign(buffer, length);
                xkb_compose_state_reset(compose_);
                break;
            }
            case XKB_COMPOSE_NOTHING: break;
        }
    }
    if (text.empty() && !composing) {
        char buffer[64];
        const int length = xkb_state_key_get_utf8(state_, code, buffer, sizeof buffer);
        if (length > 0 && static_cast<std::size_t>(length) < sizeof buffer) text.assign(buffer, length);
    }
    const unsigned virtualKey = VirtualKeyOf(keymap_, state_, code, symbol);
    const std::string typed = TypedText(text, modifiers);
    // A modifier key's own press is not yet in the state, so its bit is added for this event; the
    // Text event below takes the state as it is.
    InputEvent down = Event(InputKind::KeyDown, modifiers | ModifierOfKey(virtualKey));
    down.virtualKey = virtualKey;
    down.repeat = repeat;
    down.keyboard = {code, symbol, CoreStateOf(state_), time};
    down.text = typed;
    ready_.push_back(down);
    if (!typed.empty()) {
        InputEvent typedEvent = Event(InputKind::Text, modifiers);
        typedEvent.text = typed;
        ready_.push_back(typedEvent);
    }
}

// Makes at most one repeat for each call, and only while a key is held with the focus here. At a
// rate of 25 the interval is 40 ms.
void Seat::Repeat(Milliseconds now) {
    if (!repeatKey_ || !focused_ || repeatRate_ <= 0) return;
    const Milliseconds interval = std::max<Milliseconds>(1, 1000 / static_cast<Milliseconds>(repeatRate_));
    // The first call after the press starts the delay: with now at 1000 and a delay of 600 the key
    // is due at 1600, and this call returns below.
    if (repeatFromNextRead_) {
        repeatFromNextRead_ = false;
        repeatAt_ = now + static_cast<Milliseconds>(repeatDelay_);
    }
    if (now < repeatAt_) return;
    KeyPressed(repeatKey_, static_cast<uint32_t>(now), true);
    // After a long sleep only one repeat: the held key does not type a burst of what was missed.
    repeatAt_ += interval;
    // Counting from the due time keeps the rhythm when a call is a little late: due at 1600 and
    // served at 1610, the next falls at 1640. Served at 1700 instead, 1640 has passed, so it falls
    // at 1740.
    if (repeatAt_ <= now) repeatAt_ = now + interval;
}

// Surface units become pixels, rounded down: at a scale of 180, 10.5 units is 15.75 and gives
// pixel 15. A position just left of the surface gives -1, not 0.
paint::Point Seat::At(wl_fixed_t x, wl_fixed_t y) const {
    return {PixelAt(wl_fixed_to_double(x), scale_), PixelAt(wl_fixed_to_double(y), scale_)};
}

void Seat::SetScale(int scale) {
    scale_ = scale;
    // The images were loaded for the old scale; ShowCursor loads them again when the pointer next
    // enters.
    if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
    cursorTheme_ = nullptr;
}

// The cursor's images come at whole scales: the next one up, which the compositor shrinks.
void Seat::ShowCursor(uint32_t serial) {
    // A scale of 180 gives 2, so the theme is loaded at 48 pixels; exactly 120 stays at 1.
    const int whole = (scale_ + SCALE_UNIT - 1) / SCALE_UNIT;
    if (!cursorTheme_) {
        // With the variable unset the name is null, which the library takes as the default theme.
        cursorTheme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), CURSOR_SIZE * whole,
                                            connection_.Offered().shm);
        if (!cursorTheme_) return;
    }
    wl_cursor* cursor = wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr");
    if (!cursor) cursor = wl_cursor_theme_get_cursor(cursorTheme_, "default");
    if (!cursor || cursor->image_count == 0) return;
    wl_cursor_image* image = cursor->images[0];
    // The buffer belongs to the theme, so it is not destroyed here.
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (!buffer) return;
    if (!cursorSurface_) cursorSurface_ = wl_compositor_create_surface(connection_.Offered().compositor);
    wl_surface_set_buffer_scale(cursorSurface_, whole);
    // The hotspot is given in surface units while the image counts pixels, hence the division. The
    // serial must be that of the enter event, or the compositor ignores the request.
    wl_pointer_set_cursor(pointer_, serial, cursorSurface_, static_cast<int32_t>(image->hotspot_x) / whole,
                          static_cast<int32_t>(image->hotspot_y) / whole);
    wl_surface_attach(cursorSurface_, buffer, 0, 0);
    wl_surface_damage_buffer(cursorSurface_, 0, 0, static_cast<int32_t>(image->width),
                             static_cast<int32_t>(image->height));
    wl_surface_commit(cursorSurface_);
}

void Seat::PointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface*, wl_fixed_t x, wl_fixed_t y) {
    Seat& self = *static_cast<Seat*>(data);
    self.pointerAt_ = self.At(x, y);
    self.ShowCursor(serial);
    // The pointer can enter before any keymap has come, or with no keyboard at all, so the
    // modifiers fall back to none.
    self.ready_.push_back(self.Event(InputKind::MouseMove, self.state_ ? ModifiersOf(self.state_) : 0));
}

void Seat::PointerLeave(void* data, wl_pointer*, uint32_t, wl_surface*) {
    Seat& self = *static_cast<Seat*>(data);
    self.wheel_.Forget();
}

void Seat::Motion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    Seat& self = *static_cast<Seat*>(data);
    self.pointerAt_ = self.At(x, y);
    // Only where the pointer is now matters: a move queued and not yet taken is moved on.
    if (!self.ready_.empty() && self.ready_.back().kind == InputKind::MouseMove)
        self.ready_.back().point = self.pointerAt_;
    else
        self.ready_.push_back(self.Event(InputKind::MouseMove, self.state_ ? ModifiersOf(self.state_) : 0));
}

// Buttons other than left, right and middle are dropped before they touch the serials or the click
// count.
void Seat::Button(void* data, wl_pointer*, uint32_t serial, uint32_t time, uint32_t button, uint32_t state) {
    Seat& self = *static_cast<Seat*>(data);
    MouseButton which = MouseButton::Left;
    if (button == BTN_RIGHT)
        which = MouseButton::Right;
    else if (button == BTN_MIDDLE)
        which = MouseButton::Middle;
    else if (button != BTN_LEFT)
        return;
    const bool pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
    // Only a press sets pressSerial_, while inputSerial_ also follows keys and the keyboard's
    // enter.
    if (pressed) self.pressSerial_ = self.inputSerial_ = serial;
    InputEvent click = self.Event(pressed ? InputKind::MouseDown : InputKind::MouseUp,
                                  self.state_ ? ModifiersOf(self.state_) : 0);
    click.button = which;
    // Clicks are timed by the compositor's stamp, so a delay in reading the events does not pull a
    // double click apart.
    if (pressed) click.clickCount = self.clicks_.Press(which, self.pointerAt_, time);
    self.ready_.push_back(click);
}

void Seat::Axis(void* data, wl_pointer*, uint32_t, uint32_t axis, wl_fixed_t value) {
    if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL)
        static_cast<Seat*>(data)->wheel_.Plain(wl_fixed_to_double(value));
}

void Seat::AxisDiscrete(void* data, wl_pointer* pointer, uint32_t axis, int32_t discrete) {
    // Whole notches are brought to the finer unit so that both kinds of event share one path. A
    // compositor sends one kind or the other, by the version of the seat that was bound.
    AxisValue120(data, pointer, axis, discrete * WHEEL_NOTCH);
}

void Seat::AxisValue120(void* data, wl_pointer*, uint32_t axis, int32_t value120) {
    if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL) static_cast<Seat*>(data)->wheel_.Fine(value120);
}

// Ends a group of pointer events that belong together, so the wheel's plain and fine values are
// weighed as one movement. Frames also close moves and clicks; with no notch to report nothing is
// queued.
void Seat::Frame(void* data, wl_pointer*) {
    Seat& self = *static_cast<Seat*>(data);
    const int notches = self.wheel_.EndFrame();
    if (notches == 0) return;
    InputEvent wheel = self.Event(InputKind::MouseWheel, self.state_ ? ModifiersOf(self.state_) : 0);
    wheel.wheel = notches;
    self.ready_.push_back(wheel);
}

// Leaves the event untouched when the queue is empty.
bool Seat::TakeReady(InputEvent& event) {
    if (ready_.empty()) return false;
    event = std::move(ready_.front());
    ready_.pop_front();
    return true;
}

}  // namespace wayland
