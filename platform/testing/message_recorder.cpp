// The tests' message recorder: watched windows, sent told from posted, and the sequence check.
#include "testing/message_recorder.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <utility>

#ifndef _WIN32
#include "window_system/control_device.h"  // CurrentClock
#endif

namespace {

MessageRecorder* g_recording = nullptr;  // the one recorder, while it lives

// The procedure each watched window had, which its messages go on to. It outlives the recorder:
// a window watched by an earlier test may still be passing messages on.
std::map<HWND, WNDPROC>& Previous() {
    static std::map<HWND, WNDPROC> previous;
    return previous;
}

std::uint64_t Now() {
#ifdef _WIN32
    return GetTickCount64();
#else
    return CurrentClock().Now();
#endif
}

// A copy of what the message's lParam points at, where it is a structure the tests read.
std::vector<unsigned char> CopyPointed(UINT message, LPARAM lParam) {
    std::size_t size = 0;
    if (lParam != 0 && message == WM_NOTIFY) {
        const bool step = reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(UDN_DELTAPOS);
        size = step ? sizeof(NMUPDOWN) : sizeof(NMHDR);
    }
    if (lParam != 0 && (message == WM_WINDOWPOSCHANGING || message == WM_WINDOWPOSCHANGED))
        size = sizeof(WINDOWPOS);
    const auto* bytes = reinterpret_cast<const unsigned char*>(lParam);
    return std::vector<unsigned char>(bytes, bytes + size);
}

std::string Hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%" PRIx64, value);
    return text;
}

// The messages the tests' tables name most, by name in a failed check; any other by its number.
std::string MessageName(UINT message) {
#define NAMED(m) \
    { m, #m }
    // clang-format off
    static const std::map<UINT, const char*> names = {
        NAMED(WM_CREATE), NAMED(WM_DESTROY), NAMED(WM_MOVE), NAMED(WM_SIZE), NAMED(WM_SETFOCUS),
        NAMED(WM_KILLFOCUS), NAMED(WM_SETTEXT), NAMED(WM_PAINT), NAMED(WM_NCCREATE), NAMED(WM_NCDESTROY),
        NAMED(WM_NCCALCSIZE), NAMED(WM_NOTIFY), NAMED(WM_KEYDOWN), NAMED(WM_KEYUP), NAMED(WM_CHAR),
        NAMED(WM_COMMAND), NAMED(WM_TIMER), NAMED(WM_LBUTTONDOWN), NAMED(WM_LBUTTONUP),
        NAMED(WM_PARENTNOTIFY), NAMED(WM_CAPTURECHANGED), NAMED(WM_WINDOWPOSCHANGING),
        NAMED(WM_WINDOWPOSCHANGED),
    };
    // clang-format on
#undef NAMED
    const auto named = names.find(message);
    return named != names.end() ? named->second : Hex(message);
}

}  // namespace

ExpectedMessage ExpectedMessage::WParam(WPARAM value) const {
    ExpectedMessage row = *this;
    row.wParam = value;
    return row;
}

ExpectedMessage ExpectedMessage::LParam(LPARAM value) const {
    ExpectedMessage row = *this;
    row.lParam = value;
    return row;
}

ExpectedMessage ExpectedMessage::State(std::string value) const {
    ExpectedMessage row = *this;
    row.state = std::move(value);
    return row;
}

ExpectedMessage ExpectedMessage::Code(UINT value) const {
    ExpectedMessage row = *this;
    row.code = value;
    return row;
}

ExpectedMessage ExpectedMessage::Optional() const {
    ExpectedMessage row = *this;
    row.optional = true;
    return row;
}

bool ExpectedMessage::Matches(const HeardMessage& heard) const {
    return heard.window == window && heard.message == message && heard.came == came &&
           (!wParam || *wParam == heard.wParam) && (!lParam || *lParam == heard.lParam) &&
           (!state || *state == heard.state) && (!code || *code == heard.Code());
}

UINT HeardMessage::Code() const {
    if (message == WM_COMMAND) return HIWORD(wParam);
    if (message == WM_NOTIFY) return CopiedAs<NMHDR>().code;
    return 0;
}

// A recorder made while another lives records in its place until it goes.
MessageRecorder::MessageRecorder() : outer_(g_recording) { g_recording = this; }

MessageRecorder::~MessageRecorder() {
    if (hook_) UnhookWindowsHookEx(hook_);  // FALSE when the window system was reset meanwhile
    if (g_recording == this) g_recording = outer_;
}

// Taken when the first window is watched or heard, after the test has reset the window system.
void MessageRecorder::Hook() {
    if (hook_ == nullptr) hook_ = SetWindowsHookEx(WH_GETMESSAGE, OnTaken, nullptr, GetCurrentThreadId());
}

