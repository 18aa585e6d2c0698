// The copy and move engine: the entry under the cursor, the marked entries,
// a typed source, the directory of a tree pane and dropped items; target
// names with wildcards; the overwrite and read-only questions with their
// Yes to All memory; progress, Cancel and the reporting of failures.
#include <cstring>

#include "dirlist/reader.h"
#include "dos/dos.h"
#include "fileops/fileops.h"
#include "fileops/fileops_internal.h"
#include "fscalls/fs_layer.h"
#include "fileops/progress.h"
#include "pathutil/pathutil.h"
#include "msgbox/msgbox.h"

OPREQUEST operationRequest;
ULONG overwriteAnswer;
ULONG readOnlyAnswer;

void ClearTransferAnswers() {
    overwriteAnswer = 0;
    readOnlyAnswer = 0;
    readOnlyDeleteAnswer = 0;
}

namespace {

bool SameDrive(PCSZ a, PCSZ b) {
    return PathDriveIndex(a) == PathDriveIndex(b);
}

// The attributes of an existing target, so that a replacement that fails
// after they were cleared can give them back.
struct TARGETSTATE {
    ULONG exists;
    ULONG attributes;
};

// Files larger than this show the share copied after their name.
constexpr ULONGLONG LARGE_FILE_BYTES = 16ull << 20;

// The platform's report from inside one file's copy: the share of a large
// file shown, and Cancel polled for every file. FALSE stops the copy.
BOOL ReportCopyProgress(ULONGLONG copied, ULONGLONG size, PVOID) {
    LONG percent = -1;
    if (size > LARGE_FILE_BYTES) percent = static_cast<LONG>(copied >= size ? 100 : copied * 100 / size);
    return ProgressFilePercent(percent) != 0 ? TRUE : FALSE;
}

// FsCopyFile with the copy's progress shown, and Cancel taking effect
// inside the file: the platform then removes what it wrote of it and
// answers ERROR_INTERRUPT.
APIRET CopyWithProgress(PCSZ source, PCSZ target, ULONG option) {
    DosSetCopyProgressHook(ReportCopyProgress, nullptr);
    const APIRET rc = FsCopyFile(source, target, option);
    DosSetCopyProgressHook(nullptr, nullptr);
    return rc;
}

TARGETSTATE TargetState(PCSZ target) {
    TARGETSTATE state{};
    state.exists = QueryEntry(target, &state.attributes);
    return state;
}

// Clears the target's attributes and copies again, replacing it. The
// platform writes the new file beside the old one and renames it over it,
// so a failure leaves the old file; its attributes are then put back.
APIRET ReplaceClearingAttributes(PCSZ source, PCSZ target) {
    const TARGETSTATE before = TargetState(target);
    FsSetAttributes(target, 0);
    const APIRET rc = CopyWithProgress(source, target, DCPY_EXISTING);
    if (rc != NO_ERROR && before.exists && !(before.attributes & FILE_LINK)) {
        FsSetAttributes(target, before.attributes & FS_ALL_FILES);
    }
    return rc;
}

// A link at the target that carries the source directory's own name.
bool TargetIsLinkNamedAfter(PCSZ targetDir, PCSZ sourceDir) {
    ULONG attributes = 0;
    if (!QueryEntry(targetDir, &attributes) || !(attributes & FILE_LINK)) return false;
    char targetName[NAME_BUFFER_BYTES];
    char sourceName[NAME_BUFFER_BYTES];
    PathNameOf(targetName, targetDir, sizeof targetName);
    PathNameOf(sourceName, sourceDir, sizeof sourceName);
    return CollateCompare(targetName, sourceName) == 0;
}

// The directory a walk writes into: made, or there already as a real
// directory. A link standing at its name is never entered (what it points
// at is outside the target); that, or a file, fails as a name that exists
// and is not a directory.
APIRET MakeTargetDirectory(PCSZ path) {
    const APIRET rc = FsMakePath(path);
    if (rc != NO_ERROR && rc != ERROR_ACCESS_DENIED) return rc;
    ULONG attributes = 0;
    if (!QueryEntry(path, &attributes)) return rc == NO_ERROR ? ERROR_PATH_NOT_FOUND : rc;
    if (!(attributes & FILE_DIRECTORY) || (attributes & FILE_LINK)) return ERROR_ACCESS_DENIED;
    return NO_ERROR;
}

// The walk of TransferTree. The whole-directory shortcut of a move within
// a drive and the removal of the emptied source directory belong to walks
// that take every entry; a walk with a narrower pattern at its top moves
// only the fitting entries and leaves the directory they were in.
ULONG WalkTree(PCSZ sourceDir, PCSZ pattern, PSZ targetDir, ULONG copy, bool top, bool renameWhole = true) {
    if (IsDotEntry(sourceDir)) return ITEM_DONE;
    const bool wholeDirectory = !top || PatternTakesAll(pattern);

    if (!copy && renameWhole && SameDrive(sourceDir, targetDir) && PatternTakesAll(pattern)) {
        // The directory moves as a whole; only a Cancel goes further up.
        return MoveFileItem(sourceDir, targetDir) == ITEM_STOP ? ITEM_STOP : ITEM_DONE;
    }

    // A walk into its own subtree would meet what it makes and go on until
    // the names no longer fit.
    if (top && PathInside(targetDir, sourceDir) && SamePlace(targetDir, sourceDir) == 0) {
        return ShowItemFailure(ERROR_CIRCULARITY_REQUESTED);
    }
    // Nor does it enter a link that stands where the directory arrives
    // under its own name (a target the user names is taken as named).
    if (top && TargetIsLinkNamedAfter(targetDir, sourceDir)) return ShowItemFailure(ERROR_ACCESS_DENIED);

    ENTRYWALK walk;
    if (ULONG opened; !OpenEntryWalk(sourceDir, pattern, &walk, &opened)) return opened;
    const FILEFINDBUF3& found = walk.found;
    // The target is held as well, so that what is written below it stays
    // below it. A directory the walk made is entered only as that
    // directory; the target of the whole walk may not be there before its
    // first copy makes it.
    HDIRHOLD targetHold = 0;
    if (const APIRET held = FsHoldDir(targetDir, &targetHold); held != NO_ERROR && !top) {
        CloseEntryWalk(&walk);
        return ShowDirectoryFailure(targetDir, held);
    }
    const size_t targetLength = std::strlen(targetDir);
    ULONG result = ITEM_DONE;
    do {
        if (IsDotEntry(found.achName)) continue;
        targetDir[targetLength] = 0;
        if (!targetHold) FsHoldDir(targetDir, &targetHold);
        char source[PATH_BUFFER_BYTES];
        CopyText(source, sourceDir, sizeof source);
        targetDir[targetLength] = 0;
        ULONG joined = JoinOrRefuse(source, found.achName);
        if (joined == ITEM_DONE) joined = JoinOrRefuse(targetDir, found.achName);
        if (joined == ITEM_STOP) {
            result = ITEM_STOP;
            break;
        }
        if (joined != ITEM_DONE) continue;  // refused: this entry is skipped
        const bool directory = (found.attrFile & FILE_DIRECTORY) && !(found.attrFile & FILE_LINK);
        if (directory) {
            const APIRET rc = MakeTargetDirectory(targetDir);
            if (rc != NO_ERROR) {
                // Reported; the entries of this directory stay where they are.
                result = ShowItemFailure(rc);
                if (result == ITEM_STOP) break;
                result = ITEM_DONE;
                continue;
            }
            result = WalkTree(source, pattern, targetDir, copy, false);
        } else {
            result = copy ? CopyFileItem(source, targetDir) : MoveFileItem(source, targetDir);
        }
        if (result != ITEM_DONE) break;
    } while (NextEntryOfWalk(&walk, &result));
    targetDir[targetLength] = 0;
    FsReleaseDir(targetHold);
    CloseEntryWalk(&walk);
    // A directory whose entries did not all go stays where it is.
    if (result != ITEM_DONE) return result;
    if (!copy && wholeDirectory) FsRemoveDir(sourceDir);  // fails harmlessly while not empty
    return ITEM_DONE;
}

// The target of a marked or cursor entry when the target text holds a
// wildcard: its directory part followed by the edited entry name.
ULONG EditedTarget(PSZ target, PCSZ entryName, PCSZ targetText) {
    char editPattern[NAME_BUFFER_BYTES];
    if (!EditTargetDirectory(target, targetText)) return ShowItemFailure(ERROR_FILENAME_EXCED_RANGE);
    PathNameOf(editPattern, targetText, sizeof editPattern);
    return AppendEditedName(target, entryName, editPattern);
}

FILEENTRY* FindEntry(DIRVIEW* view, PCSZ name) {
    for (LONG i = 0; i < view->count; ++i) {
        FILEENTRY* entry = view->indexArray[i];
        if (entry && std::strcmp(entry->name, name) == 0) return entry;
    }
    return nullptr;
}

// A directory that is walked (a link to one is handled as a file).
bool EntryIsWalkedDirectory(const FILEENTRY* entry) {
    return EntryIsDirectory(entry) && !(entry->attributes & FILE_LINK);
}

// The typed target text: a colon only as the second character (its drive),
// wildcards only in its last component (a pattern for the names).
bool TypedTargetValid(PCSZ targetText) {
    for (size_t i = 0; targetText[i]; ++i) {
        if (targetText[i] == ':' && i != 1) return false;
    }
    PCSZ last = std::strrchr(targetText, '\\');
    if (!last) return true;
    for (PCSZ p = targetText; p < last; ++p) {
        if (*p == '*' || *p == '?') return false;
    }
    return true;
}

// "D:" is the current directory of drive D: D:\ and that directory.
ULONG ExpandBareDrive(PSZ targetText) {
    if (!(std::strlen(targetText) == 2 && targetText[1] == ':')) return ITEM_DONE;
    char target[PATH_BUFFER_BYTES];
    target[0] = targetText[0];
    target[1] = ':';
    target[2] = '\\';
    target[3] = 0;
    const COUNTRYCODE country{0, 0};
    DosMapCase(3, &country, target);
    char current[CURRENT_DIR_BYTES];
    ULONG length = sizeof current;
    const APIRET rc = DosQueryCurrentDir(static_cast<ULONG>(target[0] - 'A') + 1,
                                         reinterpret_cast<PBYTE>(current), &length);
    if (rc != NO_ERROR) return ShowItemFailure(rc == ERROR_BUFFER_OVERFLOW ? ERROR_FILENAME_EXCED_RANGE : rc);
    if (std::strlen(target) + std::strlen(current) >= OPREQUEST_TEXT_BYTES) {
        return ShowItemFailure(ERROR_FILENAME_EXCED_RANGE);
    }
    std::strcat(target, current);
    CopyText(targetText, target, OPREQUEST_TEXT_BYTES);
    return ITEM_DONE;
}

}  // namespace

