// Names are found without regard to case also while the layer remembers a
// directory's names: after its own changes and after changes made outside it.
#include <gtest/gtest.h>

#include <unistd.h>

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

}  // namespace

TEST(NameCache, OwnAndOutsideChangesAreSeen) {
    panthel_test::TempDir drive;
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
    usleep(20000);
    drive.write("dir/outside.dat", "y");
    EXPECT_TRUE(Exists("C:\\DIR\\OUTSIDE.DAT"));
    // A name removed by the layer is gone; one removed outside it too.
    EXPECT_EQ(DosDelete("C:\\DIR\\MIXED.TXT"), NO_ERROR);
    EXPECT_FALSE(Exists("C:\\DIR\\MIXED.TXT"));
    usleep(20000);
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
