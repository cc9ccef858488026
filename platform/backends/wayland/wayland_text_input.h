// The compositor's input methods (text-input-v3), where it offers them: enabled while an edit
// has the keyboard, told its text round the caret, the caret's rectangle and what the edit is
// for; what the method composes (preedit), commits and deletes round the caret comes back as
// events, applied in the protocol's order at each done. Without it, keys compose through the
// seat's xkbcommon table alone.
#pragma once

#include <deque>

#include "window_system/backend.h"

#include "wayland_connection.h"

namespace wayland {

class TextInput {
public:
    // scale: the window's, in 120ths (wayland_scale.h); the caret's rectangle is told in units.
    TextInput(Connection& connection, int scale);
    ~TextInput();
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    bool Available() const { return input_ != nullptr; }
    void SetScale(int scale) { scale_ = scale; }
    // The focused edit changed: told at once while the window has the method's focus, else when
    // it gets it.
    void Set(const TextInputState& state);
    bool TakeReady(InputEvent& event);  // the oldest event, if any

private:
    static void Enter(void* data, zwp_text_input_v3*, wl_surface*);
    static void Leave(void* data, zwp_text_input_v3*, wl_surface*);
    static void PreeditString(void* data, zwp_text_input_v3*, const char* text, int32_t begin, int32_t end);
    static void CommitString(void* data, zwp_text_input_v3*, const char* text);
    static void DeleteSurroundingText(void* data, zwp_text_input_v3*, uint32_t before, uint32_t after);
    static void Done(void* data, zwp_text_input_v3*, uint32_t serial);
    void Send();

    Connection& connection_;
    int scale_;
    zwp_text_input_v3* input_ = nullptr;
    TextInputState wanted_;         // the focused edit as the window system last told it
    bool entered_ = false;          // the compositor gave our surface the method's focus
    bool enabled_ = false;          // we enabled it since that enter
    unsigned enabledField_ = 0;     // for that edit
    bool changedByMethod_ = false;  // the next state told follows what the method did
    // What the method sends until its done: the preedit, the text committed, the bytes deleted.
    struct Pending {
        std::string preedit, commit;
        int preeditCursor = -1;
        uint32_t before = 0, after = 0;
    } pending_;
    bool preeditShown_ = false;
    std::deque<InputEvent> ready_;
};

}  // namespace wayland
