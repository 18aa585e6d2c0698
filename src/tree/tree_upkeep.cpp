// Keeping the tree current when the program itself makes or removes a
// directory: the file-system calls call these hooks after every
// successful DosCreateDir and DosDeleteDir. Only the current drive's own
// tree, in the layout of that drive's file system, is changed and written:
// a tree of another drive (or layout) that a pane shows is left alone.
#include <cstring>

#include "records/records.h"
#include "dos/dos.h"
#include "fscalls/fs_layer.h"
#include "pathutil/pathutil.h"
#include "tree/tree_internal.h"

LONG TreeShownInPane() {
    if (leftView != nullptr && leftView->mode == VIEW_TREE) return 1;
    if (rightView != nullptr && rightView->mode == VIEW_TREE) return 1;
    return 0;
}

static LONG TreeLoadLayout(ULONG variant) {
    return variant == TREE_VARIANT_HPFS ? HpfsTreeLoadCache() : TreeLoadCache();
}
static LONG TreeSaveLayout(ULONG variant) {
    return variant == TREE_VARIANT_HPFS ? HpfsTreeSaveCache() : TreeSaveCache();
}

static void TreeUpperCase(PSZ text) {
    COUNTRYCODE country = {0, 0};
    DosMapCase(static_cast<ULONG>(std::strlen(text)), &country, text);
}

// Brings the current drive's tree of the layout into memory: the tree being
// written, the tree a pane shows when it is that drive's own, or else the
// drive's cache file. false when there is nothing to keep up.
static bool TreeTakeCurrentTree(ULONG variant, ULONG drive) {
    if (treeSaving) return tree.count > 0 && tree.variant == variant;
    if (TreeShownInPane()) return tree.count > 0 && tree.drive == drive && tree.variant == variant;
    if (TreeLoadLayout(variant) != 1) return false;
    tree.drive = drive;
    return true;
}

// The full path of q without its drive prefix ("\A\B\NEW"), upper-cased in
// the FAT layout. false when it cannot be made full.
static bool TreeUpkeepPath(ULONG variant, PCSZ q, PSZ full) {
    char source[PATH_BUFFER_BYTES];
    if (std::strlen(q) >= sizeof source) return false;
    std::strcpy(source, q);
    if (PathMakeFull(full, source) < 0) return false;
    PathStripDrive(full);
    if (full[0] != '\\') return false;
    if (variant == TREE_VARIANT_FAT) TreeUpperCase(full);
    return true;
}

static LONG TreeUpkeep(ULONG variant, PCSZ q, bool added) {
    if (q == nullptr) return 0;
    LONG current = FsCurrentDrive();
    if (PathDriveIndex(q) != current) return 0;
    ULONG drive = static_cast<ULONG>(current) + 1;
    if (!TreeTakeCurrentTree(variant, drive)) return 0;
    char full[PATH_BUFFER_BYTES];
    if (!TreeUpkeepPath(variant, q, full)) return -1;
    LONG result;
    if (added) {
        char name[NAME_BUFFER_BYTES];
        PathNameOf(name, full, sizeof name);
        if (name[0] == '\0') return 0;
        char lookup[PATH_BUFFER_BYTES];
        std::strcpy(lookup, full + 1);
        PathCutToDir(full);
        LONG parent = TreeFindPathIn(variant, full + 1);
        if (parent < 0) return 0;
        // A tree that was out of date may know the name already.
        if (TreeFindPathIn(variant, lookup) >= 0) return 0;
        result =
            variant == TREE_VARIANT_HPFS ? HpfsTreeInsertChild(parent, name) : TreeInsertChild(parent, name);
    } else {
        LONG index = TreeFindPathIn(variant, full + 1);
        if (index <= 0) return 0;
        // A directory is removed empty; entries below it belong to a tree
        // that was out of date and go with it rather than fall to a sibling.
        LONG depth = TreeLinkBytes(variant, index)[0];
        LONG end = index + 1;
        while (end < tree.count && TreeLinkBytes(variant, end)[0] > depth) ++end;
        result = TreeRemoveRangeIn(variant, index, end - index);
    }
    // The writer that made its own directory saves the tree itself.
    if (treeSaving) return result;
    return TreeSaveLayout(variant);
}

void TreeStartUpkeep() {
    FsSetDirectoryHooks(TreeDirectoryAdded, TreeDirectoryRemoved);
}

LONG TreeDirectoryAdded(PCSZ path) {
    if (path == nullptr || PathDriveIndex(path) != FsCurrentDrive()) return 0;
    ULONG drive = static_cast<ULONG>(FsCurrentDrive()) + 1;
    if (TreeVariantOfDrive(drive) == TREE_VARIANT_HPFS) return HpfsTreeDirectoryAdded(path);
    return TreeUpkeep(TREE_VARIANT_FAT, path, true);
}

LONG TreeDirectoryRemoved(PCSZ path) {
    if (path == nullptr || PathDriveIndex(path) != FsCurrentDrive()) return 0;
    ULONG drive = static_cast<ULONG>(FsCurrentDrive()) + 1;
    if (TreeVariantOfDrive(drive) == TREE_VARIANT_HPFS) return HpfsTreeDirectoryRemoved(path);
    return TreeUpkeep(TREE_VARIANT_FAT, path, false);
}

LONG HpfsTreeDirectoryAdded(PCSZ path) {
    return TreeUpkeep(TREE_VARIANT_HPFS, path, true);
}
LONG HpfsTreeDirectoryRemoved(PCSZ path) {
    return TreeUpkeep(TREE_VARIANT_HPFS, path, false);
}
