// Menus (WC_MENU). (Being written: until then a plain window.)
#include "pm/controls/controls_internal.h"

namespace controls {

MRESULT EXPENTRY MenuWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace controls
