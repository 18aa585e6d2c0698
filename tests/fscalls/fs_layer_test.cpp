// The file-system call layer on temporary drives: guarded calls, the tree
// hooks, making missing target directories, carrying dates and attributes
// over, and the mapping of return codes to messages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/dos_host.h"
#include "fscalls/fs_layer.h"
#include "msgbox/msgbox.h"
#include "support/temp_drives.h"

namespace {

struct HookLog {
    std::vector<std::string> added;
    std::vector<std::string> removed;
    bool hardErrorsOnInHook = false;
    std::vector<ULONG> boxes;
    ULONG boxAnswer = 1;
};
HookLog hooks;

}  // namespace

// The directory hooks and the error box, as the layer sees them.
LONG RecordAdded(PCSZ path) {
    hooks.added.emplace_back(path);
    hooks.hardErrorsOnInHook |= DosHostHardErrorsEnabled();
    return 0;
}
LONG RecordRemoved(PCSZ path) {
    hooks.removed.emplace_back(path);
    hooks.hardErrorsOnInHook |= DosHostHardErrorsEnabled();
    return 0;
}
ULONG ErrorBoxOkCancel(ULONG messageId) {
    hooks.boxes.push_back(messageId);
    return hooks.boxAnswer;
}

namespace {

namespace fs = std::filesystem;

class FsLayer : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string table = "C=" + c.path() + ";D=" + d.path() + ":FAT:WORKDISK";
        setenv("PANTHEL_DRIVES", table.c_str(), 1);
        DosHostReset();
        DosSetDefaultDisk(3);
        hooks = HookLog{};
        FsSetDirectoryHooks(RecordAdded, RecordRemoved);
    }
    panthel_test::TempDir c;
    panthel_test::TempDir d;
};

