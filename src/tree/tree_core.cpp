// The walks over the entry array that both layouts share: lookups by path
// and depth, the link flags, the path of an entry, inserting and removing,
// locating the current directory, and the choice between cache and scan.
#include <cstddef>
#include <cstring>

#include "records/records.h"
#include "dos/dos.h"
#include "pathutil/pathutil.h"
#include "tree/tree_internal.h"

TREESTATE tree;
bool treeSaving;

BYTE* TreeLinkBytes(ULONG variant, LONG i) {
    if (variant == TREE_VARIANT_HPFS) return &tree.hpfsBlock[i].depth;
    return &tree.fatBlock[i].depth;
}

PCSZ TreeNameIn(ULONG variant, LONG i) {
    if (variant == TREE_VARIANT_HPFS) return HpfsTreeEntryName(i);
    return tree.fatBlock[i].achName;
}

static bool TreeIndexValid(ULONG variant, LONG i) {
    if (i < 0 || i >= tree.count) return false;
    return variant == TREE_VARIANT_HPFS ? tree.hpfsBlock != nullptr : tree.fatBlock != nullptr;
}

PCSZ TreeEntryName(LONG i) {
    return TreeIndexValid(tree.variant, i) ? TreeNameIn(tree.variant, i) : "";
}
LONG TreeEntryDepth(LONG i) {
    return TreeIndexValid(tree.variant, i) ? TreeLinkBytes(tree.variant, i)[0] : 0;
}
LONG TreeEntryFirst(LONG i) {
    return TreeIndexValid(tree.variant, i) ? TreeLinkBytes(tree.variant, i)[1] : 0;
}
LONG TreeEntryMore(LONG i) {
    return TreeIndexValid(tree.variant, i) ? TreeLinkBytes(tree.variant, i)[2] : 0;
}

USHORT TreeChecksum(const void* data, ULONG cb) {
    const BYTE* p = static_cast<const BYTE*>(data);
    ULONG sum = 0;
    for (ULONG k = 0; k < cb; ++k) sum += p[k];
    return static_cast<USHORT>(sum & 0xFFFF);
}

bool TreeDepthsSound(ULONG variant, LONG n) {
    if (n < 1 || TreeLinkBytes(variant, 0)[0] != 0) return false;
    ULONG previous = 0;
    for (LONG i = 1; i < n; ++i) {
        ULONG depth = TreeLinkBytes(variant, i)[0];
        if (depth < 1 || depth > previous + 1) return false;
        previous = depth;
    }
    return true;
}

bool TreeNameSound(LONG i, PCSZ name) {
    if (i == 0) return name[0] == '\0' || std::strcmp(name, "\\") == 0;
    if (name[0] == '\0' || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    for (const char* p = name; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F || c == '\\' || c == '/') return false;
    }
    return true;
}

LONG TreeFindPathIn(ULONG variant, PSZ path) {
    if (path == nullptr || *path == '\0') return 0;
    LONG i = 0;
    LONG level = 0;
    char* component = path;
    while (component != nullptr) {
        char* next = std::strchr(component, '\\');
        if (next != nullptr) *next++ = '\0';
        ++level;
        // The match for this level is a child of entry i: the entries after
        // it of depth `level`, up to the first shallower one.
        ++i;
        if (i >= tree.count || TreeLinkBytes(variant, i)[0] < level) return -1;
        for (;; ++i) {
            if (i >= tree.count) return -1;
            LONG depth = TreeLinkBytes(variant, i)[0];
            if (depth < level) return -1;
            if (depth == level && CollateCompare(TreeNameIn(variant, i), component) == 0) break;
        }
        component = next;
    }
    return i;
}

LONG TreeFindDepthIn(ULONG variant, LONG start, LONG depth, LONG step) {
    if (step != 1 && step != -1) return -1;
    for (LONG i = start; i >= 1 && i < tree.count; i += step) {
        if (TreeLinkBytes(variant, i)[0] == depth) return i;
    }
    return -1;
}

