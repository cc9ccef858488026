// For measurements: with VELMORIN_ECHO_CONTROL=<id>, the program prints the text of its control
// with that id to standard output each time the control reports a change (EN_CHANGE), one line
// each, written out whenever the program is about to sleep: what measurement drivers watch.
// Without the setting nothing is installed.
#pragma once

void InstallMeasurementEcho();