LONG CopyCommand(PCSZ cursorName, DIRVIEW* view) {
    ClearTransferAnswers();
    return TransferFromPane(view, cursorName, TRANSFER_COPY);
}

LONG MoveCommand(PCSZ cursorName, DIRVIEW* view) {
    char kept[CURSOR_NAME_BYTES];
    CopyText(kept, view->cursorName, sizeof kept);
    ClearTransferAnswers();
    const LONG result = TransferFromPane(view, cursorName, TRANSFER_MOVE);
    if (result == 0) CopyText(view->cursorName, kept, sizeof view->cursorName);
    return result;
}

namespace {

ULONG TransferDroppedItem(PCSZ sourcePath, PCSZ targetPath, ULONG copy) {
    ClearTransferAnswers();
    ULONG attributes = 0;
    if (QueryEntry(sourcePath, &attributes) && (attributes & FILE_DIRECTORY) && !(attributes & FILE_LINK)) {
        char target[PATH_BUFFER_BYTES];
        CopyText(target, targetPath, sizeof target);
        return TransferTree(sourcePath, "*.*", target, copy);
    }
    return copy ? CopyFileItem(sourcePath, targetPath) : MoveFileItem(sourcePath, targetPath);
}

}  // namespace

ULONG CopyDroppedItem(PCSZ sourcePath, PCSZ targetPath) {
    return TransferDroppedItem(sourcePath, targetPath, TRANSFER_COPY);
}

