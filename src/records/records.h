#pragma once
// The records every room reads: the pane records (PANE, DIRVIEW,
// FILEENTRY), the process-wide records and the memory pool that holds both
// DIRVIEWs.
//
// Each pane has one static PANE and one DIRVIEW carved out of the memory
// pool at start-up. A DIRVIEW owns three fixed arrays, carved once and
// reused by every read: the entry store (FILEENTRY records in the order the
// file system returned them), the index array (pointers into the entry
// store in display order, ended by a null slot) and the name heap.
#include "os2def.h"
#include "settings/config.h"

struct PANE;
struct DIRVIEW;

// ---------------------------------------------------------------------------
// Capacities of one pane's listing
// ---------------------------------------------------------------------------
constexpr ULONG DIRVIEW_MAX_ENTRIES = 65536;            // FILEENTRY records in the entry store
constexpr ULONG DIRVIEW_INDEX_SLOTS = 65537;            // index slots: every entry plus the null end
constexpr ULONG DIRVIEW_HEAP_BYTES = 4u * 1024 * 1024;  // bytes of the name heap
// A name costs its length plus three bytes of heap: status byte, length
// byte and NUL.
constexpr ULONG NAME_HEAP_OVERHEAD = 3;

// ---------------------------------------------------------------------------
// FILEENTRY: one listed entry
// ---------------------------------------------------------------------------

// The size field holds the byte size of a file, or a marker for a
// directory; bit 62 tells a hidden or system entry. Sizes are 64-bit, and a
// file's byte size never reaches bit 62, so no file is ever taken for a
// directory because of its size.
constexpr ULONGLONG SIZE_DIRECTORY = 0xBFFF000000000000ull;   // a directory's size field
constexpr ULONGLONG SIZE_HIDDEN = 0x4000000000000000ull;      // hidden or system entry
constexpr ULONGLONG SIZE_BYTES_MASK = 0x3FFFFFFFFFFFFFFFull;  // the byte size of a file

struct FILEENTRY {
    char* name;        // NUL-terminated name in the name heap
    ULONGLONG size;    // byte size, or SIZE_DIRECTORY; SIZE_HIDDEN added for hidden/system
    USHORT date;       // last write, packed: bits 0-4 day, 5-8 month, 9-15 years since 1980
    USHORT time;       // last write, packed: bits 0-4 seconds/2, 5-10 minutes, 11-15 hours
    ULONG attributes;  // FILE_* bits as the file system gave them
    ULONG marked;      // 1 when marked for an operation
};

// An entry is a directory exactly when its size field carries the
// directory marker (a hidden directory reads SIZE_DIRECTORY | SIZE_HIDDEN).
inline bool EntryIsDirectory(const FILEENTRY* entry) {
    return (entry->size & SIZE_DIRECTORY) == SIZE_DIRECTORY;
}
inline bool EntryIsHidden(const FILEENTRY* entry) {
    return (entry->size & SIZE_HIDDEN) != 0;
}
// The byte size of a file (0 for a directory).
inline ULONGLONG EntryByteSize(const FILEENTRY* entry) {
    return EntryIsDirectory(entry) ? 0 : (entry->size & SIZE_BYTES_MASK);
}
// The year of the last write as every date the program shows it: two
// digits, the year within its century (1993 -> 93, 2027 -> 27), so that the
// years since 2000 fit the date column as those before did.
inline unsigned EntryShortYear(const FILEENTRY* entry) {
    return (1980u + ((entry->date >> 9) & 0x7Fu)) % 100u;
}

// ---------------------------------------------------------------------------
// DIRVIEW: what one pane lists
// ---------------------------------------------------------------------------
constexpr LONG SORT_BY_NAME = 0;
constexpr LONG SORT_BY_EXTENSION = 1;
constexpr LONG SORT_BY_DATE = 2;
constexpr LONG SORT_BY_SIZE = 3;

constexpr ULONG DIRVIEW_PATH_BYTES = 264;
constexpr ULONG CURSOR_NAME_BYTES = 256;
constexpr ULONG VOLUME_LABEL_BYTES = 12;
constexpr ULONG FILE_SYSTEM_BYTES = 20;
constexpr ULONG FILTER_TEXT_BYTES = 256;

struct DIRVIEW {
    DIRVIEW* otherView;                  // the other pane's DIRVIEW
    LONG mode;                           // VIEW_FILES or VIEW_TREE
    LONG sortOrder;                      // SORT_BY_*
    char path[DIRVIEW_PATH_BYTES];       // current directory: full, upper case, "C:\" at a root
    FILEENTRY** indexArray;              // DIRVIEW_INDEX_SLOTS slots in display order, slot count null
    FILEENTRY* entryStore;               // DIRVIEW_MAX_ENTRIES records
    char* nameHeap;                      // DIRVIEW_HEAP_BYTES bytes of names
    char* heapCursor;                    // first free byte of the name heap
    LONG count;                          // entries listed
    LONG cursor;                         // index slot of the entry under the cursor
    char cursorName[CURSOR_NAME_BYTES];  // copy of the cursor entry's name, survives a re-read
    LONG markedFiles;
    LONG markedDirs;
    ULONGLONG markedBytes;  // sum of the byte sizes of the marked files
    ULONGLONG totalBytes;   // sum of the byte sizes of all listed files
    ULONGLONG driveFree;    // free bytes on the path's drive
    ULONGLONG driveTotal;
    ULONGLONG driveUsed;
    char volumeLabel[VOLUME_LABEL_BYTES];  // at most 11 characters
    char fileSystem[FILE_SYSTEM_BYTES];    // "FAT", "HPFS", at most 11 characters
    LONG filterMode;                       // FILTER_*
    char filterText[FILTER_TEXT_BYTES];    // custom pattern, default "*.*"
    PANE* pane;                            // the PANE that shows this DIRVIEW
};

