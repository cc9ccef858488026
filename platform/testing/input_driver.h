// A person's input on the in-memory backend: the mouse, keys, typed text, the window manager's
// focus, and time. Each action goes through the backend's input path, as a real backend's
// events do, and is then settled, so a test sees what a person would after each step.
#pragma once

#include <functional>
#include <string_view>

#include "backends/headless/headless_backend.h"
#include "window_system/win_types.h"

// What a person does at the in-memory desktop, each action settled before it returns.
class InputDriver {
public:
    // Installs a fresh window system on a new in-memory backend; the destructor takes it down.
    explicit InputDriver(HeadlessOptions options = {});
    ~InputDriver();
    InputDriver(const InputDriver&) = delete;
    InputDriver& operator=(const InputDriver&) = delete;

    HeadlessBackend& Backend() { return *backend_; }  // the backend, for its pixels and clock

    void Settle();                  // everything due now: messages, painting, presenting
    void Advance(Milliseconds by);  // lets time pass, one timer's worth at a time

    // Points are on the screen: the top-level window's coordinates.
    void MoveTo(paint::Point screen);
    // The button goes down there (the pointer moved there first); clickCount 2 for a double click.
    void Press(paint::Point screen, MouseButton button = MouseButton::Left, int clickCount = 1);
    void Release(paint::Point screen, MouseButton button = MouseButton::Left);  // it comes up there
    void Click(paint::Point screen);               // the left button pressed and released there
    void DoubleClick(paint::Point screen);         // two clicks, the second a double click
    void Wheel(paint::Point screen, int notches);  // positive: away from the user

    // The key goes down with the modifiers (besides those held); repeat: the keyboard's own.
    void KeyDown(UINT virtualKey, unsigned modifiers = 0, bool repeat = false);
    void KeyUp(UINT virtualKey, unsigned modifiers = 0);  // the key comes up
    void Key(UINT virtualKey, unsigned modifiers = 0);    // down and up
    void Keys(std::string_view text);                     // typed, character by character
    // The modifier keys (MOD_ bits) pressed, or let go, in that order, and held in between.
    void HoldModifiers(unsigned modifiers);
    void ReleaseModifiers(unsigned modifiers);  // let go in that order, no longer held

    // The input the actions make arrives all at once, before any of it is handled (keys typed
    // faster than the program takes them, a paste), and is then settled.
    void Burst(const std::function<void()>& actions);

    // For a modal run, which waits in its own loop: each time the program waits with no input
    // left, the next step runs; the input it makes is queued for that loop, not settled here.
    // With no step left, the window is closed.
    void WhenIdle(std::function<void()> step);

    void SetActive(bool active);  // the window manager gives the window the keyboard, or takes it
    void Send(InputEvent event);  // any other event, with the modifiers held

private:
    HeadlessBackend* backend_;
    unsigned held_ = 0;        // modifier keys the test holds down
    bool inModalRun_ = false;  // a WhenIdle step is running
    bool inBurst_ = false;
};
