// The main window: its client holds both pane frames side by side. This is
// the part of the main window the start-up needs: the panes are placed in
// the client, closing ends the message loop and keeps the placement.
#include "dirlist/dirlist.h"
#include "pm/pm.h"
#include "shell/config.h"
#include "shell/shell.h"

void LayoutPanes() {
    if (!mainClient) return;
    RECTL client;
    WinQueryWindowRect(mainClient, &client);
    LONG width = client.xRight - client.xLeft;
    LONG height = client.yTop - client.yBottom;
    LONG divider = configRecord.dividerPosition;
    if (divider <= 0 || divider >= width) divider = width / 2;
    if (leftPane.frame)
        WinSetWindowPos(leftPane.frame, NULLHANDLE, 0, 0, divider, height, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    if (rightPane.frame)
        WinSetWindowPos(rightPane.frame, NULLHANDLE, divider, 0, width - divider, height,
                        SWP_SIZE | SWP_MOVE | SWP_SHOW);
}

MRESULT EXPENTRY MainWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_SIZE: LayoutPanes(); return nullptr;
        case WM_PAINT: {
            RECTL update;
            HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
            WinFillRect(hps, &update, SYSCLR_ENTRYFIELD);
            WinEndPaint(hps);
            return nullptr;
        }
        case WM_COMMAND:
            if (activePane && activePane->dirview) DispatchCommand(SHORT1FROMMP(mp1), activePane->dirview);
            return nullptr;
        case WM_SAVEAPPLICATION: StoreWindowPlacement(); return nullptr;
        case WM_CLOSE:
            StoreWindowPlacement();
            WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
            return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
