// The standard file dialog (WinFileDlg): a drive box of the mapped drives,
// a directory list that shows the path from the root down with the
// subdirectories under it, a file list filtered by the file specification,
// and the file name field. It runs the platform's own layout or a template
// of the program's resources; each control is optional, so a template may
// hold only some of them (a directory picker has no file list).
//
// Everything it shows is read through the control-program services, in DOS
// paths. The caller's FILEDLG is written only when the dialog ends with OK.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "pm/pm.h"
#include "pm/resource.h"
#include "stddlg/stddlg.h"
#include "stddlg/stddlg_common.h"

namespace {

// ---------------------------------------------------------------------------
// The platform's own layout (dialog units), used without FDS_CUSTOM.
constexpr SHORT kCx = 280;
constexpr SHORT kColCx = (kCx - 18) / 2;
constexpr SHORT kRightX = 6 + kColCx + 6;
const DLGTITEM kItems[] = {
    {WC_STATIC, "File ~name:", DID_FILENAME_TXT, 6, 152, 80, 8, SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC,
     0},
    {WC_ENTRYFIELD, "", DID_FILENAME_ED, 8, 140, kCx - 16, 8, ES_LEFT | ES_MARGIN | ES_AUTOSCROLL,
     DIF_TABSTOP | DIF_GROUP},
    {WC_STATIC, "~Drive:", DID_DRIVE_TXT, 6, 126, 80, 8, SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC, 0},
    {WC_COMBOBOX, "", DID_DRIVE_CB, 6, 72, kColCx, 52, CBS_DROPDOWNLIST, DIF_TABSTOP | DIF_GROUP},
    {WC_STATIC, "D~irectory:", DID_DIRECTORY_TXT, 6, 98, 80, 8, SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC,
     0},
    {WC_LISTBOX, "", DID_DIRECTORY_LB, 6, 26, kColCx, 70, 0, DIF_TABSTOP | DIF_GROUP},
    {WC_STATIC, "~File:", DID_FILES_TXT, kRightX, 126, 80, 8, SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC,
     0},
    {WC_LISTBOX, "", DID_FILES_LB, kRightX, 26, kColCx, 98, 0, DIF_TABSTOP | DIF_GROUP},
    {WC_BUTTON, "OK", DID_OK, 6, 6, 40, 14, BS_PUSHBUTTON | BS_DEFAULT, DIF_TABSTOP | DIF_GROUP},
    {WC_BUTTON, "Cancel", DID_CANCEL, 50, 6, 40, 14, BS_PUSHBUTTON, DIF_TABSTOP},
    {WC_BUTTON, "Help", DID_HELP_PB, 94, 6, 40, 14, BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS, DIF_TABSTOP},
};
const DLGTEMPLATE kTemplate = {DID_FILE_DIALOG, "Open", 0, 0, kCx, 168, kItems, std::size(kItems), 0, 0, 0};

constexpr ULONG kIndent = 2;  // blanks per level in the directory list

// What one running dialog works with.
struct FileDialog {
    FILEDLG work;                     // the caller's FILEDLG, written back on OK
    std::string directory;            // full DOS path: "C:\" or "C:\WORK"
    std::string pattern;              // "*.*", or "*.exe;*.cmd"
    std::vector<std::string> levels;  // the directory's path from the root: "C:\", "WORK", ...
    bool filling = false;             // set while the dialog fills its own controls
};

std::map<HWND, FileDialog*>& Dialogs() {
    static std::map<HWND, FileDialog*> d;
    return d;
}

FileDialog* Of(HWND hwnd) {
    auto it = Dialogs().find(hwnd);
    return it == Dialogs().end() ? nullptr : it->second;
}

bool HasWildcard(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

bool IsRoot(const std::string& dir) {
    return dir.size() == 3 && dir[1] == ':' && dir[2] == '\\';
}

std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '\\' || dir.back() == ':') return dir + name;
    return dir + "\\" + name;
}

// The full DOS path of a name (relative to the process's current drive and
// directory when it is not rooted); empty when it cannot be made.
std::string FullName(const std::string& name) {
    char full[CCHMAXPATH + 1] = "";
    if (DosQueryPathInfo(name.c_str(), FIL_QUERYFULLNAME, full, sizeof full) != NO_ERROR) return {};
    return full;
}

