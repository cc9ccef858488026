// The voltage dialog: from 0 to 12 volts in steps of a quarter, shown with its unit.
#include "voltage_dlg.h"

void CVoltageDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VOLTAGE_SPIN, m_spin);
}

BOOL CVoltageDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_spin.SetRangeAndStep(0.0, 12.0, 0.25);
    m_spin.SetPrintFormat("%.2f V");
    m_spin.SetValue(5.0);
    return TRUE;
}