void SetHostTime(const std::string& path, time_t when) {
    utimbuf times{when, when};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

FILESTATUS3 StatusOf(PCSZ path) {
    FILESTATUS3 status{};
    EXPECT_EQ(DosQueryPathInfo(path, FIL_STANDARD, &status, sizeof status), NO_ERROR) << path;
    return status;
}

USHORT PackedDate(const FILESTATUS3& s) {
    return static_cast<USHORT>(s.fdateLastWrite.day | (s.fdateLastWrite.month << 5) |
                               (s.fdateLastWrite.year << 9));
}
USHORT PackedTime(const FILESTATUS3& s) {
    return static_cast<USHORT>(s.ftimeLastWrite.twosecs | (s.ftimeLastWrite.minutes << 5) |
                               (s.ftimeLastWrite.hours << 11));
}

TEST_F(FsLayer, CopyIntoAMissingChainMakesEveryLevelAndAnnouncesIt) {
    c.write("SRC.TXT", "hello");
    EXPECT_EQ(FsCopyFile("C:\\SRC.TXT", "C:\\A\\B\\C\\X.TXT", 0), NO_ERROR);
    EXPECT_EQ(panthel_test::ReadHostFile(c / "A/B/C/X.TXT"), "hello");
    EXPECT_EQ(hooks.added, (std::vector<std::string>{"C:\\A", "C:\\A\\B", "C:\\A\\B\\C"}));
    EXPECT_FALSE(hooks.hardErrorsOnInHook);
    EXPECT_TRUE(DosHostHardErrorsEnabled());
}

TEST_F(FsLayer, CopyKeepsDatesAndReadOnlyAndNeverOverwritesWithOptionZero) {
    const std::string src = c.write("RO.TXT", "original");
    SetHostTime(src, 700000000);  // 1992
    ASSERT_EQ(FsSetAttributes("C:\\RO.TXT", FILE_READONLY), NO_ERROR);

    ASSERT_EQ(FsCopyFile("C:\\RO.TXT", "D:\\RO.TXT", 0), NO_ERROR);
    const FILESTATUS3 from = StatusOf("C:\\RO.TXT");
    const FILESTATUS3 to = StatusOf("D:\\RO.TXT");
    EXPECT_TRUE(to.attrFile & FILE_READONLY);
    EXPECT_EQ(PackedDate(to), PackedDate(from));
    EXPECT_EQ(PackedTime(to), PackedTime(from));
    EXPECT_EQ(from.fdateLastWrite.year + 1980, 1992);

    // An existing target with option 0: 5, and the target is left alone.
    const std::string existing = d.write("KEEP.TXT", "keep me");
    SetHostTime(existing, 800000000);
    const FILESTATUS3 before = StatusOf("D:\\KEEP.TXT");
    c.write("NEW.TXT", "new text");
    EXPECT_EQ(FsCopyFile("C:\\NEW.TXT", "D:\\KEEP.TXT", 0), ERROR_ACCESS_DENIED);
    EXPECT_EQ(panthel_test::ReadHostFile(existing), "keep me");
    EXPECT_EQ(PackedDate(StatusOf("D:\\KEEP.TXT")), PackedDate(before));
    EXPECT_EQ(PackedTime(StatusOf("D:\\KEEP.TXT")), PackedTime(before));
    // With DCPY_EXISTING it is replaced.
    EXPECT_EQ(FsCopyFile("C:\\NEW.TXT", "D:\\KEEP.TXT", DCPY_EXISTING), NO_ERROR);
    EXPECT_EQ(panthel_test::ReadHostFile(existing), "new text");
}

TEST_F(FsLayer, MakePathMakesEachLevelAndAnswersTheLast) {
    EXPECT_EQ(FsMakePath("C:\\X\\Y\\Z"), NO_ERROR);
    EXPECT_TRUE(fs::is_directory(c / "X/Y/Z"));
    EXPECT_EQ(hooks.added, (std::vector<std::string>{"C:\\X", "C:\\X\\Y", "C:\\X\\Y\\Z"}));

    // All levels exist: the platform's answer for the last, nothing made.
    hooks = HookLog{};
    EXPECT_EQ(FsMakePath("C:\\X\\Y\\Z"), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(hooks.added.empty());

    // A relative path is made under the current directory; one level only.
    EXPECT_EQ(FsMakePath("REL\\SUB"), NO_ERROR);
    EXPECT_TRUE(fs::is_directory(c / "REL/SUB"));
    EXPECT_EQ(FsMakePath("NEW"), NO_ERROR);
    EXPECT_TRUE(fs::is_directory(c / "NEW"));
    EXPECT_EQ(FsMakePath("C:\\ONE"), NO_ERROR);
    EXPECT_TRUE(fs::is_directory(c / "ONE"));

    // A trailing backslash names the same directory.
    EXPECT_EQ(FsMakePath("C:\\TRAIL\\"), NO_ERROR);
    EXPECT_TRUE(fs::is_directory(c / "TRAIL"));
}

TEST_F(FsLayer, DirectoryHooksRunOnlyOnSuccess) {
    EXPECT_EQ(FsMakeDir("C:\\MISSING\\NEW"), ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(hooks.added.empty());
    ASSERT_EQ(FsMakeDir("C:\\GONE"), NO_ERROR);
    EXPECT_EQ(FsRemoveDir("C:\\GONE"), NO_ERROR);
    EXPECT_EQ(FsRemoveDir("C:\\GONE"), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(hooks.removed, (std::vector<std::string>{"C:\\GONE"}));
    EXPECT_FALSE(hooks.hardErrorsOnInHook);
}

TEST_F(FsLayer, MoveMakesAMissingTargetDirectory) {
    c.write("M.TXT", "moved");
    EXPECT_EQ(FsMoveFile("C:\\M.TXT", "C:\\TO\\THERE\\M.TXT"), NO_ERROR);
    EXPECT_EQ(panthel_test::ReadHostFile(c / "TO/THERE/M.TXT"), "moved");
    EXPECT_FALSE(fs::exists(c / "M.TXT"));
    c.write("N.TXT", "n");
    EXPECT_EQ(FsMoveFile("C:\\N.TXT", "D:\\N.TXT"), ERROR_NOT_SAME_DEVICE);
}

TEST_F(FsLayer, EveryWrapperLeavesHardErrorsOn) {
    EXPECT_NE(FsSetAttributes("C:\\NOPE.TXT", 0), NO_ERROR);
    EXPECT_TRUE(DosHostHardErrorsEnabled());
    EXPECT_NE(FsDeleteFile("C:\\NOPE.TXT"), NO_ERROR);
    EXPECT_TRUE(DosHostHardErrorsEnabled());
    EXPECT_EQ(FsOpenFile("C:\\NOPE.TXT", OPEN_ACCESS_READONLY), FS_NO_FILE);
    EXPECT_TRUE(DosHostHardErrorsEnabled());
    EXPECT_NE(FsCopyFile("C:\\NOPE.TXT", "C:\\X.TXT", 0), NO_ERROR);
    EXPECT_TRUE(DosHostHardErrorsEnabled());
    HDIR hdir = HDIR_CREATE;
    FILEFINDBUF3 found{};
    EXPECT_EQ(FsFindFirst("C:\\NOPE\\*.*", &hdir, FS_ALL_FILES, &found), -1);
    EXPECT_TRUE(DosHostHardErrorsEnabled());
}

TEST_F(FsLayer, FilesReadWriteAndExclusiveOpen) {
    const HFILE out = FsCreateFile("C:\\DATA.BIN");
    ASSERT_NE(out, FS_NO_FILE);
    EXPECT_EQ(FsWriteFile(out, "abcdef", 6), 6);
    EXPECT_EQ(FsCloseFile(out), 1);

    const HFILE in = FsOpenFile("C:\\DATA.BIN", OPEN_ACCESS_READONLY);
    ASSERT_NE(in, FS_NO_FILE);
    // Read under deny-read-write sharing: a second open is refused.
    EXPECT_EQ(FsOpenFile("C:\\DATA.BIN", OPEN_ACCESS_READONLY), FS_NO_FILE);
    char buffer[16] = {};
    EXPECT_EQ(FsReadFile(in, buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "abcdef");
    EXPECT_EQ(FsCloseFile(in), 1);
    EXPECT_EQ(FsCloseFile(in), -1);
}

TEST_F(FsLayer, DirectoryTestSearchesAndDriveFigures) {
    c.mkdir("SUB");
    c.write("FILE.TXT", "x");
    EXPECT_EQ(FsIsDirectory("C:\\SUB"), 1);
    EXPECT_EQ(FsIsDirectory("C:\\FILE.TXT"), 0);
    EXPECT_EQ(FsIsDirectory("C:\\NONE"), 0);

    HDIR hdir = HDIR_CREATE;
    FILEFINDBUF3 found{};
    std::vector<std::string> names;
    for (LONG r = FsFindFirst("C:\\*.*", &hdir, FS_ALL_FILES_AND_DIRS, &found); r == 1;
         r = FsFindNext(hdir, &found)) {
        names.emplace_back(found.achName);
    }
    EXPECT_EQ(FsFindClose(hdir), 1);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"FILE.TXT", "SUB"}));

    EXPECT_EQ(FsCurrentDrive(), 2);
    ASSERT_EQ(DosSetCurrentDir("C:\\SUB"), NO_ERROR);
    char dir[261];
    EXPECT_EQ(FsCurrentDir(2, dir, sizeof dir), 1);
    EXPECT_STREQ(dir, "SUB");
    EXPECT_EQ(FsCurrentDir(2, dir, 2), -1);           // does not fit
    EXPECT_EQ(FsCurrentDir(5, dir, sizeof dir), -1);  // no drive F

    char label[12];
    EXPECT_EQ(FsVolumeLabel('D', label, sizeof label), 0);
    EXPECT_STREQ(label, "WORKDISK");
    EXPECT_EQ(FsVolumeLabel('D', label, 5), 0);
    EXPECT_STREQ(label, "WORK");
    EXPECT_EQ(FsVolumeLabel('Q', label, sizeof label), -1);

    ULONGLONG total = 0, free = 0, used = 0;
    EXPECT_EQ(FsDriveSpace('C', &total, &free, &used), 0);
    EXPECT_GT(total, 0u);
    EXPECT_LE(free, total);
    EXPECT_EQ(used, total - free);
    EXPECT_EQ(FsDriveSpace('Q', &total, &free, &used), -1);
}

TEST(ShowFsError, EachCodeChoosesItsMessage) {
    struct Row {
        APIRET rc;
        ULONG message;
    };
    const Row rows[] = {
        {2, 7},
        {3, 8},
        {5, 9},
        {32, 10},
        {206, 11},
        {16, 12},
        {108, 13},
        {87, 14},
        {4, 15},
        {112, 16},
        {26, 17},
        {19, 18},
        {21, 19},
        {11, 20},
        {15, 21},
        {25, 22},
        {27, 23},
        {29, 25},
        {30, 24},
        {31, 26},
        {123, 28},
        {250, 32},
        {267, 33},
        // Codes the table does not know.
        {1, 6},
        {17, 6},
        {110, 6},
        {65535, 6},
    };
    // The box's answer is handed back as it is: OK, Cancel, and the answer
    // of a message that could not be loaded, in turn across the rows.
    const ULONG answers[] = {1, 2, 65535};
    size_t turn = 0;
    for (const Row& row : rows) {
        EXPECT_EQ(FsErrorMessageId(row.rc), row.message) << "code " << row.rc;
        hooks = HookLog{};
        hooks.boxAnswer = answers[turn++ % 3];
        EXPECT_EQ(ShowFsError(row.rc), hooks.boxAnswer) << "code " << row.rc;
        EXPECT_EQ(hooks.boxes, (std::vector<ULONG>{row.message})) << "code " << row.rc;
    }
    hooks = HookLog{};
    EXPECT_EQ(ShowFsError(0), 0u);
    EXPECT_TRUE(hooks.boxes.empty());
}

}  // namespace