bool IsDirectory(const std::string& path) {
    if (IsRoot(path)) {
        ULONG disk = 0, logical = 0;
        DosQueryCurrentDisk(&disk, &logical);
        int letter = std::toupper(static_cast<unsigned char>(path[0])) - 'A';
        if (letter < 0 || letter > 25 || !(logical & (1u << letter))) return false;
        FSALLOCATE fsa{};
        return DosQueryFSInfo(static_cast<ULONG>(letter + 1), FSIL_ALLOC, &fsa, sizeof fsa) == NO_ERROR;
    }
    FILESTATUS3 st{};
    return DosQueryPathInfo(path.c_str(), FIL_STANDARD, &st, sizeof st) == NO_ERROR &&
           (st.attrFile & FILE_DIRECTORY);
}

// The current directory of a drive (1 = A) as a full path.
std::string DriveDirectory(ULONG disk) {
    char dir[CCHMAXPATH] = "";
    ULONG cb = sizeof dir;
    std::string path = std::string(1, static_cast<char>('A' + disk - 1)) + ":\\";
    if (DosQueryCurrentDir(disk, reinterpret_cast<PBYTE>(dir), &cb) == NO_ERROR) path += dir;
    return path;
}

std::string CurrentDirectory() {
    ULONG disk = 0, logical = 0;
    if (DosQueryCurrentDisk(&disk, &logical) != NO_ERROR || disk == 0) return "C:\\";
    return DriveDirectory(disk);
}

bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
    });
}

// The names in a directory: directories (with `directories`) or files
// matching one of the patterns of a ";" list.
std::vector<std::string> Listing(const std::string& dir, const std::string& patterns, bool directories) {
    std::vector<std::string> names;
    size_t pos = 0;
    while (pos <= patterns.size()) {
        size_t end = patterns.find(';', pos);
        if (end == std::string::npos) end = patterns.size();
        std::string one = patterns.substr(pos, end - pos);
        pos = end + 1;
        if (one.empty()) continue;
        HDIR h = HDIR_CREATE;
        FILEFINDBUF3 buf{};
        ULONG count = 1;
        const ULONG attributes = directories ? (MUST_HAVE_DIRECTORY | FILE_DIRECTORY) : FILE_NORMAL;
        APIRET rc =
            DosFindFirst(Join(dir, one).c_str(), &h, attributes, &buf, sizeof buf, &count, FIL_STANDARD);
        while (rc == NO_ERROR && count > 0) {
            std::string name = buf.achName;
            if (name != "." && name != ".." && bool(buf.attrFile & FILE_DIRECTORY) == directories)
                names.push_back(name);
            count = 1;
            rc = DosFindNext(h, &buf, sizeof buf, &count);
        }
        if (h != HDIR_CREATE) DosFindClose(h);
    }
    std::sort(names.begin(), names.end(), LessNoCase);
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void SetLevels(FileDialog* d) {
    d->levels.clear();
    d->levels.push_back(d->directory.substr(0, 3));
    size_t pos = 3;
    while (pos < d->directory.size()) {
        size_t end = d->directory.find('\\', pos);
        if (end == std::string::npos) end = d->directory.size();
        if (end > pos) d->levels.push_back(d->directory.substr(pos, end - pos));
        pos = end + 1;
    }
}

void FillDrives(HWND hwnd, FileDialog* d) {
    HWND box = WinWindowFromID(hwnd, DID_DRIVE_CB);
    if (!box) return;
    d->filling = true;
    WinSendMsg(box, LM_DELETEALL, MPVOID, MPVOID);
    ULONG disk = 0, logical = 0;
    DosQueryCurrentDisk(&disk, &logical);
    const char current = d->directory.empty() ? 0 : static_cast<char>(std::toupper(d->directory[0]));
    LONG row = 0, selected = -1;
    for (int i = 0; i < 26; ++i) {
        if (!(logical & (1u << i))) continue;
        char text[3] = {static_cast<char>('A' + i), ':', 0};
        WinSendMsg(box, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(text));
        if (text[0] == current) selected = row;
        ++row;
    }
    if (selected >= 0)
        WinSendMsg(box, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(selected)), MPFROMSHORT(TRUE));
    d->filling = false;
}

