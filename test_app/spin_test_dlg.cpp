// The test dialog's frame: data exchange, initialisation, the icon and painting while minimised.
#include "spin_test_dlg.h"

#include "framework/paint_dc.h"
#include "framework/win_app.h"
#include "window_system/resources.h"

BEGIN_MESSAGE_MAP(CSpinTestDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CSpinTestDlg::CSpinTestDlg(CWnd* pParent)
    : CDialog(IDD_SPIN_TEST, pParent),
      m_hAppIcon(::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDR_APP_ICON))) {}

void CSpinTestDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SPIN, m_spin);
}

BOOL CSpinTestDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ApplyTestSettings();
    SetIcon(m_hAppIcon, TRUE);
    SetIcon(m_hAppIcon, FALSE);
    return TRUE;
}

void CSpinTestDlg::ApplyTestSettings() {}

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
