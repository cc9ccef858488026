// The program's entry on Windows: the window system starts the program here, and the framework
// runs the one application object.
#include "win_app.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return AfxWinMain(); }
