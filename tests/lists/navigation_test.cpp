// Navigation on temporary drives: entering directories, going up with the
// cursor on the directory left, going to a found file on another drive,
// making directories, opening program files, and the path join.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dirlist/reader.h"
#include "navigation/navigation.h"
#include "dirlist/sort_marks.h"
#include "dos/dos_host.h"
#include "fileops/progress.h"
#include "panes/panes.h"
#include "msgbox/msgbox.h"
#include "support/temp_drives.h"
#include "tree/tree.h"

namespace {

// What the operations around navigation were asked to do.
struct Calls {
    std::map<const PANE*, int> fills;
    std::vector<std::pair<const DIRVIEW*, LONG>> ownCursor;   // (view, index)
    std::vector<std::pair<const DIRVIEW*, LONG>> treeCursor;  // (view, index) on the other pane
    std::vector<std::string> started;                         // "program|parameters|directory"
    std::vector<std::string> opened;                          // data files handed to the desktop
    std::vector<ULONG> boxes;
    std::vector<LONG> treeShows;            // rescan flags
    std::map<std::string, LONG> treeIndex;  // path -> index in the fake tree
    std::map<std::string, LONG> treeIndexAfterRescan;
};
Calls calls;

}  // namespace

TREESTATE tree;

// The pane, tree, progress, launch and box operations as navigation sees
// them: they record, and the fake tree answers from a table.
void PaneFillList(PANE* pane) {
    ++calls.fills[pane];
}
void PaneSetCursorOwn(DIRVIEW* view, LONG index) {
    calls.ownCursor.emplace_back(view, index);
}
void PaneSetCursorOther(DIRVIEW* view, LONG index) {
    calls.treeCursor.emplace_back(view, index);
}
void ProgressClose() {}
void WaitPointerOn() {}
void WaitPointerOff() {}
LONG StartProgram(ULONG, PCSZ program, PCSZ parameters, PCSZ workingDirectory, ULONG) {
    calls.started.push_back(std::string(program) + "|" + parameters + "|" + workingDirectory);
    return 0;
}
LONG OpenDataFile(PCSZ file) {
    calls.opened.push_back(file);
    return 0;
}
ULONG ErrorBoxOkCancel(ULONG messageId) {
    calls.boxes.push_back(messageId);
    return 1;
}
LONG TreeDirectoryAdded(PCSZ) {
    return 0;
}
LONG TreeDirectoryRemoved(PCSZ) {
    return 0;
}
LONG TreeShowDrive(DIRVIEW*, LONG rescan) {
    calls.treeShows.push_back(rescan);
    if (rescan) calls.treeIndex = calls.treeIndexAfterRescan;
    tree.count = 10;
    return 1;
}
// The fake tree is keyed by the path without its drive and first backslash.
LONG TreeFindFullPath(PCSZ fullPath) {
    std::string path = fullPath;
    if (path.size() >= 2 && path[1] == ':') path.erase(0, 2);
    if (!path.empty() && path[0] == '\\') path.erase(0, 1);
    auto it = calls.treeIndex.find(path);
    return it == calls.treeIndex.end() ? -1 : it->second;
}

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class Navigation : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SetUpMemoryPool(), NO_ERROR);
        // The hand-over of the program's start-up, to the test's own panes.
        ListingSetRedisplay(PaneFillList);
        ListingSetWindUp(ProgressClose);
        NavigationSetCursorDisplay(PaneSetCursorOwn, PaneSetCursorOther);
    }

    void SetUp() override {
        c.mkdir("A/B");
        c.mkdir("A/C");
        c.write("A/FILE.TXT", "x");
        c.mkdir("MixedCase/Inner");
        c.write("SETUP.CMD", "echo");
        c.write("README.TXT", "text");
        d.write("TOOLS/X.EXE", "MZ");
        d.write("TOOLS/A.TXT", "a");
        const std::string table = "C=" + c.path() + ";D=" + d.path();
        setenv("PANTHEL_DRIVES", table.c_str(), 1);
        DosHostReset();
        ASSERT_EQ(DosSetDefaultDisk(3), NO_ERROR);
        calls = Calls{};
        std::memset(&tree, 0, sizeof tree);
        for (DIRVIEW* v : {leftView, rightView}) {
            v->mode = VIEW_FILES;
            v->sortOrder = SORT_BY_NAME;
            v->filterMode = FILTER_ALL;
            std::strcpy(v->filterText, "*.*");
            v->cursorName[0] = 0;
            v->cursor = 0;
        }
        leftView->pane = &leftPane;
        rightView->pane = &rightPane;
        Show(leftView, "C:\\");
        Show(rightView, "D:\\");
    }

    // Puts the view on a directory, as the active pane keeps it.
    void Show(DIRVIEW* view, const char* path) {
        std::strcpy(view->path, path);
        ReadDirView(view);
        if (view == leftView) {
            ASSERT_EQ(DosSetDefaultDisk(static_cast<ULONG>(path[0] - 'A' + 1)), NO_ERROR);
            ASSERT_EQ(DosSetCurrentDir(path), NO_ERROR);
        }
    }
    static Names Listing(const DIRVIEW* view) {
        Names names;
        for (LONG i = 0; i < view->count; ++i) names.emplace_back(view->indexArray[i]->name);
        return names;
    }
    static void CursorOn(DIRVIEW* view, const char* name) {
        const LONG i = FindEntryByName(view, 0, name);
        ASSERT_GE(i, 0) << name;
        view->cursor = i;
    }
    static std::string CursorName(const DIRVIEW* view) {
        return CurrentEntry(view) ? CurrentEntry(view)->name : "";
    }

    panthel_test::TempDir c;
    panthel_test::TempDir d;
};

