// The pane operations that the directory lists call. Until the pane
// windows are built these keep a record of what they were asked to do.
#include "panes/panes.h"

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
    if (view && view->cursor >= 0) PaneSetCursorOwn(view, view->cursor);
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
