#pragma once
// Standard controls, menus, accelerator tables, dialogs, string and message
// resources and the clipboard. The control messages keep the numbers of the
// PM control-message range (0x0120 to 0x01FF); the window messages that
// controls send to their owners (WM_COMMAND, WM_CONTROL, WM_DRAWITEM,
// WM_MEASUREITEM, WM_INITDLG, ...) belong to the window system in pm/pm.h.
#include "os2def.h"
#include "pm/dlg_template.h"
#include "pm/menu_template.h"
#include "pm/pm.h"

// ---------------------------------------------------------------------------
// Window classes of the standard controls. A class is named by a text, as
// every registered class is; PmInitControls (called by WinInitialize)
// registers them.
inline constexpr PCSZ WC_COMBOBOX = "#2";
inline constexpr PCSZ WC_BUTTON = "#3";
inline constexpr PCSZ WC_MENU = "#4";
inline constexpr PCSZ WC_STATIC = "#5";
inline constexpr PCSZ WC_ENTRYFIELD = "#6";
inline constexpr PCSZ WC_LISTBOX = "#7";
inline constexpr PCSZ WC_SCROLLBAR = "#8";
inline constexpr PCSZ WC_MLE = "#10";

// ---------------------------------------------------------------------------
// Dialog results and common control ids.
constexpr USHORT DID_OK = 1;
constexpr USHORT DID_CANCEL = 2;
constexpr USHORT DID_ERROR = 0xFFFF;

// WM_QUERYDLGCODE answers: what kind of dialog item a control is.
constexpr ULONG DLGC_ENTRYFIELD = 0x0001;
constexpr ULONG DLGC_BUTTON = 0x0002;
constexpr ULONG DLGC_RADIOBUTTON = 0x0004;
constexpr ULONG DLGC_STATIC = 0x0008;
constexpr ULONG DLGC_DEFAULT = 0x0010;
constexpr ULONG DLGC_PUSHBUTTON = 0x0020;
constexpr ULONG DLGC_CHECKBOX = 0x0040;
constexpr ULONG DLGC_SCROLLBAR = 0x0080;
constexpr ULONG DLGC_MENU = 0x0100;
constexpr ULONG DLGC_TABONCLICK = 0x0200;
constexpr ULONG DLGC_MLE = 0x0400;

// ---------------------------------------------------------------------------
// Buttons.
constexpr ULONG BS_PUSHBUTTON = 0x0000;
constexpr ULONG BS_CHECKBOX = 0x0001;
constexpr ULONG BS_AUTOCHECKBOX = 0x0002;
constexpr ULONG BS_RADIOBUTTON = 0x0003;
constexpr ULONG BS_AUTORADIOBUTTON = 0x0004;
constexpr ULONG BS_3STATE = 0x0005;
constexpr ULONG BS_AUTO3STATE = 0x0006;
constexpr ULONG BS_USERBUTTON = 0x0007;
constexpr ULONG BS_PRIMARYSTYLES = 0x000F;
constexpr ULONG BS_TEXT = 0x0010;
constexpr ULONG BS_BITMAP = 0x0040;
constexpr ULONG BS_ICON = 0x0080;
constexpr ULONG BS_HELP = 0x0100;            // sends WM_HELP instead of WM_COMMAND
constexpr ULONG BS_SYSCOMMAND = 0x0200;      // sends WM_SYSCOMMAND instead of WM_COMMAND
constexpr ULONG BS_DEFAULT = 0x0400;         // the default push button (Enter)
constexpr ULONG BS_NOPOINTERFOCUS = 0x0800;  // a click does not take the focus
constexpr ULONG BS_NOBORDER = 0x1000;
constexpr ULONG BS_NOCURSORSELECT = 0x2000;  // arrows in a group do not check it
constexpr ULONG BS_AUTOSIZE = 0x4000;

