// The list window of a pane (subclass of the list box): the mouse sweep
// that gives every row passed the state of the first one, the keys of the
// file list and the tree, and the quick search typed into a pane.
#include <cstdio>
#include <cstring>

#include "dirlist/sort_marks.h"
#include "dragdrop/dragdrop.h"
#include "panes/pane_paint.h"
#include "panes/panes.h"
#include "panes/panes_internal.h"
#include "settings/config.h"
#include "tree/tree.h"

// Handles the messages of a pane's list window before the list box class sees them. PaneListProc
// finds the pane and either acts on a message and ends it there, or lets it run on to the class
// procedure. Keys go through Keys to VirtualKey, whose cases mostly finish in CommonEnding. The
// sweep and the quick search keep their state in the PANE, while the tree's cursor is global. This
// height is stored at button down because the start of a selection reads it from here and not from
// its own message.
SHORT lastPointerHeight;

namespace {

constexpr UCHAR SCAN_BACKSLASH = 0x2B;
constexpr UCHAR SCAN_SLASH = 0x35;
constexpr UCHAR SCAN_GREY_MINUS = 0x4A;
constexpr UCHAR SCAN_GREY_PLUS = 0x4E;
constexpr USHORT COMMAND_SELECT = 211;
constexpr USHORT COMMAND_DESELECT = 212;
constexpr USHORT INFO_DIALOG_FOCUS_ID = 2;

// The cast restores the sign: a pointer 3 below the window's bottom edge arrives as 65533 and must
// count as -3.
SHORT PointerHeight(MPARAM mp1) {
    return static_cast<SHORT>(SHORT2FROMMP(mp1));
}

// The test for zero is needed because strchr also finds the terminator of its string, which would
// accept a key without a character.
BOOL QuickSearchCharacter(USHORT ch) {
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) return TRUE;
    return ch != 0 && std::strchr("._!-$# ", ch) != nullptr;
}

void SelectRow(HWND list, LONG row, ULONG state) {
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(row)), MPFROMSHORT(state ? TRUE : FALSE));
}

// A sweep carried to the row at the height: the sweep's state, the cursor.
void SweepTo(HWND list, PANE* pane, SHORT y) {
    DIRVIEW* view = pane->dirview;
    LONG row = PaneRowAtHeight(list, pane, y);
    if (row < 0 || row >= view->count) return;
    FILEENTRY* entry = view->indexArray[row];
    // Rows that already have the sweep's state are left alone, so moving about within one row
    // sends the list box no repeated selections.
    if (entry->marked != pane->sweepMark) SelectRow(list, row, pane->sweepMark);
    view->cursor = row;
    // The name is kept beside the index and has to change with it.
    std::snprintf(view->cursorName, sizeof view->cursorName, "%s", entry->name);
}

// The row at a height, or -1 in the empty area below the last row.
LONG RowUnderPointer(HWND list, PANE* pane, SHORT y) {
    LONG top = SHORT1FROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, nullptr, nullptr));
    // A row height not yet set counts as 1, which avoids a division by zero.
    LONG h = pane->rowHeight > 0 ? pane->rowHeight : 1;
    RECTL rect;
    WinQueryWindowRect(list, &rect);
    // Heights grow upwards, so rows are counted down from the top edge. With yTop 200, rows 20
    // high and y 139 this gives 60 / 20 = 3; with top row 10 that is row 13, which in a list of 13
    // entries lies below the last one and returns -1.
    LONG fromTop = (rect.yTop - 1 - y) / h;
    if (y < rect.yTop - 1 && top + fromTop >= pane->dirview->count) return -1;
    return PaneRowAtHeight(list, pane, y);
}

void QuickSearchType(HWND list, PANE* pane, char ch) {
    if (!pane->quickSearchActive) PaneBeginQuickSearch(pane);
    // The copy is made after a new search has cleared its text, so a first character without a
    // match goes back to an empty text.
    char before[QUICK_SEARCH_BYTES];
    std::memcpy(before, pane->quickSearchText, sizeof before);
    size_t length = std::strlen(pane->quickSearchText);
    // A full text has its last character replaced: the new one lands at QUICK_SEARCH_BYTES - 2 and
    // the terminator in the final byte.
    if (length >= QUICK_SEARCH_BYTES - 1) length = QUICK_SEARCH_BYTES - 2;
    pane->quickSearchText[length] = ch;
    pane->quickSearchText[length + 1] = '\0';
    // A result of -1 takes the typed character back, so the text stays at the last one that was
    // accepted.
    if (PaneQuickSearchStep(list, pane, QUICK_SEARCH_FIRST) == -1)
        std::memcpy(pane->quickSearchText, before, sizeof before);
    PaneUpdateStatus(pane);
}