// The FILEENTRY under the cursor, or null when nothing is listed.
inline FILEENTRY* CurrentEntry(const DIRVIEW* view) {
    if (view->count <= 0 || view->cursor < 0 || view->cursor >= view->count) return nullptr;
    return view->indexArray[view->cursor];
}

// ---------------------------------------------------------------------------
// PANE: the windows and interaction state of one pane
// ---------------------------------------------------------------------------
constexpr USHORT LEFT_PANE_ID = 257;
constexpr USHORT RIGHT_PANE_ID = 271;
// Child window ids relative to the pane id.
constexpr USHORT PANE_LIST_OFFSET = 0;
constexpr USHORT PANE_STATUS_OFFSET = 1;
constexpr USHORT PANE_DRIVEBOX_OFFSET = 2;  // also the summary line
constexpr USHORT PANE_POPUP_OFFSET = 5;

constexpr ULONG QUICK_SEARCH_BYTES = 100;

struct PANE {
    HWND frame;        // the pane's frame window
    HWND client;       // its client (class TarvinDrvWin); window word 0 points to this PANE
    HWND list;         // owner-drawn list box; id = pane id
    HWND driveBox;     // drop-down list of drives; id = pane id + 2
    HWND statusLine;   // bottom line, first user-interface style only; id = pane id + 1
    HWND summaryLine;  // top line shown instead of the drive box in summary-line mode
    HWND infoDialog;   // open drive information dialog, or 0
    PANE* otherPane;
    LONG clientLeft;  // client rectangle of the last layout
    LONG clientBottom;
    LONG clientRight;
    LONG clientTop;
    ULONG details;      // DETAIL_* bits
    ULONG summaryMode;  // 1 while the other pane shows the tree
    USHORT paneId;      // LEFT_PANE_ID or RIGHT_PANE_ID
    LONG visibleRows;   // whole rows that fit in the list window
    LONG rowHeight;     // pixels per row
    LONG rowRemainder;  // pixels left below the last whole row
    ULONG sweepActive;  // 1 during a mouse selection sweep
    ULONG sweepMark;    // mark state the sweep applies
    ULONG quickSearchActive;
    char quickSearchText[QUICK_SEARCH_BYTES];  // typed prefix, at most 99 characters
    LONG quickSearchStart;                     // list index where the quick search started
    LONG quickSearchMatch;                     // list index of the current match
    HWND quickSearchPopup;                     // popup showing the prefix (id = pane id + 5), or 0
    LONG dropTargetRow;                        // list index with drop-target emphasis
    ULONG dropEmphasis;                        // 1 while drop-target emphasis is drawn
    DIRVIEW* dirview;
};

// ---------------------------------------------------------------------------
// Process-wide records (defined once, in pane_records.cpp)
// ---------------------------------------------------------------------------
extern HAB anchorBlock;  // of the main thread, from WinInitialize
extern HWND mainFrame;   // the main frame window
extern HWND mainClient;  // its client: parent of both pane frames and the buttons
extern HWND mainMenu;    // the frame's current menu
extern PANE leftPane;
extern PANE rightPane;
extern DIRVIEW* leftView;  // carved from the memory pool at start-up
extern DIRVIEW* rightView;
extern PANE* activePane;       // the pane with the input focus; initially the left pane
extern PANE* inactivePane;     // the other one
extern HPOINTER arrowPointer;  // system arrow pointer
extern HPOINTER sizePointer;   // system west-east sizing pointer
// The client of the active pane, 0 while there is none: the owner of a
// message box when no progress window is open (handed to the boxes at
// start-up).
HWND ActivePaneClient();

constexpr ULONG FUNCTION_KEY_BUTTONS = 10;  // ids 900 to 909
extern HWND functionKeyButtons[FUNCTION_KEY_BUTTONS];
extern ULONG functionKeyButtonsShown;

constexpr ULONG PROGRAM_DIRECTORY_BYTES = 262;
extern char programDirectory[PROGRAM_DIRECTORY_BYTES];  // directory of the program file

// Drive table: one entry per letter A to Z (index 0 = A).
constexpr ULONG DRIVE_UNPROBED = 0;
constexpr ULONG DRIVE_MISSING = 10;
constexpr ULONG DRIVE_EXCLUDED = 12;  // named by /X: never probed, current directory never asked
constexpr ULONG DRIVE_PRESENT = 13;
constexpr ULONG DRIVE_COUNT = 26;
extern ULONG driveTable[DRIVE_COUNT];

// ---------------------------------------------------------------------------
// The memory pool: both DIRVIEWs and their arrays, carved once
// ---------------------------------------------------------------------------
constexpr ULONG PoolRound(size_t cb) {
    return static_cast<ULONG>((cb + 7) & ~static_cast<size_t>(7));
}
constexpr ULONG MEMORY_POOL_BYTES =
    2 * (PoolRound(sizeof(DIRVIEW)) + PoolRound(sizeof(FILEENTRY*) * DIRVIEW_INDEX_SLOTS) +
         PoolRound(sizeof(FILEENTRY) * DIRVIEW_MAX_ENTRIES) + PoolRound(DIRVIEW_HEAP_BYTES));

// Allocates the pool and carves, in this order, the left and right DIRVIEW,
// their index arrays, entry stores and name heaps; links the other-view
// pointers and sets the heap cursors. Sets leftView and rightView. Answers
// 0, or the return code of the failing memory service.
APIRET SetUpMemoryPool();
