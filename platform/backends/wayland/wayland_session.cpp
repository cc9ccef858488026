// The Wayland backend's parts put together, and the event loop.
#include "wayland_session.h"

#include <malloc.h>

#include <xkbcommon/xkbcommon.h>

#include <algorithm>

namespace wayland {

std::unique_ptr<Session> Session::Open(const char* displayName, std::string& whyNot) {
    std::unique_ptr<Connection> connection = Connection::Open(displayName, whyNot);
    if (!connection) return nullptr;
    return std::unique_ptr<Session>(new Session(std::move(connection)));
}

Session::Session(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)),
      presenter_(connection_->Offered().shm, DotsPerInchAt(connection_->Scale() * SCALE_UNIT)),
      window_(*connection_, presenter_),
      seat_(*connection_, window_.Scale()),
      pipes_(connection_->Time()),
      clipboard_(*connection_, pipes_),
      primary_(*connection_, pipes_),
      textInput_(*connection_, window_.Scale()) {
    clipboard_.Attach(connection_->Offered().seat);
    primary_.Attach(connection_->Offered().seat);
}

// A buffer must be a whole number of surface units: a side the scale does not divide is padded,
// transparent, so the desktop shows through beside the frame's own edge.
void Session::Show(const TopLevelWindow& window, bool sized) {
    const ScaledSizes sizes = SizesFor(window.clientSize, window_.Scale());
    if (sized) presenter_.Resize(window.clientSize, sizes.buffer);
    window_.Show(window, sized, sizes.units);
}

// An event of the window itself, which carries its kind alone.
static bool Told(InputEvent& event, InputKind kind) {
    event = InputEvent{};
    event.kind = kind;
    return true;
}

bool Session::TakeScaleChange(InputEvent& event) {
    const int wanted = window_.WantedScale(), now = window_.Scale();
    if (wanted == now) return false;
    Told(event, InputKind::Density);
    event.dotsPerInchBefore = DotsPerInchAt(now);
    event.dotsPerInch = DotsPerInchAt(wanted);
    window_.SetScale(wanted);
    presenter_.SetDotsPerInch(event.dotsPerInch);
    seat_.SetScale(wanted);
    textInput_.SetScale(wanted);
    return true;
}

// One read serves the held key's repeat, the pipes' bounds and every event taken until the next
// sleep: a backlog drained a message at a time does not read the clock for each.
Milliseconds Session::WakeTime() {
    if (!wakeRead_) wokeAt_ = connection_->Time().Now();
    wakeRead_ = true;
    return wokeAt_;
}

bool Session::WaitInput(InputEvent& event, Milliseconds until) {
    for (;;) {
        connection_->DispatchPending();
        window_.CommitPending();
        if (window_.TakeCloseRequest()) return Told(event, InputKind::Close);
        if (window_.TakeFrameChange()) return Told(event, InputKind::FrameChanged);
        if (TakeScaleChange(event)) return true;
        // A press dispatched outside the wait (a round trip's) counts its delay from a new read.
        if (seat_.RepeatUnsettled()) wakeRead_ = false;
        if (seat_.NextRepeat() != NEVER) seat_.Repeat(WakeTime());
        if (seat_.TakeReady(event) || textInput_.TakeReady(event)) return true;
        if (pipes_.NextBound() != NEVER) pipes_.Expire(WakeTime());
        if (std::string pasted; pipes_.TakeRead(pasted)) {
            Told(event, InputKind::Paste);
            event.text = std::move(pasted);
            return true;
        }
        // Start-up (fonts, the keymap and its compose table) frees much it does not give back:
        // once the first frame is out, the first sleep returns it to the system.
        if (!trimmed_ && window_.Shown()) {
            trimmed_ = true;
            malloc_trim(0);
        }
        const Milliseconds wake = std::min({until, seat_.NextRepeat(), pipes_.NextBound()});
        // The selections' pipes join the window system's descriptors.
        std::vector<pollfd> descriptors = watched_ ? *watched_ : std::vector<pollfd>{};
        const std::size_t theirs = descriptors.size();
        pipes_.AddDescriptors(descriptors);
        const bool dispatched = connection_->Wait(wake, &descriptors);
        wakeRead_ = false;
        for (std::size_t i = theirs; i < descriptors.size(); ++i) pipes_.Serve(descriptors[i]);
        descriptors.resize(theirs);
        if (watched_) *watched_ = descriptors;
        if (dispatched) continue;
        // A repeat or a pipe's bound woke us, not the caller's deadline: look again.
        if (until == ALREADY_PAST || WakeTime() >= until) return false;
        if (watched_)
            for (const pollfd& descriptor : *watched_)
                if (descriptor.revents != 0) return false;
    }
}

}  // namespace wayland
