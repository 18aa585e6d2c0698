// Directory watches: another process changes a watched directory and the
// window is told once per listing; a tree watch counts directories only.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "dos/dos_host.h"
#include "pm/pm_fixture.h"

namespace pm_test {
namespace {

namespace fs = std::filesystem;
constexpr USHORT kWatchId = 7;
constexpr USHORT kTickTimer = 77;
constexpr int kTickMs = 20;

class DirWatchTest : public PmTest {
protected:
    void SetUp() override {
        PmTest::SetUp();
        char pattern[] = "/tmp/panthel-watch-XXXXXX";
        root_ = mkdtemp(pattern);
        fs::create_directories(root_ / "W" / "SUB");
        setenv("PANTHEL_DRIVES", ("C=" + root_.string()).c_str(), 1);
        DosHostReset();
        client_ = Make().client;
    }
    void TearDown() override {
        WinWatchDirectory(client_, kWatchId, nullptr, 0);
        fs::remove_all(root_);
        PmTest::TearDown();
    }
    // Runs `work` in a child process, as another program would.
    static void InOtherProcess(const std::function<void()>& work) {
        const pid_t pid = fork();
        if (pid == 0) {
            work();
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    // The message loop for `ms` milliseconds; the notices the client got.
    int NoticesWithin(int ms) {
        WinStartTimer(Hab(), client_, kTickTimer, kTickMs);
        int notices = 0;
        int ticks = 0;
        QMSG q;
        while (ticks * kTickMs < ms && WinGetMsg(Hab(), &q, 0, 0, 0)) {
            if (q.hwnd == client_ && q.msg == WM_DIRECTORYCHANGED) {
                EXPECT_EQ(SHORT1FROMMP(q.mp1), kWatchId);
                ++notices;
            } else if (q.hwnd == client_ && q.msg == WM_TIMER && SHORT1FROMMP(q.mp1) == kTickTimer) {
                ++ticks;
            }
            WinDispatchMsg(Hab(), &q);
        }
        WinStopTimer(Hab(), client_, kTickTimer);
        return notices;
    }
    static void List(PCSZ dosDirectory) {
        HDIR h = HDIR_CREATE;
        FILEFINDBUF3 buf;
        ULONG n = 1;
        const std::string pattern = std::string(dosDirectory) + "\\*";
        if (DosFindFirst(pattern.c_str(), &h, 0x37, &buf, sizeof buf, &n, FIL_STANDARD) == NO_ERROR)
            DosFindClose(h);
    }
    static void Write(const fs::path& file) { std::ofstream(file) << "x"; }
    fs::path root_;
    HWND client_ = 0;
};

TEST_F(DirWatchTest, AChangeByAnotherProcessIsToldOncePerListing) {
    ASSERT_TRUE(WinWatchDirectory(client_, kWatchId, "C:\\W", DW_ENTRIES));
    EXPECT_EQ(NoticesWithin(60), 0) << "nothing changed yet";
    EXPECT_FALSE(WinQueryDirectoryChanged(client_, kWatchId));

    // A burst of changes: one notice until the directory is listed again.
    InOtherProcess([&] {
        for (int i = 0; i < 500; ++i) Write(root_ / "W" / ("F" + std::to_string(i)));
    });
    EXPECT_EQ(NoticesWithin(200), 1);
    EXPECT_TRUE(WinQueryDirectoryChanged(client_, kWatchId));
    InOtherProcess([&] { fs::remove(root_ / "W" / "F1"); });
    EXPECT_EQ(NoticesWithin(100), 0) << "the flag is still up: no second notice";

    // Listing the directory clears the flag; the next change is told again.
    List("C:\\W");
    EXPECT_FALSE(WinQueryDirectoryChanged(client_, kWatchId));
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { fs::rename(root_ / "W" / "F2", root_ / "W" / "G2"); },  // renamed
             [&] { Write(root_ / "W" / "F3"); },                           // rewritten
             [&] { chmod((root_ / "W" / "F4").c_str(), 0444); },           // attributes
             [&] { fs::remove(root_ / "W" / "F5"); },                      // removed
         }) {
        InOtherProcess(change);
        EXPECT_EQ(NoticesWithin(200), 1);
        List("C:\\W");
    }
    // A change below it does not change its listing.
    InOtherProcess([&] { Write(root_ / "W" / "SUB" / "DEEP"); });
    EXPECT_EQ(NoticesWithin(100), 0);
}

TEST_F(DirWatchTest, TheDirectoryGoingAwayIsAChange) {
    ASSERT_TRUE(WinWatchDirectory(client_, kWatchId, "C:\\W\\SUB", DW_ENTRIES));
    InOtherProcess([&] { fs::remove_all(root_ / "W" / "SUB"); });
    EXPECT_EQ(NoticesWithin(200), 1);
    EXPECT_TRUE(WinQueryDirectoryChanged(client_, kWatchId));
}

TEST_F(DirWatchTest, ATreeWatchCountsDirectoriesAtAnyDepth) {
    ASSERT_TRUE(WinWatchDirectory(client_, kWatchId, "C:\\", DW_SUBTREE));
    InOtherProcess([&] { Write(root_ / "W" / "SUB" / "FILE"); });
    EXPECT_EQ(NoticesWithin(100), 0) << "a file is not in a tree";
    InOtherProcess([&] { fs::create_directory(root_ / "W" / "SUB" / "NEW"); });
    EXPECT_EQ(NoticesWithin(200), 1);
    List("C:");
    // A directory made inside one that is new since the watch began.
    InOtherProcess([&] { fs::create_directory(root_ / "W" / "SUB" / "NEW" / "DEEPER"); });
    EXPECT_EQ(NoticesWithin(200), 1);
    List("C:");
    InOtherProcess([&] { fs::remove(root_ / "W" / "SUB" / "NEW" / "DEEPER"); });
    EXPECT_EQ(NoticesWithin(200), 1);
}

TEST_F(DirWatchTest, ANewPathReplacesTheWatchAndNoPathEndsIt) {
    ASSERT_TRUE(WinWatchDirectory(client_, kWatchId, "C:\\W", DW_ENTRIES));
    ASSERT_TRUE(WinWatchDirectory(client_, kWatchId, "C:\\W\\SUB", DW_ENTRIES));
    InOtherProcess([&] { Write(root_ / "W" / "OLD"); });
    EXPECT_EQ(NoticesWithin(100), 0) << "the old directory is no longer watched";
    InOtherProcess([&] { Write(root_ / "W" / "SUB" / "NEW"); });
    EXPECT_EQ(NoticesWithin(200), 1);
    List("C:\\W\\SUB");
    ASSERT_TRUE(WinWatchDirectory(client_, kWatchId, nullptr, 0));
    InOtherProcess([&] { Write(root_ / "W" / "SUB" / "NEWER"); });
    EXPECT_EQ(NoticesWithin(100), 0);
    EXPECT_FALSE(WinWatchDirectory(client_, kWatchId, "C:\\NOWHERE", DW_ENTRIES));
    EXPECT_FALSE(WinWatchDirectory(client_, kWatchId, "Q:\\", DW_ENTRIES));
}

// A directory reached through a link (a link the pane entered, or a drive
// mapped to one) is watched where the link leads.
TEST_F(DirWatchTest, ADirectoryReachedThroughALinkIsWatchedWhereItLeads) {
    fs::create_directory_symlink(root_ / "W", root_ / "LINK");
    ASSERT_TRUE(WinWatchDirectory(client_, kWatchId, "C:\\LINK", DW_ENTRIES));
    InOtherProcess([&] { Write(root_ / "W" / "THROUGH"); });
    EXPECT_EQ(NoticesWithin(200), 1);
    List("C:\\LINK");
    EXPECT_FALSE(WinQueryDirectoryChanged(client_, kWatchId)) << "listed through the link";
}

// The host watches of the process, as the kernel lists them.
int HostWatches() {
    std::ifstream info("/proc/self/fdinfo/" + std::to_string(DosHostWatchDescriptor()));
    int n = 0;
    for (std::string line; std::getline(info, line);)
        if (line.rfind("inotify wd:", 0) == 0) ++n;
    return n;
}

// A window that goes ends its watches: the host watches nothing for it.
TEST_F(DirWatchTest, AWindowThatGoesEndsItsWatches) {
    const int before = HostWatches();
    const Frame gone = Make(500, 100);
    ASSERT_TRUE(WinWatchDirectory(gone.client, kWatchId, "C:\\W\\SUB", DW_ENTRIES));
    EXPECT_EQ(HostWatches(), before + 1);
    WinDestroyWindow(gone.frame);
    EXPECT_EQ(HostWatches(), before);
}

// A tree watch over the directory a listing watch watches (a tree pane
// beside a file pane) asks the host for directories only; the listing
// watch still hears of files rewritten or given other attributes.
TEST_F(DirWatchTest, ATreeWatchOverTheSameDirectoryLeavesAListingWatchItsChanges) {
    Write(root_ / "W" / "FILE");
    ASSERT_TRUE(WinWatchDirectory(client_, kWatchId, "C:\\W", DW_ENTRIES));
    const HWND tree = Make(500, 100).client;
    ASSERT_TRUE(WinWatchDirectory(tree, kWatchId, "C:\\", DW_SUBTREE));
    InOtherProcess([&] { Write(root_ / "W" / "FILE"); });
    EXPECT_EQ(NoticesWithin(200), 1) << "rewritten";
    List("C:\\W");
    InOtherProcess([&] { chmod((root_ / "W" / "FILE").c_str(), 0444); });
    EXPECT_EQ(NoticesWithin(200), 1) << "attributes";
    List("C:\\W");
    // The tree watch ends; the listing watch goes on as before.
    ASSERT_TRUE(WinWatchDirectory(tree, kWatchId, nullptr, 0));
    InOtherProcess([&] { chmod((root_ / "W" / "FILE").c_str(), 0644); });
    EXPECT_EQ(NoticesWithin(200), 1) << "after the tree watch ended";
}

// A walk of a tree watch held at its first directory until a listing on
// another thread has completed (or, should the listing wait for the walk,
// until the guard below lets the walk go on).
struct HeldWalk {
    std::mutex lock;
    std::condition_variable cv;
    bool started = false;
    bool listed = false;
    bool listedDuringWalk = false;
};
HeldWalk* g_heldWalk = nullptr;

void HoldTheWalk(const char*) {
    HeldWalk& h = *g_heldWalk;
    std::unique_lock<std::mutex> lock(h.lock);
    if (h.started) return;
    h.started = true;
    h.cv.notify_all();
    // Not a measure of time: a guard against waiting for ever where the
    // listing waits for this walk.
    h.cv.wait_for(lock, std::chrono::seconds(20), [&] { return h.listed; });
    h.listedDuringWalk = h.listed;
}

// Following a large tree moved into a watched tree leaves the watches free:
// a listing on another thread completes while the walk is still going, and
// the tree is watched to its depth once the walk is done.
TEST_F(DirWatchTest, AListingIsNotHeldUpByFollowingATreeMovedIn) {
    const int id = DosHostWatchDirectory((root_ / "W").string(), true, nullptr, 0);
    ASSERT_NE(id, 0);
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            fs::create_directories(root_ / "OUT" / "T" / ("A" + std::to_string(i)) /
                                   ("B" + std::to_string(j)));
    HeldWalk held;
    g_heldWalk = &held;
    DosHostSetWatchWalkHook(HoldTheWalk);
    fs::rename(root_ / "OUT" / "T", root_ / "W" / "T");
    std::thread walker([] { DosHostWatchDrain(); });
    {
        std::unique_lock<std::mutex> lock(held.lock);
        held.cv.wait(lock, [&] { return held.started; });
    }
    List("C:\\W\\SUB");
    {
        std::lock_guard<std::mutex> lock(held.lock);
        held.listed = true;
        held.cv.notify_all();
    }
    walker.join();
    DosHostSetWatchWalkHook(nullptr);
    g_heldWalk = nullptr;
    EXPECT_TRUE(held.listedDuringWalk);

    List("C:\\W");
    EXPECT_FALSE(DosHostWatchChanged(id));
    fs::create_directory(root_ / "W" / "T" / "A19" / "B7" / "NEW");
    EXPECT_TRUE(DosHostWatchChanged(id)) << "a directory made at the bottom of the tree moved in";
    DosHostUnwatchDirectory(id);
}

}  // namespace
}  // namespace pm_test
