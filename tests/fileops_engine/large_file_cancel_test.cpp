// Cancel inside one large file: the platform's copy reports its progress
// from inside the file, the engine shows the share of a large file and a
// Cancel pressed then stops the copy in the file, leaves no target and
// keeps the source, for a copy and for a move across drives.
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <string>

#include "dos/dos.h"
#include "engine_fixture.h"
#include "fileops/fileops.h"

namespace engine_test {
namespace {

constexpr off_t GIB = off_t{1} << 30;

// A sparse file of `size` bytes with marks at its start and end.
void MakeSparse(const std::string& path, off_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(ftruncate(fd, size), 0);
    ASSERT_EQ(pwrite(fd, "HEAD", 4, 0), 4);
    ASSERT_EQ(pwrite(fd, "TAIL", 4, size - 4), 4);
    close(fd);
}

struct FILEMARK {
    off_t size = -1;
    std::string head;
    std::string tail;
    bool operator==(const FILEMARK&) const = default;
};

FILEMARK MarkOf(const std::string& path) {
    FILEMARK m;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return m;
    m.size = st.st_size;
    const int fd = open(path.c_str(), O_RDONLY);
    char buf[4];
    if (pread(fd, buf, 4, 0) == 4) m.head.assign(buf, 4);
    if (pread(fd, buf, 4, st.st_size - 4) == 4) m.tail.assign(buf, 4);
    close(fd);
    return m;
}

using LargeFile = Engine;

TEST_F(LargeFile, CancelAtTheFirstReportStopsInsideTheFileLeavingNoTargetAndTheSource) {
    struct CASE {
        const char* what;
        bool copy;
    };
    for (const CASE& k : {CASE{"copy", true}, CASE{"move across drives", false}}) {
        engineLog = ENGINELOG{};
        MakeSparse(C("BIG.DAT"), GIB);
        const FILEMARK before = MarkOf(C("BIG.DAT"));
        Show(leftView, "C:\\");
        PutCursor(leftView, "BIG.DAT");
        SetRequest("", "D:\\", 0, 0);
        engineLog.cancelAtReport = 1;
        if (k.copy) {
            CopyCommand("BIG.DAT", leftView);
        } else {
            MoveCommand("BIG.DAT", leftView);
        }
        ASSERT_EQ(engineLog.percents.size(), 1u) << k.what << ": no report came from inside the file";
        EXPECT_GE(engineLog.percents[0], 0) << k.what << ": a file of 1 GiB shows its share";
        EXPECT_LT(engineLog.percents[0], 100) << k.what;
        EXPECT_TRUE(HostNames(d.path()).empty())
            << k.what << ": the partial target is gone, temporary or not";
        EXPECT_EQ(MarkOf(C("BIG.DAT")), before) << k.what << ": the source is unchanged";
        EXPECT_TRUE(engineLog.errorBoxes.empty()) << k.what << ": a cancel is no failure";
    }
}

TEST_F(LargeFile, ACopyNotCancelledIsWholeAndItsSharesRise) {
    // The data goes in steps while reports are asked for: the copy is whole
    // to its last byte. Reports come by time (none, where the host is
    // fast); each share is within 0..100 and none goes back.
    MakeSparse(C("BIG.DAT"), 64 << 20);
    Show(leftView, "C:\\");
    PutCursor(leftView, "BIG.DAT");
    SetRequest("", "D:\\", 0, 0);
    CopyCommand("BIG.DAT", leftView);
    EXPECT_EQ(MarkOf(D("BIG.DAT")), MarkOf(C("BIG.DAT")));
    for (size_t i = 0; i < engineLog.percents.size(); ++i) {
        EXPECT_GE(engineLog.percents[i], 0);
        EXPECT_LE(engineLog.percents[i], 100);
        if (i > 0) {
            EXPECT_GE(engineLog.percents[i], engineLog.percents[i - 1]);
        }
    }
    EXPECT_TRUE(engineLog.errorBoxes.empty());
}

}  // namespace
}  // namespace engine_test