TEST_F(Navigation, EnterAndGoUpPutTheCursorOnTheDirectoryLeft) {
    CursorOn(leftView, "A");
    OpenCurrentEntry(leftView);
    EXPECT_STREQ(leftView->path, "C:\\A");
    EXPECT_EQ(Listing(leftView), (Names{"..", "B", "C", "FILE.TXT"}));
    EXPECT_EQ(leftView->cursor, 0);

    CursorOn(leftView, "B");
    OpenCurrentEntry(leftView);
    EXPECT_STREQ(leftView->path, "C:\\A\\B");
    EXPECT_EQ(Listing(leftView), (Names{".."}));

    calls.ownCursor.clear();
    CursorOn(leftView, "..");
    OpenCurrentEntry(leftView);
    EXPECT_STREQ(leftView->path, "C:\\A");
    EXPECT_EQ(CursorName(leftView), "B");
    ASSERT_EQ(calls.ownCursor.size(), 1u);
    EXPECT_EQ(calls.ownCursor[0], std::make_pair(static_cast<const DIRVIEW*>(leftView), leftView->cursor));
    EXPECT_GE(calls.fills[&leftPane], 3);

    GoToParent(leftView);
    EXPECT_STREQ(leftView->path, "C:\\");
    EXPECT_EQ(CursorName(leftView), "A");
    GoToParent(leftView);  // a root stays a root
    EXPECT_STREQ(leftView->path, "C:\\");
}

TEST_F(Navigation, EnterReadsTheSpellingOfTheFileSystemBack) {
    CursorOn(leftView, "MixedCase");
    // The list's spelling differs in case from the one on disk.
    std::strcpy(CurrentEntry(leftView)->name, "MIXEDCASE");
    EnterDirectory(leftView);
    EXPECT_STREQ(leftView->path, "C:\\MixedCase");
    EXPECT_EQ(Listing(leftView), (Names{"..", "Inner"}));

    // A directory that vanished meanwhile: nothing happens.
    CursorOn(leftView, "Inner");
    fs::remove(c / "MixedCase/Inner");
    EnterDirectory(leftView);
    EXPECT_STREQ(leftView->path, "C:\\MixedCase");
    // A file is not entered.
    Show(leftView, "C:\\");
    CursorOn(leftView, "README.TXT");
    EnterDirectory(leftView);
    EXPECT_STREQ(leftView->path, "C:\\");
}

