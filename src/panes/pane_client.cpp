// The pane client window.
#include "panes/panes.h"
#include "pm/pm.h"

// The pane client: on creation it posts itself the building of its
// children, and then the first read of its directory.
MRESULT EXPENTRY PaneClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            WinPostMsg(hwnd, WM_USER + PANE_MSG_CREATE_CHILDREN, nullptr, nullptr);
            return nullptr;
        case WM_USER + PANE_MSG_CREATE_CHILDREN:
            WinPostMsg(hwnd, WM_USER + PANE_MSG_FIRST_READ, nullptr, nullptr);
            if (leftPane.list) WinSetFocus(HWND_DESKTOP, leftPane.list);
            inactivePane = &rightPane;
            return nullptr;
        case WM_USER + PANE_MSG_FIRST_READ: {
            auto* pane = static_cast<PANE*>(WinQueryWindowPtr(hwnd, 0));
            if (pane && pane->dirview) {
                ReadDirView(pane->dirview);
                PaneFillList(pane);
            }
            return nullptr;
        }
        case WM_PAINT: {
            RECTL update;
            HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
            WinFillRect(hps, &update, SYSCLR_ENTRYFIELD);
            WinEndPaint(hps);
            return nullptr;
        }
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