void TreeComputeLinksIn(ULONG variant) {
    if (tree.count <= 0) return;
    BYTE* root = TreeLinkBytes(variant, 0);
    root[1] = 1;
    root[2] = 0;
    // lastAt[d]: the latest entry of depth d since the last entry shallower
    // than d, or -1. One pass instead of a walk in both directions per entry.
    LONG lastAt[257];
    for (LONG& slot : lastAt) slot = -1;
    LONG top = 0;
    for (LONG i = 1; i < tree.count; ++i) {
        BYTE* links = TreeLinkBytes(variant, i);
        LONG depth = links[0];
        for (LONG d = depth + 1; d <= top; ++d) lastAt[d] = -1;
        LONG sibling = lastAt[depth];
        links[1] = sibling < 0 ? 1 : 0;
        links[2] = 0;
        if (sibling >= 0) TreeLinkBytes(variant, sibling)[2] = 1;
        lastAt[depth] = i;
        top = depth;
    }
}

LONG TreeLocateCurrentIn(ULONG variant) {
    CHAR current[CURRENT_DIR_BYTES];
    ULONG cb = sizeof current;
    if (DosQueryCurrentDir(tree.drive, reinterpret_cast<PBYTE>(current), &cb) != NO_ERROR) return -1;
    LONG index = TreeFindPathIn(variant, current);
    if (index < 0) {
        tree.cursor = 0;
        return 0;
    }
    tree.cursor = index;
    return 1;
}

LONG TreeOpenChildSlot(ULONG variant, LONG parent) {
    if (parent < 0 || parent >= tree.count) return -1;
    if (parent >= static_cast<LONG>(tree.capacity) - 2 || tree.count >= static_cast<LONG>(tree.capacity))
        return -1;
    LONG depth = TreeLinkBytes(variant, parent)[0];
    if (depth >= 255) return -1;
    ULONG size = variant == TREE_VARIANT_HPFS ? sizeof(HPFSTREEENTRY) : sizeof(TREEENTRY);
    BYTE* block = variant == TREE_VARIANT_HPFS ? reinterpret_cast<BYTE*>(tree.hpfsBlock)
                                               : reinterpret_cast<BYTE*>(tree.fatBlock);
    std::memmove(block + (parent + 2) * size, block + (parent + 1) * size, (tree.count - parent - 1) * size);
    std::memset(block + (parent + 1) * size, 0, size);
    TreeLinkBytes(variant, parent + 1)[0] = static_cast<BYTE>(depth + 1);
    ++tree.count;
    TreeSetHeaderCount(tree.count);
    // The cursor stays on the directory it was on.
    if (tree.cursor > parent) ++tree.cursor;
    return parent + 1;
}

LONG TreeRemoveRangeIn(ULONG variant, LONG index, LONG n) {
    if (index <= 0 || n < 1 || index + n > tree.count) return -1;
    ULONG size = variant == TREE_VARIANT_HPFS ? sizeof(HPFSTREEENTRY) : sizeof(TREEENTRY);
    BYTE* block = variant == TREE_VARIANT_HPFS ? reinterpret_cast<BYTE*>(tree.hpfsBlock)
                                               : reinterpret_cast<BYTE*>(tree.fatBlock);
    std::memmove(block + index * size, block + (index + n) * size, (tree.count - index - n) * size);
    tree.count -= n;
    TreeSetHeaderCount(tree.count);
    // The cursor stays on its directory, or falls to the entry before the
    // removed ones.
    if (tree.cursor >= index + n) {
        tree.cursor -= n;
    } else if (tree.cursor >= index) {
        tree.cursor = index - 1;
    }
    TreeComputeLinksIn(variant);
    return 0;
}

LONG TreeRemoveEntryIn(ULONG variant, LONG index) {
    return TreeRemoveRangeIn(variant, index, 1);
}

