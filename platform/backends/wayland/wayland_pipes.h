// Texts through pipes both ways, from the wait and never blocking it: what we offer is written
// to each asker as its pipe takes it, and an asker that takes nothing for a while is dropped; a
// paste is read from its owner's pipe until the owner closes it, given up after a bound and cut
// at a size. The clipboard and the primary selection share them.
#pragma once

#include <poll.h>

#include <cstddef>
#include <string>
#include <vector>

#include "window_system/clock.h"

namespace wayland {

constexpr Milliseconds PASTE_BOUND_MS = 3000;  // as the X11 backend waits for a whole text
constexpr std::size_t PASTE_LIMIT = 1u << 20;  // as on X11: more is no dialog's text
constexpr Milliseconds ASKER_STALL_MS = 5000;  // as X11 waits for a requestor's next part
constexpr std::size_t MOST_ASKERS = 16;        // written to at a time; more get nothing

class Pipes {
public:
    explicit Pipes(const Clock& clock) : clock_(clock) {}
    ~Pipes();
    Pipes(const Pipes&) = delete;
    Pipes& operator=(const Pipes&) = delete;

    // Writes the text to an asker's descriptor, which this takes over.
    void Send(int fd, std::string text);
    // Reads the text the owner writes on fd, which this takes over; one read at a time.
    void Read(int fd);
    bool Reading() const { return reading_.fd >= 0; }
    // A read under way, or ended and not yet taken: another must wait.
    bool Busy() const { return Reading() || ended_; }
    // Ends the read under way, or one ended and not yet taken, as if nothing came.
    void CancelRead();
    // Once a read has ended: its text (empty when it did not come whole), and true, once.
    bool TakeRead(std::string& text);

    // The descriptors the wait sleeps on, and the serving of one it found ready.
    void AddDescriptors(std::vector<pollfd>& descriptors) const;
    void Serve(const pollfd& ready);
    // When the next bound falls (NEVER for none), and what reaching it does: a read given up
    // (nothing pasted), a stalled asker dropped.
    Milliseconds NextBound() const;
    void Expire(Milliseconds now);

private:
    struct Sending {
        int fd;
        std::string text;  // as it was asked for: a copy made meanwhile does not change it
        std::size_t at = 0;
        Milliseconds giveUp = 0;
    };
    struct Receiving {
        int fd = -1;
        std::string bytes;
        Milliseconds giveUp = 0;
    };
    void EndRead(bool whole);
    void WriteTo(Sending& sending, short revents);
    void ReadFrom(short revents);

    const Clock& clock_;
    std::vector<Sending> sending_;
    Receiving reading_;
    bool ended_ = false;
    std::string read_;  // the ended read's text, until taken
};

}  // namespace wayland
