#pragma once
// The program's resources: the string and message tables, the menus and
// accelerator tables, the dialog templates, the help table, the bitmaps and
// the icons. RegisterProgramResources hands them all to the platform's
// resource registry once, at start-up; the services (WinLoadString,
// WinLoadMessage, WinLoadMenu, WinLoadAccelTable, WinLoadDlg, WinDlgBox,
// GpiLoadBitmap, WinLoadPointer, the help manager) then find them by type
// and id.
//
// Naming of the ids:
//   IDS_*     strings (RT_STRING)              IDMSG_*   messages (RT_MESSAGE)
//   MENU_*    menus (RT_MENU)                  ACCEL_*   accelerator tables
//   IDM_*     menu items and command ids (the same number in menus,
//             accelerator tables and the dispatcher)
//   DLG_*     dialog templates (RT_DIALOG)
//   IDC_<DIALOG>_*  a control of one dialog; controls that several dialogs
//             share carry the family's name (IDC_OP_* for the file
//             operation dialogs, IDC_BOX_* for message and question boxes)
//   BMP_*     bitmaps (RT_BITMAP)              ICON_*    pointers and icons
//   HELPTABLE_MAIN, HST_*  the help table and its subtables (RT_HELPTABLE)
//   HP_*      panels of the help library
// The standard push buttons keep the platform's ids: 1 OK (DID_OK) and
// 2 Cancel (DID_CANCEL); a dialog's answer buttons use their answer codes
// (6 Yes, 7 No, 9003 Yes to All). Labels that nobody addresses have the id
// IDC_STATIC (-1 as an unsigned short, 0xFFFF).
#include "os2def.h"

// Registers every resource of the program. Safe to call more than once.
void RegisterProgramResources();

// ---------------------------------------------------------------------------
// String table

