// The entry point of mikazuki.exe: the program takes no command line and ends
// the process itself.
#include "app/startup.h"
// The system's headers after the program's interface, whose names its macros
// would rewrite.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { mikazuki::ProgramEntry(); }
