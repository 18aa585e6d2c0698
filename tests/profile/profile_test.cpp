// The user profile file: round trip, layout, damaged lines, atomic replace;
// and the national settings from the locale.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dos/dos_host.h"
#include "profile/prf.h"
#include "profile/prf_host.h"
#include "support/temp_drives.h"

using panthel_test::ReadHostFile;

class Profile : public ::testing::Test {
protected:
    void SetUp() override {
        old = getenv("PANTHEL_PROFILE") ? getenv("PANTHEL_PROFILE") : "";
        path = dir / "sub/user.ini";
        setenv("PANTHEL_PROFILE", path.c_str(), 1);
    }
    void TearDown() override { setenv("PANTHEL_PROFILE", old.c_str(), 1); }
    panthel_test::TempDir dir;
    std::string path;
    std::string old;
};

namespace {

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A writer of the profile in a child process: it makes its temporary beside
// the profile and runs on until killed (`stay`) or ends at once.
struct Writer {
    pid_t pid = -1;
    std::string path;
};
Writer StartWriter(const std::string& profile, bool stay) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    Writer w;
    w.pid = fork();
    if (w.pid == 0) {
        const std::string tmp = DosHostTemporaryBeside(profile, "user.ini.tmp");
        if (FILE* f = std::fopen(tmp.c_str(), "w")) std::fclose(f);
        if (write(fds[1], tmp.c_str(), tmp.size()) < 0) _exit(2);
        close(fds[1]);
        if (stay) pause();
        _exit(0);
    }
    close(fds[1]);
    char buf[4096];
    ssize_t n = read(fds[0], buf, sizeof buf);
    close(fds[0]);
    w.path.assign(buf, n > 0 ? static_cast<size_t>(n) : 0);
    if (!stay) waitpid(w.pid, nullptr, 0);
    return w;
}

}  // namespace

TEST_F(Profile, BinaryRecordRoundTrip) {
    std::string record(2548, '\0');
    for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "The Panthel", "The Panthel", record.data(), 2548));
    std::string back(2548, 'x');
    ULONG cb = 2548;
    ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "The Panthel", "The Panthel", back.data(), &cb));
    EXPECT_EQ(cb, 2548u);
    EXPECT_EQ(back, record);
    // A smaller buffer gets the first bytes only, never more.
    char small[10];
    memset(small, 0x5A, sizeof small);
    cb = 4;
    ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "The Panthel", "The Panthel", small, &cb));
    EXPECT_EQ(cb, 4u);
    EXPECT_EQ(memcmp(small, record.data(), 4), 0);
    EXPECT_EQ(small[4], 0x5A);
    ULONG size = 0;
    EXPECT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, "The Panthel", "The Panthel", &size));
    EXPECT_EQ(size, 2548u);
    cb = 10;
    EXPECT_FALSE(PrfQueryProfileData(HINI_USERPROFILE, "The Panthel", "Other", small, &cb));
    EXPECT_EQ(cb, 0u);

    // The file is text: a heading, the key and hex bytes, continuation lines.
    std::string text = ReadHostFile(path);
    EXPECT_EQ(text.rfind("[The Panthel]\nThe Panthel=hex:00,07,0e,15,", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("\n  "), std::string::npos);
    struct stat st;
    stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 077, 0u);  // the user's own
}