LRESULT CALLBACK MessageRecorder::OnTaken(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == PM_REMOVE && g_recording) {
        g_recording->taken_ = *reinterpret_cast<const MSG*>(lParam);
        g_recording->takenPending_ = true;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void MessageRecorder::Watch(HWND window) {
    Hook();
    const auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC));
    if (procedure == &WatchedProcedure) return;
    Previous()[window] = procedure;
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchedProcedure));
}

LRESULT CALLBACK MessageRecorder::HearingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Hear(window, message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT CALLBACK MessageRecorder::WatchedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Hear(window, message, wParam, lParam);
    const auto previous = Previous().find(window);
    if (previous == Previous().end()) return DefWindowProc(window, message, wParam, lParam);
    const WNDPROC procedure = previous->second;
    if (message == WM_NCDESTROY) Previous().erase(previous);  // the handle may be given out again
    return CallWindowProc(procedure, window, message, wParam, lParam);
}

void MessageRecorder::Hear(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_recording) g_recording->Keep(window, message, wParam, lParam);
}

// The message the queue handed out is posted when its window hears it first; anything heard
// meanwhile with other parameters was sent.
void MessageRecorder::Keep(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Hook();
    const bool posted = takenPending_ && taken_.hwnd == window && taken_.message == message &&
                        taken_.wParam == wParam && taken_.lParam == lParam;
    if (posted) takenPending_ = false;
    if (std::find(ignored_.begin(), ignored_.end(), message) != ignored_.end()) return;
    HeardMessage heard{window, message, wParam, lParam, posted ? Came::Posted : Came::Sent, Now(), {}, {}};
    heard.copied = CopyPointed(message, lParam);
    if (note_) heard.state = note_(window, message, wParam, lParam);
    heard_.push_back(std::move(heard));
}

void MessageRecorder::Ignore(std::initializer_list<UINT> messages) {
    ignored_.insert(ignored_.end(), messages.begin(), messages.end());
}

void MessageRecorder::NoteWith(Note note) { note_ = std::move(note); }

void MessageRecorder::Name(HWND window, std::string name) { names_[window] = std::move(name); }

std::vector<HeardMessage> MessageRecorder::Of(const std::vector<UINT>& messages) const {
    std::vector<HeardMessage> found;
    for (const HeardMessage& heard : heard_)
        if (std::find(messages.begin(), messages.end(), heard.message) != messages.end())
            found.push_back(heard);
    return found;
}

std::vector<HeardMessage> MessageRecorder::To(HWND window) const {
    std::vector<HeardMessage> found;
    for (const HeardMessage& heard : heard_)
        if (heard.window == window) found.push_back(heard);
    return found;
}

std::string MessageRecorder::Describe(HWND window, UINT message, Came came) const {
    const auto named = names_.find(window);
    const std::string who =
        named != names_.end() ? named->second : Hex(reinterpret_cast<std::uintptr_t>(window));
    return std::string(came == Came::Sent ? "sent   " : "posted ") + who + " " + MessageName(message);
}

std::string MessageRecorder::Differences(const std::vector<ExpectedMessage>& expected) const {
    return Differences(expected, heard_);
}

std::string MessageRecorder::Differences(const std::vector<ExpectedMessage>& expected,
                                         const std::vector<HeardMessage>& heard) const {
    std::size_t h = 0, e = 0;
    while (e < expected.size()) {
        if (h < heard.size() && expected[e].Matches(heard[h])) {
            ++h;
            ++e;
        } else if (expected[e].optional) {
            ++e;
        } else {
            break;
        }
    }
    if (e == expected.size() && h == heard.size()) return {};

    std::string out = "  expected, from row " + std::to_string(e) + ":\n";
    for (std::size_t row = e; row < expected.size(); ++row) {
        const ExpectedMessage& x = expected[row];
        out += "    " + Describe(x.window, x.message, x.came);
        if (x.wParam) out += " wParam " + Hex(*x.wParam);
        if (x.lParam) out += " lParam " + Hex(static_cast<std::uint64_t>(*x.lParam));
        if (x.code) out += " code " + Hex(*x.code);
        if (x.state) out += " [" + *x.state + "]";
        if (x.optional) out += " (optional)";
        out += "\n";
    }
    out += "  heard, from message " + std::to_string(h) + ":\n";
    for (std::size_t at = h; at < heard.size(); ++at) {
        const HeardMessage& x = heard[at];
        out += "    " + Describe(x.window, x.message, x.came) + " wParam " + Hex(x.wParam) + " lParam " +
               Hex(static_cast<std::uint64_t>(x.lParam));
        if (x.Code() != 0) out += " code " + Hex(x.Code());
        if (!x.state.empty()) out += " [" + x.state + "]";
        out += "\n";
    }
    return out;
}