TEST_F(Navigation, OpenStartsProgramsAndHandsDataFilesToTheDesktop) {
    CursorOn(leftView, "SETUP.CMD");
    OpenCurrentEntry(leftView);
    EXPECT_EQ(calls.started, (Names{"C:\\SETUP.CMD||C:\\"}));
    EXPECT_TRUE(calls.opened.empty());
    CursorOn(leftView, "README.TXT");
    OpenCurrentEntry(leftView);
    EXPECT_EQ(calls.started.size(), 1u);
    EXPECT_EQ(calls.opened, (Names{"C:\\README.TXT"}));
    EXPECT_STREQ(leftView->path, "C:\\");
}

TEST_F(Navigation, MakeDirectoryOfAChainAndOfABareName) {
    char chain[] = "X\\Y\\Z";
    MakeDirectoryCommand(leftView, chain);
    EXPECT_TRUE(fs::is_directory(c / "X/Y/Z"));
    EXPECT_EQ(FindEntryByName(leftView, 0, "X") >= 0, true);
    EXPECT_TRUE(calls.ownCursor.empty());  // the name holds a backslash
    EXPECT_TRUE(calls.boxes.empty());

    char bare[] = "\"NEW\"";
    MakeDirectoryCommand(leftView, bare);
    EXPECT_TRUE(fs::is_directory(c / "NEW"));
    EXPECT_EQ(CursorName(leftView), "NEW");
    ASSERT_EQ(calls.ownCursor.size(), 1u);
    EXPECT_EQ(calls.ownCursor[0].second, leftView->cursor);

    // It exists now: the failure is shown and the list is not read again.
    const int fills = calls.fills[&leftPane];
    char again[] = "NEW";
    MakeDirectoryCommand(leftView, again);
    EXPECT_EQ(calls.boxes, (std::vector<ULONG>{9}));
    EXPECT_EQ(calls.fills[&leftPane], fills);
}

TEST_F(Navigation, MakeDirectoryRefreshesTheOtherPaneOnTheSameDirectory) {
    Show(rightView, "C:\\");
    const int rightFills = calls.fills[&rightPane];
    char name[] = "SHARED";
    MakeDirectoryCommand(leftView, name);
    EXPECT_GE(FindEntryByName(rightView, 0, "SHARED"), 0);
    EXPECT_EQ(calls.fills[&rightPane], rightFills + 1);

    Show(rightView, "D:\\");
    const int before = calls.fills[&rightPane];
    char other[] = "ALONE";
    MakeDirectoryCommand(leftView, other);
    EXPECT_EQ(calls.fills[&rightPane], before);
}

