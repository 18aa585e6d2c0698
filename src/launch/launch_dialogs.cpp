// The Run dialog with its command history, and the View and Edit name
// dialogs.
#include <cstring>

#include "fileops/fileops.h"
#include "launch/launch.h"
#include "pathutil/fit_path.h"
#include "pathutil/pathutil.h"
#include "pm/pm.h"
#include "session/session.h"
#include "resources/resources.h"
#include "settings/config.h"

namespace {

constexpr ULONG COMMAND_TEXT_LIMIT = 261;

}  // namespace

void RecordRunCommand(PCSZ command, LONG selected) {
    char text[RUN_HISTORY_LINE_BYTES];
    CopyText(text, command, RUN_COMMAND_CHARS + 1);
    char(*history)[RUN_HISTORY_LINE_BYTES] = configRecord.runHistory;
    // A chosen entry moves to the top and the ones above it move down in
    // its place; anything else pushes the whole history down one place.
    LONG from = RUN_HISTORY_LINES - 1;
    if (selected >= 0 && selected < static_cast<LONG>(RUN_HISTORY_LINES) &&
        std::strcmp(text, history[selected]) == 0)
        from = selected;
    for (LONG i = from; i > 0; --i) std::memcpy(history[i], history[i - 1], RUN_HISTORY_LINE_BYTES);
    std::memset(history[0], 0, RUN_HISTORY_LINE_BYTES);
    CopyText(history[0], text, RUN_HISTORY_LINE_BYTES);
}

MRESULT EXPENTRY RunDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: {
            HWND combo = WinWindowFromID(hwnd, IDC_RUN_COMMAND);
            WinSendMsg(WinWindowFromID(combo, CBID_EDIT), EM_SETTEXTLIMIT, MPFROMSHORT(COMMAND_TEXT_LIMIT),
                       MPVOID);
            for (ULONG i = 0; i < RUN_HISTORY_LINES; ++i) {
                char line[RUN_HISTORY_LINE_BYTES];
                CopyText(line, configRecord.runHistory[i], sizeof line);
                WinSendMsg(combo, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(line));
            }
            WinCheckButton(hwnd, IDC_RUN_NORMAL, 1);
            WinSendMsg(combo, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
            WinSetFocus(HWND_DESKTOP, combo);
            return MRFROMLONG(TRUE);
        }
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case IDC_RUN_BROWSE: {
                    char chosen[PROGRAM_PATH_BYTES];
                    if (BrowseProgram(hwnd, chosen) == 0) WinSetDlgItemText(hwnd, IDC_RUN_COMMAND, chosen);
                    return MRFROMLONG(0);
                }
                case DID_OK: {
                    if (WinQueryButtonCheckstate(hwnd, IDC_RUN_MINIMIZED))
                        runStyle = RUN_STYLE_MINIMIZED;
                    else if (WinQueryButtonCheckstate(hwnd, IDC_RUN_MAXIMIZED))
                        runStyle = RUN_STYLE_MAXIMIZED;
                    else
                        runStyle = RUN_STYLE_NORMAL;
                    runProgramType =
                        WinQueryButtonCheckstate(hwnd, IDC_RUN_SEAMLESS) ? PROG_SEAMLESSVDM : PROG_DEFAULT;
                    char text[RUN_HISTORY_LINE_BYTES] = "";
                    WinQueryDlgItemText(hwnd, IDC_RUN_COMMAND, RUN_COMMAND_CHARS + 1, text);
                    const SHORT selected =
                        SHORT1FROMMR(WinSendDlgItemMsg(hwnd, IDC_RUN_COMMAND, LM_QUERYSELECTION,
                                                       MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), MPVOID));
                    RecordRunCommand(text, selected);
                    WinDismissDlg(hwnd, 1);
                    return MRFROMLONG(0);
                }
                case DID_CANCEL: WinDismissDlg(hwnd, 0); return MRFROMLONG(0);
            }
            return MRFROMLONG(0);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

ULONG RunDialog(HWND owner) {
    return WinDlgBox(HWND_DESKTOP, owner, RunDlgProc, NULLHANDLE, DLG_RUN, nullptr) == 1 ? 1 : 0;
}

MRESULT EXPENTRY NameDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: {
            const auto* view = static_cast<const DIRVIEW*>(PVOIDFROMMP(mp2));
            // The directory line shows the pane's path, shortened with
            // "\..." to the line's width.
            if (view)
                WinSetDlgItemText(hwnd, IDC_NAME_DIRECTORY,
                                  FitPathToItem(hwnd, view->path, IDC_NAME_DIRECTORY));
            HWND entry = WinWindowFromID(hwnd, IDC_NAME_FILE);
            WinSendMsg(entry, EM_SETTEXTLIMIT, MPFROMSHORT(COMMAND_TEXT_LIMIT), MPVOID);
            WinSetWindowText(entry, operationRequest.sourceText);
            WinSendMsg(entry, EM_SETSEL, MPFROM2SHORT(0, COMMAND_TEXT_LIMIT), MPVOID);
            WinSetFocus(HWND_DESKTOP, entry);
            return MRFROMLONG(TRUE);
        }
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case IDC_NAME_BROWSE: {
                    char chosen[PROGRAM_PATH_BYTES];
                    if (BrowseProgram(hwnd, chosen) == 0) {
                        WinSetDlgItemText(hwnd, IDC_NAME_FILE, chosen);
                        WinSendDlgItemMsg(hwnd, IDC_NAME_FILE, EM_SETSEL, MPFROM2SHORT(0, COMMAND_TEXT_LIMIT),
                                          MPVOID);
                    }
                    return MRFROMLONG(0);
                }
                case DID_OK: {
                    char* source = operationRequest.sourceText;
                    char text[NAME_ENTRY_CHARS + 1] = "";
                    WinQueryDlgItemText(hwnd, IDC_NAME_FILE, sizeof text, text);
                    CopyText(source, text, NAME_ENTRY_CHARS + 1);
                    WinDismissDlg(hwnd, text[0] ? 1 : 0);
                    return MRFROMLONG(0);
                }
                case DID_CANCEL: WinDismissDlg(hwnd, 0); return MRFROMLONG(0);
            }
            return MRFROMLONG(0);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

ULONG NameDialog(HWND owner, ULONG dialogId, DIRVIEW* view) {
    return WinDlgBox(HWND_DESKTOP, owner, NameDlgProc, NULLHANDLE, dialogId, view) == 1 ? 1 : 0;
}
