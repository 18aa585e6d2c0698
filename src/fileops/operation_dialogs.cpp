// The operation dialogs: Select and Deselect Files, Copy, Move and Delete
// with a typed source and in their "Selected" forms, Make Directory, the two
// File Attributes dialogs, the directory picker behind "~Select...", and the
// selection texts that name the marked entries in words.
//
// The dialogs only collect: they write the operation request (or the
// selection pattern) and end with 1 on OK, 0 on Cancel. Input that cannot
// work (a target on a drive that does not exist, a text too long for the
// request, a pattern that fits no name, a directory name the drive's file
// system refuses) is answered with the program's own message and the dialog
// stays open, so nothing is touched until the user gives something usable.
#include <cstdio>
#include <cstring>

#include "dirlist/reader.h"
#include "records/records.h"
#include "dos/dos.h"
#include "fileops/fileops.h"
#include "fileops/fileops_internal.h"
#include "pathutil/fit_path.h"
#include "pathutil/pathutil.h"
#include "pattern/pattern.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "msgbox/msgbox.h"
#include "stddlg/stddlg.h"
#include "tree/tree.h"

namespace {

// Entry-field limits: the request's texts hold 261 bytes, so a field may
// show one character more than fits; OK refuses that instead of cutting it.
constexpr USHORT FIELD_LIMIT = 261;
constexpr ULONG SELECTION_TEXT_BYTES = 300;
constexpr ULONG EDITABLE_ATTRIBUTES = FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_ARCHIVED;

struct ATTRIBUTEBOX {
    USHORT id;
    ULONG bit;
};
constexpr ATTRIBUTEBOX ATTRIBUTE_BOXES[] = {
    {IDC_ATTR_READONLY, FILE_READONLY},
    {IDC_ATTR_ARCHIVE, FILE_ARCHIVED},
    {IDC_ATTR_SYSTEM, FILE_SYSTEM},
    {IDC_ATTR_HIDDEN, FILE_HIDDEN},
};

// What the open dialog works on (one modal operation dialog at a time).
DIRVIEW* dialogView;
FILEENTRY* attributeEntry;

// The directory a dialog names: the pane's path in a file list, the
// directory selected in the tree in a tree pane.
void DialogDirectory(const DIRVIEW* view, PSZ directory) {
    if (view->mode == VIEW_TREE && tree.count > 0)
        TreePathOf(directory);
    else
        CopyText(directory, view->path, PATH_BUFFER_BYTES);
}

// The directory line, shortened with "\..." to the line's width.
void ShowDirectoryLine(HWND hwnd, const DIRVIEW* view) {
    char directory[PATH_BUFFER_BYTES];
    DialogDirectory(view, directory);
    WinSetDlgItemText(hwnd, IDC_OP_DIRECTORY, FitPathToItem(hwnd, directory, IDC_OP_DIRECTORY));
}

void SelectAllText(HWND hwnd, USHORT id) {
    WinSendDlgItemMsg(hwnd, id, EM_SETSEL, MPFROM2SHORT(0, FIELD_LIMIT), MPVOID);
}

// The target field: its limit, and the other pane's path (selected) when
// that pane shows a file list.
void PrepareTarget(HWND hwnd, const DIRVIEW* view) {
    WinSendDlgItemMsg(hwnd, IDC_OP_TARGET, EM_SETTEXTLIMIT, MPFROMSHORT(FIELD_LIMIT), MPVOID);
    const DIRVIEW* other = view->otherView;
    if (other && other->mode == VIEW_FILES) {
        WinSetDlgItemText(hwnd, IDC_OP_TARGET, other->path);
        SelectAllText(hwnd, IDC_OP_TARGET);
    }
}

// Reads a field into a buffer of cb bytes. FALSE, after "File name is too
// long.", when the text does not fit.
BOOL ReadField(HWND hwnd, USHORT id, PSZ text, ULONG cb) {
    char field[FIELD_LIMIT + 2] = "";
    WinQueryDlgItemText(hwnd, id, sizeof field, field);
    if (std::strlen(field) >= cb) {
        ErrorBoxOwned(hwnd, IDMSG_NAME_TOO_LONG);
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, id));
        return FALSE;
    }
    CopyText(text, field, cb);
    return TRUE;
}

