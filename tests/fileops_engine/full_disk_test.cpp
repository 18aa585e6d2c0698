// A target drive that fills up: the failure is shown as "Disk Full.", the
// source stays as it was and no partial target is left; a move into a full
// drive leaves every source file in place.
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstring>
#include <string>

#include "dos/dos.h"
#include "engine_fixture.h"
#include "fileops/fileops.h"
#include "fileops/progress.h"
#include "settings/config.h"
#include "resources/resources.h"

namespace engine_test {
namespace {

// Drive D on a small file system of its own.
class FullDisk : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        mounted_ = mount("tmpfs", d.path().c_str(), "tmpfs", 0, "size=256k") == 0;
        if (!mounted_) GTEST_SKIP() << "no small file system can be mounted here";
    }
    void TearDown() override {
        Engine::TearDown();
        if (mounted_) umount2(d.path().c_str(), MNT_DETACH);
    }
    bool mounted_ = false;
};

const std::string big(400 * 1024, 'b');

TEST_F(FullDisk, CopyShowsDiskFullAndLeavesNoPartialTarget) {
    c.write("SRC/SMALL.TXT", "small");
    c.write("SRC/BIG.DAT", big);
    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "BIG.DAT");
    SetRequest("", "D:\\", 0, 0);
    CopyCommand("BIG.DAT", leftView);
    EXPECT_EQ(engineLog.errorBoxes, std::vector<ULONG>{IDMSG_DISK_FULL});
    EXPECT_EQ(panthel_test::ReadHostFile(C("SRC/BIG.DAT")), big);
    EXPECT_TRUE(HostNames(d.path()).empty());
}

TEST_F(FullDisk, ReplacingAnExistingTargetKeepsTheOldFileWhenTheDiskFills) {
    c.write("SRC/BIG.DAT", big);
    d.write("BIG.DAT", "the old one");
    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "BIG.DAT");
    SetRequest("", "D:\\", 0, 0);
    CopyCommand("BIG.DAT", leftView);
    EXPECT_EQ(Kinds(), std::vector<LONG>{CONFIRM_OVERWRITE});
    EXPECT_EQ(engineLog.errorBoxes, std::vector<ULONG>{IDMSG_DISK_FULL});
    EXPECT_EQ(panthel_test::ReadHostFile(D("BIG.DAT")), "the old one");
    EXPECT_EQ(HostNames(d.path()), std::vector<std::string>{"BIG.DAT"});
}

TEST_F(FullDisk, MoveIntoAFullDriveLeavesEverySourceFileInPlace) {
    c.write("SRC/T/A.TXT", "a");
    c.write("SRC/T/B.DAT", big);
    c.write("SRC/T/C.DAT", big);
    c.write("SRC/T/S/D.TXT", "d");
    Show(leftView, "C:\\SRC");
    Mark(leftView, "T");
    SetRequest("", "D:\\", 1, 0);
    engineLog.errorAnswer = 1;  // OK: the walk of T ends, the command goes on
    MoveCommand(nullptr, leftView);
    EXPECT_EQ(engineLog.errorBoxes, std::vector<ULONG>{IDMSG_DISK_FULL});
    EXPECT_EQ(panthel_test::ReadHostFile(C("SRC/T/B.DAT")), big);
    EXPECT_EQ(panthel_test::ReadHostFile(C("SRC/T/C.DAT")), big);
    // A file is in exactly one place: moved complete, or still the source.
    EXPECT_NE(HostExists(C("SRC/T/S/D.TXT")), HostExists(D("T/S/D.TXT")));
    EXPECT_NE(HostExists(C("SRC/T/A.TXT")), HostExists(D("T/A.TXT")));
    // What arrived complete is gone from the source, nothing else.
    for (const std::string& name : HostNames(D("T"))) {
        if (name == "S") continue;
        EXPECT_FALSE(HostExists(C("SRC/T/" + name))) << name;
        EXPECT_NE(name, "B.DAT");
        EXPECT_NE(name, "C.DAT");
    }
}

// The same failure made by a limit on the size of the files this process
// may write, in a child process, so that it works without mounting.
using FileSizeLimit = Engine;

TEST_F(FileSizeLimit, CopyShowsDiskFullAndLeavesTheSourceAndNoPartialTarget) {
    c.write("SRC/BIG.DAT", big);
    d.write("OLD.DAT", "the old one");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        ProgressOpen(PROGRESS_COPYING);
        int failures = 0;
        if (CopyFileItem("C:\\SRC\\BIG.DAT", "D:\\NEW.DAT") != 1) ++failures;
        overwriteAnswer = 1;
        if (CopyFileItem("C:\\SRC\\BIG.DAT", "D:\\OLD.DAT") != 1) ++failures;
        if (engineLog.errorBoxes != std::vector<ULONG>{IDMSG_DISK_FULL, IDMSG_DISK_FULL}) failures += 10;
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1s: an item did not answer the box; 10s: not two Disk Full boxes";
    EXPECT_EQ(panthel_test::ReadHostFile(C("SRC/BIG.DAT")), big);
    EXPECT_EQ(HostNames(d.path()), std::vector<std::string>{"OLD.DAT"});
    EXPECT_EQ(panthel_test::ReadHostFile(D("OLD.DAT")), "the old one");
}

}  // namespace
}  // namespace engine_test
