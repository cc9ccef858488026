// The application object and the framework's entry, which runs it.
#pragma once

#include "cmd_target.h"
#include "wnd.h"

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    virtual int Run();  // the message loop, for an application that keeps running
    virtual int ExitInstance();

    BOOL Enable3dControls();  // the controls' three-dimensional look; always on here
    HICON LoadIcon(UINT id) const;
    void OnHelp();  // the standard Help command: no help file ships, so nothing opens

    CWnd* m_pMainWnd = nullptr;
    LPCSTR m_pszAppName = nullptr;
    HINSTANCE m_hInstance = nullptr;

    static const AFX_MSGMAP* GetThisMessageMap();

protected:
    const AFX_MSGMAP* GetMessageMap() const override;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
// The framework's entry: the one application object's InitInstance, then Run unless it said FALSE.
int AfxWinMain();