// The directory list: the levels of the path, each indented one step
// more, then the subdirectories one step further. The current directory's
// row is selected. A row's handle is its level + 1, 0 for a subdirectory.
void FillDirectories(HWND hwnd, FileDialog* d) {
    HWND list = WinWindowFromID(hwnd, DID_DIRECTORY_LB);
    if (!list) return;
    d->filling = true;
    WinEnableWindowUpdate(list, FALSE);
    WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
    for (size_t i = 0; i < d->levels.size(); ++i) {
        std::string text = std::string(i * kIndent, ' ') + d->levels[i];
        SHORT row = SHORT1FROMMR(WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                                            MPFROMP(text.c_str())));
        WinSendMsg(list, LM_SETITEMHANDLE, MPFROMSHORT(static_cast<USHORT>(row)),
                   MPFROMLONG(static_cast<ULONG>(i + 1)));
    }
    const std::string indent(d->levels.size() * kIndent, ' ');
    for (const std::string& name : Listing(d->directory, "*", true)) {
        std::string text = indent + name;
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(text.c_str()));
    }
    const USHORT current = static_cast<USHORT>(d->levels.size() - 1);
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(current), MPFROMSHORT(TRUE));
    WinSendMsg(list, LM_SETTOPINDEX, MPFROMSHORT(0), MPVOID);
    WinEnableWindowUpdate(list, TRUE);
    d->filling = false;
}

void FillFiles(HWND hwnd, FileDialog* d) {
    HWND list = WinWindowFromID(hwnd, DID_FILES_LB);
    if (!list) return;
    d->filling = true;
    WinEnableWindowUpdate(list, FALSE);
    WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
    for (const std::string& name : Listing(d->directory, d->pattern, false)) {
        // The caller's procedure may leave names out.
        if (!WinSendMsg(hwnd, FDM_FILTER, MPFROMP(name.c_str()), MPFROMP(d->work.pszIType))) continue;
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(name.c_str()));
    }
    WinEnableWindowUpdate(list, TRUE);
    d->filling = false;
}

void Refill(HWND hwnd, FileDialog* d) {
    SetLevels(d);
    FillDrives(hwnd, d);
    FillDirectories(hwnd, d);
    FillFiles(hwnd, d);
}

// Moves the dialog to a directory; false (nothing changed) when it cannot
// be read.
bool ChangeDirectory(HWND hwnd, FileDialog* d, const std::string& path) {
    std::string full = IsRoot(path) ? path : FullName(path);
    if (full.empty() || !IsDirectory(full)) return false;
    if (full.size() > 3 && full.back() == '\\') full.pop_back();
    d->directory = full;
    Refill(hwnd, d);
    return true;
}

std::string RowText(HWND list, SHORT row) {
    char text[CCHMAXPATH + 64] = "";
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(row), sizeof text), MPFROMP(text));
    std::string s = text;
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

void EnterDirectoryRow(HWND hwnd, FileDialog* d) {
    HWND list = WinWindowFromID(hwnd, DID_DIRECTORY_LB);
    SHORT row = SHORT1FROMMR(
        WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), MPVOID));
    if (row < 0) return;
    const ULONG level =
        LONGFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMSHORT(static_cast<USHORT>(row)), MPVOID));
    std::string target;
    if (level > 0) {
        target = d->levels[0];
        for (ULONG i = 1; i < level && i < d->levels.size(); ++i) target = Join(target, d->levels[i]);
    } else {
        target = Join(d->directory, RowText(list, row));
    }
    if (target != d->directory && !ChangeDirectory(hwnd, d, target)) WinAlarm(HWND_DESKTOP, WA_ERROR);
}

void ChangeDrive(HWND hwnd, FileDialog* d) {
    HWND box = WinWindowFromID(hwnd, DID_DRIVE_CB);
    SHORT row =
        SHORT1FROMMR(WinSendMsg(box, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), MPVOID));
    if (row < 0) return;
    char text[8] = "";
    WinSendMsg(box, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(row), sizeof text), MPFROMP(text));
    const int letter = std::toupper(static_cast<unsigned char>(text[0]));
    if (letter < 'A' || letter > 'Z' || (!d->directory.empty() && std::toupper(d->directory[0]) == letter))
        return;
    if (!ChangeDirectory(hwnd, d, DriveDirectory(static_cast<ULONG>(letter - 'A' + 1))) &&
        !ChangeDirectory(hwnd, d, std::string(1, static_cast<char>(letter)) + ":\\")) {
        // A drive that cannot be read: back to the one shown.
        WinAlarm(HWND_DESKTOP, WA_ERROR);
        FillDrives(hwnd, d);
    }
}

