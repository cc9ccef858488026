// Dialog templates from any bytes: the decoder reads only what they hold, and what it decodes
// either builds a dialog that works or fails the call with null.
#include <cstdint>
#include <cstdlib>

#include "controls/standard_controls.h"
#include "testing/input_driver.h"
#include "window_system/dialog_template.h"
#include "window_system/win_api.h"

namespace {

INT_PTR QuietProcedure(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DialogTemplate decoded;
    if (!DecodeDialogTemplate({data, size}, decoded)) return 0;
    if (decoded.items.size() > size) std::abort();  // each item takes bytes of its own
    InputDriver driver;
    RegisterStandardControls();
    const HWND dialog = CreateDialogIndirectParam(nullptr, &decoded, nullptr, QuietProcedure, 0);
    if (dialog == nullptr) return 0;
    driver.Settle();
    driver.Key(VK_TAB);
    driver.Keys("1");
    driver.Key(VK_DOWN);
    DestroyWindow(dialog);
    driver.Settle();
    return 0;
}
