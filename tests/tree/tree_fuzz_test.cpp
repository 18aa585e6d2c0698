// Both loaders on a seeded corpus of damaged cache files: bit flips,
// truncations, huge counts and lengths, garbage. Whatever a file holds, a
// load either rejects it or gives a tree every walk can use; run under
// AddressSanitizer it also shows that no read or write leaves a block.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "dos/dos.h"
#include "tree/tree.h"
#include "tree_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

using namespace tree_test;

namespace {

// The blocks come from DosAllocMem in whole pages, which the sanitizer does
// not watch: the bytes between a block's end and its page's end are marked
// out of bounds, so a step past a block is reported.
void GuardBlockEnds() {
#if defined(__SANITIZE_ADDRESS__)
    const uintptr_t page = 4096;
    auto guard = [&](const void* block, size_t size) {
        uintptr_t end = reinterpret_cast<uintptr_t>(block) + size;
        uintptr_t pageEnd = (end + page - 1) & ~(page - 1);
        if (pageEnd > end) ASAN_POISON_MEMORY_REGION(reinterpret_cast<void*>(end), pageEnd - end);
    };
    guard(tree.fatBlock, TREE_CAPACITY * sizeof(TREEENTRY) + 2);
    guard(tree.hpfsBlock, TREE_CAPACITY * sizeof(HPFSTREEENTRY));
    guard(tree.nameArea, TREE_HPFS_NAME_AREA);
#endif
}

std::vector<Dir> SampleTree(std::mt19937& rng) {
    std::vector<Dir> dirs = {{"\\", 0}};
    int n = 4 + static_cast<int>(rng() % 40);
    int depth = 0;
    for (int k = 0; k < n; ++k) {
        depth = 1 + static_cast<int>(rng() % static_cast<unsigned>(depth + 1));
        std::string name(1 + rng() % 12, 'A');
        for (char& ch : name) ch = static_cast<char>('A' + rng() % 26);
        dirs.push_back({name, depth});
    }
    return dirs;
}

std::string Mutate(std::string file, std::mt19937& rng) {
    switch (rng() % 6) {
        case 0: {  // bit flips
            int flips = 1 + static_cast<int>(rng() % 4);
            for (int k = 0; k < flips && !file.empty(); ++k)
                file[rng() % file.size()] ^= static_cast<char>(1 << (rng() % 8));
            break;
        }
        case 1:  // truncation
            file.resize(rng() % (file.size() + 1));
            break;
        case 2:  // a huge count
            if (file.size() >= 7) {
                file[5] = static_cast<char>(0xFF);
                file[6] = static_cast<char>(rng() % 256);
            }
            break;
        case 3:  // a huge checksum or name-area length
            if (file.size() >= 9) {
                file[7] = static_cast<char>(rng() % 256);
                file[8] = static_cast<char>(0xFF);
            }
            break;
        case 4:  // garbage appended or put in the middle
            for (int k = 0; k < 32; ++k) file.push_back(static_cast<char>(rng() % 256));
            if (file.size() > 20) file[9 + rng() % (file.size() - 9)] = static_cast<char>(rng() % 256);
            break;
        default:  // random bytes of a random length
            file.assign(rng() % 600, '\0');
            for (char& ch : file) ch = static_cast<char>(rng() % 256);
            break;
    }
    return file;
}

// A loaded tree keeps every invariant the walks rely on.
void CheckLoadedTree() {
    ASSERT_GE(tree.count, 1);
    ASSERT_LE(tree.count, static_cast<LONG>(TREE_CAPACITY));
    EXPECT_EQ(TreeEntryDepth(0), 0);
    for (LONG i = 1; i < tree.count; ++i) {
        ASSERT_GE(TreeEntryDepth(i), 1);
        ASSERT_LE(TreeEntryDepth(i), TreeEntryDepth(i - 1) + 1);
        volatile size_t length = std::strlen(TreeEntryName(i));
        (void)length;
    }
    char path[264];
    for (LONG i = 0; i < tree.count; ++i) {
        TreePathOfEntry(i, path);
        ASSERT_LT(std::strlen(path), 264u);
    }
    char lookup[264] = "A\\B\\C";
    if (tree.variant == TREE_VARIANT_HPFS) {
        HpfsTreeFindPath(lookup);
    } else {
        TreeFindPath(lookup);
    }
}

TEST(TreeFuzz, LoadersNeverTrustAFile) {
    panthel_test::TempDir fat;
    panthel_test::TempDir hpfs;
    MapDrives("C=" + fat.path() + ":FAT;D=" + hpfs.path() + ":HPFS");
    // Both blocks exist after a first load of each layout.
    TreeLoadCache();
    DosSetDefaultDisk(4);
    HpfsTreeLoadCache();
    GuardBlockEnds();
    std::mt19937 rng(20260101);
    int accepted[2] = {0, 0};
    for (int round = 0; round < 1500; ++round) {
        bool useHpfs = (round & 1) != 0;
        std::vector<Dir> dirs = SampleTree(rng);
        std::string file = useHpfs ? HpfsCacheFile(dirs) : FatCacheFile(dirs);
        if (round % 10 != 0) file = Mutate(file, rng);
        SCOPED_TRACE(round);
        LONG result;
        if (useHpfs) {
            WriteBytes(hpfs / "hpfstree.trx", file);
            DosSetDefaultDisk(4);
            result = HpfsTreeLoadCache();
        } else {
            WriteBytes(fat / "treeinfo.trx", file);
            DosSetDefaultDisk(3);
            result = TreeLoadCache();
        }
        ASSERT_TRUE(result == 0 || result == 1) << result;
        if (result == 1) {
            ++accepted[useHpfs];
            CheckLoadedTree();
        } else {
            EXPECT_EQ(tree.count, 0);
        }
    }
    // The unchanged files (every tenth) load.
    EXPECT_GE(accepted[0], 75);
    EXPECT_GE(accepted[1], 75);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
namespace {
// The guard itself: a step past the entry block is caught.
TEST(TreeFuzzDeathTest, StepPastTheBlockIsReported) {
    panthel_test::TempDir fat;
    MapDrives("C=" + fat.path() + ":FAT");
    TreeLoadCache();
    GuardBlockEnds();
    volatile const BYTE* end =
        reinterpret_cast<const BYTE*>(tree.fatBlock) + TREE_CAPACITY * sizeof(TREEENTRY) + 2;
    EXPECT_DEATH((void)*end, "");
}
}  // namespace
#endif
