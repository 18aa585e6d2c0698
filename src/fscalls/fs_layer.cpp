// The file-system call layer and the mapping of return codes to messages.
#include "fscalls/fs_layer.h"

#include <cstring>

#include "msgbox/msgbox.h"
#include "pathutil/pathutil.h"

namespace {

// Either hook may be null, in which case nothing is told. They are called with the caller's own
// path pointer, which in FsMakePath is a stack buffer cut at a backslash, so a hook that wants to
// keep the path must copy it.
FSDIRECTORYHOOK directoryAdded;
FSDIRECTORYHOOK directoryRemoved;

// Hard-error pop-ups are switched off immediately before each guarded
// platform call and on again before the wrapper returns, so a drive that is
// not ready answers a return code instead of a system pop-up.
inline void HardErrorsOff() {
    // This is a switch, not a count: a wrapper called inside another one turns the pop-ups on
    // again for both when it returns.
    DosError(FERR_DISABLEHARDERR);
}
inline void HardErrorsOn() {
    DosError(FERR_ENABLEHARDERR);
}

// Copies the path into a work buffer of the layer's path size; false when
// it does not fit.
bool CopyPath(char* buffer, PCSZ path) {
    // A null path answers false just like one that is too long. The scan is bounded, so a text
    // without a terminator inside the buffer size is refused, and the length + 1 below carries the
    // terminator along.
    if (!path) return false;
    const size_t length = strnlen(path, PATH_BUFFER_BYTES);
    if (length >= PATH_BUFFER_BYTES) return false;
    std::memcpy(buffer, path, length + 1);
    return true;
}

// Makes the directory part of the target, for a copy or move that found
// its target directory missing.
void MakeTargetDirectory(PCSZ target) {
    char directory[PATH_BUFFER_BYTES];
    PathDirOf(directory, target);
    // A target without a directory part leaves nothing to make. The result is dropped because the
    // caller's second attempt yields the code that counts.
    if (directory[0]) FsMakePath(directory);
}

struct FSERRORROW {
    APIRET rc;
    ULONG messageId;
};

// Looked up in this order; the first row with the code gives the message.
// The row with code 0 ends the table.
constexpr FSERRORROW fsErrorTable[] = {
    {ERROR_FILE_NOT_FOUND, IDMSG_FILE_NOT_FOUND},
    {ERROR_PATH_NOT_FOUND, IDMSG_PATH_NOT_FOUND},
    {ERROR_ACCESS_DENIED, IDMSG_ACCESS_DENIED},
    {ERROR_SHARING_VIOLATION, IDMSG_SHARING_VIOLATION},
    {ERROR_FILENAME_EXCED_RANGE, IDMSG_NAME_TOO_LONG},
    {ERROR_CURRENT_DIRECTORY, IDMSG_CURRENT_DIRECTORY},
    {ERROR_DRIVE_LOCKED, IDMSG_DRIVE_LOCKED},
    {ERROR_INVALID_PARAMETER, IDMSG_INVALID_PARAMETER},
    {ERROR_TOO_MANY_OPEN_FILES, IDMSG_NO_HANDLES},
    {ERROR_DISK_FULL, IDMSG_DISK_FULL},
    {ERROR_NOT_DOS_DISK, IDMSG_NOT_DOS_DISK},
    {ERROR_WRITE_PROTECT, IDMSG_WRITE_PROTECT},
    {ERROR_NOT_READY, IDMSG_NOT_READY},
    {ERROR_BAD_FORMAT, IDMSG_NOT_FORMATTED},
    {ERROR_INVALID_DRIVE, IDMSG_INVALID_DRIVE},
    {ERROR_SEEK, IDMSG_SEEK},
    {ERROR_SECTOR_NOT_FOUND, IDMSG_SECTOR_NOT_FOUND},
    {ERROR_WRITE_FAULT, IDMSG_WRITE_FAULT},
    {ERROR_READ_FAULT, IDMSG_READ_FAULT},
    {ERROR_GEN_FAILURE, IDMSG_GENERAL_FAILURE},
    {ERROR_INVALID_NAME, IDMSG_INVALID_NAME},
    {ERROR_CIRCULARITY_REQUESTED, IDMSG_MOVE_INTO_SUBDIR},
    {ERROR_DIRECTORY, IDMSG_NO_TARGET_DIR},
    {NO_ERROR, 0},
};

}  // namespace

