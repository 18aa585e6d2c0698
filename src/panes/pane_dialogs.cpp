// The dialogs of one pane: which files it lists (Filter), which columns its
// rows show (File Details) and its drive's figures (Information).
#include "panes/pane_dialogs.h"

#include "records/records.h"
#include "panes/pane_paint.h"
#include "msgbox/msgbox.h"
#include "panes/panes.h"
#include "pathutil/pathutil.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "resources/resources.h"
#include "settings/config.h"

namespace {

// Posted by the Filter dialog to itself once it stands.
constexpr ULONG FILTER_MSG_FILL = WM_USER + 6;

// The filter modes in the order of their radio buttons.
constexpr USHORT FILTER_BUTTONS[] = {IDC_FILTER_ALL, IDC_FILTER_PROGRAMS, IDC_FILTER_CUSTOM};

// The detail bits a file list's rows show besides the picture.
struct DetailBox {
    USHORT id;
    ULONG bit;
};
constexpr DetailBox FILE_DETAILS[] = {
    {IDC_DETAILS_SIZE, DETAIL_SIZE},
    {IDC_DETAILS_DATE, DETAIL_DATE},
    {IDC_DETAILS_TIME, DETAIL_TIME},
    {IDC_DETAILS_ATTRIBUTES, DETAIL_ATTRIBUTES},
};

PANE* DialogPane(HWND hwnd) {
    return static_cast<PANE*>(WinQueryWindowPtr(hwnd, QWL_USER));
}

BOOL Checked(HWND hwnd, USHORT id) {
    return WinQueryButtonCheckstate(hwnd, id) == 1;
}

// Checks the filter's radio button of the mode and unchecks the others
// (checking a radio button by message leaves its group alone).
void CheckFilterMode(HWND hwnd, LONG mode) {
    for (LONG i = 0; i <= FILTER_PATTERN; ++i) WinCheckButton(hwnd, FILTER_BUTTONS[i], i == mode ? 1 : 0);
}

void SetBit(ULONG* bits, ULONG bit, BOOL on) {
    *bits = on ? (*bits | bit) : (*bits & ~bit);
}

void FillFilterDialog(HWND hwnd, const PANE* pane) {
    const DIRVIEW* view = pane->dirview;
    HWND entry = WinWindowFromID(hwnd, IDC_FILTER_PATTERN);
    WinSendMsg(entry, EM_SETTEXTLIMIT, MPFROMSHORT(FILTER_TEXT_BYTES - 1), MPVOID);
    // The text goes in before the radio button: its change notice checks
    // Custom.
    WinSetWindowText(entry, view->filterText);
    WinSendMsg(entry, EM_SETSEL, MPFROM2SHORT(0, FILTER_TEXT_BYTES), MPVOID);
    LONG mode = view->filterMode;
    if (mode < FILTER_ALL || mode > FILTER_PATTERN) mode = FILTER_ALL;
    CheckFilterMode(hwnd, mode);
    WinSetFocus(HWND_DESKTOP, mode == FILTER_PATTERN ? entry : WinWindowFromID(hwnd, FILTER_BUTTONS[mode]));
}

// OK of the Filter dialog: the chosen filter becomes the pane's and the
// dialog's working copy.
BOOL StoreFilter(HWND hwnd) {
    PANE* pane = DialogPane(hwnd);
    if (!pane) return TRUE;
    DIRVIEW* view = pane->dirview;
    LONG mode = LONGFROMMR(WinSendDlgItemMsg(hwnd, IDC_FILTER_ALL, BM_QUERYCHECKINDEX, MPVOID, MPVOID));
    if (mode < FILTER_ALL || mode > FILTER_PATTERN) mode = FILTER_ALL;
    view->filterMode = mode;
    WinQueryDlgItemText(hwnd, IDC_FILTER_PATTERN, sizeof view->filterText, view->filterText);
    filterDialogMode = mode;
    CopyText(filterDialogPattern, view->filterText, sizeof filterDialogPattern);
    return TRUE;
}

// OK of the Details dialog: the checked boxes become the pane's details
// bits (in the second style the tree beside a file pane follows its choice
// of pictures).
BOOL StoreDetails(HWND hwnd) {
    PANE* pane = DialogPane(hwnd);
    if (!pane) return TRUE;
    const BOOL icon = Checked(hwnd, IDC_DETAILS_ICON);
    SetBit(&pane->details, DETAIL_ICON, icon);
    PANE* other = pane->otherPane;
    if (configRecord.style == STYLE_SECOND && other && other->dirview && other->dirview->mode == VIEW_TREE)
        SetBit(&other->details, DETAIL_ICON, icon);
    if (pane->dirview->mode != VIEW_TREE)
        for (const DetailBox& box : FILE_DETAILS) SetBit(&pane->details, box.bit, Checked(hwnd, box.id));
    return TRUE;
}

}  // namespace

