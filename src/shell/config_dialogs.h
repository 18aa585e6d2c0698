#pragma once
// The Configuration dialog (7000) and the About box (1100). The font
// selection is ChooseFont (viewer/font_dialog.h).
#include "os2def.h"

// Edits the user settings of the configuration record; on OK they take
// effect at once, the user-interface style included (menus, accelerator
// tables and the panes' layouts exchanged, the divider moved). Ends with 1
// for OK, 0 for Cancel (nothing changed).
MRESULT EXPENTRY ConfigDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The About box: ends with 0 on its button.
MRESULT EXPENTRY AboutDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Makes the style word's style the main window's: its menu and accelerator
// table, the panes' layouts and modes and the divider. Nothing when the
// style is the current one.
void SwitchStyle(USHORT style);
