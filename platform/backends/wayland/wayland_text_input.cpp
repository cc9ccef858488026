// text-input-v3: the focused edit told to the compositor's input method, and what it sends back.
#include "wayland_text_input.h"

#include "text/utf8.h"
#include "wayland_scale.h"

namespace wayland {

namespace {

uint32_t PurposeOf(TextInputState::Purpose purpose) {
    switch (purpose) {
        case TextInputState::Purpose::Number: return ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NUMBER;
        case TextInputState::Purpose::Digits: return ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_DIGITS;
        case TextInputState::Purpose::Password: return ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PASSWORD;
        case TextInputState::Purpose::Normal: break;
    }
    return ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL;
}

}  // namespace

TextInput::TextInput(Connection& connection, int scale) : connection_(connection), scale_(scale) {
    const Globals& g = connection_.Offered();
    if (!g.textInputs || !g.seat) return;
    input_ = zwp_text_input_manager_v3_get_text_input(g.textInputs, g.seat);
    static const zwp_text_input_v3_listener listener = {
        Enter, Leave, PreeditString, CommitString, DeleteSurroundingText, Done};
    zwp_text_input_v3_add_listener(input_, &listener, this);
}

TextInput::~TextInput() {
    if (input_) zwp_text_input_v3_destroy(input_);
}

void TextInput::Set(const TextInputState& state) {
    wanted_ = state;
    if (input_ && entered_) Send();
}

// Each change of state is one commit: enable (which forgets all told before) with the whole
// state, then only what the edit is now; disable when no edit takes typing.
void TextInput::Send() {
    if (!wanted_.active) {
        if (!enabled_) return;
        zwp_text_input_v3_disable(input_);
        zwp_text_input_v3_commit(input_);
        enabled_ = false;
        return;
    }
    // Another edit is another field: enabled afresh, so that the method forgets the last one's.
    if (!enabled_ || wanted_.field != enabledField_) zwp_text_input_v3_enable(input_);
    enabled_ = true;
    enabledField_ = wanted_.field;
    // The method reads the text as UTF-8 and the offsets as its bytes: text that is not is not told.
    const bool valid = text::ValidUtf8(wanted_.surrounding) == wanted_.surrounding;
    zwp_text_input_v3_set_surrounding_text(input_, valid ? wanted_.surrounding.c_str() : "",
                                           valid ? wanted_.cursor : 0, valid ? wanted_.anchor : 0);
    zwp_text_input_v3_set_text_change_cause(input_, changedByMethod_
                                                        ? ZWP_TEXT_INPUT_V3_CHANGE_CAUSE_INPUT_METHOD
                                                        : ZWP_TEXT_INPUT_V3_CHANGE_CAUSE_OTHER);
    changedByMethod_ = false;
    const bool secret = wanted_.purpose == TextInputState::Purpose::Password;
    zwp_text_input_v3_set_content_type(
        input_,
        secret ? ZWP_TEXT_INPUT_V3_CONTENT_HINT_SENSITIVE_DATA | ZWP_TEXT_INPUT_V3_CONTENT_HINT_HIDDEN_TEXT
               : ZWP_TEXT_INPUT_V3_CONTENT_HINT_NONE,
        PurposeOf(wanted_.purpose));
    const paint::Rect& caret = wanted_.caret;
    zwp_text_input_v3_set_cursor_rectangle(
        input_, caret.left * SCALE_UNIT / scale_, caret.top * SCALE_UNIT / scale_,
        UnitsHolding(caret.Width(), scale_), UnitsHolding(caret.Height(), scale_));
    zwp_text_input_v3_commit(input_);
}

bool TextInput::TakeReady(InputEvent& event) {
    if (ready_.empty()) return false;
    event = std::move(ready_.front());
    ready_.pop_front();
    return true;
}

void TextInput::Enter(void* data, zwp_text_input_v3*, wl_surface*) {
    TextInput& self = *static_cast<TextInput*>(data);
    self.entered_ = true;
    self.enabled_ = false;
    self.Send();
}

// The method's focus went: it forgets what it was told; a preedit shown goes too.
void TextInput::Leave(void* data, zwp_text_input_v3*, wl_surface*) {
    TextInput& self = *static_cast<TextInput*>(data);
    if (self.enabled_) {
        zwp_text_input_v3_disable(self.input_);
        zwp_text_input_v3_commit(self.input_);
    }
    self.entered_ = self.enabled_ = false;
    self.pending_ = {};
    if (self.preeditShown_) {
        InputEvent cleared;
        cleared.kind = InputKind::Preedit;
        self.ready_.push_back(std::move(cleared));
        self.preeditShown_ = false;
    }
}

void TextInput::PreeditString(void* data, zwp_text_input_v3*, const char* text, int32_t begin, int32_t) {
    Pending& pending = static_cast<TextInput*>(data)->pending_;
    pending.preedit = text ? text : "";
    pending.preeditCursor = begin;  // -1 hides the cursor
}

void TextInput::CommitString(void* data, zwp_text_input_v3*, const char* text) {
    static_cast<TextInput*>(data)->pending_.commit = text ? text : "";
}

void TextInput::DeleteSurroundingText(void* data, zwp_text_input_v3*, uint32_t before, uint32_t after) {
    Pending& pending = static_cast<TextInput*>(data)->pending_;
    pending.before = before;
    pending.after = after;
}

// In the protocol's order: the old preedit goes, the text round the caret is deleted, the
// committed text is typed, the new preedit shows. A done whose serial is not our last commit's
// still applies.
void TextInput::Done(void* data, zwp_text_input_v3*, uint32_t) {
    TextInput& self = *static_cast<TextInput*>(data);
    Pending pending = std::move(self.pending_);
    self.pending_ = {};
    if (pending.before > 0 || pending.after > 0) {
        InputEvent removal;
        removal.kind = InputKind::DeleteSurrounding;
        removal.surroundingBefore = pending.before;
        removal.surroundingAfter = pending.after;
        self.ready_.push_back(std::move(removal));
    }
    if (!pending.commit.empty()) {
        InputEvent typed;
        typed.kind = InputKind::Text;
        typed.text = text::ValidUtf8(pending.commit);
        self.ready_.push_back(std::move(typed));
    }
    if (!pending.preedit.empty() || self.preeditShown_) {
        InputEvent composed;
        composed.kind = InputKind::Preedit;
        composed.text = text::ValidUtf8(pending.preedit);
        const bool inside = pending.preeditCursor >= 0 &&
                            static_cast<std::size_t>(pending.preeditCursor) <= composed.text.size();
        composed.preeditCursor = inside ? pending.preeditCursor : -1;
        self.preeditShown_ = !composed.text.empty();
        self.ready_.push_back(std::move(composed));
    }
    self.changedByMethod_ = pending.before > 0 || pending.after > 0 || !pending.commit.empty();
}

}  // namespace wayland
