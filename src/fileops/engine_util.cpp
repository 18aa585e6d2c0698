// Helpers of the copy, move and delete engines.
#include "fileops/fileops_internal.h"

#include <cstring>

#include "dos/dos.h"
#include "fileops/fileops.h"
#include "fscalls/fs_layer.h"
#include "fileops/progress.h"
#include "pathutil/pathutil.h"

// Shared steps for file operations that work item by item: turning return codes into item results,
// walking a directory, building target names and comparing paths. A walk runs from OpenEntryWalk
// through NextEntryOfWalk to CloseEntryWalk, its state kept in the caller's ENTRYWALK;
// operationRequest decides whether it lists directories too. Failures to be shown pass through
// ShowItemFailure, and Cancel comes back as ITEM_STOP. The path questions at the end show nothing
// and only answer.
ULONG ShowItemFailure(APIRET rc) {
    if (rc == NO_ERROR) return ITEM_DONE;
    // A copy the user cancelled inside a file: the operation ends, no box.
    if (rc == ERROR_INTERRUPT) return ITEM_STOP;
    const ULONG answer = ShowFsError(rc);
    return answer == 2 ? ITEM_STOP : answer;
}

ULONG JoinOrRefuse(PSZ path, PCSZ name) {
    if (PathAppend(path, name)) return ITEM_DONE;
    return ShowItemFailure(ERROR_FILENAME_EXCED_RANGE);
}

ULONG ShowDirectoryFailure(PCSZ directory, APIRET rc) {
    if (ProgressUpdate(directory, "") == 0) return ITEM_STOP;
    return ShowItemFailure(rc);
}

bool OpenEntryWalk(PCSZ directory, PCSZ pattern, ENTRYWALK* walk, ULONG* result) {
    // Only the pointer is kept, so the caller's text must stay valid until the walk ends:
    // NextEntryOfWalk names it in a failure.
    walk->directory = directory;
    walk->hold = 0;
    walk->hdir = HDIR_CREATE;
    char searchPattern[PATH_BUFFER_BYTES];
    CopyText(searchPattern, directory, sizeof searchPattern);
    *result = JoinOrRefuse(searchPattern, pattern);
    if (*result != ITEM_DONE) return false;
    if (const APIRET held = FsHoldDir(directory, &walk->hold); held != NO_ERROR) {
        *result = ShowDirectoryFailure(directory, held);
        return false;
    }
    const ULONG mask = operationRequest.includeSubdirs ? FS_ALL_FILES_AND_DIRS : FS_ALL_FILES;
    ULONG count = 1;
    // With hard-error popups off, a drive that is not ready comes back in rc instead of raising a
    // system box.
    DosError(FERR_DISABLEHARDERR);
    const APIRET rc = DosFindFirst(searchPattern, &walk->hdir, mask, &walk->found, sizeof walk->found, &count,
                                   FIL_STANDARD);
    DosError(FERR_ENABLEHARDERR);
    if (rc == NO_ERROR && count == 1) return true;
    // The directory is already held here, so it is released before answering false; the caller
    // then has nothing to close.
    CloseEntryWalk(walk);
    // Nothing that fits is no failure; a directory that cannot be listed is.
    if (rc != NO_ERROR && rc != ERROR_NO_MORE_FILES) *result = ShowDirectoryFailure(directory, rc);
    return false;
}

// False leaves the walk open, and the caller still closes it. At the normal end *result is not
// written, so it must hold a value before the call.
bool NextEntryOfWalk(ENTRYWALK* walk, ULONG* result) {
    ULONG count = 1;
    DosError(FERR_DISABLEHARDERR);
    const APIRET rc = DosFindNext(walk->hdir, &walk->found, sizeof walk->found, &count);
    DosError(FERR_ENABLEHARDERR);
    if (rc == NO_ERROR && count == 1) return true;
    if (rc != NO_ERROR && rc != ERROR_NO_MORE_FILES) *result = ShowDirectoryFailure(walk->directory, rc);
    return false;
}

void CloseEntryWalk(ENTRYWALK* walk) {
    if (walk->hdir != HDIR_CREATE) FsFindClose(walk->hdir);
    walk->hdir = HDIR_CREATE;
    FsReleaseDir(walk->hold);
    walk->hold = 0;
}

ULONG QueryEntry(PCSZ path, ULONG* attributes) {
    HDIR hdir = HDIR_CREATE;
    FILEFINDBUF3 found{};
    ULONG count = 1;
    DosError(FERR_DISABLEHARDERR);
    const APIRET rc =
        DosFindFirst(path, &hdir, FS_ALL_FILES_AND_DIRS, &found, sizeof found, &count, FIL_STANDARD);
    if (hdir != HDIR_CREATE) DosFindClose(hdir);
    DosError(FERR_ENABLEHARDERR);
    if (rc != NO_ERROR || count == 0) return 0;
    if (attributes) *attributes = found.attrFile;
    return 1;
}

