// The operation window (dialog 7400): Copying, Moving or Deleting, with the
// from and to lines and a Cancel button that is noticed by polling.
#include <cstdio>
#include <cstring>
#include <string>

#include "records/records.h"
#include "fileops/progress.h"
#include "pathutil/fit_path.h"
#include "fileops/progress_internal.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "pm/menu_template.h"
#include "resources/resources.h"

namespace {

constexpr ULONG TITLE_BYTES = 20;

ULONG refreshedAt;     // 0: not yet since the window opened
std::string fromName;  // the from text of the last update
std::string fromLine;  // what the lines say, whole
std::string toLine;

// The window goes at once; the slot says so to every later update.
void CancelProgress(HWND hwnd) {
    if (hwndProgressWindow == hwnd) hwndProgressWindow = NULLHANDLE;
    WinDestroyWindow(hwnd);
}

// The lines shortened to their widths, and the window painted.
void ShowLines(HWND hwnd) {
    WinSetDlgItemText(hwnd, IDC_PROGRESS_FROM, FitPathToItem(hwnd, fromLine.c_str(), IDC_PROGRESS_FROM));
    WinSetDlgItemText(hwnd, IDC_PROGRESS_TO, FitPathToItem(hwnd, toLine.c_str(), IDC_PROGRESS_TO));
    ProgressShow(hwnd);
}

// Puts the lines in the window: between refreshes whole, without painting;
// at a refresh shortened and painted, and Cancel polled.
void SetLines(HWND hwnd) {
    if (!ProgressRefreshDue(&refreshedAt)) {
        ProgressHoldPainting(hwnd);
        WinSetDlgItemText(hwnd, IDC_PROGRESS_FROM, fromLine.c_str());
        WinSetDlgItemText(hwnd, IDC_PROGRESS_TO, toLine.c_str());
        return;
    }
    ShowLines(hwnd);
    if (PollForCancel(hwnd)) CancelProgress(hwnd);
}

MRESULT EXPENTRY ProgressDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: {
            const LONG kind = static_cast<LONG>(reinterpret_cast<intptr_t>(PVOIDFROMMP(mp2)));
            const ULONG titleId = kind == PROGRESS_COPYING  ? IDS_COPYING
                                  : kind == PROGRESS_MOVING ? IDS_MOVING
                                                            : IDS_DELETING;
            char title[TITLE_BYTES];
            if (WinLoadString(anchorBlock, NULLHANDLE, titleId, sizeof title, title) <= 0) title[0] = 0;
            WinSetDlgItemText(hwnd, IDC_PROGRESS_TITLE, title);
            if (kind == PROGRESS_DELETING) {
                WinShowWindow(WinWindowFromID(hwnd, IDC_PROGRESS_TOLABEL), FALSE);
                WinShowWindow(WinWindowFromID(hwnd, IDC_PROGRESS_TO), FALSE);
            }
            return MRFROMLONG(FALSE);
        }
        case WM_PROGRESS_UPDATE:
            // Both lines at every update: the window names the file being
            // worked on, also under the boxes raised for it.
            fromName = static_cast<PCSZ>(PVOIDFROMMP(mp1));
            fromLine = fromName;
            toLine = static_cast<PCSZ>(PVOIDFROMMP(mp2));
            SetLines(hwnd);
            return MRFROMLONG(0);
        case WM_PROGRESS_PERCENT: {
            // The share follows the name; shortening keeps a path's end.
            const LONG percent = static_cast<LONG>(LONGFROMMP(mp1));
            if (percent >= 0) {
                char share[8];
                std::snprintf(share, sizeof share, " %d%%", static_cast<int>(percent > 100 ? 100 : percent));
                fromLine = fromName + share;
            }
            SetLines(hwnd);
            return MRFROMLONG(0);
        }
        case WM_PROGRESS_SHOW: ShowLines(hwnd); return MRFROMLONG(0);
        case WM_COMMAND:
            if (SHORT1FROMMP(mp1) == DID_CANCEL) CancelProgress(hwnd);
            return MRFROMLONG(0);
        case WM_CLOSE: CancelProgress(hwnd); return MRFROMLONG(0);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace

void ProgressOpen(LONG kind) {
    if (hwndProgressWindow) WinDestroyWindow(hwndProgressWindow);
    refreshedAt = 0;
    fromName.clear();
    fromLine.clear();
    toLine.clear();
    hwndProgressWindow = WinLoadDlg(HWND_DESKTOP, mainFrame, ProgressDlgProc, NULLHANDLE, DLG_PROGRESS,
                                    reinterpret_cast<PVOID>(static_cast<intptr_t>(kind)));
}

ULONG ProgressUpdate(PCSZ fromText, PCSZ toText) {
    // The window shortens the texts to its lines when it shows them.
    if (!hwndProgressWindow) return 0;
    WinSendMsg(hwndProgressWindow, WM_PROGRESS_UPDATE, MPFROMP(fromText ? fromText : ""),
               MPFROMP(toText ? toText : ""));
    return 1;
}

ULONG ProgressFilePercent(LONG percent) {
    if (!hwndProgressWindow) return 0;
    WinSendMsg(hwndProgressWindow, WM_PROGRESS_PERCENT, MPFROMLONG(percent), nullptr);
    return hwndProgressWindow ? 1 : 0;
}

void ProgressClose() {
    // The last item is shown before the window goes.
    if (hwndProgressWindow) WinSendMsg(hwndProgressWindow, WM_PROGRESS_SHOW, nullptr, nullptr);
    if (hwndProgressWindow) WinSendMsg(hwndProgressWindow, WM_CLOSE, nullptr, nullptr);
    hwndProgressWindow = NULLHANDLE;
    // The file commands (Copy, Move or Rename, Delete ...) are open again.
    if (mainMenu) {
        for (USHORT id = 203; id <= 208; ++id) {
            WinSendMsg(mainMenu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE), MPFROM2SHORT(MIA_DISABLED, 0));
        }
    }
}
