// The program's own file as a DOS path: found through the drive that holds
// it, refused when it does not fit or lies on no drive.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "dos/dos.h"
#include "dos/dos_host.h"
#include "support/temp_drives.h"

TEST(DosQueryModuleName, ProgramFileThroughItsDrive) {
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    std::string exe(self);
    std::string dir = exe.substr(0, exe.rfind('/'));
    std::string name = exe.substr(exe.rfind('/') + 1);

    const char* saved = getenv("PANTHEL_DRIVES");
    std::string restore = saved ? saved : "";
    setenv("PANTHEL_DRIVES", ("C=" + dir).c_str(), 1);
    DosHostReset();
    char buf[CCHMAXPATH];
    ASSERT_EQ(DosQueryModuleName(0, sizeof buf, buf), NO_ERROR);
    EXPECT_EQ(std::string(buf), "C:\\" + name);
    char tiny[4];
    EXPECT_EQ(DosQueryModuleName(0, sizeof tiny, tiny), ERROR_BUFFER_OVERFLOW);

    panthel_test::TempDir elsewhere;
    setenv("PANTHEL_DRIVES", ("C=" + elsewhere.path()).c_str(), 1);
    DosHostReset();
    EXPECT_EQ(DosQueryModuleName(0, sizeof buf, buf), ERROR_PATH_NOT_FOUND);

    setenv("PANTHEL_DRIVES", restore.c_str(), 1);
    DosHostReset();
}
