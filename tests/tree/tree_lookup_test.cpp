// Lookups, link flags, insertion, removal and the path of an entry, in
// both layouts, on trees loaded from cache files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dos/dos.h"
#include "tree/tree.h"
#include "tree_fixture.h"

using namespace tree_test;

namespace {

// \ , OS2 (SYSTEM (TRACE), DLL), work, TOOLS (BIN): TOOLS is the last
// top-level directory and its subtree runs to the end of the tree.
const std::vector<Dir> kTree = {{"\\", 0},  {"OS2", 1},  {"SYSTEM", 2}, {"TRACE", 3},
                                {"DLL", 2}, {"work", 1}, {"TOOLS", 1},  {"BIN", 2}};

class TreeLookupTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        MapDrives("C=" + fat.path() + ":FAT;D=" + hpfs.path() + ":HPFS");
        if (Hpfs()) {
            WriteBytes(hpfs / "hpfstree.trx", HpfsCacheFile(kTree));
            DosSetDefaultDisk(4);
            ASSERT_EQ(HpfsTreeLoadCache(), 1);
        } else {
            WriteBytes(fat / "treeinfo.trx", FatCacheFile(kTree));
            ASSERT_EQ(TreeLoadCache(), 1);
        }
        tree.drive = Hpfs() ? 4 : 3;
        Links();
    }
    bool Hpfs() const { return GetParam(); }
    LONG Find(const char* path) {
        char buffer[264];
        std::strcpy(buffer, path);
        return Hpfs() ? HpfsTreeFindPath(buffer) : TreeFindPath(buffer);
    }
    LONG Insert(LONG parent, const char* name) {
        return Hpfs() ? HpfsTreeInsertChild(parent, name) : TreeInsertChild(parent, name);
    }
    LONG Remove(LONG index) { return Hpfs() ? HpfsTreeRemoveEntry(index) : TreeRemoveEntry(index); }
    void Links() {
        if (Hpfs()) {
            HpfsTreeComputeLinks();
        } else {
            TreeComputeLinks();
        }
    }
    // "name depth first more" of every entry.
    std::string Dump() {
        std::string s;
        for (LONG i = 0; i < tree.count; ++i) {
            s += std::string(TreeEntryName(i)) + " " + std::to_string(TreeEntryDepth(i)) +
                 std::to_string(TreeEntryFirst(i)) + std::to_string(TreeEntryMore(i)) + ";";
        }
        return s;
    }
    panthel_test::TempDir fat;
    panthel_test::TempDir hpfs;
};

TEST_P(TreeLookupTest, FindPath) {
    struct Case {
        const char* path;
        LONG index;
    } cases[] = {
        {"", 0},
        {"OS2", 1},
        {"OS2\\SYSTEM", 2},
        {"OS2\\SYSTEM\\TRACE", 3},
        {"OS2\\DLL", 4},
        {"os2\\system", 2},  // case is ignored
        {"WORK", 5},         // a lower-case name found in upper case
        {"TOOLS\\BIN", 7},
        {"TOOLS\\SYSTEM", -1},  // missing child under the last top-level directory
        {"TOOLS\\BIN\\X", -1},  // below the last entry of the tree
        {"WORK\\X", -1},        // a directory without subdirectories
        {"SYSTEM", -1},         // not at the top level
        {"OS2\\TRACE", -1},     // a grandchild is not a child
        {"NOWHERE", -1},
        {"OS2\\", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(Find(c.path), c.index) << c.path;
}

TEST_P(TreeLookupTest, LinkFlags) {
    EXPECT_EQ(Dump(), "\\ 010;OS2 111;SYSTEM 211;TRACE 310;DLL 200;work 101;TOOLS 100;BIN 210;");
}

TEST_P(TreeLookupTest, FindDepth) {
    const LONG step = -1;
    EXPECT_EQ(Hpfs() ? HpfsTreeFindDepth(3, 1, step) : TreeFindDepth(3, 1, step), 1);
    EXPECT_EQ(Hpfs() ? HpfsTreeFindDepth(2, 2, 1) : TreeFindDepth(2, 2, 1), 2);
    EXPECT_EQ(Hpfs() ? HpfsTreeFindDepth(5, 3, 1) : TreeFindDepth(5, 3, 1), -1);
    EXPECT_EQ(Hpfs() ? HpfsTreeFindDepth(7, 0, -1) : TreeFindDepth(7, 0, -1),
              -1);  // the root is not looked at
}

TEST_P(TreeLookupTest, InsertBeforeExistingChildren) {
    EXPECT_EQ(Insert(1, "NEW"), 2);
    EXPECT_EQ(Dump(), "\\ 010;OS2 111;NEW 211;SYSTEM 201;TRACE 310;DLL 200;work 101;TOOLS 100;BIN 210;");
    EXPECT_EQ(Find("OS2\\SYSTEM\\TRACE"), 4);
}

TEST_P(TreeLookupTest, InsertUnderTheLastEntryAppends) {
    EXPECT_EQ(Insert(7, "LAST"), 8);
    EXPECT_EQ(tree.count, 9);
    EXPECT_STREQ(TreeEntryName(8), "LAST");
    EXPECT_EQ(TreeEntryDepth(8), 3);
    EXPECT_EQ(Find("TOOLS\\BIN\\LAST"), 8);
    EXPECT_EQ(Insert(-1, "X"), -1);
    EXPECT_EQ(Insert(9, "X"), -1);
}

TEST_P(TreeLookupTest, RemoveOneEntry) {
    EXPECT_EQ(Remove(0), -1);
    EXPECT_EQ(Remove(8), -1);
    EXPECT_EQ(Remove(4), 0);
    EXPECT_EQ(Dump(), "\\ 010;OS2 111;SYSTEM 210;TRACE 310;work 101;TOOLS 100;BIN 210;");
}

TEST_P(TreeLookupTest, PathOf) {
    char path[264];
    tree.cursor = 0;
    EXPECT_EQ(TreePathOf(path), 0);
    EXPECT_STREQ(path, Hpfs() ? "D:\\" : "C:\\");
    tree.cursor = 3;
    EXPECT_EQ(TreePathOf(path), 3);
    EXPECT_STREQ(path, Hpfs() ? "D:\\OS2\\SYSTEM\\TRACE" : "C:\\OS2\\SYSTEM\\TRACE");
    EXPECT_EQ(TreePathOfEntry(7, path), 2);
    EXPECT_STREQ(path, Hpfs() ? "D:\\TOOLS\\BIN" : "C:\\TOOLS\\BIN");
    EXPECT_EQ(tree.cursor, 3);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TreeLookupTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "HPFS" : "FAT"); });

