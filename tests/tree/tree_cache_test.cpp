// Scanning, saving and loading the tree in both layouts, on fixture trees
// mapped as drives.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "records/records.h"
#include "dos/dos.h"
#include "tree/tree.h"
#include "tree_fixture.h"

using namespace tree_test;
namespace fs = std::filesystem;

namespace {

struct Layout {
    const char* fs;
    const char* file;
    ULONG variant;
};
void PrintTo(const Layout& layout, std::ostream* os) {
    *os << layout.fs;
}
const Layout kFat = {"FAT", "treeinfo.trx", TREE_VARIANT_FAT};
const Layout kHpfs = {"HPFS", "hpfstree.trx", TREE_VARIANT_HPFS};

class TreeCacheTest : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override { MapDrives("C=" + drive.path() + ":" + GetParam().fs); }
    std::string CacheFile() const { return drive / GetParam().file; }
    bool Fat() const { return GetParam().variant == TREE_VARIANT_FAT; }
    LONG Show(LONG rescan = 0) { return TreeShowDrive(&view, rescan); }
    LONG Load() { return Fat() ? TreeLoadCache() : HpfsTreeLoadCache(); }

    panthel_test::TempDir drive;
    DIRVIEW view{};
};

// A tree with files, a dot directory, a link back to the root, and (on
// FAT) a long name whose subtree must stay out.
void BuildFixture(const panthel_test::TempDir& d) {
    d.mkdir("OS2/SYSTEM/TRACE");
    d.mkdir("OS2/DLL");
    d.mkdir("Work/Notes");
    d.mkdir("Work/a.b");
    d.mkdir(".hidden/INNER");
    d.mkdir("A Long Directory Name/Below");
    d.write("OS2/CONFIG.SYS", "x");
    d.write("Work/file.txt", "y");
    fs::create_directory_symlink(d.path(), d / "Work/loop");
}