constexpr ULONG BM_CLICK = 0x0120;            // mp1: TRUE for up-click only
constexpr ULONG BM_QUERYCHECKINDEX = 0x0121;  // index of the checked radio button of the group, or -1
constexpr ULONG BM_QUERYHILITE = 0x0122;
constexpr ULONG BM_SETHILITE = 0x0123;
constexpr ULONG BM_QUERYCHECK = 0x0124;  // 0, 1 or 2 (undetermined)
constexpr ULONG BM_SETCHECK = 0x0125;    // mp1: 0, 1 or 2; answers the previous state
constexpr ULONG BM_SETDEFAULT = 0x0126;  // mp1: TRUE makes it a default button

constexpr USHORT BN_CLICKED = 1;
constexpr USHORT BN_DBLCLICKED = 2;
constexpr USHORT BN_PAINT = 3;

// ---------------------------------------------------------------------------
// Static controls. SS_TEXT takes DT_* alignment bits (DT_LEFT, DT_CENTER,
// DT_RIGHT, DT_TOP, DT_VCENTER, DT_BOTTOM, DT_WORDBREAK, DT_MNEMONIC) in its style.
constexpr ULONG SS_TEXT = 0x0001;
constexpr ULONG SS_GROUPBOX = 0x0002;
constexpr ULONG SS_ICON = 0x0003;
constexpr ULONG SS_BITMAP = 0x0004;
constexpr ULONG SS_FGNDRECT = 0x0005;
constexpr ULONG SS_HALFTONERECT = 0x0006;
constexpr ULONG SS_BKGNDRECT = 0x0007;
constexpr ULONG SS_FGNDFRAME = 0x0008;
constexpr ULONG SS_HALFTONEFRAME = 0x0009;
constexpr ULONG SS_BKGNDFRAME = 0x000A;
constexpr ULONG SS_SYSICON = 0x000B;
constexpr ULONG SS_AUTOSIZE = 0x0040;
constexpr ULONG SM_SETHANDLE = 0x0100;  // icon of an SS_ICON control
constexpr ULONG SM_QUERYHANDLE = 0x0101;

// ---------------------------------------------------------------------------
// Entry fields.
constexpr ULONG ES_LEFT = 0x0000;
constexpr ULONG ES_CENTER = 0x0001;
constexpr ULONG ES_RIGHT = 0x0002;
constexpr ULONG ES_AUTOSCROLL = 0x0004;
constexpr ULONG ES_MARGIN = 0x0008;  // a sunken border round the field
constexpr ULONG ES_AUTOTAB = 0x0010;
constexpr ULONG ES_READONLY = 0x0020;
constexpr ULONG ES_COMMAND = 0x0040;
constexpr ULONG ES_UNREADABLE = 0x0080;
constexpr ULONG ES_AUTOSIZE = 0x0200;

constexpr ULONG EM_QUERYCHANGED = 0x0140;
constexpr ULONG EM_QUERYSEL = 0x0141;      // answers MRFROM2SHORT(first, last)
constexpr ULONG EM_SETSEL = 0x0142;        // mp1: MPFROM2SHORT(first, last)
constexpr ULONG EM_SETTEXTLIMIT = 0x0143;  // mp1: the limit in bytes
constexpr ULONG EM_CUT = 0x0144;
constexpr ULONG EM_COPY = 0x0145;
constexpr ULONG EM_CLEAR = 0x0146;
constexpr ULONG EM_PASTE = 0x0147;
constexpr ULONG EM_QUERYFIRSTCHAR = 0x0148;
constexpr ULONG EM_SETFIRSTCHAR = 0x0149;
constexpr ULONG EM_QUERYREADONLY = 0x014A;
constexpr ULONG EM_SETREADONLY = 0x014B;
constexpr ULONG EM_SETINSERTMODE = 0x014C;

constexpr USHORT EN_SETFOCUS = 0x0001;
constexpr USHORT EN_KILLFOCUS = 0x0002;
constexpr USHORT EN_CHANGE = 0x0004;
constexpr USHORT EN_SCROLL = 0x0008;
constexpr USHORT EN_MEMERROR = 0x0010;
constexpr USHORT EN_OVERFLOW = 0x0020;
constexpr USHORT EN_INSERTMODETOGGLE = 0x0040;