MRESULT ClassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return listClassProc(hwnd, msg, mp1, mp2);
}

// The ending that the cursor keys share: the status, then the tree's
// selection follows its cursor, or the list box moves its own cursor.
MRESULT CommonEnding(HWND hwnd, PANE* pane, MPARAM mp1, MPARAM mp2) {
    PaneUpdateStatus(pane);
    if (pane->dirview->mode == VIEW_TREE) {
        if (tree.cursor >= 0) SelectRow(hwnd, tree.cursor, TRUE);
        WinShowCursor(hwnd, FALSE);
        return MRFROMLONG(1);
    }
    MRESULT result = ClassProc(hwnd, WM_CHAR, mp1, mp2);
    // One cursor: where the list box moved its own (a cursor key with
    // Shift, Ctrl or Alt), the pane's follows, so that the row shown is the
    // row the commands act on.
    DIRVIEW* view = pane->dirview;
    const LONG shown = static_cast<SHORT>(SHORT1FROMMR(
        WinSendMsg(hwnd, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_CURSOR)), nullptr)));
    if (shown >= 0 && shown < view->count && shown != view->cursor) {
        view->cursor = shown;
        PaneUpdateStatus(pane);
    }
    if (configRecord.extendedSelection && WinQueryFocus(HWND_DESKTOP) == hwnd) {
        WinSetFocus(HWND_DESKTOP, pane->client);
        WinSetFocus(HWND_DESKTOP, hwnd);
        WinShowCursor(hwnd, TRUE);
    }
    return result;
}

// Cases that break end in CommonEnding, which in a file list also hands the key to the list box;
// cases that return keep the key from it. Cursor keys with Shift, Ctrl or Alt break before
// changing anything here. A key not listed clears handled, and Keys then passes it to the class.
MRESULT VirtualKey(HWND hwnd, PANE* pane, MPARAM mp1, MPARAM mp2, BOOL* handled) {
    *handled = TRUE;
    DIRVIEW* view = pane->dirview;
    const BOOL treeMode = view->mode == VIEW_TREE;
    // The pointer lets the cursor cases below serve both the tree and the file list.
    LONG* cursor = treeMode ? &tree.cursor : &view->cursor;
    const LONG count = treeMode ? tree.count : view->count;
    const LONG visible = pane->visibleRows > 0 ? pane->visibleRows : 1;
    const USHORT fs = SHORT1FROMMP(mp1);
    const USHORT vk = SHORT2FROMMP(mp2);
    const BOOL plain = !(fs & (KC_SHIFT | KC_CTRL | KC_ALT));
    switch (vk) {
        case VK_INSERT:
            if (treeMode) break;
            pane->quickSearchActive = 0;
            if (view->cursor >= 0 && view->cursor < view->count) {
                // Insert flips the row's mark and steps down, except on the last row, where the
                // cursor stays.
                SelectRow(hwnd, view->cursor, !view->indexArray[view->cursor]->marked);
                if (view->cursor < view->count - 1) PaneSetCursor(hwnd, view->cursor + 1, pane);
            }
            PaneUpdateStatus(pane);
            return MRFROMLONG(1);
        case VK_UP:
            if (!plain) break;
            if (pane->quickSearchActive) {
                PaneQuickSearchStep(hwnd, pane, QUICK_SEARCH_PREVIOUS);
                PaneUpdateStatus(pane);
                return MRFROMLONG(1);
            }
            if (*cursor > 0) --*cursor;
            break;
        case VK_DOWN:
            if (!plain) break;
            if (pane->quickSearchActive) {
                PaneQuickSearchStep(hwnd, pane, QUICK_SEARCH_NEXT);
                PaneUpdateStatus(pane);
                return MRFROMLONG(1);
            }
            if (*cursor < count - 1) ++*cursor;
            {
                // Scrolls just far enough to show the cursor. With 10 visible rows, top 5 and
                // cursor 15, the distance 10 exceeds 9 and the top becomes 6, which puts row 15
                // last.
                LONG top = SHORT1FROMMR(WinSendMsg(hwnd, LM_QUERYTOPINDEX, nullptr, nullptr));
                if (*cursor - top > visible - 1)
                    WinSendMsg(hwnd, LM_SETTOPINDEX, MPFROMSHORT(static_cast<USHORT>(*cursor - visible + 1)),
                               nullptr);
            }
            break;
        // One row of the old page stays in view: with 10 visible rows the cursor goes from 25 to
        // 16, and from 9 or less to 0.
        case VK_PAGEUP:
            if (!plain) break;
            pane->quickSearchActive = 0;
            *cursor = *cursor <= visible - 1 ? 0 : *cursor - (visible - 1);
            break;
        case VK_PAGEDOWN: {
            if (!plain) break;
            pane->quickSearchActive = 0;
            // A partly shown row counts as a whole one if more than 2 units of it are left. With
            // 10 visible rows the cursor goes from 0 to 10 in that case, otherwise to 9.
            LONG step = visible + (pane->rowRemainder > 2 ? 1 : 0);
            LONG target = *cursor + step - 1;
            if (target > count - 1) target = count - 1;
            // In an empty list the target is -1 and the cursor is not set.
            if (target >= 0) PaneSetCursor(hwnd, target, pane);
            return MRFROMLONG(1);
        }
        case VK_HOME:
            if (!plain) break;
            pane->quickSearchActive = 0;
            if (count > 0) PaneSetCursor(hwnd, 0, pane);
            break;
        case VK_END:
            if (!plain) break;
            pane->quickSearchActive = 0;
            if (count > 0) PaneSetCursor(hwnd, count - 1, pane);
            break;
        case VK_TAB:
        case VK_BACKTAB: {
            pane->quickSearchActive = 0;
            HWND target = inactivePane ? inactivePane->list : NULLHANDLE;
            // Ctrl+Tab prefers the active pane's open Information dialog; without the dialog or
            // its button, the other pane's list is still the target.
            if ((fs & KC_CTRL) && activePane && activePane->infoDialog) {
                HWND button = WinWindowFromID(activePane->infoDialog, INFO_DIALOG_FOCUS_ID);
                if (button) target = button;
            }
            if (target) WinSetFocus(HWND_DESKTOP, target);
            break;
        }
        case VK_BACKSPACE:
            if (pane->quickSearchActive) {
                size_t length = std::strlen(pane->quickSearchText);
                // Shortening the text does not search again, so the cursor stays on its row, and
                // the search remains active even when the text is empty.
                if (length > 0) pane->quickSearchText[length - 1] = '\0';
                PaneUpdateStatus(pane);
            }
            break;
        case VK_ESC: pane->quickSearchActive = 0; break;
        // Space comes in as a virtual key and never reaches the character branch of Keys, so a
        // running search has to take it here. It does not start a search.
        case VK_SPACE:
            if (pane->quickSearchActive) {
                QuickSearchType(hwnd, pane, ' ');
                return MRFROMLONG(1);
            }
            break;
        default: *handled = FALSE; return nullptr;
    }
    return CommonEnding(hwnd, pane, mp1, mp2);
}

