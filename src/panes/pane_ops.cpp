// The operations on a pane's list window: filling it from the DIRVIEW or
// the tree, moving its cursor, the row at a pointer height, the quick
// search's steps and the marks taken from the list's selection.
//
// A file list's selection is its marking: the marks follow the list when
// its rows are drawn, so every marking here is an LM_SELECTITEM.
#include <cstring>

#include "dirlist/sort_marks.h"
#include "panes/pane_paint.h"
#include "panes/panes.h"
#include "settings/config.h"
#include "tree/tree.h"

LONG filterDialogMode;
char filterDialogPattern[FILTER_PATTERN_BYTES];

namespace {

// Row indexes travel in 16 bits, counted unsigned by the list box.
MPARAM RowParam(LONG index) {
    return MPFROMSHORT(static_cast<USHORT>(index));
}

LONG TopIndex(HWND list) {
    USHORT top = SHORT1FROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, nullptr, nullptr));
    return top == static_cast<USHORT>(LIT_NONE) ? 0 : static_cast<LONG>(top);
}

void SelectRow(HWND list, LONG index, BOOL state) {
    WinSendMsg(list, LM_SELECTITEM, RowParam(index), MPFROMSHORT(state ? TRUE : FALSE));
}

LONG SelectionAfter(HWND list, LONG after) {
    USHORT found = SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, RowParam(after), nullptr));
    return found == static_cast<USHORT>(LIT_NONE) ? -1 : static_cast<LONG>(found);
}

LONG SearchAfter(HWND list, LONG after, PCSZ text) {
    USHORT found = SHORT1FROMMR(WinSendMsg(
        list, LM_SEARCHSTRING, MPFROM2SHORT(LSS_PREFIX, static_cast<USHORT>(after)), MPFROMP(text)));
    return found == static_cast<USHORT>(LIT_NONE) ? -1 : static_cast<LONG>(found);
}

void SetSelectionStyle(HWND list, ULONG style) {
    WinSetWindowBits(list, QWL_STYLE, style, LS_MULTIPLESEL | LS_EXTENDEDSEL);
}

// While a fill runs, the list's selection notices say nothing new.
BOOL filling = FALSE;

}  // namespace

BOOL PaneFilling() {
    return filling;
}

PANE* PaneOfList(HWND list) {
    return static_cast<PANE*>(WinQueryWindowPtr(WinQueryWindow(list, QW_PARENT), 0));
}

void PaneFillList(PANE* pane) {
    if (!pane || !pane->dirview) return;
    DIRVIEW* view = pane->dirview;
    if (view->mode == VIEW_TREE) {
        PaneFillTree(pane);
        return;
    }
    // A list with rows always has a cursor row: one that was empty had none
    // (-1), and the list box puts its own cursor on the first row.
    if (view->cursor > view->count - 1) view->cursor = view->count - 1;
    if (view->cursor < 0 && view->count > 0) view->cursor = 0;
    if (!pane->list) return;
    HWND list = pane->list;
    filling = TRUE;
    WinEnableWindowUpdate(list, FALSE);
    WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
    SetSelectionStyle(list, LS_MULTIPLESEL | (configRecord.extendedSelection ? LS_EXTENDEDSEL : 0));
    for (LONG i = 0; view->indexArray[i]; ++i) {
        FILEENTRY* entry = view->indexArray[i];
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(entry->name));
        WinSendMsg(list, LM_SETITEMHANDLE, RowParam(i), MPFROMP(pane));
        if (entry->marked) SelectRow(list, i, TRUE);
    }
    if (view->cursor >= 0) PaneSetCursor(list, view->cursor, pane);
    filling = FALSE;
    WinShowWindow(list, TRUE);
    PaneShowPath(pane, view->path);
    PaneUpdateStatus(pane);
    PaneWatchShown(pane);
}

void PaneFillTree(PANE* pane) {
    if (!pane || !pane->list) return;
    HWND list = pane->list;
    WinEnableWindowUpdate(list, FALSE);
    WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
    SetSelectionStyle(list, 0);
    for (LONG i = 0; i < tree.count; ++i) {
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(TreeEntryName(i)));
        WinSendMsg(list, LM_SETITEMHANDLE, RowParam(i), MPFROMP(pane));
    }
    if (tree.cursor >= 0 && tree.cursor < tree.count) SelectRow(list, tree.cursor, TRUE);
    WinShowWindow(list, TRUE);
    PaneUpdateStatus(pane);
    PaneWatchShown(pane);
}

