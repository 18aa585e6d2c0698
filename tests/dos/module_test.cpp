// The program's own file as a DOS path: found through the drive that holds
// it, refused when it does not fit or lies on no drive.
#include <gtest/gtest.h>

#include <sys/stat.h>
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
    // On no drive of the table, the program's directory gets a drive of its
    // own, the highest free letter.
    ASSERT_EQ(DosQueryModuleName(0, sizeof buf, buf), NO_ERROR);
    EXPECT_EQ(std::string(buf), "Z:\\" + name);

    setenv("PANTHEL_DRIVES", restore.c_str(), 1);
    DosHostReset();
}

TEST(DosQueryAppType, OnlyWhatTheHostCanExecute) {
    panthel_test::TempDir drive;
    std::string prog = drive.write("PROG", "#!/bin/sh\n");
    chmod(prog.c_str(), 0755);
    drive.write("DATA", "text");
    drive.mkdir("DIR");
    const char* saved = getenv("PANTHEL_DRIVES");
    std::string restore = saved ? saved : "";
    setenv("PANTHEL_DRIVES", ("C=" + drive.path()).c_str(), 1);
    DosHostReset();
    struct Case {
        const char* name;
        APIRET rc;
    } cases[] = {{"C:\\PROG", NO_ERROR},
                 {"C:\\prog", NO_ERROR},
                 {"C:\\DATA", ERROR_BAD_EXE_FORMAT},
                 {"C:\\DIR", ERROR_ACCESS_DENIED},
                 {"C:\\NONE", ERROR_FILE_NOT_FOUND},
                 {"Q:\\PROG", ERROR_PATH_NOT_FOUND}};
    for (const Case& c : cases) {
        ULONG flags = 0xFFFF;
        EXPECT_EQ(DosQueryAppType(c.name, &flags), c.rc) << c.name;
        if (c.rc == NO_ERROR) {
            EXPECT_EQ(flags, FAPPTYP_NOTSPEC);
        }
    }
    setenv("PANTHEL_DRIVES", restore.c_str(), 1);
    DosHostReset();
}
