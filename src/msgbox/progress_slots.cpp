// The progress window slots: 0 while a window is not open. A file of their
// own, so that a test standing in for the boxes can still link them.
#include "msgbox/msgbox.h"

HWND hwndProgressWindow;
HWND hwndScanWindow;
HWND hwndSearchWindow;