LONG TreePathOfEntry(LONG index, PSZ dest) {
    ULONG drive = tree.drive;
    if (drive < 1 || drive > 26) {
        ULONG logical = 0;
        if (DosQueryCurrentDisk(&drive, &logical) != NO_ERROR || drive < 1 || drive > 26) drive = 3;
    }
    dest[0] = static_cast<char>('A' + drive - 1);
    dest[1] = ':';
    dest[2] = '\\';
    dest[3] = '\0';
    if (!TreeIndexValid(tree.variant, index)) return 0;
    LONG depth = TreeLinkBytes(tree.variant, index)[0];
    tree.pathChain[depth] = index;
    for (LONG level = depth - 1; level >= 1; --level) {
        tree.pathChain[level] = TreeFindDepthIn(tree.variant, tree.pathChain[level + 1], level, -1);
        if (tree.pathChain[level] < 0) tree.pathChain[level] = tree.pathChain[level + 1];
    }
    // Pieces that no longer fit the 264-byte buffer are left off, so the
    // path names the deepest ancestor that fits.
    size_t length = 3;
    for (LONG level = 1; level <= depth; ++level) {
        PCSZ name = TreeNameIn(tree.variant, tree.pathChain[level]);
        size_t piece = std::strlen(name);
        size_t separator = level > 1 ? 1 : 0;
        if (length + separator + piece > PATH_BUFFER_BYTES - 1) break;
        if (separator) dest[length++] = '\\';
        std::memcpy(dest + length, name, piece);
        length += piece;
        dest[length] = '\0';
    }
    return depth;
}

LONG TreePathOf(PSZ dest) {
    return TreePathOfEntry(tree.cursor, dest);
}

// Public FAT forms of the shared walks.
LONG TreeFindPath(PSZ path) {
    return TreeFindPathIn(TREE_VARIANT_FAT, path);
}
LONG TreeFindFullPath(PCSZ fullPath) {
    PCSZ rest = fullPath;
    if (rest[0] && rest[1] == ':') rest += 2;
    if (*rest == '\\') ++rest;
    char path[DIRVIEW_PATH_BYTES];
    CopyText(path, rest, sizeof path);
    return TreeFindPathIn(tree.variant, path);
}
LONG TreeFindDepth(LONG start, LONG depth, LONG step) {
    return TreeFindDepthIn(TREE_VARIANT_FAT, start, depth, step);
}
void TreeComputeLinks() {
    TreeComputeLinksIn(TREE_VARIANT_FAT);
}
LONG TreeLocateCurrent() {
    return TreeLocateCurrentIn(TREE_VARIANT_FAT);
}
LONG TreeRemoveEntry(LONG index) {
    return TreeRemoveEntryIn(TREE_VARIANT_FAT, index);
}

// Public HPFS forms.
LONG HpfsTreeFindPath(PSZ path) {
    return TreeFindPathIn(TREE_VARIANT_HPFS, path);
}
LONG HpfsTreeFindDepth(LONG start, LONG depth, LONG step) {
    return TreeFindDepthIn(TREE_VARIANT_HPFS, start, depth, step);
}
void HpfsTreeComputeLinks() {
    TreeComputeLinksIn(TREE_VARIANT_HPFS);
}
LONG HpfsTreeLocateCurrent() {
    return TreeLocateCurrentIn(TREE_VARIANT_HPFS);
}
LONG HpfsTreeRemoveEntry(LONG index) {
    return TreeRemoveEntryIn(TREE_VARIANT_HPFS, index);
}

static LONG TreeLoadIn(ULONG variant) {
    return variant == TREE_VARIANT_HPFS ? HpfsTreeLoadCache() : TreeLoadCache();
}
static LONG TreeScanIn(ULONG variant) {
    return variant == TREE_VARIANT_HPFS ? HpfsTreeScanDrive() : TreeScanDrive();
}

// A scan that did not complete leaves a partial walk in the entry block:
// the tree of the cache file (or none) takes its place, and the cursor is
// not located again. Answers the scan's result; *after is what the caller
// returns when that is not 1 (the load's result after a cancel, else -1).
static LONG TreeScanOrReload(ULONG variant, LONG* after) {
    LONG r = TreeScanIn(variant);
    if (r == 1) return 1;
    LONG reloaded = TreeLoadIn(variant);
    if (reloaded != 1) tree.count = 0;
    tree.cursor = 0;
    *after = r == 2 ? reloaded : -1;
    return r;
}

