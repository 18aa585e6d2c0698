#include "stddlg/stddlg_common.h"

#include "pm/resource.h"

namespace stddlg {

bool ChooseLayout(const DLGTEMPLATE& standard, bool custom, USHORT id, bool center, DLGTEMPLATE& layout) {
    const DLGTEMPLATE* source = &standard;
    if (custom) {
        source = static_cast<const DLGTEMPLATE*>(PlatformFindResource(RT_DIALOG, id));
        if (!source) return false;
    }
    layout = *source;
    if (center) layout.fsDlg |= DLGF_CENTER;
    layout.fsDlg |= DLGF_HIDDEN;  // shown by the modal loop, once filled
    return true;
}

ULONG RunModal(HWND parent, HWND owner, PFNWP proc, const DLGTEMPLATE& layout, void* data, HWND* created) {
    HWND hwnd = WinCreateDlg(parent ? parent : HWND_DESKTOP, owner, proc, &layout, data);
    *created = hwnd;
    if (!hwnd) return DID_ERROR;
    const ULONG result = WinProcessDlg(hwnd);
    WinDestroyWindow(hwnd);
    return result;
}

}  // namespace stddlg
