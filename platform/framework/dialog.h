// Dialogs from templates: the class library's CDialog and its data exchange.
#pragma once

#include "wnd.h"

class CDialog;

// The context of one data exchange; DDX_ functions read the dialog from it.
class CDataExchange {
public:
    // An exchange with the dialog's controls: from them into the members when saveAndValidate.
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    CWnd* m_pDlgWnd;          // the dialog whose controls are exchanged
    BOOL m_bSaveAndValidate;  // TRUE: controls to members; FALSE: members to controls
};

// Attaches the dialog's control with this id to the object (SubclassWindow, so the object's
// PreSubclassWindow runs and the control's messages reach its map), on the first exchange;
// nothing when the object has a window already or the dialog has no such control.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// A dialog from the template of a resource id: its controls made by the dialog manager, its
// members exchanged with them by DoDataExchange, OK and Cancel ending it.
class CDialog : public CWnd {
public:
    // The template's resource id (IDD_...) and the owner, null for none.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Creates the window and its controls from the template, runs OnInitDialog, then the modal
    // loop until EndDialog (DialogBoxParam); the end code (IDOK, IDCANCEL, ...), -1 when the
    // template could not be found or the dialog made.
    virtual INT_PTR DoModal();
    // A modeless dialog from the object's template: created, initialised and shown, then left to
    // the caller's message loop (CreateDialogParam). FALSE when it could not be made.
    BOOL Create(CWnd* parent = nullptr);
    // Ends the modal loop once the current message is handled; DoModal returns result.
    void EndDialog(int result);
    // Runs DoDataExchange: the controls into the members when saveAndValidate, else the members
    // into the controls. TRUE.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // WM_INITDIALOG, after the controls exist and before the dialog shows: the members into the
    // controls (UpdateData(FALSE)). TRUE lets the dialog manager focus the first control with a
    // tab stop; FALSE says the handler set the focus itself.
    virtual BOOL OnInitDialog();
    // IDOK (the OK button, Enter): the controls into the members, then EndDialog(IDOK).
    virtual void OnOK();
    // IDCANCEL (the Cancel button, Escape, the close box): EndDialog(IDCANCEL).
    virtual void OnCancel();

    UINT m_nIDHelp = 0;  // the help context, the template's id by the library's custom; unused

    // This class's message map: IDOK, IDCANCEL, ID_HELP and WM_INITDIALOG.
    static const AFX_MSGMAP* GetThisMessageMap();

protected:
    const AFX_MSGMAP* GetMessageMap() const override;
    // Where a dialog ties its members to its controls (DDX_Control); nothing here.
    virtual void DoDataExchange(CDataExchange* pDX);
    // WM_INITDIALOG's entry: OnInitDialog's answer.
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    UINT m_nIDTemplate;  // the template's resource id
    CWnd* m_pParentWnd;  // the owner, null for none
};