// Creation data of an entry field (DLGTITEM::pCtlData).
struct ENTRYFDATA {
    USHORT cb;
    USHORT cchEditLimit;
    USHORT ichMinSel;
    USHORT ichMaxSel;
};

// ---------------------------------------------------------------------------
// Multi-line entry fields.
constexpr ULONG MLS_WORDWRAP = 0x0001;
constexpr ULONG MLS_BORDER = 0x0002;
constexpr ULONG MLS_VSCROLL = 0x0004;
constexpr ULONG MLS_HSCROLL = 0x0008;
constexpr ULONG MLS_READONLY = 0x0010;
constexpr ULONG MLS_IGNORETAB = 0x0020;
constexpr ULONG MLS_DISABLEUNDO = 0x0040;

// The vertical and horizontal scroll bars of an MLE are its children with
// these ids; a program may subclass them.
constexpr USHORT MLE_VSCROLL_ID = 20;
constexpr USHORT MLE_HSCROLL_ID = 21;

using IPT = LONG;  // an insertion point: a byte offset into the MLE's text

constexpr ULONG MLM_SETTEXTLIMIT = 0x01B0;
constexpr ULONG MLM_QUERYTEXTLIMIT = 0x01B1;
constexpr ULONG MLM_SETWRAP = 0x01B4;  // mp1: TRUE/FALSE
constexpr ULONG MLM_QUERYWRAP = 0x01B5;
constexpr ULONG MLM_SETTABSTOP = 0x01B6;
constexpr ULONG MLM_QUERYTABSTOP = 0x01B7;
constexpr ULONG MLM_SETREADONLY = 0x01B8;
constexpr ULONG MLM_QUERYREADONLY = 0x01B9;
constexpr ULONG MLM_QUERYCHANGED = 0x01BA;
constexpr ULONG MLM_SETCHANGED = 0x01BB;
constexpr ULONG MLM_QUERYLINECOUNT = 0x01BC;
constexpr ULONG MLM_CHARFROMLINE = 0x01BD;  // mp1: line (-1 the cursor's line); answers its first IPT
constexpr ULONG MLM_LINEFROMCHAR = 0x01BE;  // mp1: IPT (-1 the cursor); answers the line
constexpr ULONG MLM_QUERYLINELENGTH =
    0x01BF;  // mp1: IPT of the line's start; answers its length with the line end
constexpr ULONG MLM_QUERYTEXTLENGTH = 0x01C0;
constexpr ULONG MLM_DELETE = 0x01C6;          // mp1: IPT, mp2: count
constexpr ULONG MLM_INSERT = 0x01C9;          // mp1: text; inserted at the cursor, replacing the selection
constexpr ULONG MLM_SETSEL = 0x01CA;          // mp1: anchor IPT, mp2: cursor IPT
constexpr ULONG MLM_QUERYSEL = 0x01CB;        // mp1: MLFQS_* ; answers an IPT
constexpr ULONG MLM_QUERYSELTEXT = 0x01CC;    // mp1: buffer; answers the bytes copied
constexpr ULONG MLM_QUERYFIRSTCHAR = 0x01D6;  // the IPT shown at the top left
constexpr ULONG MLM_SETFIRSTCHAR = 0x01D7;
constexpr ULONG MLM_CUT = 0x01D8;
constexpr ULONG MLM_COPY = 0x01D9;
constexpr ULONG MLM_PASTE = 0x01DA;
constexpr ULONG MLM_CLEAR = 0x01DB;
constexpr ULONG MLM_DISABLEREFRESH = 0x01DC;
constexpr ULONG MLM_ENABLEREFRESH = 0x01DD;

constexpr ULONG MLFQS_MINMAXSEL = 0;
constexpr ULONG MLFQS_MINSEL = 1;
constexpr ULONG MLFQS_MAXSEL = 2;
constexpr ULONG MLFQS_ANCHORSEL = 3;
constexpr ULONG MLFQS_CURSORSEL = 4;

