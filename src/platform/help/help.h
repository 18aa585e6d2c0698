#pragma once
// The help manager: help instances, help tables, the help window.
//
// A help library is a text file in a small markup:
//   :h1 res=NNNN.Title      starts panel NNNN
//   :p.                     starts a paragraph
//   :link res=NNNN.text:elink.   a link to panel NNNN
// Lines are joined with blanks inside a paragraph.
#include "os2def.h"
#include "pm/pm.h"

// A help subtable: pairs of (item id, help panel id), ended by a pair whose
// item id is 0.
struct HELPSUBTABLE_ENTRY {
    USHORT idItem;
    USHORT idPanel;
};

// One row of a help table (RT_HELPTABLE): the window (frame or dialog) id,
// its subtable, and its extended help panel. The table ends with a row whose
// idAppWindow is 0.
struct HELPTABLE {
    USHORT idAppWindow;
    const HELPSUBTABLE_ENTRY* phstHelpSubTable;
    USHORT idExtPanel;
};
using PHELPTABLE = HELPTABLE*;

// A help table given by its resource id instead of its address.
inline PHELPTABLE PHELPTABLEFROMID(USHORT id) {
    return reinterpret_cast<PHELPTABLE>(static_cast<uintptr_t>(MAKEULONG(id, 0xFFFF)));
}

struct HELPINIT {
    ULONG cb;
    ULONG ulReturnCode;  // set by WinCreateHelpInstance: 0, or an HMERR_* code
    PSZ pszTutorialName;
    PHELPTABLE phtHelpTable;  // an address, or PHELPTABLEFROMID(resource id)
    HMODULE hmodHelpTableModule;
    HMODULE hmodAccelActionBarModule;
    ULONG idAccelTable;
    ULONG idActionBar;
    PSZ pszHelpWindowTitle;
    ULONG fShowPanelId;
    PSZ pszHelpLibraryName;  // DOS path(s) of the library, blank-separated, quotes group
};
using PHELPINIT = HELPINIT*;

constexpr ULONG CMIC_HIDE_PANEL_ID = 0x0000;
constexpr ULONG CMIC_SHOW_PANEL_ID = 0x0001;

// Return codes in HELPINIT.ulReturnCode.
constexpr ULONG HMERR_NO_ERROR = 0;
constexpr ULONG HMERR_LOAD_DLL = 0x1001;
constexpr ULONG HMERR_NO_HELP_TABLE = 0x1002;
constexpr ULONG HMERR_OPEN_LIB_FILE = 0x1003;
constexpr ULONG HMERR_READ_LIB_FILE = 0x1004;
constexpr ULONG HMERR_PANEL_NOT_FOUND = 0x1005;

// Messages to a help instance (WinSendMsg to the handle of
// WinCreateHelpInstance).
constexpr ULONG HM_MSG_BASE = 0x0220;
constexpr ULONG HM_DISMISS_WINDOW = HM_MSG_BASE + 0x01;
constexpr ULONG HM_DISPLAY_HELP = HM_MSG_BASE + 0x02;  // mp1 panel id (HM_RESOURCEID) or name
constexpr ULONG HM_EXT_HELP = HM_MSG_BASE + 0x03;      // the active window's extended help
constexpr ULONG HM_GENERAL_HELP = HM_EXT_HELP;
constexpr ULONG HM_SET_ACTIVE_WINDOW = HM_MSG_BASE + 0x04;
constexpr ULONG HM_SET_HELP_WINDOW_TITLE = HM_MSG_BASE + 0x07;
constexpr ULONG HM_HELP_INDEX = HM_MSG_BASE + 0x0A;
constexpr ULONG HM_HELP_CONTENTS = HM_MSG_BASE + 0x0B;
constexpr ULONG HM_KEYS_HELP = HM_MSG_BASE + 0x0C;
constexpr ULONG HM_ERROR = HM_MSG_BASE + 0x0E;
constexpr ULONG HM_HELPSUBITEM_NOT_FOUND = HM_MSG_BASE + 0x0F;
// Sent to the active window by HM_KEYS_HELP: answer the keys-help panel id.
constexpr ULONG HM_QUERY_KEYS_HELP = HM_MSG_BASE + 0x10;
constexpr ULONG HM_INFORM = HM_MSG_BASE + 0x14;

// HM_DISPLAY_HELP mp2
constexpr ULONG HM_RESOURCEID = 0;
constexpr ULONG HM_PANELNAME = 1;

// Creates a help instance from the help table and the library. Answers its
// handle, or NULLHANDLE (with ulReturnCode set) when the table or the
// library cannot be loaded.
HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinitHMInitStructure);
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);
// Associates the instance with a frame: F1 and WM_HELP in that frame, its
// dialogs and their owned windows show the help table's panels.
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);
// The instance associated with a window or, failing that, with its owners.
HWND WinQueryHelpInstance(HWND hwndApp);