// The drive a typed path names ("D:..."), or 0 when it names none.
char DriveLetterOf(PCSZ text) {
    while (*text == '"' || *text == ' ') ++text;
    const char c = text[0];
    if (text[1] != ':') return 0;
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return (c >= 'A' && c <= 'Z') ? c : 0;
}

// The file system of the drive a typed path names, or of the pane's drive
// when it names none. FALSE when the drive does not exist.
BOOL FileSystemOf(PCSZ text, const DIRVIEW* view, PSZ fileSystem, ULONG cb) {
    char letter = DriveLetterOf(text);
    if (!letter) letter = DriveLetterOf(view->path);
    if (!letter) return TRUE;
    const char device[3] = {letter, ':', '\0'};
    return QueryFileSystemName(device, fileSystem, cb) != ERROR_INVALID_DRIVE;
}

// A target on a drive that does not exist is refused with the program's
// message before anything is copied or moved.
BOOL TargetDriveExists(HWND hwnd, PCSZ target, const DIRVIEW* view) {
    char fileSystem[FILE_SYSTEM_BYTES] = "";
    if (!DriveLetterOf(target) || FileSystemOf(target, view, fileSystem, sizeof fileSystem)) return TRUE;
    ErrorBoxOwned(hwnd, IDMSG_INVALID_DRIVE);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IDC_OP_TARGET));
    return FALSE;
}

// One name of a path as a FAT drive takes it: at most eight characters, an
// optional dot and at most three more, none of the characters FAT refuses.
BOOL FitsFat(PCSZ name, size_t length) {
    static constexpr char REFUSED[] = "\"*+,/:;<=>?[]| ";
    size_t base = 0, extension = 0;
    bool dot = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = name[i];
        if (std::strchr(REFUSED, c) || static_cast<unsigned char>(c) < 0x20) return FALSE;
        if (c == '.') {
            if (dot) return FALSE;
            dot = true;
        } else if (dot) {
            ++extension;
        } else {
            ++base;
        }
    }
    return base >= 1 && base <= 8 && extension <= 3;
}

// Every new name of the typed path fits the drive's file system (only FAT
// limits names here).
BOOL NameFitsDrive(PCSZ typed, const char* fileSystem) {
    if (std::strcmp(fileSystem, "FAT") != 0) return TRUE;
    PCSZ name = typed;
    if (DriveLetterOf(name)) name += 2;
    while (*name) {
        while (*name == '\\') ++name;
        const size_t length = std::strcspn(name, "\\");
        if (length == 0) break;
        const bool dots =
            (length == 1 && name[0] == '.') || (length == 2 && name[0] == '.' && name[1] == '.');
        if (!dots && !FitsFat(name, length)) return FALSE;
        name += length;
    }
    return TRUE;
}

// The "~Select..." button: the standard file dialog as a Save As dialog
// with the Select Directory template, which shows only drives and
// directories. The dummy name never reaches the file system: the chosen
// full name is cut to its directory, which becomes the target.
void PickTargetDirectory(HWND hwnd) {
    FILEDLG dialog{};
    dialog.cbSize = sizeof dialog;
    dialog.fl = FDS_SAVEAS_DIALOG | FDS_CENTER | FDS_HELPBUTTON | FDS_CUSTOM;
    dialog.usDlgId = DLG_SELECT_DIRECTORY;
    dialog.hMod = NULLHANDLE;
    CopyText(dialog.szFullFile, "TEST", sizeof dialog.szFullFile);
    if (!WinFileDlg(HWND_DESKTOP, hwnd, &dialog) || dialog.lReturn != DID_OK) return;
    char directory[PATH_BUFFER_BYTES];
    PathDirOf(directory, dialog.szFullFile);
    WinSetDlgItemText(hwnd, IDC_OP_TARGET, directory);
}

