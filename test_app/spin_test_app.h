// The application object: runs the test dialog modally, then lets the program end.
#pragma once

#include "framework/win_app.h"

class CSpinTestApp : public CWinApp {
public:
    CSpinTestApp() = default;
    ~CSpinTestApp() override = default;

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CSpinTestApp theApp;
