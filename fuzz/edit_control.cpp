// The edit control fed keys, characters, pastes and the messages a dialog sends it: its text
// stays within its limit, its selection within its text, and it never stops answering.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "controls/standard_controls.h"
#include "fuzz_input.h"
#include "testing/input_driver.h"
#include "window_system/desktop.h"
#include "window_system/win_api.h"

namespace {

const UINT KEYS[] = {VK_BACK,   VK_TAB, VK_RETURN, VK_SHIFT, VK_CONTROL, VK_ESCAPE, VK_SPACE, VK_PRIOR,
                     VK_NEXT,   VK_END, VK_HOME,   VK_LEFT,  VK_UP,      VK_RIGHT,  VK_DOWN,  VK_INSERT,
                     VK_DELETE, VK_F1,  'A',       'C',      'V',        'X',       'Z',      '0'};
const DWORD STYLES[] = {0, ES_PASSWORD, ES_READONLY, ES_NUMBER, ES_AUTOHSCROLL, ES_RIGHT | ES_AUTOHSCROLL};

// The selection and the limit as the edit reports them, and its text.
struct Seen {
    std::string text;
    DWORD start = 0, end = 0;
    std::size_t limit = 0;
};

Seen Look(HWND edit) {
    Seen seen;
    seen.text = GetWindowTextString(edit);
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&seen.start), reinterpret_cast<LPARAM>(&seen.end));
    seen.limit = static_cast<std::size_t>(SendMessage(edit, EM_GETLIMITTEXT, 0, 0));
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    InputDriver driver;
    RegisterStandardControls();
    const DWORD style = STYLES[input.Byte() % std::size(STYLES)];
    const HWND edit = CreateWindowEx(0, "EDIT", "", WS_POPUP | WS_VISIBLE | WS_BORDER | style, 0, 0,
                                     80 + input.Byte(), 24, nullptr, nullptr, nullptr, nullptr);
    SetFocus(edit);
    driver.Settle();
    for (int step = 0; step < 200 && !input.Empty(); ++step) {
        const Seen before = Look(edit);
        bool typed = false;  // text that the limit holds back
        switch (input.Byte() % 9) {
            case 0: {
                const unsigned modifiers = input.Byte() & 7u;
                const UINT key = KEYS[input.Byte() % std::size(KEYS)];
                driver.Key(key, modifiers);
                const bool undo =
                    (key == 'Z' && (modifiers & MOD_CONTROL)) || (key == VK_BACK && (modifiers & MOD_ALT));
                typed = !undo;
                break;
            }
            case 1:
                driver.Keys(input.Text(1 + input.Byte() % 8));
                typed = true;
                break;
            case 2: {  // a paste of up to 100 KB: a pattern repeated
                const std::string part = input.Text(1 + input.Byte() % 8);
                std::string text;
                const std::size_t length = input.Take<std::uint16_t>() * std::size_t{2};
                while (!part.empty() && text.size() < length) text += part;
                SetClipboardText(text);
                driver.Key('V', MOD_CONTROL);
                typed = true;
                break;
            }
            case 3: SendMessage(edit, EM_LIMITTEXT, input.Take<std::uint16_t>() % 64, 0); break;
            case 4: SendMessage(edit, EM_SETSEL, input.Take<int>() % 300, input.Take<int>() % 300); break;
            case 5: SetWindowText(edit, input.Text(input.Byte()).c_str()); break;
            case 6: {
                const int x = input.Byte() - 16;
                driver.Click({x, 8});
                if (input.Byte() & 1) driver.DoubleClick({x, 8});
                break;
            }
            case 7: {  // cut, copy, paste, clear; undo gives back an older text, which may be longer
                const UINT message = WM_CUT + input.Byte() % 5u;
                SendMessage(edit, message, 0, 0);
                typed = message != WM_UNDO;
                break;
            }
            case 8: driver.Advance(input.Byte() * 10); break;
        }
        if (!IsWindow(edit)) std::abort();
        const Seen after = Look(edit);
        if (after.start > after.end || after.end > after.text.size()) std::abort();
        // Typing and pasting never take a text that fit its limit beyond it.
        if (typed && before.text.size() <= before.limit && after.text.size() > after.limit) std::abort();
    }
    return 0;
}
