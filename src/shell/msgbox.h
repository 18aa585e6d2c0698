#pragma once
// The program's own message boxes and the help instance.
//
// A box is a modal dialog from the program's templates: the message text
// (from the message table, shown as loaded) in a read-only multi-line
// entry field to the right of a system icon. The result is the id of the
// button pressed (Esc gives 2), or BOX_NO_MESSAGE when the message cannot
// be loaded, in which case no box is shown.
#include "os2def.h"

// Message table ids.
constexpr ULONG MSG_MAIN_WINDOW_FAILED = 1;  // "Failed to create main window."
constexpr ULONG MSG_FATAL_ERROR = 2;         // "Fatal Error"
constexpr ULONG MSG_STRING_NOT_FOUND = 3;
constexpr ULONG MSG_DIR_NOT_EMPTY = 4;
constexpr ULONG MSG_FIND_FINISHED = 5;
constexpr ULONG MSG_UNKNOWN_ERROR = 6;
constexpr ULONG MSG_FILE_NOT_FOUND = 7;
constexpr ULONG MSG_PATH_NOT_FOUND = 8;
constexpr ULONG MSG_ACCESS_DENIED = 9;
constexpr ULONG MSG_SHARING_VIOLATION = 10;
constexpr ULONG MSG_NAME_TOO_LONG = 11;
constexpr ULONG MSG_CURRENT_DIRECTORY = 12;
constexpr ULONG MSG_DRIVE_LOCKED = 13;
constexpr ULONG MSG_INVALID_PARAMETER = 14;
constexpr ULONG MSG_NO_FILE_HANDLES = 15;
constexpr ULONG MSG_DISK_FULL = 16;
constexpr ULONG MSG_NOT_DOS_DISK = 17;
constexpr ULONG MSG_WRITE_PROTECTED = 18;
constexpr ULONG MSG_NOT_READY = 19;
constexpr ULONG MSG_NOT_FORMATTED = 20;
constexpr ULONG MSG_INVALID_DRIVE = 21;
constexpr ULONG MSG_SEEK_ERROR = 22;
constexpr ULONG MSG_SECTOR_NOT_FOUND = 23;
constexpr ULONG MSG_READ_ERROR = 24;
constexpr ULONG MSG_WRITE_ERROR = 25;
constexpr ULONG MSG_GENERAL_FAILURE = 26;
constexpr ULONG MSG_COPY_TO_ITSELF = 27;
constexpr ULONG MSG_INVALID_NAME = 28;
constexpr ULONG MSG_MENU_NOT_FOUND = 29;
constexpr ULONG MSG_APP_NOT_FOUND = 30;
constexpr ULONG MSG_HELP_ERROR = 31;
constexpr ULONG MSG_MOVE_INTO_ITSELF = 32;
constexpr ULONG MSG_CANNOT_CREATE_DIR = 33;
constexpr ULONG MESSAGE_COUNT = 33;
constexpr ULONG MESSAGE_BUFFER_BYTES = 512;

// Box templates and the text field inside them.
constexpr ULONG DLG_ERROR_BOX = 100;           // "Error", Cancel (2)
constexpr ULONG DLG_ERROR_OKCANCEL_BOX = 700;  // "Error", OK (1), Cancel (2)
constexpr ULONG DLG_INFO_BOX = 500;            // no title, OK (1)
constexpr ULONG ID_BOX_TEXT = 9001;

constexpr ULONG BOX_NO_MESSAGE = 65535;

// Template 100, owner automatic: the progress window of a running file
// operation, else the Scanning window of a running tree scan, else the
// client of the active pane.
ULONG ErrorBox(ULONG messageId);
// Template 700, owner automatic: 1 for OK, 2 for Cancel.
ULONG ErrorBoxOkCancel(ULONG messageId);
// Template 100, owned by the given window.
ULONG ErrorBoxOwned(HWND owner, ULONG messageId);
// Template 500 with the information icon, owned by the given window.
ULONG InfoBox(HWND owner, ULONG messageId);

// The owner an automatic box gets at this moment.
HWND MessageBoxOwner();

// The help instance: 0 while there is none.
extern HWND helpInstance;
// Creates the help instance from "dwpm.hlp" beside the program and
// associates it with the main frame; without the library the program runs
// without help and says nothing.
void CreateHelp();
void DestroyHelp();