void PaneSetCursor(HWND list, LONG index, PANE* pane) {
    if (!list || !pane || !pane->dirview) return;
    DIRVIEW* view = pane->dirview;
    LONG top = TopIndex(list);
    LONG visible = pane->visibleRows > 0 ? pane->visibleRows : 1;
    if (index - top > visible - 1)
        WinSendMsg(list, LM_SETTOPINDEX, RowParam(index - visible + 1), nullptr);
    else if (index < top && index >= 0)
        WinSendMsg(list, LM_SETTOPINDEX, RowParam(index), nullptr);
    if (view->mode == VIEW_TREE) {
        SelectRow(list, index, TRUE);
        tree.cursor = index;
        return;
    }
    // The list box's own cursor follows an LM_SELECTITEM; two of them in
    // opposite directions leave the selection as it was.
    BOOL marked = index >= 0 && index < view->count && view->indexArray[index]->marked;
    SelectRow(list, index, !marked);
    SelectRow(list, index, marked);
    view->cursor = index;
}

void PaneSetCursorOwn(DIRVIEW* view, LONG index) {
    if (!view || !view->pane) return;
    if (!view->pane->list) {
        view->cursor = index;
        return;
    }
    PaneSetCursor(view->pane->list, index, view->pane);
}

void PaneSetCursorOther(DIRVIEW* view, LONG index) {
    if (!view || !view->otherView) return;
    PaneSetCursorOwn(view->otherView, index);
}

LONG PaneRowAtHeight(HWND list, PANE* pane, LONG y) {
    LONG v = pane->visibleRows;
    LONG h = pane->rowHeight > 0 ? pane->rowHeight : 1;
    LONG a = y - (pane->rowRemainder + 1);
    LONG n;
    if (a > 0)
        n = v * h < a ? 0 : v - a / h;
    else
        n = v + 1;
    LONG index = n + TopIndex(list) - 1;
    LONG count = pane->dirview ? pane->dirview->count : 0;
    if (index > count - 1) index = count - 1;
    if (index < 0) index = 0;
    return index;
}

LONG PaneQuickSearchStep(HWND list, PANE* pane, LONG direction) {
    LONG m = pane->quickSearchMatch;
    PCSZ text = pane->quickSearchText;
    LONG answer;
    if (direction == QUICK_SEARCH_FIRST) {
        answer = SearchAfter(list, m - 1 < 0 ? LIT_FIRST : m - 1, text);
    } else if (direction == QUICK_SEARCH_NEXT) {
        answer = SearchAfter(list, m, text);
        if (answer >= 0 && answer < m) answer = m;
    } else {
        // The match before m: walk the matches from the first row on.
        LONG before = -1;
        LONG found = SearchAfter(list, LIT_FIRST, text);
        while (found >= 0 && found != m && found > before) {
            before = found;
            found = SearchAfter(list, found, text);
        }
        answer = before >= 0 && found == m ? before : m;
    }
    if (answer != m && answer != -1) {
        // The top row as the user saw it: moving the cursor scrolls a row
        // above it to the top, which would leave no rows of context.
        LONG top = TopIndex(list);
        PaneSetCursor(list, answer, pane);
        if (answer < top || answer + 2 > top + pane->visibleRows)
            WinSendMsg(list, LM_SETTOPINDEX, RowParam(answer > 2 ? answer - 2 : 0), nullptr);
        pane->quickSearchMatch = answer;
    }
    PaneUpdateStatus(pane);
    return answer;
}

void PaneSyncMarks(PANE* pane) {
    if (!pane || !pane->list || !pane->dirview) return;
    DIRVIEW* view = pane->dirview;
    LONG selected = SelectionAfter(pane->list, LIT_FIRST);
    for (LONG i = 0; i < view->count; ++i) {
        FILEENTRY* entry = view->indexArray[i];
        BOOL isSelected = i == selected;
        if (isSelected) selected = SelectionAfter(pane->list, i);
        if (isSelected && !entry->marked)
            SetMark(view, entry, 1);
        else if (!isSelected && entry->marked)
            SetMark(view, entry, 0);
    }
}

void PaneDrawBorder(HPS hps, HWND hwnd, BOOL active) {
    RECTL rect;
    WinQueryWindowRect(hwnd, &rect);
    WinDrawBorder(hps, &rect, 1, 1, SYSCLR_SHADOW, SYSCLR_SHADOW, DB_STANDARD);
    WinInflateRect(anchorBlock, &rect, -1, -1);
    LONG colour = active ? SYSCLR_ACTIVEBORDER : SYSCLR_INACTIVEBORDER;
    WinDrawBorder(hps, &rect, 2, 2, colour, colour, DB_STANDARD);
    WinInflateRect(anchorBlock, &rect, -2, -2);
    WinDrawBorder(hps, &rect, 1, 1, SYSCLR_SHADOW, SYSCLR_SHADOW, DB_STANDARD);
}
