// Registers the window classes of the standard controls: those every dialog may name.
#pragma once

void RegisterStandardControls();
