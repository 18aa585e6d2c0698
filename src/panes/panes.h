#pragma once
// The pane windows: filling a pane's list window from its DIRVIEW, moving
// its cursor, and its status texts.
#include <string>

#include "dirlist/dirlist.h"
#include "panes/pane_paint.h"
#include "os2def.h"

// Refills the pane's list window from its DIRVIEW (the tree in tree mode),
// shows its path and updates its status.
void PaneFillList(PANE* pane);
// Moves the cursor of the DIRVIEW's own pane to the index, marks unchanged.
void PaneSetCursorOwn(DIRVIEW* view, LONG index);
// The same on the list window of the other pane.
void PaneSetCursorOther(DIRVIEW* view, LONG index);

// The pane client's window procedure (class TarvinDrvWin).
MRESULT EXPENTRY PaneClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Messages the pane client posts to itself.
constexpr ULONG PANE_MSG_CREATE_CHILDREN = 2;  // WM_USER + 2: build the child windows
constexpr ULONG PANE_MSG_FIRST_READ = 6;       // WM_USER + 6: first read and fill

// The Filter dialog's working copies of the last chosen filter kind and
// pattern (kept in the configuration record between runs).
constexpr ULONG FILTER_PATTERN_BYTES = 262;
extern LONG filterDialogMode;
extern char filterDialogPattern[FILTER_PATTERN_BYTES];

// What the pane operations were last asked to do, for the tests while the
// pane windows are being built: the number of fills and cursor moves.
struct PANEACTIVITY {
    ULONG fills;
    ULONG cursorMoves;
    LONG lastCursor;
    ULONG statusUpdates;
};
extern PANEACTIVITY paneActivity[2];  // [0] left pane, [1] right pane

// Row texts of a file entry in the national formats: the date as the date
// order gives it (years counted from 1900, so 2003 shows as 103;
// year-month-day for an unknown order), the time as hours, separator and two-digit minutes.
// Each buffer holds at least 16 bytes.
void FormatEntryDate(const FILEENTRY* entry, char* text, ULONG cb);
void FormatEntryTime(const FILEENTRY* entry, char* text, ULONG cb);
// The attributes as four letters: r, s, h, a or -.
void FormatEntryAttributes(const FILEENTRY* entry, char* text, ULONG cb);

// Both panes as the driver script's `dump` command prints them.
std::string PaneDumpText();
