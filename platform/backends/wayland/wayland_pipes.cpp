// Texts through pipes both ways, from the wait.
#include "wayland_pipes.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "text/utf8.h"

namespace wayland {

namespace {

// A write to an asker that has gone raises no SIGPIPE, which would end the program: the signal
// is held back on this thread for the write, and one it raised is taken before it is let through.
ssize_t WriteQuietly(int fd, const char* bytes, std::size_t size) {
    sigset_t pipeSignal, before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    const ssize_t wrote = write(fd, bytes, size);
    const int error = errno;
    if (wrote < 0 && error == EPIPE) {
        const timespec none{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return wrote;
}

// The wait is the only one to sleep: a descriptor handed over is made non-blocking, and kept
// from the programs this one starts.
void TakeOver(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
}

bool Retry() { return errno == EAGAIN || errno == EINTR; }

}  // namespace

Pipes::~Pipes() {
    for (const Sending& sending : sending_) close(sending.fd);
    if (reading_.fd >= 0) close(reading_.fd);
}

void Pipes::Send(int fd, std::string text) {
    if (sending_.size() >= MOST_ASKERS) {
        close(fd);  // the asker reads an empty text, at once
        return;
    }
    TakeOver(fd);
    sending_.push_back({fd, std::move(text), 0, clock_.Now() + ASKER_STALL_MS});
    Serve({fd, POLLOUT, POLLOUT});
}

void Pipes::Read(int fd) {
    if (Reading()) EndRead(false);
    TakeOver(fd);
    reading_ = {fd, {}, clock_.Now() + PASTE_BOUND_MS};
    ended_ = false;
}

// A text that came meanwhile, not yet handed over, is dropped too: Escape always wins.
void Pipes::CancelRead() {
    if (Reading()) EndRead(false);
    read_.clear();
}

bool Pipes::TakeRead(std::string& text) {
    if (!ended_) return false;
    ended_ = false;
    text = std::move(read_);
    read_.clear();
    return true;
}

// A text that did not come whole pastes nothing, as on X11; one cut at the size bound pastes
// what came within it.
void Pipes::EndRead(bool whole) {
    close(reading_.fd);
    read_ = whole ? text::ValidUtf8Within(reading_.bytes, PASTE_LIMIT) : std::string();
    reading_ = {};
    ended_ = true;
}

void Pipes::AddDescriptors(std::vector<pollfd>& descriptors) const {
    for (const Sending& sending : sending_) descriptors.push_back({sending.fd, POLLOUT, 0});
    if (Reading()) descriptors.push_back({reading_.fd, POLLIN, 0});
}

void Pipes::Serve(const pollfd& ready) {
    if (!ready.revents) return;
    if (Reading() && ready.fd == reading_.fd) return ReadFrom(ready.revents);
    const auto sending =
        std::find_if(sending_.begin(), sending_.end(), [&](const Sending& s) { return s.fd == ready.fd; });
    if (sending != sending_.end()) WriteTo(*sending, ready.revents);
    std::erase_if(sending_, [](const Sending& s) { return s.fd < 0; });
}

void Pipes::WriteTo(Sending& sending, short revents) {
    bool done = (revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
    while (!done && sending.at < sending.text.size()) {
        const ssize_t wrote =
            WriteQuietly(sending.fd, sending.text.data() + sending.at, sending.text.size() - sending.at);
        if (wrote <= 0) {
            done = !(wrote < 0 && Retry());
            break;
        }
        sending.at += static_cast<std::size_t>(wrote);
        sending.giveUp = clock_.Now() + ASKER_STALL_MS;
    }
    if (done || sending.at >= sending.text.size()) {
        close(sending.fd);
        sending.fd = -1;
    }
}

// What is there now, never more than a bound over the limit: the last read may cut a character,
// which ValidUtf8Within leaves out.
void Pipes::ReadFrom(short revents) {
    char buffer[65536];
    for (;;) {
        const std::size_t room = PASTE_LIMIT + 3 - reading_.bytes.size();
        const ssize_t got = read(reading_.fd, buffer, std::min(sizeof buffer, room));
        if (got > 0) {
            reading_.bytes.append(buffer, static_cast<std::size_t>(got));
            if (reading_.bytes.size() < PASTE_LIMIT + 3) continue;
            return EndRead(true);  // the rest is left unread
        }
        if (got == 0) return EndRead(true);  // the owner closed its end: the text is whole
        if (errno == EINTR) continue;
        if (errno != EAGAIN || (revents & (POLLERR | POLLNVAL))) return EndRead(false);
        return;
    }
}

Milliseconds Pipes::NextBound() const {
    Milliseconds next = Reading() ? reading_.giveUp : NEVER;
    for (const Sending& sending : sending_) next = std::min(next, sending.giveUp);
    return next;
}

void Pipes::Expire(Milliseconds now) {
    if (Reading() && reading_.giveUp <= now) EndRead(false);
    for (Sending& sending : sending_)
        if (sending.giveUp <= now) {
            close(sending.fd);
            sending.fd = -1;
        }
    std::erase_if(sending_, [](const Sending& s) { return s.fd < 0; });
}

}  // namespace wayland