// Reads the initial file specification: its directory (the current one
// when it names none or one that is missing), and its name part, which is
// the pattern when it holds wildcards and the preset file name otherwise.
void ReadSpecification(FileDialog* d, std::string& name) {
    std::string text = d->work.szFullFile;
    if (!text.empty() && text.size() >= 2 && text[1] == ':' && text.size() == 2) text += "\\";
    size_t cut = text.find_last_of("\\:");
    std::string dirPart = cut == std::string::npos ? "" : text.substr(0, cut + 1);
    name = cut == std::string::npos ? text : text.substr(cut + 1);
    std::string dir;
    if (!dirPart.empty()) {
        if (dirPart.size() > 3 && dirPart.back() == '\\') dirPart.pop_back();
        dir = (dirPart.size() == 2 && dirPart[1] == ':') ? FullName(dirPart + ".") : FullName(dirPart);
    } else if (d->work.pszIDrive && d->work.pszIDrive[0]) {
        dir = DriveDirectory(
            static_cast<ULONG>(std::toupper(static_cast<unsigned char>(d->work.pszIDrive[0])) - 'A' + 1));
    }
    if (dir.empty() || !IsDirectory(dir)) dir = CurrentDirectory();
    if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
    d->directory = dir;
    d->pattern = HasWildcard(name) ? name : "*";
}

// OK: a pattern filters the list again, a directory is entered, anything
// else is the file chosen.
void Accept(HWND hwnd, FileDialog* d) {
    std::string text;
    if (HWND field = WinWindowFromID(hwnd, DID_FILENAME_ED)) {
        char buffer[CCHMAXPATH] = "";
        WinQueryWindowText(field, sizeof buffer, buffer);
        text = buffer;
    }
    text.erase(0, text.find_first_not_of(' '));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty()) {
        // Without a name (or without a name field) the file list's choice counts.
        HWND files = WinWindowFromID(hwnd, DID_FILES_LB);
        SHORT row = files ? SHORT1FROMMR(WinSendMsg(files, LM_QUERYSELECTION,
                                                    MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), MPVOID))
                          : LIT_NONE;
        if (row < 0) {
            WinAlarm(HWND_DESKTOP, WA_WARNING);
            return;
        }
        text = RowText(files, row);
    }
    const bool rooted = text.size() >= 3 && text[1] == ':' && text[2] == '\\';
    std::string path =
        rooted ? text : (text[0] == '\\' ? d->directory.substr(0, 2) + text : Join(d->directory, text));
    if (HasWildcard(text)) {
        size_t cut = path.find_last_of('\\');
        std::string dir = path.substr(0, cut == 2 ? 3 : cut);
        if (dir != d->directory && !ChangeDirectory(hwnd, d, dir)) {
            WinAlarm(HWND_DESKTOP, WA_ERROR);
            return;
        }
        d->pattern = path.substr(cut + 1);
        FillFiles(hwnd, d);
        return;
    }
    std::string full = FullName(path);
    if (full.empty() || full.size() >= sizeof d->work.szFullFile) {
        WinAlarm(HWND_DESKTOP, WA_ERROR);
        return;
    }
    if (IsDirectory(full)) {
        ChangeDirectory(hwnd, d, full);
        if (HWND field = WinWindowFromID(hwnd, DID_FILENAME_ED))
            WinSetWindowText(field, d->pattern == "*" ? "" : d->pattern.c_str());
        return;
    }
    if (!WinSendMsg(hwnd, FDM_VALIDATE, MPFROMP(full.c_str()), MPFROM2SHORT(DID_OK, 0))) return;
    std::memset(d->work.szFullFile, 0, sizeof d->work.szFullFile);
    std::memcpy(d->work.szFullFile, full.c_str(), full.size());
    d->work.lReturn = DID_OK;
    WinDismissDlg(hwnd, DID_OK);
}

