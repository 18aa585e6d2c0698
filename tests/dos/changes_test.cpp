// Deleting, making and removing directories, copying and moving files and
// trees, path information, links, and a full disk.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <dirent.h>

#include <sys/sysmacros.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <filesystem>
#include <string>
#include <vector>

#include "dos_fixture.h"
#include "support/hostile.h"

using panthel_test::ReadHostFile;

namespace {

// Calls the Dos* functions that change files and directories, then checks both the return code and
// what the host file system holds afterwards. Tests mostly prepare files with host calls, act
// through upper-case or otherwise respelt DOS paths, and look at the result with host calls again,
// so that an error in the layer cannot hide itself. Cases that need a full disk or an ordinary
// user run in a forked child, since mounts, limits and user ids could not be undone in the test
// process; its exit code says passed, failed or not possible here.
void MakeReadOnly(const std::string& p) {
    chmod(p.c_str(), 0444);
}

// The names come in whatever order the host returns them, so callers that compare several names
// sort them first. A directory that cannot be opened gives an empty list, just as an empty one
// does.
std::vector<std::string> HostNames(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) out.emplace_back(e->d_name);
        }
        closedir(d);
    }
    return out;
}

}  // namespace

using Changes = DosDrives;

TEST_F(Changes, DeleteRefusesReadOnlyFilesAndDirectories) {
    c.write("plain.txt", "p");
    c.write("ro.txt", "r");
    MakeReadOnly(c / "ro.txt");
    c.mkdir("dir");
    EXPECT_EQ(DosDelete("C:\\RO.TXT"), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(HostExists(c / "ro.txt"));
    EXPECT_EQ(DosDelete("C:\\DIR"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosDelete("C:\\PLAIN.TXT"), NO_ERROR);
    EXPECT_FALSE(HostExists(c / "plain.txt"));
    // A missing last name and a missing directory on the way to it have different codes, as the
    // next check shows.
    EXPECT_EQ(DosDelete("C:\\PLAIN.TXT"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosDelete("C:\\NODIR\\X"), ERROR_PATH_NOT_FOUND);
    // With the read-only attribute cleared the file can go.
    FILESTATUS3 fs = Info("C:\\RO.TXT");
    EXPECT_TRUE(fs.attrFile & FILE_READONLY);
    // Clearing every bit includes the read-only one, which the status has just reported from the
    // file's permission bits.
    fs.attrFile = 0;
    ASSERT_EQ(DosSetPathInfo("C:\\RO.TXT", FIL_STANDARD, &fs, sizeof fs, 0), NO_ERROR);
    EXPECT_EQ(DosDelete("C:\\RO.TXT"), NO_ERROR);
}

TEST_F(Changes, MakeAndRemoveDirectories) {
    EXPECT_EQ(DosCreateDir("C:\\NEW", nullptr), NO_ERROR);
    EXPECT_TRUE(HostExists(c / "NEW"));
    EXPECT_EQ(DosCreateDir("C:\\new", nullptr), ERROR_ACCESS_DENIED);  // exists, in another case
    EXPECT_EQ(DosCreateDir("C:\\MISSING\\NEW", nullptr), ERROR_PATH_NOT_FOUND);
    c.write("NEW/file", "");
    EXPECT_EQ(DosDeleteDir("C:\\NEW"), ERROR_ACCESS_DENIED);  // not empty
    EXPECT_EQ(DosDeleteDir("C:\\GONE"), ERROR_PATH_NOT_FOUND);
    // Removed through the host, so that the only thing still in the way of DosDeleteDir is the
    // current directory.
    unlink((c / "NEW/file").c_str());
    // The current directory of any drive cannot go, current drive or not.
    ASSERT_EQ(DosSetCurrentDir("C:\\NEW"), NO_ERROR);
    // Drives are numbered from 1 for A, so 4 is D. C keeps its own current directory while D is
    // the current drive.
    ASSERT_EQ(DosSetDefaultDisk(4), NO_ERROR);
    EXPECT_EQ(DosDeleteDir("C:\\NEW"), ERROR_CURRENT_DIRECTORY);
    ASSERT_EQ(DosSetCurrentDir("C:\\"), NO_ERROR);
    EXPECT_EQ(DosDeleteDir("C:\\NEW"), NO_ERROR);
    EXPECT_FALSE(HostExists(c / "NEW"));
}

// Names that typed input can hold and no drive can: blanks alone (the file
// systems drop trailing blanks) and a network name, which lies on no drive
// and must not turn into a directory of the current one. Nothing is made;
// a host name that merely ends in a blank is still copied as it is.
TEST_F(Changes, BlankAndNetworkNamesAreNeverMade) {
    c.write("A.TXT", "alpha");
    c.write("END ", "blank at the end");
    c.mkdir("DIR");
    // Each target is tried with copy, make directory and move, which must all give the same code.
    const struct {
        const char* target;
        APIRET rc;
    } cases[] = {
        {"C:\\   ", ERROR_INVALID_NAME},
        {"C:\\DIR\\ ", ERROR_INVALID_NAME},
        {"   ", ERROR_INVALID_NAME},
        {"\\\\host\\share\\X", ERROR_PATH_NOT_FOUND},
        {"//host/share/X", ERROR_PATH_NOT_FOUND},
        {"\\\\host", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(DosCopy("C:\\A.TXT", k.target, 0), k.rc) << k.target;
        EXPECT_EQ(DosCreateDir(k.target, nullptr), k.rc) << k.target;
        EXPECT_EQ(DosMove("C:\\A.TXT", k.target), k.rc) << k.target;
    }
    // The whole tree is listed, not just the root, so that anything made below DIR would show too.
    // A.TXT still being there also proves that no refused move took the source away.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(c.path()))
        names.push_back(e.path().lexically_relative(c.path()).string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A.TXT", "DIR", "END "}));
    EXPECT_EQ(DosCopy("C:\\END ", "C:\\DIR\\END ", 0), NO_ERROR);
    EXPECT_EQ(panthel_test::ReadHostFile(c / "DIR/END "), "blank at the end");
}

TEST_F(Changes, LinksAreChangedAsThemselves) {
    c.write("target/keep.txt", "keep");
    ASSERT_EQ(symlink((c / "target").c_str(), (c / "dirlink").c_str()), 0);
    ASSERT_EQ(symlink((c / "target/keep.txt").c_str(), (c / "filelink").c_str()), 0);
    // Copy: the link as a link.
    ASSERT_EQ(DosCopy("C:\\FILELINK", "C:\\COPYLINK", 0), NO_ERROR);
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report the target's type.
    ASSERT_EQ(lstat((c / "COPYLINK").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // Move: the link moves, not its target.
    ASSERT_EQ(DosMove("C:\\COPYLINK", "C:\\MOVEDLINK"), NO_ERROR);
    ASSERT_EQ(lstat((c / "MOVEDLINK").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // Delete and remove-directory take the link itself.
    EXPECT_EQ(DosDelete("C:\\FILELINK"), NO_ERROR);
    // DIRLINK points to a directory that is not empty. Removing it succeeds because only the link
    // goes, and keep.txt behind it must survive.
    EXPECT_EQ(DosDeleteDir("C:\\DIRLINK"), NO_ERROR);
    EXPECT_FALSE(HostExists(c / "dirlink"));
    EXPECT_EQ(ReadHostFile(c / "target/keep.txt"), "keep");
    // Setting attributes on a link leaves its target alone.
    ASSERT_EQ(symlink((c / "target/keep.txt").c_str(), (c / "l2").c_str()), 0);
    FILESTATUS3 fs = Info("C:\\L2");
    EXPECT_TRUE(fs.attrFile & FILE_LINK);
    fs.attrFile |= FILE_READONLY;
    EXPECT_EQ(DosSetPathInfo("C:\\L2", FIL_STANDARD, &fs, sizeof fs, 0), NO_ERROR);
    EXPECT_FALSE(Info("C:\\TARGET\\KEEP.TXT").attrFile & FILE_READONLY);
    // A tree copy takes links as links and never descends into them.
    c.write("tree/f", "f");
    // The link leads out of the tree to a directory. A copy that followed it would make a real
    // directory in place of the link.
    ASSERT_EQ(symlink((c / "target").c_str(), (c / "tree/out").c_str()), 0);
    ASSERT_EQ(DosCopy("C:\\TREE", "D:\\TREE", 0), NO_ERROR);
    ASSERT_EQ(lstat((d / "TREE/out").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(Changes, CopyFilesWithTheirErrorCodes) {
    c.write("src.txt", "source data");
    c.write("old.txt", "old");
    c.write("ro.txt", "read only");
    MakeReadOnly(c / "ro.txt");
    c.mkdir("dir");
    // A null hostTarget means that only the return code is checked.
    struct Case {
        const char* from;
        const char* to;
        ULONG opt;
        APIRET rc;
        const char* hostTarget;  // content expected afterwards
        const char* content;
    };
    // The rows run in order on the same files. OLD.TXT is first refused and keeps "old", then
    // replaced once DCPY_EXISTING is given; the flag does not help against a read-only target or a
    // directory. Copying SRC.TXT to src.txt names one file twice and must leave its contents
    // whole.
    Case cases[] = {
        {"C:\\SRC.TXT", "C:\\NEW.TXT", 0, NO_ERROR, "NEW.TXT", "source data"},
        {"C:\\SRC.TXT", "C:\\OLD.TXT", 0, ERROR_ACCESS_DENIED, "old.txt", "old"},
        {"C:\\SRC.TXT", "C:\\RO.TXT", DCPY_EXISTING, ERROR_ACCESS_DENIED, "ro.txt", "read only"},
        {"C:\\SRC.TXT", "C:\\OLD.TXT", DCPY_EXISTING, NO_ERROR, "old.txt", "source data"},
        {"C:\\SRC.TXT", "C:\\NODIR\\X.TXT", 0, ERROR_PATH_NOT_FOUND, nullptr, nullptr},
        {"C:\\MISSING.TXT", "C:\\X.TXT", 0, ERROR_FILE_NOT_FOUND, nullptr, nullptr},
        {"C:\\SRC.TXT", "C:\\DIR", DCPY_EXISTING, ERROR_ACCESS_DENIED, nullptr, nullptr},
        {"C:\\SRC.TXT", "C:\\src.txt", DCPY_EXISTING, ERROR_SHARING_VIOLATION, "src.txt", "source data"},
        {"C:\\SRC.TXT", "D:\\OTHER.TXT", 0, NO_ERROR, nullptr, nullptr},
        {"C:\\SRC.TXT", "Q:\\X", 0, ERROR_INVALID_DRIVE, nullptr, nullptr},
    };
    for (const Case& k : cases) {
        // Both names are printed on failure, as several rows share a source or a target.
        EXPECT_EQ(DosCopy(k.from, k.to, k.opt), k.rc) << k.from << " -> " << k.to;
        if (k.hostTarget) {
            EXPECT_EQ(ReadHostFile(c / k.hostTarget), k.content) << k.to;
        }
    }
    EXPECT_EQ(ReadHostFile(d / "OTHER.TXT"), "source data");
    // Nothing of ours is left beside the targets.
    for (const std::string& n : HostNames(c.path())) EXPECT_EQ(n.find(".panthel-"), std::string::npos) << n;
}

// A target whose directory exists as spelt is looked up by its last name
// alone; every way the name can be found, or not, gives the same answers as
// a lookup of each component in turn.
TEST_F(Changes, TargetsInAnExistingDirectoryAreFoundWhateverTheirSpelling) {
    c.write("src.txt", "source data");
    c.write("dir/Exist.Txt", "old");
    c.write("dir/README", "readme");
    c.mkdir("dir/sub");
    c.write("file.txt", "a file");
    // The link's target is relative and so resolved from the directory that holds the link.
    ASSERT_EQ(symlink("dir", (c / "link").c_str()), 0);
    struct Case {
        const char* to;
        ULONG opt;
        APIRET rc;
        const char* hostTarget;  // file expected afterwards, below C:
        const char* content;
    };
    // The order of the rows matters: New.Txt is made by one row and must be found as NEW.TXT by
    // the next. "readme." finds README because a trailing dot does not count. Via.Txt goes in
    // through the link and is expected in the directory behind it. The last row replaces
    // Exist.Txt, which keeps its spelling on the host.
    const Case cases[] = {
        {"C:\\dir\\EXIST.TXT", 0, ERROR_ACCESS_DENIED, "dir/Exist.Txt", "old"},
        {"C:\\dir\\readme.", 0, ERROR_ACCESS_DENIED, "dir/README", "readme"},
        {"C:\\dir\\SUB", DCPY_EXISTING, ERROR_ACCESS_DENIED, nullptr, nullptr},
        {"C:\\file.txt\\X.TXT", 0, ERROR_PATH_NOT_FOUND, nullptr, nullptr},
        {"C:\\nodir\\sub\\X.TXT", 0, ERROR_PATH_NOT_FOUND, nullptr, nullptr},
        {"C:\\dir\\New.Txt", 0, NO_ERROR, "dir/New.Txt", "source data"},
        {"C:\\dir\\NEW.TXT", 0, ERROR_ACCESS_DENIED, "dir/New.Txt", "source data"},
        {"C:\\link\\Via.Txt", 0, NO_ERROR, "dir/Via.Txt", "source data"},
        {"C:\\dir\\EXIST.TXT", DCPY_EXISTING, NO_ERROR, "dir/Exist.Txt", "source data"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(DosCopy("C:\\SRC.TXT", k.to, k.opt), k.rc) << k.to;
        if (k.hostTarget) {
            EXPECT_EQ(ReadHostFile(c / k.hostTarget), k.content) << k.to;
        }
    }
    // No second spelling was made beside a name that was found.
    std::vector<std::string> names = HostNames(c / "dir");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Exist.Txt", "New.Txt", "README", "Via.Txt", "sub"}));
    EXPECT_FALSE(HostExists(c / "file.txt/X.TXT"));
    EXPECT_FALSE(HostExists(c / "nodir"));
    // Making a directory and moving follow the same lookup.
    EXPECT_EQ(DosCreateDir("C:\\dir\\exist.txt", nullptr), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosCreateDir("C:\\file.txt\\X", nullptr), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosCreateDir("C:\\dir\\sub\\Made", nullptr), NO_ERROR);
    EXPECT_TRUE(HostExists(c / "dir/sub/Made"));
    EXPECT_EQ(DosMove("C:\\SRC.TXT", "C:\\dir\\readme"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosMove("C:\\SRC.TXT", "C:\\nodir\\SRC.TXT"), ERROR_PATH_NOT_FOUND);
    // A refused move must change neither side: the source is still in place and README has its old
    // contents.
    EXPECT_EQ(ReadHostFile(c / "src.txt"), "source data");
    EXPECT_EQ(ReadHostFile(c / "dir/README"), "readme");
}

TEST_F(Changes, CopyCarriesDatesAttributesAndPermissions) {
    c.write("src.txt", "x");
    chmod((c / "src.txt").c_str(), 0640);
    // The first time is that of the last access, the second that of the last write.
    struct timespec times[2] = {{1000000000, 0}, {1100000000, 0}};
    utimensat(AT_FDCWD, (c / "src.txt").c_str(), times, 0);
    // Read after the times were set, so that writing the status back keeps them and fs can serve
    // as the expected value below.
    FILESTATUS3 fs = Info("C:\\SRC.TXT");
    fs.attrFile = FILE_HIDDEN | FILE_ARCHIVED;
    ASSERT_EQ(DosSetPathInfo("C:\\SRC.TXT", FIL_STANDARD, &fs, sizeof fs, 0), NO_ERROR);
    ASSERT_EQ(DosCopy("C:\\SRC.TXT", "D:\\DST.TXT", 0), NO_ERROR);
    struct stat a, b;
    stat((c / "src.txt").c_str(), &a);
    stat((d / "DST.TXT").c_str(), &b);
    // The mask drops the file type and keeps the permission bits. The attributes set above do not
    // include read-only, so 0640 is unchanged.
    EXPECT_EQ(b.st_mode & 07777, 0640u);
    EXPECT_EQ(b.st_mtime, a.st_mtime);
    FILESTATUS3 dst = Info("D:\\DST.TXT");
    // FDATE and FTIME are packed into two bytes each, so comparing the bytes compares all their
    // fields.
    EXPECT_EQ(memcmp(&dst.fdateLastWrite, &fs.fdateLastWrite, 2), 0);
    EXPECT_EQ(memcmp(&dst.ftimeLastWrite, &fs.ftimeLastWrite, 2), 0);
    // Hidden cannot be expressed in permission bits. It is checked only where the host stored the
    // attributes in an extended attribute of the source.
    if (getxattr((c / "src.txt").c_str(), "user.DOSATTRIB", nullptr, 0) > 0) {
        EXPECT_EQ(dst.attrFile, FILE_HIDDEN | FILE_ARCHIVED);
    }
}

TEST_F(Changes, CopyWholeTrees) {
    c.write("tree/a.txt", "a");
    c.write("tree/sub/b.txt", "bb");
    c.write("tree/sub/deep/c.txt", "ccc");
    // A directory without files has to be made for its own sake; a copy that made directories only
    // when a file needed one would lose it.
    c.mkdir("tree/empty");
    ASSERT_EQ(DosCopy("C:\\TREE", "D:\\COPY", 0), NO_ERROR);
    EXPECT_EQ(ReadHostFile(d / "COPY/a.txt"), "a");
    EXPECT_EQ(ReadHostFile(d / "COPY/sub/deep/c.txt"), "ccc");
    EXPECT_TRUE(HostExists(d / "COPY/empty"));
    // Into itself: refused rather than endless.
    EXPECT_EQ(DosCopy("C:\\TREE", "C:\\TREE\\SUB\\INNER", 0), ERROR_CIRCULARITY_REQUESTED);
    EXPECT_FALSE(HostExists(c / "tree/sub/INNER"));
    // Again over the copy: existing files are refused without DCPY_EXISTING.
    EXPECT_EQ(DosCopy("C:\\TREE", "D:\\COPY", 0), ERROR_ACCESS_DENIED);
    // New contents show that the second copy really replaces the file rather than passing over it.
    c.write("tree/a.txt", "A2");
    EXPECT_EQ(DosCopy("C:\\TREE", "D:\\COPY", DCPY_EXISTING), NO_ERROR);
    EXPECT_EQ(ReadHostFile(d / "COPY/a.txt"), "A2");
    // A file where a directory of the copy must go.
    d.write("BLOCKED/sub", "a file");
    // The tree holds a directory "sub" where the target holds a file of that name. The file must
    // not give way to the directory.
    EXPECT_EQ(DosCopy("C:\\TREE", "D:\\BLOCKED", 0), ERROR_DIRECTORY);
    EXPECT_EQ(ReadHostFile(d / "BLOCKED/sub"), "a file");
}

TEST_F(Changes, MoveWithItsErrorCodes) {
    c.write("a.txt", "a");
    c.write("b.txt", "b");
    c.write("tree/sub/x", "x");
    c.write("ro.txt", "ro");
    MakeReadOnly(c / "ro.txt");
    // Unlike DosCopy, DosMove takes no option to replace a target, so an existing other file is
    // refused.
    EXPECT_EQ(DosMove("C:\\A.TXT", "C:\\B.TXT"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReadHostFile(c / "b.txt"), "b");
    // A move does not fall back to copying and deleting across drives; the caller has to do that
    // itself.
    EXPECT_EQ(DosMove("C:\\A.TXT", "D:\\A.TXT"), ERROR_NOT_SAME_DEVICE);
    EXPECT_EQ(DosMove("C:\\TREE", "C:\\TREE\\SUB\\TREE"), ERROR_CIRCULARITY_REQUESTED);
    EXPECT_EQ(DosMove("C:\\A.TXT", "C:\\NODIR\\A.TXT"), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosMove("C:\\NONE.TXT", "C:\\X.TXT"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosMove("C:\\A.TXT", "C:\\TREE\\A.TXT"), NO_ERROR);
    // The moved file takes the spelling of the target, A.TXT, and not that of the old name.
    EXPECT_EQ(ReadHostFile(c / "tree/A.TXT"), "a");
    EXPECT_EQ(DosMove("C:\\TREE", "C:\\MOVED"), NO_ERROR);
    EXPECT_EQ(ReadHostFile(c / "MOVED/sub/x"), "x");
    // A read-only file moves; a change of case only is a rename.
    EXPECT_EQ(DosMove("C:\\RO.TXT", "C:\\MOVED\\RO.TXT"), NO_ERROR);
    // The target is found, but it is the source itself. Without telling the two apart this would
    // be refused like the move onto B.TXT at the start.
    EXPECT_EQ(DosMove("C:\\b.txt", "C:\\B.TXT"), NO_ERROR);
    // Just MOVED and B.TXT remain: a.txt went into the tree, the tree became MOVED, and ro.txt
    // followed it there.
    EXPECT_EQ(HostNames(c.path()).size(), 2u);
    EXPECT_TRUE(HostExists(c / "B.TXT"));
}

TEST_F(Changes, CurrentDirectoryFollowsAMovedDirectory) {
    c.mkdir("old/inner");
    ASSERT_EQ(DosSetCurrentDir("C:\\OLD\\INNER"), NO_ERROR);
    ASSERT_EQ(DosMove("C:\\OLD", "C:\\New"), NO_ERROR);
    // Drive 3 is C. The stored path has to change in its first part although the move named only
    // the parent, and it takes the new spelling.
    EXPECT_EQ(CurrentDir(3), "New\\inner");
    c.write("New/inner/here.txt", "h");
    // The pattern has no path, so the file is found only if the current directory really leads to
    // the new place.
    EXPECT_EQ(List("*.TXT", 0x27), std::vector<std::string>{"here.txt"});
}

// A path found as spelt is answered from the lookup that found it; one found
// without regard to case is looked at again. Both give the same figures,
// and those of the host.
TEST_F(Changes, PathInformationIsTheSameHoweverThePathWasFound) {
    c.write("sub/data.bin", std::string(5000, 'x'));
    c.write("sub/.dot", "h");
    ASSERT_EQ(symlink("data.bin", (c / "sub/link.bin").c_str()), 0);
    // The target does not exist, so the link has nothing to borrow a size from and must still be
    // found.
    ASSERT_EQ(symlink("nowhere", (c / "sub/dangling").c_str()), 0);
    struct timespec times[2] = {{1000000000, 0}, {1100000000, 0}};
    utimensat(AT_FDCWD, (c / "sub/data.bin").c_str(), times, 0);
    chmod((c / "sub/data.bin").c_str(), 0444);
    struct Case {
        const char* host;   // below C:
        const char* exact;  // spelt as on the host
        const char* other;  // spelt otherwise
        ULONG attr;
        ULONG size;
    };
    // A link shows its target's size and read-only state with FILE_LINK added: link.bin reports
    // the 5000 bytes of data.bin. A dangling link reports size 0. A leading dot alone gives
    // FILE_HIDDEN.
    const Case cases[] = {
        {"sub/data.bin", "C:\\sub\\data.bin", "C:\\SUB\\DATA.BIN", FILE_READONLY | FILE_ARCHIVED, 5000},
        {"sub", "C:\\sub", "C:\\Sub", FILE_DIRECTORY, 0},
        {"sub/.dot", "C:\\sub\\.dot", "C:\\SUB\\.DOT", FILE_HIDDEN | FILE_ARCHIVED, 1},
        {"sub/link.bin", "C:\\sub\\link.bin", "C:\\SUB\\LINK.BIN", FILE_READONLY | FILE_ARCHIVED | FILE_LINK,
         5000},
        {"sub/dangling", "C:\\sub\\dangling", "C:\\SUB\\DANGLING", FILE_ARCHIVED | FILE_LINK, 0},
    };
    for (const Case& k : cases) {
        APIRET rc1 = 0, rc2 = 0;
        const FILESTATUS3 a = Info(k.exact, &rc1);
        const FILESTATUS3 b = Info(k.other, &rc2);
        ASSERT_EQ(rc1, NO_ERROR) << k.exact;
        ASSERT_EQ(rc2, NO_ERROR) << k.other;
        // The whole structures are compared, dates and times included, so the two ways of lookup
        // may not differ in any field.
        EXPECT_EQ(memcmp(&a, &b, sizeof a), 0) << k.host;
        EXPECT_EQ(a.attrFile, k.attr) << k.host;
        EXPECT_EQ(a.cbFile, k.size) << k.host;
        struct stat st;
        ASSERT_EQ(lstat((c / k.host).c_str(), &st), 0);
        // lstat gives a link's own blocks, while the layer reports the target's figures, so links
        // are left out, and directories too. The host counts blocks in units of 512 bytes.
        if (!S_ISLNK(st.st_mode) && !S_ISDIR(st.st_mode)) {
            EXPECT_EQ(a.cbFileAlloc, static_cast<ULONG>(st.st_blocks * 512)) << k.host;
        }
    }
    const FILESTATUS3 data = Info("C:\\sub\\data.bin");
    // 1100000000 seconds after 1970 falls in 2004, and the access time of 1000000000 in 2001. Two
    // different years would show up swapped fields.
    EXPECT_EQ(data.fdateLastWrite.year + 1980, 2004);
    EXPECT_EQ(data.fdateLastAccess.year + 1980, 2001);
    // The path's own figures after a change made through the layer.
    EXPECT_EQ(DosDelete("C:\\sub\\data.bin"), ERROR_ACCESS_DENIED);
    // A copy of the earlier figures, so that only the attributes change. The file must be
    // deletable at once, with no remembered read-only state in the way.
    FILESTATUS3 w = data;
    w.attrFile = FILE_ARCHIVED;
    ASSERT_EQ(DosSetPathInfo("C:\\sub\\data.bin", FIL_STANDARD, &w, sizeof w, 0), NO_ERROR);
    EXPECT_EQ(Info("C:\\sub\\data.bin").attrFile, FILE_ARCHIVED);
    EXPECT_EQ(DosDelete("C:\\sub\\data.bin"), NO_ERROR);
    EXPECT_FALSE(HostExists(c / "sub/data.bin"));
}

TEST_F(Changes, PathInformationRoundTrip) {
    c.write("f.txt", "12345");
    FILESTATUS3 fs = Info("C:\\F.TXT");
    EXPECT_EQ(fs.cbFile, 5u);
    EXPECT_EQ(fs.attrFile, FILE_ARCHIVED);
    // The fields are day, month, year since 1980, and in FTIME two-second units, minutes, hours: 3
    // units are 6 seconds.
    fs.fdateLastWrite = FDATE{5, 1, 13};  // 5 January 1993
    fs.ftimeLastWrite = FTIME{3, 5, 9};   // 9:05:06
    fs.fdateLastAccess = FDATE{6, 1, 13};
    fs.ftimeLastAccess = FTIME{0, 0, 12};
    fs.attrFile = FILE_READONLY | FILE_SYSTEM;
    ASSERT_EQ(DosSetPathInfo("C:\\F.TXT", FIL_STANDARD, &fs, sizeof fs, 0), NO_ERROR);
    FILESTATUS3 back = Info("C:\\F.TXT");
    EXPECT_EQ(back.fdateLastWrite.year, 13);
    EXPECT_EQ(back.fdateLastWrite.month, 1);
    EXPECT_EQ(back.fdateLastWrite.day, 5);
    EXPECT_EQ(back.ftimeLastWrite.hours, 9);
    EXPECT_EQ(back.ftimeLastWrite.minutes, 5);
    EXPECT_EQ(back.ftimeLastWrite.twosecs, 3);
    EXPECT_EQ(back.fdateLastAccess.day, 6);
    struct stat st;
    stat((c / "f.txt").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0222, 0u);  // read-only removes every write bit
    bool xattrs = getxattr((c / "f.txt").c_str(), "user.DOSATTRIB", nullptr, 0) > 0;
    // Without extended attributes only read-only survives, in the permission bits. System is lost,
    // and archived comes back as it does for any plain file without stored attributes.
    EXPECT_EQ(back.attrFile, xattrs ? (FILE_READONLY | FILE_SYSTEM) : (FILE_READONLY | FILE_ARCHIVED));
    // Cleared: the owner may write again.
    back.attrFile = FILE_ARCHIVED;
    ASSERT_EQ(DosSetPathInfo("C:\\F.TXT", FIL_STANDARD, &back, sizeof back, 0), NO_ERROR);
    stat((c / "f.txt").c_str(), &st);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    EXPECT_EQ(Info("C:\\F.TXT").attrFile, FILE_ARCHIVED);

    // Written back unchanged, the times keep their finer parts.
    struct timespec exact[2] = {{1200000001, 123456789}, {1200000003, 987654321}};
    // Both times have odd seconds and a fraction, which FTIME cannot hold. Rebuilt from its
    // two-second units, second 3 would come back as second 2, with no nanoseconds. The layer
    // therefore has to notice that a time is unchanged and leave the host's value alone.
    utimensat(AT_FDCWD, (c / "f.txt").c_str(), exact, 0);
    FILESTATUS3 same = Info("C:\\F.TXT");
    same.attrFile = FILE_ARCHIVED | FILE_HIDDEN;
    ASSERT_EQ(DosSetPathInfo("C:\\F.TXT", FIL_STANDARD, &same, sizeof same, 0), NO_ERROR);
    stat((c / "f.txt").c_str(), &st);
    EXPECT_EQ(st.st_mtim.tv_sec, 1200000003);
    EXPECT_EQ(st.st_mtim.tv_nsec, 987654321);
    EXPECT_EQ(st.st_atim.tv_nsec, 123456789);

    APIRET rc;
    Info("C:\\NOPE.TXT", &rc);
    EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);
    Info("C:\\NODIR\\NOPE.TXT", &rc);
    EXPECT_EQ(rc, ERROR_PATH_NOT_FOUND);
    // One byte short of the structure is already too little; nothing is filled in part and
    // reported as success.
    EXPECT_EQ(DosQueryPathInfo("C:\\F.TXT", FIL_STANDARD, &fs, sizeof fs - 1), ERROR_BUFFER_OVERFLOW);
    char full[CCHMAXPATH];
    c.mkdir("Work");
    ASSERT_EQ(DosSetCurrentDir("C:\\WORK"), NO_ERROR);
    // The last name need not exist. "..\WORK" is resolved from the current directory and takes the
    // stored spelling "Work", while new.txt stays as given.
    ASSERT_EQ(DosQueryPathInfo("..\\WORK\\new.txt", FIL_QUERYFULLNAME, full, sizeof full), NO_ERROR);
    EXPECT_STREQ(full, "C:\\Work\\new.txt");
    // The result needs 16 bytes with its NUL.
    EXPECT_EQ(DosQueryPathInfo("..\\WORK\\new.txt", FIL_QUERYFULLNAME, full, 5), ERROR_BUFFER_OVERFLOW);
}

TEST_F(Changes, LargeFilesReportTrueSizes) {
    std::string p = c / "big.bin";
    int fd = open(p.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // Only the length is set, so the file takes almost no room on the host.
    ASSERT_EQ(ftruncate(fd, 5LL << 30), 0);  // sparse, 5 GiB
    close(fd);
    // The size needs more than 32 bits; cut to 32 it would be 1 GiB. The find functions are held
    // to the same figure below.
    EXPECT_EQ(Info("C:\\BIG.BIN").cbFile, 5ULL << 30);
    std::vector<std::string> names;
    HDIR h = HDIR_CREATE;
    FILEFINDBUF3 buf;
    ULONG n = 1;
    ASSERT_EQ(DosFindFirst("C:\\BIG.BIN", &h, 0x27, &buf, sizeof buf, &n, FIL_STANDARD), NO_ERROR);
    EXPECT_EQ(buf.cbFile, 5ULL << 30);
    DosFindClose(h);
    HFILE hf;
    ULONG action;
    ASSERT_EQ(DosOpen("C:\\BIG.BIN", &hf, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS,
                      OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr),
              NO_ERROR);
    LONGLONG pos = 0;
    // The offset lies beyond 4 GiB. Cut to 32 bits it would be 7, and the write would land at the
    // start of the file.
    ASSERT_EQ(DosSetFilePtr(hf, (4LL << 30) + 7, FILE_BEGIN, &pos), NO_ERROR);
    EXPECT_EQ(pos, (4LL << 30) + 7);
    ULONG done = 0;
    ASSERT_EQ(DosWrite(hf, "Z", 1, &done), NO_ERROR);
    // Writing one byte moved the pointer to 4 GiB + 8, so one step back reads the "Z" just
    // written. The offset has to be taken as signed.
    ASSERT_EQ(DosSetFilePtr(hf, -1, FILE_CURRENT, &pos), NO_ERROR);
    char ch = 0;
    ASSERT_EQ(DosRead(hf, &ch, 1, &done), NO_ERROR);
    EXPECT_EQ(ch, 'Z');
    ASSERT_EQ(DosSetFilePtr(hf, 0, FILE_END, &pos), NO_ERROR);
    // The write fell inside the file, so its end has not moved.
    EXPECT_EQ(pos, 5LL << 30);
    DosClose(hf);
}

// A full disk gives ERROR_DISK_FULL and leaves no partial copy. Checked in a
// child process, on a small tmpfs of its own mount namespace where that can
// be made, else under a file-size limit.
namespace {

// The tmpfs way fills a real file system but needs the right to mount. The limit way works without
// that right, but bounds each file by itself and not the directory as a whole.
enum class FullDiskWay { kTmpfs, kFileSizeLimit };

// 0 pass, 1 fail, 77 not possible here.
int FullDiskChild(FullDiskWay way, const std::string& src, const std::string& targetDir) {
    if (way == FullDiskWay::kTmpfs) {
        // In a mount namespace of its own, the child's tmpfs disappears when the child ends and
        // needs no unmounting.
        if (unshare(CLONE_NEWNS) != 0) return 77;
        // Mounts may be shared between namespaces, and then the tmpfs would appear in the parent's
        // as well. Making them all private first prevents that, so this has to come before the
        // mount.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
        if (mount("tmpfs", targetDir.c_str(), "tmpfs", 0, "size=256k") != 0) return 77;
    } else {
        // A write beyond the limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // lets the write fail with an error that the layer can turn into a return code.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl = {256 * 1024, 256 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &rl) != 0) return 77;
    }
    std::string table = "C=" + src + ";D=" + targetDir;
    // The mapping changes in the child alone, as a forked process has its own environment and
    // memory.
    setenv("PANTHEL_DRIVES", table.c_str(), 1);
    DosHostReset();
    if (DosCopy("C:\\BIG.BIN", "D:\\BIG.BIN", 0) != ERROR_DISK_FULL) return 1;
    // The listing covers temporary names too, so a partial copy under any name counts as a
    // failure.
    if (!HostNames(targetDir).empty()) return 1;  // nothing left behind
    // Replacing an existing file: the old one stays as it was.
    {
        FILE* f = fopen((targetDir + "/OLD.BIN").c_str(), "w");
        if (!f) return 1;
        fputs("old", f);
        fclose(f);
    }
    if (DosCopy("C:\\BIG.BIN", "D:\\OLD.BIN", DCPY_EXISTING) != ERROR_DISK_FULL) return 1;
    if (ReadHostFile(targetDir + "/OLD.BIN") != "old") return 1;
    // The old file alone may be there: a new version begun beside it must be gone as well.
    if (HostNames(targetDir) != std::vector<std::string>{"OLD.BIN"}) return 1;
    // Frees the name and the space before the handle test.
    unlink((targetDir + "/OLD.BIN").c_str());
    // Writing through a handle says the same.
    HFILE h;
    ULONG action;
    if (DosOpen("D:\\W.BIN", &h, &action, 0, 0, OPEN_ACTION_CREATE_IF_NEW,
                OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, nullptr) != NO_ERROR)
        return 1;
    std::string block(64 * 1024, 'w');
    APIRET rc = NO_ERROR;
    // Sixteen blocks of 64 KiB make 1 MiB, well beyond the 256 KiB allowed. Under the file-size
    // limit four blocks fill it exactly and the fifth fails. The loop stops at the first error,
    // and rc keeps it past the close.
    for (int i = 0; i < 16 && rc == NO_ERROR; ++i) {
        ULONG done;
        rc = DosWrite(h, block.data(), static_cast<ULONG>(block.size()), &done);
    }
    DosClose(h);
    return rc == ERROR_DISK_FULL ? 0 : 1;
}

int RunFullDisk(FullDiskWay way, const std::string& src, const std::string& targetDir) {
    pid_t pid = fork();
    if (pid < 0) return 77;
    // _exit ends the child without running destructors or exit handlers, which belong to the
    // parent and would otherwise run twice.
    if (pid == 0) _exit(FullDiskChild(way, src, targetDir));
    int status = 0;
    // A child ended by a signal has no exit code and counts as failed, not as skipped.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return 1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST_F(Changes, FullDiskOnASmallTmpfs) {
    // 1 MiB, four times what the target can take.
    c.write("big.bin", std::string(1 << 20, 'b'));
    int r = RunFullDisk(FullDiskWay::kTmpfs, c.path(), d.path());
    if (r == 77) GTEST_SKIP() << "no private tmpfs can be mounted here";
    EXPECT_EQ(r, 0);
}

TEST_F(Changes, FullDiskAtTheFileSizeLimit) {
    c.write("big.bin", std::string(1 << 20, 'b'));
    int r = RunFullDisk(FullDiskWay::kFileSizeLimit, c.path(), d.path());
    if (r == 77) GTEST_SKIP() << "no file-size limit can be set here";
    EXPECT_EQ(r, 0);
    // The child does not delete W.BIN. Here it was written to the real directory, so it may
    // remain; on the tmpfs it went away with the mount.
    EXPECT_TRUE(HostNames(d.path()).empty() || HostNames(d.path()) == std::vector<std::string>{"W.BIN"});
}

// What the host refuses an ordinary user reaches the caller as
// ERROR_ACCESS_DENIED, and attributes of read-only files can still be set
// and copied. Run in a child process that gives up root where it has it.
namespace {

int OrdinaryUserChild(const std::string& cdir, const std::string& ddir) {
    // The directories are handed over while the process is still root, and the group is changed
    // before the user: after setuid it would no longer have the right to do either.
    if (getuid() == 0) {
        if (chown(cdir.c_str(), 65534, 65534) != 0 || chown(ddir.c_str(), 65534, 65534) != 0) return 77;
        if (setgid(65534) != 0 || setuid(65534) != 0) return 77;
    }
    int fails = 0;
    // A failed check is printed and counted, and the run goes on. Test assertions made in a child
    // would be recorded only in the child's memory, so the exit code has to carry the result.
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            fprintf(stderr, "failed: %s\n", what);
            ++fails;
        }
    };
    std::string table = "C=" + cdir + ";D=" + ddir;
    setenv("PANTHEL_DRIVES", table.c_str(), 1);
    DosHostReset();
    check(DosCreateDir("C:\\LOCKED", nullptr) == NO_ERROR, "make LOCKED");
    HFILE h;
    ULONG action;
    check(DosOpen("C:\\F.TXT", &h, &action, 0, 0, OPEN_ACTION_CREATE_IF_NEW,
                  OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, nullptr) == NO_ERROR,
          "create F.TXT");
    ULONG done;
    DosWrite(h, "data", 4, &done);
    DosClose(h);
    FILESTATUS3 fs{};
    DosQueryPathInfo("C:\\F.TXT", FIL_STANDARD, &fs, sizeof fs);
    fs.attrFile = FILE_READONLY | FILE_HIDDEN | FILE_ARCHIVED;
    check(DosSetPathInfo("C:\\F.TXT", FIL_STANDARD, &fs, sizeof fs, 0) == NO_ERROR,
          "set read-only and hidden");
    fs.attrFile = FILE_READONLY | FILE_SYSTEM;  // and again while read-only
    // The file has lost its write bits by now. An owner may still change its attributes, which the
    // layer must manage without needing the file to be writable for good.
    check(DosSetPathInfo("C:\\F.TXT", FIL_STANDARD, &fs, sizeof fs, 0) == NO_ERROR,
          "change attributes of read-only");
    bool xattrs = getxattr((cdir + "/F.TXT").c_str(), "user.DOSATTRIB", nullptr, 0) > 0;
    check(DosCopy("C:\\F.TXT", "D:\\F.TXT", 0) == NO_ERROR, "copy read-only file");
    FILESTATUS3 copied{};
    DosQueryPathInfo("D:\\F.TXT", FIL_STANDARD, &copied, sizeof copied);
    // As in the parent's round trip test, system survives only with extended attributes; otherwise
    // the copy shows what the permission bits can tell.
    check(copied.attrFile == (xattrs ? (FILE_READONLY | FILE_SYSTEM) : (FILE_READONLY | FILE_ARCHIVED)),
          "copy keeps attributes");
    check(DosCopy("C:\\F.TXT", "D:\\F.TXT", DCPY_EXISTING) == ERROR_ACCESS_DENIED,
          "replace read-only target");
    // A directory the user may not write to.
    chmod((cdir + "/LOCKED").c_str(), 0555);
    // The directory's write bits are off. Root would pass over them, which is why the child gave
    // up root first.
    check(DosCreateDir("C:\\LOCKED\\SUB", nullptr) == ERROR_ACCESS_DENIED, "make dir in locked dir");
    check(DosCopy("C:\\F.TXT", "C:\\LOCKED\\F.TXT", 0) == ERROR_ACCESS_DENIED, "copy into locked dir");
    check(DosOpen("C:\\LOCKED\\N.TXT", &h, &action, 0, 0, OPEN_ACTION_CREATE_IF_NEW,
                  OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, nullptr) == ERROR_ACCESS_DENIED,
          "create in locked dir");
    check(DosMove("C:\\F.TXT", "C:\\LOCKED\\F.TXT") == ERROR_ACCESS_DENIED, "move into locked dir");
    // Writable again, so that the directory can be changed and cleaned up afterwards.
    chmod((cdir + "/LOCKED").c_str(), 0755);
    return fails ? 1 : 0;
}

}  // namespace

TEST_F(Changes, AsAnOrdinaryUser) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // Only the child changes its user; the test process keeps its rights for the steps below.
    if (pid == 0) _exit(OrdinaryUserChild(c.path(), d.path()));
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot become an ordinary user here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The fixture directories go back to their owner for clean-up.
    if (getuid() == 0) {
        chown(c.path().c_str(), 0, 0);
        chown(d.path().c_str(), 0, 0);
    }
}

namespace {

// The count includes the "." and ".." entries and the descriptor opened for the listing itself.
// That surplus is the same on each call, so only differences between two counts mean anything.
int OpenDescriptors() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

}  // namespace

TEST_F(Changes, NoHostDescriptorIsLeft) {
    c.write("a.txt", "a");
    c.write("tree/b/c.txt", "c");
    for (int i = 0; i < 1500; ++i) c.write("many/entry_with_a_long_name_" + std::to_string(i), "");
    usleep(150 * 1000);
    int before = OpenDescriptors();
    FILESTATUS3 buf0{};
    for (int round = 0; round < 3; ++round) {
        DosCopy("C:\\A.TXT", "D:\\A.TXT", DCPY_EXISTING);
        DosCopy("C:\\A.TXT", "D:\\A.TXT", 0);  // refused: exists
        DosCopy("C:\\NONE", "D:\\NONE", 0);    // refused: missing
        DosCopy("C:\\TREE", "D:\\TREE", DCPY_EXISTING);
        DosMove("C:\\A.TXT", "D:\\A.TXT");  // refused: other drive
        // Walks: below a held directory names are taken as they stand.
        HDIRHOLD held = 0;
        HDIRHOLD below = 0;
        EXPECT_EQ(DosHoldDir("C:\\TREE", &held), NO_ERROR);
        EXPECT_EQ(DosHoldDir("C:\\TREE\\b", &below), NO_ERROR);
        HDIRHOLD missing = 0;
        EXPECT_EQ(DosHoldDir("C:\\TREE\\B", &missing), ERROR_PATH_NOT_FOUND);
        List("C:\\TREE\\b\\*", 0x37);
        DosCopy("C:\\TREE\\b\\c.txt", "C:\\TREE\\b\\d.txt", DCPY_EXISTING);
        DosCopy("C:\\TREE\\b", "D:\\TREE2", DCPY_EXISTING);
        DosDelete("C:\\TREE\\b\\d.txt");
        DosQueryPathInfo("C:\\TREE\\b\\c.txt", FIL_STANDARD, &buf0, sizeof buf0);
        DosReleaseDir(below);
        DosReleaseDir(held);
        List("C:\\TREE\\*.*", 0x37);
        List("C:\\NODIR\\*.*", 0x37);
        HFILE h;
        ULONG action;
        if (DosOpen("C:\\A.TXT", &h, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS,
                    OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, nullptr) == NO_ERROR)
            DosClose(h);
        // A large listing, read ahead and left early.
        HDIR hd = HDIR_CREATE;
        FILEFINDBUF3 buf;
        ULONG n = 1;
        if (DosFindFirst("C:\\MANY\\*", &hd, 0x37, &buf, sizeof buf, &n, FIL_STANDARD) == NO_ERROR) {
            for (int i = 0; i < 300; ++i) {
                n = 1;
                DosFindNext(hd, &buf, sizeof buf, &n);
            }
            DosFindClose(hd);
        }
        // New names for the next round, so it is read ahead again.
        for (int i = 0; i < 1500; ++i) {
            std::string p = c / ("many/entry_with_a_long_name_" + std::to_string(i));
            rename(p.c_str(), (p + "x").c_str());
            rename((p + "x").c_str(), p.c_str());
        }
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

// A held directory: paths below it reach what it holds, however the names
// above and at it change meanwhile; names are taken exactly; a listed name
// that now stands for another object is not found, and that object stays.
TEST_F(Changes, AHeldDirectoryIsReachedThroughItselfAndItsNamesExactly) {
    c.write("T/SUB/a.txt", "a");
    c.write("T/SUB/b.txt", "b");
    c.write("T/foo", "lower");
    c.write("T/FOO", "upper");
    c.write("OUT/a.txt", "outside");
    HDIRHOLD top = 0;
    HDIRHOLD sub = 0;
    ASSERT_EQ(DosHoldDir("C:\\T", &top), NO_ERROR);
    ASSERT_EQ(DosHoldDir("C:\\T\\SUB", &sub), NO_ERROR);
    std::vector<std::string> listed = List("C:\\T\\SUB\\*", FILE_DIRECTORY);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{".", "..", "a.txt", "b.txt"}));
    // SUB goes elsewhere and a link to OUT takes its name.
    ASSERT_EQ(rename((c / "T/SUB").c_str(), (c / "MOVED").c_str()), 0);
    ASSERT_EQ(symlink((c / "OUT").c_str(), (c / "T/SUB").c_str()), 0);
    EXPECT_EQ(DosDelete("C:\\T\\SUB\\a.txt"), NO_ERROR);
    EXPECT_EQ(ReadHostFile(c / "OUT/a.txt"), "outside");
    EXPECT_FALSE(HostExists(c / "MOVED/a.txt"));
    EXPECT_EQ(DosCopy("C:\\T\\SUB\\b.txt", "C:\\T\\SUB\\c.txt", 0), NO_ERROR);
    EXPECT_EQ(ReadHostFile(c / "MOVED/c.txt"), "b");
    EXPECT_FALSE(HostExists(c / "OUT/c.txt"));
    EXPECT_EQ(DosReleaseDir(sub), NO_ERROR);
    // Below the outer hold, the link is never entered.
    HDIRHOLD through = 0;
    EXPECT_EQ(DosHoldDir("C:\\T\\SUB", &through), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosCreateDir("C:\\T\\SUB\\NEW", nullptr), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(HostExists(c / "OUT/NEW"));
    // Exactly as spelt: foo gone is not found, FOO beside it stays.
    ASSERT_EQ(unlink((c / "T/foo").c_str()), 0);
    EXPECT_EQ(DosDelete("C:\\T\\foo"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosCopy("C:\\T\\foo", "D:\\FOO", 0), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosMove("C:\\T\\foo", "C:\\T\\bar"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(List("C:\\T\\foo", 0x37), std::vector<std::string>{});
    EXPECT_EQ(ReadHostFile(c / "T/FOO"), "upper");
    // A listed name that now stands for another file.
    c.write("T/listed", "listed");
    EXPECT_EQ(List("C:\\T\\listed", 0x37), std::vector<std::string>{"listed"});
    ASSERT_EQ(rename((c / "T/FOO").c_str(), (c / "T/listed").c_str()), 0);
    EXPECT_EQ(DosDelete("C:\\T\\listed"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosCopy("C:\\T\\listed", "D:\\L", 0), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ReadHostFile(c / "T/listed"), "upper");
    EXPECT_EQ(DosReleaseDir(top), NO_ERROR);
    EXPECT_EQ(DosReleaseDir(top), ERROR_INVALID_HANDLE);
    // Without a hold, the user's spelling finds FOO's other spelling.
    EXPECT_EQ(Info("C:\\T\\LISTED").cbFile, 5u);
}

// Another process swaps the file being copied, as fast as it can, with a
// pipe, a link to an endless device, or the device itself. No copy waits
// for a writer or reads past what the file holds: each either copies the
// file or is refused.
TEST_F(Changes, ASourceSwappedForAPipeOrADeviceIsRefusedAtOnce) {
    struct KIND {
        const char* what;
        int (*make)(const char* path);
    };
    const KIND kinds[] = {
        {"a pipe", [](const char* p) { return mkfifo(p, 0644); }},
        {"a link to /dev/zero", [](const char* p) { return symlink("/dev/zero", p); }},
        {"the device of /dev/zero", [](const char* p) { return mknod(p, S_IFCHR | 0644, makedev(1, 5)); }},
    };
    for (const KIND& kind : kinds) {
        SCOPED_TRACE(kind.what);
        std::filesystem::remove_all(c / "SRC");
        for (const auto& e : std::filesystem::directory_iterator(d.path()))
            std::filesystem::remove_all(e.path());
        c.write("SRC/A.TXT", "real data");
        if (kind.make((c / "SRC/B").c_str()) != 0) continue;  // no device nodes here
        // At least 300 copies, and on (at most 3000) until both a copy and a
        // refusal were seen: a swapper kept off the processor for a while
        // leaves one name in place.
        std::atomic<bool> finished{false};
        std::atomic<bool> overran{false};
        std::vector<APIRET> results;
        results.reserve(3000);
        {
            panthel_test::Swapper swapper(c / "SRC/A.TXT", c / "SRC/B");
            ASSERT_TRUE(swapper.Started());
            std::thread worker([&] {
                // A copy that reports progress has read more than the file holds.
                DosSetCopyProgressHook(
                    [](ULONGLONG, ULONGLONG, PVOID flag) {
                        static_cast<std::atomic<bool>*>(flag)->store(true);
                        return FALSE;
                    },
                    &overran);
                bool copiedOne = false;
                bool refusedOne = false;
                for (size_t i = 0; i < 3000 && (i < 300 || !copiedOne || !refusedOne); ++i) {
                    results.push_back(DosCopy("C:\\SRC\\A.TXT", ("D:\\A" + std::to_string(i)).c_str(), 0));
                    (results.back() == NO_ERROR ? copiedOne : refusedOne) = true;
                }
                DosSetCopyProgressHook(nullptr, nullptr);
                finished = true;
            });
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!finished && std::chrono::steady_clock::now() < deadline) usleep(10 * 1000);
            const bool hung = !finished;
            swapper.Stop();
            // A copy waiting for a writer gets one, so that the test ends.
            while (!finished) {
                for (const char* name : {"SRC/A.TXT", "SRC/B"}) {
                    int fd = open((c / name).c_str(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) close(fd);
                }
                usleep(1000);
            }
            worker.join();
            EXPECT_FALSE(hung) << "a copy waited for a writer";
        }
        EXPECT_FALSE(overran) << "a copy read on past the file";
        int copied = 0;
        for (size_t i = 0; i < results.size(); ++i) {
            const std::string target = d / ("A" + std::to_string(i));
            struct stat st;
            if (results[i] == NO_ERROR && lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
                // The link itself was there when looked at: copied as a link.
                EXPECT_EQ(std::filesystem::read_symlink(target), "/dev/zero");
            } else if (results[i] == NO_ERROR) {
                ++copied;
                EXPECT_EQ(ReadHostFile(target), "real data") << i;
            } else {
                EXPECT_TRUE(results[i] == ERROR_ACCESS_DENIED || results[i] == ERROR_FILE_NOT_FOUND)
                    << results[i];
                EXPECT_FALSE(HostExists(target)) << i;
            }
        }
        EXPECT_GT(copied, 0);
    }
}
