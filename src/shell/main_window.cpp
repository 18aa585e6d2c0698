// The main window: its client holds both pane frames side by side. This is
// the part of the main window the start-up needs: the panes are placed in
// the client, closing ends the message loop and keeps the placement.
#include "dirlist/dirlist.h"
#include "pm/pm.h"
#include "shell/config.h"
#include "shell/shell.h"

namespace {

// The frame's placement goes into the record unless it is minimised or
// maximised at the moment.
void RememberPlacement() {
    SWP swp;
    if (!mainFrame || !WinQueryWindowPos(mainFrame, &swp)) return;
    if (swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) return;
    configRecord.windowLeft = swp.x;
    configRecord.windowBottom = swp.y;
    configRecord.windowRight = swp.x + swp.cx;
    configRecord.windowTop = swp.y + swp.cy;
}

}  // namespace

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
        case WM_SAVEAPPLICATION: RememberPlacement(); return nullptr;
        case WM_CLOSE:
            RememberPlacement();
            WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
            return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
