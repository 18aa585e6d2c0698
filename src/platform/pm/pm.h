#pragma once
// The window system: windows, classes, queues, messages, frames, painting,
// input, timers, pointers, system values. Controls, menus, accelerator
// tables, dialogs and the clipboard are declared in pm/pm_controls.h.
//
// Coordinates are PM's: pixels, origin at the lower left, y upwards. A
// window's position is relative to its parent; the desktop's origin is the
// lower left corner of the screen.
#include "gpi/gpi.h"
#include "os2def.h"

// ---------------------------------------------------------------------------
// Basic types of the window system

using PFNWP = MRESULT (*)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Special window handles.
inline const HWND HWND_DESKTOP = 1;
inline const HWND HWND_OBJECT = 2;
inline const HWND HWND_TOP = 3;
inline const HWND HWND_BOTTOM = 4;
inline const HWND HWND_THREADCAPTURE = 5;

struct QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time;  // milliseconds since an arbitrary start
    POINTL ptl;  // pointer position on the desktop when the message was made
    ULONG reserved;
};
using PQMSG = QMSG*;

struct SWP {
    ULONG fl;  // SWP_* flags
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    HWND hwndInsertBehind;
    HWND hwnd;
    ULONG ulReserved1;
    ULONG ulReserved2;
};
using PSWP = SWP*;

// Handed to WM_CREATE in mp2 (mp1 is the control data).
struct CREATESTRUCT {
    PVOID pPresParams;
    PVOID pCtlData;
    ULONG id;
    HWND hwndInsertBehind;
    HWND hwndOwner;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    ULONG flStyle;
    PCSZ pszText;
    PCSZ pszClass;
    HWND hwndParent;
};
using PCREATESTRUCT = CREATESTRUCT*;

struct CLASSINFO {
    ULONG flClassStyle;
    PFNWP pfnWindowProc;
    ULONG cbWindowData;
};
using PCLASSINFO = CLASSINFO*;

// WM_SETWINDOWPARAMS / WM_QUERYWINDOWPARAMS (mp1: PWNDPARAMS).
struct WNDPARAMS {
    ULONG fsStatus;  // WPM_* : which fields are meant
    ULONG cchText;
    PSZ pszText;
    ULONG cbPresParams;
    PVOID pPresParams;
    ULONG cbCtlData;
    PVOID pCtlData;
};
using PWNDPARAMS = WNDPARAMS*;
constexpr ULONG WPM_TEXT = 0x0001;
constexpr ULONG WPM_CTLDATA = 0x0002;
constexpr ULONG WPM_PRESPARAMS = 0x0004;
constexpr ULONG WPM_CCHTEXT = 0x0008;
constexpr ULONG WPM_CBCTLDATA = 0x0010;
constexpr ULONG WPM_CBPRESPARAMS = 0x0020;

// Presentation parameters as WinCreateWindow takes them: cb bytes of
// PARAM records, each an id, a byte count and that many bytes.
struct PARAM {
    ULONG id;
    ULONG cb;
    BYTE ab[1];
};
struct PRESPARAMS {
    ULONG cb;
    PARAM aparam[1];
};
using PPRESPARAMS = PRESPARAMS*;

// Frame creation data for WinCreateWindow(WC_FRAME, ...).
struct FRAMECDATA {
    USHORT cb;
    ULONG flCreateFlags;  // FCF_*
    USHORT hmodResources;
    USHORT idResources;
};
using PFRAMECDATA = FRAMECDATA*;

// WinQueryCursorInfo.
struct CURSORINFO {
    HWND hwnd;
    LONG x;
    LONG y;
    LONG cx;
    LONG cy;
    ULONG fs;
    RECTL rclClip;
};
using PCURSORINFO = CURSORINFO*;

// ---------------------------------------------------------------------------
// Messages

constexpr ULONG WM_NULL = 0x0000;
constexpr ULONG WM_CREATE = 0x0001;   // mp1 control data, mp2 PCREATESTRUCT; return TRUE to fail
constexpr ULONG WM_DESTROY = 0x0002;  // children are destroyed after their parent got this
constexpr ULONG WM_ENABLE = 0x0004;   // mp1 new enabled state
constexpr ULONG WM_SHOW = 0x0005;     // mp1 new visibility
constexpr ULONG WM_MOVE = 0x0006;
constexpr ULONG WM_SIZE = 0x0007;  // mp1 old cx,cy  mp2 new cx,cy
constexpr ULONG WM_ADJUSTWINDOWPOS = 0x0008;
constexpr ULONG WM_SETWINDOWPARAMS = 0x000A;    // mp1 PWNDPARAMS
constexpr ULONG WM_QUERYWINDOWPARAMS = 0x000B;  // mp1 PWNDPARAMS
constexpr ULONG WM_HITTEST = 0x000C;
constexpr ULONG WM_ACTIVATE = 0x000D;  // mp1 fActive, mp2 the frame
constexpr ULONG WM_SETFOCUS = 0x000F;  // mp1 the other window, mp2 fFocus
constexpr ULONG WM_SETSELECTION = 0x0010;
constexpr ULONG WM_COMMAND = 0x0020;     // mp1 SHORT id, mp2 MPFROM2SHORT(CMDSRC_*, fPointer)
constexpr ULONG WM_SYSCOMMAND = 0x0021;  // mp1 SHORT SC_*, mp2 like WM_COMMAND
constexpr ULONG WM_HELP = 0x0022;
constexpr ULONG WM_PAINT = 0x0023;
constexpr ULONG WM_TIMER = 0x0024;  // mp1 timer id
constexpr ULONG WM_CLOSE = 0x0029;
constexpr ULONG WM_QUIT = 0x002A;
constexpr ULONG WM_SYSCOLORCHANGE = 0x002B;
constexpr ULONG WM_PRESPARAMCHANGED = 0x002F;  // mp1 PP_* id; sent to the window and its children
constexpr ULONG WM_CONTROL = 0x0030;           // mp1 MPFROM2SHORT(id, notify code), mp2 control data
constexpr ULONG WM_VSCROLL = 0x0031;           // mp1 SHORT id, mp2 MPFROM2SHORT(position, SB_* command)
constexpr ULONG WM_HSCROLL = 0x0032;
constexpr ULONG WM_INITMENU = 0x0033;
constexpr ULONG WM_MENUSELECT = 0x0034;
constexpr ULONG WM_MENUEND = 0x0035;
constexpr ULONG WM_DRAWITEM = 0x0036;
constexpr ULONG WM_MEASUREITEM = 0x0037;
constexpr ULONG WM_CONTROLPOINTER = 0x0038;  // mp1 SHORT id, mp2 default pointer; answer the pointer
constexpr ULONG WM_QUERYDLGCODE = 0x003A;
constexpr ULONG WM_INITDLG = 0x003B;  // mp1 the focus window, mp2 creation parameter
constexpr ULONG WM_SUBSTITUTESTRING = 0x003C;
constexpr ULONG WM_MATCHMNEMONIC =
    0x003D;  // mp1 USHORT char; answer TRUE when the control's mnemonic matches
