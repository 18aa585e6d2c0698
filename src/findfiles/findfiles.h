#pragma once
// Find Files: a background thread that searches a drive or a directory tree
// for file names, and the modeless dialog that starts it and lists the hits
// grouped under their directories.
//
// The search thread owns an invisible object window (class "TarvinObject")
// and runs one search per FindRequest posted to it. Each hit is sent to the
// dialog (FindAddDir for a directory heading, FindAddFile for a file in it),
// so the thread waits until the main thread has taken the line.
#include <atomic>

#include "records/records.h"
#include "os2def.h"
#include "pm/pm.h"

// Messages between the dialog and the search thread.
// sent: mp1 the file name, mp2 the search number
constexpr ULONG FindAddFile = WM_USER + 12;
// sent: mp1 the directory path, mp2 the search number
constexpr ULONG FindAddDir = WM_USER + 13;
// posted: mp1 the pattern, mp2 the drive, both in one FINDREQUEST
constexpr ULONG FindRequest = WM_USER + 14;
// sent when a search ends: mp1 the search number, mp2 1 when it ran to its end
constexpr ULONG FindEnded = WM_USER + 15;

// What the dialog answers to FindAddFile and FindAddDir.
constexpr ULONG FIND_LINE_ADDED = 1;
constexpr ULONG FIND_LIST_FULL = 2;  // the list holds FIND_MAX_LINES: the search ends here
// A list box addresses rows 0 to 65519 with 16-bit indices; the search
// stops when it holds this many lines.
constexpr LONG FIND_MAX_LINES = 65519;

constexpr ULONG FIND_PATTERN_CHARS = 254;  // taken from the pattern field
constexpr ULONG FIND_DRIVE_CHARS = 260;    // taken from the drive list
constexpr USHORT FIND_OBJECT_ID = 3000;    // the object window's id

// One search request. The dialog fills a fresh one for every Find and posts
// pointers to its two texts; the search thread owns it from then on (the
// pattern is its first member, so mp1 is the record) and frees it, so the
// texts are never written while the thread reads them.
struct FINDREQUEST {
    char pattern[FIND_PATTERN_CHARS + 1];
    char drive[FIND_DRIVE_CHARS + 1];
    ULONG serial;  // the search number this request starts
};

// Shared by the dialog (main thread) and the search thread.
extern std::atomic<LONG> findSearching;  // set while a search should go on
extern std::atomic<LONG> findCancelled;  // set when the user stopped it (no completion message)
extern std::atomic<HWND> findDialog;     // the Find Files dialog, or 0 when it is not open
// The number of the search the dialog wants: every Find, Stop and Close
// counts it up, so a search that was stopped ends even when a new one has
// already set the searching flag again, and lines it still sends are
// recognised as stale.
extern std::atomic<ULONG> findSerial;
extern std::atomic<HWND> findObjectWindow;  // the search thread's object window while it runs

// The shell hands over at start-up which pane the View-menu commands
// address; Go To shows a hit there (or in the other pane when that one
// shows the tree). Until then Go To shows it in the active pane.
void FindSetTargetPane(PANE* (*targetPane)());

// Starts the search thread (before the main window exists) and waits until
// its object window stands. 0, or the platform's code.
APIRET StartFindThread();
// Ends a running search and the thread: the search stops at its next
// directory entry (lines it is sending meanwhile are taken), then the thread
// leaves its message loop.
void StopFindThread();
// The thread's id while it runs (0 before start and after the stop).
extern TID findThreadId;

// Opens the Find Files dialog 9060, owned by the main window, or brings it
// to the front when it is already open. `view` is the active pane's DIRVIEW:
// the drive list starts on its drive.
void FindFilesDialog(DIRVIEW* view);
// Its dialog procedure.
MRESULT EXPENTRY FindFilesDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The search itself, as the thread runs it for one request: walks the tree
// and sends the lines to findDialog while findSearching is set and
// findSerial equals the request's serial. Answers 1 when it ran to its end
// (the list filling up counts as the end), 0 when it was stopped.
ULONG FindRunSearch(const FINDREQUEST* request);
