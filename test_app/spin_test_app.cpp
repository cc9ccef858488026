// The one application object and its start-up.
#include "spin_test_app.h"

#include "spin_test_dlg.h"

BEGIN_MESSAGE_MAP(CSpinTestApp, CWinApp)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

CSpinTestApp theApp;

BOOL CSpinTestApp::InitInstance() {
    Enable3dControls();
    CSpinTestDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();  // OK and Cancel end the program alike
    // The dialog goes with this scope: the main window must not outlive it.
    m_pMainWnd = nullptr;
    return FALSE;
}
