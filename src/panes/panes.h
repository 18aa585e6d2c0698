#pragma once
// The pane windows: filling a pane's list window from its DIRVIEW, moving
// its cursor, and its status texts.
#include <string>

#include "records/records.h"
#include "panes/pane_paint.h"
#include "os2def.h"
#include "pm/pm.h"

// The shell lays out a pane's client and its children, and builds its
// drive box anew; it hands both over at start-up. Until then a pane
// client makes no children of its own.
void PaneSetLayout(void (*layout)(HWND client, BOOL firstTime), void (*rebuildDriveBox)(PANE* pane));
// Height in pixels of the font of the window (ascender plus descender).
ULONG FontHeight(HWND hwnd);

// Refills the pane's list window from its DIRVIEW (the tree in tree mode),
// shows its path and updates its status.
void PaneFillList(PANE* pane);
// Moves the cursor of the DIRVIEW's own pane to the index, marks unchanged.
void PaneSetCursorOwn(DIRVIEW* view, LONG index);
// The same on the list window of the other pane.
void PaneSetCursorOther(DIRVIEW* view, LONG index);

// The second style's View menu as the active pane wants it: "File Pane" or
// "Tree Pane" offered by its mode, and the sort check marks of the file
// list the sort items act on (the pane beside a tree). Nothing in the first
// style's menu, which lacks those items.
void PaneShowMenuStates(PANE* active);

// Refills the list window from the tree.
void PaneFillTree(PANE* pane);
// Moves the cursor to the index without changing any mark, scrolling when
// the row is out of view (tree mode: selects the row, the tree cursor).
void PaneSetCursor(HWND list, LONG index, PANE* pane);
// The list index of the row at a height in the list window: the row above
// the top one just above the rows, the row below the last visible one in
// the bottom margin; limited to the listed entries.
LONG PaneRowAtHeight(HWND list, PANE* pane, LONG y);
// One step of the quick search: the row found, or -1.
constexpr LONG QUICK_SEARCH_FIRST = 0;
constexpr LONG QUICK_SEARCH_NEXT = 1;
constexpr LONG QUICK_SEARCH_PREVIOUS = 2;
LONG PaneQuickSearchStep(HWND list, PANE* pane, LONG direction);
// Copies the list's selection into the marks of all rows.
void PaneSyncMarks(PANE* pane);
// The PANE of a list window (window word 0 of its parent).
PANE* PaneOfList(HWND list);
// Draws the pane border, active or not.
void PaneDrawBorder(HPS hps, HWND hwnd, BOOL active);

// The window procedures: the pane client (class TarvinDrvWin), and the
// subclasses of the pane frames, list windows, drive boxes, summary and
// status lines and the quick-search popup.
MRESULT EXPENTRY PaneClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY PaneFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY PaneListProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY PaneDriveBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY PaneSummaryLineProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY PaneStatusLineProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY QuickSearchPopupProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The procedures the subclassed windows had, saved at the first subclass
// of each kind and shared by both panes.
extern PFNWP listClassProc;
extern PFNWP driveBoxClassProc;
extern PFNWP staticClassProc;
extern PFNWP frameClassProc;
// The height (list-window coordinates) of the last button-1 or select
// message seen by either list window.
extern SHORT lastPointerHeight;

// The tree follow timer of a pane client and its delay.
constexpr ULONG TREE_FOLLOW_TIMER = 1;
constexpr ULONG TREE_FOLLOW_MS = 600;

// Following changes made by other programs: the pane client's watch id, the
// timer that gathers a burst of changes and its delay, and the steps. The
// pane watches what it shows after every fill; a notice starts the timer;
// the timer reads the change in unless something is in progress.
constexpr USHORT PANE_WATCH_ID = 1;
constexpr ULONG PANE_FOLLOW_TIMER = 2;
constexpr ULONG PANE_FOLLOW_MS = 100;
void PaneWatchShown(PANE* pane);
void PaneDirectoryChanged(HWND client, PANE* pane);
void PaneFollowTimer(HWND client, PANE* pane);

// Messages the pane client posts to itself.
constexpr ULONG PANE_MSG_CREATE_CHILDREN = 2;  // WM_USER + 2: build the child windows
constexpr ULONG PANE_MSG_FIRST_READ = 6;       // WM_USER + 6: first read and fill

// The Filter dialog's working copies of the last chosen filter kind and
// pattern (kept in the configuration record between runs).
constexpr ULONG FILTER_PATTERN_BYTES = 262;
extern LONG filterDialogMode;
extern char filterDialogPattern[FILTER_PATTERN_BYTES];

// Row texts of a file entry in the national formats: the date as the date
// order gives it (the year in two digits, so 2003 shows as 03;
// year-month-day for an unknown order), the time as hours, separator and two-digit minutes.
// Each buffer holds at least 16 bytes.
void FormatEntryDate(const FILEENTRY* entry, char* text, ULONG cb);
void FormatEntryTime(const FILEENTRY* entry, char* text, ULONG cb);
// The attributes as four letters: r, s, h, a or -.
void FormatEntryAttributes(const FILEENTRY* entry, char* text, ULONG cb);

// Both panes as the driver script's `dump` command prints them.
std::string PaneDumpText();
// Both panes' drive box, status and summary texts as the driver script's
// `status` command prints them.
std::string PaneStatusText();
