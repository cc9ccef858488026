// CDialog: a dialog from the program's template, run modally, with data exchange.
#include "dialog.h"

#include "win_app.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    if (m_hWnd && IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

// Every message the dialog's procedure sees has had its chance in the object's map already.
static INT_PTR AfxDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The framework makes the common controls' classes available before any dialog is built.
static void InitDialogControls() {
    INITCOMMONCONTROLSEX classes;
    classes.dwSize = sizeof classes;
    classes.dwICC = ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS;
    InitCommonControlsEx(&classes);
}

BOOL CDialog::Create(CWnd* parent) {
    InitDialogControls();
    if (parent) m_pParentWnd = parent;
    AfxHookWindowCreate(this);
    const HWND window = CreateDialogParam(AfxGetInstanceHandle(), MAKEINTRESOURCE(m_nIDTemplate),
                                          m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, AfxDlgProc,
                                          reinterpret_cast<LPARAM>(this));
    AfxUnhookWindowCreate();
    return window != nullptr;
}

INT_PTR CDialog::DoModal() {
    InitDialogControls();
    AfxHookWindowCreate(this);
    const INT_PTR result = DialogBoxParam(AfxGetInstanceHandle(), MAKEINTRESOURCE(m_nIDTemplate),
                                          m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, AfxDlgProc,
                                          reinterpret_cast<LPARAM>(this));
    AfxUnhookWindowCreate();
    return result;
}

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.m_hWnd != nullptr || pDX == nullptr || pDX->m_pDlgWnd == nullptr) return;
    const HWND control = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC);
    if (control != nullptr) rControl.SubclassWindow(control);
}
