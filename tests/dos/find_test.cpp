// Directory searches: patterns, attribute masks, "." and "..", buffers.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "dos_fixture.h"

namespace {

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

struct FindCase {
    const char* pattern;
    ULONG mask;
    std::vector<std::string> names;  // sorted
};

}  // namespace

class Find : public DosDrives {
protected:
    void SetUp() override {
        DosDrives::SetUp();
        c.write("dir/a.txt", "aaaa");
        c.write("dir/B.TXT", "b");
        c.write("dir/readme", "r");
        c.write("dir/arch.tar.gz", "");
        c.write("dir/.profile", "");
        c.write("dir/sys.bin", "");
        c.write("dir/ro.txt", "");
        chmod((c / "dir/ro.txt").c_str(), 0444);
        c.mkdir("dir/sub");
        c.mkdir("dir/sub.d");
        ASSERT_EQ(
            setxattr((c / "dir/sys.bin").c_str(), "user.DOSATTRIB", "0x24", 4, 0) == 0 || errno == ENOTSUP,
            true);
        xattrs = getxattr((c / "dir/sys.bin").c_str(), "user.DOSATTRIB", nullptr, 0) > 0;
    }
    bool xattrs = false;
};

TEST_F(Find, PatternsAndMasks) {
    // Mask 0x27: no directories; 0x37: directories too; without the hidden
    // and system bits those entries are left out.
    std::vector<FindCase> cases = {
        {"C:\\DIR\\*.*",
         0x37,
         {".", "..", ".profile", "B.TXT", "a.txt", "arch.tar.gz", "readme", "ro.txt", "sub", "sub.d",
          "sys.bin"}},
        {"C:\\DIR\\*", 0x27, {".profile", "B.TXT", "a.txt", "arch.tar.gz", "readme", "ro.txt", "sys.bin"}},
        {"C:\\DIR\\*.*", 0x01, {"B.TXT", "a.txt", "arch.tar.gz", "readme", "ro.txt"}},
        {"C:\\DIR\\*.TXT", 0x27, {"B.TXT", "a.txt", "ro.txt"}},
        {"C:\\dir\\?.txt", 0x27, {"B.TXT", "a.txt"}},
        {"C:\\DIR\\*.", 0x37, {".", "..", "readme", "sub"}},
        {"C:\\DIR\\*.GZ", 0x27, {"arch.tar.gz"}},
        {"C:\\DIR\\ARCH.*", 0x27, {"arch.tar.gz"}},
        {"C:\\DIR\\SUB*", 0x37, {"sub", "sub.d"}},
        {"C:\\DIR\\SUB*", 0x27, {}},
        {"C:\\DIR\\README", 0x27, {"readme"}},
        {"C:\\DIR\\NOTHERE", 0x37, {}},
        {"C:\\DIR\\????", 0x37, {"sub"}},
        {"C:\\DIR\\.", 0x37, {"."}},
        {"C:\\DIR\\*", MUST_HAVE_DIRECTORY | 0x37, {".", "..", "sub", "sub.d"}},
        {"C:\\DIR\\*", MUST_HAVE_READONLY | 0x27, {"ro.txt"}},
    };
    for (const FindCase& fc : cases) {
        std::vector<std::string> want = fc.names;
        if (!xattrs && fc.mask == 0x01)
            want.push_back("sys.bin");  // without stored attributes it is a plain file
        std::sort(want.begin(), want.end());
        EXPECT_EQ(Sorted(List(fc.pattern, fc.mask)), want) << fc.pattern << " mask " << fc.mask;
    }
}

