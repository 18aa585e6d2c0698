// Message boxes: the program's own modal boxes with a system icon, and the
// help instance.
#include "msgbox/msgbox.h"

#include <cstdio>
#include <cstring>

#include "help/help.h"
#include "pathutil/pathutil.h"
#include "pm/pm.h"
#include "resources/resources.h"

HWND helpInstance;

namespace {

HWND (*paneOwner)();

// The system icon the box painter draws: set before each box is shown.
LONG boxIconId = SPTR_ICONWARNING;
// The dialog procedure the painter hands everything but WM_PAINT to.
PFNWP boxDialogProc;

// Paints the box: its background, a border and the icon in the left part.
MRESULT EXPENTRY BoxPaintProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_PAINT)
        return boxDialogProc ? boxDialogProc(hwnd, msg, mp1, mp2) : WinDefDlgProc(hwnd, msg, mp1, mp2);
    PaintBoxFrame(hwnd, boxIconId);
    return nullptr;
}

// Shared by every box template.
MRESULT EXPENTRY BoxDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: {
            LONG background = SYSCLR_DIALOGBACKGROUND, foreground = SYSCLR_OUTPUTTEXT;
            HWND text = WinWindowFromID(hwnd, IDC_BOX_TEXT);
            WinSetPresParam(hwnd, PP_BACKGROUNDCOLORINDEX, sizeof background, &background);
            WinSetPresParam(text, PP_BACKGROUNDCOLORINDEX, sizeof background, &background);
            WinSetPresParam(text, PP_FOREGROUNDCOLORINDEX, sizeof foreground, &foreground);
            boxDialogProc = WinSubclassWindow(hwnd, BoxPaintProc);
            WinSetWindowText(text, static_cast<PCSZ>(PVOIDFROMMP(mp2)));
            PlaceBoxClearOfOwner(hwnd);
            return nullptr;
        }
        case WM_COMMAND: WinDismissDlg(hwnd, SHORT1FROMMP(mp1)); return nullptr;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

ULONG ShowBox(HWND owner, ULONG messageId, ULONG templateId, LONG iconId, PCSZ name = nullptr) {
    char text[MESSAGE_BUFFER_BYTES + PATH_BUFFER_BYTES + 1];
    if (WinLoadMessage(WinQueryAnchorBlock(HWND_DESKTOP), NULLHANDLE, messageId, MESSAGE_BUFFER_BYTES,
                       text) <= 0)
        return BOX_NO_MESSAGE;
    if (name && *name) {
        const size_t length = std::strlen(text);
        std::snprintf(text + length, sizeof text - length, "\n%.*s", static_cast<int>(PATH_BUFFER_BYTES - 1),
                      name);
    }
    ShowOwnerUpToDate(owner);
    // The icon and the box procedure of one box must not leak into the one
    // it was shown over (boxes may nest: a box shown while another is open).
    LONG savedIcon = boxIconId;
    PFNWP saved = boxDialogProc;
    boxIconId = iconId;
    ULONG result = WinDlgBox(HWND_DESKTOP, owner, BoxDlgProc, NULLHANDLE, templateId, text);
    boxDialogProc = saved;
    boxIconId = savedIcon;
    return result;
}

}  // namespace

void PaintBoxFrame(HWND hwnd, LONG iconId) {
    RECTL rect;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    WinQueryWindowRect(hwnd, &rect);
    WinFillRect(hps, &rect, SYSCLR_DIALOGBACKGROUND);
    WinDrawBorder(hps, &rect, 4, 4, SYSCLR_ACTIVETITLETEXTBGND, SYSCLR_DIALOGBACKGROUND, DB_STANDARD);
    WinInflateRect(WinQueryAnchorBlock(hwnd), &rect, -4, -4);
    WinDrawPointer(hps, rect.xLeft + 10, rect.yBottom + 60, WinQuerySysPointer(HWND_DESKTOP, iconId, FALSE),
                   DP_NORMAL);
    WinEndPaint(hps);
}

void ShowOwnerUpToDate(HWND owner) {
    // A progress window paints only now and then: the item a box is about
    // is shown under it first. It comes to the front too: when an earlier
    // box went, the main window may have been brought over it.
    if (owner && (owner == hwndProgressWindow || owner == hwndScanWindow)) {
        WinSetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
        WinSendMsg(owner, WM_PROGRESS_SHOW, nullptr, nullptr);
    }
}