// Window titles, class names, profile name.
constexpr ULONG IDS_APPNAME = 5000;      // "The Panthel": title, profile application and key (40)
constexpr ULONG IDS_MAINCLASS = 5001;    // "TarvinFileManager" (20)
constexpr ULONG IDS_PANECLASS = 5012;    // "TarvinDrvWin" (20)
constexpr ULONG IDS_OBJECTCLASS = 5045;  // "TarvinObject" (120)
// Function-key button texts (20 each).
constexpr ULONG IDS_FKEY_VIEW = 5002;    // "View"
constexpr ULONG IDS_FKEY_EDIT = 5003;    // "Edit"
constexpr ULONG IDS_FKEY_COPY = 5004;    // "Copy"
constexpr ULONG IDS_FKEY_MOVE = 5005;    // "Move"
constexpr ULONG IDS_FKEY_MKDIR = 5006;   // "Mkdir"
constexpr ULONG IDS_FKEY_BYNAME = 5007;  // "By Name"
constexpr ULONG IDS_FKEY_BYEXT = 5008;   // "By Ext"
constexpr ULONG IDS_FKEY_MENU = 5009;    // "Menu"
constexpr ULONG IDS_FKEY_FILTER = 5010;  // "Filter"
constexpr ULONG IDS_FKEY_DELETE = 5011;  // "Delete"
// Titles of the operation progress window (20 each).
constexpr ULONG IDS_COPYING = 5013;   // "Copying"
constexpr ULONG IDS_MOVING = 5014;    // "Moving"
constexpr ULONG IDS_DELETING = 5015;  // "Deleting"
// Count words and status texts.
constexpr ULONG IDS_FILE = 5016;            // "file" (20)
constexpr ULONG IDS_FILES = 5017;           // "files" (20)
constexpr ULONG IDS_AND = 5020;             // "and" (20)
constexpr ULONG IDS_DEFAULT_EDITOR = 5021;  // "e.exe" (261)
constexpr ULONG IDS_SEARCH = 5022;          // "Search:  " (20, two blanks)
constexpr ULONG IDS_SUBDIR = 5023;          // "SUB-DIR" (20)
constexpr ULONG IDS_SELECTED = 5024;        // "selected" (20)
constexpr ULONG IDS_BYTES_IN = 5025;        // " bytes in " (20)
// Questions (512 each).
constexpr ULONG IDS_ASK_DROP_COPY = 5026;   // "Are you sure you want to copy the selected files to %s?"
constexpr ULONG IDS_ASK_DROP_MOVE = 5027;   // "Are you sure you want to move the selected files to %s?"
constexpr ULONG IDS_ASK_DELETE = 5028;      // "Are you sure you want to delete %s?"
constexpr ULONG IDS_ASK_REPLACE = 5029;     // "A file named %s already exists.  Do you want to overwrite it?"
constexpr ULONG IDS_ASK_REMOVE_DIR = 5031;  // "Are you sure you want to remove the directory %s?"
constexpr ULONG IDS_ASK_EXIT = 5032;        // "Exit The Panthel?"
constexpr ULONG IDS_ASK_DELETE_RO = 5033;   // "The file %s is read only.  Do you still want to delete it?"
constexpr ULONG IDS_ASK_REPLACE_RO = 5034;  // "The file %s  is read only.  Do you want to overwrite it?"
// Status and information lines (120 each).
constexpr ULONG IDS_BYTES_FREE = 5036;      // "%s bytes free" (status line)
constexpr ULONG IDS_INFO_VOLUME = 5037;     // "Drive %s volume label %s"
constexpr ULONG IDS_INFO_TOTAL = 5038;      // "%s total bytes"
constexpr ULONG IDS_INFO_FREE = 5039;       // "%s bytes free"
constexpr ULONG IDS_INFO_USED = 5040;       // "%s bytes used"
constexpr ULONG IDS_INFO_FILES = 5041;      // "%s files use %s bytes in"
constexpr ULONG IDS_TOTAL_FILES = 5042;     // "%s bytes in %s files"
constexpr ULONG IDS_TOTAL_ONE = 5043;       // "%s bytes in 1 file"
constexpr ULONG IDS_FIND = 5046;            // "Find" (20)
constexpr ULONG IDS_STOP = 5047;            // "Stop" (20)
constexpr ULONG IDS_INFO_FSTYPE = 5048;     // "File system type: %s"
constexpr ULONG IDS_DEFAULT_DOSCMD = 5049;  // "c:\os2\mdos\command.com /p /e:2048" (128)
constexpr ULONG IDS_DIR = 5052;             // "dir" (20)
constexpr ULONG IDS_DIRS = 5053;            // "dirs" (20)
constexpr ULONG IDS_HELP_TITLE = 5054;      // "Help for The Panthel" (100)
constexpr ULONG IDS_HELP_LIBRARY = 5055;    // "dwpm.hlp" (100)
constexpr ULONG IDS_PROGRAMS = 5056;        // "<Programs>" (20)

// ---------------------------------------------------------------------------
// Message table (loaded into 512-byte buffers)