constexpr USHORT MLN_OVERFLOW = 0x0001;
constexpr USHORT MLN_VSCROLL = 0x0005;
constexpr USHORT MLN_HSCROLL = 0x0006;
constexpr USHORT MLN_CHANGE = 0x0007;
constexpr USHORT MLN_SETFOCUS = 0x0008;
constexpr USHORT MLN_KILLFOCUS = 0x0009;

// ---------------------------------------------------------------------------
// List boxes.
constexpr ULONG LS_MULTIPLESEL = 0x0001;
constexpr ULONG LS_OWNERDRAW = 0x0002;
constexpr ULONG LS_NOADJUSTPOS = 0x0004;
constexpr ULONG LS_HORZSCROLL = 0x0008;
constexpr ULONG LS_EXTENDEDSEL = 0x0010;

constexpr ULONG LM_QUERYITEMCOUNT = 0x0160;
constexpr ULONG LM_INSERTITEM = 0x0161;  // mp1: index or LIT_END/LIT_SORT*; mp2: text
constexpr ULONG LM_SETTOPINDEX = 0x0162;
constexpr ULONG LM_DELETEITEM = 0x0163;
constexpr ULONG LM_SELECTITEM = 0x0164;      // mp1: index (LIT_NONE: deselect all); mp2: TRUE/FALSE
constexpr ULONG LM_QUERYSELECTION = 0x0165;  // mp1: LIT_FIRST or the index to search after
constexpr ULONG LM_SETITEMTEXT = 0x0166;
constexpr ULONG LM_QUERYITEMTEXTLENGTH = 0x0167;
constexpr ULONG LM_QUERYITEMTEXT = 0x0168;  // mp1: MPFROM2SHORT(index, cchMax); mp2: buffer
constexpr ULONG LM_SETITEMHANDLE = 0x0169;  // mp2: the handle (pointer-sized)
constexpr ULONG LM_QUERYITEMHANDLE = 0x016A;
constexpr ULONG LM_SEARCHSTRING = 0x016B;  // mp1: MPFROM2SHORT(LSS_*, start index or LIT_FIRST); mp2: text
constexpr ULONG LM_SETITEMHEIGHT = 0x016C;
constexpr ULONG LM_QUERYTOPINDEX = 0x016D;
constexpr ULONG LM_DELETEALL = 0x016E;
constexpr ULONG LM_INSERTMULTITEMS = 0x016F;
constexpr ULONG LM_SETITEMWIDTH = 0x0660;

// Not PM's: the cursor row of a list box, separate from its selection.
constexpr ULONG LM_QUERYCURSOR = 0x0661;  // answers the cursor row or LIT_NONE
constexpr ULONG LM_SETCURSOR = 0x0662;    // mp1: row; moves the cursor without selecting

constexpr SHORT LIT_CURSOR = -4;
constexpr SHORT LIT_ERROR = -3;
constexpr SHORT LIT_MEMERROR = -2;
constexpr SHORT LIT_NONE = -1;
constexpr SHORT LIT_FIRST = -1;
constexpr SHORT LIT_END = -1;
constexpr SHORT LIT_SORTASCENDING = -2;
constexpr SHORT LIT_SORTDESCENDING = -3;

constexpr USHORT LSS_SUBSTRING = 0x0001;
constexpr USHORT LSS_PREFIX = 0x0002;
constexpr USHORT LSS_CASESENSITIVE = 0x0004;

constexpr USHORT LN_SELECT = 1;
constexpr USHORT LN_SETFOCUS = 2;
constexpr USHORT LN_KILLFOCUS = 3;
constexpr USHORT LN_SCROLL = 4;
constexpr USHORT LN_ENTER = 5;

