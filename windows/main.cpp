// The entry point of mikazuki.exe, a GUI program (no console): the program
// takes no command line and ends the process itself. MinGW's start-up code
// calls main for a GUI program too, so no system header is needed here.
#include "windows/startup.h"

int main() { mikazuki::ProgramEntry(); }
