// The pane client window and the subclasses of the pane's frame, drive
// box, summary and status lines and quick-search popup: building the
// children, the first read, activation with the current directory
// following the active pane, the drive box's choices, and the tree pane
// making the other pane follow its selection.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dirlist/reader.h"
#include "navigation/navigation.h"
#include "dos/dos.h"
#include "panes/pane_paint.h"
#include "panes/panes.h"
#include "panes/panes_internal.h"
#include "settings/config.h"
#include "tree/tree.h"

PFNWP listClassProc;
PFNWP driveBoxClassProc;
PFNWP staticClassProc;
PFNWP frameClassProc;

namespace {

void (*paneLayout)(HWND client, BOOL firstTime);
void (*rebuildDrives)(PANE* pane);

void LayOut(HWND client, BOOL firstTime) {
    if (paneLayout) paneLayout(client, firstTime);
}

constexpr USHORT MENU_FILE_PANE = 802;
constexpr USHORT MENU_TREE_PANE = 803;
constexpr USHORT MENU_SORT_FIRST = 804;  // by name; 805 ext, 806 date, 807 size

PANE* PaneOfClient(HWND client) {
    return static_cast<PANE*>(WinQueryWindowPtr(client, 0));
}

void Subclass(HWND hwnd, PFNWP procedure, PFNWP* saved) {
    PFNWP old = WinSubclassWindow(hwnd, procedure);
    if (!*saved) *saved = old;
}

void SetMenuAttribute(USHORT id, USHORT attribute, BOOL on) {
    if (!mainMenu) return;
    WinSendMsg(mainMenu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE), MPFROM2SHORT(attribute, on ? attribute : 0));
}

// The process's current drive and directory become those of the path.
void MakeCurrent(PCSZ path) {
    DosSetCurrentDir(path);
    DosSetDefaultDisk(static_cast<ULONG>(path[0]) - 64);
}

void DrawBorderNow(HWND client, BOOL active) {
    HPS hps = WinGetPS(client);
    PaneDrawBorder(hps, client, active);
    WinReleasePS(hps);
}

}  // namespace

void PaneShowMenuStates(PANE* active) {
    if (!active || !active->dirview) return;
    const BOOL files = active->dirview->mode == VIEW_FILES;
    SetMenuAttribute(MENU_TREE_PANE, MIA_DISABLED, !files);
    SetMenuAttribute(MENU_FILE_PANE, MIA_DISABLED, files);
    // The sort items act on the file list: the active pane, or the pane
    // beside it when the active one shows the tree.
    const PANE* sorted = files ? active : active->otherPane;
    const LONG order = sorted && sorted->dirview ? sorted->dirview->sortOrder : -1;
    if (order >= 0 && order <= 3) {
        for (LONG k = 0; k < 4; ++k)
            SetMenuAttribute(static_cast<USHORT>(MENU_SORT_FIRST + k), MIA_CHECKED, k == order);
    }
}

namespace {

void Activate(HWND client, PANE* pane, BOOL active) {
    if (!active) {
        pane->quickSearchActive = 0;
        PaneUpdateStatus(pane);
        DrawBorderNow(client, FALSE);
        return;
    }
    if (pane != activePane) {
        PaneShowMenuStates(pane);
        inactivePane = activePane;
        activePane = pane;
        MakeCurrent(pane->dirview->path);
    }
    DrawBorderNow(client, TRUE);
}

// The row painter always draws the row (its answer is 1).
void DrawItem(PANE* pane, POWNERITEM item) {
    PaintFileRow(item);
    DIRVIEW* view = pane->dirview;
    if (!pane->sweepActive || view->mode != VIEW_FILES) return;
    LONG row = item->idItem;
    if (row < 0 || row >= view->count) return;
    FILEENTRY* entry = view->indexArray[row];
    if (entry->marked != pane->sweepMark)
        WinSendMsg(pane->list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(row)),
                   MPFROMSHORT(pane->sweepMark ? TRUE : FALSE));
    view->cursor = row;
    std::snprintf(view->cursorName, sizeof view->cursorName, "%s", entry->name);
}

