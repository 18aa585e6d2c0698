// The texts of a pane's lines: its path in the drive box, the status line,
// the summary line, the quick-search popup and the seven lines of its drive
// information dialog. A line is rewritten only when its text changed, so
// that the status update after every row painting repaints nothing.
#include <cstdio>
#include <cstring>

#include "panes/pane_paint.h"
#include "panes/panes.h"
#include "fileops/fileops.h"
#include "resources/resources.h"
#include "settings/config.h"

namespace {

// Room for a display text: a path, a backslash and a filter pattern.
constexpr ULONG kDisplayBytes = DIRVIEW_PATH_BYTES + 1 + FILTER_TEXT_BYTES + 20;
// Room for a composed line.
constexpr ULONG kLineBytes = 400;
constexpr ULONG kNumberBytes = 40;

// The text of a string-table template with each "%s" replaced, in order,
// by the next of the arguments (a missing one by nothing). Nothing else of
// the template is interpreted.
void ExpandText(char* dest, ULONG cb, const char* templ, const char* first, const char* second = "") {
    const char* args[2] = {first, second};
    int next = 0;
    ULONG n = 0;
    auto put = [&](char c) {
        if (n + 1 < cb) dest[n++] = c;
    };
    for (const char* t = templ; *t; ++t) {
        if (t[0] == '%' && t[1] == 's') {
            const char* arg = next < 2 ? args[next] : "";
            ++next;
            for (const char* s = arg; s && *s; ++s) put(*s);
            ++t;
        } else {
            put(*t);
        }
    }
    dest[n] = '\0';
}

// Sets the window's text unless it shows that text already.
void SetLineText(HWND hwnd, const char* text) {
    if (!hwnd) return;
    char current[LINE_TEXT_CHARS + 1];
    WinQueryWindowText(hwnd, sizeof current, current);
    if (std::strcmp(current, text) != 0) WinSetWindowText(hwnd, text);
}

void SetItemLine(HWND hwndDlg, USHORT id, const char* text) {
    SetLineText(WinWindowFromID(hwndDlg, id), text);
}

// A template with one number.
void NumberText(char* dest, ULONG cb, const char* templ, ULONGLONG value) {
    char number[kNumberBytes];
    FormatThousands(value, number, sizeof number);
    ExpandText(dest, cb, templ, number);
}

// "%s bytes in %s files", or "%s bytes in 1 file" for a single entry.
void TotalsText(char* dest, ULONG cb, const DIRVIEW* view) {
    char bytes[kNumberBytes], count[kNumberBytes];
    FormatThousands(view->totalBytes, bytes, sizeof bytes);
    if (view->count == 1) {
        ExpandText(dest, cb, textBytesInOneFile, bytes);
        return;
    }
    FormatThousands(static_cast<ULONGLONG>(view->count > 0 ? view->count : 0), count, sizeof count);
    ExpandText(dest, cb, textBytesInFiles, bytes, count);
}

// The index of the drive box's item for the path's drive ("C:..."), or -1.
LONG DriveBoxItem(HWND driveBox, const char* path) {
    if (!driveBox || !path[0] || path[1] != ':') return -1;
    char prefix[3] = {path[0], ':', '\0'};
    MRESULT found = WinSendMsg(driveBox, LM_SEARCHSTRING,
                               MPFROM2SHORT(LSS_PREFIX, static_cast<USHORT>(LIT_FIRST)), MPFROMP(prefix));
    return static_cast<SHORT>(SHORT1FROMMR(found));
}

LONG DriveBoxSelection(HWND driveBox) {
    return static_cast<SHORT>(SHORT1FROMMR(
        WinSendMsg(driveBox, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), MPVOID)));
}

// Sets an item's text unless it holds that text already.
void SetItemText(HWND driveBox, LONG index, const char* text) {
    char current[LINE_TEXT_CHARS + 1] = "";
    WinSendMsg(driveBox, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(index), sizeof current),
               MPFROMP(current));
    if (std::strcmp(current, text) != 0)
        WinSendMsg(driveBox, LM_SETITEMTEXT, MPFROMSHORT(static_cast<USHORT>(index)), MPFROMP(text));
}

}  // namespace

void PaneShowPath(PANE* pane, PCSZ path) {
    if (!pane || !path) return;
    char fitted[kDisplayBytes];
    // The other drive box keeps this directory for the drive, unless that
    // is the drive it shows itself.
    PANE* other = pane->otherPane;
    if (other && other->driveBox) {
        LONG index = DriveBoxItem(other->driveBox, path);
        if (index >= 0 && index != DriveBoxSelection(other->driveBox)) {
            FitPath(other->driveBox, path, fitted);
            SetItemText(other->driveBox, index, fitted);
        }
    }

    // The path and the filter: a tree pane shows the filter of the file
    // list beside it.
    char display[kDisplayBytes];
    std::snprintf(display, sizeof display, "%s", path);
    const DIRVIEW* view = pane->dirview;
    const DIRVIEW* filterView = view && view->mode == VIEW_TREE ? view->otherView : view;
    if (filterView && filterView->filterMode == FILTER_PROGRAMS) {
        std::strncat(display, textPrograms, sizeof display - std::strlen(display) - 1);
    } else if (filterView && filterView->filterMode == FILTER_PATTERN) {
        if (std::strlen(display) != 3) std::strncat(display, "\\", sizeof display - std::strlen(display) - 1);
        std::strncat(display, filterView->filterText, sizeof display - std::strlen(display) - 1);
    }

    if (!pane->driveBox) return;
    FitPath(pane->driveBox, display, fitted);
    LONG index = DriveBoxItem(pane->driveBox, path);
    if (index >= 0) {
        SetItemText(pane->driveBox, index, fitted);
        if (DriveBoxSelection(pane->driveBox) != index)
            WinSendMsg(pane->driveBox, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(index)),
                       MPFROMSHORT(TRUE));
    }
    SetLineText(pane->driveBox, fitted);
}