constexpr ULONG IDMSG_NO_MAIN_WINDOW = 1;    // "Failed to create main window."
constexpr ULONG IDMSG_FATAL = 2;             // "Fatal Error"
constexpr ULONG IDMSG_STRING_NOT_FOUND = 3;  // "String not found."
constexpr ULONG IDMSG_DIR_NOT_EMPTY = 4;
constexpr ULONG IDMSG_FIND_FINISHED = 5;  // "Find files finished."
constexpr ULONG IDMSG_UNKNOWN_ERROR = 6;
constexpr ULONG IDMSG_FILE_NOT_FOUND = 7;  // "File not found or in use."
constexpr ULONG IDMSG_PATH_NOT_FOUND = 8;
constexpr ULONG IDMSG_ACCESS_DENIED = 9;
constexpr ULONG IDMSG_SHARING_VIOLATION = 10;
constexpr ULONG IDMSG_NAME_TOO_LONG = 11;
constexpr ULONG IDMSG_CURRENT_DIRECTORY = 12;
constexpr ULONG IDMSG_DRIVE_LOCKED = 13;
constexpr ULONG IDMSG_INVALID_PARAMETER = 14;
constexpr ULONG IDMSG_NO_HANDLES = 15;
constexpr ULONG IDMSG_DISK_FULL = 16;
constexpr ULONG IDMSG_NOT_DOS_DISK = 17;
constexpr ULONG IDMSG_WRITE_PROTECT = 18;
constexpr ULONG IDMSG_NOT_READY = 19;
constexpr ULONG IDMSG_NOT_FORMATTED = 20;
constexpr ULONG IDMSG_INVALID_DRIVE = 21;
constexpr ULONG IDMSG_SEEK = 22;
constexpr ULONG IDMSG_SECTOR_NOT_FOUND = 23;
constexpr ULONG IDMSG_READ_FAULT = 24;
constexpr ULONG IDMSG_WRITE_FAULT = 25;
constexpr ULONG IDMSG_GENERAL_FAILURE = 26;
constexpr ULONG IDMSG_COPY_TO_ITSELF = 27;
constexpr ULONG IDMSG_INVALID_NAME = 28;
constexpr ULONG IDMSG_NO_MENU_PROGRAM = 29;
constexpr ULONG IDMSG_APP_NOT_FOUND = 30;
constexpr ULONG IDMSG_HELP_LOAD = 31;
constexpr ULONG IDMSG_MOVE_INTO_SUBDIR = 32;
constexpr ULONG IDMSG_NO_TARGET_DIR = 33;
constexpr ULONG IDMSG_FIRST = 1;
constexpr ULONG IDMSG_LAST = 33;

// ---------------------------------------------------------------------------
// Menus and accelerator tables

constexpr ULONG MENU_PANTHEL = 1;   // first style: Left, File, Command, Options, Right, Help
constexpr ULONG MENU_SORVANE = 2;   // second style: File, View, Configure, Help
constexpr ULONG MENU_VIEWER = 3;    // the viewer's menu bar
constexpr ULONG ACCEL_PANTHEL = 1;  // first style
constexpr ULONG ACCEL_SORVANE = 2;  // second style
constexpr ULONG ACCEL_VIEWER = 5;   // the viewer window

// Menu bar entries (submenu ids).
constexpr USHORT IDM_LEFT = 100;
constexpr USHORT IDM_FILE = 200;
constexpr USHORT IDM_FILE_SORVANE = 220;  // "~File" of the second style
constexpr USHORT IDM_COMMAND = 300;
constexpr USHORT IDM_OPTIONS = 400;  // "~Options" / "~Configure"
constexpr USHORT IDM_RIGHT = 500;
constexpr USHORT IDM_HELP = 600;
constexpr USHORT IDM_VIEWMENU = 700;  // "~View" of the second style