ULONG MoveDroppedItem(PCSZ sourcePath, PCSZ targetPath) {
    return TransferDroppedItem(sourcePath, targetPath, TRANSFER_MOVE);
}

LONG TransferFromPane(DIRVIEW* view, PCSZ cursorName, ULONG copy) {
    PSZ targetText = operationRequest.targetText;
    if (!targetText[0]) return 0;
    StripQuotes(targetText);
    size_t length = std::strlen(targetText);
    if (length > 1 && targetText[length - 1] == '\\' && !(length == 3 && targetText[1] == ':')) {
        targetText[--length] = 0;
    }
    if (!targetText[0]) return 0;
    if (ExpandBareDrive(targetText) != ITEM_DONE) return 0;
    // A typed target names no wildcard directory and holds no colon but
    // that of its drive: such a name is refused before anything is written.
    if (!TypedTargetValid(targetText)) {
        ShowItemFailure(ERROR_INVALID_NAME);
        return 0;
    }

    ProgressOpen(copy ? PROGRESS_COPYING : PROGRESS_MOVING);
    LONG result = 0;
    if (view->mode == VIEW_TREE) {
        // The contents of the directory selected in the tree go into the
        // target directory itself; the panes are not read again.
        char target[PATH_BUFFER_BYTES];
        CopyText(target, targetText, sizeof target);
        result = static_cast<LONG>(TransferTree(view->path, "*.*", target, copy));
        ProgressClose();
        return result;
    }
    const FILEENTRY* alone = selectionNamesDirectory ? SingleMarkedEntry(view) : nullptr;
    if (operationRequest.typedSource == 1 && alone && EntryIsDirectory(alone)) {
        // One marked directory is copied or moved as itself, as the same
        // directory under the cursor would be. The name is kept apart: the
        // re-read at the end replaces the entries.
        char name[NAME_BUFFER_BYTES];
        CopyText(name, alone->name, sizeof name);
        result = TransferCursorEntry(view, name, copy);
    } else if (operationRequest.typedSource == 1) {
        TransferTyped(view, copy);
        result = 1;
    } else if (view->markedFiles > 0 || view->markedDirs > 0) {
        result = TransferMarked(view, copy);
    } else if (cursorName && CurrentEntry(view)) {
        result = TransferCursorEntry(view, cursorName, copy);
    }
    ProgressClose();
    return result;
}