// Replaces both hooks together; passing null for one switches that notice off.
void FsSetDirectoryHooks(FSDIRECTORYHOOK added, FSDIRECTORYHOOK removed) {
    directoryAdded = added;
    directoryRemoved = removed;
}

APIRET FsDeleteFile(PCSZ path) {
    HardErrorsOff();
    const APIRET rc = DosDelete(path);
    HardErrorsOn();
    return rc;
}

APIRET FsRemoveDir(PCSZ path) {
    HardErrorsOff();
    const APIRET rc = DosDeleteDir(path);
    // The hook runs only after a successful removal, and still with the pop-ups off.
    if (rc == NO_ERROR && directoryRemoved) directoryRemoved(path);
    HardErrorsOn();
    return rc;
}

APIRET FsMakeDir(PCSZ path) {
    HardErrorsOff();
    const APIRET rc = DosCreateDir(path, nullptr);
    if (rc == NO_ERROR && directoryAdded) directoryAdded(path);
    HardErrorsOn();
    return rc;
}

// Answers the code of the last creation only. Failures on the way down are ignored, since a level
// that exists already fails too; if a level is really missing, the last creation fails as well. A
// last directory that already exists therefore gives an error code, not NO_ERROR.
APIRET FsMakePath(PCSZ path) {
    char work[PATH_BUFFER_BYTES];
    if (!CopyPath(work, path)) return ERROR_FILENAME_EXCED_RANGE;
    // "NEW\" names the directory NEW: a trailing backslash (not that of a
    // root) would make the last creation fail on the directory just made.
    size_t length = std::strlen(work);
    // "C:\NEW\" becomes "C:\NEW", while the colon test keeps "C:\" whole and the length test keeps
    // a lone "\".
    while (length > 1 && work[length - 1] == '\\' && work[length - 2] != ':' && work[length - 2] != '\\') {
        work[--length] = 0;
    }
    // Each prefix up to a backslash in turn; prefixes that exist already,
    // and a bare drive prefix such as "C:", do no harm. A relative name
    // with one backslash ("NEW\SUB") gets its first level made too.
    for (char* p = work; *p; ++p) {
        // For "C:\A\B" the loop tries "C:" and "C:\A", and the call after it makes "C:\A\B". A
        // backslash in first place is skipped because the prefix before it is empty.
        if (*p != '\\' || p == work) continue;
        *p = 0;
        FsMakeDir(work);
        *p = '\\';
    }
    return FsMakeDir(work);
}

APIRET FsHoldDir(PCSZ path, HDIRHOLD* hold) {
    HardErrorsOff();
    const APIRET rc = DosHoldDir(path, hold);
    HardErrorsOn();
    // A failed hold is set to 0, which FsReleaseDir ignores, so callers can release without
    // checking the code first.
    if (rc != NO_ERROR) *hold = 0;
    return rc;
}

void FsReleaseDir(HDIRHOLD hold) {
    if (hold) DosReleaseDir(hold);
}

// Answers 1 only when the find succeeds and its first entry is a directory; a failed find and a
// plain file both give 0.
LONG FsIsDirectory(PCSZ path) {
    HDIR hdir = HDIR_CREATE;
    FILEFINDBUF3 found{};
    ULONG count = 1;
    const APIRET rc =
        DosFindFirst(path, &hdir, FS_ALL_FILES_AND_DIRS, &found, sizeof found, &count, FIL_STANDARD);
    // The handle still has its starting value when the find opened nothing, and then there is
    // nothing to close.
    if (hdir != HDIR_CREATE) DosFindClose(hdir);
    return (rc == NO_ERROR && (found.attrFile & FILE_DIRECTORY)) ? 1 : 0;
}

// An existing file is replaced and loses its contents. Others may open the file while it is held
// here, unlike with FsOpenFile.
HFILE FsCreateFile(PCSZ path) {
    HFILE file = 0;
    ULONG action = 0;
    const APIRET rc = DosOpen(path, &file, &action, 0, FILE_NORMAL,
                              OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
                              OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr);
    return rc == NO_ERROR ? file : FS_NO_FILE;
}

