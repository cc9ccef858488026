// The test dialog: data exchange, initialisation, the icon and painting while minimised, and the
// handlers that apply each edit and click to the control at once.
#include "spin_test_dlg.h"

#include <cmath>
#include <utility>

#include "framework/paint_dc.h"
#include "framework/win_app.h"
#include "spin_control/number_text.h"

BEGIN_MESSAGE_MAP(CSpinTestDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_TRIM_ZEROS, OnTrimZeros)
    ON_EN_CHANGE(IDC_PRINT_FORMAT, OnChangePrintFormat)
    ON_EN_CHANGE(IDC_UPPER, OnChangeUpper)
    ON_EN_CHANGE(IDC_LOWER, OnChangeLower)
    ON_EN_CHANGE(IDC_DECIMALS, OnChangeDecimals)
    ON_EN_CHANGE(IDC_POSITION, OnChangePosition)
    ON_BN_CLICKED(IDC_USE_FORMAT, OnUsePrintFormat)
    ON_BN_CLICKED(IDC_USE_DECIMALS, OnUseDecimals)
    ON_EN_CHANGE(IDC_STEP, OnChangeStep)
END_MESSAGE_MAP()

CSpinTestDlg::CSpinTestDlg(CWnd* pParent)
    : CDialog(IDD_SPIN_TEST, pParent),
      m_hAppIcon(::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDR_APP_ICON))) {}

void CSpinTestDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SPIN, m_spin);
}

// The test settings come between the data exchange, which attaches m_spin, and the icon. Each
// text set here raises its edit's change notification at once, so the handlers run on the way:
// the bounds and step are applied again unchanged, the position sets 0.5, and "%e" holds only
// until the decimals' edit clears it. The end state is the same either way.
BOOL CSpinTestDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_spin.SetDecimals(3);
    m_spin.SetTrimZeros(FALSE);
    m_spin.SetRangeAndStep(0.1, 1.0, 0.05);
    m_spin.SetValue(0.5);
    SetDlgItemText(IDC_LOWER, "0.1");
    SetDlgItemText(IDC_UPPER, "1.0");
    SetDlgItemText(IDC_STEP, "0.05");
    SetDlgItemText(IDC_POSITION, "0.5");
    SetDlgItemText(IDC_PRINT_FORMAT, "%e");
    SetDlgItemText(IDC_DECIMALS, "3");
    CheckDlgButton(IDC_USE_FORMAT, BST_UNCHECKED);  // no BN_CLICKED from any of these
    CheckDlgButton(IDC_USE_DECIMALS, BST_CHECKED);
    CheckDlgButton(IDC_TRIM_ZEROS, BST_UNCHECKED);
    OnUseDecimals();
    SetIcon(m_hAppIcon, TRUE);
    SetIcon(m_hAppIcon, FALSE);
    return TRUE;
}

void CSpinTestDlg::EnableFormatControls(BOOL usePrintFormat) {
    const std::pair<int, BOOL> items[] = {{IDC_PRINT_FORMAT, usePrintFormat},
                                          {IDC_DECIMALS, !usePrintFormat},
                                          {IDC_TRIM_ZEROS, !usePrintFormat}};
    for (const auto& [id, enable] : items)
        if (CWnd* item = GetDlgItem(id)) item->EnableWindow(enable);
}

void CSpinTestDlg::RefreshValue() { m_spin.SetValue(m_spin.GetValue()); }

// As atof reads the edit: an empty edit, or a lone sign, is 0.
double CSpinTestDlg::ReadNumber(UINT id) const {
    CString text;
    GetDlgItemText(static_cast<int>(id), text);
    return ReadReal(text);
}

// A bound that would leave an empty range is ignored: the edit keeps what was typed, the control
// its old bound.
void CSpinTestDlg::OnChangeLower() {
    double lower, upper, step;
    m_spin.GetRangeAndStep(lower, upper, step);
    const double x = ReadNumber(IDC_LOWER);
    if (upper > x) m_spin.SetRangeAndStep(x, upper, step);
}

void CSpinTestDlg::OnChangeUpper() {
    double lower, upper, step;
    m_spin.GetRangeAndStep(lower, upper, step);
    const double x = ReadNumber(IDC_UPPER);
    if (x > lower) m_spin.SetRangeAndStep(lower, x, step);
}

// A step of 0 would stop the arrows, and one that is not a number ("nan" reads as one) would turn
// every later value into not-a-number: both are ignored. Negative steps reverse the arrows.
void CSpinTestDlg::OnChangeStep() {
    double lower, upper, step;
    m_spin.GetRangeAndStep(lower, upper, step);
    const double x = ReadNumber(IDC_STEP);
    if (x != 0.0 && !std::isnan(x)) m_spin.SetRangeAndStep(lower, upper, x);
}

// No range check: a position outside the range is shown as typed.
void CSpinTestDlg::OnChangePosition() { m_spin.SetValue(ReadNumber(IDC_POSITION)); }

void CSpinTestDlg::OnChangePrintFormat() {
    CString format;
    GetDlgItemText(IDC_PRINT_FORMAT, format);
    m_spin.SetPrintFormat(format);
    RefreshValue();
}

// While the edit is emptied for a new count, 0 decimals apply for that moment, and the digits the
// buddy then stops showing are gone: the value lives in the buddy's text.
void CSpinTestDlg::OnChangeDecimals() {
    CString count;
    GetDlgItemText(IDC_DECIMALS, count);
    m_spin.SetDecimals(ReadInteger(count));
    m_spin.SetPrintFormat(nullptr);
    RefreshValue();
}

void CSpinTestDlg::OnTrimZeros() {
    m_spin.SetTrimZeros(IsDlgButtonChecked(IDC_TRIM_ZEROS) == BST_CHECKED);
    m_spin.SetPrintFormat(nullptr);
    RefreshValue();
}

void CSpinTestDlg::OnUsePrintFormat() {
    EnableFormatControls(TRUE);
    OnChangePrintFormat();
}

void CSpinTestDlg::OnUseDecimals() {
    EnableFormatControls(FALSE);
    OnChangeDecimals();
    OnTrimZeros();
}

void CSpinTestDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    RECT rect;
    GetClientRect(&rect);
    // Signed division truncates toward zero: a client one pixel narrower than the icon puts it at 0.
    const int x = (rect.right - rect.left - cxIcon + 1) / 2;
    const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hAppIcon);
}

HICON CSpinTestDlg::OnQueryDragIcon() { return m_hAppIcon; }