void TransferTyped(DIRVIEW* view, ULONG copy) {
    PSZ source = operationRequest.sourceText;
    PSZ targetText = operationRequest.targetText;
    if (!source[0] || !targetText[0]) return;
    StripQuotes(source);
    if (!source[0] || IsDotEntry(source)) return;
    const bool sourceWild = HasWildcard(source);
    const bool targetWild = HasWildcard(targetText);
    char sourceName[NAME_BUFFER_BYTES];
    PathNameOf(sourceName, source, sizeof sourceName);

    // The source's directory part, or the pane's path when it has none.
    char sourceDir[PATH_BUFFER_BYTES];
    PathDirOf(sourceDir, source);
    if (!sourceDir[0]) CopyText(sourceDir, view->path, sizeof sourceDir);

    if (!sourceWild && !targetWild) {
        char target[PATH_BUFFER_BYTES];
        CopyText(target, targetText, sizeof target);
        ULONG ok = ITEM_DONE;
        // Into an existing directory under the source's own name.
        if (PathIsDirectory(targetText)) ok = JoinOrRefuse(target, sourceName);
        char sourceCopy[PATH_BUFFER_BYTES];
        char fullSource[PATH_BUFFER_BYTES];
        CopyText(sourceCopy, source, sizeof sourceCopy);
        const bool full = PathMakeFull(fullSource, sourceCopy) >= 0;
        if (ok != ITEM_DONE) {
            // refused; nothing is done
        } else if (!full) {
            ShowItemFailure(ERROR_FILENAME_EXCED_RANGE);
        } else if (FsIsDirectory(fullSource) == 1 && !PathIsLink(fullSource)) {
            char directoryTarget[PATH_BUFFER_BYTES];
            CopyText(directoryTarget, targetText, sizeof directoryTarget);
            TransferTree(fullSource, "*.*", directoryTarget, copy);
        } else if (copy) {
            CopyFileItem(source, target);
        } else {
            MoveFileItem(source, target);
        }
    } else if (sourceWild && !targetWild) {
        if (PathIsDirectory(targetText)) {
            char target[PATH_BUFFER_BYTES];
            CopyText(target, targetText, sizeof target);
            TransferTree(sourceDir, sourceName, target, copy);
        } else {
            ErrorBox(IDMSG_FATAL);
        }
    } else if (!sourceWild) {
        char target[PATH_BUFFER_BYTES];
        if (EditedTarget(target, sourceName, targetText) == ITEM_DONE) {
            if (copy) {
                CopyFileItem(source, target);
            } else {
                MoveFileItem(source, target);
            }
        }
    } else {
        char targetDir[PATH_BUFFER_BYTES];
        char editPattern[NAME_BUFFER_BYTES];
        if (EditTargetDirectory(targetDir, targetText)) {
            PathNameOf(editPattern, targetText, sizeof editPattern);
            TransferTreeEdited(sourceDir, sourceName, targetDir, editPattern, copy);
        } else {
            ShowItemFailure(ERROR_FILENAME_EXCED_RANGE);
        }
    }
    RefreshBothViews();
}