// Puts the cursor on the deepest entry on the way to the current directory
// (the root when none). Answers true when the rest of the way is out of a
// scan's reach, so that scanning again would not find it either: the way
// goes through a link (recorded, never entered), a name the scan leaves out
// (a dot name, or in the FAT layout one longer than an entry holds), or
// beyond the scan's depth or path length.
static bool TreeLocateNearestIn(ULONG variant) {
    tree.cursor = 0;
    CHAR current[CURRENT_DIR_BYTES];
    ULONG cb = sizeof current;
    if (DosQueryCurrentDir(tree.drive, reinterpret_cast<PBYTE>(current), &cb) != NO_ERROR) return true;
    LONG found = 0;
    LONG level = 0;
    char* component = current;
    while (*component != '\0') {
        char* next = std::strchr(component, '\\');
        if (next != nullptr) *next = '\0';
        LONG match = -1;
        for (LONG i = found + 1; i < tree.count; ++i) {
            LONG depth = TreeLinkBytes(variant, i)[0];
            if (depth <= level) break;
            if (depth == level + 1 && CollateCompare(TreeNameIn(variant, i), component) == 0) {
                match = i;
                break;
            }
        }
        if (match < 0) break;
        found = match;
        ++level;
        if (next == nullptr) {
            component += std::strlen(component);
            break;
        }
        component = next + 1;
    }
    tree.cursor = found;
    if (*component == '\0') return true;
    size_t length = std::strlen(component);
    size_t pathLength = static_cast<size_t>(component - current) + 1 + length;  // with the leading backslash
    if (level + 1 > static_cast<LONG>(TREE_MAX_SCAN_DEPTH) || pathLength > TREE_MAX_SCAN_PATH) return true;
    if (component[0] == '.' || (variant == TREE_VARIANT_FAT && length > TREE_FAT_NAME_MAX)) return true;
    if (found == 0) return false;
    char path[264];
    TreePathOfEntry(found, path);
    FILESTATUS3 status;
    return DosQueryPathInfo(path, FIL_STANDARD, &status, sizeof status) == NO_ERROR &&
           (status.attrFile & FILE_LINK) != 0;
}

LONG TreeLoadOrScanIn(ULONG variant, LONG rescan) {
    LONG after = -1;
    bool scanned = false;
    LONG r = TreeLoadIn(variant);
    if (r == 0 || rescan == 1) {
        if (TreeScanOrReload(variant, &after) != 1) return after;
        scanned = true;
        r = 1;
    }
    if (r == 1) {
        r = TreeLocateCurrentIn(variant);
        if (r == 0) {
            // Not in the tree. A loaded tree may be out of date: one scan,
            // unless the directory lies where no scan reaches. After that
            // the tree is kept (and saved), with the cursor on the nearest
            // ancestor it holds: scanning on every showing would find no
            // more.
            if (!TreeLocateNearestIn(variant) && !scanned) {
                if (TreeScanOrReload(variant, &after) != 1) return after;
                r = TreeLocateCurrentIn(variant);
                if (r == 0) TreeLocateNearestIn(variant);
            }
            if (r == 0) r = 1;
        }
    }
    if (r == 1 && tree.dirty) {
        if (variant == TREE_VARIANT_HPFS) {
            HpfsTreeSaveCache();
        } else {
            TreeSaveCache();
        }
    }
    return r;
}

LONG TreeLoadOrScan(DIRVIEW*, LONG rescan) {
    return TreeLoadOrScanIn(TREE_VARIANT_FAT, rescan);
}
LONG HpfsTreeLoadOrScan(DIRVIEW*, LONG rescan) {
    return TreeLoadOrScanIn(TREE_VARIANT_HPFS, rescan);
}

