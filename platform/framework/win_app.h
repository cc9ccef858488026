// The application object and the framework's entry, which runs it.
#pragma once

#include "cmd_target.h"
#include "wnd.h"

// The program's one application object, a global: AfxWinMain finds it and runs it.
class CWinApp : public CCmdTarget {
public:
    // Registers the object as the program's; a second one is a programmer's error.
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    // Once per program, before InitInstance; FALSE ends the program with status 1. TRUE here.
    virtual BOOL InitApplication();
    // The program's start, where a dialog program runs its dialog. FALSE ends the program with
    // ExitInstance's status; TRUE goes on to Run. TRUE here.
    virtual BOOL InitInstance();
    virtual int Run();  // the message loop, for an application that keeps running
    // At the end; the program's exit status. 0 here.
    virtual int ExitInstance();

    BOOL Enable3dControls();  // the controls' three-dimensional look; always on here
    // The program's icon resource of that id (the window system's LoadIcon); null when there is none.
    HICON LoadIcon(UINT id) const;
    void OnHelp();  // the standard Help command: no help file ships, so nothing opens

    CWnd* m_pMainWnd = nullptr;       // the main window, set by the program (its dialog)
    LPCSTR m_pszAppName = nullptr;    // the name given to the constructor, null for none
    HINSTANCE m_hInstance = nullptr;  // the program's module (GetModuleHandle(nullptr))

    // This class's message map, for the program's own to chain to.
    static const AFX_MSGMAP* GetThisMessageMap();

protected:
    const AFX_MSGMAP* GetMessageMap() const override;
};

// The application object; null before it is made.
CWinApp* AfxGetApp();
// The application's module, or the program's before there is an application object.
HINSTANCE AfxGetInstanceHandle();
// The framework's entry: the one application object's InitInstance, then Run unless it said FALSE.
int AfxWinMain();
