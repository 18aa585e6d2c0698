// The pane records and the process-wide records, and the memory pool that
// holds both DIRVIEWs with their arrays for the whole run.
#include "records/records.h"
#include "dos/dos.h"

HAB anchorBlock;
HWND mainFrame;
HWND mainClient;
HWND mainMenu;
PANE leftPane;
PANE rightPane;
DIRVIEW* leftView;
DIRVIEW* rightView;
PANE* activePane;
PANE* inactivePane;
HPOINTER arrowPointer;
HPOINTER sizePointer;
HWND functionKeyButtons[FUNCTION_KEY_BUTTONS];
ULONG functionKeyButtonsShown;
char programDirectory[PROGRAM_DIRECTORY_BYTES];
ULONG driveTable[DRIVE_COUNT];

HWND ActivePaneClient() {
    return activePane ? activePane->client : NULLHANDLE;
}

namespace {

// The pool lives for the whole run; a second set-up (tests start the
// program more than once in one process) reuses it, cleared.
PVOID memoryPool;

}  // namespace

APIRET SetUpMemoryPool() {
    APIRET rc;
    if (memoryPool) {
        DosSubUnsetMem(memoryPool);
        DosFreeMem(memoryPool);
        memoryPool = nullptr;
    }
    PVOID pool = nullptr;
    rc = DosAllocMem(&pool, MEMORY_POOL_BYTES, PAG_COMMIT | PAG_READ | PAG_WRITE);
    if (rc != NO_ERROR) return rc;
    rc = DosSubSetMem(pool, DOSSUB_INIT, MEMORY_POOL_BYTES);
    if (rc != NO_ERROR) {
        DosFreeMem(pool);
        return rc;
    }
    memoryPool = pool;

    PVOID left = nullptr, right = nullptr, leftIndex = nullptr, rightIndex = nullptr;
    PVOID leftStore = nullptr, rightStore = nullptr, leftHeap = nullptr, rightHeap = nullptr;
    const ULONG indexBytes = static_cast<ULONG>(sizeof(FILEENTRY*) * DIRVIEW_INDEX_SLOTS);
    const ULONG storeBytes = static_cast<ULONG>(sizeof(FILEENTRY) * DIRVIEW_MAX_ENTRIES);
    if ((rc = DosSubAllocMem(pool, &left, sizeof(DIRVIEW))) != NO_ERROR ||
        (rc = DosSubAllocMem(pool, &right, sizeof(DIRVIEW))) != NO_ERROR ||
        (rc = DosSubAllocMem(pool, &leftIndex, indexBytes)) != NO_ERROR ||
        (rc = DosSubAllocMem(pool, &rightIndex, indexBytes)) != NO_ERROR ||
        (rc = DosSubAllocMem(pool, &leftStore, storeBytes)) != NO_ERROR ||
        (rc = DosSubAllocMem(pool, &rightStore, storeBytes)) != NO_ERROR ||
        (rc = DosSubAllocMem(pool, &leftHeap, DIRVIEW_HEAP_BYTES)) != NO_ERROR ||
        (rc = DosSubAllocMem(pool, &rightHeap, DIRVIEW_HEAP_BYTES)) != NO_ERROR)
        return rc;

    // Committed memory reads as zero: every field starts at 0.
    leftView = static_cast<DIRVIEW*>(left);
    rightView = static_cast<DIRVIEW*>(right);
    leftView->indexArray = static_cast<FILEENTRY**>(leftIndex);
    rightView->indexArray = static_cast<FILEENTRY**>(rightIndex);
    leftView->entryStore = static_cast<FILEENTRY*>(leftStore);
    rightView->entryStore = static_cast<FILEENTRY*>(rightStore);
    leftView->nameHeap = static_cast<char*>(leftHeap);
    rightView->nameHeap = static_cast<char*>(rightHeap);
    leftView->heapCursor = leftView->nameHeap;
    rightView->heapCursor = rightView->nameHeap;
    leftView->otherView = rightView;
    rightView->otherView = leftView;
    return NO_ERROR;
}
