#pragma once
// Internal to the standard dialogs: what the file and font dialogs share.
#include "pm/dlg_template.h"
#include "pm/pm.h"

namespace stddlg {

// The layout a standard dialog runs: its own template, or the program's
// template `id` when `custom` (false when the program has none). Centred on
// request, and hidden until the modal loop shows it filled in.
bool ChooseLayout(const DLGTEMPLATE& standard, bool custom, USHORT id, bool center, DLGTEMPLATE& layout);

// Creates the dialog and runs it modally; answers the result, or DID_ERROR
// when the dialog could not be made. *created is the window it ran in (0 if
// none), already destroyed when this returns.
ULONG RunModal(HWND parent, HWND owner, PFNWP proc, const DLGTEMPLATE& layout, void* data, HWND* created);

}  // namespace stddlg
