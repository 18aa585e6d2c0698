// The Find Files dialog (9060): pattern and drive, Find and Stop, the hits
// as owner-drawn lines under their directory headings, and Go To, Run and
// View on the chosen line.
#include <cstdio>
#include <cstring>

#include "records/records.h"
#include "navigation/navigation.h"
#include "dos/dos.h"
#include "fscalls/fs_layer.h"
#include "findfiles/findfiles.h"
#include "gpi/gpi.h"
#include "launch/launch.h"
#include "pathutil/pathutil.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "msgbox/msgbox.h"
#include "viewer/viewer.h"

namespace {

// Item handles of the lines.
constexpr LHANDLE LINE_FILE = 1;
constexpr LHANDLE LINE_HEADING = 2;

// Posted to itself at creation: the buttons that need a chosen line start
// disabled.
constexpr ULONG WM_FIND_START = WM_USER + 6;

// The list box of the open dialog.
HWND findList = NULLHANDLE;
// The kind of the line being inserted (0 file, 1 heading): its item handle
// is set only after the insertion, and a row may be drawn before that.
LONG insertingKind = 0;
// The folder picture of the headings and its mask, loaded on first use.
HBITMAP folderBitmap = NULLHANDLE;
HBITMAP folderMask = NULLHANDLE;

constexpr ULONG LINE_TEXT_BYTES = 261;

LONG SelectedLine() {
    const SHORT line = SHORT1FROMMR(WinSendMsg(findList, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr));
    return line == LIT_NONE ? -1 : static_cast<LONG>(static_cast<USHORT>(line));
}

LHANDLE LineHandle(LONG line) {
    return reinterpret_cast<LHANDLE>(PVOIDFROMMR(
        WinSendMsg(findList, LM_QUERYITEMHANDLE, MPFROMSHORT(static_cast<USHORT>(line)), nullptr)));
}

void LineText(LONG line, char* text, SHORT limit) {
    text[0] = '\0';
    WinSendMsg(findList, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(line), limit), MPFROMP(text));
}

// The heading a line belongs to: the line itself when it is a heading,
// else the nearest heading above it. -1 when there is none.
LONG HeadingOf(LONG line) {
    while (line >= 0 && LineHandle(line) != LINE_HEADING) --line;
    return line;
}

// The full path of the chosen line (the heading joined with the file name
// for a file) into path (PATH_BUFFER_BYTES); its kind into *isFile.
// false when no line is chosen.
bool ChosenPath(char* path, bool* isFile) {
    const LONG line = SelectedLine();
    if (line < 0) return false;
    const LONG heading = HeadingOf(line);
    if (heading < 0) return false;
    // The whole heading: a directory path may be longer than a pattern,
    // and a cut one would name another directory.
    const LONG length = SHORT1FROMMR(
        WinSendMsg(findList, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(static_cast<USHORT>(heading)), nullptr));
    if (length < 0 || length >= static_cast<LONG>(PATH_BUFFER_BYTES)) return false;
    LineText(heading, path, static_cast<SHORT>(PATH_BUFFER_BYTES));
    *isFile = LineHandle(line) != LINE_HEADING;
    if (*isFile) {
        char name[LINE_TEXT_BYTES];
        LineText(line, name, sizeof name);
        if (!PathAppend(path, name)) return false;
    }
    return true;
}

void EnableLineButtons(HWND hwnd, BOOL goTo, BOOL file) {
    WinEnableControl(hwnd, IDC_FF_GOTO, goTo);
    WinEnableControl(hwnd, IDC_FF_RUN, file);
    WinEnableControl(hwnd, IDC_FF_VIEW, file);
}

// The pane Go To shows the hit in: the pane the View-menu commands address,
// or the other one when that shows the tree.
PANE* (*targetPaneOf)();

PANE* GoToPane() {
    PANE* pane = targetPaneOf ? targetPaneOf() : activePane;
    if (pane && pane->dirview && pane->dirview->mode == VIEW_TREE) pane = pane->otherPane;
    return pane;
}