constexpr ULONG WM_SAVEAPPLICATION = 0x003E;
constexpr ULONG WM_FORMATFRAME = 0x0041;
constexpr ULONG WM_UPDATEFRAME = 0x0042;  // mp1 FCF_* flags of the frame controls that changed
constexpr ULONG WM_FOCUSCHANGE = 0x0043;  // mp1 the other window, mp2 MPFROM2SHORT(fSetFocus, FC_* flags)
constexpr ULONG WM_MINMAXFRAME = 0x0046;  // mp1 PSWP
constexpr ULONG WM_SETICON = 0x0047;      // mp1 HPOINTER
constexpr ULONG WM_QUERYICON = 0x0048;
constexpr ULONG WM_SETACCELTABLE = 0x0049;  // mp1 HACCEL (to a frame)
constexpr ULONG WM_QUERYACCELTABLE = 0x004A;
constexpr ULONG WM_TRANSLATEACCEL = 0x004B;  // mp1 PQMSG of a WM_CHAR; answer TRUE when translated
constexpr ULONG WM_QUERYTRACKINFO = 0x004C;
constexpr ULONG WM_ERASEBACKGROUND = 0x004F;
constexpr ULONG WM_QUERYFRAMEINFO = 0x0050;
constexpr ULONG WM_CALCFRAMERECT = 0x0053;     // mp1 PRECTL, mp2 fClient
constexpr ULONG WM_WINDOWPOSCHANGED = 0x0055;  // mp1 PSWP (new, [0]) and old ([1]), mp2 flags
constexpr ULONG WM_QUERYFRAMECTLCOUNT = 0x0059;

constexpr ULONG WM_MOUSEFIRST = 0x0070;
constexpr ULONG WM_MOUSEMOVE = 0x0070;  // mp1 MPFROM2SHORT(x, y), mp2 MPFROM2SHORT(hit test, KC_* flags)
constexpr ULONG WM_BUTTON1DOWN = 0x0071;
constexpr ULONG WM_BUTTON1UP = 0x0072;
constexpr ULONG WM_BUTTON1DBLCLK = 0x0073;
constexpr ULONG WM_BUTTON2DOWN = 0x0074;
constexpr ULONG WM_BUTTON2UP = 0x0075;
constexpr ULONG WM_BUTTON2DBLCLK = 0x0076;
constexpr ULONG WM_BUTTON3DOWN = 0x0077;
constexpr ULONG WM_BUTTON3UP = 0x0078;
constexpr ULONG WM_BUTTON3DBLCLK = 0x0079;
constexpr ULONG WM_MOUSELAST = 0x0079;
// mp1 MPFROMSH2CH(KC_* flags, repeat count, PC scan code), mp2 MPFROM2SHORT(char, VK_*)
constexpr ULONG WM_CHAR = 0x007A;

constexpr ULONG WM_EXTMOUSEFIRST = 0x0410;
constexpr ULONG WM_BUTTON1MOTIONSTART = 0x0411;
constexpr ULONG WM_BUTTON1MOTIONEND = 0x0412;
constexpr ULONG WM_BUTTON1CLICK = 0x0413;
constexpr ULONG WM_BUTTON2MOTIONSTART = 0x0414;
constexpr ULONG WM_BUTTON2MOTIONEND = 0x0415;
constexpr ULONG WM_BUTTON2CLICK = 0x0416;
constexpr ULONG WM_BUTTON3MOTIONSTART = 0x0417;
constexpr ULONG WM_BUTTON3MOTIONEND = 0x0418;
constexpr ULONG WM_BUTTON3CLICK = 0x0419;
constexpr ULONG WM_EXTMOUSELAST = 0x0419;
// Semantic mouse messages, sent after the raw ones they follow (mp1 like WM_MOUSEMOVE,
// mp2 MPFROM2SHORT(fPointer, 0)). Answer TRUE when processed.
constexpr ULONG WM_BEGINDRAG = 0x0420;
constexpr ULONG WM_ENDDRAG = 0x0421;
constexpr ULONG WM_SINGLESELECT = 0x0422;
constexpr ULONG WM_OPEN = 0x0423;
constexpr ULONG WM_CONTEXTMENU = 0x0424;
constexpr ULONG WM_CONTEXTHELP = 0x0425;
constexpr ULONG WM_TEXTEDIT = 0x0426;
constexpr ULONG WM_BEGINSELECT = 0x0427;
constexpr ULONG WM_ENDSELECT = 0x0428;
constexpr ULONG WM_MSGBOXINIT = 0x010E;
constexpr ULONG WM_MSGBOXDISMISS = 0x010F;

// Sent by a frame to its FID_MENU child while it lays out its controls
// (mp1: the frame's inner width). The answer is the height the menu bar
// needs in pixels; 0 means SV_CYMENU. Our own message: the menu bar sizes
// itself to its font.
constexpr ULONG WM_QUERYMENUBARHEIGHT = 0x0FF0;

// Posted to a window that watches a directory (WinWatchDirectory) when the
// directory changed after it was last listed (mp1: the watch's id). Our own
// message: one notice per change until the directory is listed again.
constexpr ULONG WM_DIRECTORYCHANGED = 0x0FE0;

constexpr ULONG WM_USER = 0x1000;

// WM_COMMAND sources.
constexpr USHORT CMDSRC_PUSHBUTTON = 1;
constexpr USHORT CMDSRC_MENU = 2;
constexpr USHORT CMDSRC_ACCELERATOR = 3;
constexpr USHORT CMDSRC_FONTDLG = 4;
constexpr USHORT CMDSRC_FILEDLG = 5;
constexpr USHORT CMDSRC_OTHER = 0;

// WM_SYSCOMMAND commands.
constexpr USHORT SC_SIZE = 0x8000;
constexpr USHORT SC_MOVE = 0x8001;
constexpr USHORT SC_MINIMIZE = 0x8002;
constexpr USHORT SC_MAXIMIZE = 0x8003;
constexpr USHORT SC_CLOSE = 0x8004;
constexpr USHORT SC_NEXT = 0x8005;
constexpr USHORT SC_APPMENU = 0x8006;  // F10: the frame hands it to FID_MENU (WM_SYSCOMMAND)
constexpr USHORT SC_SYSMENU = 0x8007;
constexpr USHORT SC_RESTORE = 0x8008;
constexpr USHORT SC_NEXTFRAME = 0x8009;
constexpr USHORT SC_NEXTWINDOW = 0x8010;
constexpr USHORT SC_TASKMANAGER = 0x8011;
constexpr USHORT SC_HELPKEYS = 0x8012;
constexpr USHORT SC_HELPINDEX = 0x8013;
constexpr USHORT SC_HELPEXTENDED = 0x8014;

