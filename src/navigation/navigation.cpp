// Navigation between directories, opening entries, and the path join.
#include "dirlist/reader.h"
#include "navigation/navigation.h"

#include <cstring>

#include "dirlist/sort_marks.h"
#include "dos/dos.h"
#include "fscalls/fs_layer.h"
#include "launch/launch.h"
#include "pathutil/pathutil.h"
#include "tree/tree.h"

namespace {

void (*cursorOwn)(DIRVIEW* view, LONG index);
void (*cursorOther)(DIRVIEW* view, LONG index);

void ShowCursorOwn(DIRVIEW* view, LONG index) {
    if (cursorOwn) cursorOwn(view, index);
}

void ShowCursorOther(DIRVIEW* view, LONG index) {
    if (cursorOther) cursorOther(view, index);
}

inline bool IsDotDot(PCSZ name) {
    return name[0] == '.' && name[1] == '.' && name[2] == 0;
}

// The full path of the current directory of the current drive, as the
// system spells it: letter, colon, backslash and the directory. False when
// it cannot be read (the view's path then stays).
bool ReadCurrentPath(DIRVIEW* view) {
    const LONG drive = FsCurrentDrive();
    char path[DIRVIEW_PATH_BYTES];
    path[0] = static_cast<char>('A' + drive);
    path[1] = ':';
    path[2] = '\\';
    if (FsCurrentDir(drive, path + 3, sizeof path - 3) != 1) return false;
    CopyText(view->path, path, sizeof view->path);
    return true;
}

inline bool OtherShowsTree(const DIRVIEW* view) {
    return view->otherView && view->otherView->mode == VIEW_TREE;
}

// Moves the tree cursor of the other pane to the view's path.
void FollowInTree(DIRVIEW* view) {
    const LONG index = TreeFindFullPath(view->path);
    ShowCursorOther(view, index < 0 ? 0 : index);
}

// The cursor of the view's own list on the cursor name.
void CursorToName(DIRVIEW* view, PCSZ name) {
    CopyText(view->cursorName, name, sizeof view->cursorName);
    RestoreCursor(view);
    ShowCursorOwn(view, view->cursor);
}

}  // namespace

void NavigationSetCursorDisplay(void (*own)(DIRVIEW* view, LONG index),
                                void (*other)(DIRVIEW* view, LONG index)) {
    cursorOwn = own;
    cursorOther = other;
}

void OpenCurrentEntry(DIRVIEW* view) {
    if (view->mode != VIEW_FILES) return;
    const FILEENTRY* entry = CurrentEntry(view);
    if (!entry) return;
    if (EntryIsDirectory(entry)) {
        if (IsDotDot(entry->name)) {
            GoToParent(view);
        } else {
            EnterDirectory(view);
        }
        return;
    }
    char file[PATH_BUFFER_BYTES];
    CopyText(file, view->path, sizeof file);
    // A name that does not fit the path is not opened: the unjoined path
    // would name the directory instead.
    if (!PathAppend(file, entry->name)) return;
    // A program is started; any other file goes to the application the
    // desktop associates with its type.
    if (IsProgramName(entry->name)) {
        StartProgram(0, file, "", view->path, 0);
    } else {
        OpenDataFile(file);
    }
}

void EnterDirectory(DIRVIEW* view) {
    const FILEENTRY* entry = CurrentEntry(view);
    if (!entry || !EntryIsDirectory(entry)) return;
    // The full path: a bare name whose second character is a colon ("x:y")
    // would be read as a drive and a path on it.
    char directory[PATH_BUFFER_BYTES];
    CopyText(directory, view->path, sizeof directory);
    if (!PathAppend(directory, entry->name)) return;
    // A directory that cannot be entered says so; the pane stays.
    if (const APIRET rc = DosSetCurrentDir(directory); rc != NO_ERROR) {
        ShowFsError(rc);
        return;
    }
    if (!ReadCurrentPath(view)) return;
    view->cursorName[0] = 0;
    view->cursor = 0;
    RefreshView(view);

    if (!OtherShowsTree(view)) return;
    const LONG index = TreeFindFullPath(view->path);
    if (index >= 0 && index < tree.count) {
        ShowCursorOther(view, index);
        return;
    }
    // Not in the tree (made outside the program): scan again, which also
    // refreshes this pane, and look once more.
    RereadDirView(view->otherView);
    FollowInTree(view);
}

void GoToParent(DIRVIEW* view) {
    char left[CURSOR_NAME_BYTES];
    PCSZ last = std::strrchr(view->path, '\\');
    CopyText(left, last ? last + 1 : "", sizeof left);

    if (DosSetCurrentDir("..") != NO_ERROR) {
        view->cursor = 0;
        return;
    }
    if (!ReadCurrentPath(view)) {
        view->cursor = 0;
        return;
    }
    RefreshView(view);
    CursorToName(view, left);
    if (OtherShowsTree(view)) FollowInTree(view);
}

APIRET GoToPath(DIRVIEW* view, PCSZ path) {
    const bool isDirectory = FsIsDirectory(path) == 1;
    char directory[PATH_BUFFER_BYTES];
    if (isDirectory) {
        CopyText(directory, path, sizeof directory);
    } else {
        PathDirOf(directory, path);
    }
    const COUNTRYCODE country{0, 0};
    DosMapCase(static_cast<ULONG>(std::strlen(directory)), &country, directory);
    // A place that cannot be reached leaves the current drive as it was, so
    // that it still follows the pane's path.
    const LONG previousDrive = FsCurrentDrive();
    if (directory[0] && directory[1] == ':') {
        const APIRET rc = DosSetDefaultDisk(static_cast<ULONG>(PathDriveIndex(directory)) + 1);
        if (rc != NO_ERROR) return rc;
    }
    const APIRET rc = DosSetCurrentDir(directory);
    if (rc != NO_ERROR) {
        DosSetDefaultDisk(static_cast<ULONG>(previousDrive) + 1);
        return rc;
    }
    if (!ReadCurrentPath(view)) return ERROR_PATH_NOT_FOUND;
    view->cursorName[0] = 0;
    view->cursor = 0;
    RefreshView(view);

    if (!isDirectory) {
        char name[NAME_BUFFER_BYTES];
        PathNameOf(name, path, sizeof name);
        if (name[0]) CursorToName(view, name);
    }

    if (OtherShowsTree(view)) {
        DIRVIEW* other = view->otherView;
        if (PathDriveIndex(other->path) != PathDriveIndex(view->path)) {
            // The tree of the new drive is shown.
            CopyText(other->path, view->path, sizeof other->path);
            RefreshView(other);
        }
        FollowInTree(view);
    }
    return NO_ERROR;
}

void MakeDirectoryCommand(DIRVIEW* view, PSZ typedName) {
    StripQuotes(typedName);
    const APIRET rc = FsMakePath(typedName);
    if (rc != NO_ERROR) {
        ShowFsError(rc);
        return;
    }
    RefreshView(view);
    DIRVIEW* other = view->otherView;
    if (other && (other->mode == VIEW_TREE || std::strcmp(other->path, view->path) == 0)) RefreshView(other);
    if (!HasPathPart(typedName) && view->mode == VIEW_FILES) CursorToName(view, typedName);
}
