// Other X clients for the clipboard's tests, each on a connection and a thread of its own: one
// that owns a selection and handles what comes to it, and an owner that sends its text by parts
// (INCR) as a script says, well or badly.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace x11_test {

// What an owner sends the requestor once it has put the selection on the property (or None
// for a refusal).
void AnswerRequest(Display* display, const XSelectionRequestEvent& request, ::Atom property);

// Owns selection (a window of its own does) and hands each event that comes to handle, on its
// thread, until it is destroyed or handle returns false: then it leaves, closing its connection.
class SelectionPeer {
public:
    using Handler = std::function<bool(Display* display, ::Window self, XEvent& event)>;
    SelectionPeer(const std::string& display, const char* selection, Handler handle);
    ~SelectionPeer();
    SelectionPeer(const SelectionPeer&) = delete;
    SelectionPeer& operator=(const SelectionPeer&) = delete;

private:
    Display* display_;
    ::Window window_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

// How an owner that sends by parts goes on once it has sent its text.
enum class PartsEnd {
    Closes,              // the empty part, as the rules want
    LeavesBeforeItEnds,  // its connection closes instead
    NeverEnds,           // it starts the text over, for as long as it is asked
};

struct PartsScript {
    std::size_t partBytes = 64 << 10;
    std::chrono::milliseconds pause{0};  // before each part
    PartsEnd end = PartsEnd::Closes;
};

// Owns CLIPBOARD and answers every request by parts, each sent once the requestor has deleted
// the last, until the empty part ends the transfer; it goes on serving the transfers it began
// after it has lost the selection, as real owners do.
class PartsOwner {
public:
    PartsOwner(const std::string& display, std::string text, PartsScript script = {});
    int PartsSent() const { return partsSent_; }

private:
    struct Transfer {
        ::Window requestor;
        ::Atom property;
        std::size_t sent;
    };
    bool Handle(Display* display, XEvent& event);

    const std::string text_;
    const PartsScript script_;
    std::vector<Transfer> transfers_;
    std::atomic<int> partsSent_{0};
    SelectionPeer peer_;  // last: its thread starts once the rest is made
};

}  // namespace x11_test