// WM_FOCUSCHANGE flags.
constexpr USHORT FC_NOSETFOCUS = 0x0001;
constexpr USHORT FC_NOLOSEFOCUS = 0x0002;
constexpr USHORT FC_NOSETACTIVE = 0x0004;
constexpr USHORT FC_NOLOSEACTIVE = 0x0008;
constexpr USHORT FC_NOSETSELECTION = 0x0010;
constexpr USHORT FC_NOLOSESELECTION = 0x0020;
constexpr USHORT FC_NOBRINGTOTOP = FC_NOSETFOCUS;
constexpr USHORT FC_NOBRINGTOTOPFIRSTWINDOW = FC_NOSETACTIVE;

// Hit-test answers (mp2 low word of mouse messages).
constexpr USHORT HT_NORMAL = 0;
constexpr SHORT HT_TRANSPARENT = -1;
constexpr SHORT HT_DISCARD = -2;
constexpr SHORT HT_ERROR = -3;

// Keyboard flags of WM_CHAR and of mouse messages.
constexpr USHORT KC_NONE = 0x0000;
constexpr USHORT KC_CHAR = 0x0001;
constexpr USHORT KC_VIRTUALKEY = 0x0002;
constexpr USHORT KC_SCANCODE = 0x0004;
constexpr USHORT KC_SHIFT = 0x0008;
constexpr USHORT KC_CTRL = 0x0010;
constexpr USHORT KC_ALT = 0x0020;
constexpr USHORT KC_KEYUP = 0x0040;
constexpr USHORT KC_PREVDOWN = 0x0080;
constexpr USHORT KC_LONEKEY = 0x0100;
constexpr USHORT KC_DEADKEY = 0x0200;
constexpr USHORT KC_COMPOSITE = 0x0400;
constexpr USHORT KC_INVALIDCOMP = 0x0800;
constexpr USHORT KC_TOGGLE = 0x1000;
constexpr USHORT KC_INVALIDCHAR = 0x2000;

// Virtual keys.
constexpr USHORT VK_BUTTON1 = 0x01;
constexpr USHORT VK_BUTTON2 = 0x02;
constexpr USHORT VK_BUTTON3 = 0x03;
constexpr USHORT VK_BREAK = 0x04;
constexpr USHORT VK_BACKSPACE = 0x05;
constexpr USHORT VK_TAB = 0x06;
constexpr USHORT VK_BACKTAB = 0x07;
constexpr USHORT VK_NEWLINE = 0x08;
constexpr USHORT VK_SHIFT = 0x09;
constexpr USHORT VK_CTRL = 0x0A;
constexpr USHORT VK_ALT = 0x0B;
constexpr USHORT VK_ALTGRAF = 0x0C;
constexpr USHORT VK_PAUSE = 0x0D;
constexpr USHORT VK_CAPSLOCK = 0x0E;
constexpr USHORT VK_ESC = 0x0F;
constexpr USHORT VK_SPACE = 0x10;
constexpr USHORT VK_PAGEUP = 0x11;
constexpr USHORT VK_PAGEDOWN = 0x12;
constexpr USHORT VK_END = 0x13;
constexpr USHORT VK_HOME = 0x14;
constexpr USHORT VK_LEFT = 0x15;
constexpr USHORT VK_UP = 0x16;
constexpr USHORT VK_RIGHT = 0x17;
constexpr USHORT VK_DOWN = 0x18;
constexpr USHORT VK_PRINTSCRN = 0x19;
constexpr USHORT VK_INSERT = 0x1A;
constexpr USHORT VK_DELETE = 0x1B;
constexpr USHORT VK_SCRLLOCK = 0x1C;
constexpr USHORT VK_NUMLOCK = 0x1D;
constexpr USHORT VK_ENTER = 0x1E;  // the Enter key of the numeric keypad
constexpr USHORT VK_SYSRQ = 0x1F;
constexpr USHORT VK_F1 = 0x20;
constexpr USHORT VK_F2 = 0x21;
constexpr USHORT VK_F3 = 0x22;
constexpr USHORT VK_F4 = 0x23;
constexpr USHORT VK_F5 = 0x24;
constexpr USHORT VK_F6 = 0x25;
constexpr USHORT VK_F7 = 0x26;
constexpr USHORT VK_F8 = 0x27;
constexpr USHORT VK_F9 = 0x28;
constexpr USHORT VK_F10 = 0x29;
constexpr USHORT VK_F11 = 0x2A;
constexpr USHORT VK_F12 = 0x2B;
constexpr USHORT VK_MENU = VK_F10;

// ---------------------------------------------------------------------------
// Styles

// Window styles (QWL_STYLE high word; the low word belongs to the class).
constexpr ULONG WS_VISIBLE = 0x80000000;
constexpr ULONG WS_DISABLED = 0x40000000;
constexpr ULONG WS_CLIPCHILDREN = 0x20000000;
constexpr ULONG WS_CLIPSIBLINGS = 0x10000000;
constexpr ULONG WS_PARENTCLIP = 0x08000000;
constexpr ULONG WS_SAVEBITS = 0x04000000;
constexpr ULONG WS_SYNCPAINT = 0x02000000;
constexpr ULONG WS_MINIMIZED = 0x01000000;
constexpr ULONG WS_MAXIMIZED = 0x00800000;
constexpr ULONG WS_ANIMATE = 0x00400000;
constexpr ULONG WS_GROUP = 0x00010000;
constexpr ULONG WS_TABSTOP = 0x00020000;
constexpr ULONG WS_MULTISELECT = 0x00040000;

// Class styles.
constexpr ULONG CS_MOVENOTIFY = 0x00000001;
constexpr ULONG CS_SIZEREDRAW = 0x00000004;  // a size change invalidates the whole window
constexpr ULONG CS_HITTEST = 0x00000008;
constexpr ULONG CS_PUBLIC = 0x00000010;
constexpr ULONG CS_FRAME = 0x00000020;
constexpr ULONG CS_CLIPCHILDREN = 0x20000000;
constexpr ULONG CS_CLIPSIBLINGS = 0x10000000;
constexpr ULONG CS_PARENTCLIP = 0x08000000;
constexpr ULONG CS_SAVEBITS = 0x04000000;
constexpr ULONG CS_SYNCPAINT = 0x02000000;  // invalidated windows are painted and shown at once

