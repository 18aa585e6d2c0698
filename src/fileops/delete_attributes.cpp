// Deleting files and subtrees (the entry under the cursor, the marked
// entries, a typed name or pattern, the directory of a tree pane) with the
// delete, remove-directory and read-only questions, and changing the
// attributes of one entry or of the marked entries.
//
// A subtree goes depth first: the files of each directory in the order the
// file system lists them, each subdirectory emptied and removed when it is
// met, the directory itself last. A symbolic link is removed as a link; what
// it points at is never walked.
#include <cstring>

#include "dirlist/reader.h"
#include "dirlist/sort_marks.h"
#include "dos/dos.h"
#include "fileops/fileops.h"
#include "fileops/fileops_internal.h"
#include "fscalls/fs_layer.h"
#include "fileops/progress.h"
#include "pathutil/pathutil.h"

ULONG deleteAnswer;
ULONG removeDirAnswer;
ULONG readOnlyDeleteAnswer;

namespace {

// The question of a kind with its remembered answer: ITEM_DONE to go on,
// ITEM_STOP for Cancel, ITEM_NO for No.
ULONG Ask(PCSZ path, LONG kind, ULONG* remembered) {
    if (*remembered) return ITEM_DONE;
    const ULONG answer = ConfirmAction(path, kind);
    if (answer == ANSWER_CANCEL) return ITEM_STOP;
    if (answer == ANSWER_NO) return ITEM_NO;
    if (answer == ANSWER_YES_TO_ALL) *remembered = 1;
    return ITEM_DONE;
}

bool EntryIsWalkedDirectory(const FILEENTRY* entry) {
    return EntryIsDirectory(entry) && !(entry->attributes & FILE_LINK);
}

// "X:\" (any trailing backslashes), or a bare "X:".
bool IsDriveRoot(PCSZ path) {
    if (!path[0] || path[1] != ':') return false;
    for (PCSZ p = path + 2; *p; ++p)
        if (*p != '\\') return false;
    return true;
}

// Path of a pane entry; ITEM_DONE, or the answer of the "too long" box.
ULONG EntryPath(PSZ path, const DIRVIEW* view, PCSZ name) {
    CopyText(path, view->path, PATH_BUFFER_BYTES);
    return JoinOrRefuse(path, name);
}

}  // namespace

void DeleteCommand(DIRVIEW* view) {
    deleteAnswer = 0;
    removeDirAnswer = 0;
    readOnlyDeleteAnswer = 0;
    if (operationRequest.typedSource == 1) {
        DeleteTyped(view);
    } else if (view->mode != VIEW_TREE) {
        // The entries are those the pane listed: their names are taken
        // exactly, in the directory the pane shows.
        HDIRHOLD paneHold = 0;
        FsHoldDir(view->path, &paneHold);
        if (view->markedFiles > 0 || view->markedDirs > 0) {
            DeleteMarked(view);
        } else if (FILEENTRY* entry = CurrentEntry(view)) {
            if (EntryIsWalkedDirectory(entry)) {
                char path[PATH_BUFFER_BYTES];
                ProgressOpen(PROGRESS_DELETING);
                if (EntryPath(path, view, entry->name) == ITEM_DONE) DeleteTree(path, "*.*", DELETE_DIRECT);
                ProgressClose();
            } else {
                DeleteCursorFile(view, entry->name);
            }
        }
        FsReleaseDir(paneHold);
    } else {
        DeleteTreePaneDir(view);
    }
    RefreshBothViews();
}