// Left pane (first style).
constexpr USHORT IDM_LEFT_FILELIST = 102;
constexpr USHORT IDM_LEFT_TREE = 103;
constexpr USHORT IDM_LEFT_SORT_NAME = 104;
constexpr USHORT IDM_LEFT_SORT_EXT = 105;
constexpr USHORT IDM_LEFT_SORT_DATE = 106;
constexpr USHORT IDM_LEFT_SORT_SIZE = 107;
constexpr USHORT IDM_LEFT_REFRESH = 108;
constexpr USHORT IDM_LEFT_FILTER = 109;
constexpr USHORT IDM_LEFT_DETAILS = 110;
constexpr USHORT IDM_LEFT_CHANGE_DRIVE = 111;
constexpr USHORT IDM_LEFT_DRIVE_INFO = 112;
// Right pane (first style).
constexpr USHORT IDM_RIGHT_FILELIST = 502;
constexpr USHORT IDM_RIGHT_TREE = 503;
constexpr USHORT IDM_RIGHT_SORT_NAME = 504;
constexpr USHORT IDM_RIGHT_SORT_EXT = 505;
constexpr USHORT IDM_RIGHT_SORT_DATE = 506;
constexpr USHORT IDM_RIGHT_SORT_SIZE = 507;
constexpr USHORT IDM_RIGHT_REFRESH = 508;
constexpr USHORT IDM_RIGHT_FILTER = 509;
constexpr USHORT IDM_RIGHT_DETAILS = 510;
constexpr USHORT IDM_RIGHT_CHANGE_DRIVE = 520;
constexpr USHORT IDM_RIGHT_DRIVE_INFO = 521;
// File and Command commands (both styles).
constexpr USHORT IDM_VIEW = 201;
constexpr USHORT IDM_EDIT = 202;
constexpr USHORT IDM_COPY = 203;
constexpr USHORT IDM_MOVE = 204;
constexpr USHORT IDM_DELETE = 205;
constexpr USHORT IDM_COPY_TYPED = 206;
constexpr USHORT IDM_MOVE_TYPED = 207;
constexpr USHORT IDM_DELETE_TYPED = 208;
constexpr USHORT IDM_MAKE_DIRECTORY = 209;
constexpr USHORT IDM_ATTRIBUTES = 210;
constexpr USHORT IDM_SELECT = 211;
constexpr USHORT IDM_DESELECT = 212;
constexpr USHORT IDM_EXIT = 213;
constexpr USHORT IDM_RUN = 214;
constexpr USHORT IDM_RUN_DOS = 215;
constexpr USHORT IDM_RUN_OS2 = 216;
constexpr USHORT IDM_VIEW_BY_NAME = 217;
constexpr USHORT IDM_EDIT_BY_NAME = 218;
constexpr USHORT IDM_RUN_OS2_FULLSCREEN = 219;
constexpr USHORT IDM_FIND_FILES = 301;
constexpr USHORT IDM_COMPARE = 302;
constexpr USHORT IDM_USER_MENU = 304;
// Options.
constexpr USHORT IDM_CONFIGURE = 401;
constexpr USHORT IDM_FONT = 402;  // also the viewer's "~Font..."
constexpr USHORT IDM_SAVE_CONFIGURATION = 403;
// Help.
constexpr USHORT IDM_ABOUT = 601;
constexpr USHORT IDM_HELP_INDEX = 602;
constexpr USHORT IDM_HELP_GENERAL = 603;
constexpr USHORT IDM_HELP_USING = 604;
constexpr USHORT IDM_HELP_KEYS = 605;
// View menu of the second style (acting on the target pane).
constexpr USHORT IDM_TARGET_FILEPANE = 802;
constexpr USHORT IDM_TARGET_TREEPANE = 803;
constexpr USHORT IDM_TARGET_SORT_NAME = 804;
constexpr USHORT IDM_TARGET_SORT_EXT = 805;
constexpr USHORT IDM_TARGET_SORT_DATE = 806;
constexpr USHORT IDM_TARGET_SORT_SIZE = 807;
constexpr USHORT IDM_TARGET_REFRESH = 808;
constexpr USHORT IDM_TARGET_FILTER = 809;
constexpr USHORT IDM_TARGET_DETAILS = 810;
constexpr USHORT IDM_ACTIVE_CHANGE_DRIVE = 811;
constexpr USHORT IDM_TARGET_DRIVE_INFO = 812;
// Function-key buttons under the panes (command ids 900 to 909).
constexpr USHORT IDM_FKEY_FIRST = 900;
constexpr USHORT IDM_FKEY_VIEW = 900;
constexpr USHORT IDM_FKEY_EDIT = 901;
constexpr USHORT IDM_FKEY_COPY = 902;
constexpr USHORT IDM_FKEY_MOVE = 903;
constexpr USHORT IDM_FKEY_DELETE = 904;
constexpr USHORT IDM_FKEY_MKDIR = 905;
constexpr USHORT IDM_FKEY_BYNAME = 906;
constexpr USHORT IDM_FKEY_BYEXT = 907;
constexpr USHORT IDM_FKEY_MENU = 908;
constexpr USHORT IDM_FKEY_FILTER = 909;
// Grey plus and minus of the panes arrive as IDM_SELECT and IDM_DESELECT.

