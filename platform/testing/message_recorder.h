// One record of the messages that windows hear, for tests on either window system, and a check of
// what was heard against a table of the messages expected: each row the window, the message, the
// parameters that matter, whether it was sent or posted, and whether it may be missing.
//
//     MessageRecorder recorder;
//     recorder.Watch(child);                       // or MessageRecorder::Hear in a test's procedure
//     MoveWindow(child, 15, 25, 60, 35, TRUE);
//     EXPECT_SEQUENCE(recorder, {Sent(child, WM_WINDOWPOSCHANGING), Sent(child, WM_NCCALCSIZE).Optional(),
//                                Sent(child, WM_WINDOWPOSCHANGED), Sent(child, WM_MOVE).LParam(MAKELPARAM(15,
//                                25)), Sent(child, WM_SIZE).WParam(SIZE_RESTORED)});
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/window_api.h"

// Sent: SendMessage, or a subclass's CallWindowProc passing one on. Posted: taken from the queue
// (PostMessage, input, WM_PAINT, WM_TIMER) and dispatched.
enum class Came { Sent, Posted };

struct HeardMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    Came came;
    std::uint64_t at;   // the window system's clock, in milliseconds
    std::string state;  // what the recorder's note said of it then (MessageRecorder::NoteWith)
    // What lParam pointed at, copied as it was heard: WM_NOTIFY's header (an NMUPDOWN for
    // UDN_DELTAPOS), the WINDOWPOS of WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED.
    std::vector<unsigned char> copied;

    UINT Code() const;  // a notification's code: WM_COMMAND's HIWORD(wParam), WM_NOTIFY's; else 0
    template <class T>
    T CopiedAs() const {
        T value{};
        std::memcpy(&value, copied.data(), std::min(sizeof value, copied.size()));
        return value;
    }
};

// A row of an expected sequence: a parameter left unset matches any value.
struct ExpectedMessage {
    HWND window;
    UINT message;
    Came came;
    std::optional<WPARAM> wParam;
    std::optional<LPARAM> lParam;
    std::optional<std::string> state;
    std::optional<UINT> code;
    bool optional = false;  // may be missing; when it is there, it is matched

    ExpectedMessage WParam(WPARAM value) const;
    ExpectedMessage LParam(LPARAM value) const;
    ExpectedMessage Params(WPARAM w, LPARAM l) const { return WParam(w).LParam(l); }
    ExpectedMessage State(std::string value) const;
    ExpectedMessage Code(UINT value) const;  // of a WM_COMMAND or WM_NOTIFY
    ExpectedMessage Optional() const;
    bool Matches(const HeardMessage& heard) const;
};

inline ExpectedMessage Expect(HWND window, UINT message, Came came) {
    ExpectedMessage row{};
    row.window = window;
    row.message = message;
    row.came = came;
    return row;
}
inline ExpectedMessage Sent(HWND window, UINT message) { return Expect(window, message, Came::Sent); }
inline ExpectedMessage Posted(HWND window, UINT message) { return Expect(window, message, Came::Posted); }

// The test's recorder: while it lives (and no other made after it), every message heard by a
// watched window, or passed to Hear, is kept in order. Messages taken from the queue are told from sent ones
// by the WH_GETMESSAGE hook, which it holds while it records.
class MessageRecorder {
public:
    using Note = std::function<std::string(HWND window, UINT message, WPARAM wParam, LPARAM lParam)>;

    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // Records what the window hears from now on, before its own procedure hears it.
    void Watch(HWND window);
    // For a procedure of the test's own: keeps the message in the recorder there is, if any.
    static void Hear(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // A test's window class that only listens: hears each message as Hear does, then passes it to
    // DefWindowProc.
    static LRESULT CALLBACK HearingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void Ignore(std::initializer_list<UINT> messages);  // never kept (hit tests, mouse moves)
    void NoteWith(Note note);                           // asked of each message as it is heard
    void Name(HWND window, std::string name);           // how a failed check calls it

    const std::vector<HeardMessage>& Heard() const { return heard_; }
    std::vector<HeardMessage> Of(const std::vector<UINT>& messages) const;  // only these, in order
    std::vector<HeardMessage> To(HWND window) const;                        // only that window's
    void Clear() { heard_.clear(); }

    // Empty when the heard messages are the expected ones row by row, an optional row being
    // passed over when it does not match; else both lists, from where they part.
    std::string Differences(const std::vector<ExpectedMessage>& expected) const;
    std::string Differences(const std::vector<ExpectedMessage>& expected,
                            const std::vector<HeardMessage>& heard) const;

private:
    static LRESULT CALLBACK WatchedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK OnTaken(int code, WPARAM wParam, LPARAM lParam);
    void Keep(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Hook();
    std::string Describe(HWND window, UINT message, Came came) const;

    std::vector<HeardMessage> heard_;
    std::vector<UINT> ignored_;
    Note note_;
    std::map<HWND, std::string> names_;
    MessageRecorder* outer_;  // the one recording before this one
    HHOOK hook_ = nullptr;
    MSG taken_{};  // the message the queue handed out last, until its window hears it
    bool takenPending_ = false;
};

// In a test: the heard messages (all, or those given) against the expected rows.
#define EXPECT_SEQUENCE(recorder, ...)                                                                     \
    EXPECT_TRUE((recorder).Differences(__VA_ARGS__).empty()) << "messages heard against those expected:\n" \
                                                             << (recorder).Differences(__VA_ARGS__)
