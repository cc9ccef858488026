// A dialog that sets a supply voltage with the real-valued spin button.
#pragma once

#include "framework/dialog.h"
#include "resource.h"
#include "spin_control/real_spin_button_ctrl.h"

class CVoltageDlg : public CDialog {
public:
    explicit CVoltageDlg(CWnd* pParent = nullptr) : CDialog(IDD_VOLTAGE, pParent) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    CRealSpinButtonCtrl m_spin;
};