MRESULT EXPENTRY FilterDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            WinSetWindowPtr(hwnd, QWL_USER, PVOIDFROMMP(mp2));
            WinPostMsg(hwnd, FILTER_MSG_FILL, MPVOID, MPVOID);
            return MRFROMLONG(FALSE);
        case FILTER_MSG_FILL:
            if (PANE* pane = DialogPane(hwnd)) FillFilterDialog(hwnd, pane);
            return MRFROMLONG(0);
        case WM_CONTROL: {
            const USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
            if (id == IDC_FILTER_PATTERN && code == EN_CHANGE) CheckFilterMode(hwnd, FILTER_PATTERN);
            // A radio button checked by message alone leaves the others
            // checked: its click makes it the only one.
            for (LONG i = 0; i <= FILTER_PATTERN; ++i)
                if (id == FILTER_BUTTONS[i] && code == BN_CLICKED && WinQueryButtonCheckstate(hwnd, id) == 1)
                    CheckFilterMode(hwnd, i);
            return MRFROMLONG(0);
        }
        case WM_COMMAND: return DialogOkCancel(hwnd, mp1, StoreFilter);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY DetailsDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: {
            auto* pane = static_cast<PANE*>(PVOIDFROMMP(mp2));
            WinSetWindowPtr(hwnd, QWL_USER, pane);
            if (!pane) return MRFROMLONG(FALSE);
            WinCheckButton(hwnd, IDC_DETAILS_ICON, (pane->details & DETAIL_ICON) ? 1 : 0);
            // A tree row shows only its picture and its name.
            const BOOL fileList = pane->dirview->mode != VIEW_TREE;
            for (const DetailBox& box : FILE_DETAILS) {
                WinEnableControl(hwnd, box.id, fileList);
                if (fileList) WinCheckButton(hwnd, box.id, (pane->details & box.bit) ? 1 : 0);
            }
            return MRFROMLONG(FALSE);
        }
        case WM_COMMAND: return DialogOkCancel(hwnd, mp1, StoreDetails);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY InfoDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: {
            auto* pane = static_cast<PANE*>(PVOIDFROMMP(mp2));
            WinSetWindowPtr(hwnd, QWL_USER, pane);
            if (pane) InfoLinesUpdate(hwnd, pane->dirview);
            return MRFROMLONG(FALSE);
        }
        case WM_COMMAND:
            if (SHORT1FROMMP(mp1) != DID_OK && SHORT1FROMMP(mp1) != DID_CANCEL) return MRFROMLONG(0);
            [[fallthrough]];
        case WM_CLOSE: {
            PANE* pane = DialogPane(hwnd);
            if (pane && pane->infoDialog == hwnd) pane->infoDialog = NULLHANDLE;
            WinDismissDlg(hwnd, 0);
            // A modeless dialog is not ended by its dismissal: each opening
            // loads a new one.
            WinDestroyWindow(hwnd);
            return MRFROMLONG(0);
        }
        case WM_CHAR: {
            const USHORT fs = SHORT1FROMMP(mp1);
            if ((fs & KC_VIRTUALKEY) && !(fs & KC_KEYUP) && SHORT2FROMMP(mp2) == VK_TAB) {
                PANE* pane = DialogPane(hwnd);
                if (pane && pane->otherPane && pane->otherPane->list)
                    WinSetFocus(HWND_DESKTOP, pane->otherPane->list);
                return MRFROMLONG(TRUE);
            }
            break;
        }
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
