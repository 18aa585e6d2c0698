// The main window: its client holds the two pane frames side by side, the
// divider between them that the user drags, and the bar of function-key
// buttons along the bottom. Also the layout of a pane's own children, the
// drive boxes' contents and the font height every layout measures with.
#include <cstring>

#include "records/records.h"
#include "findfiles/findfiles.h"
#include "dos/dos.h"
#include "fileops/progress.h"
#include "gpi/gpi.h"
#include "help/help.h"
#include "panes/pane_paint.h"
#include "panes/panes.h"
#include "pm/pm.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "shell/shell.h"

BOOL layoutSuspended = FALSE;

namespace {

constexpr USHORT FIRST_BUTTON_ID = 900;
constexpr ULONG BUTTON_TEXT_BYTES = 20;
constexpr ULONG KEYS_HELP_PANEL = 25000;

constexpr ULONG BUTTON_TEXTS[FUNCTION_KEY_BUTTONS] = {
    IDS_FKEY_VIEW,  IDS_FKEY_EDIT,   IDS_FKEY_COPY,  IDS_FKEY_MOVE, IDS_FKEY_DELETE,
    IDS_FKEY_MKDIR, IDS_FKEY_BYNAME, IDS_FKEY_BYEXT, IDS_FKEY_MENU, IDS_FKEY_FILTER};

// The divider strip of the last layout, and its drag.
RECTL dividerRect;
BOOL dividerDragging = FALSE;
RECTL trackingRect;
BOOL trackingShown = FALSE;

LONG AverageCharWidth(HWND hwnd) {
    FONTMETRICS fm{};
    HPS hps = WinGetPS(hwnd);
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    return fm.lAveCharWidth;
}

void EndActiveQuickSearch() {
    if (activePane) activePane->quickSearchActive = 0;
}

BOOL InDivider(MPARAM mp1) {
    POINTL p{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
    return WinPtInRect(anchorBlock, &dividerRect, &p);
}

// The tracking line of a divider drag: drawn over the panes, removed by
// repainting the rectangle it covered, panes included.
void EraseTrackingLine(HWND hwnd) {
    if (!trackingShown) return;
    WinInvalidateRect(hwnd, &trackingRect, TRUE);
    trackingShown = FALSE;
}

void DrawTrackingLine(HWND hwnd, LONG x) {
    EraseTrackingLine(hwnd);
    WinUpdateWindow(hwnd);
    RECTL client;
    WinQueryWindowRect(hwnd, &client);
    LONG paneHeight = leftPane.clientTop - leftPane.clientBottom;
    trackingRect = RECTL{x - 1, client.yTop - paneHeight, x + 1, client.yTop};
    HPS hps = WinGetPS(hwnd);
    WinDrawBorder(hps, &trackingRect, 3, 3, CLR_BLACK, CLR_BLACK, DB_STANDARD);
    WinReleasePS(hps);
    trackingShown = TRUE;
}

}  // namespace

ULONG LayoutMain(HWND client, LONG position) {
    WinEnableWindowUpdate(client, FALSE);
    RECTL rect;
    WinQueryWindowRect(client, &rect);
    LONG width = rect.xRight - rect.xLeft;
    LONG height = rect.yTop - rect.yBottom;

    configRecord.dividerPosition = static_cast<SHORT>(position);
    if (position != 0) {
        if (position > width - 4) position = width - 4;
        if (position < 8) position = 8;
    }
    LONG h = static_cast<LONG>(FontHeight(client));
    LONG a = AverageCharWidth(client);
    LONG bar = h * 3 / 2;
    LONG split = position != 0 ? position : width / 2;
    dividerRect = RECTL{split - 6, rect.yBottom, split + 2, rect.yTop};

    const ULONG place = SWP_ZORDER | SWP_SIZE | SWP_MOVE | SWP_SHOW;
    if (leftPane.frame)
        WinSetWindowPos(leftPane.frame, HWND_TOP, rect.xLeft, rect.yBottom + bar, split - 2, height - bar,
                        place);
    if (rightPane.frame)
        WinSetWindowPos(rightPane.frame, HWND_TOP, rect.xLeft + split, rect.yBottom + bar, width - split,
                        height - bar, place);
    RECTL barRect{rect.xLeft, rect.yBottom, rect.xRight, rect.yBottom + bar};
    LayoutButtons(client, &barRect, a, h);
    if (!layoutSuspended) WinEnableWindowUpdate(client, TRUE);
    return static_cast<ULONG>(width & 0xFFFF) | (static_cast<ULONG>(height & 0xFFFF) << 16);
}

void LayoutButtons(HWND client, const RECTL* bar, LONG averageWidth, LONG fontHeight) {
    const BOOL first =
        functionKeyButtons[0] == NULLHANDLE || !WinIsWindow(anchorBlock, functionKeyButtons[0]);
    LONG barWidth = bar->xRight - bar->xLeft;
    LONG n = FUNCTION_KEY_BUTTONS;
    LONG w = barWidth / 10;
    if (w < 10 * averageWidth) {
        w = 10 * averageWidth;
        n = w > 0 ? barWidth / w : 0;
        if (n != 0) w = barWidth / n;
    }
    LONG buttonHeight = fontHeight + fontHeight / 2;
    for (LONG i = 0; i < static_cast<LONG>(FUNCTION_KEY_BUTTONS); ++i) {
        LONG x = bar->xLeft + w * i;
        BOOL shown = i < n;
        if (first) {
            ULONG style = BS_PUSHBUTTON | BS_NOPOINTERFOCUS | (shown ? WS_VISIBLE : 0);
            functionKeyButtons[i] =
                WinCreateWindow(client, WC_BUTTON, "", style, x, bar->yBottom, w, buttonHeight, client,
                                HWND_TOP, FIRST_BUTTON_ID + static_cast<ULONG>(i), nullptr, nullptr);
        } else if (shown) {
            WinSetWindowPos(functionKeyButtons[i], NULLHANDLE, x, bar->yBottom, w, buttonHeight,
                            SWP_MOVE | SWP_SIZE | SWP_SHOW);
        } else {
            WinShowWindow(functionKeyButtons[i], FALSE);
        }
    }
    if (first) {
        for (ULONG i = 0; i < FUNCTION_KEY_BUTTONS; ++i) {
            char text[BUTTON_TEXT_BYTES];
            WinLoadString(anchorBlock, NULLHANDLE, BUTTON_TEXTS[i], sizeof text, text);
            WinSetWindowText(functionKeyButtons[i], text);
        }
    }
    functionKeyButtonsShown = static_cast<ULONG>(n);
}

void LayoutPane(HWND client, BOOL firstTime) {
    auto* pane = static_cast<PANE*>(WinQueryWindowPtr(client, 0));
    if (!pane) return;
    WinEnableWindowUpdate(client, FALSE);
    RECTL rect;
    WinQueryWindowRect(client, &rect);
    pane->clientLeft = rect.xLeft;
    pane->clientBottom = rect.yBottom;
    pane->clientRight = rect.xRight;
    pane->clientTop = rect.yTop;

    LONG h = static_cast<LONG>(FontHeight(client));
    LONG b = WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
    LONG line = h + 2 * b;
    WinInflateRect(anchorBlock, &rect, -4, -4);
    LONG cx = rect.xRight - rect.xLeft;
    LONG cy = rect.yTop - rect.yBottom;

    const BOOL firstStyle = configRecord.style == STYLE_FIRST;
    LONG listY = firstStyle ? rect.yBottom + line : rect.yBottom;
    LONG listHeight = firstStyle ? cy - 2 * line - 2 : cy - line - 2;
    LONG listTop = listY + listHeight;

    // The drive box: its entry part at the top, the list dropping below it.
    LONG boxY = listTop - 4 * line + 2;
    if (firstTime) {
        pane->driveBox = WinCreateWindow(client, WC_COMBOBOX, "", CBS_DROPDOWNLIST | WS_VISIBLE,
                                         rect.xLeft - 1, boxY, cx + 1, 5 * line, client, HWND_TOP,
                                         pane->paneId + PANE_DRIVEBOX_OFFSET, nullptr, nullptr);
        FillDriveBox(pane->driveBox, pane, TRUE);
    } else {
        WinSetWindowPos(pane->driveBox, NULLHANDLE, rect.xLeft - 1, boxY, cx + 1, 5 * line,
                        SWP_MOVE | SWP_SIZE);
    }

    if (firstTime) {
        ULONG style = WS_VISIBLE | WS_TABSTOP | LS_MULTIPLESEL | LS_OWNERDRAW | LS_NOADJUSTPOS;
        pane->list = WinCreateWindow(client, WC_LISTBOX, "", style, rect.xLeft, listY, cx, listHeight, client,
                                     HWND_TOP, pane->paneId + PANE_LIST_OFFSET, nullptr, nullptr);
    } else {
        WinSetWindowPos(pane->list, NULLHANDLE, rect.xLeft, listY, cx, listHeight, SWP_MOVE | SWP_SIZE);
    }
    pane->rowHeight = h > 0 ? h : 1;
    pane->visibleRows = (listHeight - 2) / pane->rowHeight;
    pane->rowRemainder = (listHeight - 2) % pane->rowHeight;

    const ULONG lineStyle = SS_TEXT | DT_CENTER | DT_VCENTER | WS_VISIBLE;
    if (firstTime) {
        pane->statusLine =
            WinCreateWindow(client, WC_STATIC, "", lineStyle, rect.xLeft, rect.yBottom, cx, line, client,
                            HWND_TOP, pane->paneId + PANE_STATUS_OFFSET, nullptr, nullptr);
        pane->summaryLine =
            WinCreateWindow(client, WC_STATIC, "", lineStyle, rect.xLeft, listTop + 2, cx - 1, line - 2,
                            client, HWND_TOP, pane->paneId + PANE_DRIVEBOX_OFFSET, nullptr, nullptr);
    } else {
        WinSetWindowPos(pane->statusLine, NULLHANDLE, rect.xLeft, rect.yBottom, cx, line,
                        SWP_MOVE | SWP_SIZE);
        WinSetWindowPos(pane->summaryLine, NULLHANDLE, rect.xLeft, listTop + 2, cx - 1, line - 2,
                        SWP_MOVE | SWP_SIZE);
    }
    WinShowWindow(pane->statusLine, firstStyle);

    if (pane->summaryMode) {
        WinShowWindow(pane->driveBox, FALSE);
        WinShowWindow(pane->summaryLine, TRUE);
    } else {
        if (pane->dirview) PaneShowPath(pane, pane->dirview->path);
        WinShowWindow(pane->driveBox, TRUE);
        WinShowWindow(pane->summaryLine, FALSE);
    }
    if (!layoutSuspended) WinShowWindow(client, TRUE);
}

void FillDriveBox(HWND box, PANE* pane, BOOL withDirectories) {
    for (ULONG d = 0; d < DRIVE_COUNT; ++d) {
        if (driveTable[d] != DRIVE_PRESENT && driveTable[d] != DRIVE_EXCLUDED) continue;
        char item[3 + 258 + 1] = {static_cast<char>('A' + d), ':', '\\', '\0'};
        if (withDirectories && d >= 2 && driveTable[d] == DRIVE_PRESENT) {
            char dir[258] = "";
            ULONG cb = sizeof dir;
            if (DosQueryCurrentDir(d + 1, reinterpret_cast<PBYTE>(dir), &cb) == NO_ERROR) {
                const char* rest = dir[0] == '\\' ? dir + 1 : dir;
                std::strncat(item, rest, sizeof item - std::strlen(item) - 1);
            }
        }
        WinSendMsg(box, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(item));
    }
    if (!pane || !pane->dirview) return;
    char prefix[3] = {pane->dirview->path[0], ':', '\0'};
    SHORT found = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(
        box, LM_SEARCHSTRING, MPFROM2SHORT(LSS_PREFIX, static_cast<USHORT>(LIT_FIRST)), MPFROMP(prefix))));
    if (found >= 0)
        WinSendMsg(box, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(found)), MPFROMSHORT(TRUE));
}

