// The test dialog: the spin control under test, attached to the template's up-down control.
#pragma once

#include "framework/dialog.h"
#include "resources/resource.h"
#include "spin_control/real_spin_button_ctrl.h"

class CSpinTestDlg : public CDialog {
public:
    explicit CSpinTestDlg(CWnd* pParent = nullptr);
    ~CSpinTestDlg() override = default;

    enum { IDD = IDD_SPIN_TEST };

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnPaint();
    HICON OnQueryDragIcon();

    // The control's test settings and the dialog's edits; until they come, the control keeps
    // its defaults.
    void ApplyTestSettings();

    CRealSpinButtonCtrl m_spin;
    HICON m_hAppIcon;

    DECLARE_MESSAGE_MAP()
};
