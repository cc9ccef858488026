// The test dialog: the spin control under test, attached to the template's up-down control, and
// the edits, option buttons and check box that feed a person's settings to it as they change.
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

    // Every keystroke in an edit is a change, so these also see the texts that stand there while
    // the person types (an emptied edit, a lone minus sign) and apply them.
    void OnTrimZeros();
    void OnChangePrintFormat();
    void OnChangeUpper();
    void OnChangeLower();
    void OnChangeDecimals();
    void OnChangePosition();
    void OnUsePrintFormat();
    void OnUseDecimals();
    void OnChangeStep();

    // TRUE: the print format's edit is live; FALSE: the decimals' edit and the trimming box are.
    void EnableFormatControls(BOOL usePrintFormat);
    // The shown value written again in the current format; the integer position follows it.
    void RefreshValue();
    double ReadNumber(UINT id) const;

    CRealSpinButtonCtrl m_spin;
    HICON m_hAppIcon;

    DECLARE_MESSAGE_MAP()
};