void RebuildDriveBox(PANE* pane) {
    if (!pane || !pane->driveBox) return;
    WinSendMsg(pane->driveBox, LM_DELETEALL, nullptr, nullptr);
    ProbeDrives();
    FillDriveBox(pane->driveBox, pane, TRUE);
}

MRESULT EXPENTRY MainClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_SIZE: LayoutMain(hwnd, configRecord.dividerPosition); break;
        case WM_COMMAND:
            EndActiveQuickSearch();
            if (activePane) {
                PaneUpdateStatus(activePane);
                DispatchCommand(SHORT1FROMMP(mp1), activePane->dirview);
            }
            break;
        case HM_QUERY_KEYS_HELP: return MRFROMLONG(KEYS_HELP_PANEL);
        case WM_SAVEAPPLICATION: StoreWindowPlacement(); break;
        case WM_CLOSE:
            if (ConfirmExit() != 6) return MRFROMLONG(1);
            // The search thread ends its search and its loop; shutdown
            // waits for it.
            if (HWND finder = findObjectWindow.load()) WinPostMsg(finder, WM_CLOSE, nullptr, nullptr);
            StoreWindowPlacement();
            break;
        case WM_PAINT: {
            RECTL update;
            HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
            WinFillRect(hps, &update, SYSCLR_ENTRYFIELD);
            WinFillRect(hps, &dividerRect, SYSCLR_INACTIVEBORDER);
            WinEndPaint(hps);
            return nullptr;
        }
        case WM_BUTTON1DOWN:
            EndActiveQuickSearch();
            if (InDivider(mp1)) {
                WinSetCapture(HWND_DESKTOP, hwnd);
                dividerDragging = TRUE;
            }
            break;
        case WM_MOUSEMOVE:
            if (InDivider(mp1)) WinSetPointer(HWND_DESKTOP, sizePointer);
            if (dividerDragging) {
                WinSetPointer(HWND_DESKTOP, sizePointer);
                DrawTrackingLine(hwnd, static_cast<SHORT>(SHORT1FROMMP(mp1)));
            }
            return nullptr;
        case WM_BUTTON1UP:
            if (dividerDragging) {
                EraseTrackingLine(hwnd);
                LayoutMain(hwnd, static_cast<SHORT>(SHORT1FROMMP(mp1)));
                WinSetPointer(HWND_DESKTOP, arrowPointer);
                WinSetCapture(HWND_DESKTOP, NULLHANDLE);
                dividerDragging = FALSE;
            }
            break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

RECTL DividerRect() {
    return dividerRect;
}
