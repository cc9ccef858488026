// CWinApp and the framework's entry.
#include "win_app.h"

#include "window_system/platform_assert.h"

namespace {
CWinApp* g_application = nullptr;
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName), m_hInstance(GetModuleHandle(nullptr)) {
    PLATFORM_ASSERT(g_application == nullptr && "a second application object");
    g_application = this;
}

CWinApp::~CWinApp() {
    if (g_application == this) g_application = nullptr;
}

CWinApp* AfxGetApp() { return g_application; }
// Before (or without) an application object, the program itself.
HINSTANCE AfxGetInstanceHandle() {
    return g_application ? g_application->m_hInstance : GetModuleHandle(nullptr);
}

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }
BOOL CWinApp::Enable3dControls() { return TRUE; }
HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIcon(m_hInstance, MAKEINTRESOURCE(id)); }
void CWinApp::OnHelp() {}

int CWinApp::Run() {
    MSG message;
    while (GetMessage(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return ExitInstance();
}

int AfxWinMain() {
    CWinApp* application = AfxGetApp();
    if (application == nullptr || !application->InitApplication()) return 1;
    if (!application->InitInstance()) return application->ExitInstance();
    return application->Run();
}