TEST_F(Profile, NamesWithSpecialBytesAndRemoval) {
    const char* app = "App]with=odd\nname";
    const char* key = "key=x]\\y";
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, app, key, "v", 1));
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "Strings", "Editor", "e.exe"));
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "Strings", "Empty", "", 0));
    std::string text = ReadHostFile(path);
    EXPECT_NE(text.find("[App\\x5dwith=odd\\x0aname]"), std::string::npos) << text;
    EXPECT_NE(text.find("key\\x3dx]\\x5cy=hex:76"), std::string::npos) << text;
    // Read back after a fresh load of the file.
    std::string copy = dir / "copy.ini";
    rename(path.c_str(), copy.c_str());
    setenv("PANTHEL_PROFILE", copy.c_str(), 1);
    char buf[32];
    ULONG cb = sizeof buf;
    ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, app, key, buf, &cb));
    EXPECT_EQ(cb, 1u);
    EXPECT_EQ(buf[0], 'v');
    EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, "Strings", "Editor", "dflt", buf, sizeof buf), 6u);
    EXPECT_STREQ(buf, "e.exe");
    EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, "Strings", "Editor", "dflt", buf, 3), 3u);
    EXPECT_STREQ(buf, "e.");
    EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, "Strings", "Missing", "dflt", buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "dflt");
    cb = sizeof buf;
    EXPECT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "Strings", "Empty", buf, &cb));
    EXPECT_EQ(cb, 0u);
    // Removing a key, then a whole application.
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "Strings", "Editor", nullptr, 0));
    EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, "Strings", "Editor", "gone", buf, sizeof buf), 5u);
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "Strings", nullptr, nullptr, 0));
    cb = sizeof buf;
    EXPECT_FALSE(PrfQueryProfileData(HINI_USERPROFILE, "Strings", "Empty", buf, &cb));
    EXPECT_FALSE(PrfWriteProfileData(HINI_SYSTEMPROFILE, "A", "B", "x", 1));
}

TEST_F(Profile, DamagedLinesAreSkipped) {
    panthel_test::TempDir d2;
    d2.write("p.ini",
             "[Good]\n"
             "one=hex:01,02\n"
             "bad=hex:zz,01\n"
             "noequals\n"
             "two=hex:0a,\n"
             "  0b,0c\n"
             "text=plain words\n"
             "[Broken\n"
             "lost=hex:01\n"
             "[Next]\n"
             "three=hex:03\n");
    setenv("PANTHEL_PROFILE", (d2 / "p.ini").c_str(), 1);
    unsigned char buf[8];
    ULONG cb = sizeof buf;
    ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "Good", "one", buf, &cb));
    EXPECT_EQ(cb, 2u);
    cb = sizeof buf;
    ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "Good", "two", buf, &cb));
    EXPECT_EQ(cb, 3u);
    EXPECT_EQ(buf[2], 0x0c);
    cb = sizeof buf;
    EXPECT_FALSE(PrfQueryProfileData(HINI_USERPROFILE, "Good", "bad", buf, &cb));
    cb = sizeof buf;
    EXPECT_FALSE(PrfQueryProfileData(HINI_USERPROFILE, "Good", "text", buf, &cb));
    cb = sizeof buf;
    EXPECT_FALSE(PrfQueryProfileData(HINI_USERPROFILE, "Broken", "lost", buf, &cb));
    cb = sizeof buf;
    EXPECT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "Next", "three", buf, &cb));
}

TEST_F(Profile, ReplacedAtomically) {
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "A", "k", "old", 3));
    struct stat before;
    stat(path.c_str(), &before);
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "A", "k", "new", 3));
    struct stat after;
    stat(path.c_str(), &after);
    EXPECT_NE(before.st_ino, after.st_ino);  // a new file renamed over the old one
    // Where the new file cannot be written (here its temporary name is
    // taken by a directory), the write fails and the old profile stays.
    // Where the new file cannot be written whole (here no file may grow
    // past 4 bytes), the write fails, the old profile stays and nothing is
    // left beside it.
    std::string saved = ReadHostFile(path);
    struct rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    struct rlimit small = limit;
    small.rlim_cur = 4;
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_FALSE(PrfWriteProfileData(HINI_USERPROFILE, "A", "k", "newer", 5));
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadHostFile(path), saved);
    EXPECT_EQ(Names(dir / "sub"), std::vector<std::string>{"user.ini"});
    char buf[8];
    ULONG cb = sizeof buf;
    ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "A", "k", buf, &cb));
    EXPECT_EQ(std::string(buf, cb), "new");
    // A profile changed by someone else is read again.
    panthel_test::TempDir other;
    other.write("x.ini", "[A]\nk=hex:41,42\n");
    rename((other / "x.ini").c_str(), path.c_str());
    cb = sizeof buf;
    ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "A", "k", buf, &cb));
    EXPECT_EQ(std::string(buf, cb), "AB");
}

