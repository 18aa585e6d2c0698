// The HPFS layout of the tree and its cache file "\hpfstree.trx" (or
// "\trxtree\hpfstree.trx"): 7-byte entries that refer to names kept one
// after another in a name area, so names of any length fit. The file holds
// the header (count and the name-area length, no checksums), the entries
// and the name area byte for byte.
#include <cstring>

#include "fscalls/fs_layer.h"
#include "pathutil/pathutil.h"
#include "tree/tree_internal.h"

static ULONG TreeNameBytesInUse() {
    return static_cast<ULONG>(tree.nameCursor - tree.nameArea);
}

static bool TreeResetHpfs() {
    if (tree.hpfsBlock == nullptr || tree.nameArea == nullptr) {
        PVOID entries = nullptr;
        PVOID names = nullptr;
        if (DosAllocMem(&entries, TREE_CAPACITY * sizeof(HPFSTREEENTRY), PAG_COMMIT | PAG_READ | PAG_WRITE) !=
            NO_ERROR) {
            return false;
        }
        if (DosAllocMem(&names, TREE_HPFS_NAME_AREA, PAG_COMMIT | PAG_READ | PAG_WRITE) != NO_ERROR) {
            DosFreeMem(entries);
            return false;
        }
        tree.hpfsBlock = static_cast<HPFSTREEENTRY*>(entries);
        tree.nameArea = static_cast<PCHAR>(names);
    }
    tree.dirty = 0;
    tree.capacity = TREE_CAPACITY;
    tree.variant = TREE_VARIANT_HPFS;
    tree.entrySize = TREE_HPFS_ENTRY_SIZE;
    tree.nameCursor = tree.nameArea;
    tree.count = 0;
    tree.cursor = 0;
    return true;
}

ULONG HpfsTreeAddName(PCSZ name) {
    if (tree.nameArea == nullptr) return 0;
    ULONG length = static_cast<ULONG>(std::strlen(name));
    if (TreeNameBytesInUse() + length + 3 > TREE_HPFS_NAME_AREA) return 0;
    PCHAR record = tree.nameCursor;
    record[0] = 1;
    record[1] = static_cast<CHAR>((length + 1) & 0xFF);
    std::memcpy(record + 2, name, length + 1);
    tree.nameCursor = record + length + 3;
    return static_cast<ULONG>(record + 2 - tree.nameArea);
}

PCSZ HpfsTreeEntryName(LONG i) {
    if (tree.hpfsBlock == nullptr || i < 0 || i >= tree.count) return "";
    ULONG reference = TreeGet32(tree.hpfsBlock[i].abName);
    // Loaded references were checked against the bytes in use; the check
    // here keeps a stale reference harmless too.
    if (reference == 0 || reference >= TreeNameBytesInUse()) return "";
    return tree.nameArea + reference;
}

// Every reference of a loaded file points inside the name bytes read, at a
// name that ends there and that the entry can stand for (only the root may
// have none).
static bool TreeHpfsReferencesSound(LONG n, ULONG nameBytes) {
    for (LONG i = 0; i < n; ++i) {
        ULONG reference = TreeGet32(tree.hpfsBlock[i].abName);
        if (reference == 0) {
            if (i == 0) continue;
            return false;
        }
        if (reference >= nameBytes) return false;
        if (std::memchr(tree.nameArea + reference, '\0', nameBytes - reference) == nullptr) return false;
        if (!TreeNameSound(i, tree.nameArea + reference)) return false;
    }
    return true;
}

LONG HpfsTreeLoadCache() {
    if (!TreeResetHpfs()) return -1;
    tree.hpfsCacheFileName = TREE_HPFS_FILE;
    if (!FileExists(TREE_HPFS_FILE)) {
        tree.hpfsCacheFileName = TREE_HPFS_FILE_SUB;
        if (!FileExists(TREE_HPFS_FILE_SUB)) {
            tree.hpfsCacheFileName = TREE_HPFS_FILE;
            return 0;
        }
    }
    HFILE file = FsOpenFile(tree.hpfsCacheFileName, OPEN_ACCESS_READONLY);
    if (file == FS_NO_FILE) return -1;
    LONG got = FsReadFile(file, &tree.header, sizeof tree.header);
    if (got < static_cast<LONG>(sizeof tree.header)) {
        FsCloseFile(file);
        return got < 0 ? -1 : 0;
    }
    // The magic is not examined; this layout has no checksums.
    LONG n = TreeHeaderCount();
    ULONG nameBytes = TreeGet16(tree.header.abCheck);
    if (n > static_cast<LONG>(tree.capacity) || nameBytes > TREE_HPFS_NAME_AREA) {
        FsCloseFile(file);
        return 0;
    }
    ULONG entryBytes = static_cast<ULONG>(n) * sizeof(HPFSTREEENTRY);
    got = FsReadFile(file, tree.hpfsBlock, entryBytes);
    if (got < 0 || static_cast<ULONG>(got) < entryBytes) {
        FsCloseFile(file);
        return 0;
    }
    got = nameBytes > 0 ? FsReadFile(file, tree.nameArea, nameBytes) : 0;
    FsCloseFile(file);
    if (got < 0 || static_cast<ULONG>(got) < nameBytes) return 0;
    if (!TreeHpfsReferencesSound(n, nameBytes) || !TreeDepthsSound(TREE_VARIANT_HPFS, n)) return 0;
    tree.count = n;
    tree.nameCursor = tree.nameArea + nameBytes;
    return 1;
}