void ListControl(HWND client, PANE* pane, USHORT code) {
    DIRVIEW* view = pane->dirview;
    if (code == LN_ENTER) {
        if (!pane->quickSearchActive) {
            OpenCurrentEntry(view);
            return;
        }
        pane->quickSearchActive = 0;
        PaneUpdateStatus(pane);
        FILEENTRY* entry = CurrentEntry(view);
        if (view->mode == VIEW_FILES && entry && EntryIsDirectory(entry)) OpenCurrentEntry(view);
        return;
    }
    if (code != LN_SELECT) return;
    if (view->mode == VIEW_TREE) {
        WinShowCursor(pane->list, FALSE);
        if (pane == activePane) WinStartTimer(anchorBlock, client, TREE_FOLLOW_TIMER, TREE_FOLLOW_MS);
        USHORT row = SHORT1FROMMR(
            WinSendMsg(pane->list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), nullptr));
        if (row == static_cast<USHORT>(LIT_NONE)) return;
        tree.cursor = row;
        TreePathOf(view->path);
        // The active pane's path is the process's current directory, as
        // activation makes it: names typed into the dialogs, which show
        // this path, are taken from here before the other pane follows.
        if (pane == activePane) MakeCurrent(view->path);
        PaneShowPath(pane, view->path);
    } else if (configRecord.extendedSelection && !PaneFilling()) {
        PaneSyncMarks(pane);
        PaneUpdateStatus(pane);
    }
}

// The list of a tree pane's drive choice: the other pane lists the
// directory under the tree cursor.
void FollowTree(PANE* other) {
    char path[DIRVIEW_PATH_BYTES];
    TreePathOf(path);
    if (std::strcmp(path, other->dirview->path) == 0) return;
    std::snprintf(other->dirview->path, sizeof other->dirview->path, "%s", path);
    ReadDirView(other->dirview);
    PaneFillList(other);
}

void DriveChosen(PANE* pane) {
    HWND box = pane->driveBox;
    char text[DIRVIEW_PATH_BYTES] = "";
    USHORT row = SHORT1FROMMR(
        WinSendMsg(box, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), nullptr));
    if (row == static_cast<USHORT>(LIT_NONE)) return;
    WinSendMsg(box, LM_QUERYITEMTEXT, MPFROM2SHORT(row, sizeof text), MPFROMP(text));
    char letter = text[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
    if (letter < 'A' || letter > 'Z') return;

    DIRVIEW* view = pane->dirview;
    char directory[261] = "";
    ULONG cb = sizeof directory;
    if (DosQueryCurrentDir(static_cast<ULONG>(letter - 'A' + 1), reinterpret_cast<PBYTE>(directory), &cb) !=
        NO_ERROR)
        directory[0] = '\0';
    const char* rest = directory[0] == '\\' ? directory + 1 : directory;
    std::snprintf(view->path, sizeof view->path, "%c:\\%s", letter, rest);
    MakeCurrent(view->path);
    RefreshView(view);
    if (view->mode == VIEW_TREE && inactivePane && inactivePane != pane) {
        char treePath[DIRVIEW_PATH_BYTES];
        TreePathOf(treePath);
        if (std::strcmp(treePath, inactivePane->dirview->path) != 0) FollowTree(inactivePane);
    }
    if (activePane) {
        MakeCurrent(activePane->dirview->path);
        WinSetFocus(HWND_DESKTOP, activePane->list);
    }
}

// The tree's selection has rested: the pane beside the tree lists the
// directory under the tree cursor. That is the other pane of the tree's
// own, whichever of the two the user has made active since.
void TreeFollowTimer(HWND client) {
    WinStopTimer(anchorBlock, client, TREE_FOLLOW_TIMER);
    PANE* treePane = PaneOfClient(client);
    if (!treePane || !treePane->dirview || treePane->dirview->mode != VIEW_TREE) return;
    PANE* beside = treePane->otherPane;
    if (!beside || !beside->dirview) return;
    char path[DIRVIEW_PATH_BYTES];
    TreePathOf(path);
    DIRVIEW* other = beside->dirview;
    if (std::strcmp(path, other->path) == 0) return;
    std::snprintf(other->path, sizeof other->path, "%s", path);
    MakeCurrent(path);
    ReadDirView(other);
    PaneFillList(beside);
    if (activePane && activePane->infoDialog) InfoLinesUpdate(activePane->infoDialog, activePane->dirview);
}