TEST_F(Profile, NationalSettingsFromLocaleFormats) {
    struct Case {
        const char* d;
        const char* t;
        const char* th;
        const char* dec;
        const char* want;  // iDate sDate sTime sThousand sDecimal
    };
    const Case cases[] = {
        {"%m/%d/%y", "%H:%M:%S", "", ".", "0/:,."},              // C / POSIX
        {"%d.%m.%Y", "%H:%M:%S", ".", ",", "1.:.,"},             // German
        {"%Y-%m-%d", "%H:%M:%S", "\xe2\x80\xaf", ",", "2-: ,"},  // Swedish-like, narrow no-break space
        {"%d/%m/%Y", "%H.%M.%S", ",", ".", "1/.,."},
        {"%D", "%T", ",", ".", "0/:,."},
        {"%F", "%R", "'", ".", "2-:'."},
        {"%e.%m.%Y", "%k:%M", " ", ",", "1.: ,"},
    };
    for (const Case& k : cases) {
        PRFNATIONAL n;
        PrfHostNationalFromLocale(k.d, k.t, k.th, k.dec, n);
        std::string got = {n.iDate[0], n.sDate[0], n.sTime[0], n.sThousand[0], n.sDecimal[0]};
        EXPECT_EQ(got, k.want) << k.d << " " << k.t;
        EXPECT_EQ(n.iDate[1], 0);
        EXPECT_EQ(n.sThousand[1], 0);
    }
}

TEST_F(Profile, PmNationalItemsAreAnswered) {
    char buf[2] = {'x', 'x'};
    for (const char* key : {"iDate", "sDate", "sTime", "sThousand", "sDecimal"}) {
        EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "PM_National", key, "", buf, 2), 2u) << key;
        EXPECT_NE(buf[0], 0) << key;
        EXPECT_EQ(buf[1], 0) << key;
    }
    // The date order is 0, 1 or 2 and read from the settings, never the
    // default asked with; and it is the digit the string answer holds.
    char order[2] = {};
    ASSERT_EQ(PrfQueryProfileString(HINI_PROFILE, "PM_National", "iDate", "", order, 2), 2u);
    for (LONG fallback : {9L, -1L}) {
        const LONG iDate = PrfQueryProfileInt(HINI_PROFILE, "PM_National", "iDate", fallback);
        EXPECT_GE(iDate, 0);
        EXPECT_LE(iDate, 2);
        EXPECT_EQ(iDate, order[0] - '0');
    }
    EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "PM_National", "sNothing", "", buf, 2), 1u);
}

// A writer killed while it saved the settings left "user.ini.tmp<pid>"
// beside them for good. What writers that are gone left is removed when the
// profile is first read and at each save; a temporary of a writer still
// running stays.
TEST_F(Profile, TemporariesOfKilledWritersAreRemoved) {
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "A", "k", "v", 1));
    const std::string sub = dir / "sub";
    Writer running = StartWriter(path, true);
    Writer killed = StartWriter(path, false);
    // The earlier form named the writer by its process id alone.
    const std::string oldKilled = path + ".tmp" + std::to_string(killed.pid);
    const std::string oldRunning = path + ".tmp" + std::to_string(running.pid);
    for (const std::string& p : {oldKilled, oldRunning, sub + "/other.tmp1", path + ".tmpnotes"})
        if (FILE* f = std::fopen(p.c_str(), "w")) std::fclose(f);
    ASSERT_EQ(Names(sub).size(), 7u);

    // Taken up again (as at start), the profile is read with its neighbours
    // cleaned.
    setenv("PANTHEL_PROFILE", (dir / "elsewhere.ini").c_str(), 1);
    char buf[8];
    ULONG cb = sizeof buf;
    PrfQueryProfileData(HINI_USERPROFILE, "A", "k", buf, &cb);
    setenv("PANTHEL_PROFILE", path.c_str(), 1);
    cb = sizeof buf;
    ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "A", "k", buf, &cb));
    auto base = [](const std::string& p) { return std::filesystem::path(p).filename().string(); };
    std::vector<std::string> left = {base(running.path), base(oldRunning), "other.tmp1", "user.ini",
                                     "user.ini.tmpnotes"};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Names(sub), left);

    // Once the writer is gone, the next save takes its temporaries too.
    kill(running.pid, SIGKILL);
    waitpid(running.pid, nullptr, 0);
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "A", "k", "w", 1));
    EXPECT_EQ(Names(sub), (std::vector<std::string>{"other.tmp1", "user.ini", "user.ini.tmpnotes"}));
}
