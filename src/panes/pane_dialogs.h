#pragma once
// The dialogs of one pane: Filter (8000), File Details (8050) and the
// modeless drive Information dialog (400). Each takes the PANE as its
// creation parameter.
#include "os2def.h"

// Filter: the DIRVIEW's filter mode and pattern. On OK they change, and so
// does the remembered filter of the configuration; the dialog ends with 1.
// Cancel ends with 0 and changes nothing.
MRESULT EXPENTRY FilterDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// File Details: the PANE's details bits. A tree pane offers only Icon; in
// the second style a tree pane beside the file pane follows its Icon.
// Ends with 1 on OK, 0 on Cancel.
MRESULT EXPENTRY DetailsDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Information: the seven drive lines of the pane, kept current by the
// pane's status update while the dialog is open. Close (or closing the
// window) clears the PANE's info dialog and destroys the dialog; Tab moves
// to the other pane's list window.
MRESULT EXPENTRY InfoDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
