// A DLL that is not a system one, placed beside the test program: a search that looks beside
// the executable finds it, one limited to the system folder does not.
#include <windows.h>

extern "C" __declspec(dllexport) int tavrix_probe() { return 42; }