// The item of a WM_DRAWITEM (mp2) and WM_MEASUREITEM. fsState and fsStateOld
// are the row's selection now and before; a list box inverts the row itself
// after the owner's drawing unless the owner set both to the same value
// (an owner that draws the highlight sets both to 0).
struct OWNERITEM {
    HWND hwnd;      // the control
    HPS hps;        // presentation space to draw in
    ULONG fsState;  // 1 selected
    ULONG fsAttribute;
    ULONG fsStateOld;  // 1 was selected
    ULONG fsAttributeOld;
    RECTL rclItem;  // the row, in the control's coordinates
    LONG idItem;    // the row index (list box) or item id (menu)
    LHANDLE hItem;  // the row's item handle
};
using POWNERITEM = OWNERITEM*;

// ---------------------------------------------------------------------------
// Combination boxes: an entry field and a list box; LM_* messages go to the list.
constexpr ULONG CBS_SIMPLE = 0x0001;
constexpr ULONG CBS_DROPDOWN = 0x0002;
constexpr ULONG CBS_DROPDOWNLIST = 0x0004;

constexpr ULONG CBM_SHOWLIST = 0x0170;
constexpr ULONG CBM_HILITE = 0x0171;
constexpr ULONG CBM_ISLISTSHOWING = 0x0172;

constexpr USHORT CBN_EFCHANGE = 1;
constexpr USHORT CBN_EFSCROLL = 2;
constexpr USHORT CBN_MEMERROR = 3;
constexpr USHORT CBN_LBSELECT = 4;
constexpr USHORT CBN_LBSCROLL = 5;
constexpr USHORT CBN_SHOWLIST = 6;
constexpr USHORT CBN_ENTER = 7;

// Child ids inside a combination box.
constexpr USHORT CBID_LIST = 0x029A;
constexpr USHORT CBID_EDIT = 0x029B;

// ---------------------------------------------------------------------------
// Scroll bars.
constexpr ULONG SBS_HORZ = 0x0000;
constexpr ULONG SBS_VERT = 0x0001;
constexpr ULONG SBS_THUMBSIZE = 0x0002;
constexpr ULONG SBS_AUTOTRACK = 0x0004;
constexpr ULONG SBS_AUTOSIZE = 0x2000;

constexpr ULONG SBM_SETSCROLLBAR = 0x01A0;  // mp1: position; mp2: MPFROM2SHORT(first, last)
constexpr ULONG SBM_SETPOS = 0x01A1;
constexpr ULONG SBM_QUERYPOS = 0x01A2;
constexpr ULONG SBM_QUERYRANGE = 0x01A3;    // answers MRFROM2SHORT(first, last)
constexpr ULONG SBM_SETTHUMBSIZE = 0x01A6;  // mp1: MPFROM2SHORT(visible, total)

// WM_VSCROLL / WM_HSCROLL: mp1 the scroll bar's id, mp2 MPFROM2SHORT(position, command).
constexpr USHORT SB_LINEUP = 1;
constexpr USHORT SB_LINEDOWN = 2;
constexpr USHORT SB_LINELEFT = 1;
constexpr USHORT SB_LINERIGHT = 2;
constexpr USHORT SB_PAGEUP = 3;
constexpr USHORT SB_PAGEDOWN = 4;
constexpr USHORT SB_PAGELEFT = 3;
constexpr USHORT SB_PAGERIGHT = 4;
constexpr USHORT SB_SLIDERTRACK = 5;
constexpr USHORT SB_SLIDERPOSITION = 6;
constexpr USHORT SB_ENDSCROLL = 7;

// ---------------------------------------------------------------------------
// Menus.
constexpr ULONG MS_ACTIONBAR = 0x0001;
constexpr ULONG MS_TITLEBUTTON = 0x0002;
constexpr ULONG MS_VERTICALFLIP = 0x0004;