void PlaceBoxClearOfOwner(HWND box) {
    const HWND owner = WinQueryWindow(box, QW_OWNER);
    if (!owner || (owner != hwndProgressWindow && owner != hwndScanWindow)) return;
    SWP at{}, over{};
    if (!WinQueryWindowPos(owner, &at) || !WinQueryWindowPos(box, &over)) return;
    const LONG screenX = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screenY = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    constexpr LONG GAP = 4;
    // Below the window, else above it; centred on it, within the screen.
    LONG y = at.y - over.cy - GAP;
    if (y < 0) y = at.y + at.cy + GAP;
    if (y + over.cy > screenY) return;  // no room beside it: where it is
    LONG x = at.x + (at.cx - over.cx) / 2;
    if (x + over.cx > screenX) x = screenX - over.cx;
    if (x < 0) x = 0;
    WinSetWindowPos(box, NULLHANDLE, x, y, 0, 0, SWP_MOVE);
}

HWND MessageBoxOwner() {
    if (hwndProgressWindow) return hwndProgressWindow;
    if (hwndScanWindow) return hwndScanWindow;
    return paneOwner ? paneOwner() : NULLHANDLE;
}

void MessageBoxSetPaneOwner(HWND (*activePaneClient)()) {
    paneOwner = activePaneClient;
}

ULONG ErrorBox(ULONG messageId) {
    return ShowBox(MessageBoxOwner(), messageId, DLG_ERRORBOX, SPTR_ICONWARNING);
}

ULONG ErrorBoxNaming(ULONG messageId, PCSZ name) {
    return ShowBox(MessageBoxOwner(), messageId, DLG_ERRORBOX, SPTR_ICONWARNING, name);
}

ULONG ErrorBoxOkCancel(ULONG messageId) {
    return ShowBox(MessageBoxOwner(), messageId, DLG_ERRORBOX_OKCANCEL, SPTR_ICONWARNING);
}

ULONG ErrorBoxOwned(HWND owner, ULONG messageId) {
    return ShowBox(owner, messageId, DLG_ERRORBOX, SPTR_ICONWARNING);
}

ULONG InfoBox(HWND owner, ULONG messageId) {
    return ShowBox(owner, messageId, DLG_INFOBOX, SPTR_ICONINFORMATION);
}

void CreateHelp(HWND frame, PCSZ programDirectory) {
    helpInstance = NULLHANDLE;
    const HAB hab = WinQueryAnchorBlock(HWND_DESKTOP);
    char title[100], library[100];
    if (WinLoadString(hab, NULLHANDLE, IDS_HELP_TITLE, sizeof title, title) <= 0 ||
        WinLoadString(hab, NULLHANDLE, IDS_HELP_LIBRARY, sizeof library, library) <= 0) {
        ErrorBox(IDMSG_FATAL);
        return;
    }
    char path[PATH_BUFFER_BYTES];
    CopyText(path, programDirectory, sizeof path);
    // Without the library beside the program, the program runs without help.
    if (!path[0] || !PathAppend(path, library) || !FileExists(path)) return;

    // The library argument is quoted: the help manager takes a list of
    // libraries separated by blanks.
    char quoted[PATH_BUFFER_BYTES + 2];
    std::snprintf(quoted, sizeof quoted, "\"%s\"", path);
    HELPINIT init = {};
    init.cb = sizeof init;
    init.ulReturnCode = 0;
    init.pszTutorialName = nullptr;
    init.phtHelpTable = PHELPTABLEFROMID(HELPTABLE_MAIN);
    init.hmodHelpTableModule = NULLHANDLE;
    init.hmodAccelActionBarModule = NULLHANDLE;
    init.idAccelTable = 0;
    init.idActionBar = 0;
    init.pszHelpWindowTitle = title;
    init.fShowPanelId = CMIC_HIDE_PANEL_ID;
    init.pszHelpLibraryName = quoted;
    HWND instance = WinCreateHelpInstance(hab, &init);
    if (!instance) return;
    if (init.ulReturnCode != HMERR_NO_ERROR) {
        WinDestroyHelpInstance(instance);
        return;
    }
    helpInstance = instance;
    WinAssociateHelpInstance(helpInstance, frame);  // a failure leaves F1 without help, nothing more
}

void DestroyHelp() {
    if (helpInstance) WinDestroyHelpInstance(helpInstance);
    helpInstance = NULLHANDLE;
}
