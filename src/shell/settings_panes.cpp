// The settings at start-up and at the end: the configuration record handed
// to the pane records and the Filter dialog, and collected from them again
// before it is written; the Shift key that skips the stored record.
#include <cstring>

#include "records/records.h"
#include "dos/dos.h"
#include "panes/panes.h"
#include "pathutil/pathutil.h"
#include "pattern/pattern.h"
#include "pm/pm.h"
#include "settings/config.h"
#include "shell/shell.h"

BOOL ShiftHeld() {
    return (WinGetKeyState(HWND_DESKTOP, VK_SHIFT) & 0x8000) != 0;
}

void DistributeConfiguration() {
    filterDialogMode = configRecord.filterDialogMode;
    CopyText(filterDialogPattern, configRecord.filterDialogPattern, sizeof filterDialogPattern);
    leftView->filterMode = configRecord.leftFilterMode;
    CopyText(leftView->filterText, configRecord.leftFilterText, sizeof leftView->filterText);
    rightView->filterMode = configRecord.rightFilterMode;
    CopyText(rightView->filterText, configRecord.rightFilterText, sizeof rightView->filterText);
    leftPane.details = configRecord.leftDetails;
    rightPane.details = configRecord.rightDetails;
    leftView->mode = configRecord.leftMode;
    rightView->mode = configRecord.rightMode;
    CopyText(rightView->path, configRecord.rightPath, sizeof rightView->path);
    CopyText(leftView->path, configRecord.leftPath, sizeof leftView->path);
}

void LoadConfiguration() {
    LoadTextBuffers();
    LoadNationalSettings();
    SetConfigurationDefaults();
    if (!ShiftHeld()) ReadStoredConfiguration();
    DistributeConfiguration();

    DosSetCurrentDir(leftView->path);
    char letter = leftView->path[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter >= 'A' && letter <= 'Z') DosSetDefaultDisk(static_cast<ULONG>(letter - 'A' + 1));

    CopyText(selectionPattern, "*.*", sizeof selectionPattern);
}

void SaveConfiguration() {
    CopyText(configRecord.rightPath, rightView->path, sizeof configRecord.rightPath);
    CopyText(configRecord.leftPath, leftView->path, sizeof configRecord.leftPath);
    configRecord.leftMode = leftView->mode;
    configRecord.rightMode = rightView->mode;
    configRecord.leftDetails = leftPane.details;
    configRecord.rightDetails = rightPane.details;
    configRecord.filterDialogMode = filterDialogMode;
    CopyText(configRecord.filterDialogPattern, filterDialogPattern, sizeof configRecord.filterDialogPattern);
    configRecord.leftFilterMode = leftView->filterMode;
    CopyText(configRecord.leftFilterText, leftView->filterText, sizeof configRecord.leftFilterText);
    configRecord.rightFilterMode = rightView->filterMode;
    CopyText(configRecord.rightFilterText, rightView->filterText, sizeof configRecord.rightFilterText);
    WriteStoredConfiguration();
}
