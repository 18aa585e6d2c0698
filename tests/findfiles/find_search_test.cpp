// The Find Files walk: which directories and files a pattern finds, the
// order of headings and hits, links, and how a search ends. The lines go to
// a window of this thread that stands in for the dialog and records them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_host.h"
#include "fscalls/fs_layer.h"
#include "findfiles/findfiles.h"
#include "pm/pm.h"
#include "support/temp_drives.h"

using panthel_test::TempDir;

namespace {

using Grouped = std::map<std::string, std::set<std::string>>;

// What the stand-in dialog received, one "D <path>" or "F <name>" a line.
std::vector<std::string> received;
// Answers each line; by default every line is taken.
std::function<ULONG()> answerLine;

MRESULT EXPENTRY RecorderProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == FindAddFile || msg == FindAddDir) {
        received.push_back((msg == FindAddDir ? "D " : "F ") + std::string(static_cast<const char*>(mp1)));
        return MRFROMLONG(answerLine ? answerLine() : FIND_LINE_ADDED);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class FindSearch : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("PANTHEL_DRIVES", ("C=" + c.path() + ";D=" + d.path()).c_str(), 1);
        DosHostReset();
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        WinRegisterClass(hab, "FindRecorder", RecorderProc, 0, 0);
        recorder = WinCreateWindow(HWND_OBJECT, "FindRecorder", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1,
                                   nullptr, nullptr);
        ASSERT_NE(recorder, NULLHANDLE);
        findDialog.store(recorder);
        received.clear();
        answerLine = nullptr;
    }
    void TearDown() override {
        findDialog.store(NULLHANDLE);
        findSearching.store(0);
        WinDestroyWindow(recorder);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        setenv("PANTHEL_DRIVES", ("C=" + std::string(getenv("HOME"))).c_str(), 1);
        DosHostReset();
    }

    // Runs one search as the thread does; answers its result.
    ULONG Search(const std::string& pattern, const std::string& drive) {
        FINDREQUEST request{};
        std::strncpy(request.pattern, pattern.c_str(), FIND_PATTERN_CHARS);
        std::strncpy(request.drive, drive.c_str(), FIND_DRIVE_CHARS);
        request.serial = ++findSerial;
        findSearching.store(1);
        return FindRunSearch(&request);
    }

    // The received lines as heading -> files found under it; every heading
    // must come before its files and appear only once.
    Grouped Groups() {
        Grouped groups;
        std::string heading;
        for (const std::string& line : received) {
            if (line[0] == 'D') {
                heading = line.substr(2);
                EXPECT_EQ(groups.count(heading), 0u) << "heading twice: " << heading;
                groups[heading];
            } else {
                EXPECT_FALSE(heading.empty()) << "a file before any heading: " << line;
                groups[heading].insert(line.substr(2));
            }
        }
        return groups;
    }

    TempDir c, d;
    HAB hab = 0;
    HMQ hmq = 0;
    HWND recorder = 0;
};

TEST_F(FindSearch, PatternsFindTheirFilesUnderTheirDirectories) {
    c.write("REPORT.TXT");
    c.write("REPORTS.DOC");
    c.write("OTHER.TXT");
    c.write("WORK/REPORT");  // no extension: a bare word still finds it
    c.write("WORK/NOTES.TXT");
    c.mkdir("WORK/REPORTDIR");  // a directory is no hit, but makes the heading
    c.write("WORK/DEEP/ER/REPORT.BAK");
    c.mkdir("EMPTY");
    c.write("NOHIT/A.TXT");  // nothing matches here: no heading
    d.write("TOOLS/X.EXE");
    d.write("TOOLS/README.TXT");
    d.write("TOOLS/SUB/Y.EXE");
    d.write("OTHER/Z.EXE");

    struct Case {
        const char* pattern;
        const char* drive;
        Grouped expected;
    };
    const Case cases[] = {
        {"REPORT",
         "C:",
         {{"C:\\", {"REPORT.TXT", "REPORTS.DOC"}},
          {"C:\\WORK", {"REPORT"}},
          {"C:\\WORK\\DEEP\\ER", {"REPORT.BAK"}}}},
        // A dot or a wildcard: the pattern stands as it is.
        {"*.txt",
         "C:\\",
         {{"C:\\", {"REPORT.TXT", "OTHER.TXT"}}, {"C:\\WORK", {"NOTES.TXT"}}, {"C:\\NOHIT", {"A.TXT"}}}},
        {"report.txt", "C:\\", {{"C:\\", {"REPORT.TXT"}}}},
        // A path in the pattern searches there, whatever drive is chosen.
        {"D:\\TOOLS\\*.EXE", "C:\\", {{"D:\\TOOLS", {"X.EXE"}}, {"D:\\TOOLS\\SUB", {"Y.EXE"}}}},
        {"NOTHING", "C:\\", {}},
        // A directory that cannot be searched contributes nothing.
        {"C:\\MISSING\\*.*", "C:\\", {}},
    };
    for (const Case& t : cases) {
        received.clear();
        EXPECT_EQ(Search(t.pattern, t.drive), 1u) << t.pattern;
        Grouped got = Groups();
        EXPECT_EQ(got, t.expected) << t.pattern;
    }
}

