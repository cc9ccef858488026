// What both test desktops keep of the dialog they open: the dialog itself and its controls found
// by identifier. How a dialog is created and brought to settle is each desktop's own (Adopt).
#pragma once

#include <memory>
#include <utility>

#include "framework/dialog.h"

// An up-down control's arrows.
enum class Arrow {
    Up,    // towards the upper end (the right one of a UDS_HORZ control)
    Down,  // towards the lower end
};

// The dialog a test desktop opened, and its controls by id.
class OpenedDialog {
public:
    OpenedDialog(const OpenedDialog&) = delete;
    OpenedDialog& operator=(const OpenedDialog&) = delete;

    // Creates the dialog modelessly (which runs OnInitDialog) and lets it settle.
    template <class Dialog, class... Arguments>
    Dialog& Open(Arguments&&... arguments) {
        auto dialog = std::make_unique<Dialog>(std::forward<Arguments>(arguments)...);
        Dialog& opened = *dialog;
        Adopt(std::move(dialog));
        return opened;
    }

    HWND Dialog() const { return dialog_ ? dialog_->m_hWnd : nullptr; }  // null before Open
    // The dialog's control with that id; null when none.
    HWND Item(UINT id) const { return GetDlgItem(Dialog(), static_cast<int>(id)); }

protected:
    OpenedDialog() = default;
    virtual ~OpenedDialog() = default;

    // Keeps the dialog object in dialog_, creates its window and lets it settle: the desktop's way.
    virtual void Adopt(std::unique_ptr<CDialog> dialog) = 0;

    std::unique_ptr<CDialog> dialog_;  // the dialog opened, null before
};
