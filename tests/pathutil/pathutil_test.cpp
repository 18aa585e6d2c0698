// Path and name operations: tables of input and result, buffer limits, and
// the operations that read current directories on temporary drives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_host.h"
#include "pathutil/pathutil.h"
#include "support/temp_drives.h"

namespace {

struct Case {
    const char* input;
    const char* expected;
};

std::string Cut(const std::string& in) {
    char buffer[PATH_BUFFER_BYTES + 64] = {};
    std::memcpy(buffer, in.c_str(), in.size() + 1);
    char* end = PathCutToDir(buffer);
    EXPECT_EQ(*end, '\0');
    EXPECT_EQ(static_cast<size_t>(end - buffer), std::strlen(buffer));
    return buffer;
}

TEST(PathCutToDir, Table) {
    const Case cases[] = {
        {"C:\\DIR\\FILE.TXT", "C:\\DIR"},
        {"C:\\FILE.TXT", "C:\\"},
        {"C:\\", "C:\\"},
        {"C:\\DIR\\", "C:\\DIR"},
        {"C:FILE", "C:"},
        {"C:", "C:"},
        {"\\FILE", "\\"},
        {"\\", "\\"},
        {"FILE", ""},
        {"", ""},
        {"A", ""},
        {"DIR\\FILE", "DIR"},
        {"C:\\A\\B\\C", "C:\\A\\B"},
        {"a/b/c", ""},  // a forward slash is an ordinary character
        // a colon after the drive prefix is part of a name
        {"C:\\DIR\\A:B", "C:\\DIR"},
        {"C:\\X:Y\\FILE", "C:\\X:Y"},
        {"C:\\A:B", "C:\\"},
        {"C:A:B", "C:"},
        {"DIR\\A:B", "DIR"},
        {"AB:C", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Cut(c.input), c.expected) << c.input;
}

TEST(PathCutToDir, LongInputs) {
    for (size_t n : {259u, 260u, 261u, 300u}) {
        std::string dir = "C:\\" + std::string(n - 3, 'D');
        EXPECT_EQ(Cut(dir + "\\F"), dir) << n;
        EXPECT_EQ(Cut(dir), "C:\\") << n;
    }
}

TEST(PathDirOf, CopiesThenCuts) {
    char destination[PATH_BUFFER_BYTES];
    PathDirOf(destination, "C:\\WORK\\A.TXT");
    EXPECT_STREQ(destination, "C:\\WORK");
    // A source longer than the buffer is cut to fit, never written past it.
    char guarded[PATH_BUFFER_BYTES + 8];
    std::memset(guarded, 'G', sizeof guarded);
    std::string longPath = "C:\\" + std::string(400, 'X');
    PathDirOf(guarded, longPath.c_str());
    for (size_t i = PATH_BUFFER_BYTES; i < sizeof guarded; ++i) EXPECT_EQ(guarded[i], 'G');
    EXPECT_LT(std::strlen(guarded), PATH_BUFFER_BYTES);
}

TEST(PathNameOf, Table) {
    const Case cases[] = {
        {"C:\\DIR\\FILE.TXT", "FILE.TXT"},
        {"C:", ""},
        {"C:\\DIR\\", ""},
        {"C:FILE", "FILE"},
        {"FILE", "FILE"},
        {"", ""},
        {"\\X", "X"},
        {"A:B\\C:D", "C:D"},  // a colon after the drive prefix is part of a name
        {"C:\\DIR\\X:Y.TXT", "X:Y.TXT"},
        {"C:A:B", "A:B"},
        {"AB:C", "AB:C"},
    };
    for (const Case& c : cases) {
        char destination[NAME_BUFFER_BYTES];
        std::memset(destination, 'Z', sizeof destination);
        EXPECT_STREQ(PathNameOf(destination, c.input, sizeof destination), c.expected) << c.input;
        // The rest of the buffer is zero-filled.
        for (size_t i = std::strlen(c.expected); i < sizeof destination; ++i) ASSERT_EQ(destination[i], 0);
    }
}

TEST(PathNameOf, NeverWritesPastItsSize) {
    for (size_t n : {0u, 1u, 260u, 261u, 300u}) {
        std::string source = "C:\\DIR\\" + std::string(n, 'N');
        char destination[NAME_BUFFER_BYTES + 16];
        std::memset(destination, 'G', sizeof destination);
        PathNameOf(destination, source.c_str(), NAME_BUFFER_BYTES);
        size_t kept = n < NAME_BUFFER_BYTES ? n : NAME_BUFFER_BYTES - 1;
        EXPECT_EQ(std::strlen(destination), kept) << n;
        for (size_t i = NAME_BUFFER_BYTES; i < sizeof destination; ++i) ASSERT_EQ(destination[i], 'G') << n;
    }
}

TEST(PathPredicates, Table) {
    struct P {
        const char* text;
        int wildcard, pathPart, dot, rooted, bare;
    };
    const P cases[] = {
        {"", 0, 0, 0, 0, 1},      {"A", 0, 0, 0, 0, 1},         {"*.TXT", 1, 0, 1, 0, 1},
        {"A?B", 1, 0, 0, 0, 1},   {"C:FILE", 0, 1, 0, 0, 1},    {"C:\\X", 0, 1, 0, 1, 0},
        {"\\DIR", 0, 1, 0, 1, 0}, {"D.1\\NAME", 0, 1, 1, 0, 0}, {"C:", 0, 1, 0, 0, 1},
        {"DIR\\", 0, 1, 0, 0, 0}, {"a/b", 0, 0, 0, 0, 1},       {"AB:C", 0, 0, 0, 0, 1},
        {"A:B:C", 0, 1, 0, 0, 1},
    };
    for (const P& c : cases) {
        EXPECT_EQ(HasWildcard(c.text), c.wildcard) << c.text;
        EXPECT_EQ(HasPathPart(c.text), c.pathPart) << c.text;
        EXPECT_EQ(HasDot(c.text), c.dot) << c.text;
        EXPECT_EQ(PathIsRooted(c.text), c.rooted) << c.text;
        EXPECT_EQ(PathIsBareName(c.text), c.bare) << c.text;
    }
}

TEST(PathStripDrive, Table) {
    const Case cases[] = {{"C:\\X", "\\X"}, {"C:", ""}, {"C", "C"}, {"", ""}, {"\\X", "\\X"}, {"AB:", "AB:"}};
    for (const Case& c : cases) {
        char buffer[PATH_BUFFER_BYTES];
        std::strcpy(buffer, c.input);
        PathStripDrive(buffer);
        EXPECT_STREQ(buffer, c.expected) << c.input;
    }
}

TEST(PathNormalise, Table) {
    const Case cases[] = {
        {"X\\A\\..\\B", "X\\B"},
        {"\\A\\..\\B", "\\B"},
        {"A\\..\\B", "B"},
        {"C:A\\..\\B", "C:B"},
        {"A\\..", ""},
        {"A\\.", "A\\."},  // a lone dot at the end stays
        {".\\A", "A"},
        {"A\\.\\B", "A\\B"},
        {"..\\..\\A", "..\\..\\A"},  // leading ".." are kept for the join
        {"..", ".."},
        {"A\\..\\..\\B", "..\\B"},
        {"C:\\A\\B\\..\\..\\C", "C:\\C"},
        {"C:\\..\\A", "C:\\A"},  // nothing above the root
        {"\\..", "\\"},
        {"\\A\\..", "\\"},  // the root stays when its last component goes
        {"C:\\A\\..", "C:\\"},
        {"C:..\\X", "C:..\\X"},
        {"", ""},
        // Names that only begin or end with dots are names.
        {"HOME\\.profile", "HOME\\.profile"},
        {"A\\...\\B", "A\\...\\B"},
        {"NAME.\\B", "NAME.\\B"},
        {"A\\..X\\B", "A\\..X\\B"},
    };
    for (const Case& c : cases) {
        char buffer[PATH_BUFFER_BYTES];
        std::strcpy(buffer, c.input);
        PathNormalise(buffer);
        EXPECT_STREQ(buffer, c.expected) << c.input;
    }
}

struct JoinCase {
    const char* base;
    const char* relative;
    const char* expected;
};

TEST(PathJoin, Table) {
    const JoinCase cases[] = {
        {"C:\\A\\B", "..\\..\\..\\X", "C:\\X"},
        {"C:\\A", ".\\B", "C:\\A\\B"},
        {"C:\\A", "D:B", "C:\\A\\B"},   // the relative part's drive prefix is skipped
        {"C:\\A", "\\X\\Y", "\\X\\Y"},  // a rooted relative path replaces the base
        {"C:\\A", "D:\\X", "D:\\X"},
        {"C:\\", "X", "C:\\X"},
        {"C:\\A", "B\\C\\", "C:\\A\\B\\C"},
        {"C:\\A", "", "C:\\A"},
        {"", "X", "X"},
        {"C:\\A", "..", "C:\\"},
        {"C:\\A", ".", "C:\\A"},
        {"C:\\A\\.\\B", "C", "C:\\A\\B\\C"},
        {"C:\\HOME", ".bashrc", "C:\\HOME\\.bashrc"},
        {"C:\\A", "..\\B\\..\\C", "C:\\C"},
    };
    for (const JoinCase& c : cases) {
        char base[PATH_BUFFER_BYTES], relative[PATH_BUFFER_BYTES];
        std::strcpy(base, c.base);
        std::strcpy(relative, c.relative);
        EXPECT_EQ(PathJoin(base, relative), 0) << c.base << " + " << c.relative;
        EXPECT_STREQ(base, c.expected) << c.base << " + " << c.relative;
    }
}

TEST(PathJoin, RefusesWhatDoesNotFit) {
    for (size_t n : {0u, 1u, 260u, 261u, 300u}) {
        // Base of 250 characters; a relative name of n characters.
        std::string baseText = "C:\\" + std::string(247, 'B');
        std::string relativeText(n, 'R');
        char base[PATH_BUFFER_BYTES + 16];
        std::memset(base, 'G', sizeof base);
        std::strcpy(base, baseText.c_str());
        std::vector<char> relative(relativeText.begin(), relativeText.end());
        relative.push_back('\0');
        int result = PathJoin(base, relative.data());
        bool fits = baseText.size() + (n ? 1 + n : 0) < PATH_BUFFER_BYTES;
        EXPECT_EQ(result, fits ? 0 : -1) << n;
        if (!fits) {
            EXPECT_EQ(std::string(base), baseText) << n;
        }
        for (size_t i = PATH_BUFFER_BYTES; i < sizeof base; ++i) ASSERT_EQ(base[i], 'G') << n;
    }
}

TEST(CollateCompare, Table) {
    struct C {
        const char* a;
        const char* b;
        int sign;
    };
    const C cases[] = {
        {"abc", "ABC", 0}, {"AB", "ABC", -1},   {"ABC", "AB", 1}, {"", "", 0},   {"", "A", -1},
        {"A", "", 1},      {"FILE", "file", 0}, {"A", "B", -1},   {"b", "A", 1}, {"_", "A", 1},
    };
    auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    for (const C& c : cases) EXPECT_EQ(sign(CollateCompare(c.a, c.b)), c.sign) << c.a << " / " << c.b;
    EXPECT_EQ(CollateCompare(nullptr, "A"), -1);
    EXPECT_EQ(CollateCompare(nullptr, nullptr), -1);
    EXPECT_EQ(CollateCompare("A", nullptr), 1);
}

TEST(PathAppend, Joins) {
    struct Case {
        const char* path;
        const char* name;
        const char* result;
        ULONG appended;
    };
    const Case cases[] = {
        {"C:\\", "A", "C:\\A", 1},     {"C:\\DIR", "A", "C:\\DIR\\A", 1},   {"", "A", "A", 1},
        {"C:\\DIR", "", "C:\\DIR", 0}, {"C:\\DIR\\", "B", "C:\\DIR\\B", 1},
    };
    for (const Case& c : cases) {
        char buffer[264];
        std::strcpy(buffer, c.path);
        EXPECT_EQ(PathAppend(buffer, c.name), c.appended) << c.path << " + " << c.name;
        EXPECT_STREQ(buffer, c.result);
    }
    // 262 characters together or more: refused, the path unchanged.
    char buffer[264];
    const std::string base = "C:\\" + std::string(200, 'D');
    std::strcpy(buffer, base.c_str());
    EXPECT_EQ(PathAppend(buffer, std::string(59, 'N').c_str()), 0u);
    EXPECT_EQ(std::string(buffer), base);
    EXPECT_EQ(PathAppend(buffer, std::string(58, 'N').c_str()), 1u);
    EXPECT_EQ(std::strlen(buffer), 262u);
}

TEST(CopyText, CutsEndsAndToleratesNullAndOverlap) {
    struct Case {
        const char* source;
        size_t size;
        const char* result;
    };
    const Case cases[] = {
        {"ABC", 8, "ABC"}, {"ABCDEF", 4, "ABC"}, {"ABC", 1, ""}, {nullptr, 8, ""}, {"", 8, ""},
    };
    for (const Case& c : cases) {
        char buffer[8];
        std::memset(buffer, 'x', sizeof buffer);
        CopyText(buffer, c.source, c.size);
        EXPECT_STREQ(buffer, c.result) << (c.source ? c.source : "(null)") << " into " << c.size;
        // Nothing is written past the size given.
        for (size_t k = c.size; k < sizeof buffer; ++k) EXPECT_EQ(buffer[k], 'x') << k;
    }
    // Size 0 writes nothing at all.
    char untouched[2] = {'x', 'x'};
    CopyText(untouched, "A", 0);
    EXPECT_EQ(untouched[0], 'x');
    // A copy onto a later part of its own buffer keeps its bytes.
    char overlap[16] = "ABCDEF";
    CopyText(overlap, overlap + 2, sizeof overlap);
    EXPECT_STREQ(overlap, "CDEF");
}

TEST(StripQuotes, Table) {
    const Case cases[] = {{"\"C:\\A B\"", "C:\\A B"}, {"\"\"", ""}, {"A\"B\"C", "ABC"}, {"", ""}, {"X", "X"}};
    for (const Case& c : cases) {
        char buffer[PATH_BUFFER_BYTES];
        std::strcpy(buffer, c.input);
        StripQuotes(buffer);
        EXPECT_STREQ(buffer, c.expected) << c.input;
    }
}

// Drives C and D on temporary directories; C is the current drive.
class PathDrives : public ::testing::Test {
protected:
    void SetUp() override {
        driveC.mkdir("WORK/SUB");
        driveD.mkdir("A/B");
        setenv("PANTHEL_DRIVES", ("C=" + driveC.path() + ";D=" + driveD.path()).c_str(), 1);
        DosHostReset();
        ASSERT_EQ(DosSetDefaultDisk(3), NO_ERROR);
        ASSERT_EQ(DosSetCurrentDir("C:\\WORK"), NO_ERROR);
        ASSERT_EQ(DosSetCurrentDir("D:\\A\\B"), NO_ERROR);
    }
    void TearDown() override {
        setenv("PANTHEL_DRIVES", ("C=" + std::string(getenv("HOME"))).c_str(), 1);  // the test main's drive
        DosHostReset();
    }
    panthel_test::TempDir driveC, driveD;
};

struct FullCase {
    const char* path;
    int result;
    const char* expected;
};

TEST_F(PathDrives, PathMakeFullTable) {
    const FullCase cases[] = {
        {"SUB\\FILE", 0, "C:\\WORK\\SUB\\FILE"},
        {"D:..\\X", 0, "D:\\A\\X"},
        {"\\TOOLS", 1, "\\TOOLS"},  // rooted: no drive letter added
        {"C:\\X\\..\\Y", 1, "C:\\Y"},
        {"C:\\X\\..", 1, "C:\\"},
        {"..", 0, "C:\\"},
        {"..\\..", 0, "C:\\"},
        {"D:..\\..", 0, "D:\\"},
        {"D:", 0, "D:\\A\\B"},
        {"", 0, "C:\\WORK"},
        {"file.txt", 0, "C:\\WORK\\file.txt"},
    };
    for (const FullCase& c : cases) {
        char path[PATH_BUFFER_BYTES], destination[PATH_BUFFER_BYTES];
        std::strcpy(path, c.path);
        EXPECT_EQ(PathMakeFull(destination, path), c.result) << c.path;
        EXPECT_STREQ(destination, c.expected) << c.path;
    }
}

TEST_F(PathDrives, PathMakeFullFailsOnAMissingDrive) {
    char path[PATH_BUFFER_BYTES] = "Q:X", destination[PATH_BUFFER_BYTES];
    EXPECT_EQ(PathMakeFull(destination, path), -1);
    EXPECT_EQ(std::string(destination, 3), "Q:\\");
}

TEST_F(PathDrives, LongCurrentDirectoryStillWorks) {
    // A current directory well beyond 63 characters.
    std::string deep = std::string(70, 'L') + "/" + std::string(70, 'M');
    driveC.mkdir(deep);
    std::string dos = "C:\\" + std::string(70, 'L') + "\\" + std::string(70, 'M');
    ASSERT_EQ(DosSetCurrentDir(dos.c_str()), NO_ERROR);
    char path[PATH_BUFFER_BYTES] = "F.TXT", destination[PATH_BUFFER_BYTES];
    EXPECT_EQ(PathMakeFull(destination, path), 0);
    EXPECT_EQ(std::string(destination), dos + "\\F.TXT");
    EXPECT_EQ(PathSameLocation("F.TXT", (dos + "\\f.txt").c_str()), 1);
}

// Names of 0, 1, 260, 261 and 300 characters through every operation that
// builds or compares: what fits is built, what does not is refused.
TEST_F(PathDrives, InputsOfEveryLength) {
    for (size_t n : {0u, 1u, 260u, 261u, 300u}) {
        std::string name(n, 'N');
        // "C:\WORK\" is 8 characters; the result needs its NUL too.
        bool fits = n == 0 || 8 + n < PATH_BUFFER_BYTES;
        std::vector<char> path(name.begin(), name.end());
        path.push_back('\0');
        char destination[PATH_BUFFER_BYTES + 8];
        std::memset(destination, 'G', sizeof destination);
        int result = PathMakeFull(destination, path.data());
        EXPECT_EQ(result, fits ? 0 : -1) << n;
        if (fits) {
            EXPECT_EQ(std::string(destination), n ? "C:\\WORK\\" + name : "C:\\WORK") << n;
        }
        for (size_t i = PATH_BUFFER_BYTES; i < sizeof destination; ++i) ASSERT_EQ(destination[i], 'G') << n;

        EXPECT_EQ(CollateCompare(name.c_str(), name.c_str()), 0) << n;
        EXPECT_LT(CollateCompare(name.c_str(), (name + "A").c_str()), 0) << n;
        EXPECT_EQ(HasWildcard((name + "?").c_str()), 1) << n;
        EXPECT_EQ(HasDot(name.c_str()), 0) << n;
        EXPECT_EQ(PathIsBareName(name.c_str()), 1) << n;

        std::vector<char> dotted;
        std::string text = name + "\\.\\X\\..";
        dotted.assign(text.begin(), text.end());
        dotted.push_back('\0');
        PathNormalise(dotted.data());
        // With no name in front, "\.\X\.." is rooted and names the root.
        EXPECT_EQ(std::string(dotted.data()), n ? name : "\\") << n;

        if (fits && n) {
            EXPECT_EQ(PathSameLocation(name.c_str(), ("C:\\WORK\\" + name).c_str()), 1) << n;
        }
    }
}

TEST_F(PathDrives, PathSameLocationTable) {
    struct S {
        const char* a;
        const char* b;
        int result;
    };
    const S cases[] = {
        {"C:FILE", "c:file", 1},   {"C:\\X", "D:\\X", 0},          {"C:\\WORK\\A", "c:\\work\\a", 1},
        {"A", "C:\\WORK\\A", 1},   {"SUB\\..\\A", "\\WORK\\A", 1}, {"A", "B", 0},
        {"D:X", "D:\\A\\B\\X", 1}, {"D:..\\X", "D:\\A\\X", 1},     {"D:X", "D:\\A\\X", 0},
    };
    for (const S& c : cases) EXPECT_EQ(PathSameLocation(c.a, c.b), c.result) << c.a << " / " << c.b;

    // Paths that agree in their first 263 bytes and differ after them are
    // never the same place: what cannot be compared whole is refused.
    const std::string head = "C:\\" + std::string(270, 'L');
    EXPECT_EQ(PathSameLocation((head + "A").c_str(), (head + "B").c_str()), -1);
    EXPECT_EQ(PathSameLocation((head + "A").c_str(), (head + "A").c_str()), -1);
    EXPECT_EQ(PathSameLocation("C:\\X", (head + "B").c_str()), -1);
    const std::string fits = "C:\\" + std::string(259, 'L');  // 262 bytes: compared whole
    EXPECT_EQ(PathSameLocation(fits.c_str(), fits.c_str()), 1);
    EXPECT_EQ(PathSameLocation((fits + "A").c_str(), (fits + "B").c_str()), 0);
}

TEST_F(PathDrives, PathSameLocationLeavesItsArgumentsAlone) {
    char a[PATH_BUFFER_BYTES] = "SUB\\..\\A";
    char b[PATH_BUFFER_BYTES] = "C:\\WORK\\.\\A";
    EXPECT_EQ(PathSameLocation(a, b), 1);
    EXPECT_STREQ(a, "SUB\\..\\A");
    EXPECT_STREQ(b, "C:\\WORK\\.\\A");
}

TEST_F(PathDrives, PathDriveIndex) {
    EXPECT_EQ(PathDriveIndex("C:\\X"), 2);
    EXPECT_EQ(PathDriveIndex("d:"), 3);
    EXPECT_EQ(PathDriveIndex("X"), 2);  // the current drive
    ASSERT_EQ(DosSetDefaultDisk(4), NO_ERROR);
    EXPECT_EQ(PathDriveIndex(""), 3);
}

TEST_F(PathDrives, FileExists) {
    driveC.write("WORK/a.txt", "x");
    driveC.write("WORK/.hidden", "x");
    EXPECT_EQ(FileExists("C:\\WORK\\A.TXT"), 1);
    EXPECT_EQ(FileExists("C:\\WORK\\*.TXT"), 1);
    EXPECT_EQ(FileExists("C:\\WORK\\.hidden"), 1);  // hidden files count
    EXPECT_EQ(FileExists("C:\\WORK\\SUB"), 0);      // a directory never does
    EXPECT_EQ(FileExists("C:\\WORK\\NONE.TXT"), 0);
    EXPECT_EQ(FileExists("C:\\MISSING\\A.TXT"), 0);
    EXPECT_EQ(FileExists("Q:\\A.TXT"), 0);
}

// Whatever the input, the operations stay inside their buffers: seeded
// random paths made of the structural characters and a few letters.
TEST(PathOperations, StayInsideTheirBuffers) {
    std::mt19937 random(20261222);
    const char alphabet[] = "AB.\\:";
    for (int round = 0; round < 20000; ++round) {
        auto randomText = [&](size_t maxLength) {
            std::string text(random() % (maxLength + 1), 'A');
            for (char& c : text) c = alphabet[random() % (sizeof alphabet - 1)];
            return text;
        };
        std::string baseText = randomText(263), relativeText = randomText(300);
        char base[PATH_BUFFER_BYTES + 16], relative[320], destination[PATH_BUFFER_BYTES + 16];
        std::memset(base, 'G', sizeof base);
        std::memset(destination, 'G', sizeof destination);
        std::memcpy(base, baseText.c_str(), baseText.size() + 1);
        std::memcpy(relative, relativeText.c_str(), relativeText.size() + 1);

        PathNormalise(relative);
        ASSERT_LE(std::strlen(relative), relativeText.size()) << relativeText;
        PathJoin(base, relative);
        ASSERT_LT(std::strlen(base), PATH_BUFFER_BYTES) << baseText << " + " << relativeText;
        for (size_t i = PATH_BUFFER_BYTES; i < sizeof base; ++i) ASSERT_EQ(base[i], 'G');

        std::memcpy(relative, relativeText.c_str(), relativeText.size() + 1);
        PathMakeFull(destination, relative);
        for (size_t i = PATH_BUFFER_BYTES; i < sizeof destination; ++i) ASSERT_EQ(destination[i], 'G');
        PathCutToDir(base);
        ASSERT_LT(std::strlen(base), PATH_BUFFER_BYTES);
    }
}

}  // namespace