LONG HpfsTreeScanDrive() {
    // Unlike the FAT scan this one starts from an empty name area itself.
    if (!TreeResetHpfs()) return -1;
    TreeSetHeaderCount(1);
    HPFSTREEENTRY* root = &tree.hpfsBlock[0];
    std::memset(root, 0, sizeof *root);
    TreePut32(root->abName, HpfsTreeAddName("\\"));
    LONG result = TreeScanWalk(TREE_VARIANT_HPFS);
    if (result != 1) return result;
    tree.count = TreeHeaderCount();
    tree.cursor = 0;
    tree.dirty = 1;
    HpfsTreeComputeLinks();
    return 1;
}

LONG HpfsTreeSaveCache() {
    if (tree.hpfsCacheFileName == nullptr) tree.hpfsCacheFileName = TREE_HPFS_FILE;
    ULONG nameBytes = TreeNameBytesInUse();
    // Small trees are not cached; names beyond what the file's 16-bit
    // length can announce cannot be: a stale file would only mislead.
    if (tree.count < TREE_MIN_CACHED || nameBytes > TREE_HPFS_FILE_NAME_MAX) {
        APIRET rc = FsDeleteFile(tree.hpfsCacheFileName);
        tree.dirty = 0;
        return static_cast<LONG>(rc);
    }
    HFILE file = FsCreateFile(tree.hpfsCacheFileName);
    if (file == FS_NO_FILE) {
        tree.hpfsCacheFileName = TREE_HPFS_FILE_SUB;
        treeSaving = true;
        FsMakeDir(TREE_CACHE_DIR);
        treeSaving = false;
        // Making the directory may have added its name to the area.
        nameBytes = TreeNameBytesInUse();
        if (nameBytes > TREE_HPFS_FILE_NAME_MAX) return -1;
        file = FsCreateFile(tree.hpfsCacheFileName);
        if (file == FS_NO_FILE) return -1;
    }
    std::memcpy(tree.header.achMagic, "TRXF", 5);
    TreeSetHeaderCount(tree.count);
    TreePut16(tree.header.abCheck, nameBytes);
    LONG written = FsWriteFile(file, &tree.header, sizeof tree.header);
    if (written != static_cast<LONG>(sizeof tree.header)) {
        FsCloseFile(file);
        return -1;
    }
    // References are kept in the file's offset form in memory as well.
    ULONG entryBytes = static_cast<ULONG>(tree.count) * sizeof(HPFSTREEENTRY);
    written = FsWriteFile(file, tree.hpfsBlock, entryBytes);
    if (written != static_cast<LONG>(entryBytes)) {
        FsCloseFile(file);
        return -1;
    }
    written = nameBytes > 0 ? FsWriteFile(file, tree.nameArea, nameBytes) : 0;
    FsCloseFile(file);
    tree.dirty = 0;
    return written;
}

LONG HpfsTreeInsertChild(LONG parent, PCSZ name) {
    if (parent < 0 || parent >= tree.count || tree.hpfsBlock == nullptr) return -1;
    if (parent >= static_cast<LONG>(tree.capacity) - 2 || tree.count >= static_cast<LONG>(tree.capacity))
        return -1;
    ULONG reference = HpfsTreeAddName(name);
    if (reference == 0) return -1;
    LONG index = TreeOpenChildSlot(TREE_VARIANT_HPFS, parent);
    if (index < 0) return -1;
    TreePut32(tree.hpfsBlock[index].abName, reference);
    HpfsTreeComputeLinks();
    return index;
}
