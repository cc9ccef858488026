// The headless backend: an in-memory surface, PNG screenshots on request, input that the test
// scripts, and a clock the test advances. Tests and benchmarks run the whole program on it.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "paint/pixel_device.h"
#include "paint/surface.h"
#include "window_system/backend.h"

class HeadlessBackend final : public Backend {
public:
    // On a device of the test's own (a terminal's cells) the world draws the frame, as a
    // terminal does; else on pixels, where the window system draws it.
    explicit HeadlessBackend(paint::Device* device = nullptr);

    bool ProvidesFrame() const override { return own_ != nullptr; }
    void Show(const TopLevelWindow& window) override;
    paint::Device& Screen() override { return own_ ? *own_ : device_; }
    void Present(const paint::Rect& dirty) override;
    bool WaitInput(InputEvent& event, Milliseconds until) override;
    std::string ClipboardText() override { return clipboard_; }
    void SetClipboardText(std::string_view text) override { clipboard_ = std::string(text); }
    std::string PrimaryText() override { return primary_; }
    void SetPrimaryText(std::string_view text) override { primary_ = std::string(text); }
    const Clock& Time() const override { return clock_; }

    // Input arrives in order, through the same path a real backend's does.
    void Push(const InputEvent& event) { events_.push_back(event); }
    // For a modal run: each time the program waits with no input left, the next step runs
    // (it may push input or advance the clock). With no step left, the window is closed.
    void Script(std::function<void()> step) { script_.push_back(std::move(step)); }

    ManualClock& ManualTime() { return clock_; }
    const paint::Surface& Pixels() const { return surface_; }
    const TopLevelWindow& Shown() const { return shown_; }
    int PresentCount() const { return presents_; }
    paint::Rect Presented() const { return presented_; }  // the union of all presented rectangles
    bool SaveScreenshot(const std::string& path) const;

private:
    paint::Surface surface_;
    paint::PixelDevice device_;
    paint::Device* own_;
    ManualClock clock_;
    std::deque<InputEvent> events_;
    std::deque<std::function<void()>> script_;
    bool closeSent_ = false;
    int idleAfterClose_ = 0;
    std::string clipboard_, primary_;
    TopLevelWindow shown_;
    int presents_ = 0;
    paint::Rect presented_;
};