// The drives a search can go through, the drive of the view's path chosen.
void FillDriveList(HWND hwnd, const DIRVIEW* view) {
    HWND drives = WinWindowFromID(hwnd, IDC_FF_DRIVE);
    for (ULONG i = 0; i < DRIVE_COUNT; ++i) {
        if (driveTable[i] != DRIVE_EXCLUDED && driveTable[i] != DRIVE_PRESENT) continue;
        const char entry[4] = {static_cast<char>('A' + i), ':', '\\', '\0'};
        WinSendMsg(drives, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(entry));
    }
    if (!view || !view->path[0]) return;
    const char prefix[3] = {view->path[0], ':', '\0'};
    const SHORT found = SHORT1FROMMR(WinSendMsg(
        drives, LM_SEARCHSTRING, MPFROM2SHORT(LSS_PREFIX, static_cast<USHORT>(LIT_FIRST)), MPFROMP(prefix)));
    if (found >= 0)
        WinSendMsg(drives, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(found)), MPFROMLONG(TRUE));
}

// Closing, by the Close button, WM_CLOSE or a Close click seen while lines
// arrive: a running search stops at its next entry without a completion
// message.
void CloseFindFiles(HWND hwnd) {
    findSearching.store(0);
    findCancelled.store(1);
    ++findSerial;
    WinSetDlgItemText(hwnd, IDC_FF_FIND, textFind);
    WinDismissDlg(hwnd, DID_CANCEL);
    if (findDialog.load() == hwnd) findDialog.store(NULLHANDLE);
    // A viewer opened from here stays open: it goes to the main window.
    if (viewerRecord.inUse && viewerRecord.hwnd && WinQueryWindow(viewerRecord.hwnd, QW_OWNER) == hwnd)
        WinSetOwner(viewerRecord.hwnd, mainFrame);
    findList = NULLHANDLE;
    WinDestroyWindow(hwnd);
}

void StartOrStop(HWND hwnd) {
    if (findSearching.load()) {
        findCancelled.store(1);
        findSearching.store(0);
        ++findSerial;
        WinSetDlgItemText(hwnd, IDC_FF_FIND, textFind);
        return;
    }
    auto* request = new FINDREQUEST{};
    request->serial = ++findSerial;
    findSearching.store(1);
    findCancelled.store(0);
    WinSetDlgItemText(hwnd, IDC_FF_FIND, textStop);
    WinSendMsg(findList, LM_DELETEALL, nullptr, nullptr);
    EnableLineButtons(hwnd, FALSE, FALSE);
    WinQueryDlgItemText(hwnd, IDC_FF_PATTERN, sizeof request->pattern, request->pattern);
    WinQueryDlgItemText(hwnd, IDC_FF_DRIVE, sizeof request->drive, request->drive);
    const HWND object = findObjectWindow.load();
    if (!object || !WinPostMsg(object, FindRequest, MPFROMP(request->pattern), MPFROMP(request->drive))) {
        // No search thread: nothing runs, the button reads "Find" again.
        delete request;
        findSearching.store(0);
        WinSetDlgItemText(hwnd, IDC_FF_FIND, textFind);
    }
}

// A line from the search thread. Lines of a search that is no longer the
// current one (stopped, or followed by a new Find) are dropped.
MRESULT AddLine(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (static_cast<ULONG>(LONGFROMMP(mp2)) != findSerial.load() || !findList)
        return MRFROMLONG(FIND_LINE_ADDED);
    const LONG count =
        static_cast<LONG>(LONGFROMMR(WinSendMsg(findList, LM_QUERYITEMCOUNT, nullptr, nullptr)));
    if (count >= FIND_MAX_LINES) return MRFROMLONG(FIND_LIST_FULL);
    insertingKind = msg == FindAddDir ? 1 : 0;
    const USHORT at =
        SHORT1FROMMR(WinSendMsg(findList, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(count)), mp1));
    // LIT_MEMERROR or LIT_ERROR: the list takes no more lines.
    if (at >= 0xFFF0) return MRFROMLONG(FIND_LIST_FULL);
    WinSendMsg(findList, LM_SETITEMHANDLE, MPFROMSHORT(at),
               MPFROMP(reinterpret_cast<PVOID>(msg == FindAddDir ? LINE_HEADING : LINE_FILE)));
    // Hits may arrive faster than the queue empties: a press on Close that
    // waits in the queue is acted on now.
    QMSG pending;
    if (WinPeekMsg(anchorBlock, &pending, hwnd, WM_BUTTON1DOWN, WM_BUTTON1DOWN, PM_NOREMOVE) &&
        pending.hwnd == WinWindowFromID(hwnd, DID_CANCEL)) {
        CloseFindFiles(hwnd);
        return MRFROMLONG(FIND_LINE_ADDED);
    }
    return MRFROMLONG(count + 1 >= FIND_MAX_LINES ? FIND_LIST_FULL : FIND_LINE_ADDED);
}