// The file system of a drive ("FAT", "HPFS" ...) as DosQueryFSAttach names
// it: the driver's name follows the device name and its zero byte.
static APIRET TreeQueryFileSystem(ULONG drive, char* name, ULONG cbName) {
    char device[3] = {static_cast<char>('A' + drive - 1), ':', '\0'};
    alignas(FSQBUFFER2) BYTE buffer[261];
    ULONG cb = sizeof buffer;
    name[0] = '\0';
    APIRET rc = DosQueryFSAttach(device, 0, FSAIL_QUERYNAME, reinterpret_cast<PFSQBUFFER2>(buffer), &cb);
    if (rc != NO_ERROR) return rc;
    const FSQBUFFER2* info = reinterpret_cast<const FSQBUFFER2*>(buffer);
    size_t start = offsetof(FSQBUFFER2, szName) + info->cbName + 1;
    size_t k = 0;
    while (start + k < cb && start + k < sizeof buffer && buffer[start + k] != 0 && k + 1 < cbName) {
        name[k] = static_cast<char>(buffer[start + k]);
        ++k;
    }
    name[k] = '\0';
    return NO_ERROR;
}

ULONG TreeVariantOfDrive(ULONG drive) {
    char name[32];
    if (TreeQueryFileSystem(drive, name, sizeof name) != NO_ERROR) return TREE_VARIANT_FAT;
    return std::strcmp(name, "HPFS") == 0 ? TREE_VARIANT_HPFS : TREE_VARIANT_FAT;
}

// The current drive's tree, as the current drive and directory stand.
static LONG ShowCurrentDriveTree(DIRVIEW* view, LONG rescan) {
    ULONG drive = 0;
    ULONG logical = 0;
    DosQueryCurrentDisk(&drive, &logical);
    tree.drive = drive;
    char name[32];
    APIRET rc = TreeQueryFileSystem(drive, name, sizeof name);
    if (rc == ERROR_INVALID_DRIVE) {
        // The pane falls back to drive C; the tree is still the current drive's.
        if (view != nullptr) {
            char current[CURRENT_DIR_BYTES];
            ULONG cb = sizeof current;
            std::strcpy(view->path, "C:\\");
            if (DosQueryCurrentDir(3, reinterpret_cast<PBYTE>(current), &cb) == NO_ERROR &&
                std::strlen(current) + 3 < sizeof view->path) {
                std::strcat(view->path, current);
            }
        }
        TreeQueryFileSystem(3, name, sizeof name);
    }
    if (std::strcmp(name, "HPFS") == 0) {
        tree.variant = TREE_VARIANT_HPFS;
        tree.entrySize = TREE_HPFS_ENTRY_SIZE;
        return HpfsTreeLoadOrScan(view, rescan);
    }
    tree.variant = TREE_VARIANT_FAT;
    tree.entrySize = TREE_FAT_ENTRY_SIZE;
    return TreeLoadOrScan(view, rescan);
}

LONG TreeShowDrive(DIRVIEW* view, LONG rescan) {
    // A pane shows the tree of its own drive with the cursor on its own
    // directory, whichever pane is active: while the tree is read they are
    // the current drive and directory, and afterwards the ones before
    // again (the active pane's), that drive's own directory included.
    const char letter = view != nullptr ? view->path[0] : '\0';
    const bool own = letter >= 'A' && letter <= 'Z' && view->path[1] == ':';
    if (!own) return ShowCurrentDriveTree(view, rescan);
    const ULONG drive = static_cast<ULONG>(letter - 'A' + 1);
    ULONG before = 0;
    ULONG logical = 0;
    DosQueryCurrentDisk(&before, &logical);
    char kept[CURRENT_DIR_BYTES + 3] = {letter, ':', '\\', '\0'};
    ULONG cb = CURRENT_DIR_BYTES;
    const bool keptDir = DosQueryCurrentDir(drive, reinterpret_cast<PBYTE>(kept + 3), &cb) == NO_ERROR;
    if (DosSetDefaultDisk(drive) == NO_ERROR) DosSetCurrentDir(view->path);
    const LONG result = ShowCurrentDriveTree(view, rescan);
    if (keptDir) DosSetCurrentDir(kept);
    DosSetDefaultDisk(before);
    return result;
}