MRESULT Keys(HWND hwnd, PANE* pane, MPARAM mp1, MPARAM mp2) {
    const USHORT fs = SHORT1FROMMP(mp1);
    const UCHAR scan = CHAR4FROMMP(mp1);
    const USHORT ch = SHORT1FROMMP(mp2);
    DIRVIEW* view = pane->dirview;
    // Releases go straight to the class, so that one key stroke does not act twice.
    if (fs & KC_KEYUP) return ClassProc(hwnd, WM_CHAR, mp1, mp2);
    // These two are recognized by scan code and come before the virtual key and character
    // branches. They apply to file lists only.
    if (view->mode == VIEW_FILES && (fs & KC_CTRL) && (fs & KC_SCANCODE) && scan) {
        if (scan == SCAN_BACKSLASH) {
            UnmarkAll(view);
            return MRFROMLONG(1);
        }
        if (scan == SCAN_SLASH) {
            MarkAllFiles(view);
            return MRFROMLONG(1);
        }
    }
    if (fs & KC_VIRTUALKEY) {
        BOOL handled;
        MRESULT result = VirtualKey(hwnd, pane, mp1, mp2, &handled);
        if (handled) return result;
        return ClassProc(hwnd, WM_CHAR, mp1, mp2);
    }
    // This must stand before the character test: minus is also a quick search character, and the
    // grey key would otherwise be typed into a search.
    if (fs & KC_SCANCODE) {
        if (scan == SCAN_GREY_MINUS || scan == SCAN_GREY_PLUS) {
            USHORT command = scan == SCAN_GREY_MINUS ? COMMAND_DESELECT : COMMAND_SELECT;
            WinPostMsg(mainClient, WM_COMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
            return MRFROMLONG(1);
        }
    }
    if ((fs & KC_CHAR) && QuickSearchCharacter(ch)) {
        // With Alt or Ctrl held, a letter is left to the list box and does not start a search.
        if (fs & (KC_ALT | KC_CTRL)) return ClassProc(hwnd, WM_CHAR, mp1, mp2);
        QuickSearchType(hwnd, pane, static_cast<char>(ch));
        return MRFROMLONG(1);
    }
    PaneUpdateStatus(pane);
    return ClassProc(hwnd, WM_CHAR, mp1, mp2);
}

}  // namespace

