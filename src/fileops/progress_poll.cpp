// Cancel polling of the progress windows.
#include <cstring>

#include "fileops/progress_internal.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"

BOOL PollForCancel(HWND hwnd) {
    const HWND cancel = WinWindowFromID(hwnd, DID_CANCEL);
    const HAB hab = WinQueryAnchorBlock(hwnd);
    BOOL cancelled = FALSE;
    QMSG qmsg;
    // The filter takes the window's own messages and those of its controls.
    while (WinPeekMsg(hab, &qmsg, hwnd, WM_BUTTON1DOWN, WM_BUTTON1DOWN, PM_REMOVE)) {
        if (cancel && qmsg.hwnd == cancel) cancelled = TRUE;
    }
    while (WinPeekMsg(hab, &qmsg, hwnd, WM_CHAR, WM_CHAR, PM_REMOVE)) {
        if (!cancel || qmsg.hwnd != cancel) continue;
        const USHORT flags = SHORT1FROMMP(qmsg.mp1);
        const USHORT character = SHORT1FROMMP(qmsg.mp2);
        if (flags & KC_KEYUP) continue;
        if (character == 13 || character == 27 || character == 32) cancelled = TRUE;
    }
    return cancelled;
}

BOOL ProgressRefreshDue(ULONG* lastAt) {
    const ULONG now = WinGetCurrentTime(NULLHANDLE) | 1;  // never 0
    if (*lastAt != 0 && now - *lastAt < PROGRESS_POLL_MS) return FALSE;
    *lastAt = now;
    return TRUE;
}

void ProgressHoldPainting(HWND hwnd) {
    if (WinIsWindowVisible(hwnd)) WinEnableWindowUpdate(hwnd, FALSE);
}

void ProgressShow(HWND hwnd) {
    WinEnableWindowUpdate(hwnd, TRUE);
    WinUpdateWindow(hwnd);
}