// Opens existing files only and shuts out other readers and writers until the close. The sharing
// mode is added here, so accessMode should carry the access bits alone.
HFILE FsOpenFile(PCSZ path, ULONG accessMode) {
    HFILE file = 0;
    ULONG action = 0;
    HardErrorsOff();
    const APIRET rc =
        DosOpen(path, &file, &action, 0, FILE_NORMAL, OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
                accessMode | OPEN_SHARE_DENYREADWRITE, nullptr);
    HardErrorsOn();
    return rc == NO_ERROR ? file : FS_NO_FILE;
}

LONG FsCloseFile(HFILE file) {
    return DosClose(file) == NO_ERROR ? 1 : -1;
}

// Answers the number of bytes read, which may be less than asked for and is 0 at the end of the
// file; -1 means the read failed.
LONG FsReadFile(HFILE file, PVOID buffer, ULONG length) {
    ULONG actual = 0;
    HardErrorsOff();
    const APIRET rc = DosRead(file, buffer, length, &actual);
    HardErrorsOn();
    return rc == NO_ERROR ? static_cast<LONG>(actual) : -1;
}

LONG FsWriteFile(HFILE file, const void* buffer, ULONG length) {
    ULONG actual = 0;
    HardErrorsOff();
    const APIRET rc = DosWrite(file, buffer, length, &actual);
    HardErrorsOn();
    return rc == NO_ERROR ? static_cast<LONG>(actual) : -1;
}

// The current status is read first so that the file's times go back as they were and only the
// attributes change.
APIRET FsSetAttributes(PCSZ path, ULONG attributes) {
    FILESTATUS3 status{};
    HardErrorsOff();
    APIRET rc = DosQueryPathInfo(path, FIL_STANDARD, &status, sizeof status);
    if (rc == NO_ERROR) {
        status.attrFile = attributes;
        rc = DosSetPathInfo(path, FIL_STANDARD, &status, sizeof status, 0);
    }
    HardErrorsOn();
    return rc;
}

APIRET FsCopyFile(PCSZ source, PCSZ target, ULONG option) {
    HardErrorsOff();
    APIRET rc = DosCopy(source, target, option);
    if (rc == ERROR_PATH_NOT_FOUND) {
        MakeTargetDirectory(target);
        // Making the directories runs FsMakeDir, which leaves the pop-ups on, so they must go off
        // again before the second attempt.
        HardErrorsOff();
        rc = DosCopy(source, target, option);
    }
    HardErrorsOn();
    return rc;
}

// Retries once after making the target's directory, as FsCopyFile does. The hooks hear of
// directories made on the way, not of the move itself.
APIRET FsMoveFile(PCSZ source, PCSZ target) {
    HardErrorsOff();
    APIRET rc = DosMove(source, target);
    if (rc == ERROR_PATH_NOT_FOUND) {
        MakeTargetDirectory(target);
        HardErrorsOff();
        rc = DosMove(source, target);
    }
    HardErrorsOn();
    return rc;
}

// Fetches one entry per call. The caller sets *phdir to HDIR_CREATE beforehand and closes the
// handle it gets back. Every failure, including no match, becomes -1, so loops run while the
// answer is 1.
LONG FsFindFirst(PCSZ fileSpec, PHDIR phdir, ULONG attributes, PFILEFINDBUF3 buffer) {
    ULONG count = 1;
    HardErrorsOff();
    const APIRET rc = DosFindFirst(fileSpec, phdir, attributes, buffer, sizeof *buffer, &count, FIL_STANDARD);
    HardErrorsOn();
    return rc == NO_ERROR ? 1 : -1;
}

LONG FsFindNext(HDIR hdir, PFILEFINDBUF3 buffer) {
    ULONG count = 1;
    HardErrorsOff();
    const APIRET rc = DosFindNext(hdir, buffer, sizeof *buffer, &count);
    HardErrorsOn();
    return rc == NO_ERROR ? 1 : -1;
}

LONG FsFindClose(HDIR hdir) {
    return DosFindClose(hdir) == NO_ERROR ? 1 : -1;
}

