// Names are found without regard to case also while the layer remembers a
// directory's names: after its own changes and after changes made outside it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dos/dos.h"
#include "dos/dos_host.h"
#include "support/temp_drives.h"

namespace {

bool Exists(const char* dosPath) {
    FILESTATUS3 st;
    return DosQueryPathInfo(dosPath, FIL_STANDARD, &st, sizeof st) == NO_ERROR;
}

APIRET Create(const char* dosPath) {
    HFILE h = 0;
    ULONG action = 0;
    APIRET rc = DosOpen(dosPath, &h, &action, 0, 0, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_FAIL_IF_EXISTS,
                        OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr);
    if (rc == NO_ERROR) DosClose(h);
    return rc;
}

// The layer knows a directory by its change times, which the host keeps at
// the grain of its file-system clock: a change made outside the layer in
// the same grain as the layer's last one would leave them alone. Waits
// until the file-system clock has moved past the directory's change times
// (a probe file elsewhere on the same host shows it), at most 30 s.
bool FileClockPast(const std::string& dir, const std::string& probeDir) {
    struct stat d {};
    if (stat(dir.c_str(), &d) != 0) return false;
    const std::string probe = probeDir + "/clock.probe";
    for (int i = 0; i < 30000; ++i) {
        std::filesystem::remove(probe);
        if (FILE* f = std::fopen(probe.c_str(), "w")) std::fclose(f);
        struct stat p {};
        if (stat(probe.c_str(), &p) != 0) return false;
        const auto later = [](const timespec& a, const timespec& b) {
            return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
        };
        if (later(p.st_mtim, d.st_mtim) && later(p.st_mtim, d.st_ctim)) return true;
        usleep(1000);
    }
    return false;
}

}  // namespace

TEST(NameCache, OwnAndOutsideChangesAreSeen) {
    panthel_test::TempDir drive;
    panthel_test::TempDir probe;
    drive.mkdir("dir");
    drive.write("dir/Mixed.Txt", "x");
    setenv("PANTHEL_DRIVES", ("C=" + drive.path()).c_str(), 1);
    DosHostReset();

    EXPECT_TRUE(Exists("C:\\DIR\\MIXED.TXT"));
    // Many names made by the layer itself, each looked for first.
    for (int i = 0; i < 50; ++i) {
        std::string name = "C:\\DIR\\NEW" + std::to_string(i);
        ASSERT_FALSE(Exists(name.c_str()));
        ASSERT_EQ(Create(name.c_str()), NO_ERROR);
        ASSERT_TRUE(Exists(("C:\\dir\\new" + std::to_string(i)).c_str()));
    }
    // A name made outside the layer is found in another case.
    ASSERT_TRUE(FileClockPast(drive / "dir", probe.path()));
    drive.write("dir/outside.dat", "y");
    EXPECT_TRUE(Exists("C:\\DIR\\OUTSIDE.DAT"));
    // A name removed by the layer is gone; one removed outside it too.
    EXPECT_EQ(DosDelete("C:\\DIR\\MIXED.TXT"), NO_ERROR);
    EXPECT_FALSE(Exists("C:\\DIR\\MIXED.TXT"));
    ASSERT_TRUE(FileClockPast(drive / "dir", probe.path()));
    std::filesystem::remove(drive / "dir/outside.dat");
    EXPECT_FALSE(Exists("C:\\DIR\\OUTSIDE.DAT"));
    // A move takes its name along.
    EXPECT_EQ(DosMove("C:\\DIR\\NEW1", "C:\\DIR\\Moved"), NO_ERROR);
    EXPECT_FALSE(Exists("C:\\DIR\\NEW1"));
    EXPECT_TRUE(Exists("C:\\DIR\\MOVED"));
    // Another spelling of a removed name stays findable.
    drive.write("dir/twin", "1");
    drive.write("dir/TWIN", "2");
    EXPECT_TRUE(Exists("C:\\DIR\\Twin"));
    EXPECT_EQ(DosDelete("C:\\DIR\\twin"), NO_ERROR);
    EXPECT_TRUE(Exists("C:\\DIR\\Twin"));
}
