// The program's command line: --help and --version answer and end it, anything else is refused.
#pragma once

namespace command_line {

// The exit status when the command line has answered (0) or was refused (2, named on standard
// error), or -1 when the dialog is to open.
int Answer(int argc, char** argv);

}  // namespace command_line