TEST_P(TreeCacheTest, ScanSaveLoadRoundTrip) {
    BuildFixture(drive);
    EXPECT_EQ(Show(), 1);
    EXPECT_EQ(tree.variant, GetParam().variant);
    EXPECT_EQ(scanWindow.opens, 1);
    EXPECT_EQ(scanWindow.closes, 1);
    std::vector<std::string> paths = TreePaths();
    EXPECT_TRUE(IsPreOrder(paths));
    std::vector<std::string> expected = HostDirectories(drive.path(), 'C', Fat());
    std::sort(paths.begin(), paths.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(paths, expected);
    // The link is recorded, nothing below it.
    std::vector<std::string> inOrder = TreePaths();
    EXPECT_NE(std::find(inOrder.begin(), inOrder.end(), "C:\\Work\\loop"), inOrder.end());
    for (const auto& p : inOrder) EXPECT_EQ(p.find("loop\\"), std::string::npos) << p;
    EXPECT_EQ(std::count(inOrder.begin(), inOrder.end(), "C:\\A Long Directory Name"), Fat() ? 0 : 1);
    ASSERT_TRUE(HostExists(CacheFile()));
    EXPECT_EQ(tree.dirty, 0u);

    // The root's entry and the links after the scan, then the same after a load.
    std::vector<std::string> names;
    std::vector<LONG> links;
    for (LONG i = 0; i < tree.count; ++i) {
        names.emplace_back(TreeEntryName(i));
        links.push_back(TreeEntryDepth(i) * 4 + TreeEntryFirst(i) * 2 + TreeEntryMore(i));
    }
    EXPECT_EQ(names[0], "\\");
    LONG count = tree.count;
    ResetTree();
    EXPECT_EQ(Load(), 1);
    ASSERT_EQ(tree.count, count);
    for (LONG i = 0; i < tree.count; ++i) {
        EXPECT_EQ(names[i], TreeEntryName(i));
        EXPECT_EQ(links[i], TreeEntryDepth(i) * 4 + TreeEntryFirst(i) * 2 + TreeEntryMore(i));
    }
    // Shown again, the file is used and nothing is walked.
    scanWindow = ScanWindowLog{};
    EXPECT_EQ(Show(), 1);
    EXPECT_EQ(scanWindow.opens, 0);
    EXPECT_EQ(tree.count, count);
}

TEST_P(TreeCacheTest, FileBytesAsStored) {
    drive.mkdir("ALPHA/BETA");
    drive.mkdir("GAMMA");
    drive.mkdir("DELTA");
    ASSERT_EQ(Show(), 1);
    ASSERT_EQ(tree.count, 5);
    std::string file = ReadBytes(CacheFile());
    ASSERT_GE(file.size(), 9u);
    EXPECT_EQ(file.substr(0, 5), std::string("TRXF\0", 5));
    EXPECT_EQ(Get16(file, 5), 5);
    if (Fat()) {
        ASSERT_EQ(file.size(), 9u + 16 * 5 + 2);
        EXPECT_EQ(Get16(file, 7), Sum16(file, 0, 7));
        EXPECT_EQ(Get16(file, 9 + 80), Sum16(file, 9, 80));
        EXPECT_EQ(file.substr(9, 2), std::string("\\\0", 2));
        EXPECT_EQ(std::memcmp(file.data() + 9, tree.fatBlock, 80), 0);
    } else {
        uint32_t names = Get16(file, 7);
        ASSERT_EQ(file.size(), 9u + 7 * 5 + names);
        const size_t area = 9 + 35;
        // The root's name is the first record: tag, length + 1, "\", zero.
        EXPECT_EQ(Get32(file, 9), 2u);
        EXPECT_EQ(file.substr(area, 4), std::string("\1\2\\\0", 4));
        for (int i = 0; i < 5; ++i) {
            uint32_t ref = Get32(file, 9 + 7 * i);
            ASSERT_LT(ref, names);
            EXPECT_EQ(std::string(file.data() + area + ref), TreeEntryName(i));
            EXPECT_EQ(file[area + ref - 2], '\1');
        }
    }
}

// Trees of 1 to 5 entries: only the one of 5 is cached; a stale file of a
// smaller tree is deleted.
TEST_P(TreeCacheTest, SmallTreesAreNotCached) {
    const char* dirs[] = {"D1", "D2", "D3", "D4"};
    for (int n = 0; n <= 4; ++n) {
        SCOPED_TRACE(n);
        panthel_test::TempDir d;
        for (int k = 0; k < n; ++k) d.mkdir(dirs[k]);
        MapDrives("C=" + d.path() + ":" + GetParam().fs);
        // A stale file from a larger tree, whose entries are wrong.
        WriteBytes(d / GetParam().file,
                   Fat() ? FatCacheFile({{"\\", 0}, {"X", 1}, {"Y", 1}, {"Z", 1}, {"W", 1}})
                         : HpfsCacheFile({{"\\", 0}, {"X", 1}, {"Y", 1}, {"Z", 1}, {"W", 1}}));
        EXPECT_EQ(TreeShowDrive(&view, 1), 1);
        EXPECT_EQ(tree.count, n + 1);
        EXPECT_EQ(HostExists(d / GetParam().file), n + 1 >= 5);
    }
}

TEST_P(TreeCacheTest, DotDirectoriesAndLevel41) {
    std::string chain;
    for (int level = 1; level <= 42; ++level) chain += (level > 1 ? "/" : "") + std::string("L");
    drive.mkdir(chain);
    drive.mkdir(".config/sub");
    drive.mkdir("..dots");
    ASSERT_EQ(Show(), 1);
    EXPECT_EQ(tree.count, 41);  // the root and levels 1 to 40
    LONG deepest = 0;
    for (LONG i = 0; i < tree.count; ++i) deepest = std::max(deepest, TreeEntryDepth(i));
    EXPECT_EQ(deepest, 40);
    EXPECT_EQ(TreeEntryMore(40), 0);
    for (LONG i = 0; i < tree.count; ++i) EXPECT_NE(TreeEntryName(i)[0], '.');
}

TEST_P(TreeCacheTest, CursorOnCurrentDirectory) {
    BuildFixture(drive);
    ASSERT_EQ(DosSetCurrentDir("\\OS2\\SYSTEM"), NO_ERROR);
    ASSERT_EQ(Show(), 1);
    char path[264];
    EXPECT_EQ(TreePathOf(path), 2);
    EXPECT_STREQ(path, "C:\\OS2\\SYSTEM");
}

// A directory made outside the program: the cached tree lacks the current
// directory, so the drive is walked again and the file rewritten.
TEST_P(TreeCacheTest, MissingCurrentDirectoryRescans) {
    BuildFixture(drive);
    ASSERT_EQ(Show(), 1);
    LONG before = tree.count;
    drive.mkdir("OS2/NEWER");
    ASSERT_EQ(DosSetCurrentDir("\\OS2\\NEWER"), NO_ERROR);
    scanWindow = ScanWindowLog{};
    EXPECT_EQ(Show(), 1);
    EXPECT_EQ(scanWindow.opens, 1);
    EXPECT_EQ(tree.count, before + 1);
    ResetTree();
    EXPECT_EQ(Load(), 1);
    EXPECT_EQ(tree.count, before + 1);
}

// A current directory that no scan reaches (through a link, below a dot
// directory, a FAT name too long for an entry, deeper than the scan goes):
// one scan, the tree is saved, the cursor goes to the nearest ancestor the
// tree holds, and the next showing loads the file without scanning.
TEST_P(TreeCacheTest, CurrentDirectoryOutOfReachScansOnceAndKeepsTheTree) {
    BuildFixture(drive);
    std::string chain;
    for (int level = 1; level <= 42; ++level) chain += (level > 1 ? "/" : "") + std::string("L");
    drive.mkdir(chain);
    std::string deep = "\\" + chain;
    for (char& c : deep)
        if (c == '/') c = '\\';
    std::string level40 = "C:" + deep.substr(0, 1 + 40 * 2 - 1);
    struct Case {
        std::string current, cursor;
        bool fatOnly;
    } cases[] = {
        {"\\WORK\\LOOP\\OS2\\SYSTEM", "C:\\Work\\loop", false},
        {"\\.hidden\\INNER", "C:\\", false},
        {"\\A Long Directory Name\\Below", "C:\\", true},
        {deep, level40, false},
    };
    for (const Case& c : cases) {
        if (c.fatOnly && !Fat()) continue;
        ResetTree();
        fs::remove(CacheFile());
        ASSERT_EQ(DosSetCurrentDir(c.current.c_str()), NO_ERROR) << c.current;
        scanWindow = ScanWindowLog{};
        EXPECT_EQ(Show(), 1) << c.current;
        EXPECT_EQ(scanWindow.opens, 1) << c.current;
        char path[264];
        TreePathOf(path);
        EXPECT_STREQ(path, c.cursor.c_str()) << c.current;
        EXPECT_TRUE(HostExists(CacheFile())) << c.current;
        LONG count = tree.count;

        ResetTree();
        scanWindow = ScanWindowLog{};
        EXPECT_EQ(Show(), 1) << c.current;
        EXPECT_EQ(scanWindow.opens, 0) << c.current;
        EXPECT_EQ(tree.count, count) << c.current;
        TreePathOf(path);
        EXPECT_STREQ(path, c.cursor.c_str()) << c.current;
    }
    ASSERT_EQ(DosSetCurrentDir("\\"), NO_ERROR);
}

// A link standing at the cache file's name is replaced by the file; what it
// points at keeps its bytes.
TEST_P(TreeCacheTest, SavingTheTreeNeverWritesThroughALink) {
    BuildFixture(drive);
    drive.write("OTHER.TXT", "years of work");
    fs::create_symlink(drive / "OTHER.TXT", CacheFile());
    ASSERT_EQ(Show(1), 1);
    EXPECT_EQ(ReadBytes(drive / "OTHER.TXT"), "years of work");
    EXPECT_FALSE(fs::is_symlink(CacheFile()));
    EXPECT_EQ(ReadBytes(CacheFile()).substr(0, 4), "TRXF");
    ResetTree();
    EXPECT_EQ(Load(), 1);
}

// Cancel in the Scanning window: the tree of the cache file comes back and
// nothing is written.
TEST_P(TreeCacheTest, CancelledScanShowsTheCachedTree) {
    BuildFixture(drive);
    ASSERT_EQ(Show(), 1);
    LONG cached = tree.count;
    std::string bytes = ReadBytes(CacheFile());
    drive.mkdir("OS2/EXTRA1");
    drive.mkdir("OS2/EXTRA2");
    // The current directory is not in the cached tree: after the cancel it
    // is not looked for again, so no second walk starts.
    ASSERT_EQ(DosSetCurrentDir("\\OS2\\EXTRA1"), NO_ERROR);
    scanWindow = ScanWindowLog{};
    scanWindow.cancelAt = 3;
    Show(1);
    EXPECT_EQ(scanWindow.opens, 1);
    EXPECT_EQ(scanWindow.closes, 1);
    EXPECT_EQ(tree.cursor, 0);
    EXPECT_EQ(tree.count, cached);
    EXPECT_EQ(ReadBytes(CacheFile()), bytes);
    // Without a cache file the cancelled scan leaves no tree.
    fs::remove(CacheFile());
    scanWindow = ScanWindowLog{};
    scanWindow.cancelAt = 2;
    Show(1);
    EXPECT_EQ(tree.count, 0);
    EXPECT_FALSE(HostExists(CacheFile()));
}

// A cache in "\trxtree" is read and written there.
TEST_P(TreeCacheTest, CacheInItsOwnDirectory) {
    BuildFixture(drive);
    ASSERT_EQ(Show(), 1);
    LONG count = tree.count;
    drive.mkdir("trxtree");
    fs::rename(CacheFile(), drive / (std::string("trxtree/") + GetParam().file));
    ResetTree();
    EXPECT_EQ(Load(), 1);
    EXPECT_EQ(tree.count, count);
    EXPECT_STREQ(Fat() ? tree.cacheFileName : tree.hpfsCacheFileName,
                 Fat() ? "\\trxtree\\treeinfo.trx" : "\\trxtree\\hpfstree.trx");
}

// The other layout's file on the same drive is never read.
TEST_P(TreeCacheTest, OnlyTheLayoutOfTheFileSystemIsRead) {
    drive.mkdir("REAL");
    const char* other = Fat() ? "hpfstree.trx" : "treeinfo.trx";
    std::vector<Dir> fake = {{"\\", 0}, {"P", 1}, {"Q", 1}, {"R", 1}, {"S", 1}, {"T", 1}};
    WriteBytes(drive / other, Fat() ? HpfsCacheFile(fake) : FatCacheFile(fake));
    ASSERT_EQ(Show(), 1);
    EXPECT_EQ(tree.count, 2);
    EXPECT_STREQ(TreeEntryName(1), "REAL");
}

// A cache file that cannot be opened (held by another handle): no tree and
// no walk, unless a rescan is asked for.
TEST_P(TreeCacheTest, HeldCacheFileGivesNoTree) {
    BuildFixture(drive);
    ASSERT_EQ(Show(), 1);
    HFILE held = 0;
    ULONG action = 0;
    std::string dos = std::string("C:\\") + GetParam().file;
    ASSERT_EQ(DosOpen(dos.c_str(), &held, &action, 0, FILE_NORMAL,
                      OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                      OPEN_ACCESS_READONLY | OPEN_SHARE_DENYREADWRITE, nullptr),
              NO_ERROR);
    scanWindow = ScanWindowLog{};
    EXPECT_EQ(Show(), -1);
    EXPECT_EQ(tree.count, 0);
    EXPECT_EQ(scanWindow.opens, 0);
    EXPECT_EQ(Show(1), 1);
    EXPECT_EQ(scanWindow.opens, 1);
    EXPECT_GT(tree.count, 5);
    DosClose(held);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TreeCacheTest, ::testing::Values(kFat, kHpfs),
                         [](const auto& info) { return std::string(info.param.fs); });

// ---------------------------------------------------------------------------
// What the loaders accept and reject
// ---------------------------------------------------------------------------

class TreeLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { MapDrives("C=" + drive.path() + ":FAT;D=" + hpfs.path() + ":HPFS"); }
    LONG LoadFat(const std::string& bytes) {
        WriteBytes(drive / "treeinfo.trx", bytes);
        DosSetDefaultDisk(3);
        return TreeLoadCache();
    }
    LONG LoadHpfs(const std::string& bytes) {
        WriteBytes(hpfs / "hpfstree.trx", bytes);
        DosSetDefaultDisk(4);
        return HpfsTreeLoadCache();
    }
    panthel_test::TempDir drive;
    panthel_test::TempDir hpfs;
};