void PaneBeginQuickSearch(PANE* pane) {
    pane->quickSearchActive = 1;
    DIRVIEW* view = pane->dirview;
    LONG start = view->mode == VIEW_TREE ? tree.cursor : view->cursor;
    // A cursor of -1, meaning no row, starts the search at row 0.
    pane->quickSearchStart = start > 0 ? start : 0;
    pane->quickSearchMatch = pane->quickSearchStart;
    pane->quickSearchText[0] = '\0';
    // An existing popup is used again; only the search state above starts afresh.
    if (pane->quickSearchPopup) return;

    LONG row = pane->rowHeight > 0 ? pane->rowHeight : 1;
    LONG clientWidth = pane->clientRight - pane->clientLeft;
    POINTL origin{pane->clientLeft, pane->clientBottom};
    // The popup is a child of the main client window, so the pane's corner has to be converted to
    // that window's coordinates.
    WinMapWindowPoints(pane->client, mainClient, &origin, 1);
    // Six row heights narrower than the pane, at least seven wide, but no wider than the pane.
    // With rows of 20, a pane of 400 gives 280 set in by 60, a pane of 200 gives 140 set in by 30,
    // and a pane of 100 is filled completely.
    LONG width = clientWidth - 6 * row;
    if (width < 7 * row) width = 7 * row;
    LONG x = origin.x + (clientWidth - width) / 2;
    if (clientWidth < width) {
        width = clientWidth;
        x = origin.x;
    }
    pane->quickSearchPopup = WinCreateWindow(mainClient, WC_STATIC, "",
                                             SS_TEXT | DT_LEFT | DT_VCENTER | WS_VISIBLE | WS_CLIPSIBLINGS, x,
                                             origin.y - row, width, row + 10, mainClient, HWND_TOP,
                                             pane->paneId + PANE_POPUP_OFFSET, nullptr, nullptr);
    if (pane->quickSearchPopup) {
        PFNWP old = WinSubclassWindow(pane->quickSearchPopup, QuickSearchPopupProc);
        if (!staticClassProc) staticClassProc = old;
    }
}

MRESULT EXPENTRY PaneListProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PANE* pane = PaneOfList(hwnd);
    // Until the window has a pane with a view, its messages get the plain list box treatment; the
    // code below relies on both.
    if (!pane || !pane->dirview) return ClassProc(hwnd, msg, mp1, mp2);
    DIRVIEW* view = pane->dirview;
    const BOOL files = view->mode == VIEW_FILES;
    if (!files) WinShowCursor(hwnd, FALSE);
    switch (msg) {
        case WM_BUTTON1DOWN:
            lastPointerHeight = PointerHeight(mp1);
            pane->quickSearchActive = 0;
            PaneUpdateStatus(pane);
            break;
        case WM_BEGINSELECT:
            if (files && view->count > 0) {
                LONG row = RowUnderPointer(hwnd, pane, lastPointerHeight);
                // A selection begun in the empty area below the rows starts no sweep, since there
                // is no first row to take the state from.
                if (row >= 0) {
                    pane->sweepMark = view->indexArray[row]->marked;
                    pane->sweepActive = 1;
                }
                PaneUpdateStatus(pane);
            }
            break;
        case WM_MOUSEMOVE:
            if (files && pane->sweepActive) {
                lastPointerHeight = PointerHeight(mp1);
                SweepTo(hwnd, pane, lastPointerHeight);
            }
            break;
        case WM_BUTTON1UP:
        case WM_ENDSELECT:
            lastPointerHeight = PointerHeight(mp1);
            if (files) {
                pane->sweepActive = 0;
                PaneUpdateStatus(pane);
                // The sweep is already over here; the cursor is set to the row where the button
                // was released, and an empty list is left out.
                if (configRecord.extendedSelection && view->count > 0)
                    view->cursor = PaneRowAtHeight(hwnd, pane, lastPointerHeight);
            }
            break;
        case WM_CHAR: return Keys(hwnd, pane, mp1, mp2);
        // Drag and drop.
        case WM_BEGINDRAG: return MRFROMLONG(DragStart(hwnd) ? 0 : 1);
        case DM_DRAGOVER: return DragOver(hwnd, static_cast<PDRAGINFO>(PVOIDFROMMP(mp1)));
        // Unlike the other drag messages, this one also goes on to the class procedure.
        case DM_DRAGLEAVE: DragLeave(hwnd, static_cast<PDRAGINFO>(PVOIDFROMMP(mp1))); break;
        case DM_DROP: DropFiles(hwnd, static_cast<PDRAGINFO>(PVOIDFROMMP(mp1))); return nullptr;
    }
    return ClassProc(hwnd, msg, mp1, mp2);
}