void PaneUpdateStatus(PANE* pane) {
    if (!pane || !pane->dirview) return;
    DIRVIEW* view = pane->dirview;
    if (pane->infoDialog) InfoLinesUpdate(pane->infoDialog, view);

    char line[kLineBytes];
    if (pane->quickSearchActive) {
        std::snprintf(line, sizeof line, "%s%s", textSearch, pane->quickSearchText);
        SetLineText(pane->quickSearchPopup, line);
        return;
    }
    if (pane->quickSearchPopup) {
        WinShowWindow(pane->quickSearchPopup, FALSE);
        WinDestroyWindow(pane->quickSearchPopup);
        pane->quickSearchPopup = NULLHANDLE;
    }

    const bool firstStyle = configRecord.style == STYLE_FIRST;
    const DIRVIEW* other = view->otherView;
    if (view->mode == VIEW_TREE) {
        if (firstStyle && other) {
            NumberText(line, sizeof line, textStatusBytesFree, other->driveFree);
            SetLineText(pane->statusLine, line);
        }
        return;
    }

    char totals[kLineBytes];
    if (view->markedFiles == 0 && view->markedDirs == 0) {
        if (!firstStyle || (other && other->mode == VIEW_TREE)) {
            SetLineText(pane->statusLine, " ");
            TotalsText(totals, sizeof totals, view);
            SetLineText(pane->summaryLine, totals);
        } else {
            NumberText(line, sizeof line, textStatusBytesFree, view->driveFree);
            SetLineText(pane->statusLine, line);
        }
        return;
    }

    // "12,345 bytes in 3 files and 1 dir selected"; in the first style the
    // byte figure is left out when directories are marked.
    char words[CURSOR_NAME_BYTES];
    StatusSelectionText(view, TRUE, words, sizeof words);
    if (firstStyle && view->markedDirs > 0) {
        std::snprintf(line, sizeof line, "%s%s", words, textSelected);
    } else {
        char bytes[kNumberBytes];
        FormatThousands(view->markedBytes, bytes, sizeof bytes);
        std::snprintf(line, sizeof line, "%s%s%s%s", bytes, textBytesIn, words, textSelected);
    }
    if (firstStyle) {
        SetLineText(pane->statusLine, line);
        TotalsText(totals, sizeof totals, view);
        SetLineText(pane->summaryLine, totals);
    } else {
        SetLineText(pane->summaryLine, line);
    }
}

void InfoLinesUpdate(HWND hwndDlg, DIRVIEW* view) {
    if (!hwndDlg || !view) return;
    char line[kLineBytes];
    char drive[3] = {view->path[0], view->path[0] ? view->path[1] : '\0', '\0'};
    ExpandText(line, sizeof line, textDriveLabel, drive, view->volumeLabel);
    SetItemLine(hwndDlg, IDC_INFO_LINE1, line);
    ExpandText(line, sizeof line, textFileSystemType, view->fileSystem);
    SetItemLine(hwndDlg, IDC_INFO_LINE2, line);
    NumberText(line, sizeof line, textTotalBytes, view->driveTotal);
    SetItemLine(hwndDlg, IDC_INFO_LINE3, line);
    NumberText(line, sizeof line, textInfoBytesFree, view->driveFree);
    SetItemLine(hwndDlg, IDC_INFO_LINE4, line);
    NumberText(line, sizeof line, textBytesUsed, view->driveUsed);
    SetItemLine(hwndDlg, IDC_INFO_LINE5, line);
    // A tree pane counts the files of the list beside it.
    const DIRVIEW* counted = view->mode == VIEW_TREE && view->otherView ? view->otherView : view;
    char count[kNumberBytes], bytes[kNumberBytes];
    FormatThousands(static_cast<ULONGLONG>(counted->count > 0 ? counted->count : 0), count, sizeof count);
    FormatThousands(counted->totalBytes, bytes, sizeof bytes);
    ExpandText(line, sizeof line, textFilesUseBytes, count, bytes);
    SetItemLine(hwndDlg, IDC_INFO_LINE6, line);
    PSZ fitted = FitPathToItem(hwndDlg, view->path, IDC_INFO_LINE7);
    SetItemLine(hwndDlg, IDC_INFO_LINE7, std::strlen(fitted) >= 2 ? fitted + 2 : fitted);
}
