#pragma once
// The directory tree of the current drive: one flat array of entries in
// pre-order (every directory is followed directly by its whole subtree),
// loaded from the drive's tree-cache file or built by walking the drive, in
// the FAT layout (16-byte entries with the name inside) or the HPFS layout
// (7-byte entries that refer to names in a separate name area), and kept
// current when the program makes or removes a directory.
//
// All operations run on the main thread and work on the one `tree` record
// and the current drive.
#include "os2def.h"

struct DIRVIEW;

// The largest count a cache file can hold (16 bits), in both layouts.
constexpr ULONG TREE_CAPACITY = 65535;
// A scan records directories down to this level; deeper ones are left out.
constexpr ULONG TREE_MAX_SCAN_DEPTH = 40;
// Longest path (without drive letter) that a scan records, and the size of
// the scan path buffer.
constexpr ULONG TREE_MAX_SCAN_PATH = 260;
constexpr ULONG TREE_SCAN_PATH_SIZE = 261;
// The FAT layout keeps at most 12 characters of a name.
constexpr ULONG TREE_FAT_NAME_MAX = 12;
// Bytes of the HPFS name area in memory. The cache file can hold at most
// 65535 of them (its length field has 16 bits).
constexpr ULONG TREE_HPFS_NAME_AREA = 4 * 1024 * 1024;
constexpr ULONG TREE_HPFS_FILE_NAME_MAX = 65535;
// Bytes per entry in the cache files.
constexpr ULONG TREE_FAT_ENTRY_SIZE = 16;
constexpr ULONG TREE_HPFS_ENTRY_SIZE = 7;
// Layouts (TREESTATE variant).
constexpr ULONG TREE_VARIANT_FAT = 0;
constexpr ULONG TREE_VARIANT_HPFS = 1;
// DIRVIEW mode of a pane that shows the tree.
constexpr LONG TREE_VIEW_MODE = 3;
// Small trees (the root and at most three directories) are not cached.
constexpr LONG TREE_MIN_CACHED = 5;

// The 9 bytes at the start of both cache files. Integers little-endian:
// abCount holds N; abCheck the sum of bytes 0-6 in the FAT layout, the
// number of name-area bytes L in the HPFS layout.
struct TREEHEADER {
    CHAR achMagic[5];  // "TRXF" and its zero byte
    BYTE abCount[2];
    BYTE abCheck[2];
};
static_assert(sizeof(TREEHEADER) == 9);

// One directory in the FAT layout, identical in memory and in the file.
struct TREEENTRY {
    CHAR achName[13];  // zero-terminated, at most 12 characters; the root is "\"
    BYTE depth;        // 0 for the root, 1 for a directory in the root ...
    BYTE first;        // 1 when the entry has no earlier sibling
    BYTE more;         // 1 when the entry has a later sibling
};
static_assert(sizeof(TREEENTRY) == 16);

// One directory in the HPFS layout. The name reference is the distance in
// bytes from the start of the name area to the name's first character, as
// an unsigned 32-bit little-endian number, in memory as in the file (an
// address would not fit 4 bytes here); 0 means no name. Use
// HpfsTreeEntryName to reach the name.
struct HPFSTREEENTRY {
    BYTE abName[4];
    BYTE depth;
    BYTE first;
    BYTE more;
};
static_assert(sizeof(HPFSTREEENTRY) == 7);

// The one tree of the program, created zeroed.
struct TREESTATE {
    ULONG drive;                         // drive of the loaded tree, 1 for A
    ULONG variant;                       // TREE_VARIANT_FAT or TREE_VARIANT_HPFS
    TREEHEADER header;                   // as last read or written; its count runs during a scan
    TREEENTRY* fatBlock;                 // TREE_CAPACITY entries and room for the body checksum
    HPFSTREEENTRY* hpfsBlock;            // TREE_CAPACITY entries
    PCHAR nameArea;                      // TREE_HPFS_NAME_AREA bytes of name records
    PCHAR nameCursor;                    // first free byte of the name area
    ULONG entrySize;                     // TREE_FAT_ENTRY_SIZE or TREE_HPFS_ENTRY_SIZE
    ULONG capacity;                      // TREE_CAPACITY
    LONG cursor;                         // the selected entry
    LONG count;                          // valid entries; 0 means there is no tree
    CHAR scanPath[TREE_SCAN_PATH_SIZE];  // directory being walked, "\" for the root
    ULONG dirty;                         // 1 after a scan until the cache file is written
    PCSZ cacheFileName;                  // "\treeinfo.trx" or "\trxtree\treeinfo.trx"
    PCSZ hpfsCacheFileName;              // "\hpfstree.trx" or "\trxtree\hpfstree.trx"
    LONG pathChain[256];                 // scratch of TreePathOf, one slot per level
};

extern TREESTATE tree;

// The cache file names, relative to the current drive.
inline constexpr char TREE_FAT_FILE[] = "\\treeinfo.trx";
inline constexpr char TREE_FAT_FILE_SUB[] = "\\trxtree\\treeinfo.trx";
inline constexpr char TREE_HPFS_FILE[] = "\\hpfstree.trx";
inline constexpr char TREE_HPFS_FILE_SUB[] = "\\trxtree\\hpfstree.trx";
inline constexpr char TREE_CACHE_DIR[] = "\\trxtree";