void Initialise(HWND hwnd, FileDialog* d) {
    Dialogs()[hwnd] = d;
    WinSetWindowPtr(hwnd, QWL_USER, &d->work);
    if (d->work.pszTitle && d->work.pszTitle[0])
        WinSetWindowText(hwnd, d->work.pszTitle);
    else if (!(d->work.fl & FDS_CUSTOM))
        WinSetWindowText(hwnd, (d->work.fl & FDS_SAVEAS_DIALOG) ? "Save As" : "Open");
    if (d->work.pszOKButton && d->work.pszOKButton[0]) WinSetDlgItemText(hwnd, DID_OK, d->work.pszOKButton);
    if (HWND help = WinWindowFromID(hwnd, DID_HELP_PB))
        WinShowWindow(help, (d->work.fl & FDS_HELPBUTTON) != 0);
    std::string name;
    ReadSpecification(d, name);
    if (HWND field = WinWindowFromID(hwnd, DID_FILENAME_ED)) {
        WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(CCHMAXPATH - 1), MPVOID);
        WinSetWindowText(field, (HasWildcard(name) && name == "*") ? "" : name.c_str());
        WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(0, CCHMAXPATH), MPVOID);
    }
    Refill(hwnd, d);
}

// The dialog's own procedure: the caller's in front of the default one.
MRESULT EXPENTRY FileDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG) Initialise(hwnd, static_cast<FileDialog*>(PVOIDFROMMP(mp2)));
    FileDialog* d = Of(hwnd);
    if (d && d->work.pfnDlgProc) return d->work.pfnDlgProc(hwnd, msg, mp1, mp2);
    return WinDefFileDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace

MRESULT WinDefFileDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    FileDialog* d = Of(hwnd);
    if (!d) return WinDefDlgProc(hwnd, msg, mp1, mp2);
    switch (msg) {
        case WM_INITDLG: return MRFROMLONG(FALSE);
        case FDM_FILTER: return MRFROMLONG(TRUE);
        case FDM_VALIDATE: return MRFROMLONG(TRUE);
        case WM_CONTROL: {
            const USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
            if (d->filling) return MRFROMLONG(0);
            if (id == DID_DIRECTORY_LB && code == LN_ENTER) EnterDirectoryRow(hwnd, d);
            if (id == DID_DRIVE_CB && code == CBN_LBSELECT) ChangeDrive(hwnd, d);
            if (id == DID_FILES_LB && (code == LN_SELECT || code == LN_ENTER)) {
                HWND files = WinWindowFromID(hwnd, DID_FILES_LB);
                SHORT row = SHORT1FROMMR(WinSendMsg(files, LM_QUERYSELECTION,
                                                    MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), MPVOID));
                if (row >= 0) WinSetDlgItemText(hwnd, DID_FILENAME_ED, RowText(files, row).c_str());
                if (code == LN_ENTER && row >= 0) Accept(hwnd, d);
            }
            return MRFROMLONG(0);
        }
        case WM_COMMAND: return stddlg::StandardCommand(hwnd, mp1, d, Accept);
        case WM_DESTROY: Dialogs().erase(hwnd); break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

HWND WinFileDlg(HWND hwndParent, HWND hwndOwner, PFILEDLG pfild) {
    if (!pfild) return NULLHANDLE;
    FileDialog dialog;
    dialog.work = *pfild;
    dialog.work.szFullFile[sizeof dialog.work.szFullFile - 1] = 0;
    dialog.work.lReturn = DID_CANCEL;
    ULONG result = 0;
    HWND hwnd = NULLHANDLE;
    if (!stddlg::RunStandardDialog(hwndParent, hwndOwner, FileDlgProc, kTemplate, pfild,
                                   pfild->fl & FDS_CUSTOM, pfild->fl & FDS_CENTER, &dialog,
                                   FDS_ERR_TEMPLATE_LOAD, FDS_ERR_INVALID_DIALOG, &result, &hwnd))
        return NULLHANDLE;
    Dialogs().erase(hwnd);
    if (result == DID_OK && dialog.work.lReturn == DID_OK) {
        *pfild = dialog.work;
    } else {
        pfild->lReturn = DID_CANCEL;
    }
    pfild->lSRC = FDS_SUCCESSFUL;
    return static_cast<HWND>(TRUE);
}