BOOL IsParentEntry(const FILEENTRY* entry) {
    return entry && std::strcmp(entry->name, "..") == 0;
}

// OK of Select and Deselect: the typed pattern becomes the selection
// pattern, unless it is empty or too complex to compile.
BOOL AcceptSelectPattern(HWND hwnd) {
    char pattern[SELECTION_PATTERN_BYTES];
    if (!ReadField(hwnd, IDC_SELECT_PATTERN, pattern, sizeof pattern)) return FALSE;
    // A pattern too complex to compile fits no name: say so rather than
    // select nothing without a word.
    char probe[SELECTION_PATTERN_BYTES];
    CopyText(probe, pattern, sizeof probe);
    NameMatchesPattern("", probe);
    if (!pattern[0] || std::strcmp(LastPatternFault(), "Pattern too complex\n") == 0) {
        ErrorBoxOwned(hwnd, IDMSG_INVALID_NAME);
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IDC_SELECT_PATTERN));
        return FALSE;
    }
    CopyText(selectionPattern, pattern, sizeof selectionPattern);
    return TRUE;
}

// OK of Copy, Move and Delete: the typed fields that fit, and a target on
// a drive that exists, become the operation request.
BOOL AcceptOperation(HWND hwnd) {
    const BOOL hasTarget = WinWindowFromID(hwnd, IDC_OP_TARGET) != NULLHANDLE;
    const BOOL hasSource = WinWindowFromID(hwnd, IDC_OP_SOURCE) != NULLHANDLE;
    char source[OPREQUEST_TEXT_BYTES] = "", target[OPREQUEST_TEXT_BYTES] = "";
    if (hasSource && !ReadField(hwnd, IDC_OP_SOURCE, source, sizeof source)) return FALSE;
    if (hasTarget) {
        if (!ReadField(hwnd, IDC_OP_TARGET, target, sizeof target)) return FALSE;
        if (!TargetDriveExists(hwnd, target, dialogView)) return FALSE;
    }
    if (hasSource) CopyText(operationRequest.sourceText, source, OPREQUEST_TEXT_BYTES);
    if (hasTarget) CopyText(operationRequest.targetText, target, OPREQUEST_TEXT_BYTES);
    operationRequest.includeSubdirs = WinIsWindowEnabled(WinWindowFromID(hwnd, IDC_OP_SUBDIRS)) &&
                                              WinQueryButtonCheckstate(hwnd, IDC_OP_SUBDIRS)
                                          ? 1
                                          : 0;
    return TRUE;
}

// OK of Make Directory: a name that fits and that the drive's file system
// takes becomes the request's source text.
BOOL AcceptMakeDirectory(HWND hwnd) {
    char name[OPREQUEST_TEXT_BYTES];
    if (!ReadField(hwnd, IDC_MKDIR_NAME, name, sizeof name)) return FALSE;
    char unquoted[OPREQUEST_TEXT_BYTES];
    CopyText(unquoted, name, sizeof unquoted);
    StripQuotes(unquoted);
    char fileSystem[FILE_SYSTEM_BYTES] = "";
    if (!FileSystemOf(unquoted, dialogView, fileSystem, sizeof fileSystem)) {
        ErrorBoxOwned(hwnd, IDMSG_INVALID_DRIVE);
        return FALSE;
    }
    if (!NameFitsDrive(unquoted, fileSystem)) {
        ErrorBoxOwned(hwnd, IDMSG_INVALID_NAME);
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IDC_MKDIR_NAME));
        return FALSE;
    }
    CopyText(operationRequest.sourceText, name, OPREQUEST_TEXT_BYTES);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Dialog procedures

