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

// The set-up both standard dialogs share: chooses the layout from the
// caller's info (FILEDLG or FONTDLG), runs the dialog over `data` and
// answers true with its result and window. When the layout cannot be had
// or the dialog cannot be made, the info's lReturn becomes 0 and its lSRC
// the matching error, and the answer is false.
template <typename Info>
bool RunStandardDialog(HWND parent, HWND owner, PFNWP proc, const DLGTEMPLATE& standard, Info* info,
                       bool custom, bool center, void* data, LONG layoutError, LONG invalidError,
                       ULONG* result, HWND* created) {
    DLGTEMPLATE layout;
    *created = NULLHANDLE;
    if (!ChooseLayout(standard, custom, info->usDlgId, center, layout)) {
        info->lReturn = 0;
        info->lSRC = layoutError;
        return false;
    }
    *result = RunModal(parent, owner, proc, layout, data, created);
    if (!*created) {
        info->lReturn = 0;
        info->lSRC = invalidError;
        return false;
    }
    return true;
}

// The OK and Cancel buttons of a standard dialog: OK hands the dialog to
// accept; Cancel leaves DID_CANCEL in its working copy and ends it.
template <typename Dialog>
MRESULT StandardCommand(HWND hwnd, MPARAM mp1, Dialog* d, void (*accept)(HWND, Dialog*)) {
    switch (SHORT1FROMMP(mp1)) {
        case DID_OK: accept(hwnd, d); break;
        case DID_CANCEL:
            d->work.lReturn = DID_CANCEL;
            WinDismissDlg(hwnd, DID_CANCEL);
            break;
    }
    return MRFROMLONG(0);
}

}  // namespace stddlg
