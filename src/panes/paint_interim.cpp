// Plain stand-ins for the row painting and the pane texts while those are
// being built: rows show their names, the row's selection becomes the
// entry's mark, the lines show their text, the quick-search popup follows
// the typed text and the drive box shows the path.
#include <cstdio>
#include <cstring>

#include "dirlist/sort_marks.h"
#include "panes/pane_paint.h"
#include "panes/panes.h"
#include "shell/config.h"
#include "tree/tree.h"

namespace {

PANE* PaneOfItem(POWNERITEM item) {
    return reinterpret_cast<PANE*>(item->hItem);
}

void DrawRowText(POWNERITEM item, PCSZ text, BOOL selected) {
    RECTL rect = item->rclItem;
    if (rect.yBottom < 2) rect.yBottom = 2;
    if (rect.yTop <= rect.yBottom) return;
    LONG fore = selected ? SYSCLR_HILITEFOREGROUND : SYSCLR_WINDOWTEXT;
    LONG back = selected ? SYSCLR_HILITEBACKGROUND : SYSCLR_ENTRYFIELD;
    WinFillRect(item->hps, &rect, back);
    rect.xLeft += 4;
    WinDrawText(item->hps, -1, text, &rect, fore, back, DT_LEFT | DT_TOP);
}

}  // namespace

MRESULT PaintFileRow(POWNERITEM item) {
    PANE* pane = PaneOfItem(item);
    if (!pane || !pane->dirview) return MRFROMLONG(1);
    DIRVIEW* view = pane->dirview;
    if (view->mode == VIEW_TREE) return PaintTreeRow(item);
    if (item->idItem < 0 || item->idItem >= view->count) return MRFROMLONG(1);
    FILEENTRY* entry = view->indexArray[item->idItem];
    if (item->fsState != item->fsStateOld) {
        if (!configRecord.extendedSelection) view->cursor = item->idItem;
        if (!item->fsState) {
            if (entry->marked) SetMark(view, entry, 0);
        } else {
            if (configRecord.extendedSelection) view->cursor = item->idItem;
            if (!entry->marked) SetMark(view, entry, 1);
        }
    }
    DrawRowText(item, entry->name, item->fsState != 0);
    item->fsState = item->fsStateOld = 0;
    PaneUpdateStatus(pane);
    return MRFROMLONG(1);
}

MRESULT PaintTreeRow(POWNERITEM item) {
    PANE* pane = PaneOfItem(item);
    if (item->fsState) tree.cursor = item->idItem;
    if (item->idItem >= 0 && item->idItem < tree.count) {
        char text[300];
        std::snprintf(text, sizeof text, "%*s%s", static_cast<int>(2 * TreeEntryDepth(item->idItem)), "",
                      TreeEntryName(item->idItem));
        DrawRowText(item, text, item->fsState != 0);
    }
    item->fsState = item->fsStateOld = 0;
    if (pane) PaneUpdateStatus(pane);
    return MRFROMLONG(1);
}

void PaintTextLine(HPS hps, HWND hwnd) {
    char text[201] = "";
    WinQueryWindowText(hwnd, sizeof text, text);
    RECTL rect;
    WinQueryWindowRect(hwnd, &rect);
    WinFillRect(hps, &rect, SYSCLR_ENTRYFIELD);
    WinDrawText(hps, -1, text, &rect, SYSCLR_WINDOWTEXT, SYSCLR_ENTRYFIELD, DT_CENTER | DT_VCENTER);
}

void PaneShowPath(PANE* pane, PCSZ path) {
    if (!pane || !pane->driveBox || !path) return;
    char shown[DIRVIEW_PATH_BYTES] = "";
    WinQueryWindowText(pane->driveBox, sizeof shown, shown);
    if (std::strcmp(shown, path) != 0) WinSetWindowText(pane->driveBox, path);
}

void PaneUpdateStatus(PANE* pane) {
    if (!pane || !pane->dirview) return;
    if (pane->quickSearchActive) {
        if (pane->quickSearchPopup) {
            char text[QUICK_SEARCH_BYTES + 20];
            std::snprintf(text, sizeof text, "%s%s", textSearch, pane->quickSearchText);
            WinSetWindowText(pane->quickSearchPopup, text);
        }
        return;
    }
    if (pane->quickSearchPopup) {
        WinShowWindow(pane->quickSearchPopup, FALSE);
        WinDestroyWindow(pane->quickSearchPopup);
        pane->quickSearchPopup = NULLHANDLE;
    }
    if (!pane->statusLine) return;
    const DIRVIEW* view = pane->dirview;
    char text[120];
    if (view->mode == VIEW_FILES && (view->markedFiles || view->markedDirs))
        std::snprintf(text, sizeof text, "%llu bytes in %d files and %d dirs selected",
                      static_cast<unsigned long long>(view->markedBytes), static_cast<int>(view->markedFiles),
                      static_cast<int>(view->markedDirs));
    else
        std::snprintf(text, sizeof text, "%llu bytes free", static_cast<unsigned long long>(view->driveFree));
    char shown[120] = "";
    WinQueryWindowText(pane->statusLine, sizeof shown, shown);
    if (std::strcmp(shown, text) != 0) WinSetWindowText(pane->statusLine, text);
}

void InfoLinesUpdate(HWND, DIRVIEW*) {}

void FitPath(HWND, PCSZ path, PSZ destination) {
    std::strcpy(destination, path);
}

PSZ FitPathToItem(HWND, PCSZ path, ULONG) {
    static char shared[DIRVIEW_PATH_BYTES];
    std::snprintf(shared, sizeof shared, "%s", path ? path : "");
    return shared;
}