MRESULT EXPENTRY SelectDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: {
            ShowDirectoryLine(hwnd, dialogView);
            HWND field = WinWindowFromID(hwnd, IDC_SELECT_PATTERN);
            WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(SELECTION_PATTERN_BYTES), MPVOID);
            WinSetWindowText(field, selectionPattern);
            SelectAllText(hwnd, IDC_SELECT_PATTERN);
            WinSetFocus(HWND_DESKTOP, field);
            return MRFROMLONG(TRUE);
        }
        case WM_COMMAND: return DialogOkCancel(hwnd, mp1, AcceptSelectPattern);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Copy, Move, Delete with a typed source, and their "Selected" forms: the
// template tells which fields there are.
MRESULT EXPENTRY OperationDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const BOOL hasTarget = WinWindowFromID(hwnd, IDC_OP_TARGET) != NULLHANDLE;
    const BOOL hasSource = WinWindowFromID(hwnd, IDC_OP_SOURCE) != NULLHANDLE;
    switch (msg) {
        case WM_INITDLG: {
            DIRVIEW* view = dialogView;
            ShowDirectoryLine(hwnd, view);
            if (hasTarget) PrepareTarget(hwnd, view);
            if (hasSource) {
                selectionNamesDirectory = 0;  // what the user types keeps its own meaning
                WinSendDlgItemMsg(hwnd, IDC_OP_SOURCE, EM_SETTEXTLIMIT, MPFROMSHORT(FIELD_LIMIT), MPVOID);
                WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IDC_OP_SOURCE));
            } else {
                char text[SELECTION_TEXT_BYTES];
                ULONG noDirectory = 0;
                if (view->mode == VIEW_TREE) {
                    std::snprintf(text, sizeof text, "1 %s", textDir);
                } else {
                    noDirectory = SelectionText(view, 1, text, sizeof text);
                }
                WinSetDlgItemText(hwnd, IDC_OP_SELECTION, text);
                if (noDirectory) WinEnableControl(hwnd, IDC_OP_SUBDIRS, FALSE);
                WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, hasTarget ? IDC_OP_TARGET : DID_OK));
            }
            return MRFROMLONG(TRUE);
        }
        case WM_COMMAND:
            if (SHORT1FROMMP(mp1) == IDC_OP_PICK) {
                PickTargetDirectory(hwnd);
                return MRFROMLONG(0);
            }
            return DialogOkCancel(hwnd, mp1, AcceptOperation);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY MakeDirectoryDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: {
            ShowDirectoryLine(hwnd, dialogView);
            HWND field = WinWindowFromID(hwnd, IDC_MKDIR_NAME);
            WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(FIELD_LIMIT), MPVOID);
            WinSetFocus(HWND_DESKTOP, field);
            return MRFROMLONG(TRUE);
        }
        case WM_COMMAND: return DialogOkCancel(hwnd, mp1, AcceptMakeDirectory);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY AttributesDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: {
            const FILEENTRY* entry = attributeEntry;
            // ".." has no attributes of its own: the dialog ends before it
            // is shown.
            if (!entry || IsParentEntry(entry)) {
                WinDismissDlg(hwnd, 0);
                return MRFROMLONG(FALSE);
            }
            WinSetDlgItemText(hwnd, IDC_ATTR_NAME, entry->name);
            ShowDirectoryLine(hwnd, dialogView);
            char text[64];
            if (EntryIsDirectory(entry))
                CopyText(text, textSubDir, sizeof text);
            else
                FormatThousands(EntryByteSize(entry), text, sizeof text);
            WinSetDlgItemText(hwnd, IDC_ATTR_SIZE, text);
            const int day = entry->date & 0x1F, month = (entry->date >> 5) & 0x0F;
            const unsigned year = EntryShortYear(entry);
            const int hours = (entry->time >> 11) & 0x1F, minutes = (entry->time >> 5) & 0x3F;
            std::snprintf(text, sizeof text, "%d/%02d/%02u %2d:%02d", month, day, year, hours, minutes);
            WinSetDlgItemText(hwnd, IDC_ATTR_DATE, text);
            for (const ATTRIBUTEBOX& box : ATTRIBUTE_BOXES)
                WinCheckButton(hwnd, box.id, (entry->attributes & box.bit) ? 1 : 0);
            return MRFROMLONG(FALSE);
        }
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case DID_OK: {
                    // The four boxes alone make the value: every other bit,
                    // the directory bit included, is 0.
                    ULONG attributes = 0;
                    for (const ATTRIBUTEBOX& box : ATTRIBUTE_BOXES)
                        if (WinQueryButtonCheckstate(hwnd, box.id) == 1) attributes |= box.bit;
                    WinDismissDlg(hwnd, 1);
                    SetEntryAttributes(dialogView, attributeEntry, attributes);
                    return MRFROMLONG(0);
                }
                case DID_CANCEL: WinDismissDlg(hwnd, 0); return MRFROMLONG(0);
            }
            return MRFROMLONG(0);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY MultiAttributesDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: {
            ShowDirectoryLine(hwnd, dialogView);
            char text[SELECTION_TEXT_BYTES];
            SelectionText(dialogView, 0, text, sizeof text);
            WinSetDlgItemText(hwnd, IDC_OP_SELECTION, text);
            // Undetermined: each entry keeps the attribute as it has it.
            for (const ATTRIBUTEBOX& box : ATTRIBUTE_BOXES) WinCheckButton(hwnd, box.id, 2);
            return MRFROMLONG(FALSE);
        }
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case DID_OK: {
                    ULONG toSet = 0, toClear = 0;
                    for (const ATTRIBUTEBOX& box : ATTRIBUTE_BOXES) {
                        const ULONG state = WinQueryButtonCheckstate(hwnd, box.id);
                        if (state == 1) toSet |= box.bit;
                        if (state == 0) toClear |= box.bit;
                    }
                    WinDismissDlg(hwnd, 1);
                    SetMarkedAttributes(dialogView, toSet & EDITABLE_ATTRIBUTES,
                                        toClear & EDITABLE_ATTRIBUTES);
                    return MRFROMLONG(0);
                }
                case DID_CANCEL: WinDismissDlg(hwnd, 0); return MRFROMLONG(0);
            }
            return MRFROMLONG(0);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

