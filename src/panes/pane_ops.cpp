// The pane operations that the directory lists call. Until the pane
// windows are built these keep a record of what they were asked to do.
#include "panes/panes.h"

#include "pm/pm.h"

LONG filterDialogMode;
char filterDialogPattern[FILTER_PATTERN_BYTES];
PANEACTIVITY paneActivity[2];

namespace {

PANEACTIVITY* ActivityOf(const PANE* pane) {
    return &paneActivity[pane == &rightPane ? 1 : 0];
}

}  // namespace

void PaneFillList(PANE* pane) {
    if (!pane) return;
    ActivityOf(pane)->fills++;
    DIRVIEW* view = pane->dirview;
    if (view && view->cursor > view->count - 1) view->cursor = view->count - 1;
    if (view && view->cursor < 0 && view->count > 0) view->cursor = 0;
    PaneUpdateStatus(pane);
}

void PaneSetCursorOwn(DIRVIEW* view, LONG index) {
    if (!view || !view->pane) return;
    PANEACTIVITY* activity = ActivityOf(view->pane);
    activity->cursorMoves++;
    activity->lastCursor = index;
}

void PaneSetCursorOther(DIRVIEW* view, LONG index) {
    if (!view || !view->otherView) return;
    PaneSetCursorOwn(view->otherView, index);
}

void PaneUpdateStatus(PANE* pane) {
    if (!pane) return;
    ActivityOf(pane)->statusUpdates++;
}

void PaneShowPath(PANE*, const char*) {}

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
