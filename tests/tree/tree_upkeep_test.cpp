// The tree kept current when the program makes or removes a directory
// through the file-system layer.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "records/records.h"
#include "dos/dos.h"
#include "fscalls/fs_layer.h"
#include "tree/tree.h"
#include "tree_fixture.h"

using namespace tree_test;
namespace fs = std::filesystem;

namespace {

class TreeUpkeepTest : public ::testing::Test {
protected:
    void SetUp() override {
        MapDrives("C=" + c.path() + ":FAT;D=" + d.path() + ":FAT;E=" + e.path() + ":HPFS");
        left.mode = VIEW_FILES;
        right.mode = VIEW_FILES;
        leftView = &left;
        rightView = &right;
        TreeStartUpkeep();
    }
    // Caches a tree of the drive (scan and save) and forgets it in memory.
    void Cache(ULONG drive) {
        DosSetDefaultDisk(drive);
        ASSERT_EQ(TreeShowDrive(&left, 0), 1);
        ResetTree();
        leftView = &left;
        rightView = &right;
        DosSetDefaultDisk(3);
    }
    panthel_test::TempDir c, d, e;
    DIRVIEW left{}, right{};
};

TEST_F(TreeUpkeepTest, DirectoryMadeInTheRootComesFirstUpperCased) {
    for (const char* dir : {"OS2", "TOOLS", "WORK", "BIN"}) c.mkdir(dir);
    Cache(3);
    ASSERT_EQ(FsMakeDir("C:\\newdir"), NO_ERROR);
    ASSERT_EQ(TreeLoadCache(), 1);
    ASSERT_EQ(tree.count, 6);
    EXPECT_STREQ(TreeEntryName(1), "NEWDIR");
    EXPECT_EQ(TreeEntryDepth(1), 1);
    EXPECT_EQ(TreeEntryFirst(1), 1);
    EXPECT_EQ(TreeEntryMore(1), 1);
    EXPECT_EQ(TreeEntryFirst(2), 0);
    // Relative paths are made full from the current directory.
    ASSERT_EQ(DosSetCurrentDir("\\OS2"), NO_ERROR);
    ASSERT_EQ(FsMakeDir("sub"), NO_ERROR);
    ASSERT_EQ(TreeLoadCache(), 1);
    char path[264] = "OS2\\SUB";
    EXPECT_GT(TreeFindPath(path), 0);
    // And removing it takes it out again.
    ASSERT_EQ(FsRemoveDir("C:\\OS2\\SUB"), NO_ERROR);
    ASSERT_EQ(TreeLoadCache(), 1);
    EXPECT_EQ(tree.count, 6);
}

TEST_F(TreeUpkeepTest, AnotherDriveIsLeftAlone) {
    for (const char* dir : {"WORK", "A", "B", "C"}) c.mkdir(dir);
    Cache(3);
    std::string before = ReadBytes(c / "treeinfo.trx");
    DosSetDefaultDisk(4);
    ASSERT_EQ(FsMakeDir("C:\\WORK\\NEW"), NO_ERROR);
    EXPECT_EQ(ReadBytes(c / "treeinfo.trx"), before);
    EXPECT_FALSE(HostExists(d / "treeinfo.trx"));
}

TEST_F(TreeUpkeepTest, UncachedDriveGetsNoFile) {
    for (const char* dir : {"A", "B", "C", "D", "E"}) c.mkdir(dir);
    ASSERT_EQ(FsMakeDir("C:\\F"), NO_ERROR);
    EXPECT_FALSE(HostExists(c / "treeinfo.trx"));
    EXPECT_FALSE(HostExists(c / "trxtree"));
}

TEST_F(TreeUpkeepTest, FifthEntryWritesTheFileAndFourthDeletesIt) {
    // A tree of four entries in memory, shown in a pane: not cached.
    for (const char* dir : {"A", "B", "C"}) c.mkdir(dir);
    left.mode = VIEW_TREE;
    ASSERT_EQ(TreeShowDrive(&left, 0), 1);
    ASSERT_EQ(tree.count, 4);
    EXPECT_FALSE(HostExists(c / "treeinfo.trx"));
    ASSERT_EQ(FsMakeDir("C:\\D"), NO_ERROR);
    EXPECT_EQ(tree.count, 5);
    EXPECT_TRUE(HostExists(c / "treeinfo.trx"));
    ASSERT_EQ(FsRemoveDir("C:\\B"), NO_ERROR);
    EXPECT_EQ(tree.count, 4);
    EXPECT_FALSE(HostExists(c / "treeinfo.trx"));
}

TEST_F(TreeUpkeepTest, UnknownDirectoryChangesNothing) {
    for (const char* dir : {"A", "B", "C", "D"}) c.mkdir(dir);
    Cache(3);
    std::string before = ReadBytes(c / "treeinfo.trx");
    c.mkdir("OUTSIDE");
    ASSERT_EQ(FsRemoveDir("C:\\OUTSIDE"), NO_ERROR);
    EXPECT_EQ(ReadBytes(c / "treeinfo.trx"), before);
    // A parent the tree does not know: nothing either.
    c.mkdir("UNKNOWN");
    ASSERT_EQ(FsMakeDir("C:\\UNKNOWN\\CHILD"), NO_ERROR);
    EXPECT_EQ(ReadBytes(c / "treeinfo.trx"), before);
}

TEST_F(TreeUpkeepTest, HpfsKeepsTheCaseTyped) {
    for (const char* dir : {"One", "Two", "Three", "Four"}) e.mkdir(dir);
    Cache(5);
    DosSetDefaultDisk(5);
    ASSERT_EQ(FsMakeDir("E:\\Two\\NewDir"), NO_ERROR);
    ASSERT_EQ(HpfsTreeLoadCache(), 1);
    char path[264] = "two\\newdir";
    LONG index = HpfsTreeFindPath(path);
    ASSERT_GT(index, 0);
    EXPECT_STREQ(HpfsTreeEntryName(index), "NewDir");
    EXPECT_FALSE(HostExists(e / "treeinfo.trx"));
}

// A pane shows drive D's tree while a directory is made on drive C: D's
// tree is not changed for it, and C's file is not written from it.
TEST_F(TreeUpkeepTest, TreeOfAnotherDriveInAPaneIsNotTouched) {
    for (const char* dir : {"A", "B", "C", "D"}) c.mkdir(dir);
    Cache(3);
    std::string cBefore = ReadBytes(c / "treeinfo.trx");
    for (const char* dir : {"P", "Q", "R", "S"}) d.mkdir(dir);
    DosSetDefaultDisk(4);
    right.mode = VIEW_TREE;
    ASSERT_EQ(TreeShowDrive(&right, 0), 1);
    std::string dBefore = ReadBytes(d / "treeinfo.trx");
    LONG count = tree.count;
    DosSetDefaultDisk(3);
    ASSERT_EQ(FsMakeDir("C:\\A\\NEW"), NO_ERROR);
    EXPECT_EQ(tree.count, count);
    EXPECT_EQ(tree.drive, 4u);
    EXPECT_EQ(ReadBytes(c / "treeinfo.trx"), cBefore);
    EXPECT_EQ(ReadBytes(d / "treeinfo.trx"), dBefore);
}

// A drive whose root refuses the cache file: it goes to "\trxtree", and
// that directory enters the tree it is written with.
TEST_F(TreeUpkeepTest, CacheDirectoryEntersTheTree) {
    for (const char* dir : {"A", "B", "C", "D"}) c.mkdir(dir);
    // A directory in the way of the root's file makes its creation fail.
    c.mkdir("treeinfo.trx");
    left.mode = VIEW_TREE;
    ASSERT_EQ(TreeShowDrive(&left, 0), 1);
    ASSERT_TRUE(HostExists(c / "trxtree/treeinfo.trx"));
    EXPECT_STREQ(tree.cacheFileName, "\\trxtree\\treeinfo.trx");
    LONG count = tree.count;
    ResetTree();
    ASSERT_EQ(TreeLoadCache(), 1);
    EXPECT_EQ(tree.count, count);
    char path[264] = "TRXTREE";
    EXPECT_GT(TreeFindPath(path), 0);
}

// An out-of-date tree still lists a subdirectory of the directory removed:
// it goes too, rather than fall to the entry before it.
TEST_F(TreeUpkeepTest, RemovedDirectoryTakesStaleEntriesWithIt) {
    for (const char* dir : {"A", "C", "D", "E"}) c.mkdir(dir);
    WriteBytes(c / "treeinfo.trx",
               FatCacheFile({{"\\", 0}, {"A", 1}, {"B", 2}, {"OLD", 3}, {"C", 1}, {"D", 1}, {"E", 1}}));
    ASSERT_EQ(FsRemoveDir("C:\\A"), NO_ERROR);
    // The tree read from the file and changed: four entries, so the file goes.
    ASSERT_EQ(tree.count, 4);
    EXPECT_FALSE(HostExists(c / "treeinfo.trx"));
    EXPECT_STREQ(TreeEntryName(1), "C");
    EXPECT_EQ(TreeEntryDepth(1), 1);
}

// The cached tree still lists a directory removed outside the program;
// made again, it is not entered twice.
TEST_F(TreeUpkeepTest, KnownNameIsNotEnteredTwice) {
    for (const char* dir : {"B", "C", "D"}) c.mkdir(dir);
    std::string cached = FatCacheFile({{"\\", 0}, {"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}});
    WriteBytes(c / "treeinfo.trx", cached);
    ASSERT_EQ(FsMakeDir("C:\\a"), NO_ERROR);
    EXPECT_EQ(tree.count, 5);
    EXPECT_EQ(ReadBytes(c / "treeinfo.trx"), cached);
}

}  // namespace