// ---------------------------------------------------------------------------
// Showing the tree (both layouts)
// ---------------------------------------------------------------------------

// The Scanning window that a scan shows: the windows above the tree hand it
// over at start-up. Update answers 0 when the user cancelled; until the
// hand-over a scan shows nothing and runs to its end.
void TreeSetScanDisplay(void (*open)(), ULONG (*update)(PCSZ path), void (*close)());

// Chooses the layout by the current drive's file system and loads or scans
// its tree (rescan 1 forces a scan). Callers fill the pane from `tree`.
LONG TreeShowDrive(DIRVIEW* view, LONG rescan);

// Name, depth and link flags of entry i in the layout of `tree.variant`
// ("" and 0 for an index outside the tree).
PCSZ TreeEntryName(LONG i);
LONG TreeEntryDepth(LONG i);
LONG TreeEntryFirst(LONG i);
LONG TreeEntryMore(LONG i);

// Writes the full path of the entry under the cursor ("C:\" for the root,
// "C:\OS2\SYSTEM" ...) into dest (at least 264 bytes) and returns its depth.
// Serves both layouts.
LONG TreePathOf(PSZ dest);
// The same for any entry, without moving the cursor.
LONG TreePathOfEntry(LONG index, PSZ dest);

// ---------------------------------------------------------------------------
// FAT layout
// ---------------------------------------------------------------------------

// 1 tree in memory (cursor on the current directory unless a scan was
// cancelled), 0 or -1 none.
LONG TreeLoadOrScan(DIRVIEW* view, LONG rescan);
// 1 loaded, 0 no usable file, -1 the file cannot be opened or read.
LONG TreeLoadCache();
// 1 walked completely, 2 cancelled, -1 more than the capacity was needed.
LONG TreeScanDrive();
// Result of the last file call.
LONG TreeSaveCache();
// path: "OS2\SYSTEM" (no drive, no leading backslash); its backslashes are
// overwritten with zero bytes. Index of the match, 0 for "", -1 none.
// Names compare without regard to case.
LONG TreeFindPath(PSZ path);
// The index of a full path ("C:\\OS2\\SYSTEM", "C:\\") in the tree in memory,
// in its layout; -1 when it holds none.
LONG TreeFindFullPath(PCSZ fullPath);
// 1 current directory found (cursor on it), 0 not (cursor 0), -1 cannot ask.
LONG TreeLocateCurrent();
// Nearest entry of that depth from start (start itself included) in the
// direction of step (+1 or -1), among indices 1 to count - 1; -1 none.
LONG TreeFindDepth(LONG start, LONG depth, LONG step);
// The new entry becomes the parent's first child: parent + 1, or -1.
LONG TreeInsertChild(LONG parent, PCSZ name);
// 0, or -1 for index 0 or an index not below the count.
LONG TreeRemoveEntry(LONG index);
void TreeComputeLinks();
// Sum of the bytes, each unsigned, modulo 65536.
USHORT TreeChecksum(const void* data, ULONG cb);

// ---------------------------------------------------------------------------
// HPFS layout: the same operations on 7-byte entries and the name area
// ---------------------------------------------------------------------------
LONG HpfsTreeLoadOrScan(DIRVIEW* view, LONG rescan);
LONG HpfsTreeLoadCache();
LONG HpfsTreeScanDrive();
LONG HpfsTreeSaveCache();
LONG HpfsTreeFindPath(PSZ path);
LONG HpfsTreeLocateCurrent();
LONG HpfsTreeFindDepth(LONG start, LONG depth, LONG step);
LONG HpfsTreeInsertChild(LONG parent, PCSZ name);
LONG HpfsTreeRemoveEntry(LONG index);
void HpfsTreeComputeLinks();
// Appends a name record (tag 1, length + 1 modulo 256, the characters, a
// zero byte) and answers the name's reference (offset of its first
// character), or 0 when the name area is full.
ULONG HpfsTreeAddName(PCSZ name);
// The name behind entry i's reference ("" when it has none).
PCSZ HpfsTreeEntryName(LONG i);

// ---------------------------------------------------------------------------
// Upkeep after the program made or removed a directory (called by FsMakeDir
// and FsRemoveDir after success, with the path they were given). Only the
// current drive's own tree, in its own layout, is changed and written.
// ---------------------------------------------------------------------------
// Hands TreeDirectoryAdded and TreeDirectoryRemoved to the file-system
// calls as their directory hooks (at start-up).
void TreeStartUpkeep();
LONG TreeDirectoryAdded(PCSZ path);
LONG TreeDirectoryRemoved(PCSZ path);
LONG HpfsTreeDirectoryAdded(PCSZ path);
LONG HpfsTreeDirectoryRemoved(PCSZ path);
// 1 when the left or the right pane shows the tree.
LONG TreeShownInPane();