// The end of a search, on this thread. Only the current search ends here:
// one that was stopped has already been ended by Stop.
void SearchEnded(HWND hwnd, ULONG serial, ULONG ranToEnd) {
    if (serial != findSerial.load() || !findSearching.load()) return;
    findSearching.store(0);
    if (ranToEnd && !findCancelled.load()) InfoBox(hwnd, IDMSG_FIND_FINISHED);
    findCancelled.store(0);
    WinSetDlgItemText(hwnd, IDC_FF_FIND, textFind);
}

void GoTo(HWND hwnd) {
    char path[PATH_BUFFER_BYTES];
    bool isFile = false;
    PANE* pane = GoToPane();
    if (!pane || !pane->dirview || !ChosenPath(path, &isFile)) return;
    // GoToPath makes the place the current directory and the pane's path,
    // and leaves both as they were when the place cannot be reached.
    const APIRET rc = GoToPath(pane->dirview, path);
    CloseFindFiles(hwnd);
    if (rc != NO_ERROR) {
        ShowFsError(rc);
        return;
    }
    if (isFile && pane->list) WinSetFocus(HWND_DESKTOP, pane->list);
}

void Run(HWND hwnd) {
    char path[PATH_BUFFER_BYTES];
    bool isFile = false;
    if (!ChosenPath(path, &isFile) || !isFile) return;
    RunProgramFile(path, 0, 0);
    CloseFindFiles(hwnd);
}

void View(HWND hwnd) {
    char path[PATH_BUFFER_BYTES];
    bool isFile = false;
    // The viewer shows another file: the user closes it first.
    if (viewerRecord.inUse) return;
    if (!ChosenPath(path, &isFile) || !isFile) return;
    // A path longer than the record holds cannot be shown whole.
    if (std::strlen(path) >= sizeof viewerRecord.filePath) return;
    // Owned by this dialog, which stays open.
    OpenViewer(hwnd, path);
}

void LoadFolderPicture(HPS hps) {
    if (!folderBitmap) folderBitmap = GpiLoadBitmap(hps, NULLHANDLE, BMP_FOLDER, 0, 0);
    if (!folderMask) folderMask = GpiLoadBitmap(hps, NULLHANDLE, BMP_FOLDER_MASK, 0, 0);
}

void DrawLine(POWNERITEM item) {
    FONTMETRICS metrics{};
    GpiQueryFontMetrics(item->hps, sizeof metrics, &metrics);
    const LONG a = metrics.lAveCharWidth;
    const LONG kind = item->hItem ? static_cast<LONG>(item->hItem) - 1 : insertingKind;
    const bool selected = item->fsState != 0;
    const LONG fore = selected ? SYSCLR_HILITEFOREGROUND : SYSCLR_WINDOWTEXT;
    const LONG back = selected ? SYSCLR_HILITEBACKGROUND : SYSCLR_ENTRYFIELD;
    WinFillRect(item->hps, &item->rclItem, back);
    item->fsState = item->fsStateOld = 0;

    RECTL text = item->rclItem;
    if (kind == 1) {
        LoadFolderPicture(item->hps);
        // The 12 x 10 picture stretched into three character widths of the
        // row, 2 pixels in on every side: the mask keeps the background
        // where it is white, the picture is then inverted onto it.
        const POINTL points[4] = {{item->rclItem.xLeft + 2, item->rclItem.yBottom + 2},
                                  {item->rclItem.xLeft + 3 * a - 2, item->rclItem.yTop - 2},
                                  {0, 0},
                                  {12, 10}};
        if (folderMask) GpiWCBitBlt(item->hps, folderMask, 4, points, ROP_SRCAND, BBO_IGNORE);
        if (folderBitmap) GpiWCBitBlt(item->hps, folderBitmap, 4, points, ROP_SRCINVERT, BBO_IGNORE);
        text.xLeft += 4 * a;
    } else {
        text.xLeft += 7 * a;
    }
    char line[LINE_TEXT_BYTES];
    LineText(item->idItem, line, sizeof line);
    WinDrawText(item->hps, -1, line, &text, fore, back, DT_LEFT | DT_TOP);
}