constexpr ULONG MM_INSERTITEM = 0x0180;  // mp1: MENUITEM*; mp2: text
constexpr ULONG MM_DELETEITEM = 0x0181;  // mp1: MPFROM2SHORT(id, fIncludeSubmenus)
constexpr ULONG MM_QUERYITEM = 0x0182;   // mp1: MPFROM2SHORT(id, fIncludeSubmenus); mp2: MENUITEM*
constexpr ULONG MM_SETITEM = 0x0183;
constexpr ULONG MM_QUERYITEMCOUNT = 0x0184;
constexpr ULONG MM_STARTMENUMODE = 0x0185;
constexpr ULONG MM_ENDMENUMODE = 0x0186;
constexpr ULONG MM_REMOVEITEM = 0x0188;
constexpr ULONG MM_SELECTITEM = 0x0189;
constexpr ULONG MM_QUERYSELITEMID = 0x018A;
constexpr ULONG MM_QUERYITEMTEXT = 0x018B;  // mp1: MPFROM2SHORT(id, cchMax); mp2: buffer
constexpr ULONG MM_QUERYITEMTEXTLENGTH = 0x018C;
constexpr ULONG MM_SETITEMHANDLE = 0x018D;
constexpr ULONG MM_SETITEMTEXT = 0x018E;  // mp1: id; mp2: text
constexpr ULONG MM_ITEMPOSITIONFROMID = 0x018F;
constexpr ULONG MM_ITEMIDFROMPOSITION = 0x0190;
constexpr ULONG MM_QUERYITEMATTR = 0x0191;  // mp1: MPFROM2SHORT(id, fIncludeSubmenus); mp2: mask
constexpr ULONG MM_SETITEMATTR =
    0x0192;  // mp1: MPFROM2SHORT(id, fIncludeSubmenus); mp2: MPFROM2SHORT(mask, data)
constexpr ULONG MM_ISITEMVALID = 0x0193;
constexpr ULONG MM_QUERYITEMRECT = 0x0194;

constexpr SHORT MIT_END = -1;
constexpr SHORT MIT_NONE = -1;
constexpr SHORT MIT_MEMERROR = -1;
constexpr SHORT MIT_ERROR = -1;
constexpr SHORT MIT_FIRST = -2;
constexpr SHORT MIT_LAST = -3;

struct MENUITEM {
    SHORT iPosition;
    USHORT afStyle;
    USHORT afAttribute;
    USHORT id;
    HWND hwndSubMenu;
    LHANDLE hItem;
};
using PMENUITEM = MENUITEM*;

// Loads menu idMenu of the program's resources as a menu bar (MS_ACTIONBAR)
// child of hwndFrame with id FID_MENU (or as a pop-up when hwndFrame is
// HWND_OBJECT/NULLHANDLE). The frame is not re-laid out: send it
// WM_UPDATEFRAME with FCF_MENU.
HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu);
// The same from a template.
HWND WinCreateMenu(HWND hwndParent, const MENUTEMPLATE* pmt);

// ---------------------------------------------------------------------------
// Accelerator tables. A frame's table turns key presses into WM_COMMAND (or
// WM_SYSCOMMAND, WM_HELP) for the frame before the focus window sees the
// key: the frame's WM_TRANSLATEACCEL calls WinTranslateAccel (pm/pm.h),
// which also gives F10 and a lone Alt (SC_APPMENU), Alt+F4 (SC_CLOSE) and
// Alt with a menu bar mnemonic to the frame's menu.
HACCEL WinLoadAccelTable(HAB hab, HMODULE hmod, ULONG idAccelTable);
HACCEL WinCreateAccelTable(HAB hab, const ACCELTABLE* pAccelTable);
BOOL WinDestroyAccelTable(HACCEL haccel);
// hwndFrame NULLHANDLE: the queue's table.
BOOL WinSetAccelTable(HAB hab, HACCEL haccel, HWND hwndFrame);
HACCEL WinQueryAccelTable(HAB hab, HWND hwndFrame);