// The viewer's menu bar (menu 3) and commands.
constexpr USHORT IDM_VIEWER_FINDMENU = 1000;  // "~Find"
constexpr USHORT IDM_VIEWER_FIND = 1001;
constexpr USHORT IDM_VIEWER_FIND_NEXT = 1002;
constexpr USHORT IDM_VIEWER_OPTIONSMENU = 1005;  // "~Options"
constexpr USHORT IDM_VIEWER_WRAP = 1006;
constexpr USHORT IDM_VIEWER_HEX = 1007;
constexpr USHORT IDM_VIEWER_EDITMENU = 1010;  // "~Edit"
constexpr USHORT IDM_VIEWER_COPY = 1011;
// The viewer's "~Font..." is IDM_FONT (402).

// ---------------------------------------------------------------------------
// Dialog templates

constexpr USHORT IDC_STATIC = 0xFFFF;

// Message boxes and question boxes.
constexpr ULONG DLG_ERRORBOX = 100;           // "Error": Cancel
constexpr ULONG DLG_INFOBOX = 500;            // no title: OK
constexpr ULONG DLG_RETRYBOX = 600;           // "Error": Retry, Cancel
constexpr ULONG DLG_ERRORBOX_OKCANCEL = 700;  // "Error": OK, Cancel
constexpr ULONG DLG_DISK_ERROR = 9070;        // "Disk Error": Retry, Abort
constexpr ULONG DLG_CONFIRM_ACTION = 9000;    // "Warning": Yes, Yes to All, No, Cancel
constexpr ULONG DLG_CONFIRM_YESNO = 9010;     // "Warning": Yes, No
constexpr USHORT IDC_BOX_TEXT = 9001;         // the read-only multi-line text of every box
constexpr USHORT IDC_BOX_RETRY = 1;           // "~Retry" of 600 and 9070
constexpr USHORT IDC_BOX_ABORT = 3;           // "~Abort" of 9070
constexpr USHORT IDC_BOX_YES = 6;
constexpr USHORT IDC_BOX_NO = 7;
constexpr USHORT IDC_BOX_YES_TO_ALL = 9003;

// Progress windows.
constexpr ULONG DLG_PROGRESS = 7400;            // Copying / Moving / Deleting
constexpr ULONG DLG_SCANNING = 9040;            // "Scanning"
constexpr ULONG DLG_SEARCHING = 1300;           // "Searching"
constexpr USHORT IDC_PROGRESS_TITLE = 7402;     // title line (also of 9040)
constexpr USHORT IDC_PROGRESS_FROM = 6021;      // from line
constexpr USHORT IDC_PROGRESS_TOLABEL = 7430;   // "To"
constexpr USHORT IDC_PROGRESS_TO = 6022;        // to line
constexpr USHORT IDC_SCANNING_TEXT = 8106;      // the directory being scanned
constexpr USHORT IDC_SEARCHING_PERCENT = 1301;  // "nn%"
constexpr USHORT IDC_SEARCHING_LABEL = 1302;    // "Percent Complete:"