LONG TransferCursorEntry(DIRVIEW* view, PCSZ entryName, ULONG copy) {
    // The entry is the one the pane listed: its name is taken exactly, in
    // the directory the pane shows.
    HDIRHOLD paneHold = 0;
    FsHoldDir(view->path, &paneHold);
    char source[PATH_BUFFER_BYTES];
    CopyText(source, view->path, sizeof source);
    ULONG ok = JoinOrRefuse(source, entryName);

    char targetCopy[PATH_BUFFER_BYTES];
    char target[PATH_BUFFER_BYTES];
    CopyText(targetCopy, operationRequest.targetText, sizeof targetCopy);
    if (ok == ITEM_DONE && PathMakeFull(target, targetCopy) < 0)
        ok = ShowItemFailure(ERROR_FILENAME_EXCED_RANGE);
    bool intoDirectory = false;
    if (ok == ITEM_DONE) {
        if (PathIsDirectory(target)) {
            intoDirectory = true;
            ok = JoinOrRefuse(target, entryName);
        } else if (HasWildcard(operationRequest.targetText)) {
            ok = EditedTarget(target, entryName, operationRequest.targetText);
        }
    }
    if (ok == ITEM_DONE) {
        const FILEENTRY* entry = FindEntry(view, entryName);
        const bool directory =
            entry ? EntryIsWalkedDirectory(entry) : (FsIsDirectory(source) == 1 && !PathIsLink(source));
        if (directory && (copy || !SameDrive(source, target))) {
            // The directory arrives as target\name.
            if (!intoDirectory) ok = JoinOrRefuse(target, entryName);
            if (ok == ITEM_DONE) TransferTree(source, "*.*", target, copy);
        } else if (copy) {
            CopyFileItem(source, target);
        } else {
            MoveFileItem(source, target);
        }
    }
    FsReleaseDir(paneHold);
    RefreshBothViews();
    return 1;
}

LONG TransferMarked(DIRVIEW* view, ULONG copy) {
    const bool severalOrDirectory = view->markedFiles > 1 || view->markedDirs >= 1;
    PCSZ targetText = operationRequest.targetText;
    LONG done = 0;
    HDIRHOLD paneHold = 0;
    FsHoldDir(view->path, &paneHold);
    for (LONG i = 0; i < view->count; ++i) {
        FILEENTRY* entry = view->indexArray[i];
        if (!entry || !entry->marked) continue;
        if (IsDotEntry(entry->name)) continue;
        char source[PATH_BUFFER_BYTES];
        char target[PATH_BUFFER_BYTES];
        CopyText(source, view->path, sizeof source);
        ULONG result = JoinOrRefuse(source, entry->name);
        if (result == ITEM_DONE) {
            if (HasWildcard(targetText)) {
                result = EditedTarget(target, entry->name, targetText);
            } else {
                CopyText(target, targetText, sizeof target);
                if (severalOrDirectory) result = JoinOrRefuse(target, entry->name);
            }
        }
        if (result == ITEM_DONE) {
            if (EntryIsWalkedDirectory(entry)) {
                result = TransferTree(source, "*.*", target, copy);
            } else {
                result = copy ? CopyFileItem(source, target) : MoveFileItem(source, target);
            }
        }
        if (result == ITEM_STOP) break;
        if (result == ITEM_DONE) ++done;
    }
    FsReleaseDir(paneHold);
    if (done > 0) RefreshBothViews();
    return done;
}

