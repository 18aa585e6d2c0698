// Panes that follow changes made by other programs: each pane watches what
// it shows (its directory, or its drive's directories while it shows the
// tree), and a change is read in a short while later, keeping the cursor,
// every mark and the top row. The program's own operations refresh their
// panes themselves; a change seen while one of them runs, or while the user
// is in the middle of something in the panes, waits until that is over.
#include <cstring>
#include <string>
#include <unordered_set>

#include "dirlist/reader.h"
#include "records/records.h"
#include "dirlist/sort_marks.h"
#include "msgbox/msgbox.h"
#include "panes/panes.h"
#include "panes/panes_internal.h"
#include "pathutil/pathutil.h"
#include "tree/tree.h"

namespace {

// What a pane watches: the window that watches, the path and kind it
// watches now; how often it was filled, and how often at the latest notice.
struct Followed {
    HWND client;
    char path[DIRVIEW_PATH_BYTES];
    LONG mode;
    ULONG fills;
    ULONG fillsAtNotice;
};
Followed followed[2];

Followed& FollowedOf(const PANE* pane) {
    return followed[pane == &rightPane ? 1 : 0];
}

// Anything that must not see its pane's listing change under it: a file
// operation or a tree scan with its window, a modal dialog or box over the
// main window, a sweep, a drag or a divider drag holding the pointer, a
// quick search.
bool PanesBusy(const PANE* pane) {
    if (hwndProgressWindow || hwndScanWindow || hwndSearchWindow) return true;
    if (mainFrame && !WinIsWindowEnabled(mainFrame)) return true;
    if (WinQueryCapture(HWND_DESKTOP)) return true;
    return pane->sweepActive || pane->quickSearchActive || pane->dropEmphasis;
}

LONG TopRow(HWND list) {
    return SHORT1FROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, nullptr, nullptr));
}

// Lists the file pane again: marks by name, cursor by name, the top row
// where the cursor stays in view.
void FollowFileList(PANE* pane) {
    DIRVIEW* view = pane->dirview;
    std::unordered_set<std::string> marked;
    for (LONG i = 0; i < view->count; ++i)
        if (view->indexArray[i]->marked) marked.insert(view->indexArray[i]->name);
    if (const FILEENTRY* entry = CurrentEntry(view))
        CopyText(view->cursorName, entry->name, sizeof view->cursorName);
    const LONG oldCursor = view->cursor;
    const LONG top = pane->list ? TopRow(pane->list) : 0;

    ReadDirView(view);
    if (!marked.empty())
        for (LONG i = 0; i < view->count; ++i) {
            FILEENTRY* entry = view->indexArray[i];
            if (!entry->marked && marked.count(entry->name)) SetMark(view, entry, 1);
        }
    // The entry under the cursor is gone: the cursor stays on its row.
    if (view->count > 0 && FindEntryByName(view, 0, view->cursorName) < 0) {
        view->cursor = oldCursor < view->count ? oldCursor : view->count - 1;
        if (view->cursor < 0) view->cursor = 0;
        CopyText(view->cursorName, view->indexArray[view->cursor]->name, sizeof view->cursorName);
    } else {
        RestoreCursor(view);
    }
    if (!pane->list) return;
    PaneFillList(pane);
    const LONG visible = pane->visibleRows > 0 ? pane->visibleRows : 1;
    if (view->cursor >= top && view->cursor < top + visible && top < view->count)
        WinSendMsg(pane->list, LM_SETTOPINDEX, MPFROMSHORT(static_cast<USHORT>(top)), nullptr);
    if (pane->infoDialog) InfoLinesUpdate(pane->infoDialog, view);
}

// Scans the tree again, the cursor kept on the directory it was on.
void FollowTree(PANE* pane) {
    DIRVIEW* view = pane->dirview;
    char path[DIRVIEW_PATH_BYTES];
    TreePathOf(path);
    const LONG top = pane->list ? TopRow(pane->list) : 0;
    TreeShowDrive(view, 1);
    if (!pane->list) return;
    PaneFillTree(pane);
    LONG index = TreeFindFullPath(path);
    if (index < 0) index = 0;
    const LONG visible = pane->visibleRows > 0 ? pane->visibleRows : 1;
    if (index >= top && index < top + visible && top < tree.count)
        WinSendMsg(pane->list, LM_SETTOPINDEX, MPFROMSHORT(static_cast<USHORT>(top)), nullptr);
    PaneSetCursor(pane->list, index, pane);
}

}  // namespace

void PaneWatchShown(PANE* pane) {
    if (!pane || !pane->client || !pane->dirview) return;
    const DIRVIEW* view = pane->dirview;
    Followed& now = FollowedOf(pane);
    ++now.fills;
    char path[DIRVIEW_PATH_BYTES];
    if (view->mode == VIEW_TREE) {
        // The tree shows every directory of the drive.
        const char root[4] = {view->path[0], ':', '\\', '\0'};
        CopyText(path, root, sizeof path);
    } else if (view->mode == VIEW_FILES) {
        CopyText(path, view->path, sizeof path);
    } else {
        path[0] = 0;
    }
    if (now.client == pane->client && now.mode == view->mode && std::strcmp(now.path, path) == 0) return;
    const ULONG kind = view->mode == VIEW_TREE ? DW_SUBTREE : DW_ENTRIES;
    if (!WinWatchDirectory(pane->client, PANE_WATCH_ID, path[0] ? path : nullptr, kind)) path[0] = 0;
    CopyText(now.path, path, sizeof now.path);
    now.mode = view->mode;
    now.client = pane->client;
}

void PaneDirectoryChanged(HWND client, PANE* pane) {
    if (!pane) return;
    FollowedOf(pane).fillsAtNotice = FollowedOf(pane).fills;
    // A short wait gathers a burst of changes into one reading.
    WinStartTimer(anchorBlock, client, PANE_FOLLOW_TIMER, PANE_FOLLOW_MS);
}

void PaneFollowTimer(HWND client, PANE* pane) {
    if (!pane || !pane->dirview) {
        WinStopTimer(anchorBlock, client, PANE_FOLLOW_TIMER);
        return;
    }
    // Busy: the timer keeps running and asks again.
    if (PanesBusy(pane)) return;
    WinStopTimer(anchorBlock, client, PANE_FOLLOW_TIMER);
    // Listed again since the notice and this pane filled since (the
    // program's own refresh after an operation): nothing to read. A listing
    // alone does not do: it may have been the other pane's, or the tree's
    // of the directory this pane shows, which leaves this pane as it was.
    const Followed& now = FollowedOf(pane);
    if (!WinQueryDirectoryChanged(client, PANE_WATCH_ID) && now.fills != now.fillsAtNotice) return;
    if (pane->dirview->mode == VIEW_TREE) {
        FollowTree(pane);
    } else if (pane->dirview->mode == VIEW_FILES) {
        FollowFileList(pane);
    }
    PaneWatchShown(pane);
}