LONG FsCurrentDrive() {
    ULONG disk = 0;
    ULONG logical = 0;
    if (DosQueryCurrentDisk(&disk, &logical) != NO_ERROR || disk == 0) return 2;  // drive C
    // The platform counts drives from 1 for A, callers from 0: drive C arrives as 3 and leaves as
    // 2.
    return static_cast<LONG>(disk) - 1;
}

LONG FsCurrentDir(LONG driveIndex, PSZ buffer, ULONG length) {
    if (!buffer || length == 0 || driveIndex < 0 || driveIndex >= 26) return -1;
    ULONG cb = length;
    const APIRET rc =
        DosQueryCurrentDir(static_cast<ULONG>(driveIndex) + 1, reinterpret_cast<PBYTE>(buffer), &cb);
    if (rc != NO_ERROR) {
        // A failed query leaves an empty string, so the buffer is readable even if the caller
        // ignores the -1.
        buffer[0] = 0;
        return -1;
    }
    return 1;
}

// Answers 0 on success and -1 on failure, unlike the wrappers that answer 1. Each result pointer
// may be null, and on failure none of them is written.
LONG FsDriveSpace(CHAR driveLetter, ULONGLONG* totalBytes, ULONGLONG* freeBytes, ULONGLONG* usedBytes) {
    // Drive figures of any size: the counts are 64-bit throughout.
    const CHAR letter =
        (driveLetter >= 'a' && driveLetter <= 'z') ? CHAR(driveLetter - 'a' + 'A') : driveLetter;
    if (letter < 'A' || letter > 'Z') return -1;
    FSALLOCATE allocation{};
    if (DosQueryFSInfo(static_cast<ULONG>(letter - 'A' + 1), FSIL_ALLOC, &allocation, sizeof allocation) !=
        NO_ERROR) {
        return -1;
    }
    // Widening before multiplying keeps large drives exact: 8 sectors of 512 bytes make 4096 per
    // unit, and 2,000,000 units make 8,192,000,000 bytes, more than 32 bits hold.
    const ULONGLONG bytesPerUnit = static_cast<ULONGLONG>(allocation.cSectorUnit) * allocation.cbSector;
    const ULONGLONG total = allocation.cUnit * bytesPerUnit;
    const ULONGLONG free = allocation.cUnitAvail * bytesPerUnit;
    if (totalBytes) *totalBytes = total;
    if (freeBytes) *freeBytes = free;
    if (usedBytes) *usedBytes = total >= free ? total - free : 0;
    return 0;
}

LONG FsVolumeLabel(CHAR driveLetter, PSZ label, ULONG length) {
    const CHAR letter =
        (driveLetter >= 'a' && driveLetter <= 'z') ? CHAR(driveLetter - 'a' + 'A') : driveLetter;
    if (!label || length == 0 || letter < 'A' || letter > 'Z') return -1;
    FSINFO info{};
    if (DosQueryFSInfo(static_cast<ULONG>(letter - 'A' + 1), FSIL_VOLSER, &info, sizeof info) != NO_ERROR)
        return -1;
    const size_t n = strnlen(info.vol.szVolLabel, sizeof info.vol.szVolLabel);
    // A longer label is cut to leave room for the terminator: with length 8, at most 7 characters
    // are copied.
    const size_t copied = n < length - 1 ? n : length - 1;
    std::memcpy(label, info.vol.szVolLabel, copied);
    label[copied] = 0;
    return 0;
}

ULONG FsErrorMessageId(APIRET rc) {
    // Success must leave here, because NO_ERROR is also the code that ends the table. Codes
    // without a row get the general message.
    if (rc == NO_ERROR) return 0;
    for (const FSERRORROW* row = fsErrorTable; row->rc != NO_ERROR; ++row) {
        if (row->rc == rc) return row->messageId;
    }
    return IDMSG_UNKNOWN_ERROR;
}

// Shows nothing and answers 0 on success; otherwise the answer is whatever the message box
// returned.
ULONG ShowFsError(APIRET rc) {
    if (rc == NO_ERROR) return 0;
    return ErrorBoxOkCancel(FsErrorMessageId(rc));
}
