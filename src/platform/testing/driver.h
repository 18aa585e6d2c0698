#pragma once
// The test driver: input as the user gives it (keys, characters, clicks,
// drags, pointer moves at window coordinates), running until the program
// is idle, the state of windows, pictures, and the messages a window
// procedure receives. Used by the platform's and the program's tests, and
// by driver scripts (PANTHEL_DRIVER) that drive the real program: the
// window system runs the script's commands itself, one each time the main
// thread's message loop is idle, so the program does nothing for it.
#include <string>
#include <vector>

#include "pm/pm.h"

// Runs the main thread's messages until every queue is empty, nothing
// waits to be painted and no host input is pending, at most timeoutMs.
// Answers false when the time ran out. Input that opens a modal dialog
// belongs in DriverRunScriptText instead: the dialog's own loop waits for
// input, and only the script's next commands (run from that loop's idle
// point) can give it.
bool DriverRunUntilIdle(int timeoutMs = 5000);

// A key press and release to the focus window, by name: "F5", "Shift+F7",
// "Ctrl+Insert", "Alt+F1", "Enter", "Esc", "Tab", "Up", "PageDown",
// "GreyPlus", "GreyMinus", "Ctrl+Backslash", "a". False: unknown name.
bool DriverKey(const std::string& name);
bool DriverKeyDown(const std::string& name);
bool DriverKeyUp(const std::string& name);
// The characters of a text (UTF-8), one key each.
void DriverType(const std::string& text);

// The mouse at a window's coordinates (PM's: from its lower left). The
// events go through the same path as the host's. Buttons: 1 left, 2 right,
// 3 middle.
bool DriverMouseMove(HWND hwnd, LONG x, LONG y);
bool DriverButtonDown(HWND hwnd, LONG x, LONG y, int button = 1);
bool DriverButtonUp(HWND hwnd, LONG x, LONG y, int button = 1);
bool DriverClick(HWND hwnd, LONG x, LONG y, int button = 1);
bool DriverDoubleClick(HWND hwnd, LONG x, LONG y);
// The wheel turned by notches (positive: away from the user) over a point.
bool DriverWheel(HWND hwnd, LONG x, LONG y, int notches);
// Press at the first point, move there in steps, release at the second.
// The steps are handed over one by one whenever the program is idle, also
// while a drag's own loop (DrgDrag, started by the drag button) runs. A key
// held with DriverKeyDown stays held across it. False when the steps were
// not all taken within 30 s.
bool DriverDrag(HWND hwnd, LONG x1, LONG y1, LONG x2, LONG y2, int button = 1);
// The steps of a drag still to be handed over; the next one, when the
// program is idle (the message loop's idle point calls this). True when one
// was handed over.
bool DriverFeedPacedInput();
bool DriverPacedInputPending();
// Files dropped from another application onto a window at x, y (its
// coordinates), as the host delivers them (text/uri-list of the host
// paths); kbd the KC_* modifier flags held. Answers the host's action:
// HOSTDROP_NONE (refused), HOSTDROP_COPY or HOSTDROP_MOVE. The drop itself
// runs afterwards, from the message loop (DriverRunUntilIdle).
int DriverExternalDrop(HWND hwnd, LONG x, LONG y, const std::vector<std::string>& hostPaths, USHORT kbd = 0,
                       bool moveOffered = true);
// The same with a text/uri-list as another application wrote it (any
// scheme, host, percent-escape or line ending).
int DriverExternalUriListDrop(HWND hwnd, LONG x, LONG y, const std::string& uriList, USHORT kbd = 0);
// The host's activation of a top-level window's host window, as when the
// user switches to another application (false) and back (true).
bool DriverHostActivation(HWND frame, bool active);

// Resizes a frame so that its client is cx by cy pixels (its lower left
// corner stays). False: no such frame.
bool DriverSizeClient(HWND frame, LONG cx, LONG cy);

// Window state.
std::string DriverWindowText(HWND hwnd);
ULONG DriverWindowStyle(HWND hwnd);
SWP DriverWindowPos(HWND hwnd);
bool DriverIsVisible(HWND hwnd);
bool DriverIsEnabled(HWND hwnd);
HWND DriverFocus();
// The window with this id under hwnd (searching all its descendants).
HWND DriverFindWindow(HWND hwndRoot, ULONG id);
// The dialog shown last that is still visible (0: none).
HWND DriverTopmostDialog();
// The first top-level frame that is not a dialog (the main window).
HWND DriverMainWindow();

// Pictures: a PNG of a window's top-level image (hwnd 0: the screen, every
// top-level window at its place); one pixel of a window as 0x00RRGGBB (-1
// outside or not shown).
bool DriverScreenshot(HWND hwnd, const std::string& path);
LONG DriverPixel(HWND hwnd, LONG x, LONG y);
// The same pixel as the window shows it on the screen: with the text
// cursor, which lies over the window's image and not in it.
LONG DriverShownPixel(HWND hwnd, LONG x, LONG y);

// Message recording: every message the procedures of the given windows
// receive (all windows when the list is empty), in order.
struct DRIVERMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};
void DriverRecordMessages(const std::vector<HWND>& windows);
std::vector<DRIVERMSG> DriverTakeMessages();  // and keeps recording
void DriverStopRecording();
// Calls `watch` (on the receiving thread) with every message a window
// procedure is about to receive, until it is switched off with nullptr: a
// test acts at the moment the program reaches a state, also while the
// program is busy (input it gives then is taken at the program's next poll).
void DriverWatchMessages(void (*watch)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2));
// The recorded messages of one window, only those in the list of numbers
// (empty: all).
std::vector<ULONG> DriverMessagesOf(const std::vector<DRIVERMSG>& msgs, HWND hwnd,
                                    const std::vector<ULONG>& only);

// Starts the driver: reads the script PANTHEL_DRIVER names (once; none when
// it is not set) and hands the script runner to the window system, which
// runs it whenever the main thread's message loop is idle. The program
// calls this at start-up; DriverRunScriptText calls it itself.
void DriverStart();
// A name as the driver prints it, on one line: bytes below 0x20 and 0x7F
// as \xHH (a listed name never holds a backslash, so this reads back
// unambiguously), every other byte as it is.
std::string DriverPrintableName(const char* name);

// Driver scripts. The program registers what the platform cannot know:
// "dump" prints the panes through this hook.
void DriverSetDumpHook(void (*hook)(std::string& out));
// "viewer" prints the viewer window through this hook: a line
// `VIEWER "<title>" top=<offset>`, then `ROW <i> <text>` for each row shown
// (from 1), or "ERROR no viewer". Without a hook: "ERROR no viewer".
void DriverSetViewerHook(void (*hook)(std::string& out));
// "status" prints the panes' lines through this hook.
void DriverSetStatusHook(void (*hook)(std::string& out));
// Runs a whole script now (tests), output appended to out. Each command
// runs when the program is idle, as for PANTHEL_DRIVER, so a command that
// opens a modal dialog is followed by the next ones inside the dialog's
// loop ("key F5", "dialog", "button 1"). "exit" ends the script only.
// False: the script did not finish within 30 s, or ended with "exit".
bool DriverRunScriptText(const std::string& script, std::string& out);