// The drive box shows the pane's drive and path again (when the user leaves
// it without choosing).
void ReselectPaneDrive(PANE* pane) {
    HWND box = pane->driveBox;
    char prefix[3] = {pane->dirview->path[0], ':', '\0'};
    USHORT found = SHORT1FROMMR(WinSendMsg(
        box, LM_SEARCHSTRING, MPFROM2SHORT(LSS_PREFIX, static_cast<USHORT>(LIT_FIRST)), MPFROMP(prefix)));
    if (found == static_cast<USHORT>(LIT_NONE)) return;
    USHORT selected = SHORT1FROMMR(
        WinSendMsg(box, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), nullptr));
    if (found != selected) WinSendMsg(box, LM_SELECTITEM, MPFROMSHORT(found), MPFROMSHORT(TRUE));
    // A dropped list was filled with the drives' plain directories: the box
    // shows the pane's path again as it stands, its filter and the short
    // form of a long path included.
    PaneShowPath(pane, pane->dirview->path);
}

// The panes' first reads at start-up. Both often show the same directory:
// the second pane's listing is then made from the first one's as it was
// just read, in the same message, so that nothing can come between the
// reading and the copy; its own first read then has nothing left to do.
std::vector<PANE*> firstReadPending;
std::vector<PANE*> firstReadMade;

bool Take(std::vector<PANE*>& panes, PANE* pane) {
    auto it = std::find(panes.begin(), panes.end(), pane);
    if (it == panes.end()) return false;
    panes.erase(it);
    return true;
}

void FirstRead(PANE* pane) {
    if (Take(firstReadMade, pane)) return;
    Take(firstReadPending, pane);
    ReadDirView(pane->dirview);
    PaneFillList(pane);
    PANE* other = pane->otherPane;
    if (other && other->list && other->dirview && ListsLike(other->dirview, pane->dirview) &&
        Take(firstReadPending, other)) {
        CopyDirView(other->dirview, pane->dirview);
        PaneFillList(other);
        firstReadMade.push_back(other);
    }
}

MRESULT PaintLine(HWND hwnd) {
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    PaintTextLine(hps, hwnd);
    WinEndPaint(hps);
    return nullptr;
}

}  // namespace

void PaneSetLayout(void (*layout)(HWND client, BOOL firstTime), void (*rebuildDriveBox)(PANE* pane)) {
    paneLayout = layout;
    rebuildDrives = rebuildDriveBox;
}

ULONG FontHeight(HWND hwnd) {
    FONTMETRICS fm{};
    HPS hps = WinGetPS(hwnd);
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    return static_cast<ULONG>(fm.lMaxAscender + fm.lMaxDescender);
}