ULONG RunDialog(HWND owner, PFNWP procedure, ULONG dialogId, DIRVIEW* view) {
    dialogView = view;
    const ULONG result = WinDlgBox(HWND_DESKTOP, owner, procedure, NULLHANDLE, dialogId, view);
    dialogView = nullptr;
    return result == 1 ? 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Dialog entry points

ULONG SelectFilesDialog(HWND owner, DIRVIEW* view, ULONG deselect) {
    return RunDialog(owner, SelectDlgProc, deselect ? DLG_DESELECT : DLG_SELECT, view);
}

ULONG OperationDialog(HWND owner, ULONG dialogId, DIRVIEW* view) {
    return RunDialog(owner, OperationDlgProc, dialogId, view);
}

ULONG MakeDirectoryDialog(HWND owner, DIRVIEW* view) {
    return RunDialog(owner, MakeDirectoryDlgProc, DLG_MAKE_DIRECTORY, view);
}

ULONG AttributesDialog(HWND owner, DIRVIEW* view) {
    if (view->mode == VIEW_TREE) return 0;
    if (view->markedFiles + view->markedDirs > 1)
        return RunDialog(owner, MultiAttributesDlgProc, DLG_ATTRIBUTES_MULTI, view);
    attributeEntry = view->markedFiles + view->markedDirs == 1 ? SingleMarkedEntry(view) : CurrentEntry(view);
    const ULONG result = RunDialog(owner, AttributesDlgProc, DLG_ATTRIBUTES, view);
    attributeEntry = nullptr;
    return result;
}
