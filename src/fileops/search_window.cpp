// The Searching window (dialog 1300) of the viewer's find.
#include <cstdio>

#include "fileops/progress.h"
#include "fileops/progress_internal.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "resources/resources.h"

namespace {

void CancelSearch(HWND hwnd) {
    if (hwndSearchWindow == hwnd) hwndSearchWindow = NULLHANDLE;
    WinDestroyWindow(hwnd);
}

MRESULT EXPENTRY SearchDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: {
            LONG background = SYSCLR_DIALOGBACKGROUND;
            WinSetPresParam(hwnd, PP_BACKGROUNDCOLORINDEX, sizeof background, &background);
            return MRFROMLONG(FALSE);
        }
        case WM_PROGRESS_UPDATE:
            WinSetDlgItemText(hwnd, IDC_SEARCHING_PERCENT, static_cast<PCSZ>(PVOIDFROMMP(mp1)));
            if (PollForCancel(hwnd)) CancelSearch(hwnd);
            return MRFROMLONG(0);
        case WM_COMMAND:
            if (SHORT1FROMMP(mp1) == DID_CANCEL) CancelSearch(hwnd);
            return MRFROMLONG(0);
        case WM_CLOSE: CancelSearch(hwnd); return MRFROMLONG(0);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace

void SearchOpen(HWND hwndViewer) {
    if (hwndSearchWindow) WinDestroyWindow(hwndSearchWindow);
    hwndSearchWindow =
        WinLoadDlg(HWND_DESKTOP, hwndViewer, SearchDlgProc, NULLHANDLE, DLG_SEARCHING, nullptr);
}

ULONG SearchUpdate(LONG percent) {
    if (!hwndSearchWindow) return 0;
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(percent));
    WinSendMsg(hwndSearchWindow, WM_PROGRESS_UPDATE, MPFROMP(text), nullptr);
    return 1;
}

void SearchClose() {
    if (hwndSearchWindow) WinSendMsg(hwndSearchWindow, WM_CLOSE, nullptr, nullptr);
    hwndSearchWindow = NULLHANDLE;
}