TEST(TreeLookup, RootPathOfDriveD) {
    panthel_test::TempDir d;
    panthel_test::TempDir other;
    MapDrives("C=" + d.path() + ":FAT;D=" + other.path() + ":FAT");
    DosSetDefaultDisk(4);
    DIRVIEW* none = nullptr;
    ASSERT_EQ(TreeShowDrive(none, 0), 1);
    char path[264];
    EXPECT_EQ(TreePathOf(path), 0);
    EXPECT_STREQ(path, "D:\\");
    EXPECT_EQ(std::strlen(path), 3u);
}

TEST(TreeLookup, FatNamesLongerThanTwelveAreRefused) {
    panthel_test::TempDir d;
    MapDrives("C=" + d.path() + ":FAT");
    WriteBytes(d / "treeinfo.trx", FatCacheFile(kTree));
    ASSERT_EQ(TreeLoadCache(), 1);
    EXPECT_EQ(TreeInsertChild(0, "THIRTEENCHARS"), -1);
    EXPECT_EQ(TreeInsertChild(0, "TWELVE_CHARS"), 1);
    EXPECT_STREQ(TreeEntryName(1), "TWELVE_CHARS");
}

// A 255-character name is stored whole: its length byte wraps to 0 and the
// next record follows its zero byte.
TEST(TreeLookup, HpfsLongNameRecord) {
    panthel_test::TempDir d;
    std::string longName(255, 'n');
    longName[0] = 'L';
    d.mkdir(longName);
    d.mkdir("A/B");
    d.mkdir("C");
    MapDrives("C=" + d.path() + ":HPFS");
    ASSERT_EQ(TreeShowDrive(nullptr, 0), 1);
    ASSERT_EQ(tree.count, 5);
    char path[264];
    std::string lower = longName;
    lower[0] = 'l';
    std::strcpy(path, lower.c_str());
    ASSERT_EQ(std::strlen(path), 255u);
    LONG index = HpfsTreeFindPath(path);
    ASSERT_GT(index, 0);
    PCSZ name = HpfsTreeEntryName(index);
    EXPECT_EQ(std::string(name), longName);
    EXPECT_EQ(static_cast<unsigned char>(name[-1]), 0);  // (255 + 1) modulo 256
    EXPECT_EQ(name[-2], 1);
    EXPECT_EQ(name[255], '\0');
    // Names in the area follow one another without gaps.
    PCSZ next = name + 256;
    if (next < tree.nameCursor) {
        EXPECT_EQ(next[0], 1);
    }
    std::string file = ReadBytes(d / "hpfstree.trx");
    EXPECT_NE(file.find(longName), std::string::npos);
}

// After a removal the name stays in the area and in the file; loading the
// file gives the tree without the entry.
TEST(TreeLookup, HpfsRemovedNameStaysInTheArea) {
    panthel_test::TempDir d;
    for (const char* dir : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}) d.mkdir(dir);
    MapDrives("C=" + d.path() + ":HPFS");
    ASSERT_EQ(TreeShowDrive(nullptr, 0), 1);
    ASSERT_EQ(tree.count, 6);
    ULONG used = static_cast<ULONG>(tree.nameCursor - tree.nameArea);
    char gamma[] = "gamma";
    LONG index = HpfsTreeFindPath(gamma);
    ASSERT_GT(index, 0);
    ASSERT_EQ(HpfsTreeRemoveEntry(index), 0);
    EXPECT_EQ(static_cast<ULONG>(tree.nameCursor - tree.nameArea), used);
    HpfsTreeSaveCache();
    std::string file = ReadBytes(d / "hpfstree.trx");
    EXPECT_EQ(Get16(file, 5), 5);
    EXPECT_EQ(Get16(file, 7), used);
    EXPECT_NE(file.find(std::string("Gamma\0", 6)), std::string::npos);
    ResetTree();
    ASSERT_EQ(HpfsTreeLoadCache(), 1);
    EXPECT_EQ(tree.count, 5);
    char again[] = "Gamma";
    EXPECT_EQ(HpfsTreeFindPath(again), -1);
    char beta[] = "BETA";
    EXPECT_GT(HpfsTreeFindPath(beta), 0);
}

}  // namespace
