// Temporaries left by writers that were killed: removed when the program
// next writes in their directory, while those of writers still running
// are kept. The writers are child processes that make their temporary
// through the same service and then either run on or end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dos_fixture.h"

using panthel_test::ReadHostFile;
using Temporaries = DosDrives;
namespace fs = std::filesystem;

namespace {

struct Writer {
    pid_t pid = -1;
    std::string path;  // its temporary
};

// A child that makes a temporary beside `target` and then runs on until it
// is killed (`stay`) or ends at once.
Writer StartWriter(const std::string& target, const char* prefix, bool stay) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    Writer w;
    w.pid = fork();
    if (w.pid == 0) {
        close(fds[0]);
        const std::string tmp = DosHostTemporaryBeside(target, prefix);
        FILE* f = std::fopen(tmp.c_str(), "w");
        if (f) std::fclose(f);
        if (write(fds[1], tmp.c_str(), tmp.size()) < 0) _exit(2);
        close(fds[1]);
        if (stay) pause();
        _exit(0);
    }
    close(fds[1]);
    char buf[4096];
    ssize_t n = 0;
    std::string got;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    w.path = got;
    if (!stay) waitpid(w.pid, nullptr, 0);
    return w;
}

void Stop(Writer& w) {
    kill(w.pid, SIGKILL);
    waitpid(w.pid, nullptr, 0);
}

}  // namespace

TEST_F(Temporaries, StaleOnesGoWhenTheDirectoryIsNextWritten) {
    c.write("SRC.TXT", "new content");
    c.write("DIR/X.TXT", "old content");
    const std::string dir = c / "DIR";
    Writer running = StartWriter(dir + "/A", ".panthel-", true);
    Writer killed = StartWriter(dir + "/B", ".panthel-", false);
    ASSERT_TRUE(fs::exists(running.path));
    ASSERT_TRUE(fs::exists(killed.path));
    // Our own process id with another start time: the id was given to us
    // after the writer that had it ended.
    const std::string ours = fs::path(DosHostTemporaryBeside(d / "X", ".panthel-")).filename();
    const std::string host = ours.substr(0, ours.find('-', 9));
    const std::string reused = dir + "/" + host + "-" + std::to_string(getpid()) + "-1-0123abcd";
    // Names this program did not make, or made before they told their
    // writer: nobody can say they are stale.
    const std::string untold[] = {dir + "/.panthel-0123456789abcdef", dir + "/.panthel-notes",
                                  dir + "/.panthel-00000000-" + std::to_string(killed.pid) + "-1-ab",
                                  dir + "/panthel-" + fs::path(killed.path).filename().string().substr(9)};
    c.write("DIR/" + fs::path(reused).filename().string());
    for (const std::string& u : untold) c.write("DIR/" + fs::path(u).filename().string());

    ASSERT_EQ(DosCopy("C:\\SRC.TXT", "C:\\DIR\\X.TXT", DCPY_EXISTING), NO_ERROR);
    EXPECT_EQ(ReadHostFile(dir + "/X.TXT"), "new content");
    EXPECT_TRUE(fs::exists(running.path));
    EXPECT_FALSE(fs::exists(killed.path));
    EXPECT_FALSE(fs::exists(reused));
    for (const std::string& u : untold) EXPECT_TRUE(fs::exists(u)) << u;

    // Once its writer is gone, the last one is stale too.
    DosHostRemoveStaleTemporaries(dir, ".panthel-");
    EXPECT_TRUE(fs::exists(running.path));
    Stop(running);
    DosHostRemoveStaleTemporaries(dir, ".panthel-");
    EXPECT_FALSE(fs::exists(running.path));
    for (const std::string& u : untold) EXPECT_TRUE(fs::exists(u)) << u;
}

namespace {

int g_reportFd = -1;

// In the child: tells the parent the copy is under way, then waits to be
// killed in the middle of it.
BOOL ReportAndHang(ULONGLONG, ULONGLONG, PVOID) {
    if (write(g_reportFd, "x", 1) < 0) _exit(2);
    for (;;) pause();
}

}  // namespace

// A copy killed while it replaces a file left its temporary (as large as
// what it had copied) hidden beside the target for good; the next copy into
// that directory removes it. Kept while the copy runs.
TEST_F(Temporaries, KilledCopyLeavesNothingOnceTheDirectoryIsWrittenAgain) {
    c.write("DIR/BIG.DAT", "old");
    c.write("SMALL.TXT", "small");
    {
        FILE* f = std::fopen((c / "SRC.DAT").c_str(), "w");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(ftruncate(fileno(f), off_t{1} << 30), 0);  // sparse: reads as zeros
        std::fclose(f);
    }
    auto temporaries = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(c / "DIR"))
            n += e.path().filename().string().rfind(".panthel-", 0) == 0;
        return n;
    };
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        g_reportFd = fds[1];
        DosSetCopyProgressHook(ReportAndHang, nullptr);
        DosCopy("C:\\SRC.DAT", "C:\\DIR\\BIG.DAT", DCPY_EXISTING);
        _exit(3);
    }
    close(fds[1]);
    char got = 0;
    ASSERT_EQ(read(fds[0], &got, 1), 1) << "the copy ended before its first report";
    close(fds[0]);
    EXPECT_EQ(temporaries(), 1);
    ASSERT_EQ(DosCopy("C:\\SMALL.TXT", "C:\\DIR\\SMALL.TXT", DCPY_EXISTING), NO_ERROR);
    EXPECT_EQ(temporaries(), 1);  // its writer still runs
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(temporaries(), 1);
    DosHostRemoveStaleTemporaries(c / "DIR", ".panthel-");
    EXPECT_EQ(temporaries(), 0);
    EXPECT_EQ(ReadHostFile(c / "DIR/BIG.DAT"), "old");
}