// Frame creation flags.
constexpr ULONG FCF_TITLEBAR = 0x00000001;
constexpr ULONG FCF_SYSMENU = 0x00000002;
constexpr ULONG FCF_MENU = 0x00000004;
constexpr ULONG FCF_SIZEBORDER = 0x00000008;
constexpr ULONG FCF_MINBUTTON = 0x00000010;
constexpr ULONG FCF_MAXBUTTON = 0x00000020;
constexpr ULONG FCF_MINMAX = 0x00000030;
constexpr ULONG FCF_VERTSCROLL = 0x00000040;
constexpr ULONG FCF_HORZSCROLL = 0x00000080;
constexpr ULONG FCF_DLGBORDER = 0x00000100;
constexpr ULONG FCF_BORDER = 0x00000200;
constexpr ULONG FCF_SHELLPOSITION = 0x00000400;
constexpr ULONG FCF_TASKLIST = 0x00000800;
constexpr ULONG FCF_NOBYTEALIGN = 0x00001000;
constexpr ULONG FCF_NOMOVEWITHOWNER = 0x00002000;
constexpr ULONG FCF_ICON = 0x00004000;
constexpr ULONG FCF_ACCELTABLE = 0x00008000;
constexpr ULONG FCF_SYSMODAL = 0x00010000;
constexpr ULONG FCF_SCREENALIGN = 0x00020000;
constexpr ULONG FCF_MOUSEALIGN = 0x00040000;
constexpr ULONG FCF_HIDEBUTTON = 0x01000000;
constexpr ULONG FCF_HIDEMAX = 0x01000020;
constexpr ULONG FCF_AUTOICON = 0x40000000;
constexpr ULONG FCF_STANDARD = 0x0000CC3F;

// Frame styles.
constexpr ULONG FS_ICON = 0x00000001;
constexpr ULONG FS_ACCELTABLE = 0x00000002;
constexpr ULONG FS_SHELLPOSITION = 0x00000004;
constexpr ULONG FS_TASKLIST = 0x00000008;
constexpr ULONG FS_NOBYTEALIGN = 0x00000010;
constexpr ULONG FS_NOMOVEWITHOWNER = 0x00000020;
constexpr ULONG FS_SYSMODAL = 0x00000040;
constexpr ULONG FS_DLGBORDER = 0x00000080;
constexpr ULONG FS_BORDER = 0x00000100;
constexpr ULONG FS_SCREENALIGN = 0x00000200;
constexpr ULONG FS_MOUSEALIGN = 0x00000400;
constexpr ULONG FS_SIZEBORDER = 0x00000800;
constexpr ULONG FS_AUTOICON = 0x00001000;

// Frame control ids.
constexpr USHORT FID_SYSMENU = 0x8002;
constexpr USHORT FID_TITLEBAR = 0x8003;
constexpr USHORT FID_MINMAX = 0x8004;
constexpr USHORT FID_MENU = 0x8005;
constexpr USHORT FID_VERTSCROLL = 0x8006;
constexpr USHORT FID_HORZSCROLL = 0x8007;
constexpr USHORT FID_CLIENT = 0x8008;

// The frame window class, and our own class of plain windows that only
// carry an id and presentation parameters (the system menu and title bar
// stand-ins of a top-level frame, whose look the host draws).
inline constexpr PCSZ WC_FRAME = "#1";
inline constexpr PCSZ WC_TITLEBAR = "#9";

// ---------------------------------------------------------------------------
// Window words, window relations, positions

constexpr LONG QWS_USER = 0;
constexpr LONG QWS_ID = -1;
constexpr LONG QWL_USER = 0;
constexpr LONG QWL_STYLE = -2;
constexpr LONG QWP_PFNWP = -3;
constexpr LONG QWL_HMQ = -4;
constexpr LONG QWL_HWNDFOCUSSAVE = -18;  // a frame's last focus window

constexpr LONG QW_NEXT = 0;
constexpr LONG QW_PREV = 1;
constexpr LONG QW_TOP = 2;
constexpr LONG QW_BOTTOM = 3;
constexpr LONG QW_OWNER = 4;
constexpr LONG QW_PARENT = 5;
constexpr LONG QW_NEXTTOP = 6;
constexpr LONG QW_PREVTOP = 7;
constexpr LONG QW_FRAMEOWNER = 8;

constexpr ULONG SWP_SIZE = 0x0001;
constexpr ULONG SWP_MOVE = 0x0002;
constexpr ULONG SWP_ZORDER = 0x0004;
constexpr ULONG SWP_SHOW = 0x0008;
constexpr ULONG SWP_HIDE = 0x0010;
constexpr ULONG SWP_NOREDRAW = 0x0020;
constexpr ULONG SWP_NOADJUST = 0x0040;
constexpr ULONG SWP_ACTIVATE = 0x0080;
constexpr ULONG SWP_DEACTIVATE = 0x0100;
constexpr ULONG SWP_EXTSTATECHANGE = 0x0200;
constexpr ULONG SWP_MINIMIZE = 0x0400;
constexpr ULONG SWP_MAXIMIZE = 0x0800;
constexpr ULONG SWP_RESTORE = 0x1000;
constexpr ULONG SWP_FOCUSACTIVATE = 0x2000;
constexpr ULONG SWP_FOCUSDEACTIVATE = 0x4000;
constexpr ULONG SWP_NOAUTOCLOSE = 0x8000;

// WinPeekMsg.
constexpr ULONG PM_NOREMOVE = 0x0000;
constexpr ULONG PM_REMOVE = 0x0001;

// ---------------------------------------------------------------------------
// Colours, system values, pointers, presentation parameters