ULONG TransferTree(PCSZ sourceDir, PCSZ pattern, PSZ targetDir, ULONG copy) {
    return WalkTree(sourceDir, pattern, targetDir, copy, true);
}

ULONG TransferTreeEdited(PCSZ sourceDir, PCSZ pattern, PCSZ targetDir, PCSZ editPattern, ULONG copy) {
    if (targetDir[0] && PathInside(targetDir, sourceDir) && SamePlace(targetDir, sourceDir) == 0 &&
        operationRequest.includeSubdirs) {
        return ShowItemFailure(ERROR_CIRCULARITY_REQUESTED);
    }
    ENTRYWALK walk;
    if (ULONG opened; !OpenEntryWalk(sourceDir, pattern, &walk, &opened)) return opened;
    const FILEFINDBUF3& found = walk.found;
    HDIRHOLD targetHold = 0;
    ULONG result = ITEM_DONE;
    do {
        if (IsDotEntry(found.achName)) continue;
        if (!targetHold && targetDir[0]) FsHoldDir(targetDir, &targetHold);
        char source[PATH_BUFFER_BYTES];
        char target[PATH_BUFFER_BYTES];
        CopyText(source, sourceDir, sizeof source);
        CopyText(target, targetDir, sizeof target);
        ULONG joined = JoinOrRefuse(source, found.achName);
        if (joined == ITEM_DONE) joined = AppendEditedName(target, found.achName, editPattern);
        if (joined == ITEM_STOP) {
            result = ITEM_STOP;
            break;
        }
        if (joined != ITEM_DONE) continue;
        if ((found.attrFile & FILE_DIRECTORY) && !(found.attrFile & FILE_LINK)) {
            const APIRET rc = MakeTargetDirectory(target);
            result = rc == NO_ERROR ? WalkTree(source, pattern, target, copy, false) : ShowItemFailure(rc);
            if (result != ITEM_STOP) result = ITEM_DONE;
        } else {
            result = copy ? CopyFileItem(source, target) : MoveFileItem(source, target);
        }
        if (result != ITEM_DONE) break;
    } while (NextEntryOfWalk(&walk, &result));
    FsReleaseDir(targetHold);
    CloseEntryWalk(&walk);
    // The directory the fitting entries came from stays where it is.
    return result;
}

ULONG CopyFileItem(PCSZ sourcePath, PCSZ targetPath) {
    // The window names the file before any box is raised for it.
    if (ProgressUpdate(sourcePath, targetPath) == 0) return ITEM_STOP;
    const LONG same = SamePlace(sourcePath, targetPath);
    if (same < 0) return ShowItemFailure(ERROR_FILENAME_EXCED_RANGE);
    // OK goes on with the next item; only Cancel ends the loop.
    if (same) return ErrorBoxOkCancel(IDMSG_COPY_TO_ITSELF);

    APIRET rc = CopyWithProgress(sourcePath, targetPath, overwriteAnswer ? DCPY_EXISTING : 0);
    // ERROR_ACCESS_DENIED means an existing (or read-only) target only when
    // there is a target; otherwise it is the failure itself.
    if (rc == ERROR_ACCESS_DENIED && QueryEntry(targetPath, nullptr)) {
        if (overwriteAnswer && readOnlyAnswer) {
            rc = ReplaceClearingAttributes(sourcePath, targetPath);
        } else {
            if (!overwriteAnswer) {
                const ULONG answer = ConfirmAction(targetPath, CONFIRM_OVERWRITE);
                if (answer == ANSWER_CANCEL) return ITEM_STOP;
                if (answer == ANSWER_NO) return ERROR_ACCESS_DENIED;  // skipped, without a message
                if (answer == ANSWER_YES_TO_ALL) overwriteAnswer = 1;
                rc = CopyWithProgress(sourcePath, targetPath, DCPY_EXISTING);
            }
            if (rc == ERROR_ACCESS_DENIED) {
                // The target is read-only.
                if (!readOnlyAnswer) {
                    const ULONG answer = ConfirmAction(targetPath, CONFIRM_OVERWRITE_READONLY);
                    if (answer == ANSWER_CANCEL) return ITEM_STOP;
                    if (answer == ANSWER_NO) return ITEM_NO;
                    if (answer == ANSWER_YES_TO_ALL) readOnlyAnswer = 1;
                }
                rc = ReplaceClearingAttributes(sourcePath, targetPath);
            }
        }
    }
    return ShowItemFailure(rc);
}