ULONG PathIsLink(PCSZ path) {
    ULONG attributes = 0;
    return QueryEntry(path, &attributes) && (attributes & FILE_LINK) ? 1 : 0;
}

ULONG PatternTakesAll(PCSZ pattern) {
    return std::strcmp(pattern, "*.*") == 0 || std::strcmp(pattern, "*") == 0;
}

ULONG EditTargetDirectory(PSZ destination, PCSZ targetText) {
    PathDirOf(destination, targetText);
    const size_t length = std::strlen(destination);
    // "D:" stays as it is: it means that drive's current directory, and a backslash would turn it
    // into the root.
    if (length == 0 || destination[length - 1] == '\\' || destination[length - 1] == ':') return 1;
    if (length + 2 > NAME_BUFFER_BYTES) return 0;
    destination[length] = '\\';
    destination[length + 1] = 0;
    return 1;
}

// Joins without adding a separator, so target must come as EditTargetDirectory leaves it. Name
// "report.txt" with pattern "*.bak" appends "report.bak"; on failure target is unchanged.
ULONG AppendEditedName(PSZ target, PCSZ name, PCSZ editPattern) {
    char edited[NAME_BUFFER_BYTES];
    const size_t used = std::strlen(target);
    if (DosEditName(1, name, editPattern, reinterpret_cast<PBYTE>(edited), sizeof edited) != NO_ERROR ||
        used + std::strlen(edited) >= NAME_BUFFER_BYTES) {
        return ShowItemFailure(ERROR_FILENAME_EXCED_RANGE);
    }
    std::strcat(target, edited);
    return ITEM_DONE;
}

ULONG IsDotEntry(PCSZ nameOrPath) {
    char name[NAME_BUFFER_BYTES];
    PathNameOf(name, nameOrPath, sizeof name);
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Asks about the path itself instead of searching for it, since a drive's root is not an entry of
// any directory.
ULONG PathIsDirectory(PCSZ path) {
    FILESTATUS3 status{};
    DosError(FERR_DISABLEHARDERR);
    const APIRET rc = DosQueryPathInfo(path, FIL_STANDARD, &status, sizeof status);
    DosError(FERR_ENABLEHARDERR);
    return rc == NO_ERROR && (status.attrFile & FILE_DIRECTORY) ? 1 : 0;
}

// The answer -1 is true in a plain test, so compare with 1. When either path cannot be made full,
// both are compared as given.
LONG SamePlace(PCSZ pathA, PCSZ pathB) {
    // Cut to the buffers, two different long paths would compare equal.
    if (std::strlen(pathA) >= PATH_BUFFER_BYTES || std::strlen(pathB) >= PATH_BUFFER_BYTES) return -1;
    char a[PATH_BUFFER_BYTES];
    char b[PATH_BUFFER_BYTES];
    char fullA[PATH_BUFFER_BYTES];
    char fullB[PATH_BUFFER_BYTES];
    CopyText(a, pathA, sizeof a);
    CopyText(b, pathB, sizeof b);
    // Made full, "." and ".." are gone, so every spelling of one place
    // compares equal.
    if (PathMakeFull(fullA, a) < 0 || PathMakeFull(fullB, b) < 0) return PathSameLocation(pathA, pathB) == 1;
    return PathSameLocation(fullA, fullB) == 1 ? 1 : 0;
}

ULONG PathInside(PCSZ inner, PCSZ outer) {
    if (std::strlen(inner) >= PATH_BUFFER_BYTES || std::strlen(outer) >= PATH_BUFFER_BYTES) return 0;
    char a[PATH_BUFFER_BYTES];
    char b[PATH_BUFFER_BYTES];
    char fullInner[PATH_BUFFER_BYTES];
    char fullOuter[PATH_BUFFER_BYTES];
    CopyText(a, inner, sizeof a);
    CopyText(b, outer, sizeof b);
    if (PathMakeFull(fullInner, a) < 0 || PathMakeFull(fullOuter, b) < 0) return 0;
    // Trailing backslashes are dropped so that length ends on a name; the limit of 3 keeps the one
    // in "C:\".
    size_t length = std::strlen(fullOuter);
    while (length > 3 && fullOuter[length - 1] == '\\') fullOuter[--length] = 0;
    if (std::strlen(fullInner) < length) return 0;
    const char next = fullInner[length];
    // For outer "C:\work" the length is 7, and the inner path must end there or go on with a
    // backslash: "C:\work\a" passes, "C:\work2" does not. A root such as "C:\" already ends in the
    // separator, so any character may follow.
    if (next != 0 && next != '\\' && fullOuter[length - 1] != '\\') return 0;
    fullInner[length] = 0;
    return CollateCompare(fullInner, fullOuter) == 0 ? 1 : 0;
}