// System colours (negative indices wherever a colour index is taken).
constexpr LONG SYSCLR_SHADOWHILITEBGND = -50;
constexpr LONG SYSCLR_SHADOWHILITEFGND = -49;
constexpr LONG SYSCLR_SHADOWTEXT = -48;
constexpr LONG SYSCLR_ENTRYFIELD = -47;
constexpr LONG SYSCLR_MENUDISABLEDTEXT = -46;
constexpr LONG SYSCLR_MENUHILITE = -45;
constexpr LONG SYSCLR_MENUHILITEBGND = -44;
constexpr LONG SYSCLR_PAGEBACKGROUND = -43;
constexpr LONG SYSCLR_FIELDBACKGROUND = -42;
constexpr LONG SYSCLR_BUTTONLIGHT = -41;
constexpr LONG SYSCLR_BUTTONMIDDLE = -40;
constexpr LONG SYSCLR_BUTTONDARK = -39;
constexpr LONG SYSCLR_BUTTONDEFAULT = -38;
constexpr LONG SYSCLR_TITLEBOTTOM = -37;
constexpr LONG SYSCLR_SHADOW = -36;
constexpr LONG SYSCLR_ICONTEXT = -35;
constexpr LONG SYSCLR_DIALOGBACKGROUND = -34;
constexpr LONG SYSCLR_HILITEFOREGROUND = -33;
constexpr LONG SYSCLR_HILITEBACKGROUND = -32;
constexpr LONG SYSCLR_INACTIVETITLETEXTBGND = -31;
constexpr LONG SYSCLR_ACTIVETITLETEXTBGND = -30;
constexpr LONG SYSCLR_INACTIVETITLETEXT = -29;
constexpr LONG SYSCLR_ACTIVETITLETEXT = -28;
constexpr LONG SYSCLR_OUTPUTTEXT = -27;
constexpr LONG SYSCLR_WINDOWSTATICTEXT = -26;
constexpr LONG SYSCLR_SCROLLBAR = -25;
constexpr LONG SYSCLR_BACKGROUND = -24;
constexpr LONG SYSCLR_ACTIVETITLE = -23;
constexpr LONG SYSCLR_INACTIVETITLE = -22;
constexpr LONG SYSCLR_MENU = -21;
constexpr LONG SYSCLR_WINDOW = -20;
constexpr LONG SYSCLR_WINDOWFRAME = -19;
constexpr LONG SYSCLR_MENUTEXT = -18;
constexpr LONG SYSCLR_WINDOWTEXT = -17;
constexpr LONG SYSCLR_TITLETEXT = -16;
constexpr LONG SYSCLR_ACTIVEBORDER = -15;
constexpr LONG SYSCLR_INACTIVEBORDER = -14;
constexpr LONG SYSCLR_APPWORKSPACE = -13;
constexpr LONG SYSCLR_HELPBACKGROUND = -12;
constexpr LONG SYSCLR_HELPTEXT = -11;
constexpr LONG SYSCLR_HELPHILITE = -10;
constexpr LONG SYSCLR_CSYSCOLORS = 41;

// WinQuerySysColor answers 0x00RRGGBB.
LONG WinQuerySysColor(HWND hwndDesktop, LONG clr, LONG lReserved);

// System values.
constexpr LONG SV_SWAPBUTTON = 0;
constexpr LONG SV_DBLCLKTIME = 1;
constexpr LONG SV_CXDBLCLK = 2;
constexpr LONG SV_CYDBLCLK = 3;
constexpr LONG SV_CXSIZEBORDER = 4;
constexpr LONG SV_CYSIZEBORDER = 5;
constexpr LONG SV_ALARM = 6;
constexpr LONG SV_CURSORRATE = 9;
constexpr LONG SV_FIRSTSCROLLRATE = 10;
constexpr LONG SV_SCROLLRATE = 11;
constexpr LONG SV_CXSCREEN = 20;
constexpr LONG SV_CYSCREEN = 21;
constexpr LONG SV_CXVSCROLL = 22;
constexpr LONG SV_CYHSCROLL = 23;
constexpr LONG SV_CYVSCROLLARROW = 24;
constexpr LONG SV_CXHSCROLLARROW = 25;
constexpr LONG SV_CXBORDER = 26;
constexpr LONG SV_CYBORDER = 27;
constexpr LONG SV_CXDLGFRAME = 28;
constexpr LONG SV_CYDLGFRAME = 29;
constexpr LONG SV_CYTITLEBAR = 30;
constexpr LONG SV_CYVSLIDER = 31;
constexpr LONG SV_CXHSLIDER = 32;
constexpr LONG SV_CXMINMAXBUTTON = 33;
constexpr LONG SV_CYMINMAXBUTTON = 34;
constexpr LONG SV_CYMENU = 35;
constexpr LONG SV_CXFULLSCREEN = 36;
constexpr LONG SV_CYFULLSCREEN = 37;
constexpr LONG SV_CXICON = 38;
constexpr LONG SV_CYICON = 39;
constexpr LONG SV_CXPOINTER = 40;
constexpr LONG SV_CYPOINTER = 41;
constexpr LONG SV_CMOUSEBUTTONS = 43;
constexpr LONG SV_MOUSEPRESENT = 48;
constexpr LONG SV_CXMOTIONSTART = 82;  // how far the pointer moves before a drag begins
constexpr LONG SV_CYMOTIONSTART = 83;

LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);

// System pointers and icons (drawn by us; WinSetPointer shows the host's
// matching cursor).
constexpr LONG SPTR_ARROW = 1;
constexpr LONG SPTR_TEXT = 2;
constexpr LONG SPTR_WAIT = 3;
constexpr LONG SPTR_SIZE = 4;
constexpr LONG SPTR_MOVE = 5;
constexpr LONG SPTR_SIZENWSE = 6;
constexpr LONG SPTR_SIZENESW = 7;
constexpr LONG SPTR_SIZEWE = 8;
constexpr LONG SPTR_SIZENS = 9;
constexpr LONG SPTR_APPICON = 10;
constexpr LONG SPTR_ICONINFORMATION = 11;
constexpr LONG SPTR_ICONQUESTION = 12;
constexpr LONG SPTR_ICONERROR = 13;
constexpr LONG SPTR_ICONWARNING = 14;
constexpr LONG SPTR_ILLEGAL = 18;
constexpr LONG SPTR_FILE = 19;
constexpr LONG SPTR_FOLDER = 20;
constexpr LONG SPTR_MULTFILE = 21;
constexpr LONG SPTR_PROGRAM = 22;

// WinDrawPointer.
constexpr ULONG DP_NORMAL = 0x0000;
constexpr ULONG DP_HALFTONED = 0x0001;
constexpr ULONG DP_INVERTED = 0x0002;
constexpr ULONG DP_MINI = 0x0004;

