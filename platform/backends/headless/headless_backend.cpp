// The headless backend's surface, scripted input and clock.
#include "headless_backend.h"

#include <algorithm>
#include <utility>

#include "paint/png_writer.h"
#include "window_system/platform_assert.h"

static void Fill(paint::Surface& surface, std::uint32_t colour) {
    std::fill(surface.Data(), surface.Data() + surface.Width() * surface.Height(), colour);
}

// Before a window is shown the surface still measures text: give it a desktop's size.
HeadlessBackend::HeadlessBackend(HeadlessOptions options)
    : options_(options),
      surface_(options.screen.width > 0 ? options.screen.width : 640,
               options.screen.height > 0 ? options.screen.height : 480),
      device_(surface_, options.dotsPerInch) {
    Fill(surface_, options_.background);
}

void HeadlessBackend::Show(const TopLevelWindow& window) {
    shown_ = window;
    if (options_.screen.width > 0 && options_.screen.height > 0) return;
    surface_.Resize(window.clientSize.width, window.clientSize.height);
    Fill(surface_, options_.background);
}

void HeadlessBackend::Present(const paint::Rect& dirty) {
    ++presents_;
    presented_ = presented_.Union(dirty);
}

bool HeadlessBackend::BeginPaste(bool primary) {
    if (!options_.pastesLater) return false;
    if (!pasteUnderWay_) {
        ++pastesBegun_;
        pasteUnderWay_ = true;
        pastePrimary_ = primary;
    }
    return true;
}

// Either end of a read is one Paste event; none comes for a read not under way.
static InputEvent PasteEvent(std::string text) {
    InputEvent paste;
    paste.kind = InputKind::Paste;
    paste.text = std::move(text);
    return paste;
}

void HeadlessBackend::CancelPaste() {
    if (std::exchange(pasteUnderWay_, false)) Push(PasteEvent({}));
}

void HeadlessBackend::AnswerPaste() {
    if (std::exchange(pasteUnderWay_, false)) Push(PasteEvent(pastePrimary_ ? primary_ : clipboard_));
}

bool HeadlessBackend::WaitInput(InputEvent& event, Milliseconds until) {
    if (events_.empty() && until > clock_.Now()) {
        if (!script_.empty()) {
            auto step = std::move(script_.front());
            script_.pop_front();
            step();
        } else if (!closeSent_) {
            // The script is over: close the window as a person would, so a modal run ends.
            closeSent_ = true;
            InputEvent close;
            close.kind = InputKind::Close;
            events_.push_back(close);
        } else {
            PLATFORM_ASSERT(until != NEVER && "the headless program waits forever after its script");
            PLATFORM_ASSERT(++idleAfterClose_ < 100000 && "the headless program did not end when closed");
        }
    }
    if (!events_.empty()) {
        event = events_.front();
        events_.pop_front();
        return true;
    }
    if (until != NEVER && until > clock_.Now()) clock_.Set(until);
    return false;
}

void HeadlessBackend::ChangeDensity(int dotsPerInch) {
    InputEvent change;
    change.kind = InputKind::Density;
    change.dotsPerInchBefore = device_.DotsPerInch();
    device_.SetDotsPerInch(dotsPerInch);
    change.dotsPerInch = device_.DotsPerInch();
    Push(change);
}

bool HeadlessBackend::SaveScreenshot(const std::string& path) const {
    return paint::WritePng(surface_, path);
}