// File operation dialogs. Controls they share:
constexpr USHORT IDC_OP_DIRECTORY = 6024;  // the pane's directory, shortened to fit
constexpr USHORT IDC_OP_SOURCE = 6021;     // source entry field
constexpr USHORT IDC_OP_TARGET = 6022;     // target entry field
constexpr USHORT IDC_OP_SUBDIRS = 6023;    // "~Include Subdirectories"
constexpr USHORT IDC_OP_PICK = 6025;       // "~Select..." (directory picker)
constexpr USHORT IDC_OP_SELECTION = 7403;  // the selection text
constexpr USHORT IDC_OP_HELP = 6026;       // "Help" of every file operation dialog
constexpr ULONG DLG_SELECT = 6000;         // "Select Files"
constexpr ULONG DLG_DESELECT = 6010;       // "Deselect Files"
constexpr USHORT IDC_SELECT_PATTERN = 6003;
constexpr ULONG DLG_COPY = 6020;            // "Copy" (typed source)
constexpr ULONG DLG_MOVE = 6030;            // "Move"
constexpr ULONG DLG_DELETE = 6040;          // "Delete"
constexpr ULONG DLG_MAKE_DIRECTORY = 6050;  // "Make Directory"
constexpr USHORT IDC_MKDIR_NAME = 6051;
constexpr ULONG DLG_CHANGE_DRIVE = 6060;      // help table only: no template
constexpr ULONG DLG_COPY_SELECTED = 6100;     // "Copy Selected"
constexpr ULONG DLG_MOVE_SELECTED = 6200;     // "Move Selected"
constexpr ULONG DLG_DELETE_SELECTED = 6300;   // "Delete Selected"
constexpr ULONG DLG_ATTRIBUTES = 8100;        // "File Attributes", one entry
constexpr ULONG DLG_ATTRIBUTES_MULTI = 9030;  // "File Attributes", several entries
constexpr USHORT IDC_ATTR_NAME = 8101;
constexpr USHORT IDC_ATTR_SIZE = 8102;
constexpr USHORT IDC_ATTR_DATE = 8103;      // last change: date and time
constexpr USHORT IDC_ATTR_READONLY = 8108;  // "~Read Only" (0x01)
constexpr USHORT IDC_ATTR_ARCHIVE = 8109;   // "~Archive" (0x20)
constexpr USHORT IDC_ATTR_SYSTEM = 8110;    // "~System" (0x04)
constexpr USHORT IDC_ATTR_HIDDEN = 8111;    // "Hi~dden" (0x02)
// 9030 uses IDC_OP_DIRECTORY, IDC_OP_SELECTION and the four IDC_ATTR_ boxes
// (three-state).

// Configuration (7000).
constexpr ULONG DLG_CONFIGURATION = 7000;
constexpr USHORT IDC_CFG_SAVE_ON_EXIT = 7001;
constexpr USHORT IDC_CFG_MOUSE_SUBDIRS = 7002;
constexpr USHORT IDC_CFG_HELP = 7004;
constexpr USHORT IDC_CFG_EDITOR = 7006;
constexpr USHORT IDC_CFG_CONFIRM_DELETE = 7008;
constexpr USHORT IDC_CFG_CONFIRM_SUBTREE = 7009;
constexpr USHORT IDC_CFG_STYLE_PANTHEL = 7010;  // first style (style word 2)
constexpr USHORT IDC_CFG_CONFIRM_MOUSE = 7011;
constexpr USHORT IDC_CFG_CONFIRM_REPLACE = 7012;
constexpr USHORT IDC_CFG_STYLE_SORVANE = 7013;  // second style (style word 1)
constexpr USHORT IDC_CFG_CONFIRM_EXIT = 7014;
constexpr USHORT IDC_CFG_EXTENDED_SEL = 7015;
constexpr USHORT IDC_CFG_DOSCMD = 7016;
constexpr USHORT IDC_CFG_DRAG_MOVES = 7018;

// Font (300): the standard font dialog's own control ids.
constexpr ULONG DLG_FONT = 300;
// About (1100).
constexpr ULONG DLG_ABOUT = 1100;
constexpr USHORT IDC_ABOUT_ICON = 1101;
constexpr USHORT IDC_ABOUT_NAME = 1102;     // "Panthel for OS/2"
constexpr USHORT IDC_ABOUT_VERSION = 1103;  // "Version 1.0"

// Filter (8000).
constexpr ULONG DLG_FILTER = 8000;
constexpr USHORT IDC_FILTER_ALL = 8002;
constexpr USHORT IDC_FILTER_PROGRAMS = 8003;
constexpr USHORT IDC_FILTER_CUSTOM = 8005;
constexpr USHORT IDC_FILTER_PATTERN = 8006;
constexpr USHORT IDC_FILTER_HELP = 8013;
// File Details (8050).
constexpr ULONG DLG_DETAILS = 8050;
constexpr USHORT IDC_DETAILS_GROUP = 8051;
constexpr USHORT IDC_DETAILS_ICON = 8052;
constexpr USHORT IDC_DETAILS_ATTRIBUTES = 8053;
constexpr USHORT IDC_DETAILS_DATE = 8054;
constexpr USHORT IDC_DETAILS_TIME = 8055;
constexpr USHORT IDC_DETAILS_HELP = 8057;
constexpr USHORT IDC_DETAILS_SIZE = 8107;
// Information (400): the seven lines, top to bottom, and Close (2).
constexpr ULONG DLG_INFORMATION = 400;
constexpr USHORT IDC_INFO_LINE1 = 409;
constexpr USHORT IDC_INFO_LINE2 = 411;
constexpr USHORT IDC_INFO_LINE3 = 405;
constexpr USHORT IDC_INFO_LINE4 = 404;
constexpr USHORT IDC_INFO_LINE5 = 410;
constexpr USHORT IDC_INFO_LINE6 = 403;
constexpr USHORT IDC_INFO_LINE7 = 8106;