TEST_F(Find, EndAndErrors) {
    APIRET rc = 0;
    EXPECT_TRUE(List("C:\\DIR\\*.XYZ", 0x37, &rc).empty());
    EXPECT_EQ(rc, ERROR_NO_MORE_FILES);
    List("C:\\NODIR\\*.*", 0x37, &rc);
    EXPECT_EQ(rc, ERROR_PATH_NOT_FOUND);
    List("C:\\DIR\\A.TXT\\*.*", 0x37, &rc);
    EXPECT_EQ(rc, ERROR_PATH_NOT_FOUND);
    List("Q:\\*.*", 0x37, &rc);
    EXPECT_EQ(rc, ERROR_INVALID_DRIVE);
    // After the last entry, the same answer again; a closed handle is gone.
    HDIR h = HDIR_CREATE;
    FILEFINDBUF3 buf;
    ULONG n = 1;
    ASSERT_EQ(DosFindFirst("C:\\DIR\\README", &h, 0x27, &buf, sizeof buf, &n, FIL_STANDARD), NO_ERROR);
    n = 1;
    EXPECT_EQ(DosFindNext(h, &buf, sizeof buf, &n), ERROR_NO_MORE_FILES);
    EXPECT_EQ(n, 0u);
    n = 1;
    EXPECT_EQ(DosFindNext(h, &buf, sizeof buf, &n), ERROR_NO_MORE_FILES);
    EXPECT_EQ(DosFindClose(h), NO_ERROR);
    EXPECT_EQ(DosFindClose(h), ERROR_INVALID_HANDLE);
    n = 1;
    EXPECT_EQ(DosFindNext(h, &buf, sizeof buf, &n), ERROR_INVALID_HANDLE);
    // A failed search hands out no handle.
    h = HDIR_CREATE;
    n = 1;
    EXPECT_EQ(DosFindFirst("C:\\DIR\\*.XYZ", &h, 0x37, &buf, sizeof buf, &n, FIL_STANDARD),
              ERROR_NO_MORE_FILES);
    EXPECT_EQ(h, HDIR_CREATE);
}

TEST_F(Find, DotEntriesInSubdirectoriesOnlyAndFirst) {
    std::vector<std::string> sub = List("C:\\DIR\\*.*", 0x37);
    ASSERT_GE(sub.size(), 2u);
    EXPECT_EQ(sub[0], ".");
    EXPECT_EQ(sub[1], "..");
    std::vector<std::string> root = List("C:\\*.*", 0x37);
    EXPECT_EQ(root, std::vector<std::string>{"dir"});
    // Relative to the current directory of the drive.
    ASSERT_EQ(DosSetCurrentDir("C:\\DIR\\SUB"), NO_ERROR);
    EXPECT_EQ(List("*.*", 0x37), (std::vector<std::string>{".", ".."}));
    EXPECT_EQ(List("C:*.*", 0x37), (std::vector<std::string>{".", ".."}));
    EXPECT_EQ(Sorted(List("..\\*.TXT", 0x27)), (std::vector<std::string>{"B.TXT", "a.txt", "ro.txt"}));
}

TEST_F(Find, EntryFieldsAttributesAndLinks) {
    ASSERT_EQ(symlink("sub", (c / "dir/tosub").c_str()), 0);
    ASSERT_EQ(symlink("a.txt", (c / "dir/toa").c_str()), 0);
    ASSERT_EQ(symlink("missing", (c / "dir/dangling").c_str()), 0);
    c.write("dir/back\\slash", "");
    struct Want {
        const char* name;
        ULONG attr;
        ULONGLONG size;
    };
    ULONG arch = FILE_ARCHIVED;
    std::vector<Want> wants = {
        {"a.txt", arch, 4},
        {"ro.txt", arch | FILE_READONLY, 0},
        {".profile", arch | FILE_HIDDEN, 0},
        {"sub", FILE_DIRECTORY, 0},
        {"tosub", FILE_DIRECTORY | FILE_LINK, 0},
        {"toa", arch | FILE_LINK, 4},
        {"dangling", arch | FILE_LINK, 0},
    };
    if (xattrs) wants.push_back({"sys.bin", FILE_SYSTEM | FILE_ARCHIVED, 0});
    HDIR h = HDIR_CREATE;
    FILEFINDBUF3 buf;
    ULONG n = 1;
    std::map<std::string, FILEFINDBUF3> seen;
    APIRET rc = DosFindFirst("C:\\DIR\\*", &h, 0x37, &buf, sizeof buf, &n, FIL_STANDARD);
    while (rc == NO_ERROR) {
        EXPECT_EQ(buf.cchName, strlen(buf.achName));
        seen[buf.achName] = buf;
        n = 1;
        rc = DosFindNext(h, &buf, sizeof buf, &n);
    }
    DosFindClose(h);
    EXPECT_EQ(seen.count("back\\slash"), 0u);  // cannot appear in a DOS path
    // Must have the directory bit: the directories and the link to one.
    EXPECT_EQ(Sorted(List("C:\\DIR\\*", 0x37 | MUST_HAVE_DIRECTORY)),
              (std::vector<std::string>{".", "..", "sub", "sub.d", "tosub"}));
    for (const Want& w : wants) {
        ASSERT_TRUE(seen.count(w.name)) << w.name;
        EXPECT_EQ(seen[w.name].attrFile, w.attr) << w.name;
        EXPECT_EQ(seen[w.name].cbFile, w.size) << w.name;
    }
    // The last write date and time are the host's, packed in local time.
    struct stat st;
    stat((c / "dir/a.txt").c_str(), &st);
    struct tm lt;
    localtime_r(&st.st_mtime, &lt);
    const FILEFINDBUF3& a = seen["a.txt"];
    EXPECT_EQ(a.fdateLastWrite.year + 1980, lt.tm_year + 1900);
    EXPECT_EQ(a.fdateLastWrite.month, lt.tm_mon + 1);
    EXPECT_EQ(a.fdateLastWrite.day, lt.tm_mday);
    EXPECT_EQ(a.ftimeLastWrite.hours, lt.tm_hour);
    EXPECT_EQ(a.ftimeLastWrite.minutes, lt.tm_min);
    EXPECT_EQ(a.ftimeLastWrite.twosecs, lt.tm_sec / 2);
}

