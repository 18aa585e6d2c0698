// The command line and the drive probe.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "records/records.h"
#include "dos/dos.h"
#include "dos/dos_host.h"
#include "shell/shell.h"
#include "support/temp_drives.h"

namespace {

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        driveC.mkdir("a");
        driveD.mkdir("work");
        setenv("PANTHEL_DRIVES", ("C=" + driveC.path() + ";D=" + driveD.path()).c_str(), 1);
        DosHostReset();
        ASSERT_EQ(SetUpMemoryPool(), NO_ERROR);
        std::strcpy(leftView->path, "C:\\");
        std::memset(driveTable, 0, sizeof driveTable);
    }
    void TearDown() override {
        setenv("PANTHEL_DRIVES", ("C=" + std::string(getenv("HOME"))).c_str(), 1);  // the test main's drive
        DosHostReset();
    }
    void Run(std::vector<std::string> args) {
        args.insert(args.begin(), "panthel");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ReadCommandLine(static_cast<int>(args.size()), argv.data());
    }
    std::string Excluded() const {
        std::string letters;
        for (ULONG i = 0; i < DRIVE_COUNT; ++i)
            if (driveTable[i] == DRIVE_EXCLUDED) letters += static_cast<char>('A' + i);
        return letters;
    }
    panthel_test::TempDir driveC, driveD;
};

TEST_F(CommandLine, Table) {
    struct Case {
        std::vector<std::string> args;
        const char* leftPath;
        const char* excluded;
    };
    const Case cases[] = {
        {{"/Fd:\\work"}, "D:\\WORK", ""},
        {{"/F", "d:\\work"}, "D:\\WORK", ""},  // the path as a separate argument
        {{"/fd:\\work"}, "D:\\WORK", ""},
        {{"-Fd:\\work"}, "D:\\WORK", ""},
        {{"-f", "d:\\work"}, "D:\\WORK", ""},
        {{"/Fc:\\a", "/Fd:\\work"}, "D:\\WORK", ""},  // the last one wins
        {{"/Fd:\\missing"}, "D:\\MISSING", ""},       // not validated
        {{"/Xab"}, "C:\\", "AB"},
        {{"/X", "ab"}, "C:\\", "AB"},
        {{"-xQz"}, "C:\\", "QZ"},
        {{"/Xa1-b"}, "C:\\", "AB"},                       // only letters mark drives
        {{"/X", "/Fd:\\work"}, "C:\\", "DFKORW"},         // the next argument is the option's
        {{"/Q", "d:\\work", "F", "/", "-"}, "C:\\", ""},  // ignored
        {{"/F"}, "C:\\", ""},                             // nothing follows: ignored
        {{"/X"}, "C:\\", ""},
        {{"/Fd:\\work", "/Xe"}, "D:\\WORK", "E"},
    };
    for (const Case& c : cases) {
        SetUp();
        Run(c.args);
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        EXPECT_STREQ(leftView->path, c.leftPath) << joined;
        EXPECT_EQ(Excluded(), c.excluded) << joined;
    }
}

TEST_F(CommandLine, StartDirectoryBecomesCurrent) {
    Run({"/F", "d:\\work"});
    ULONG disk = 0, logical = 0;
    ASSERT_EQ(DosQueryCurrentDisk(&disk, &logical), NO_ERROR);
    EXPECT_EQ(disk, 4u);
    char dir[CCHMAXPATH];
    ULONG length = sizeof dir;
    ASSERT_EQ(DosQueryCurrentDir(4, reinterpret_cast<PBYTE>(dir), &length), NO_ERROR);
    EXPECT_STRCASEEQ(dir, "work");
}

TEST_F(CommandLine, ProbeFindsTheMappedDrives) {
    ASSERT_EQ(DosSetDefaultDisk(4), NO_ERROR);
    ProbeDrives();
    for (ULONG i = 0; i < DRIVE_COUNT; ++i) {
        ULONG expected = (i == 2 || i == 3) ? DRIVE_PRESENT : DRIVE_MISSING;
        EXPECT_EQ(driveTable[i], expected) << static_cast<char>('A' + i);
    }
    ULONG disk = 0, logical = 0;
    DosQueryCurrentDisk(&disk, &logical);
    EXPECT_EQ(disk, 4u);  // the default drive stays
}

TEST_F(CommandLine, ExcludedDrivesAreNeverProbedAgain) {
    Run({"/Xdq"});
    ProbeDrives();
    EXPECT_EQ(driveTable[3], DRIVE_EXCLUDED);  // mapped, but left alone
    EXPECT_EQ(driveTable[16], DRIVE_EXCLUDED);
    EXPECT_EQ(driveTable[2], DRIVE_PRESENT);
    EXPECT_EQ(driveTable[4], DRIVE_MISSING);

    // Unmapping a drive turns it missing at the next probe.
    setenv("PANTHEL_DRIVES", ("D=" + driveD.path()).c_str(), 1);
    DosHostReset();
    ProbeDrives();
    EXPECT_EQ(driveTable[2], DRIVE_MISSING);
    EXPECT_EQ(driveTable[3], DRIVE_EXCLUDED);
}

}  // namespace