// Presentation parameters. Colours given by index (the *INDEX ids) take
// a CLR_* or SYSCLR_* LONG; the others take 0x00RRGGBB. PP_FONTNAMESIZE
// takes a zero-terminated "size.Face" text.
constexpr ULONG PP_FOREGROUNDCOLOR = 1;
constexpr ULONG PP_FOREGROUNDCOLORINDEX = 2;
constexpr ULONG PP_BACKGROUNDCOLOR = 3;
constexpr ULONG PP_BACKGROUNDCOLORINDEX = 4;
constexpr ULONG PP_HILITEFOREGROUNDCOLOR = 5;
constexpr ULONG PP_HILITEFOREGROUNDCOLORINDEX = 6;
constexpr ULONG PP_HILITEBACKGROUNDCOLOR = 7;
constexpr ULONG PP_HILITEBACKGROUNDCOLORINDEX = 8;
constexpr ULONG PP_DISABLEDFOREGROUNDCOLOR = 9;
constexpr ULONG PP_DISABLEDFOREGROUNDCOLORINDEX = 10;
constexpr ULONG PP_DISABLEDBACKGROUNDCOLOR = 11;
constexpr ULONG PP_DISABLEDBACKGROUNDCOLORINDEX = 12;
constexpr ULONG PP_BORDERCOLOR = 13;
constexpr ULONG PP_BORDERCOLORINDEX = 14;
constexpr ULONG PP_FONTNAMESIZE = 15;
constexpr ULONG PP_FONTHANDLE = 16;
constexpr ULONG PP_ACTIVECOLOR = 18;
constexpr ULONG PP_ACTIVECOLORINDEX = 19;
constexpr ULONG PP_INACTIVECOLOR = 20;
constexpr ULONG PP_INACTIVECOLORINDEX = 21;
constexpr ULONG PP_ACTIVETEXTFGNDCOLOR = 22;
constexpr ULONG PP_ACTIVETEXTFGNDCOLORINDEX = 23;
constexpr ULONG PP_ACTIVETEXTBGNDCOLOR = 24;
constexpr ULONG PP_ACTIVETEXTBGNDCOLORINDEX = 25;
constexpr ULONG PP_INACTIVETEXTFGNDCOLOR = 26;
constexpr ULONG PP_INACTIVETEXTFGNDCOLORINDEX = 27;
constexpr ULONG PP_INACTIVETEXTBGNDCOLOR = 28;
constexpr ULONG PP_INACTIVETEXTBGNDCOLORINDEX = 29;
constexpr ULONG PP_SHADOW = 30;
constexpr ULONG PP_MENUFOREGROUNDCOLOR = 31;
constexpr ULONG PP_MENUFOREGROUNDCOLORINDEX = 32;
constexpr ULONG PP_MENUBACKGROUNDCOLOR = 33;
constexpr ULONG PP_MENUBACKGROUNDCOLORINDEX = 34;
constexpr ULONG PP_MENUHILITEFGNDCOLOR = 35;
constexpr ULONG PP_MENUHILITEFGNDCOLORINDEX = 36;
constexpr ULONG PP_MENUHILITEBGNDCOLOR = 37;
constexpr ULONG PP_MENUHILITEBGNDCOLORINDEX = 38;
constexpr ULONG PP_MENUDISABLEDFGNDCOLOR = 39;
constexpr ULONG PP_MENUDISABLEDFGNDCOLORINDEX = 40;
constexpr ULONG PP_MENUDISABLEDBGNDCOLOR = 41;
constexpr ULONG PP_MENUDISABLEDBGNDCOLORINDEX = 42;
constexpr ULONG PP_USER = 0x8000;

// WinQueryPresParam options.
constexpr ULONG QPF_NOINHERIT = 0x0001;      // only the window's own value
constexpr ULONG QPF_ID1COLORINDEX = 0x0002;  // idAttrType1 is an index: answer its RGB
constexpr ULONG QPF_ID2COLORINDEX = 0x0004;
constexpr ULONG QPF_PURERGBCOLOR = 0x0008;

// WinDrawText flags.
constexpr ULONG DT_LEFT = 0x0000;
constexpr ULONG DT_QUERYEXTENT = 0x0002;  // answer the rectangle the text takes, draw nothing
constexpr ULONG DT_UNDERSCORE = 0x0010;
constexpr ULONG DT_STRIKEOUT = 0x0020;
constexpr ULONG DT_TEXTATTRS = 0x0040;
constexpr ULONG DT_EXTERNALLEADING = 0x0080;
constexpr ULONG DT_CENTER = 0x0100;
constexpr ULONG DT_RIGHT = 0x0200;
constexpr ULONG DT_TOP = 0x0000;
constexpr ULONG DT_VCENTER = 0x0400;
constexpr ULONG DT_BOTTOM = 0x0800;
constexpr ULONG DT_HALFTONE = 0x1000;
constexpr ULONG DT_MNEMONIC = 0x2000;  // "~x" underlines x
constexpr ULONG DT_WORDBREAK = 0x4000;
constexpr ULONG DT_ERASERECT = 0x8000;

// WinDrawBorder flags.
constexpr ULONG DB_PATCOPY = 0x0000;
constexpr ULONG DB_PATINVERT = 0x0001;
constexpr ULONG DB_DESTINVERT = 0x0002;
constexpr ULONG DB_AREAMIXMODE = 0x0003;
constexpr ULONG DB_ROP = 0x0007;
constexpr ULONG DB_INTERIOR = 0x0008;
constexpr ULONG DB_AREAATTRS = 0x0010;
constexpr ULONG DB_STANDARD = 0x0100;
constexpr ULONG DB_DLGBORDER = 0x0200;
constexpr ULONG DB_RAISED = 0x0400;  // 3-D edges: light top left, dark bottom right
constexpr ULONG DB_DEPRESSED = 0x0800;

// WinDrawBitmap flags.
constexpr ULONG DBM_NORMAL = 0x0000;
constexpr ULONG DBM_INVERT = 0x0001;
constexpr ULONG DBM_HALFTONE = 0x0002;
constexpr ULONG DBM_STRETCH = 0x0004;
constexpr ULONG DBM_IMAGEATTRS = 0x0008;

// Text cursors (WinCreateCursor).
constexpr ULONG CURSOR_SOLID = 0x0000;
constexpr ULONG CURSOR_HALFTONE = 0x0001;
constexpr ULONG CURSOR_FRAME = 0x0002;
constexpr ULONG CURSOR_FLASH = 0x0004;
constexpr ULONG CURSOR_SETPOS = 0x8000;

// ---------------------------------------------------------------------------
// Anchor blocks and message queues

HAB WinInitialize(ULONG flOptions);  // also starts the host display connection
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);
HAB WinQueryAnchorBlock(HWND hwnd);

