// Walking the current drive: every directory below the root, in pre-order,
// into the entry block of the layout. The Scanning window shows each
// directory visited and lets the user stop the walk.
#include <cstring>

#include "dos/dos.h"
#include "tree/tree_internal.h"

// Everything but plain files: read-only, hidden, system, directory, archived.
constexpr ULONG TREE_SCAN_ATTRIBUTES =
    FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY | FILE_ARCHIVED;

// Records one directory as entry `tree header count` at depth d.
// false when the layout has no room for it.
static bool TreeScanRecord(ULONG variant, PCSZ name, ULONG length, LONG depth) {
    LONG index = TreeHeaderCount();
    if (variant == TREE_VARIANT_HPFS) {
        ULONG reference = HpfsTreeAddName(name);
        if (reference == 0) return false;
        HPFSTREEENTRY* entry = &tree.hpfsBlock[index];
        TreePut32(entry->abName, reference);
        entry->depth = static_cast<BYTE>(depth);
        entry->first = 0;
        entry->more = 0;
    } else {
        TREEENTRY* entry = &tree.fatBlock[index];
        std::memset(entry, 0, sizeof *entry);
        std::memcpy(entry->achName, name, length);
        entry->depth = static_cast<BYTE>(depth);
    }
    TreeSetHeaderCount(index + 1);
    return true;
}

namespace {

void (*scanOpen)();
ULONG (*scanUpdate)(PCSZ path);
void (*scanClose)();

}  // namespace

void TreeSetScanDisplay(void (*open)(), ULONG (*update)(PCSZ path), void (*close)()) {
    scanOpen = open;
    scanUpdate = update;
    scanClose = close;
}

static LONG TreeScanLevel(ULONG variant, LONG depth) {
    if (depth > static_cast<LONG>(TREE_MAX_SCAN_DEPTH)) return 1;
    size_t end = std::strlen(tree.scanPath);
    if (scanUpdate && scanUpdate(tree.scanPath) == 0) return 2;

    bool atRoot = end > 0 && tree.scanPath[end - 1] == '\\';
    char searchPattern[TREE_SCAN_PATH_SIZE + 8];
    std::memcpy(searchPattern, tree.scanPath, end);
    std::strcpy(searchPattern + end, atRoot ? "*.*" : "\\*.*");

    HDIR handle = HDIR_CREATE;
    FILEFINDBUF3 found;
    ULONG wanted = 1;
    if (DosFindFirst(searchPattern, &handle, TREE_SCAN_ATTRIBUTES, &found, sizeof found, &wanted,
                     FIL_STANDARD) != NO_ERROR) {
        return 1;
    }
    LONG result = 1;
    do {
        if (found.achName[0] == '.' || (found.attrFile & FILE_DIRECTORY) == 0) continue;
        ULONG length = static_cast<ULONG>(std::strlen(found.achName));
        // The FAT layout has room for 12 characters: a longer name is left
        // out with everything below it rather than cut into another name.
        if (variant == TREE_VARIANT_FAT && length > TREE_FAT_NAME_MAX) continue;
        size_t separator = atRoot ? 0 : 1;
        // A directory whose path would be longer than the limit is neither
        // recorded nor walked into.
        if (end + separator + length > TREE_MAX_SCAN_PATH) continue;
        tree.scanPath[end] = '\\';
        std::memcpy(tree.scanPath + end + separator, found.achName, length + 1);
        if (TreeHeaderCount() >= static_cast<LONG>(tree.capacity) ||
            !TreeScanRecord(variant, found.achName, length, depth)) {
            result = -1;
            break;
        }
        // A link is recorded but not walked into: a link to an ancestor or
        // to the root must not make the walk run away.
        if ((found.attrFile & FILE_LINK) == 0) {
            result = TreeScanLevel(variant, depth + 1);
            if (result != 1) break;
        }
    } while ((wanted = 1, DosFindNext(handle, &found, sizeof found, &wanted)) == NO_ERROR);
    DosFindClose(handle);
    tree.scanPath[end] = '\0';
    return result;
}

LONG TreeScanWalk(ULONG variant) {
    tree.scanPath[0] = '\\';
    tree.scanPath[1] = '\0';
    if (scanOpen) scanOpen();
    LONG result = TreeScanLevel(variant, 1);
    if (scanClose) scanClose();
    return result;
}