// ---------------------------------------------------------------------------
// Help. F1, when no accelerator table takes it, and WM_HELP reaching a
// dialog's default procedure (its Help push button) go to the help hook,
// which the help manager sets: it shows the help for the focus window and
// answers TRUE. Without a hook, or when it answers FALSE, F1 goes on to the
// focus window as any other key.
using PFNHELPHOOK = BOOL (*)(HWND hwndFocus);
void PmSetHelpHook(PFNHELPHOOK hook);
BOOL PmCallHelpHook(HWND hwndFocus);

// ---------------------------------------------------------------------------
// Dialogs. A dialog's window id is its template id, and the dialog manager
// marks it with WinSetDialogTemplateId (WinQueryDialogTemplateId reads it).

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);
HWND WinCreateDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, const DLGTEMPLATE* pdlgt,
                  PVOID pCreateParams);
ULONG WinProcessDlg(HWND hwndDlg);
ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult);
MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText);
ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer);
LONG WinQueryDlgItemTextLength(HWND hwndDlg, ULONG idItem);
BOOL WinSetDlgItemShort(HWND hwndDlg, ULONG idItem, USHORT usValue, BOOL fSigned);
BOOL WinQueryDlgItemShort(HWND hwndDlg, ULONG idItem, PSHORT pResult, BOOL fSigned);
MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);
ULONG WinCheckButton(HWND hwndDlg, ULONG idItem, ULONG usCheckState);
ULONG WinQueryButtonCheckstate(HWND hwndDlg, ULONG idItem);
BOOL WinEnableControl(HWND hwndDlg, ULONG idItem, BOOL fEnable);
// The next (or previous) tab stop or group item after hwnd.
HWND WinEnumDlgItem(HWND hwndDlg, HWND hwnd, ULONG code);
constexpr ULONG EDI_FIRSTTABITEM = 0;
constexpr ULONG EDI_LASTTABITEM = 1;
constexpr ULONG EDI_NEXTTABITEM = 2;
constexpr ULONG EDI_PREVTABITEM = 3;
constexpr ULONG EDI_FIRSTGROUPITEM = 4;
constexpr ULONG EDI_LASTGROUPITEM = 5;
constexpr ULONG EDI_NEXTGROUPITEM = 6;
constexpr ULONG EDI_PREVGROUPITEM = 7;

// Dialog units to pixels for a dialog font text such as "8.Helv".
void PlatformDialogUnits(PCSZ pszFont, LONG* pcxUnit4, LONG* pcyUnit8);

// String and message resources (WinLoadString, WinLoadMessage, declared in
// pm/pm.h) read RT_STRING and RT_MESSAGE texts; a missing id answers 0 and
// an empty buffer.

// ---------------------------------------------------------------------------
// The clipboard, on the host's clipboard. Text is a zero-terminated byte
// string; the clipboard keeps its own copy. WinQueryClipbrdData answers a
// pointer to the text (valid until WinCloseClipbrd) or 0.
constexpr ULONG CF_TEXT = 1;
constexpr ULONG CF_BITMAP = 2;
constexpr ULONG CF_DSPTEXT = 3;
constexpr ULONG CFI_OWNERFREE = 0x0001;
constexpr ULONG CFI_OWNERDISPLAY = 0x0002;
constexpr ULONG CFI_HANDLE = 0x0200;
constexpr ULONG CFI_POINTER = 0x0400;

BOOL WinOpenClipbrd(HAB hab);
BOOL WinCloseClipbrd(HAB hab);
BOOL WinEmptyClipbrd(HAB hab);
BOOL WinSetClipbrdData(HAB hab, LHANDLE ulData, ULONG fmt, ULONG rgfFmtInfo);
LHANDLE WinQueryClipbrdData(HAB hab, ULONG fmt);

// ---------------------------------------------------------------------------
// Every object that uses the window system refers to the controls part, so
// that a program always links it: the window system's own calls into it
// (PmInitControls, WinLoadMenu, WinLoadAccelTable, WinTranslateAccel) have
// weak stand-ins that would otherwise be taken instead.
BOOL PmControlsLinked();
[[gnu::used]] static BOOL (*const kPmControlsLinked)() = &PmControlsLinked;