ULONG MoveFileItem(PCSZ sourcePath, PCSZ targetPath) {
    if (ProgressUpdate(sourcePath, targetPath) == 0) return ITEM_STOP;
    const LONG same = SamePlace(sourcePath, targetPath);
    if (same < 0) return ShowItemFailure(ERROR_FILENAME_EXCED_RANGE);
    if (same) return ErrorBoxOkCancel(IDMSG_COPY_TO_ITSELF);

    if (SameDrive(sourcePath, targetPath)) {
        const APIRET rc = FsMoveFile(sourcePath, targetPath);
        if (rc == NO_ERROR) return ITEM_DONE;
        if (rc != ERROR_ACCESS_DENIED) return ShowItemFailure(rc);
        // The target exists, or the source cannot be renamed: copy and delete.
    }

    ULONG sourceAttributes = 0;
    if (!QueryEntry(sourcePath, &sourceAttributes)) return ShowItemFailure(ERROR_FILE_NOT_FOUND);
    if ((sourceAttributes & FILE_DIRECTORY) && !(sourceAttributes & FILE_LINK)) {
        // A directory that cannot be renamed is moved entry by entry by the
        // walk, so that what is copied and what is deleted are the same
        // entries (Include Subdirectories holds for both), and each source
        // goes only after its own copy is complete.
        char target[PATH_BUFFER_BYTES];
        CopyText(target, targetPath, sizeof target);
        const APIRET made = MakeTargetDirectory(target);
        if (made != NO_ERROR) return ShowItemFailure(made);
        return WalkTree(sourcePath, "*.*", target, 0, false, false);
    }
    APIRET rc = CopyWithProgress(sourcePath, targetPath, 0);
    if (rc == ERROR_ACCESS_DENIED && QueryEntry(targetPath, nullptr)) {
        if (!overwriteAnswer) {
            const ULONG answer = ConfirmAction(targetPath, CONFIRM_OVERWRITE);
            if (answer == ANSWER_CANCEL) return ITEM_STOP;
            if (answer == ANSWER_NO) return ITEM_NO;
            if (answer == ANSWER_YES_TO_ALL) overwriteAnswer = 1;
        }
        rc = ReplaceClearingAttributes(sourcePath, targetPath);
    }
    // The source goes only after its copy is complete.
    if (rc != NO_ERROR) return ShowItemFailure(rc);

    rc = FsDeleteFile(sourcePath);
    if (rc == ERROR_ACCESS_DENIED) {
        if (!readOnlyAnswer) {
            const ULONG answer = ConfirmAction(sourcePath, CONFIRM_DELETE_READONLY);
            if (answer == ANSWER_CANCEL) return ITEM_STOP;
            if (answer == ANSWER_NO) return ITEM_NO;
            if (answer == ANSWER_YES_TO_ALL) readOnlyAnswer = 1;
        }
        FsSetAttributes(sourcePath, 0);
        rc = FsDeleteFile(sourcePath);
        if (rc != NO_ERROR) FsSetAttributes(sourcePath, sourceAttributes & FS_ALL_FILES);
    }
    // The copy is in place either way; a source that stays is said.
    return ShowItemFailure(rc);
}
