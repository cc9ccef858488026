// Assistive technology hears each key before the program: a key the listener takes becomes no
// message, nor does the character it types; the rest arrive as ever, and keys without the
// keyboard's own names (a test's, a terminal's) are never offered.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "testing/message_recorder.h"
#include "window_system/desktop.h"
#include "window_system/system_state.h"
#include "window_system/win_api.h"

namespace {

constexpr unsigned long KP_ENTER = 0xFF8D, LETTER_A = 0x61, LETTER_X = 0x78;

// Takes the keypad's Enter and the x, as a screen reader takes its commands.
class TakesKeypadEnter final : public KeyListener {
public:
    std::vector<AccessibleKey> offered;
    std::vector<std::string> texts;
    bool Offer(const AccessibleKey& key) override {
        offered.push_back(key);
        texts.emplace_back(key.text);
        return key.symbol == KP_ENTER || key.symbol == LETTER_X;
    }
};

InputEvent Key(InputKind kind, unsigned virtualKey, unsigned code, unsigned long symbol,
               std::string text = {}) {
    InputEvent event;
    event.kind = kind;
    event.virtualKey = virtualKey;
    event.keyboard = {code, symbol, 0, 1234};
    event.text = std::move(text);
    return event;
}

InputEvent Typed(std::string text) {
    InputEvent event;
    event.kind = InputKind::Text;
    event.text = std::move(text);
    return event;
}

TEST(KeyListener, ATakenKeyAndWhatItTypesNeverBecomeMessages) {
    ResetWindowSystem();
    auto made = std::make_unique<HeadlessBackend>();
    HeadlessBackend* backend = made.get();
    InstallBackend(std::move(made));
    WNDCLASS hearing;
    hearing.lpfnWndProc = MessageRecorder::HearingProcedure;
    hearing.lpszClassName = "Hearing";
    RegisterClass(&hearing);
    const HWND window = CreateWindowEx(0, "Hearing", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                       nullptr, nullptr, nullptr);
    SetFocus(window);
    TakesKeypadEnter listener;
    System().keyListener = &listener;
    MessageRecorder recorder;

    // Taken as a whole: its press, the character that press types, and its release.
    backend->Push(Key(InputKind::KeyDown, 'X', 53, LETTER_X, "x"));
    backend->Push(Typed("x"));
    backend->Push(Key(InputKind::KeyUp, 'X', 53, LETTER_X));
    // Heard and passed on: the letter arrives as ever, with what it types.
    backend->Push(Key(InputKind::KeyDown, 'A', 38, LETTER_A, "a"));
    backend->Push(Typed("a"));
    backend->Push(Key(InputKind::KeyUp, 'A', 38, LETTER_A));
    // Text after a taken key that types nothing is the input method's own: it arrives.
    backend->Push(Key(InputKind::KeyDown, VK_RETURN, 104, KP_ENTER));
    backend->Push(Typed("\xC3\xA9"));
    // A key without the keyboard's names (code 0) is never offered.
    backend->Push(Key(InputKind::KeyDown, 'B', 0, 0, "b"));
    ProcessPendingMessages();

    const std::vector<HeardMessage> heard = recorder.Of({WM_KEYDOWN, WM_KEYUP, WM_CHAR});
    std::vector<std::pair<UINT, WPARAM>> messages;
    for (const HeardMessage& message : heard) messages.emplace_back(message.message, message.wParam);
    EXPECT_EQ(messages,
              (std::vector<std::pair<UINT, WPARAM>>{
                  {WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}, {WM_CHAR, 0xE9}, {WM_KEYDOWN, 'B'}}));
    ASSERT_EQ(listener.offered.size(), 5u);
    EXPECT_TRUE(listener.offered[0].pressed);
    EXPECT_FALSE(listener.offered[1].pressed);
    EXPECT_EQ(listener.offered[2].code, 38u);
    EXPECT_EQ(listener.texts[2], "a");
    EXPECT_EQ(listener.offered[2].time, 1234u);

    System().keyListener = nullptr;
    ResetWindowSystem();
    InstallBackend(nullptr);
}

}  // namespace
