// The selection style of the pane lists: single for the tree, multiple
// (and extended when so configured) for a file list.
#include "fileops/progress.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "settings/config.h"

void SetListSelectionStyle(HWND hwndList, BOOL singleSelection) {
    ULONG style = WinQueryWindowULong(hwndList, QWL_STYLE) & ~(LS_MULTIPLESEL | LS_EXTENDEDSEL);
    if (!singleSelection) {
        style |= LS_MULTIPLESEL;
        if (configRecord.extendedSelection) style |= LS_EXTENDEDSEL;
    }
    WinSetWindowULong(hwndList, QWL_STYLE, style);
}