TEST_F(FindSearch, AMatchingDirectoryMakesAHeadingWithoutItself) {
    c.mkdir("A/REPORTDIR");
    Search("REPORT", "C:\\");
    EXPECT_EQ(received, (std::vector<std::string>{"D C:\\A"}));
}

TEST_F(FindSearch, HeadingAndHitsComeBeforeTheSubdirectoriesDepthFirst) {
    c.write("A/HIT.1");
    c.write("A/B/HIT.2");
    c.write("A/B/C/HIT.3");
    c.write("A/D/HIT.4");
    c.write("E/HIT.5");
    Search("HIT", "C:\\");
    ASSERT_EQ(received.size(), 10u);
    // Each directory's heading is straight before its one hit, and a
    // directory's subtree follows it before any sibling of it.
    std::vector<std::string> headings;
    for (size_t i = 0; i < received.size(); i += 2) {
        ASSERT_EQ(received[i][0], 'D') << i;
        ASSERT_EQ(received[i + 1][0], 'F') << i;
        headings.push_back(received[i].substr(2));
    }
    auto at = [&](const std::string& h) {
        return std::find(headings.begin(), headings.end(), h) - headings.begin();
    };
    EXPECT_LT(at("C:\\A"), at("C:\\A\\B"));
    EXPECT_EQ(at("C:\\A\\B\\C"), at("C:\\A\\B") + 1);
    const auto subtreeEnd = std::max(at("C:\\A\\B\\C"), at("C:\\A\\D"));
    EXPECT_TRUE(at("C:\\E") > subtreeEnd || at("C:\\E") < at("C:\\A"));
}

TEST_F(FindSearch, HiddenAndSystemFilesAreFoundLinksToDirectoriesAreNotEntered) {
    c.write("DIR/.HIDDEN.TXT");
    c.write("DIR/SYSTEM.TXT");
    ASSERT_EQ(FsSetAttributes("C:\\DIR\\SYSTEM.TXT", FILE_SYSTEM | FILE_HIDDEN), NO_ERROR);
    c.write("DIR/REAL/INSIDE.TXT");
    ASSERT_EQ(symlink("REAL", (c / "DIR/LINKDIR").c_str()), 0);
    ASSERT_EQ(symlink("SYSTEM.TXT", (c / "DIR/LINKFILE.TXT").c_str()), 0);
    // A link back up would make an endless walk if it were entered.
    ASSERT_EQ(symlink("..", (c / "DIR/REAL/UP").c_str()), 0);

    EXPECT_EQ(Search("*.TXT", "C:\\"), 1u);
    EXPECT_EQ(Groups(), (Grouped{{"C:\\DIR", {".HIDDEN.TXT", "SYSTEM.TXT", "LINKFILE.TXT"}},
                                 {"C:\\DIR\\REAL", {"INSIDE.TXT"}}}));
}

TEST_F(FindSearch, AClearedFlagOrANewSearchNumberStopsTheWalkAFullListEndsIt) {
    for (int i = 0; i < 20; ++i) c.write("D" + std::to_string(i) + "/F.TXT");

    // Stopped at the fourth line (the second file): no further line, and it
    // did not run to its end. The flag is read before each entry.
    answerLine = [] {
        if (received.size() == 4) findSearching.store(0);
        return FIND_LINE_ADDED;
    };
    EXPECT_EQ(Search("*.TXT", "C:\\"), 0u);
    EXPECT_EQ(received.size(), 4u);

    // A Stop followed at once by a new Find sets the flag again, but the
    // number is no longer this search's.
    received.clear();
    answerLine = [] {
        if (received.size() == 4) ++findSerial;
        return FIND_LINE_ADDED;
    };
    EXPECT_EQ(Search("*.TXT", "C:\\"), 0u);
    EXPECT_EQ(received.size(), 4u);

    // The list is full after five lines: the search ends there as one that
    // ran to its end.
    received.clear();
    answerLine = [] { return received.size() == 5 ? FIND_LIST_FULL : FIND_LINE_ADDED; };
    EXPECT_EQ(Search("*.TXT", "C:\\"), 1u);
    EXPECT_EQ(received.size(), 5u);
}

}  // namespace
