// The operation window (dialog 7400): Copying, Moving or Deleting, with the
// from and to lines and a Cancel button that is noticed by polling.
#include <cstring>

#include "dirlist/dirlist.h"
#include "fileops/progress.h"
#include "pathutil/fit_path.h"
#include "fileops/progress_internal.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "pm/menu_template.h"
#include "resources/resources.h"

namespace {

constexpr ULONG TITLE_BYTES = 20;

// The window goes at once; the slot says so to every later update.
void CancelProgress(HWND hwnd) {
    if (hwndProgressWindow == hwnd) hwndProgressWindow = NULLHANDLE;
    WinDestroyWindow(hwnd);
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
        case WM_PROGRESS_UPDATE: {
            // Both lines at every update: the window names the file being
            // worked on, also under the boxes raised for it.
            WinSetDlgItemText(hwnd, IDC_PROGRESS_FROM,
                              FitPathToItem(hwnd, static_cast<PCSZ>(PVOIDFROMMP(mp1)), IDC_PROGRESS_FROM));
            WinSetDlgItemText(hwnd, IDC_PROGRESS_TO,
                              FitPathToItem(hwnd, static_cast<PCSZ>(PVOIDFROMMP(mp2)), IDC_PROGRESS_TO));
            if (PollForCancel(hwnd)) CancelProgress(hwnd);
            return MRFROMLONG(0);
        }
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

void ProgressClose() {
    if (hwndProgressWindow) WinSendMsg(hwndProgressWindow, WM_CLOSE, nullptr, nullptr);
    hwndProgressWindow = NULLHANDLE;
    // The file commands (Copy, Move or Rename, Delete ...) are open again.
    if (mainMenu) {
        for (USHORT id = 203; id <= 208; ++id) {
            WinSendMsg(mainMenu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE), MPFROM2SHORT(MIA_DISABLED, 0));
        }
    }
}
