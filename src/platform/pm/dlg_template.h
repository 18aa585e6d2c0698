#pragma once
// Dialog templates: the declarative form in which a program writes its
// dialogs. A template is plain constant data, registered as an RT_DIALOG
// resource and turned into windows by WinLoadDlg and WinDlgBox.
//
// Coordinates are dialog units: x and cx in quarters of the dialog font's
// average character width, y and cy in eighths of its height, measured from
// the lower left corner (of the owner for the dialog, of the dialog's client
// area for its controls), y upwards.
//
//   constexpr DLGTITEM kRunItems[] = {
//       {WC_STATIC, "~Command:", 0, 6, 40, 60, 8, SS_TEXT | DT_LEFT | DT_VCENTER},
//       {WC_ENTRYFIELD, "", 101, 8, 28, 180, 8, ES_MARGIN | ES_AUTOSCROLL, DIF_TABSTOP | DIF_GROUP},
//       {WC_BUTTON, "OK", DID_OK, 6, 4, 40, 14, BS_PUSHBUTTON | BS_DEFAULT, DIF_TABSTOP | DIF_GROUP},
//       {WC_BUTTON, "Cancel", DID_CANCEL, 50, 4, 40, 14, BS_PUSHBUTTON, DIF_TABSTOP},
//   };
//   constexpr DLGTEMPLATE kRunDialog = {9400, "Run", 20, 20, 200, 60, kRunItems, std::size(kRunItems)};
#include <cstddef>

#include "os2def.h"

// Item flags (DLGTITEM::fsItem), independent of the window style bits so
// that a template can be written before the window styles are known. The
// same effect may be had with WS_TABSTOP, WS_GROUP, WS_DISABLED in flStyle.
constexpr ULONG DIF_TABSTOP = 0x0001;   // Tab and Backtab stop here
constexpr ULONG DIF_GROUP = 0x0002;     // the first control of a group
constexpr ULONG DIF_DISABLED = 0x0004;  // created disabled
constexpr ULONG DIF_HIDDEN = 0x0008;    // created invisible (controls are visible otherwise)

// "No colour given" for DLGTITEM::lForeColor / lBackColor.
constexpr LONG DLG_NOCOLOR = 0x7FFFFFFF;

// One control of a dialog.
struct DLGTITEM {
    PCSZ pszClass;                   // WC_BUTTON, WC_STATIC, ... or the name of a registered class
    PCSZ pszText;                    // window text, "~" before the mnemonic; may be nullptr
    USHORT id;                       // window id, found with WinWindowFromID
    SHORT x, y, cx, cy;              // dialog units, relative to the dialog's client area
    ULONG flStyle = 0;               // class style bits (BS_*, SS_*, ES_*, LS_*, ...) and WS_* bits
    ULONG fsItem = 0;                // DIF_* flags
    PCSZ pszFont = nullptr;          // PP_FONTNAMESIZE, e.g. "8.Helv"; nullptr: the dialog's
    LONG lForeColor = DLG_NOCOLOR;   // PP_FOREGROUNDCOLORINDEX (SYSCLR_* or CLR_*)
    LONG lBackColor = DLG_NOCOLOR;   // PP_BACKGROUNDCOLORINDEX
    const void* pCtlData = nullptr;  // creation data, passed to the control's WM_CREATE as mp1
};

// Dialog flags (DLGTEMPLATE::fsDlg).
constexpr ULONG DLGF_CENTER = 0x0001;  // centred over the owner, x and y ignored
constexpr ULONG DLGF_HIDDEN = 0x0002;  // WinLoadDlg leaves it invisible (WinProcessDlg shows it)

// A dialog: a frame with a dialog border and the controls in it.
struct DLGTEMPLATE {
    USHORT id;               // resource id (also the dialog's window id)
    PCSZ pszTitle;           // title bar text; nullptr or "" for none
    SHORT x, y, cx, cy;      // dialog units; x, y relative to the owner's lower left; cx, cy the client size
    const DLGTITEM* aItems;  // the controls, in Tab order
    size_t cItems;
    ULONG flStyle = 0;       // extra WS_* / FS_* frame style bits
    ULONG flCreate = 0;      // FCF_* frame creation flags; 0: title bar, system menu and dialog border
    ULONG fsDlg = 0;         // DLGF_* flags
    PCSZ pszFont = nullptr;  // dialog font (PP_FONTNAMESIZE); nullptr: "8.Helv"
};
