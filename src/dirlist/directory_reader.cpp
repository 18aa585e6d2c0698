// The directory reader: fills a DIRVIEW's entry store, index array and
// name heap from the file system, with the drive figures, and the refresh
// operations the rest of the program calls after changing something.
//
// Reading allocates nothing: the three arrays were carved once from the
// memory pool, and each listing starts again at their beginnings. At the
// capacity of the entry store or the name heap the listing stops with the
// entries read so far.
#include <cstring>

#include "dirlist/reader.h"
#include "records/records.h"
#include "dirlist/sort_marks.h"
#include "dos/dos.h"
#include "fscalls/fs_layer.h"
#include "msgbox/msgbox.h"
#include "tree/tree.h"

namespace {

char UpperLetter(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The path becomes drive C's current directory: "C:\" and what the drive
// answers for its current directory.
void FallBackToDriveC(DIRVIEW* view) {
    char path[DIRVIEW_PATH_BYTES] = "C:\\";
    ULONG length = DIRVIEW_PATH_BYTES - 3;
    if (DosQueryCurrentDir(3, reinterpret_cast<PBYTE>(path + 3), &length) != NO_ERROR) path[3] = '\0';
    std::memcpy(view->path, path, sizeof path);
}

// One FILEENTRY from the find buffer.
void AddEntry(DIRVIEW* view, FILEENTRY* entry, const FILEFINDBUF3& found, char* name) {
    entry->name = name;
    entry->size = found.cbFile & SIZE_BYTES_MASK;
    std::memcpy(&entry->date, &found.fdateLastWrite, sizeof entry->date);
    std::memcpy(&entry->time, &found.ftimeLastWrite, sizeof entry->time);
    entry->attributes = found.attrFile;
    entry->marked = 0;
    if (found.attrFile & FILE_DIRECTORY)
        entry->size = SIZE_DIRECTORY;
    else
        view->totalBytes += entry->size;
    if (found.attrFile & (FILE_HIDDEN | FILE_SYSTEM)) {
        // Hidden and system entries stand out by an upper-case first letter.
        name[0] = UpperLetter(name[0]);
        entry->size |= SIZE_HIDDEN;
    }
}

}  // namespace

APIRET QueryFileSystemName(const char* device, char* name, size_t cb) {
    alignas(FSQBUFFER2) BYTE buffer[261];
    ULONG length = sizeof buffer;
    auto* answer = reinterpret_cast<PFSQBUFFER2>(buffer);
    APIRET rc = DosQueryFSAttach(device, 0, FSAIL_QUERYNAME, answer, &length);
    if (rc != NO_ERROR) return rc;
    // The driver's name follows the device name and its NUL.
    const BYTE* driver = answer->szName + answer->cbName + 1;
    const BYTE* end = buffer + sizeof buffer;
    size_t n = 0;
    while (n < cb - 1 && driver + n < end && driver[n] != 0) ++n;
    std::memcpy(name, driver, n);
    name[n] = '\0';
    return NO_ERROR;
}

char* HeapAppendName(DIRVIEW* view, const char* name) {
    size_t length = std::strlen(name);
    char* heapEnd = view->nameHeap + DIRVIEW_HEAP_BYTES;
    if (length + NAME_HEAP_OVERHEAD > static_cast<size_t>(heapEnd - view->heapCursor)) return nullptr;
    char* p = view->heapCursor;
    p[0] = 1;                                       // status byte
    p[1] = static_cast<char>((length + 1) & 0xFF);  // length byte
    std::memcpy(p + 2, name, length + 1);
    view->heapCursor = p + 2 + length + 1;
    return p + 2;
}

void QueryDriveInfo(DIRVIEW* view) {
    char device[3] = {UpperLetter(view->path[0]), ':', '\0'};
    char fileSystem[FILE_SYSTEM_BYTES] = "";  // stays empty when the drive does not answer
    if (QueryFileSystemName(device, fileSystem, sizeof fileSystem) == ERROR_INVALID_DRIVE) {
        FallBackToDriveC(view);
        device[0] = 'C';
        if (QueryFileSystemName(device, fileSystem, sizeof fileSystem) != NO_ERROR) fileSystem[0] = '\0';
    }
    fileSystem[11] = '\0';  // at most 11 characters
    std::memcpy(view->fileSystem, fileSystem, std::strlen(fileSystem) + 1);

    ULONGLONG total = 0, free = 0, used = 0;
    if (FsDriveSpace(device[0], &total, &free, &used) != 0) total = free = used = 0;
    view->driveTotal = total;
    view->driveFree = free;
    view->driveUsed = used;

    char label[VOLUME_LABEL_BYTES];
    if (FsVolumeLabel(device[0], label, sizeof label) == 0) {
        label[sizeof label - 1] = '\0';
        std::memcpy(view->volumeLabel, label, sizeof label);
    }
}

APIRET ListDirectory(const char* path, ULONG attributeMask, DIRVIEW* view) {
    view->count = 0;
    view->markedFiles = 0;
    view->markedDirs = 0;
    view->markedBytes = 0;
    view->totalBytes = 0;
    // Every listing starts afresh: names of the previous one are invalid now.
    view->heapCursor = view->nameHeap;

    // The search pattern: the path without a trailing backslash, then "\*.*".
    char searchPattern[DIRVIEW_PATH_BYTES + 8];
    size_t length = strnlen(path, DIRVIEW_PATH_BYTES - 1);
    std::memcpy(searchPattern, path, length);
    if (length > 0 && searchPattern[length - 1] == '\\') --length;
    std::memcpy(searchPattern + length, "\\*.*", 5);

    FILEFINDBUF3 found;
    HDIR dir = HDIR_CREATE;
    ULONG entries = 1;
    APIRET rc =
        DosFindFirst(searchPattern, &dir, attributeMask, &found, sizeof found, &entries, FIL_STANDARD);
    if (rc == ERROR_PATH_NOT_FOUND) {
        FallBackToDriveC(view);
        view->indexArray[0] = nullptr;
        return rc;
    }
    if (rc == ERROR_ACCESS_DENIED) {
        // Below a root the way back up is there all the same.
        if (length > 2) {
            FILEFINDBUF3 up{};
            up.attrFile = FILE_DIRECTORY;
            std::memcpy(up.achName, "..", 3);
            // Its date is the parent's, as the file system gives it for "..".
            char parent[DIRVIEW_PATH_BYTES + 8];
            std::memcpy(parent, searchPattern, length);
            std::memcpy(parent + length, "\\..", 4);
            FILESTATUS3 info{};
            if (DosQueryPathInfo(parent, FIL_STANDARD, &info, sizeof info) == NO_ERROR) {
                up.fdateLastWrite = info.fdateLastWrite;
                up.ftimeLastWrite = info.ftimeLastWrite;
            }
            if (char* name = HeapAppendName(view, up.achName)) {
                AddEntry(view, &view->entryStore[0], up, name);
                view->indexArray[0] = &view->entryStore[0];
                view->count = 1;
            }
        }
        view->indexArray[view->count] = nullptr;
        return rc;
    }
    const APIRET first = rc;
    bool open = rc == NO_ERROR;
    while (rc == NO_ERROR) {
        bool isDirectory = (found.attrFile & FILE_DIRECTORY) != 0;
        bool dot = found.achName[0] == '.' && found.achName[1] == '\0';
        if (!dot && (isDirectory || PassesTypeFilter(found.achName, view))) {
            if (static_cast<ULONG>(view->count) >= DIRVIEW_MAX_ENTRIES) break;
            char* name = HeapAppendName(view, found.achName);
            if (!name) break;
            FILEENTRY* entry = &view->entryStore[view->count];
            AddEntry(view, entry, found, name);
            view->indexArray[view->count] = entry;
            view->count++;
        }
        entries = 1;
        rc = DosFindNext(dir, &found, sizeof found, &entries);
    }
    if (open) DosFindClose(dir);
    view->indexArray[view->count] = nullptr;
    if (view->count > 1) SortRange(0, view->count - 1, view, view->sortOrder);
    return first;
}

namespace {

void (*paneRedisplay)(PANE* pane);
void (*operationWindUp)();

void WindUpOperation() {
    if (operationWindUp) operationWindUp();
}

// The directory each pane was last told it cannot list: told once, not
// again at every re-read while the pane stays there.
struct DeniedNotice {
    DIRVIEW* view;
    char path[DIRVIEW_PATH_BYTES];
};
DeniedNotice deniedNotices[2];

// Says "Access Denied." for a directory the pane cannot list, the first time
// it lists it; a listing that succeeds forgets it.
void NoteListing(DIRVIEW* view, APIRET rc) {
    DeniedNotice* notice = &deniedNotices[0];
    for (DeniedNotice& n : deniedNotices) {
        if (n.view == view) {
            notice = &n;
            break;
        }
        if (n.view == nullptr) notice = &n;
    }
    if (rc != ERROR_ACCESS_DENIED) {
        if (notice->view == view) notice->path[0] = '\0';
        return;
    }
    if (notice->view == view && std::strcmp(notice->path, view->path) == 0) return;
    notice->view = view;
    std::memcpy(notice->path, view->path, sizeof notice->path);
    // The pane shows what it could list (its "..") under the message.
    RedisplayView(view);
    ShowFsError(rc);
}

}  // namespace

void ListingSetRedisplay(void (*fillPane)(PANE* pane)) {
    paneRedisplay = fillPane;
}

void ListingSetWindUp(void (*windUp)()) {
    operationWindUp = windUp;
}

void ReadDirView(DIRVIEW* view) {
    DosError(FERR_DISABLEHARDERR);
    QueryDriveInfo(view);
    if (view->mode == VIEW_TREE) {
        TreeShowDrive(view, 0);
    } else if (view->mode == VIEW_FILES) {
        WaitPointerOn();
        char asked[DIRVIEW_PATH_BYTES];
        std::memcpy(asked, view->path, sizeof asked);
        APIRET rc = ListDirectory(view->path, LIST_ATTRIBUTE_MASK, view);
        // A directory that is gone was replaced by drive C's current one:
        // that one is read at once (with its drive's figures), so that the
        // pane never shows a path above a list that is not its listing.
        if (view->count == 0 && std::strncmp(asked, view->path, sizeof asked) != 0) {
            QueryDriveInfo(view);
            rc = ListDirectory(view->path, LIST_ATTRIBUTE_MASK, view);
        }
        WaitPointerOff();
        DosError(FERR_ENABLEHARDERR);
        NoteListing(view, rc);
        return;
    }
    DosError(FERR_ENABLEHARDERR);
}

bool ListsLike(const DIRVIEW* view, const DIRVIEW* from) {
    return view && from && view != from && view->mode == VIEW_FILES && from->mode == VIEW_FILES &&
           view->sortOrder == from->sortOrder && view->filterMode == from->filterMode &&
           std::strncmp(view->path, from->path, DIRVIEW_PATH_BYTES) == 0 &&
           (view->filterMode != FILTER_PATTERN ||
            std::strncmp(view->filterText, from->filterText, FILTER_TEXT_BYTES) == 0);
}

void CopyDirView(DIRVIEW* view, const DIRVIEW* from) {
    std::memcpy(view->path, from->path, sizeof view->path);
    std::memcpy(view->fileSystem, from->fileSystem, sizeof view->fileSystem);
    std::memcpy(view->volumeLabel, from->volumeLabel, sizeof view->volumeLabel);
    view->driveTotal = from->driveTotal;
    view->driveFree = from->driveFree;
    view->driveUsed = from->driveUsed;
    // The names keep their places in the heap, the entries theirs in the
    // store; the index points into the view's own.
    const size_t heapUsed = static_cast<size_t>(from->heapCursor - from->nameHeap);
    std::memcpy(view->nameHeap, from->nameHeap, heapUsed);
    view->heapCursor = view->nameHeap + heapUsed;
    std::memcpy(view->entryStore, from->entryStore, static_cast<size_t>(from->count) * sizeof(FILEENTRY));
    for (LONG i = 0; i < from->count; ++i) {
        FILEENTRY* entry = &view->entryStore[i];
        entry->name = view->nameHeap + (from->entryStore[i].name - from->nameHeap);
        view->indexArray[i] = view->entryStore + (from->indexArray[i] - from->entryStore);
    }
    view->indexArray[from->count] = nullptr;
    view->count = from->count;
    view->totalBytes = from->totalBytes;
    view->markedFiles = from->markedFiles;
    view->markedDirs = from->markedDirs;
    view->markedBytes = from->markedBytes;
}

void RereadDirView(DIRVIEW* view) {
    if (view->mode == VIEW_TREE) {
        TreeShowDrive(view, 1);
        RedisplayView(view);
        RefreshView(view->otherView);
        return;
    }
    if (view->mode != VIEW_FILES) return;
    DosError(FERR_DISABLEHARDERR);
    const APIRET rc = ListDirectory(view->path, LIST_ATTRIBUTE_MASK, view);
    DosError(FERR_ENABLEHARDERR);
    RedisplayView(view);
    NoteListing(view, rc);
}

void RefreshView(DIRVIEW* view) {
    WindUpOperation();
    ReadDirView(view);
    RedisplayView(view);
}

void RefreshBothViews() {
    WindUpOperation();
    ReadDirView(leftView);
    RedisplayView(leftView);
    ReadDirView(rightView);
    RedisplayView(rightView);
}

void RedisplayView(DIRVIEW* view) {
    if (view && view->pane && paneRedisplay) paneRedisplay(view->pane);
}

void RedisplayBothViews() {
    RedisplayView(leftView);
    RedisplayView(rightView);
}