MRESULT EXPENTRY PaneClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PANE* pane = PaneOfClient(hwnd);
    switch (msg) {
        case WM_CREATE:
            WinPostMsg(hwnd, WM_USER + PANE_MSG_CREATE_CHILDREN, nullptr, nullptr);
            return nullptr;
        case WM_USER + PANE_MSG_CREATE_CHILDREN:
            if (!pane) return nullptr;
            LayOut(hwnd, TRUE);
            Subclass(pane->list, PaneListProc, &listClassProc);
            Subclass(pane->driveBox, PaneDriveBoxProc, &driveBoxClassProc);
            Subclass(pane->summaryLine, PaneSummaryLineProc, &staticClassProc);
            Subclass(pane->statusLine, PaneStatusLineProc, &staticClassProc);
            Take(firstReadMade, pane);
            if (std::find(firstReadPending.begin(), firstReadPending.end(), pane) == firstReadPending.end())
                firstReadPending.push_back(pane);
            WinPostMsg(hwnd, WM_USER + PANE_MSG_FIRST_READ, nullptr, nullptr);
            if (leftPane.list) WinSetFocus(HWND_DESKTOP, leftPane.list);
            inactivePane = &rightPane;
            return nullptr;
        case WM_USER + PANE_MSG_FIRST_READ:
            if (pane && pane->dirview) FirstRead(pane);
            return nullptr;
        case WM_SIZE:
            if (pane && pane->list) LayOut(hwnd, FALSE);
            return nullptr;
        case WM_MEASUREITEM: {
            HWND control = WinWindowFromID(hwnd, SHORT1FROMMP(mp1));
            LONG h = static_cast<LONG>(FontHeight(control ? control : hwnd));
            if (pane) pane->rowHeight = h;
            return MRFROMLONG(static_cast<ULONG>(h));
        }
        case WM_DRAWITEM:
            if (pane && SHORT1FROMMP(mp1) == pane->paneId + PANE_LIST_OFFSET) {
                DrawItem(pane, static_cast<POWNERITEM>(PVOIDFROMMP(mp2)));
                return MRFROMLONG(TRUE);
            }
            break;
        case WM_SYSCOMMAND: return WinSendMsg(mainClient, msg, mp1, mp2);
        case WM_PAINT: {
            RECTL update;
            HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
            WinFillRect(hps, &update, SYSCLR_ENTRYFIELD);
            // Active while the focus is inside the pane, as WM_ACTIVATE
            // told it: a part repainted (after a pull-down over it closed,
            // the menu bar keeping the focus) matches what was drawn then.
            PaneDrawBorder(hps, hwnd, pane && WinIsChild(WinQueryFocus(HWND_DESKTOP), pane->frame));
            WinEndPaint(hps);
            return nullptr;
        }
        case WM_ACTIVATE:
            if (pane && pane->dirview) Activate(hwnd, pane, SHORT1FROMMP(mp1) != 0);
            return nullptr;
        case WM_TIMER:
            if (SHORT1FROMMP(mp1) == TREE_FOLLOW_TIMER) {
                TreeFollowTimer(hwnd);
                return nullptr;
            }
            if (SHORT1FROMMP(mp1) == PANE_FOLLOW_TIMER) {
                PaneFollowTimer(hwnd, pane);
                return nullptr;
            }
            break;
        case WM_DIRECTORYCHANGED: PaneDirectoryChanged(hwnd, pane); return nullptr;
        case WM_CONTROL: {
            if (!pane || !pane->dirview) break;
            USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
            if (id == pane->paneId + PANE_LIST_OFFSET) {
                ListControl(hwnd, pane, code);
            } else if (id == pane->paneId + PANE_DRIVEBOX_OFFSET) {
                if (code == CBN_SHOWLIST && rebuildDrives) rebuildDrives(pane);
                if (code == CBN_ENTER) DriveChosen(pane);
            }
            return nullptr;
        }
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY PaneFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_SYSCOMMAND && mainFrame) WinSendMsg(mainFrame, msg, mp1, mp2);
    return frameClassProc ? frameClassProc(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY PaneDriveBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PANE* pane = PaneOfList(hwnd);
    if (pane && pane->dirview) {
        if (msg == WM_FOCUSCHANGE) {
            if (SHORT1FROMMP(mp2)) {
                leftPane.quickSearchActive = 0;
                rightPane.quickSearchActive = 0;
                PaneUpdateStatus(&leftPane);
                PaneUpdateStatus(&rightPane);
            } else {
                ReselectPaneDrive(pane);
            }
        } else if (msg == WM_CHAR) {
            USHORT fs = SHORT1FROMMP(mp1), vk = SHORT2FROMMP(mp2);
            if (!(fs & KC_KEYUP) && (fs & KC_VIRTUALKEY) && (vk == VK_ESC || vk == VK_TAB)) {
                ReselectPaneDrive(pane);
                if (activePane) WinSetFocus(HWND_DESKTOP, activePane->list);
            }
        }
    }
    return driveBoxClassProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY PaneSummaryLineProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) return PaintLine(hwnd);
    return staticClassProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY PaneStatusLineProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) return PaintLine(hwnd);
    return staticClassProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY QuickSearchPopupProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_PAINT) return staticClassProc(hwnd, msg, mp1, mp2);
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    RECTL rect;
    WinQueryWindowRect(hwnd, &rect);
    WinFillRect(hps, &rect, SYSCLR_BUTTONMIDDLE);
    PaneDrawBorder(hps, hwnd, TRUE);
    rect.yTop -= 2;
    rect.xLeft += 8;
    rect.xRight -= 8;
    rect.yTop -= 4;
    rect.yBottom += 4;
    char text[QUICK_SEARCH_BYTES + 20];
    std::snprintf(text, sizeof text, "%s%s", textSearch, activePane ? activePane->quickSearchText : "");
    WinDrawText(hps, -1, text, &rect, SYSCLR_WINDOWTEXT, SYSCLR_BUTTONMIDDLE, DT_LEFT | DT_VCENTER);
    WinEndPaint(hps);
    return nullptr;
}
