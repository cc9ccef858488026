// The in-memory backend: tests and benchmarks run the controls, the dialogs and the whole
// program on it. Of the seam (window_system/backend.h) it
// implements:
//   - Screen: a surface of pixels (a PNG screenshot on request), or a device of the test's own;
//   - Show and Present: the window's title, size and icons kept, the rectangles presented counted;
//   - WaitInput: the input the test pushes or scripts, closing the window when the script is over;
//   - ClipboardText and PrimaryText, with their setters: texts of its own, at hand, or as
//     another program's that comes later (HeadlessOptions::pastesLater, BeginPaste);
//   - ProvidesFrame: as HeadlessOptions say (a window manager's frame, or the window system's);
//   - Time: a clock that moves only when told.
// leaves out:
//   - Announce: the window appears with Show;
//   - WatchDescriptors: its wait never sleeps, so there is nothing to watch;
//   - ScreenOrigin: the window stands at the screen's corner;
//   - a person.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "paint/pixel_device.h"
#include "paint/surface.h"
#include "window_system/backend.h"

// How the in-memory desktop starts.
struct HeadlessOptions {
    // A window manager draws the frame (as under X11): the window system draws none, and the
    // program has the keyboard only once it hears FocusGained. Else the window system draws the
    // frame and the program is active from the start.
    bool windowManagerFrame = false;
    // A screen of this size that stays so; empty, the screen takes the shown window's size.
    paint::Size screen{};
    std::uint32_t background = 0;  // the screen's pixels before anything is painted
    // A device of the test's own (a terminal's cells) in place of the pixels; the world then
    // draws the frame, as a terminal does.
    paint::Device* device = nullptr;
    int dotsPerInch = 96;  // the display's text scaling, as X's Xft.dpi gives it
    // The clipboard and the primary selection are another program's, whose text comes later:
    // BeginPaste takes each paste, and the test ends it with AnswerPaste.
    bool pastesLater = false;
    bool inputMethod = false;  // an input method is there: what it is told is kept (ToldTextInput)
};

// The backend of tests: every event comes from Push or a Script step, every pixel stays in
// memory, and the clock moves only when told.
class HeadlessBackend final : public Backend {
public:
    // A desktop as the options say; no window shown yet.
    explicit HeadlessBackend(HeadlessOptions options = {});

    bool ProvidesFrame() const override { return options_.windowManagerFrame || options_.device; }
    void Show(const TopLevelWindow& window) override;
    paint::Device& Screen() override { return options_.device ? *options_.device : device_; }
    void Present(const paint::Rect& dirty) override;
    bool WaitInput(InputEvent& event, Milliseconds until) override;
    std::string ClipboardText() override { return clipboard_; }
    void SetClipboardText(std::string_view text) override { clipboard_ = std::string(text); }
    std::string PrimaryText() override { return primary_; }
    void SetPrimaryText(std::string_view text) override { primary_ = std::string(text); }
    bool BeginPaste(bool primary) override;
    void CancelPaste() override;
    const Clock& Time() const override { return clock_; }
    bool TakesTextInput() const override { return options_.inputMethod; }
    void SetTextInput(const TextInputState& state) override {
        told_ = state;
        ++tellings_;
    }

    // Input arrives in order, through the same path a real backend's does.
    void Push(const InputEvent& event) { events_.push_back(event); }
    // The window goes to a screen of that density: the device paints at it from now on, and
    // the window system hears of it as the next input.
    void ChangeDensity(int dotsPerInch);
    // For a modal run: each time the program waits with no input left, the next step runs
    // (it may push input or advance the clock). With no step left, the window is closed.
    void Script(std::function<void()> step) { script_.push_back(std::move(step)); }

    ManualClock& ManualTime() { return clock_; }               // the clock timers read, for the test to move
    const paint::Surface& Pixels() const { return surface_; }  // what was painted (pixel device)
    const TopLevelWindow& Shown() const { return shown_; }     // the window last shown
    int PresentCount() const { return presents_; }             // how often Present was called
    const TextInputState& ToldTextInput() const { return told_; }  // what the input method was last told
    int TextInputTellings() const { return tellings_; }            // how often it was told
    paint::Rect Presented() const { return presented_; }           // the union of the rectangles presented
    void ForgetPresented() { presented_ = {}; }                    // Presented starts again from empty
    int PastesBegun() const { return pastesBegun_; }       // with pastesLater: the reads BeginPaste started
    bool PasteUnderWay() const { return pasteUnderWay_; }  // and whether one is under way
    // Ends the read under way as the owner would: the text of the selection asked for comes.
    void AnswerPaste();
    // Writes the pixels as a PNG file; false when it could not be written.
    bool SaveScreenshot(const std::string& path) const;

private:
    HeadlessOptions options_;
    TextInputState told_;
    int tellings_ = 0;
    paint::Surface surface_;
    paint::PixelDevice device_;
    ManualClock clock_;
    std::deque<InputEvent> events_;
    std::deque<std::function<void()>> script_;
    bool closeSent_ = false;
    int idleAfterClose_ = 0;
    std::string clipboard_, primary_;
    int pastesBegun_ = 0;
    bool pasteUnderWay_ = false, pastePrimary_ = false;
    TopLevelWindow shown_;
    int presents_ = 0;
    paint::Rect presented_;
};