ULONG DeleteTyped(DIRVIEW* view) {
    PSZ source = operationRequest.sourceText;
    if (!source[0]) return ITEM_DONE;
    StripQuotes(source);
    if (!source[0] || IsDotEntry(source)) return ITEM_DONE;
    if (HasWildcard(source)) {
        char directory[PATH_BUFFER_BYTES];
        char pattern[NAME_BUFFER_BYTES];
        PathDirOf(directory, source);
        if (!directory[0]) CopyText(directory, view->path, sizeof directory);
        PathNameOf(pattern, source, sizeof pattern);
        ProgressOpen(PROGRESS_DELETING);
        const ULONG result = DeleteContents(directory, pattern);
        ProgressClose();
        return result;
    }
    // The place the text names: a trailing backslash names the directory
    // itself, and a drive's root (or a bare drive) is never deleted.
    char typed[PATH_BUFFER_BYTES];
    char full[PATH_BUFFER_BYTES];
    CopyText(typed, source, sizeof typed);
    const bool bareDrive = typed[0] && typed[1] == ':' && typed[2] == 0;
    if (PathMakeFull(full, typed) < 0) return ShowItemFailure(ERROR_FILENAME_EXCED_RANGE);
    size_t length = std::strlen(full);
    while (length > 3 && full[length - 1] == '\\') full[--length] = 0;
    if (bareDrive || IsDriveRoot(full)) return ShowItemFailure(ERROR_ACCESS_DENIED);
    ProgressOpen(PROGRESS_DELETING);
    const ULONG result = (PathIsDirectory(full) == 1 && !PathIsLink(full))
                             ? DeleteTree(full, "*.*", DELETE_DIRECT)
                             : DeleteFileItem(full);
    if (result == ITEM_DONE) ProgressClose();
    return result;
}

void DeleteTreePaneDir(DIRVIEW* view) {
    // The directory to delete must not be current: go to its parent first.
    DosSetDefaultDisk(static_cast<ULONG>(PathDriveIndex(view->path)) + 1);
    DosSetCurrentDir(view->path);
    ProgressOpen(PROGRESS_DELETING);
    DosSetCurrentDir("..");
    DeleteTree(view->path, "*.*", DELETE_DIRECT);

    char current[CURRENT_DIR_BYTES];
    ULONG length = sizeof current;
    const ULONG drive = static_cast<ULONG>(PathDriveIndex(view->path)) + 1;
    if (DosQueryCurrentDir(drive, reinterpret_cast<PBYTE>(current), &length) == NO_ERROR) {
        char parent[DIRVIEW_PATH_BYTES];
        parent[0] = static_cast<char>('A' + drive - 1);
        parent[1] = ':';
        parent[2] = '\\';
        CopyText(parent + 3, current, sizeof parent - 3);
        CopyText(view->path, parent, sizeof view->path);
        if (view->otherView) CopyText(view->otherView->path, parent, sizeof view->otherView->path);
    }
    ProgressClose();
}

LONG DeleteCursorFile(DIRVIEW* view, PCSZ entryName) {
    if (IsDotEntry(entryName)) return 0;
    char path[PATH_BUFFER_BYTES];
    ProgressOpen(PROGRESS_DELETING);
    ULONG result = EntryPath(path, view, entryName);
    if (result == ITEM_DONE) result = DeleteFileItem(path);
    ProgressClose();
    // The cursor lands next to the deleted file; on a file that stays.
    CursorNameToNeighbour(result == ITEM_DONE ? 0 : 1, view);
    return 1;
}

LONG DeleteMarked(DIRVIEW* view) {
    ProgressOpen(PROGRESS_DELETING);
    for (LONG i = 0; i < view->count; ++i) {
        FILEENTRY* entry = view->indexArray[i];
        if (!entry || !entry->marked || IsDotEntry(entry->name)) continue;
        char path[PATH_BUFFER_BYTES];
        ULONG result = EntryPath(path, view, entry->name);
        if (result == ITEM_DONE) {
            result =
                EntryIsWalkedDirectory(entry) ? DeleteTree(path, "*.*", DELETE_DIRECT) : DeleteFileItem(path);
        }
        if (result == ITEM_STOP) break;
    }
    const FILEENTRY* cursorEntry = CurrentEntry(view);
    CursorNameToNeighbour(cursorEntry && cursorEntry->marked ? 0 : 1, view);
    ProgressClose();
    return 0;
}

ULONG DeleteTree(PCSZ directory, PCSZ pattern, ULONG direct) {
    if (IsDotEntry(directory)) return ITEM_DONE;
    // A drive's root is never deleted, nor emptied as a whole.
    if (IsDriveRoot(directory)) return ShowItemFailure(ERROR_ACCESS_DENIED);
    if (direct == DELETE_FROM_MOVE) {
        deleteAnswer = 1;
        removeDirAnswer = 1;
    }
    // The window names the directory before its question is asked.
    if (ProgressUpdate(directory, operationRequest.targetText) == 0) return ITEM_STOP;
    if (ULONG asked = Ask(directory, CONFIRM_REMOVE_DIR, &removeDirAnswer); asked != ITEM_DONE) return asked;

    APIRET rc = FsRemoveDir(directory);
    // A link goes as a link (DosDeleteDir removes the link itself); only a
    // real directory that is not empty has its contents deleted.
    if (rc == ERROR_ACCESS_DENIED && !PathIsLink(directory)) {
        const ULONG result = DeleteContents(directory, pattern);
        if (result != ITEM_DONE) return result;
        rc = FsRemoveDir(directory);
    }
    return ShowItemFailure(rc);
}

