#pragma once
// The program's own message boxes and the help instance.
//
// A box is a modal dialog from the program's templates: the message text
// (from the message table, shown as loaded) in a read-only multi-line
// entry field to the right of a system icon. The result is the id of the
// button pressed (Esc gives 2), or BOX_NO_MESSAGE when the message cannot
// be loaded, in which case no box is shown.
#include "os2def.h"
#include "resources/resources.h"

// The window slots of the progress windows: 0 while the window is not open
// (or was cancelled). The progress windows keep them; the owner chain of
// the boxes reads them.
extern HWND hwndProgressWindow;  // dialog 7400: Copying, Moving, Deleting
extern HWND hwndScanWindow;      // dialog 9040: Scanning
extern HWND hwndSearchWindow;    // dialog 1300: Searching

// The message ids (IDMSG_*), the box templates (DLG_ERRORBOX 100,
// DLG_ERRORBOX_OKCANCEL 700, DLG_INFOBOX 500) and the text field
// (IDC_BOX_TEXT 9001) are the resources'.
constexpr ULONG MESSAGE_BUFFER_BYTES = 512;

constexpr ULONG BOX_NO_MESSAGE = 65535;

// Template 100, owner automatic: the progress window of a running file
// operation, else the Scanning window of a running tree scan, else the
// client of the active pane.
ULONG ErrorBox(ULONG messageId);
// Template 100, owner automatic, with what was looked for on a line of its
// own below the message ("The application was not found. ..." and the name
// the user gave), so that the user sees which name failed.
ULONG ErrorBoxNaming(ULONG messageId, PCSZ name);
// Template 700, owner automatic: 1 for OK, 2 for Cancel.
ULONG ErrorBoxOkCancel(ULONG messageId);
// Template 100, owned by the given window.
ULONG ErrorBoxOwned(HWND owner, ULONG messageId);
// Template 500 with the information icon, owned by the given window.
ULONG InfoBox(HWND owner, ULONG messageId);

// The owner an automatic box gets at this moment.
HWND MessageBoxOwner();
// Brings a box's owner up to date on the screen before the box shows: a
// progress window, which paints only now and then, is sent
// WM_PROGRESS_SHOW and shortens and paints its lines at once.
void ShowOwnerUpToDate(HWND owner);
// A box over a progress window is placed beside it (below, else above),
// so that the lines naming the item the box is about stay in view.
void PlaceBoxClearOfOwner(HWND box);
constexpr ULONG WM_PROGRESS_SHOW = 0x1000 + 10;  // WM_USER + 10
// The last link of the owner chain: a function answering the client of the
// active pane (0 when there is none). The panes hand it over at start-up;
// until then an automatic box without a progress window has no owner.
void MessageBoxSetPaneOwner(HWND (*activePaneClient)());

// Paints a box as every box of the program looks (the message boxes and the
// question boxes): the dialog background, a border, and the system icon
// iconId (SPTR_ICON*) in its left part.
void PaintBoxFrame(HWND hwnd, LONG iconId);

// The help instance: 0 while there is none.
// The OK and Cancel buttons of a dialog of the program: OK hands the
// dialog to accept and ends it with 1 when accept answers TRUE (FALSE keeps
// it open, as after a message about one of its fields); Cancel ends it
// with 0. Other commands do nothing. Answers the command's result, 0.
MRESULT DialogOkCancel(HWND hwnd, MPARAM mp1, BOOL (*accept)(HWND hwnd));

// The system's wait pointer, and back to the arrow.
void WaitPointerOn();
void WaitPointerOff();

extern HWND helpInstance;
// Creates the help instance from "dwpm.hlp" in the program's directory and
// associates it with the main frame; without the library the program runs
// without help and says nothing.
void CreateHelp(HWND frame, PCSZ programDirectory);
void DestroyHelp();
