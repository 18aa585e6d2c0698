// The Scanning window (dialog 9040) of the tree scans.
#include <string>

#include "records/records.h"
#include "fileops/progress.h"
#include "pathutil/fit_path.h"
#include "fileops/progress_internal.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "resources/resources.h"

namespace {

ULONG refreshedAt;     // 0: not yet since the window opened
std::string lineText;  // what the line says, whole

// The line shortened to its width, and the window painted.
void ShowLine(HWND hwnd) {
    WinSetDlgItemText(hwnd, IDC_SCANNING_TEXT, FitPathToItem(hwnd, lineText.c_str(), IDC_SCANNING_TEXT));
    ProgressShow(hwnd);
}

void CancelScan(HWND hwnd) {
    if (hwndScanWindow == hwnd) hwndScanWindow = NULLHANDLE;
    WinDestroyWindow(hwnd);
}

MRESULT EXPENTRY ScanDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: WinSetDlgItemText(hwnd, IDC_PROGRESS_TITLE, "Scanning"); return MRFROMLONG(FALSE);
        case WM_PROGRESS_UPDATE:
            lineText = static_cast<PCSZ>(PVOIDFROMMP(mp1));
            if (!ProgressRefreshDue(&refreshedAt)) {
                // Set whole, shortened when the window is next shown.
                ProgressHoldPainting(hwnd);
                WinSetDlgItemText(hwnd, IDC_SCANNING_TEXT, lineText.c_str());
                return MRFROMLONG(0);
            }
            ShowLine(hwnd);
            if (PollForCancel(hwnd)) CancelScan(hwnd);
            return MRFROMLONG(0);
        case WM_PROGRESS_SHOW: ShowLine(hwnd); return MRFROMLONG(0);
        case WM_COMMAND:
            if (SHORT1FROMMP(mp1) == DID_CANCEL) CancelScan(hwnd);
            return MRFROMLONG(0);
        case WM_CLOSE: CancelScan(hwnd); return MRFROMLONG(0);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace

void ScanOpen() {
    if (hwndScanWindow) WinDestroyWindow(hwndScanWindow);
    refreshedAt = 0;
    lineText.clear();
    hwndScanWindow = WinLoadDlg(HWND_DESKTOP, mainFrame, ScanDlgProc, NULLHANDLE, DLG_SCANNING, nullptr);
}

ULONG ScanUpdate(PCSZ text) {
    if (!hwndScanWindow) return 0;
    WinSendMsg(hwndScanWindow, WM_PROGRESS_UPDATE, MPFROMP(text ? text : ""), nullptr);
    return 1;
}

void ScanClose() {
    // The last directory is shown before the window goes.
    if (hwndScanWindow) WinSendMsg(hwndScanWindow, WM_PROGRESS_SHOW, nullptr, nullptr);
    if (hwndScanWindow) WinSendMsg(hwndScanWindow, WM_CLOSE, nullptr, nullptr);
    hwndScanWindow = NULLHANDLE;
}