const std::vector<Dir> kFive = {{"\\", 0}, {"OS2", 1}, {"SYSTEM", 2}, {"DLL", 2}, {"TOOLS", 1}};

TEST_F(TreeLoaderTest, FatFiles) {
    std::string good = FatCacheFile(kFive);
    std::string badMagic = FatCacheFile(kFive, "ABCD");
    std::string headerSum = good;
    headerSum[7] ^= 1;
    std::string bodySum = good;
    bodySum[9 + 20] ^= 0x40;  // a name byte: the body checksum no longer matches
    std::string noZero = FatCacheFile({{"\\", 0}, {"ABCDEFGHIJKLM", 1}, {"B", 1}, {"C", 1}, {"D", 1}});
    std::string rootDeep = FatCacheFile({{"\\", 1}, {"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}});
    std::string jump = FatCacheFile({{"\\", 0}, {"A", 1}, {"B", 3}, {"C", 1}, {"D", 1}});
    std::string second0 = FatCacheFile({{"\\", 0}, {"A", 0}, {"B", 1}, {"C", 1}, {"D", 1}});
    std::string empty = FatCacheFile({});
    struct Case {
        const char* what;
        std::string bytes;
        LONG result;
        LONG count;
    } cases[] = {
        {"a sound file", good, 1, 5},
        {"another magic, checksums right", badMagic, 1, 5},
        {"bytes after the body checksum", good + std::string(100, 'x'), 1, 5},
        {"header checksum wrong", headerSum, 0, 0},
        {"body checksum wrong", bodySum, 0, 0},
        {"short header", good.substr(0, 8), 0, 0},
        {"empty file", std::string(), 0, 0},
        {"entries cut short", good.substr(0, good.size() - 1), 0, 0},
        {"a name without its zero byte", noZero, 0, 0},
        {"root not at depth 0", rootDeep, 0, 0},
        {"a depth two levels below the one before", jump, 0, 0},
        {"a second root", second0, 0, 0},
        {"no entries", empty, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadFat(c.bytes), c.result);
        EXPECT_EQ(tree.count, c.count);
    }
    // No file at all.
    std::filesystem::remove(drive / "treeinfo.trx");
    EXPECT_EQ(TreeLoadCache(), 0);
}

TEST_F(TreeLoaderTest, FatCountAtCapacity) {
    std::vector<Dir> dirs = {{"\\", 0}};
    for (ULONG k = 1; k < TREE_CAPACITY; ++k) dirs.push_back({"D" + std::to_string(k), 1});
    std::string file = FatCacheFile(dirs);
    EXPECT_EQ(LoadFat(file), 1);
    EXPECT_EQ(tree.count, static_cast<LONG>(TREE_CAPACITY));
    EXPECT_STREQ(TreeEntryName(TREE_CAPACITY - 1), "D65534");
    // Link flags come from the file as stored; recomputed for a flat tree of
    // 65534 siblings they chain every entry to the next.
    EXPECT_EQ(TreeEntryMore(TREE_CAPACITY - 2), 0);
    TreeComputeLinks();
    EXPECT_EQ(TreeEntryFirst(1), 1);
    EXPECT_EQ(TreeEntryFirst(2), 0);
    EXPECT_EQ(TreeEntryMore(TREE_CAPACITY - 1), 0);
    EXPECT_EQ(TreeEntryMore(TREE_CAPACITY - 2), 1);
    // A count that announces more entries than the file holds.
    std::string huge = file.substr(0, 9 + 16 * 10);
    EXPECT_EQ(LoadFat(huge), 0);
    // Full tree: no insertion, the tree stays as it is.
    LoadFat(file);
    EXPECT_EQ(TreeInsertChild(0, "NEW"), -1);
    EXPECT_EQ(tree.count, static_cast<LONG>(TREE_CAPACITY));
}

TEST_F(TreeLoaderTest, HpfsFiles) {
    std::string good = HpfsCacheFile(kFive);
    std::string badMagic = HpfsCacheFile(kFive, "XXXX");
    std::string outside = good;
    outside[9 + 7 * 2] = static_cast<char>(0xF0);  // a reference past the name area
    std::string shortNames = good;
    shortNames[7] = static_cast<char>(Get16(good, 7) - 1);  // the last name loses its zero byte
    shortNames[8] = static_cast<char>((Get16(good, 7) - 1) >> 8);
    shortNames.pop_back();
    std::string longL = good;
    longL[7] = static_cast<char>(0xFF);
    longL[8] = static_cast<char>(0xFF);
    std::string jump = HpfsCacheFile({{"\\", 0}, {"A", 2}, {"B", 1}, {"C", 1}, {"D", 1}});
    struct Case {
        const char* what;
        std::string bytes;
        LONG result;
    } cases[] = {
        {"a sound file", good, 1},
        {"another magic", badMagic, 1},
        {"bytes after the name area", good + "trailing", 1},
        {"short header", good.substr(0, 5), 0},
        {"entries cut short", good.substr(0, 9 + 7 * 3), 0},
        {"name area cut short", good.substr(0, good.size() - 3), 0},
        {"a reference outside the names", outside, 0},
        {"a name without its zero byte", shortNames, 0},
        {"a name-area length beyond the file", longL, 0},
        {"a depth two levels below the one before", jump, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadHpfs(c.bytes), c.result);
        EXPECT_EQ(tree.count, c.result == 1 ? 5 : 0);
    }
    LoadHpfs(good);
    EXPECT_STREQ(HpfsTreeEntryName(2), "SYSTEM");
}

// A name the tree's paths are built from must be one name: a file that
// holds a path, a step up or a control character is damaged, in either
// layout, and the drive is scanned again. DIR2 lies beside DIR1: a row
// "DIR1\..\DIR2" would have named it.
TEST_F(TreeLoaderTest, NamesThatAreNotSingleNamesAreDamage) {
    const char* bad[] = {"..", ".", "DIR1\\..\\DIR2", "/etc", "A/B", "TWO\nLINES", "TAB\tX", "DEL\x7f", ""};
    for (const char* name : bad) {
        SCOPED_TRACE(testing::PrintToString(std::string(name)));
        const std::vector<Dir> dirs = {{"\\", 0}, {"DIR1", 1}, {name, 2}, {"DIR2", 1}, {"TOOLS", 1}};
        EXPECT_EQ(LoadFat(FatCacheFile(dirs)), 0);
        EXPECT_EQ(tree.count, 0);
        EXPECT_EQ(LoadHpfs(HpfsCacheFile(dirs)), 0);
        EXPECT_EQ(tree.count, 0);
    }
    // The root's own name is the backslash; names with spaces, dots inside
    // and bytes above 127 are plain names.
    const std::vector<Dir> sound = {{"\\", 0}, {"A B", 1}, {"a.b", 2}, {"...x", 1}, {"\xe9t\xe9", 1}};
    EXPECT_EQ(LoadFat(FatCacheFile(sound)), 1);
    EXPECT_EQ(LoadHpfs(HpfsCacheFile(sound)), 1);
    EXPECT_EQ(LoadFat(FatCacheFile({{"/etc", 0}, {"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}})), 0);
    EXPECT_EQ(LoadHpfs(HpfsCacheFile({{"..", 0}, {"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}})), 0);
}

// Shown on a drive, a damaged file gives way to a scan of what is there.
TEST_P(TreeCacheTest, DamagedNamesRescanTheDrive) {
    drive.mkdir("DIR1");
    drive.mkdir("DIR2");
    drive.write("DIR2/precious.txt", "keep");
    const std::vector<Dir> dirs = {{"\\", 0},   {"DIR1", 1}, {"DIR1\\..\\DIR2", 2},
                                   {"DIR2", 1}, {"X", 1},    {"Y", 1}};
    WriteBytes(CacheFile(), Fat() ? FatCacheFile(dirs) : HpfsCacheFile(dirs));
    DosSetDefaultDisk(3);
    Show();
    ASSERT_EQ(tree.count, 3);
    EXPECT_STREQ(TreeEntryName(1), "DIR1");
    EXPECT_STREQ(TreeEntryName(2), "DIR2");
}

}  // namespace

namespace {

std::string LongName(int k) {
    std::string name = std::to_string(k) + "_";
    name.resize(250, 'x');
    return name;
}

// Names beyond what the HPFS file's 16-bit length can announce: the tree is
// shown but not written, and a stale file of the drive is deleted.
TEST(TreeHpfsLimits, NamesBeyondTheFileAreNotCached) {
    panthel_test::TempDir d;
    for (int k = 0; k < 300; ++k) std::filesystem::create_directory(d / LongName(k));
    MapDrives("C=" + d.path() + ":HPFS");
    WriteBytes(d / "hpfstree.trx", HpfsCacheFile(kFive));
    ASSERT_EQ(TreeShowDrive(nullptr, 1), 1);
    EXPECT_EQ(tree.count, 301);
    EXPECT_GT(tree.nameCursor - tree.nameArea, 65535);
    EXPECT_FALSE(HostExists(d / "hpfstree.trx"));
    EXPECT_EQ(tree.dirty, 0u);
}

// A full name area ends the walk like a full entry block; after that failed
// forced rescan the tree of the cache file is shown, and the file stays.
TEST(TreeHpfsLimits, FullNameAreaEndsTheScan) {
    panthel_test::TempDir d;
    const int dirs = static_cast<int>(TREE_HPFS_NAME_AREA / 253) + 10;
    for (int k = 0; k < dirs; ++k) std::filesystem::create_directory(d / LongName(k));
    MapDrives("C=" + d.path() + ":HPFS");
    std::string cached = HpfsCacheFile(kFive);
    WriteBytes(d / "hpfstree.trx", cached);
    TreeShowDrive(nullptr, 1);
    EXPECT_EQ(scanWindow.closes, 1);
    EXPECT_EQ(tree.count, 5);
    EXPECT_STREQ(TreeEntryName(2), "SYSTEM");
    EXPECT_EQ(ReadBytes(d / "hpfstree.trx"), cached);
    // Without a cache file: no tree rather than the partial walk.
    std::filesystem::remove(d / "hpfstree.trx");
    TreeShowDrive(nullptr, 1);
    EXPECT_EQ(tree.count, 0);
    EXPECT_FALSE(HostExists(d / "hpfstree.trx"));
}

}  // namespace