TEST_F(Navigation, GoToAFileOnAnotherDriveWithTheTreeFollowing) {
    rightView->mode = VIEW_TREE;
    std::strcpy(rightView->path, "C:\\");
    calls.treeIndex = {{"TOOLS", 4}};
    EXPECT_EQ(GoToPath(leftView, "D:\\TOOLS\\X.EXE"), NO_ERROR);
    EXPECT_STREQ(leftView->path, "D:\\TOOLS");
    EXPECT_EQ(CursorName(leftView), "X.EXE");
    // The tree pane switched to drive D and selects TOOLS.
    EXPECT_STREQ(rightView->path, "D:\\TOOLS");
    EXPECT_FALSE(calls.treeShows.empty());
    ASSERT_FALSE(calls.treeCursor.empty());
    EXPECT_EQ(calls.treeCursor.back().second, 4);

    // A directory is taken as it is; the cursor stays on the first entry.
    EXPECT_EQ(GoToPath(leftView, "c:\\a"), NO_ERROR);
    EXPECT_STREQ(leftView->path, "C:\\A");
    EXPECT_EQ(leftView->cursor, 0);

    // A place that cannot be reached answers the platform's code.
    EXPECT_NE(GoToPath(leftView, "C:\\NOWHERE\\DEEPER\\F.TXT"), NO_ERROR);
    EXPECT_STREQ(leftView->path, "C:\\A");
    EXPECT_NE(GoToPath(leftView, "D:\\NOWHERE\\F.TXT"), NO_ERROR);
    EXPECT_STREQ(leftView->path, "C:\\A");
    ULONG disk = 0, logical = 0;
    DosQueryCurrentDisk(&disk, &logical);
    EXPECT_EQ(disk, 3u);  // still the pane's drive
    EXPECT_EQ(GoToPath(leftView, "Q:\\F.TXT"), ERROR_INVALID_DRIVE);
}

TEST_F(Navigation, EnterRescansATreeThatLacksTheDirectory) {
    rightView->mode = VIEW_TREE;
    std::strcpy(rightView->path, "C:\\");
    calls.treeIndex = {{"A", 1}};
    calls.treeIndexAfterRescan = {{"A", 1}, {"MixedCase", 7}};
    tree.count = 5;  // the tree in memory
    CursorOn(leftView, "A");
    EnterDirectory(leftView);
    ASSERT_EQ(calls.treeCursor.size(), 1u);
    EXPECT_EQ(calls.treeCursor[0].second, 1);
    EXPECT_TRUE(calls.treeShows.empty());

    Show(leftView, "C:\\");
    CursorOn(leftView, "MixedCase");
    EnterDirectory(leftView);
    EXPECT_EQ(calls.treeShows, (std::vector<LONG>{1}));
    ASSERT_EQ(calls.treeCursor.size(), 2u);
    EXPECT_EQ(calls.treeCursor[1].second, 7);
}

TEST_F(Navigation, TypeFiltersOfARealListingKeepEveryDirectory) {
    c.write("RUN.CMD", "");
    c.write("X.BTM", "");
    c.write("X.PIF", "");
    leftView->filterMode = FILTER_PROGRAMS;
    ReadDirView(leftView);
    EXPECT_EQ(Listing(leftView), (Names{"A", "MixedCase", "RUN.CMD", "SETUP.CMD", "X.BTM"}));

    leftView->filterMode = FILTER_PATTERN;
    std::strcpy(leftView->filterText, "\"*.pif\"");
    ReadDirView(leftView);
    EXPECT_EQ(Listing(leftView), (Names{"A", "MixedCase", "X.PIF"}));
    EXPECT_STREQ(leftView->filterText, "*.PIF");
}

TEST(CursorNameToNeighbour, PicksTheNextOrThePreviousEntry) {
    DIRVIEW view{};
    FILEENTRY entries[3] = {};
    char names[3][4] = {"ONE", "TWO", "SIX"};
    FILEENTRY* slots[4] = {&entries[0], &entries[1], &entries[2], nullptr};
    for (int i = 0; i < 3; ++i) entries[i].name = names[i];
    view.indexArray = slots;
    view.count = 3;
    view.cursor = 1;
    std::strcpy(view.cursorName, "TWO");
    CursorNameToNeighbour(1, &view);
    EXPECT_STREQ(view.cursorName, "TWO");
    CursorNameToNeighbour(0, &view);
    EXPECT_STREQ(view.cursorName, "SIX");
    view.cursor = 2;
    CursorNameToNeighbour(0, &view);
    EXPECT_STREQ(view.cursorName, "TWO");
    view.count = 1;
    view.cursor = 0;
    std::strcpy(view.cursorName, "ONE");
    CursorNameToNeighbour(0, &view);
    EXPECT_STREQ(view.cursorName, "ONE");
}

}  // namespace