// WinGetMsg answers FALSE for WM_QUIT. Filters: hwndFilter also takes the
// messages of the window's descendants; msgFirst..msgLast (0, 0: all).
BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast);
BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast, ULONG fl);
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg);
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Watching a directory for changes made by any program. The window gets
// WM_DIRECTORYCHANGED (mp1: id) at the first change after the directory
// was last listed, and no further notice until it is listed again, so a
// burst of changes gives one notice per listing. DW_SUBTREE watches the
// directories below the path as well and counts only directories made,
// removed or renamed (what a directory tree shows). One watch per window
// and id: a new path replaces the old one; a null or empty path ends it. No
// polling: the host tells of changes. FALSE when the path names no
// directory or the host cannot watch it.
constexpr ULONG DW_ENTRIES = 0x0000;
constexpr ULONG DW_SUBTREE = 0x0001;
BOOL WinWatchDirectory(HWND hwnd, USHORT id, PCSZ pszPath, ULONG flWatch);
// TRUE while the watched directory has changed since it was last listed.
BOOL WinQueryDirectoryChanged(HWND hwnd, USHORT id);
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinQueryMsgPos(HAB hab, PPOINTL pptl);  // desktop coordinates
ULONG WinQueryMsgTime(HAB hab);
BOOL WinInSendMsg(HAB hab);
HMQ WinQueryQueueInfo(HWND hwnd);  // the queue a window belongs to (0 if none)

// ---------------------------------------------------------------------------
// Classes and windows

// Classes are process-wide and found by name; hab 0 is allowed (the standard
// controls register their public classes so). cbWindowData bytes of window
// words are kept zeroed for each window (QWL_USER at offset 0).
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData);
BOOL WinQueryClassInfo(HAB hab, PCSZ pszClassName, PCLASSINFO pClassInfo);
LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch);

HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx,
                     LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData,
                     PVOID pPresParams);
// A frame with its controls and a client of pszClientClass (none when it is
// null or empty). A frame whose parent is the desktop is a host window.
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG flClientStyle, HMODULE hmod, ULONG idResources,
                        PHWND phwndClient);
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp);  // answers the procedure it replaced

HWND WinQueryWindow(HWND hwnd, LONG cmd);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
HWND WinWindowFromPoint(HWND hwnd, PPOINTL pptl, BOOL fChildren);
HWND WinQueryDesktopWindow(HAB hab, HDC hdc);
HWND WinQueryObjectWindow(HWND hwndDesktop);
BOOL WinIsChild(HWND hwnd, HWND hwndParent);  // hwnd is hwndParent or a descendant of it
BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw);
BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner);

// Enumeration of the children of a window, top of the z-order first.
using HENUM = LHANDLE;
HENUM WinBeginEnumWindows(HWND hwnd);
HWND WinGetNextWindow(HENUM henum);
BOOL WinEndEnumWindows(HENUM henum);

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
BOOL WinSetWindowBits(HWND hwnd, LONG index, ULONG flData, ULONG flMask);

// Window text goes through WM_SETWINDOWPARAMS / WM_QUERYWINDOWPARAMS, so a
// control may keep its own; WinDefWindowProc keeps it for everyone else.
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer);
LONG WinQueryWindowTextLength(HWND hwnd);

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp);  // fl says SWP_MINIMIZE/SWP_MAXIMIZE when so
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl);
BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt);
BOOL WinCalcFrameRect(HWND hwndFrame, PRECTL prcl, BOOL fClient);
BOOL WinShowWindow(HWND hwnd, BOOL fShow);
BOOL WinIsWindowVisible(HWND hwnd);  // the window and all its ancestors are visible
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);
// Off: the window (and its children) are marked invisible for drawing but
// stay on the screen as they are. On: visible again and repainted whole.
BOOL WinEnableWindowUpdate(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowShowing(HWND hwnd);

// ---------------------------------------------------------------------------
// Rectangles

BOOL WinSetRect(HAB hab, PRECTL prcl, LONG xLeft, LONG yBottom, LONG xRight, LONG yTop);
BOOL WinSetRectEmpty(HAB hab, PRECTL prcl);
BOOL WinCopyRect(HAB hab, PRECTL prclDst, const RECTL* prclSrc);
BOOL WinInflateRect(HAB hab, PRECTL prcl, LONG cx, LONG cy);
BOOL WinOffsetRect(HAB hab, PRECTL prcl, LONG cx, LONG cy);
BOOL WinIntersectRect(HAB hab, PRECTL prclDst, const RECTL* prcl1, const RECTL* prcl2);
BOOL WinUnionRect(HAB hab, PRECTL prclDst, const RECTL* prcl1, const RECTL* prcl2);
BOOL WinIsRectEmpty(HAB hab, const RECTL* prcl);
BOOL WinEqualRect(HAB hab, const RECTL* prcl1, const RECTL* prcl2);
// Inside: xLeft <= x < xRight and yBottom <= y < yTop.
BOOL WinPtInRect(HAB hab, const RECTL* prcl, const POINTL* pptl);

// ---------------------------------------------------------------------------
// Painting

BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);  // prcl null: whole window
BOOL WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl);
BOOL WinUpdateWindow(HWND hwnd);  // paints the window and its children now if they are invalid
// hps 0: a presentation space of our own; prclPaint receives the update rectangle.
HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL WinEndPaint(HPS hps);
HPS WinGetPS(HWND hwnd);  // drawing clipped to the window's visible part
BOOL WinReleasePS(HPS hps);
// Moves the pixels of a window; the uncovered part is invalidated.
LONG WinScrollWindow(HWND hwnd, LONG dx, LONG dy, const RECTL* prclScroll, const RECTL* prclClip,
                     HRGN hrgnUpdate, PRECTL prclUpdate, ULONG fs);
constexpr ULONG SW_SCROLLCHILDREN = 0x0001;
constexpr ULONG SW_INVALIDATERGN = 0x0002;

// Colours here are CLR_* / SYSCLR_* indices (or RGB in an RGB-mode PS).
BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor);
// Answers the count of characters drawn. cchText -1: zero-terminated.
// DT_QUERYEXTENT changes prcl to the text's extent instead of drawing.
LONG WinDrawText(HPS hps, LONG cchText, PCCH lpchText, PRECTL prcl, LONG clrFore, LONG clrBack, ULONG flCmd);
// A border cx wide and cy high inside prcl; DB_PATINVERT inverts instead
// of painting; DB_INTERIOR fills the inside with clrBack.
BOOL WinDrawBorder(HPS hps, const RECTL* prcl, LONG cx, LONG cy, LONG clrFore, LONG clrBack, ULONG flCmd);
BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG fs);
BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, const RECTL* pwrcSrc, const POINTL* pptlDst, LONG clrFore,
                   LONG clrBack, ULONG fl);
BOOL WinInvertRect(HPS hps, const RECTL* prcl);

// ---------------------------------------------------------------------------
// Presentation parameters (inherited by children: a window without its own
// value takes its parent's, up to the desktop)

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam);
ULONG WinQueryPresParam(HWND hwnd, ULONG idAttrType1, ULONG idAttrType2, PULONG pidAttrTypeFound,
                        ULONG cbAttrValueLen, PVOID pAttrValue, ULONG fs);
