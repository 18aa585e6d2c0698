// The Configuration dialog, with the switch between the two user-interface
// styles, and the About box.
#include "shell/config_dialogs.h"

#include <cstring>

#include "records/records.h"
#include "fileops/progress.h"
#include "panes/panes.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "shell/shell.h"

namespace {

// The check boxes and the switches of the record they edit.
struct SwitchBox {
    USHORT id;
    size_t field;  // offsetof in the record: read and set with RecordField
};
constexpr SwitchBox SWITCHES[] = {
    {IDC_CFG_CONFIRM_DELETE, offsetof(CONFIGRECORD, confirmDelete)},
    {IDC_CFG_CONFIRM_SUBTREE, offsetof(CONFIGRECORD, confirmSubtreeDelete)},
    {IDC_CFG_CONFIRM_EXIT, offsetof(CONFIGRECORD, confirmExit)},
    {IDC_CFG_CONFIRM_REPLACE, offsetof(CONFIGRECORD, confirmReplace)},
    {IDC_CFG_CONFIRM_MOUSE, offsetof(CONFIGRECORD, confirmMouseOperation)},
    {IDC_CFG_SAVE_ON_EXIT, offsetof(CONFIGRECORD, saveOnExit)},
    {IDC_CFG_MOUSE_SUBDIRS, offsetof(CONFIGRECORD, subdirsOnMouse)},
    {IDC_CFG_EXTENDED_SEL, offsetof(CONFIGRECORD, extendedSelection)},
    {IDC_CFG_DRAG_MOVES, offsetof(CONFIGRECORD, dragMoves)},
};

// The entry fields hold what their record fields hold: the field's size
// less its NUL, so that a longer text is cut where it is typed and never
// past the record's field.
struct TextField {
    USHORT id;
    char* text;
    ULONG bytes;
};
const TextField TEXT_FIELDS[] = {
    {IDC_CFG_EDITOR, configRecord.editor, sizeof configRecord.editor},
    {IDC_CFG_DOSCMD, configRecord.dosCommandLine, sizeof configRecord.dosCommandLine},
};

// Checks one of the two style buttons and unchecks the other.
void CheckStyle(HWND hwnd, USHORT id) {
    WinCheckButton(hwnd, IDC_CFG_STYLE_PANTHEL, id == IDC_CFG_STYLE_PANTHEL ? 1 : 0);
    WinCheckButton(hwnd, IDC_CFG_STYLE_SORVANE, id == IDC_CFG_STYLE_SORVANE ? 1 : 0);
}

// The frame's menu and accelerator table exchanged for those of the style.
void ExchangeMenu(ULONG menuId, ULONG accelId) {
    if (HWND old = WinWindowFromID(mainFrame, FID_MENU)) WinDestroyWindow(old);
    HACCEL oldAccel = WinQueryAccelTable(anchorBlock, mainFrame);
    WinSetAccelTable(anchorBlock, WinLoadAccelTable(anchorBlock, NULLHANDLE, accelId), mainFrame);
    if (oldAccel) WinDestroyAccelTable(oldAccel);
    mainMenu = WinLoadMenu(mainFrame, NULLHANDLE, menuId);
    if (mainMenu)
        WinSetPresParam(mainMenu, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(configRecord.font) + 1),
                        configRecord.font);
    WinSendMsg(mainFrame, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID);
}

// The panes' children placed again: the status line belongs to the first
// style only.
void LayOutPanes() {
    for (PANE* pane : {&leftPane, &rightPane})
        if (pane->client) LayoutPane(pane->client, FALSE);
}

}  // namespace

void SwitchStyle(USHORT style) {
    if (!mainFrame || configRecord.style == style) return;
    if (style == STYLE_FIRST) {
        configRecord.style = STYLE_FIRST;
        ExchangeMenu(MENU_PANTHEL, ACCEL_PANTHEL);
        configRecord.dividerPosition = 0;
        ShowFileLists();
        LayoutMain(mainClient, 0);
        LayOutPanes();
        // The new menu starts without check marks: each pane's sort item.
        CheckSortItem(IDM_LEFT_SORT_NAME, leftView->sortOrder);
        CheckSortItem(IDM_RIGHT_SORT_NAME, rightView->sortOrder);
    } else if (style == STYLE_SECOND) {
        configRecord.style = STYLE_SECOND;
        ExchangeMenu(MENU_SORVANE, ACCEL_SORVANE);
        const LONG divider = (configRecord.windowRight - configRecord.windowLeft) / 3;
        configRecord.dividerPosition = static_cast<SHORT>(divider);
        ShowTreeIn(&leftPane, &rightPane);
        LayoutMain(mainClient, divider);
        LayOutPanes();
        // The new menu as the active pane wants it, whichever pane that is.
        PaneShowMenuStates(activePane);
    }
}

MRESULT EXPENTRY ConfigDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            for (const TextField& field : TEXT_FIELDS) {
                WinSendDlgItemMsg(hwnd, field.id, EM_SETTEXTLIMIT, MPFROMSHORT(field.bytes - 1), MPVOID);
                WinSetDlgItemText(hwnd, field.id, field.text);
            }
            for (const SwitchBox& box : SWITCHES)
                WinCheckButton(hwnd, box.id, (RecordField(configRecord, box.field) & 0xFFFF) != 0 ? 1 : 0);
            CheckStyle(hwnd,
                       configRecord.style == STYLE_FIRST ? IDC_CFG_STYLE_PANTHEL : IDC_CFG_STYLE_SORVANE);
            return MRFROMLONG(FALSE);
        case WM_CONTROL: {
            // A style button checked by message alone leaves the other
            // checked: its click makes it the only one.
            const USHORT id = SHORT1FROMMP(mp1);
            if ((id == IDC_CFG_STYLE_PANTHEL || id == IDC_CFG_STYLE_SORVANE) &&
                SHORT2FROMMP(mp1) == BN_CLICKED && WinQueryButtonCheckstate(hwnd, id) == 1)
                CheckStyle(hwnd, id);
            return MRFROMLONG(0);
        }
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case DID_OK: {
                    for (const TextField& field : TEXT_FIELDS)
                        WinQueryDlgItemText(hwnd, field.id, static_cast<LONG>(field.bytes), field.text);
                    for (const SwitchBox& box : SWITCHES)
                        SetRecordField(configRecord, box.field,
                                       WinQueryButtonCheckstate(hwnd, box.id) == 1 ? 1 : 0);
                    for (PANE* pane : {&leftPane, &rightPane})
                        if (pane->list && pane->dirview)
                            SetListSelectionStyle(pane->list, pane->dirview->mode == VIEW_TREE);
                    if (WinQueryButtonCheckstate(hwnd, IDC_CFG_STYLE_PANTHEL) == 1)
                        SwitchStyle(STYLE_FIRST);
                    else if (WinQueryButtonCheckstate(hwnd, IDC_CFG_STYLE_SORVANE) == 1)
                        SwitchStyle(STYLE_SECOND);
                    WinDismissDlg(hwnd, 1);
                    return MRFROMLONG(0);
                }
                case DID_CANCEL: WinDismissDlg(hwnd, 0); return MRFROMLONG(0);
            }
            return MRFROMLONG(0);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY AboutDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: return MRFROMLONG(0);
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case DID_OK: WinDismissDlg(hwnd, 1); return MRFROMLONG(0);
                case DID_CANCEL: WinDismissDlg(hwnd, 0); return MRFROMLONG(0);
            }
            return MRFROMLONG(0);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