ULONG DeleteContents(PCSZ directory, PCSZ pattern) {
    ENTRYWALK walk;
    if (ULONG opened; !OpenEntryWalk(directory, pattern, &walk, &opened)) return opened;
    const FILEFINDBUF3& found = walk.found;
    ULONG result = ITEM_DONE;
    do {
        if (IsDotEntry(found.achName)) continue;
        char path[PATH_BUFFER_BYTES];
        CopyText(path, directory, sizeof path);
        result = JoinOrRefuse(path, found.achName);
        if (result == ITEM_DONE) {
            if ((found.attrFile & FILE_DIRECTORY) && !(found.attrFile & FILE_LINK)) {
                result = DeleteContents(path, pattern);
                if (result == ITEM_DONE) result = DeleteTree(path, pattern, DELETE_DIRECT);
            } else {
                result = DeleteFileItem(path);
            }
        }
        if (result != ITEM_DONE) break;
    } while (NextEntryOfWalk(&walk, &result));
    CloseEntryWalk(&walk);
    return result;
}

ULONG DeleteFileItem(PCSZ path) {
    if (ProgressUpdate(path, "") == 0) return ITEM_STOP;
    if (ULONG asked = Ask(path, CONFIRM_DELETE, &deleteAnswer); asked != ITEM_DONE) return asked;
    APIRET rc = FsDeleteFile(path);
    // A directory (a drive's root included) is no read-only file: its
    // attributes are never changed by a delete.
    if (rc == ERROR_ACCESS_DENIED && PathIsDirectory(path) == 1) return ShowItemFailure(rc);
    if (rc == ERROR_ACCESS_DENIED) {
        ULONG attributes = 0;
        const ULONG exists = QueryEntry(path, &attributes);
        if (ULONG asked = Ask(path, CONFIRM_DELETE_READONLY, &readOnlyDeleteAnswer); asked != ITEM_DONE) {
            return asked;
        }
        FsSetAttributes(path, 0);
        rc = FsDeleteFile(path);
        // Kept after all: it keeps its attributes too.
        if (rc != NO_ERROR && exists && !(attributes & FILE_LINK))
            FsSetAttributes(path, attributes & FS_ALL_FILES);
    }
    return ShowItemFailure(rc);
}

ULONG SetEntryAttributes(DIRVIEW* view, FILEENTRY* entry, ULONG attributes) {
    if (view->mode == VIEW_TREE || !entry) return 0;
    char path[PATH_BUFFER_BYTES];
    if (ULONG refused = EntryPath(path, view, entry->name); refused != ITEM_DONE) return refused;
    const ULONG value = attributes & FS_ALL_FILES;
    const APIRET rc = FsSetAttributes(path, value);
    if (rc != NO_ERROR) return ShowItemFailure(rc);
    // The directory and link bits describe the entry, not its settings.
    entry->attributes = value | (entry->attributes & (FILE_DIRECTORY | FILE_LINK));
    RedisplayView(view);
    return 0;
}

ULONG SetMarkedAttributes(DIRVIEW* view, ULONG bitsToSet, ULONG bitsToClear) {
    if (view->mode == VIEW_TREE) return 0;
    for (LONG i = 0; i < view->count; ++i) {
        FILEENTRY* entry = view->indexArray[i];
        if (!entry || !entry->marked || IsDotEntry(entry->name)) continue;
        char path[PATH_BUFFER_BYTES];
        if (ULONG refused = EntryPath(path, view, entry->name); refused != ITEM_DONE) return refused;
        const ULONG value = ((entry->attributes | bitsToSet) & ~bitsToClear) & FS_ALL_FILES;
        const APIRET rc = FsSetAttributes(path, value);
        if (rc != NO_ERROR) return ShowItemFailure(rc);
        entry->attributes = value | (entry->attributes & (FILE_DIRECTORY | FILE_LINK));
    }
    RedisplayView(view);
    return 0;
}
