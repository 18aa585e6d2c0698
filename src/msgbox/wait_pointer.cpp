// The system's wait pointer while the program is busy, and back.
#include "msgbox/msgbox.h"
#include "pm/pm.h"

void WaitPointerOn() {
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
}

void WaitPointerOff() {
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
}
