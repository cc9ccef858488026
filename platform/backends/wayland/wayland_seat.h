// The seat's keyboard and pointer: keys through xkbcommon with the compositor's keymap and
// modifiers and the locale's compose table, repeated by us at the compositor's rate and delay;
// the pointer's buttons, double clicks, the wheel's steps summed into notches, and its image.
// Keyboard focus is the window's activation. Events wait here until the wait hands them over.
#pragma once

#include <deque>

#include "window_system/backend.h"
#include "window_system/click_counter.h"

#include "wayland_connection.h"
#include "wayland_wheel.h"

#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

namespace wayland {

class Seat {
public:
    // scale: device pixels per surface unit, in 120ths; the pointer's positions are multiplied by it.
    Seat(Connection& connection, int scale);
    // Another scale from now on: the pointer's positions, and its image from the next entry.
    void SetScale(int scale);
    ~Seat();
    Seat(const Seat&) = delete;
    Seat& operator=(const Seat&) = delete;

    bool TakeReady(InputEvent& event);  // the oldest event, if any
    // When the held key repeats next; NEVER when none is held.
    Milliseconds NextRepeat() const { return repeatKey_ ? repeatAt_ : NEVER; }
    // A key pressed since: its delay counts from the next time Repeat is told.
    bool RepeatUnsettled() const { return repeatFromNextRead_; }
    // Queues the held key's repeats that are due by now.
    void Repeat(Milliseconds now);
    // The last button press, which a move of the window must name.
    uint32_t PressSerial() const { return pressSerial_; }
    bool Focused() const { return focused_; }
    // The compositor's serial of the last input, which a selection's offer must name.
    uint32_t InputSerial() const { return inputSerial_; }

private:
    static void Capabilities(void* data, wl_seat* seat, uint32_t capabilities);
    static void Keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size);
    static void KeyboardEnter(void* data, wl_keyboard*, uint32_t serial, wl_surface*, wl_array* keys);
    static void KeyboardLeave(void* data, wl_keyboard*, uint32_t serial, wl_surface*);
    static void Key(void* data, wl_keyboard*, uint32_t serial, uint32_t time, uint32_t key, uint32_t state);
    static void Modifiers(void* data, wl_keyboard*, uint32_t serial, uint32_t depressed, uint32_t latched,
                          uint32_t locked, uint32_t group);
    static void RepeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay);
    static void PointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface*, wl_fixed_t x,
                             wl_fixed_t y);
    static void PointerLeave(void* data, wl_pointer*, uint32_t serial, wl_surface*);
    static void Motion(void* data, wl_pointer*, uint32_t time, wl_fixed_t x, wl_fixed_t y);
    static void Button(void* data, wl_pointer*, uint32_t serial, uint32_t time, uint32_t button,
                       uint32_t state);
    static void Axis(void* data, wl_pointer*, uint32_t time, uint32_t axis, wl_fixed_t value);
    static void Frame(void* data, wl_pointer*);
    static void AxisDiscrete(void* data, wl_pointer*, uint32_t axis, int32_t discrete);
    static void AxisValue120(void* data, wl_pointer*, uint32_t axis, int32_t value120);
    void KeyPressed(xkb_keycode_t key, uint32_t time, bool repeat);
    void SetFocused(bool focused);
    void ShowCursor(uint32_t serial);
    InputEvent Event(InputKind kind, unsigned modifiers) const;
    paint::Point At(wl_fixed_t x, wl_fixed_t y) const;

    Connection& connection_;
    int scale_;  // in 120ths
    wl_keyboard* keyboard_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    xkb_compose_table* composeTable_ = nullptr;
    xkb_compose_state* compose_ = nullptr;
    std::deque<InputEvent> ready_;
    bool focused_ = false;
    uint32_t pressSerial_ = 0, inputSerial_ = 0;
    // Repeat: the compositor's rate (per second, 0 for none) and delay (ms), the held key.
    int repeatRate_ = 25, repeatDelay_ = 600;
    xkb_keycode_t repeatKey_ = 0;
    Milliseconds repeatAt_ = NEVER;
    bool repeatFromNextRead_ = false;  // repeatAt_ waits for the wake's time
    // The pointer: where it is, its presses, the wheel's steps of this frame and their rest.
    paint::Point pointerAt_;
    ClickCounter clicks_;
    WheelSteps wheel_;
    wl_cursor_theme* cursorTheme_ = nullptr;
    wl_surface* cursorSurface_ = nullptr;
};

}  // namespace wayland