LONG LineHeight(HWND control) {
    FONTMETRICS metrics{};
    HPS hps = WinGetPS(control);
    GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
    WinReleasePS(hps);
    return metrics.lMaxAscender + metrics.lMaxDescender;
}

}  // namespace

MRESULT EXPENTRY FindFilesDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            findDialog.store(hwnd);
            findList = WinWindowFromID(hwnd, IDC_FF_LIST);
            WinSendDlgItemMsg(hwnd, IDC_FF_PATTERN, EM_SETTEXTLIMIT, MPFROMSHORT(FIND_PATTERN_CHARS),
                              nullptr);
            FillDriveList(hwnd, mp2 ? static_cast<const DIRVIEW*>(PVOIDFROMMP(mp2))
                                    : (activePane ? activePane->dirview : nullptr));
            WinPostMsg(hwnd, WM_FIND_START, nullptr, nullptr);
            findCancelled.store(0);
            findSearching.store(0);
            return MRFROMLONG(FALSE);
        case WM_FIND_START: EnableLineButtons(hwnd, FALSE, FALSE); return MRFROMLONG(0);
        case FindAddFile:
        case FindAddDir: return AddLine(hwnd, msg, mp1, mp2);
        case FindEnded: SearchEnded(hwnd, LONGFROMMP(mp1), LONGFROMMP(mp2)); return MRFROMLONG(0);
        case WM_CONTROL:
            if (SHORT1FROMMP(mp1) == IDC_FF_LIST && SHORT2FROMMP(mp1) == LN_SELECT) {
                const LONG line = SelectedLine();
                if (line >= 0) EnableLineButtons(hwnd, TRUE, LineHandle(line) != LINE_HEADING);
            }
            return MRFROMLONG(0);
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case IDC_FF_FIND: StartOrStop(hwnd); break;
                case IDC_FF_GOTO: GoTo(hwnd); break;
                case IDC_FF_RUN: Run(hwnd); break;
                case IDC_FF_VIEW: View(hwnd); break;
                case DID_CANCEL: CloseFindFiles(hwnd); break;
            }
            return MRFROMLONG(0);
        case WM_CLOSE: CloseFindFiles(hwnd); return MRFROMLONG(0);
        case WM_DRAWITEM:
            if (SHORT1FROMMP(mp1) != IDC_FF_LIST) break;
            DrawLine(static_cast<POWNERITEM>(PVOIDFROMMP(mp2)));
            return MRFROMLONG(TRUE);
        case WM_MEASUREITEM:
            if (SHORT1FROMMP(mp1) != IDC_FF_LIST) break;
            return MRFROMLONG(LineHeight(WinWindowFromID(hwnd, IDC_FF_LIST)));
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void FindFilesDialog(DIRVIEW* view) {
    if (const HWND open = findDialog.load()) {
        WinFocusChange(HWND_DESKTOP, open, 0);
        return;
    }
    WinLoadDlg(HWND_DESKTOP, mainFrame, FindFilesDlgProc, NULLHANDLE, DLG_FINDFILES, view);
}

void FindSetTargetPane(PANE* (*targetPane)()) {
    targetPaneOf = targetPane;
}