TEST_F(Find, NeverWritesPastTheBufferAndSeveralEntriesPerCall) {
    alignas(8) unsigned char raw[sizeof(FILEFINDBUF3) * 4];
    memset(raw, 0xEE, sizeof raw);
    HDIR h = HDIR_CREATE;
    ULONG n = 1;
    // Room for the fixed fields and a 5-character name only: "a.txt" fits.
    ULONG cb = offsetof(FILEFINDBUF3, achName) + 6;
    ASSERT_EQ(DosFindFirst("C:\\DIR\\A.TXT", &h, 0x27, raw, cb, &n, FIL_STANDARD), NO_ERROR);
    EXPECT_EQ(raw[cb], 0xEE);
    DosFindClose(h);
    h = HDIR_CREATE;
    n = 1;
    EXPECT_EQ(DosFindFirst("C:\\DIR\\ARCH.TAR.GZ", &h, 0x27, raw, cb, &n, FIL_STANDARD),
              ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(raw[cb], 0xEE);

    // Several entries in one call, chained by oNextEntryOffset.
    h = HDIR_CREATE;
    n = 50;
    ASSERT_EQ(DosFindFirst("C:\\DIR\\*.TXT", &h, 0x27, raw, sizeof raw, &n, FIL_STANDARD), NO_ERROR);
    EXPECT_EQ(n, 3u);
    std::vector<std::string> names;
    auto* e = reinterpret_cast<FILEFINDBUF3*>(raw);
    for (ULONG i = 0; i < n; ++i) {
        names.emplace_back(e->achName);
        if (i + 1 < n) {
            ASSERT_NE(e->oNextEntryOffset, 0u);
            e = reinterpret_cast<FILEFINDBUF3*>(reinterpret_cast<unsigned char*>(e) + e->oNextEntryOffset);
        }
    }
    EXPECT_EQ(e->oNextEntryOffset, 0u);
    EXPECT_EQ(Sorted(names), (std::vector<std::string>{"B.TXT", "a.txt", "ro.txt"}));
    DosFindClose(h);
}

TEST_F(Find, StoredAttributesChangedOutsideAreSeenOnTheNextListing) {
    // Entries listed a while after their last change are remembered; a
    // change of their stored attributes by another program moves ctime.
    usleep(150 * 1000);
    auto attrOf = [&](const char* name) {
        HDIR h = HDIR_CREATE;
        FILEFINDBUF3 buf;
        ULONG n = 1;
        ULONG attr = 0xFFFF;
        if (DosFindFirst((std::string("C:\\DIR\\") + name).c_str(), &h, 0x37, &buf, sizeof buf, &n,
                         FIL_STANDARD) == NO_ERROR)
            attr = buf.attrFile;
        DosFindClose(h);
        return attr;
    };
    EXPECT_EQ(attrOf("a.txt"), FILE_ARCHIVED);
    EXPECT_EQ(List("C:\\DIR\\*", 0x37).size(), 11u);
    if (setxattr((c / "dir/a.txt").c_str(), "user.DOSATTRIB", "0x2", 3, 0) != 0) GTEST_SKIP() << "no xattrs";
    EXPECT_EQ(attrOf("a.txt"), FILE_HIDDEN);
    EXPECT_EQ(List("C:\\DIR\\*", 0x37).size(), 11u);
    EXPECT_EQ(List("C:\\DIR\\*", 0x31).size(), xattrs ? 8u : 9u);  // neither hidden nor system
}

TEST_F(Find, LargeDirectoryListedFirstTimeKeepsEveryAttribute) {
    // Large enough for the stored attributes to be read ahead on a thread.
    std::string big = c.mkdir("big");
    const int kFiles = 3000;
    for (int i = 0; i < kFiles; ++i) {
        std::string p = big + "/entry_with_a_long_name_" + std::to_string(i) + ".txt";
        int fd = open(p.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
        if (i % 97 == 0 && xattrs) setxattr(p.c_str(), "user.DOSATTRIB", "0x6", 3, 0);
    }
    usleep(150 * 1000);                        // old enough to be remembered
    for (int round = 0; round < 2; ++round) {  // first listing, then remembered
        const uint64_t missesBefore = DosHostStoredAttributeMisses();
        HDIR h = HDIR_CREATE;
        FILEFINDBUF3 buf;
        ULONG n = 1;
        int seen = 0, marked = 0, wrong = 0;
        APIRET rc = DosFindFirst("C:\\BIG\\*.*", &h, 0x37, &buf, sizeof buf, &n, FIL_STANDARD);
        while (rc == NO_ERROR) {
            std::string name = buf.achName;
            if (name != "." && name != "..") {
                ++seen;
                int i = atoi(name.c_str() + strlen("entry_with_a_long_name_"));
                ULONG want = (i % 97 == 0 && xattrs) ? (FILE_HIDDEN | FILE_SYSTEM) : FILE_ARCHIVED;
                if (buf.attrFile != want) ++wrong;
                if (buf.attrFile & FILE_HIDDEN) ++marked;
            }
            n = 1;
            rc = DosFindNext(h, &buf, sizeof buf, &n);
        }
        DosFindClose(h);
        EXPECT_EQ(seen, kFiles);
        EXPECT_EQ(wrong, 0) << "round " << round;
        EXPECT_EQ(marked, xattrs ? (kFiles + 96) / 97 : 0);
        const uint64_t read = DosHostStoredAttributeMisses() - missesBefore;
        if (round == 0)
            EXPECT_GE(read, static_cast<uint64_t>(kFiles)) << "the first listing did not read the entries";
        else
            EXPECT_LE(read, 2u) << "the second listing did not use the remembered bits";
    }
    // A search closed early stops its reader (new names: not remembered).
    for (int i = 0; i < kFiles; i += 2) {
        std::string from = big + "/entry_with_a_long_name_" + std::to_string(i) + ".txt";
        rename(from.c_str(), (from + ".moved").c_str());
    }
    HDIR h = HDIR_CREATE;
    FILEFINDBUF3 buf;
    ULONG n = 1;
    ASSERT_EQ(DosFindFirst("C:\\BIG\\*.*", &h, 0x31, &buf, sizeof buf, &n, FIL_STANDARD), NO_ERROR);
    for (int i = 0; i < 200; ++i) {
        n = 1;
        ASSERT_EQ(DosFindNext(h, &buf, sizeof buf, &n), NO_ERROR);
    }
    EXPECT_EQ(DosFindClose(h), NO_ERROR);
}

namespace {

// Every listed entry's attributes, by name (dots left out).
std::map<std::string, ULONG> ListedAttributes(const char* searchPattern) {
    std::map<std::string, ULONG> out;
    HDIR h = HDIR_CREATE;
    FILEFINDBUF3 buf;
    ULONG n = 1;
    APIRET rc = DosFindFirst(searchPattern, &h, 0x37, &buf, sizeof buf, &n, FIL_STANDARD);
    while (rc == NO_ERROR) {
        std::string name = buf.achName;
        if (name != "." && name != "..") out[name] = buf.attrFile;
        n = 1;
        rc = DosFindNext(h, &buf, sizeof buf, &n);
    }
    DosFindClose(h);
    return out;
}

// The stored bits a file of generation `gen` and number `i` is given.
ULONG BitsFor(int gen, int i) {
    static const ULONG kChoices[] = {FILE_ARCHIVED,
                                     FILE_HIDDEN,
                                     FILE_SYSTEM | FILE_ARCHIVED,
                                     FILE_HIDDEN | FILE_SYSTEM,
                                     0,
                                     FILE_HIDDEN | FILE_ARCHIVED};
    return kChoices[static_cast<unsigned>(i * 7 + gen * 3) % 6];
}

void StoreBits(const std::string& path, ULONG bits) {
    char text[16];
    int len = snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(bits));
    setxattr(path.c_str(), "user.DOSATTRIB", text, static_cast<size_t>(len), 0);
}

}  // namespace

TEST_F(Find, RememberedAttributesFollowChangesAndReusedInodes) {
    if (!xattrs) GTEST_SKIP() << "no xattrs";
    // Thousands of entries, listed again and again while their stored bits
    // change underneath, then deleted and replaced by new files (which the
    // host gives the freed inode numbers): a listing must never answer the
    // bits remembered for an older state or an older file.
    std::string dir = c.mkdir("many");
    const int kFiles = 4000;
    auto pathOf = [&](int i) { return dir + "/f" + std::to_string(i) + ".dat"; };
    // Each listing also answers how many entries it read from the host.
    auto check = [&](int gen, const char* what) -> uint64_t {
        const uint64_t before = DosHostStoredAttributeMisses();
        std::map<std::string, ULONG> got = ListedAttributes("C:\\MANY\\*.*");
        const uint64_t read = DosHostStoredAttributeMisses() - before;
        EXPECT_EQ(got.size(), static_cast<size_t>(kFiles)) << what;
        int wrong = 0;
        for (int i = 0; i < kFiles; ++i) {
            auto it = got.find("f" + std::to_string(i) + ".dat");
            if (it == got.end() || it->second != BitsFor(gen, i)) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << what << ", generation " << gen;
        return read;
    };
    // A listing reads at least the entries whose bits changed since the
    // last one; the next one, with nothing changed, reads none (the dot
    // entries at most).
    auto checkReadThenRemembered = [&](int gen, const char* what, int changed) {
        EXPECT_GE(check(gen, what), static_cast<uint64_t>(changed)) << what << ": not read from the host";
        EXPECT_LE(check(gen, what), 2u) << what << ": listed again, the bits were not remembered";
    };
    for (int i = 0; i < kFiles; ++i) {
        int fd = open(pathOf(i).c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
        StoreBits(pathOf(i), BitsFor(0, i));
    }
    usleep(150 * 1000);  // old enough to be remembered
    checkReadThenRemembered(0, "first listing", kFiles);

    // Every third file's bits change; the rest keep theirs.
    for (int i = 0; i < kFiles; ++i) StoreBits(pathOf(i), i % 3 == 0 ? BitsFor(1, i) : BitsFor(0, i));
    usleep(150 * 1000);
    {
        std::map<std::string, ULONG> got = ListedAttributes("C:\\MANY\\*.*");
        int wrong = 0;
        for (int i = 0; i < kFiles; ++i) {
            ULONG want = i % 3 == 0 ? BitsFor(1, i) : BitsFor(0, i);
            if (got["f" + std::to_string(i) + ".dat"] != want) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "after changing every third file";
    }
    for (int i = 0; i < kFiles; ++i) StoreBits(pathOf(i), BitsFor(1, i));
    usleep(150 * 1000);
    // (every third file is given the bits it has already)
    checkReadThenRemembered(1, "after changing all", kFiles - (kFiles + 2) / 3);

    // New files in place of the old ones, most on reused inode numbers.
    for (int i = 0; i < kFiles; ++i) unlink(pathOf(i).c_str());
    for (int i = 0; i < kFiles; ++i) {
        int fd = open(pathOf(i).c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
        if (BitsFor(2, i) != FILE_ARCHIVED) StoreBits(pathOf(i), BitsFor(2, i));  // else nothing stored
    }
    usleep(150 * 1000);
    checkReadThenRemembered(2, "new files", kFiles);
}

// A directory searched twice in a row (the hits, then the subdirectories)
// is read from the host once while it is unchanged; every name made,
// removed or renamed in it since is seen at the next search, also when the
// change comes within moments of an earlier one, and the entries' figures
// are always the host's of now.
TEST_F(Find, ASearchAfterAnotherSeesEveryNameChangedSince) {
    c.write("walk/one.txt", "1");
    c.mkdir("walk/sub");
    usleep(150 * 1000);  // the directory's times are settled
    auto names = [&] { return Sorted(List("C:\\walk\\*", 0x37)); };
    const std::vector<std::string> first = {".", "..", "one.txt", "sub"};
    EXPECT_EQ(names(), first);
    EXPECT_EQ(Sorted(List("C:\\walk\\*", 0x37 | MUST_HAVE_DIRECTORY)),
              (std::vector<std::string>{".", "..", "sub"}));
    EXPECT_EQ(names(), first);

    c.write("walk/two.txt", "22");
    EXPECT_EQ(names(), (std::vector<std::string>{".", "..", "one.txt", "sub", "two.txt"}));
    // Changed again at once, within the same moments: still seen.
    ASSERT_EQ(unlink((c / "walk/one.txt").c_str()), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{".", "..", "sub", "two.txt"}));
    ASSERT_EQ(rename((c / "walk/two.txt").c_str(), (c / "walk/three.txt").c_str()), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{".", "..", "sub", "three.txt"}));
    ASSERT_EQ(rmdir((c / "walk/sub").c_str()), 0);
    c.mkdir("walk/sub2");
    EXPECT_EQ(Sorted(List("C:\\walk\\*", 0x37 | MUST_HAVE_DIRECTORY)),
              (std::vector<std::string>{".", "..", "sub2"}));

    // Settled again, read twice: a file's new size shows (the names were
    // kept, the figures never are).
    usleep(150 * 1000);
    EXPECT_EQ(names(), (std::vector<std::string>{".", "..", "sub2", "three.txt"}));
    c.write("walk/three.txt", "3333");
    FILEFINDBUF3 buf;
    HDIR h = HDIR_CREATE;
    ULONG count = 1;
    ASSERT_EQ(DosFindFirst("C:\\walk\\three.txt", &h, 0x37, &buf, sizeof buf, &count, FIL_STANDARD),
              NO_ERROR);
    EXPECT_EQ(buf.cbFile, 4u);
    DosFindClose(h);
    count = 1;
    h = HDIR_CREATE;
    ASSERT_EQ(DosFindFirst("C:\\walk\\*.TXT", &h, 0x37, &buf, sizeof buf, &count, FIL_STANDARD), NO_ERROR);
    EXPECT_STREQ(buf.achName, "three.txt");
    EXPECT_EQ(buf.cbFile, 4u);
    DosFindClose(h);

    // A directory removed and another made in its place (perhaps with the
    // same inode number) is read anew.
    ASSERT_EQ(unlink((c / "walk/three.txt").c_str()), 0);
    ASSERT_EQ(rmdir((c / "walk/sub2").c_str()), 0);
    ASSERT_EQ(rmdir((c / "walk").c_str()), 0);
    c.write("walk/other.txt", "o");
    EXPECT_EQ(names(), (std::vector<std::string>{".", "..", "other.txt"}));
}

// An HPFS drive answers the names in its sorted order (case ignored; names
// the host holds in both cases follow each other), with every pattern and
// mask; a FAT drive answers them in the order the host keeps them.
TEST_F(Find, HpfsListsNamesSortedAndFatInTheHostsOrder) {
    const char* files[] = {"b.txt", "A.TXT",     "a.txt", "c",       "_x",
                           "Zeta",  "alpha.doc", "ALPHA", "entry10", "entry9"};
    for (panthel_test::TempDir* drive : {&c, &d}) {
        for (const char* f : files) drive->write(std::string("order/") + f, "");
        drive->mkdir("order/Mid");
    }
    EXPECT_EQ(List("C:\\ORDER\\*", 0x37),
              (std::vector<std::string>{".", "..", "A.TXT", "a.txt", "ALPHA", "alpha.doc", "b.txt", "c",
                                        "entry10", "entry9", "Mid", "Zeta", "_x"}));
    EXPECT_EQ(List("C:\\ORDER\\a*", 0x37),
              (std::vector<std::string>{"A.TXT", "a.txt", "ALPHA", "alpha.doc"}));
    EXPECT_EQ(List("C:\\ORDER\\*", MUST_HAVE_DIRECTORY | FILE_DIRECTORY),
              (std::vector<std::string>{".", "..", "Mid"}));

    std::vector<std::string> host = {".", ".."};
    DIR* dir = opendir((d / "order").c_str());
    ASSERT_NE(dir, nullptr);
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") host.push_back(name);
    }
    closedir(dir);
    EXPECT_EQ(List("D:\\ORDER\\*", 0x37), host);
}
