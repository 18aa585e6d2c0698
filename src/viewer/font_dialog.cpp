// The font selection: the platform's font dialog on the program's template
// 300, for the main window's font and the viewer's font.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "resources/resources.h"
#include "viewer/font_dialog.h"
#include "stddlg/stddlg.h"

// Splits a font text at its first dot into size and face, lets the dialog edit both through one
// FONTDLG, and joins them again after OK. The family buffer serves as both input and output.
constexpr USHORT FAMILY_NAME_BYTES = 50;

static MRESULT EXPENTRY FontDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG) {
        LONG background = SYSCLR_DIALOGBACKGROUND;
        WinSetPresParam(hwnd, PP_BACKGROUNDCOLORINDEX, sizeof background, &background);
    }
    // WM_INITDLG also goes on to the default procedure, which does the dialog's own setup.
    return WinDefFontDlgProc(hwnd, msg, mp1, mp2);
}

ULONG ChooseFont(HWND hwndOwner, PCHAR fontText) {
    CHAR family[FAMILY_NAME_BYTES] = "";
    const char* dot = std::strchr(fontText, '.');
    if (dot) std::snprintf(family, sizeof family, "%s", dot + 1);
    // atoi stops at the dot, so "10.Courier" gives 10.
    LONG points = std::atoi(fontText);

    FONTDLG dialog;
    std::memset(&dialog, 0, sizeof dialog);
    dialog.cbSize = sizeof dialog;
    dialog.hpsScreen = WinGetPS(hwndOwner);
    dialog.pfnDlgProc = FontDialogProc;
    dialog.pszFamilyname = family;
    // FIXED keeps whole points in the high 16 bits: 10 becomes 0xA0000.
    dialog.fxPointSize = static_cast<FIXED>(points) << 16;
    dialog.fl = FNTS_CENTER | FNTS_CUSTOM | FNTS_HELPBUTTON | FNTS_BITMAPONLY;
    dialog.usDlgId = static_cast<USHORT>(DLG_FONT);
    dialog.usFamilyBufLen = FAMILY_NAME_BYTES;
    dialog.clrFore = SYSCLR_WINDOWTEXT;
    dialog.clrBack = SYSCLR_DIALOGBACKGROUND;

    HWND ran = WinFontDlg(HWND_DESKTOP, hwndOwner, &dialog);
    if (ran && dialog.lReturn == DID_OK)
        std::snprintf(fontText, FONT_TEXT_BYTES, "%d.%s", static_cast<int>(dialog.fxPointSize >> 16), family);
    WinReleasePS(dialog.hpsScreen);
    return ran ? 1 : 0;
}
