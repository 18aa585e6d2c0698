// The FAT layout of the tree and its cache file "\treeinfo.trx" (or
// "\trxtree\treeinfo.trx"): 16-byte entries with the name inside, a 9-byte
// header with its checksum, and a checksum of the entries behind them.
#include <cstring>

#include "fscalls/fs_layer.h"
#include "pathutil/pathutil.h"
#include "tree/tree_internal.h"

// The block holds a full set of entries and the body checksum behind them:
// a load reads both in one call straight into it.
constexpr ULONG TREE_FAT_BLOCK_BYTES = TREE_CAPACITY * sizeof(TREEENTRY) + 2;

static bool TreeResetFat() {
    if (tree.fatBlock == nullptr) {
        PVOID block = nullptr;
        if (DosAllocMem(&block, TREE_FAT_BLOCK_BYTES, PAG_COMMIT | PAG_READ | PAG_WRITE) != NO_ERROR)
            return false;
        tree.fatBlock = static_cast<TREEENTRY*>(block);
    }
    tree.dirty = 0;
    tree.capacity = TREE_CAPACITY;
    tree.variant = TREE_VARIANT_FAT;
    tree.entrySize = TREE_FAT_ENTRY_SIZE;
    tree.count = 0;
    tree.cursor = 0;
    return true;
}

// Every name of a loaded file ends within its 13 bytes and is one the
// entry can stand for.
static bool TreeFatNamesSound(LONG n) {
    for (LONG i = 0; i < n; ++i) {
        if (std::memchr(tree.fatBlock[i].achName, '\0', sizeof tree.fatBlock[i].achName) == nullptr)
            return false;
        if (!TreeNameSound(i, tree.fatBlock[i].achName)) return false;
    }
    return true;
}

LONG TreeLoadCache() {
    if (!TreeResetFat()) return -1;
    tree.cacheFileName = TREE_FAT_FILE;
    if (!FileExists(TREE_FAT_FILE)) {
        tree.cacheFileName = TREE_FAT_FILE_SUB;
        if (!FileExists(TREE_FAT_FILE_SUB)) {
            tree.cacheFileName = TREE_FAT_FILE;
            return 0;
        }
    }
    HFILE file = FsOpenFile(tree.cacheFileName, OPEN_ACCESS_READONLY);
    if (file == FS_NO_FILE) return -1;
    LONG got = FsReadFile(file, &tree.header, sizeof tree.header);
    if (got < 0 || got < static_cast<LONG>(sizeof tree.header)) {
        FsCloseFile(file);
        return got < 0 ? -1 : 0;
    }
    // The magic is not examined: the checksums decide.
    if (TreeChecksum(&tree.header, 7) != TreeGet16(tree.header.abCheck)) {
        FsCloseFile(file);
        return 0;
    }
    LONG n = TreeHeaderCount();
    if (n > static_cast<LONG>(tree.capacity)) {
        FsCloseFile(file);
        return 0;
    }
    ULONG wanted = static_cast<ULONG>(n) * sizeof(TREEENTRY) + 2;
    got = FsReadFile(file, tree.fatBlock, wanted);
    FsCloseFile(file);
    if (got < 0) return -1;
    if (static_cast<ULONG>(got) < wanted) return 0;
    const BYTE* body = reinterpret_cast<const BYTE*>(tree.fatBlock);
    if (TreeChecksum(body, wanted - 2) != TreeGet16(body + wanted - 2)) return 0;
    if (!TreeFatNamesSound(n) || !TreeDepthsSound(TREE_VARIANT_FAT, n)) return 0;
    tree.count = n;
    return 1;
}

LONG TreeScanDrive() {
    // The load that always runs first has reset the tree.
    if (tree.fatBlock == nullptr && !TreeResetFat()) return -1;
    TreeSetHeaderCount(1);
    std::memset(&tree.fatBlock[0], 0, sizeof(TREEENTRY));
    tree.fatBlock[0].achName[0] = '\\';
    LONG result = TreeScanWalk(TREE_VARIANT_FAT);
    if (result != 1) return result;
    tree.variant = TREE_VARIANT_FAT;
    tree.entrySize = TREE_FAT_ENTRY_SIZE;
    tree.count = TreeHeaderCount();
    tree.cursor = 0;
    tree.dirty = 1;
    TreeComputeLinks();
    return 1;
}

// Creates the cache file under the name in use, else in "\trxtree".
static HFILE TreeCreateCacheFile(PCSZ* name, PCSZ subName) {
    HFILE file = FsCreateFile(*name);
    if (file != FS_NO_FILE) return file;
    *name = subName;
    // Making the directory enters it into the tree being written.
    treeSaving = true;
    FsMakeDir(TREE_CACHE_DIR);
    treeSaving = false;
    return FsCreateFile(*name);
}

LONG TreeSaveCache() {
    if (tree.cacheFileName == nullptr) tree.cacheFileName = TREE_FAT_FILE;
    if (tree.count < TREE_MIN_CACHED) {
        APIRET rc = FsDeleteFile(tree.cacheFileName);
        tree.dirty = 0;
        return static_cast<LONG>(rc);
    }
    HFILE file = TreeCreateCacheFile(&tree.cacheFileName, TREE_FAT_FILE_SUB);
    if (file == FS_NO_FILE) return -1;
    std::memcpy(tree.header.achMagic, "TRXF", 5);
    TreeSetHeaderCount(tree.count);
    TreePut16(tree.header.abCheck, TreeChecksum(&tree.header, 7));
    LONG written = FsWriteFile(file, &tree.header, sizeof tree.header);
    if (written != static_cast<LONG>(sizeof tree.header)) {
        FsCloseFile(file);
        return -1;
    }
    ULONG bodyBytes = static_cast<ULONG>(tree.count) * sizeof(TREEENTRY);
    BYTE* body = reinterpret_cast<BYTE*>(tree.fatBlock);
    TreePut16(body + bodyBytes, TreeChecksum(body, bodyBytes));
    written = FsWriteFile(file, body, bodyBytes + 2);
    FsCloseFile(file);
    // A short file is rejected by the next load.
    tree.dirty = 0;
    return written;
}

LONG TreeInsertChild(LONG parent, PCSZ name) {
    // A name the entry cannot hold whole is refused rather than cut into
    // another directory's name.
    size_t length = std::strlen(name);
    if (length > TREE_FAT_NAME_MAX) return -1;
    LONG index = TreeOpenChildSlot(TREE_VARIANT_FAT, parent);
    if (index < 0) return -1;
    std::memcpy(tree.fatBlock[index].achName, name, length);
    TreeComputeLinks();
    return index;
}