BOOL WinRemovePresParam(HWND hwnd, ULONG id);

// ---------------------------------------------------------------------------
// Input: focus, activation, capture, keys, pointer, cursor

BOOL WinSetFocus(HWND hwndDesktop, HWND hwndNewFocus);
HWND WinQueryFocus(HWND hwndDesktop);
BOOL WinFocusChange(HWND hwndDesktop, HWND hwndNewFocus, ULONG flFocusChange);
BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);  // hwnd: a frame (or a window inside one)
HWND WinQueryActiveWindow(HWND hwndDesktop);           // the active top-level frame
BOOL WinSetCapture(HWND hwndDesktop, HWND hwnd);       // hwnd 0 releases
HWND WinQueryCapture(HWND hwndDesktop);
// 0x8000: down now; 0x0001: toggled (Caps Lock and the like). Keys: VK_*.
LONG WinGetKeyState(HWND hwndDesktop, LONG vkey);
LONG WinGetPhysKeyState(HWND hwndDesktop, LONG sc);
BOOL WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl);
BOOL WinSetPointerPos(HWND hwndDesktop, LONG x, LONG y);
HPOINTER WinQuerySysPointer(HWND hwndDesktop, LONG iptr, BOOL fLoad);
BOOL WinSetPointer(HWND hwndDesktop, HPOINTER hptrNew);
HPOINTER WinQueryPointer(HWND hwndDesktop);
// A pointer from an RT_POINTER resource (BITMAPRES, the hot spot at its centre).
HPOINTER WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idres);
BOOL WinDestroyPointer(HPOINTER hptr);
BOOL WinAlarm(HWND hwndDesktop, ULONG rgfType);
constexpr ULONG WA_WARNING = 0;
constexpr ULONG WA_NOTE = 1;
constexpr ULONG WA_ERROR = 2;

// The text cursor: one per queue, shown by us over the window's pixels.
BOOL WinCreateCursor(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, ULONG fs, PRECTL prclClip);
BOOL WinDestroyCursor(HWND hwnd);
BOOL WinShowCursor(HWND hwnd, BOOL fShow);
BOOL WinQueryCursorInfo(HWND hwndDesktop, PCURSORINFO pCursorInfo);

// ---------------------------------------------------------------------------
// Timers

constexpr ULONG TID_CURSOR = 0xFFFF;
constexpr ULONG TID_SCROLL = 0xFFFE;
constexpr ULONG TID_FLASHWINDOW = 0xFFFD;
constexpr ULONG TID_USERMAX = 0x7FFF;
// WM_TIMER is made when the queue has nothing else, as PM does.
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer);
ULONG WinGetCurrentTime(HAB hab);

// ---------------------------------------------------------------------------
// Strings and messages from the program's resources (RT_STRING, RT_MESSAGE)

// Copies at most cchMax - 1 bytes and a zero; answers the length copied.
LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer);
LONG WinLoadMessage(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer);

// ---------------------------------------------------------------------------
// Services of the platform itself (not PM's), for the controls, the dialog
// manager and the test driver.

// The dialog manager marks a dialog window with the id of its template
// (0: not a dialog); the test driver's "dialog" command reads it.
void WinSetDialogTemplateId(HWND hwndDlg, ULONG idTemplate);
ULONG WinQueryDialogTemplateId(HWND hwndDlg);

// Text bytes drawn as the rest of the system draws them: UTF-8 where valid,
// every other byte as its code page 850 glyph. Answers the UTF-8 text.
// (Also used by the clipboard.)
// Declared in gpi/gpi.h: GpiTextToUtf8.

// Frames and the controls part. The core calls these, which the menus,
// accelerator and controls code (pm_controls.h) provides:
//   WinLoadMenu(hwndFrame, hmod, id)      FCF_MENU: creates the frame's FID_MENU
//   WinLoadAccelTable(hab, hmod, id)      FCF_ACCELTABLE
//   WinTranslateAccel(hab, hwndFrame, haccel, pqmsg)
//                                          a frame's WM_TRANSLATEACCEL, with the
//                                          system keys (F10/Alt: SC_APPMENU,
//                                          Alt+F4: SC_CLOSE) after the table
//   PmInitControls(hab)                    WinInitialize calls it once: it registers
//                                          the public control classes.
HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu);
HACCEL WinLoadAccelTable(HAB hab, HMODULE hmod, ULONG idAccelTable);
BOOL WinTranslateAccel(HAB hab, HWND hwnd, HACCEL haccel, PQMSG pqmsg);
void PmInitControls(HAB hab);

// A frame keeps its accelerator table: WM_SETACCELTABLE (mp1 HACCEL) sets
// it and WM_QUERYACCELTABLE answers it (WinSetAccelTable and
// WinQueryAccelTable of the accelerator part send these).
//
// How the core treats a frame and its controls:
// - WinGetMsg and WinPeekMsg (PM_REMOVE) send every WM_CHAR they return as
//   WM_TRANSLATEACCEL to its window first; WinDefWindowProc passes that up
//   the parents; a frame with a table (or a top-level frame, for the
//   system keys) calls WinTranslateAccel, which may turn the QMSG into the
//   command that is then returned instead.
// - The frame lays out FID_TITLEBAR (frames inside a window only), FID_MENU
//   (its height asked with WM_QUERYMENUBARHEIGHT) and FID_CLIENT on
//   WM_SIZE and WM_UPDATEFRAME; WM_SYSCOMMAND SC_APPMENU/SC_SYSMENU is sent
//   on to FID_MENU; WM_COMMAND, WM_CONTROL, WM_HELP, WM_INITMENU,
//   WM_MENUSELECT, WM_MENUEND, WM_DRAWITEM, WM_MEASUREITEM go to the client.
// - The frame procedure (a dialog's class procedure) is the one of WC_FRAME:
//   WinQueryClassInfo(0, WC_FRAME, &ci).pfnWindowProc.
// - A top-level frame with FS_DLGBORDER or FCF_DLGBORDER becomes a host
//   dialog window, owned by the host window of its owner.
// - WinDefWindowProc passes WM_CHAR and the semantic mouse messages nobody
//   took to the owner, and WM_FOCUSCHANGE to the parent.

// The thread that runs the host display (the one that called WinInitialize
// first). A dialog asked for on another thread runs there: the caller's
// WinSendMsg to a main-thread window waits for it, and RunOnMainThread runs
// a function there (waiting; messages sent to the caller meanwhile are
// handled).
BOOL WinIsMainThread();
void PmRunOnMainThread(void (*fn)(void* p), void* p);

#include "pm/pm_controls.h"
