// The dialog driver: a dialog opened on the in-memory backend and its controls found by id.
#include "testing/headless_desktop.h"

#include "controls/standard_controls.h"
#include "controls/up_down_paint.h"
#include "window_system/control_device.h"
#include "window_system/platform_assert.h"
#include "window_system/win_api.h"

static HeadlessOptions OnDevice(paint::Device* device) {
    HeadlessOptions options;
    options.device = device;
    return options;
}

HeadlessDesktop::HeadlessDesktop(paint::Device* device) : HeadlessDesktop(OnDevice(device)) {}

HeadlessDesktop::HeadlessDesktop(HeadlessOptions options) : InputDriver(options) {
    RegisterStandardControls();
}

HeadlessDesktop::~HeadlessDesktop() { dialog_.reset(); }

void HeadlessDesktop::Adopt(std::unique_ptr<CDialog> dialog) {
    dialog_ = std::move(dialog);
    PLATFORM_ASSERT(dialog_->Create() && "the dialog could not be created from its template");
    Settle();
}

std::string HeadlessDesktop::WindowText(UINT id) const { return GetWindowTextString(Item(id)); }

paint::Rect HeadlessDesktop::ScreenRectOf(UINT id) const {
    RECT r{};
    GetWindowRect(Item(id), &r);
    return ToPaintRect(r);
}

static paint::Point Centre(const paint::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void HeadlessDesktop::Click(UINT id) { Click(Centre(ScreenRectOf(id))); }

void HeadlessDesktop::DoubleClick(UINT id) { DoubleClick(Centre(ScreenRectOf(id))); }

// The middle of the half where a press steps, by the control's own layout (a buddy's edge moves
// where the halves meet by a pixel, never a half's middle out of it).
paint::Point HeadlessDesktop::ArrowPoint(UINT id, Arrow arrow) const {
    const paint::Rect screen = ScreenRectOf(id);
    const UpDownLayout layout = LayoutUpDown({0, 0, screen.Width(), screen.Height()}, BuddySide::None);
    const paint::Point centre = Centre(arrow == Arrow::Up ? layout.upHalf : layout.downHalf);
    return {screen.left + centre.x, screen.top + centre.y};
}

void HeadlessDesktop::ClickArrow(UINT id, Arrow arrow) { Click(ArrowPoint(id, arrow)); }

void HeadlessDesktop::Focus(UINT id) {
    SendMessage(Dialog(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE);
    Settle();
}

void HeadlessDesktop::SelectAll() { Key('A', MOD_CONTROL); }

void HeadlessDesktop::Type(UINT id, std::string_view text) {
    Focus(id);
    SelectAll();
    Keys(text);
}

bool HeadlessDesktop::Screenshot(const std::string& path) {
    Settle();
    return Backend().SaveScreenshot(path);
}