// Viewer (8300) and its Find dialog (8060).
constexpr ULONG DLG_VIEWER = 8300;
constexpr USHORT IDC_VIEWER_MLE = 8301;
constexpr ULONG DLG_FIND = 8060;
constexpr USHORT IDC_FIND_TEXT = 101;
constexpr USHORT IDC_FIND_HELP = 104;

// Find Files (9060).
constexpr ULONG DLG_FINDFILES = 9060;
constexpr USHORT IDC_FF_LIST = 201;
constexpr USHORT IDC_FF_FILELABEL = 203;
constexpr USHORT IDC_FF_DRIVELABEL = 204;
constexpr USHORT IDC_FF_HELP = 209;
constexpr USHORT IDC_FF_PATTERN = 8105;
constexpr USHORT IDC_FF_FIND = 1;  // "~Find" / "Stop", the default button
constexpr USHORT IDC_FF_GOTO = 9061;
constexpr USHORT IDC_FF_RUN = 9062;
constexpr USHORT IDC_FF_VIEW = 9063;
constexpr USHORT IDC_FF_DRIVE = 9064;

// Run (9400).
constexpr ULONG DLG_RUN = 9400;
constexpr USHORT IDC_RUN_COMMAND = 9401;
constexpr USHORT IDC_RUN_BROWSE = 9402;
constexpr USHORT IDC_RUN_MINIMIZED = 9404;
constexpr USHORT IDC_RUN_MAXIMIZED = 9405;
constexpr USHORT IDC_RUN_NORMAL = 9406;
constexpr USHORT IDC_RUN_SEAMLESS = 9407;
constexpr USHORT IDC_RUN_HELP = 104;
// View by name (800) and Edit by name (1000).
constexpr ULONG DLG_VIEW_BY_NAME = 800;
constexpr ULONG DLG_EDIT_BY_NAME = 1000;
constexpr USHORT IDC_NAME_FILE = 8105;
constexpr USHORT IDC_NAME_BROWSE = 9402;
constexpr USHORT IDC_NAME_HELP = 104;
constexpr USHORT IDC_NAME_DIRECTORY = 6024;
// Browse (256) and Select Directory (1200) are templates of the standard
// file dialog and use its own control ids.
constexpr ULONG DLG_BROWSE = 256;
constexpr ULONG DLG_SELECT_DIRECTORY = 1200;
constexpr ULONG DLG_VIEW_FILE = 200;  // help table only: no template

// ---------------------------------------------------------------------------
// Bitmaps and icons

constexpr ULONG BMP_FOLDER = 2;       // 12 x 10, 16 colours
constexpr ULONG BMP_FILE = 3;         // 12 x 10
constexpr ULONG BMP_FOLDER_MASK = 5;  // 12 x 10: white = background stays, black = picture
constexpr ULONG BMP_FILE_MASK = 6;    // 32 x 32, all black
constexpr ULONG ICON_PROGRAM = 1;     // RT_POINTER: the main window and the About box
constexpr ULONG ICON_VIEWER = 8;      // RT_POINTER: the viewer window

// ---------------------------------------------------------------------------
// Help

constexpr ULONG HELPTABLE_MAIN = 5000;
constexpr USHORT HST_MAIN = 5005;  // the main window's subtable: every menu and command id
constexpr USHORT HP_MAIN = 9999;   // the main window's extended help
constexpr USHORT HP_KEYS = 25000;  // keys help (HM_QUERY_KEYS_HELP)
