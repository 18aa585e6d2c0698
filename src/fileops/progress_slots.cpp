// The progress window slots: 0 while a window is not open.
#include "fileops/progress.h"

HWND hwndProgressWindow;
HWND hwndScanWindow;
HWND hwndSearchWindow;
