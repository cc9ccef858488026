// The program: the voltage dialog in a real window, until OK or Cancel.
#include <cstdio>

#include "backends/x11/x11_backend.h"
#include "framework/win_app.h"
#include "voltage_dlg.h"
#include "window_system/desktop.h"

class CVoltageApp : public CWinApp {
public:
    BOOL InitInstance() override {
        CVoltageDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = nullptr;
        return FALSE;
    }
};

CVoltageApp theApp;

int main() {
    std::string whyNot;
    std::unique_ptr<Backend> backend = OpenX11Backend(whyNot);
    if (!backend) {
        std::fprintf(stderr, "voltage: %s\n", whyNot.c_str());
        return 1;
    }
    InstallBackend(std::move(backend));
    const int status = AfxWinMain();
    InstallBackend(nullptr);
    return status;
}
