// The OK and Cancel buttons that the program's dialogs share.
#include "msgbox/msgbox.h"
#include "pm/pm.h"

MRESULT DialogOkCancel(HWND hwnd, MPARAM mp1, BOOL (*accept)(HWND hwnd)) {
    switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            if (accept(hwnd)) WinDismissDlg(hwnd, 1);
            break;
        case DID_CANCEL: WinDismissDlg(hwnd, 0); break;
    }
    return MRFROMLONG(0);
}
