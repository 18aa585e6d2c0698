// The drive table, path resolution, current drive and directories, and the
// file-system queries.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "dos_fixture.h"

using Drives = DosDrives;

TEST_F(Drives, TableFromEnvironmentWithFileSystemsAndLabels) {
    ULONG disk = 0, map = 0;
    ASSERT_EQ(DosQueryCurrentDisk(&disk, &map), NO_ERROR);
    EXPECT_EQ(map, (1u << 2) | (1u << 3));

    alignas(8) unsigned char buf[64];
    auto* q = reinterpret_cast<FSQBUFFER2*>(buf);
    ULONG cb = sizeof buf;
    ASSERT_EQ(DosQueryFSAttach("D:", 0, FSAIL_QUERYNAME, q, &cb), NO_ERROR);
    EXPECT_STREQ(reinterpret_cast<char*>(q->szName), "D:");
    EXPECT_STREQ(reinterpret_cast<char*>(q->szName) + q->cbName + 1, "FAT");
    cb = sizeof buf;
    ASSERT_EQ(DosQueryFSAttach("C:", 0, FSAIL_QUERYNAME, q, &cb), NO_ERROR);
    EXPECT_STREQ(reinterpret_cast<char*>(q->szName) + q->cbName + 1, "HPFS");
    cb = sizeof buf;
    EXPECT_EQ(DosQueryFSAttach("E:", 0, FSAIL_QUERYNAME, q, &cb), ERROR_INVALID_DRIVE);
    cb = 10;  // too small for the answer: nothing written past it
    memset(buf, 0x77, sizeof buf);
    EXPECT_EQ(DosQueryFSAttach("C:", 0, FSAIL_QUERYNAME, q, &cb), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(buf[0], 0x77);

    FSINFO info;
    ASSERT_EQ(DosQueryFSInfo(4, FSIL_VOLSER, &info, sizeof info), NO_ERROR);
    EXPECT_STREQ(info.vol.szVolLabel, "WORKDISK");
    EXPECT_EQ(info.vol.cch, 8);
    // The default label is the directory's last name, upper-cased, 11 at most.
    ASSERT_EQ(DosQueryFSInfo(3, FSIL_VOLSER, &info, sizeof info), NO_ERROR);
    std::string last = c.path().substr(c.path().rfind('/') + 1);
    std::string want;
    for (char ch : last.substr(0, 11)) want += static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(info.vol.szVolLabel, want);
    EXPECT_EQ(DosQueryFSInfo(5, FSIL_VOLSER, &info, sizeof info), ERROR_INVALID_DRIVE);

    FSALLOCATE a;
    ASSERT_EQ(DosQueryFSInfo(3, FSIL_ALLOC, &a, sizeof a), NO_ERROR);
    ULONGLONG total = a.cUnit * a.cSectorUnit * a.cbSector;
    EXPECT_GT(total, 0u);
    EXPECT_LE(a.cUnitAvail, a.cUnit);
    EXPECT_EQ(DosQueryFSInfo(3, FSIL_ALLOC, &a, 8), ERROR_BUFFER_OVERFLOW);
}

TEST_F(Drives, DefaultsAndDrivesFile) {
    std::string oldXdg = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    panthel_test::TempDir cfg;
    cfg.write("panthel/drives", "# my drives\nE=" + c.path() + ":FAT\n\nF=" + d.path() + "\n");
    setenv("XDG_CONFIG_HOME", cfg.path().c_str(), 1);
    unsetenv("PANTHEL_DRIVES");
    DosHostReset();
    ULONG disk = 0, map = 0;
    DosQueryCurrentDisk(&disk, &map);
    EXPECT_EQ(map, (1u << 4) | (1u << 5));
    std::string host;
    ASSERT_TRUE(DosHostDriveRoot(5, host));
    EXPECT_EQ(host, c.path());

    // Neither: C is the home directory and Z the root of the host.
    setenv("XDG_CONFIG_HOME", (cfg.path() + "/none").c_str(), 1);
    std::string home = getenv("HOME");
    DosHostReset();
    DosQueryCurrentDisk(&disk, &map);
    EXPECT_EQ(map, (1u << 2) | (1u << 25));
    ASSERT_TRUE(DosHostDriveRoot(3, host));
    EXPECT_EQ(host, home);
    ASSERT_TRUE(DosHostDriveRoot(26, host));
    EXPECT_EQ(host, "/");
    setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
}

TEST_F(Drives, ResolvesExactlyFirstThenWithoutRegardToCase) {
    c.write("work/notes.txt", "x");
    c.write("Mixed/Case.TXT", "y");
    std::string host;
    ASSERT_TRUE(DosHostToHostPath("C:\\WORK\\NOTES.TXT", host));
    EXPECT_EQ(host, c / "work/notes.txt");
    ASSERT_TRUE(DosHostToHostPath("c:\\mixed\\case.txt", host));
    EXPECT_EQ(host, c / "Mixed/Case.TXT");
    // Both spellings exist: the exact one wins.
    c.write("work/NOTES.TXT", "z");
    ASSERT_TRUE(DosHostToHostPath("C:\\WORK\\NOTES.TXT", host));
    EXPECT_EQ(host, c / "work/NOTES.TXT");
    // A missing name keeps its spelling; the found part is corrected.
    ASSERT_TRUE(DosHostToHostPath("C:\\MIXED\\New.Txt", host));
    EXPECT_EQ(host, c / "Mixed/New.Txt");
    // Trailing dots do not count, unless the host name has them.
    ASSERT_TRUE(DosHostToHostPath("C:\\WORK.\\notes.txt.", host));
    EXPECT_EQ(host, c / "work/notes.txt");
    c.write("dotted.", "d");
    ASSERT_TRUE(DosHostToHostPath("C:\\DOTTED.", host));
    EXPECT_EQ(host, c / "dotted.");
    // ".." never climbs above the drive's root.
    ASSERT_TRUE(DosHostToHostPath("C:\\..\\..\\work\\..\\..\\WORK", host));
    EXPECT_EQ(host, c / "work");
    EXPECT_FALSE(DosHostToHostPath("Q:\\", host));
    EXPECT_FALSE(DosHostToHostPath((std::string("C:\\") + std::string(300, 'a')).c_str(), host));
}

TEST_F(Drives, HostPathsBackToDosPathsOnTheClosestDrive) {
    c.mkdir("sub/deeper");
    // A drive inside another drive's directory wins for what it holds.
    std::string table = "C=" + c.path() + ";E=" + (c / "sub") + ";D=" + d.path();
    setenv("PANTHEL_DRIVES", table.c_str(), 1);
    DosHostReset();
    char dos[CCHMAXPATH];
    ASSERT_TRUE(DosHostFromHostPath(c / "sub/deeper", dos, sizeof dos));
    EXPECT_STREQ(dos, "E:\\deeper");
    ASSERT_TRUE(DosHostFromHostPath(c.path(), dos, sizeof dos));
    EXPECT_STREQ(dos, "C:\\");
    ASSERT_TRUE(DosHostFromHostPath(c.path() + "/x/../sub", dos, sizeof dos));
    EXPECT_STREQ(dos, "E:\\");
    EXPECT_FALSE(DosHostFromHostPath("/definitely/not/mapped", dos, sizeof dos));
    EXPECT_FALSE(DosHostFromHostPath(c / "sub/deeper", dos, 5));  // does not fit
}

TEST_F(Drives, EachDriveHasItsOwnCurrentDirectory) {
    c.mkdir("work/sub");
    d.mkdir("data");
    ASSERT_EQ(DosSetDefaultDisk(3), NO_ERROR);
    EXPECT_EQ(CurrentDir(3), "");
    ASSERT_EQ(DosSetCurrentDir("C:\\WORK"), NO_ERROR);
    ASSERT_EQ(DosSetCurrentDir("SUB"), NO_ERROR);  // relative to C's current directory
    EXPECT_EQ(CurrentDir(3), "work\\sub");
    EXPECT_EQ(CurrentDir(0), "work\\sub");
    ASSERT_EQ(DosSetCurrentDir("D:\\DATA"), NO_ERROR);  // another drive: the current drive stays
    ULONG disk = 0, map = 0;
    DosQueryCurrentDisk(&disk, &map);
    EXPECT_EQ(disk, 3u);
    EXPECT_EQ(CurrentDir(4), "data");
    // The process's working directory follows the current drive's.
    char cwd[PATH_MAX];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    EXPECT_EQ(std::string(cwd), c / "work/sub");
    ASSERT_EQ(DosSetDefaultDisk(4), NO_ERROR);
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    EXPECT_EQ(std::string(cwd), d / "data");
    EXPECT_EQ(DosHostCurrentDirectory(), d / "data");
    EXPECT_EQ(CurrentDir(3), "work\\sub");
    ASSERT_EQ(DosSetCurrentDir(".."), NO_ERROR);
    EXPECT_EQ(CurrentDir(4), "");
    ASSERT_EQ(DosSetCurrentDir(".."), NO_ERROR);  // stays at the root
    EXPECT_EQ(CurrentDir(4), "");

    EXPECT_EQ(DosSetCurrentDir("C:\\NOPE"), ERROR_PATH_NOT_FOUND);
    c.write("afile", "");
    EXPECT_EQ(DosSetCurrentDir("C:\\AFILE"), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosSetDefaultDisk(5), ERROR_INVALID_DRIVE);
    EXPECT_EQ(DosSetDefaultDisk(0), ERROR_INVALID_DRIVE);
    EXPECT_EQ(DosSetCurrentDir("Q:\\"), ERROR_INVALID_DRIVE);
    char buf[8];
    ULONG cb = sizeof buf;
    EXPECT_EQ(DosQueryCurrentDir(6, reinterpret_cast<PBYTE>(buf), &cb), ERROR_INVALID_DRIVE);

    // DosHostReset brings back the start-up state: every drive at its root.
    DosHostReset();
    EXPECT_EQ(CurrentDir(3), "");
}

TEST_F(Drives, StartsOnTheDriveOfTheWorkingDirectory) {
    d.mkdir("a/b");
    ASSERT_EQ(chdir((d / "a/b").c_str()), 0);
    DosHostReset();
    ULONG disk = 0, map = 0;
    DosQueryCurrentDisk(&disk, &map);
    EXPECT_EQ(disk, 4u);
    EXPECT_EQ(CurrentDir(4), "a\\b");
    EXPECT_EQ(CurrentDir(3), "");
    ASSERT_EQ(chdir("/"), 0);
    DosHostReset();  // not on a drive: C's root
    DosQueryCurrentDisk(&disk, &map);
    EXPECT_EQ(disk, 3u);
}

TEST_F(Drives, ADriveWhoseDirectoryIsGoneIsNotReady) {
    std::string table = "C=" + c.path() + ";E=" + (c / "unmounted");
    setenv("PANTHEL_DRIVES", table.c_str(), 1);
    DosHostReset();
    EXPECT_EQ(DosSetDefaultDisk(5), NO_ERROR);  // the drive exists
    FILESTATUS3 fs;
    EXPECT_EQ(DosQueryPathInfo("E:\\X", FIL_STANDARD, &fs, sizeof fs), ERROR_NOT_READY);
    EXPECT_EQ(List("E:\\*.*", 0x37).size(), 0u);
    APIRET rc = 0;
    List("E:\\*.*", 0x37, &rc);
    EXPECT_EQ(rc, ERROR_NOT_READY);
    FSALLOCATE a;
    EXPECT_EQ(DosQueryFSInfo(5, FSIL_ALLOC, &a, sizeof a), ERROR_NOT_READY);
}

TEST_F(Drives, QueryCurrentDirAnswersOverflowWithTheLengthNeeded) {
    c.mkdir("abcdefgh/ijkl");
    ASSERT_EQ(DosSetCurrentDir("C:\\abcdefgh\\ijkl"), NO_ERROR);
    char buf[32];
    memset(buf, 0x55, sizeof buf);
    ULONG cb = 8;
    EXPECT_EQ(DosQueryCurrentDir(3, reinterpret_cast<PBYTE>(buf), &cb), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(cb, 14u);
    EXPECT_EQ(buf[0], 0x55);  // nothing written
    cb = 14;
    EXPECT_EQ(DosQueryCurrentDir(3, reinterpret_cast<PBYTE>(buf), &cb), NO_ERROR);
    EXPECT_STREQ(buf, "abcdefgh\\ijkl");
}

TEST_F(Drives, PathsLongerThan260CharactersAreRefused) {
    std::string longName(250, 'n');
    c.mkdir(longName);
    std::string p = "C:\\" + longName + "\\" + std::string(20, 'x');  // 274 characters
    FILESTATUS3 fs;
    EXPECT_EQ(DosQueryPathInfo(p.c_str(), FIL_STANDARD, &fs, sizeof fs), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(DosCreateDir(p.c_str(), nullptr), ERROR_FILENAME_EXCED_RANGE);
    // Relative names count with the current directory they are joined to.
    ASSERT_EQ(DosSetCurrentDir(("C:\\" + longName).c_str()), NO_ERROR);
    EXPECT_EQ(DosCreateDir(std::string(20, 'x').c_str(), nullptr), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(DosCreateDir("short", nullptr), NO_ERROR);
    HFILE h;
    ULONG action;
    EXPECT_EQ(DosOpen(("C:\\" + std::string(300, 'f')).c_str(), &h, &action, 0, 0, OPEN_ACTION_CREATE_IF_NEW,
                      OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr),
              ERROR_FILENAME_EXCED_RANGE);
}

// The program's own directory has a DOS path whatever the table maps: its
// file's name answers one, the files beside it resolve and are found along
// the host's PATH, and no drive map or current drive offers that drive.
TEST_F(Drives, TheProgramsOwnDirectoryOnNoDriveStillHasADosPath) {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = 0;
    const std::string dir = std::string(exe).substr(0, std::string(exe).rfind('/'));
    const std::string name = std::string(exe).substr(dir.size() + 1);
    // The table maps two temporary directories only.
    char self[CCHMAXPATH];
    ASSERT_EQ(DosQueryModuleName(NULLHANDLE, sizeof self, self), NO_ERROR);
    EXPECT_EQ(self[0], 'Z');  // the highest free letter
    std::string host;
    ASSERT_TRUE(DosHostToHostPath(self, host));
    EXPECT_EQ(host, exe);
    FILESTATUS3 st;
    EXPECT_EQ(DosQueryPathInfo(self, FIL_STANDARD, &st, sizeof st), NO_ERROR);

    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", ("/nowhere/on/no/drive:" + dir).c_str(), 1);
    char found[CCHMAXPATH];
    EXPECT_EQ(
        DosSearchPath(SEARCH_ENVIRONMENT, "PATH", name.c_str(), reinterpret_cast<PBYTE>(found), sizeof found),
        NO_ERROR);
    EXPECT_STREQ(found, self);
    setenv("PATH", oldPath.c_str(), 1);

    ULONG disk = 0, map = 0;
    ASSERT_EQ(DosQueryCurrentDisk(&disk, &map), NO_ERROR);
    EXPECT_EQ(map, (1u << 2) | (1u << 3));
    EXPECT_NE(disk, 26u);
    EXPECT_EQ(DosSetDefaultDisk(26), ERROR_INVALID_DRIVE);
    EXPECT_EQ(DosSetCurrentDir("Z:\\"), ERROR_INVALID_DRIVE);
}

// Paths as a user of the host types them: absolute or from the home
// directory, mapped to the drive that holds them; anything else, or a path
// no drive holds, is refused.
TEST_F(Drives, HostPathsAsTypedMapToTheirDrive) {
    const std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", (c / "home").c_str(), 1);
    struct {
        std::string typed;
        APIRET rc;
        const char* dos;
    } cases[] = {
        {c / "work/a.txt", NO_ERROR, "C:\\work\\a.txt"},
        {d.path(), NO_ERROR, "D:\\"},
        {"~/notes.txt", NO_ERROR, "C:\\home\\notes.txt"},
        {"~", NO_ERROR, "C:\\home"},
        {"/definitely/not/mapped", ERROR_PATH_NOT_FOUND, ""},
        {"~user/x", ERROR_PATH_NOT_FOUND, ""},
        {"work/a.txt", ERROR_PATH_NOT_FOUND, ""},
        {"C:\\work", ERROR_PATH_NOT_FOUND, ""},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.typed);
        char dos[CCHMAXPATH] = "";
        EXPECT_EQ(PlatformDosPathOfHostPath(t.typed.c_str(), dos, sizeof dos), t.rc);
        if (t.rc == NO_ERROR) {
            EXPECT_STREQ(dos, t.dos);
        }
    }
    char small[4];
    EXPECT_EQ(PlatformDosPathOfHostPath((c / "work/a.txt").c_str(), small, sizeof small),
              ERROR_BUFFER_OVERFLOW);
    setenv("HOME", oldHome.c_str(), 1);
}
