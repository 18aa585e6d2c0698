// Sorting with its tie-breaks, the type filters, marks and their counters,
// marking by pattern, the cursor lookup and Compare, on views built in
// memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <deque>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <strings.h>

#include "dirlist/reader.h"
#include "dirlist/sort_marks.h"
#include "pattern/pattern.h"
#include "view_fixture.h"

namespace {
std::map<const DIRVIEW*, int> redisplays;
}  // namespace

// The pane redisplay, as the list operations see it.
void RedisplayView(DIRVIEW* view) {
    ++redisplays[view];
}

namespace {

using lists_test::Date;
using lists_test::Time;
using lists_test::ViewFixture;
using Names = std::vector<std::string>;

Names Sorted(ViewFixture& f, LONG order) {
    ApplySortOrder(&f.view, order);
    EXPECT_EQ(f.view.sortOrder, order);
    EXPECT_EQ(f.view.indexArray[f.view.count], nullptr);
    return f.Order();
}

TEST(Sort, DotDotFirstThenDirectoriesThenFilesInEveryOrder) {
    ViewFixture f;
    f.File("ZED", 10, Date(1999, 1, 1));
    f.Dir("BDIR", Date(1990, 1, 1));
    f.File("aaa.txt", 20, Date(1991, 1, 1));
    f.Dir("..", Date(1980, 1, 1));
    f.Dir("ADIR", Date(1995, 1, 1));
    EXPECT_EQ(Sorted(f, SORT_BY_NAME), (Names{"..", "ADIR", "BDIR", "aaa.txt", "ZED"}));
    EXPECT_EQ(Sorted(f, SORT_BY_EXTENSION), (Names{"..", "ADIR", "BDIR", "ZED", "aaa.txt"}));
    EXPECT_EQ(Sorted(f, SORT_BY_DATE), (Names{"..", "ADIR", "BDIR", "ZED", "aaa.txt"}));
    EXPECT_EQ(Sorted(f, SORT_BY_SIZE), (Names{"..", "ADIR", "BDIR", "aaa.txt", "ZED"}));
}

TEST(Sort, ByExtension) {
    ViewFixture f;
    for (const char* name : {"B.TXT", "X.TAR.GZ", "A.BAT", "README", ".profile", "C.GZ", "b.bat"})
        f.File(name);
    // README and .profile have empty extensions; X.TAR.GZ has GZ; equal
    // extensions go by name.
    EXPECT_EQ(Sorted(f, SORT_BY_EXTENSION),
              (Names{".profile", "README", "A.BAT", "b.bat", "C.GZ", "X.TAR.GZ", "B.TXT"}));
}

TEST(Sort, BySizeLargestFirstWithNameTieBreaks) {
    ViewFixture f;
    f.File("C", 100);
    f.Dir("ZD");
    f.File("SMALL", 1);
    f.File("B", 100);
    f.File("HUGE", 5000000000ull);  // larger than 32 bits
    f.File("HIDDEN", 200, Date(1995, 6, 1), Time(12, 0, 0), true);
    f.Dir("AD");
    EXPECT_EQ(Sorted(f, SORT_BY_SIZE), (Names{"AD", "ZD", "HUGE", "HIDDEN", "B", "C", "SMALL"}));
}

TEST(Sort, ByDateNewestFirstAndEqualStampsInDescendingNameOrder) {
    ViewFixture f;
    f.File("JAN31", 1, Date(1993, 1, 31), Time(23, 59, 58));
    f.File("A", 1, Date(1993, 2, 1), Time(8, 0, 0));
    f.File("FEB1", 1, Date(1993, 2, 1), Time(9, 0, 0));
    f.File("Z", 1, Date(1993, 2, 1), Time(8, 0, 0));
    f.File("M", 1, Date(1993, 2, 1), Time(8, 0, 0));
    f.File("OLD", 1, Date(1980, 1, 1), Time(0, 0, 0));
    f.File("NEW", 1, Date(2099, 12, 31), Time(0, 0, 0));
    EXPECT_EQ(Sorted(f, SORT_BY_DATE), (Names{"NEW", "FEB1", "Z", "M", "A", "JAN31", "OLD"}));
}

// Entries that compare equal keep the positions the Shell sort leaves them
// in; that order is part of what the user sees.
TEST(Sort, ShellSortOrderOfEqualEntries) {
    ViewFixture f;
    for (const char* name : {"b", "a", "A", "c"}) f.File(name);
    EXPECT_EQ(Sorted(f, SORT_BY_NAME), (Names{"A", "a", "b", "c"}));

    ViewFixture g;
    for (const char* name : {"a", "b", "A", "c"}) g.File(name);
    EXPECT_EQ(Sorted(g, SORT_BY_NAME), (Names{"a", "A", "b", "c"}));
}

TEST(Sort, SortRangeSortsOnlyItsSlots) {
    ViewFixture f;
    for (const char* name : {"D", "C", "B", "A"}) f.File(name);
    SortRange(1, 2, &f.view, SORT_BY_NAME);
    EXPECT_EQ(f.Order(), (Names{"D", "B", "C", "A"}));
    SortRange(2, 2, &f.view, SORT_BY_NAME);
    EXPECT_EQ(f.Order(), (Names{"D", "B", "C", "A"}));
}

TEST(Sort, SetSortOrderOnlyResortsAFileListWhoseOrderChanges) {
    ViewFixture f;
    for (const char* name : {"B", "A"}) f.File(name);
    f.view.sortOrder = SORT_BY_NAME;
    SetSortOrder(&f.view, SORT_BY_NAME);
    EXPECT_EQ(f.Order(), (Names{"B", "A"}));  // unchanged order: nothing done
    f.view.mode = VIEW_TREE;
    SetSortOrder(&f.view, SORT_BY_SIZE);
    EXPECT_EQ(f.view.sortOrder, SORT_BY_NAME);
    f.view.mode = VIEW_FILES;
    f.view.cursor = 1;
    SetSortOrder(&f.view, SORT_BY_EXTENSION);
    EXPECT_EQ(f.Order(), (Names{"A", "B"}));
    EXPECT_EQ(f.view.cursor, 1);  // the slot number stays
}

TEST(TypeFilter, Modes) {
    ViewFixture f;
    struct Case {
        LONG mode;
        const char* filter;
        const char* name;
        ULONG passes;
    };
    const Case cases[] = {
        {FILTER_ALL, "", "ANY.PIF", 1},
        {FILTER_PROGRAMS, "", "RUN.CMD", 1},
        {FILTER_PROGRAMS, "", "x.btm", 1},
        {FILTER_PROGRAMS, "", "a.exe", 1},
        {FILTER_PROGRAMS, "", "C.COM", 1},
        {FILTER_PROGRAMS, "", "GO.BAT", 1},
        {FILTER_PROGRAMS, "", "X.PIF", 0},
        {FILTER_PROGRAMS, "", "EXE", 0},
        {FILTER_PROGRAMS, "", "..", 1},
        {FILTER_PATTERN, "*.txt", "notes.TXT", 1},
        {FILTER_PATTERN, "*.txt", "notes.doc", 0},
        {FILTER_PATTERN, "\"*.doc\"", "a.doc", 1},
        {FILTER_PATTERN, "[", "..", 1},
    };
    for (const Case& c : cases) {
        f.view.filterMode = c.mode;
        std::strcpy(f.view.filterText, c.filter);
        EXPECT_EQ(PassesTypeFilter(c.name, &f.view), c.passes) << c.mode << " " << c.filter << " " << c.name;
    }
    EXPECT_EQ(IsProgramName("setup.cmd"), 1u);
    EXPECT_EQ(IsProgramName("README.TXT"), 0u);

    // The custom filter is kept upper-cased and without its quotes.
    f.view.filterMode = FILTER_PATTERN;
    std::strcpy(f.view.filterText, "*.txt");
    PassesTypeFilter("a.txt", &f.view);
    EXPECT_STREQ(f.view.filterText, "*.TXT");
    std::strcpy(f.view.filterText, "\"*.c\"");
    PassesTypeFilter("a.c", &f.view);
    EXPECT_STREQ(f.view.filterText, "*.C");
}

TEST(Marks, SetMarkKeepsCountersInBytesOfAnySize) {
    ViewFixture f;
    FILEENTRY* hidden = f.File("HID", 100, Date(1995, 6, 1), Time(0, 0, 0), true);
    FILEENTRY* big = f.File("BIG", 5000000000ull);
    FILEENTRY* dir = f.Dir("SUB");
    SetMark(&f.view, hidden, 1);
    EXPECT_EQ(f.view.markedBytes, 100u);  // not the hidden bit
    SetMark(&f.view, big, 1);
    SetMark(&f.view, dir, 1);
    EXPECT_EQ(f.view.markedFiles, 2);
    EXPECT_EQ(f.view.markedDirs, 1);
    EXPECT_EQ(f.view.markedBytes, 5000000100ull);
    EXPECT_EQ(dir->marked, 1u);
    SetMark(&f.view, big, 0);
    SetMark(&f.view, dir, 0);
    EXPECT_EQ(f.view.markedFiles, 1);
    EXPECT_EQ(f.view.markedDirs, 0);
    EXPECT_EQ(f.view.markedBytes, 100u);
    EXPECT_EQ(big->marked, 0u);
}

TEST(Marks, MarkAllFilesAndUnmarkAll) {
    ViewFixture f;
    f.Dir("..");
    FILEENTRY* dir = f.Dir("SUB");
    f.File("A.TXT", 10);
    f.File("B.TXT", 4000000000ull);
    SetMark(&f.view, dir, 1);
    redisplays.clear();
    MarkAllFiles(&f.view);
    EXPECT_EQ(f.Marked(), (Names{"A.TXT", "B.TXT"}));
    EXPECT_EQ(f.view.markedFiles, 2);
    EXPECT_EQ(f.view.markedDirs, 0);
    EXPECT_EQ(f.view.markedBytes, 4000000010ull);
    EXPECT_EQ(redisplays[&f.view], 1);

    UnmarkAll(&f.view);
    EXPECT_TRUE(f.Marked().empty());
    EXPECT_EQ(f.view.markedFiles, 0);
    EXPECT_EQ(f.view.markedBytes, 0u);
    EXPECT_EQ(redisplays[&f.view], 2);
}

TEST(Marks, SelectAndDeselectByPatternCountEachFileOnce) {
    ViewFixture f;
    f.Dir("DOCS.TXT");
    FILEENTRY* marked = f.File("A.TXT", 10);
    f.File("B.TXT", 20);
    f.File("C.DOC", 40);
    SetMark(&f.view, marked, 1);

    std::strcpy(selectionPattern, "*.txt");
    SelectByPattern(&f.view);
    EXPECT_EQ(f.Marked(), (Names{"A.TXT", "B.TXT"}));  // never the directory
    EXPECT_EQ(f.view.markedFiles, 2);
    EXPECT_EQ(f.view.markedBytes, 30u);
    EXPECT_STREQ(selectionPattern, "*.TXT");
    SelectByPattern(&f.view);  // nothing new to mark
    EXPECT_EQ(f.view.markedFiles, 2);
    EXPECT_EQ(f.view.markedBytes, 30u);

    std::strcpy(selectionPattern, "?.DOC");
    DeselectByPattern(&f.view);  // C.DOC is not marked: nothing changes
    EXPECT_EQ(f.view.markedFiles, 2);
    std::strcpy(selectionPattern, "A*");
    DeselectByPattern(&f.view);
    EXPECT_EQ(f.Marked(), (Names{"B.TXT"}));
    EXPECT_EQ(f.view.markedFiles, 1);
    EXPECT_EQ(f.view.markedBytes, 20u);
    EXPECT_EQ(f.view.markedDirs, 0);
    std::strcpy(selectionPattern, "*.*");
}

TEST(Cursor, FindEntryByNameAndRestoreCursor) {
    ViewFixture f;
    for (const char* name : {"..", "Alpha", "beta", "GAMMA"}) f.File(name);
    EXPECT_EQ(FindEntryByName(&f.view, 0, "BETA"), 2);
    EXPECT_EQ(FindEntryByName(&f.view, 3, "beta"), -1);
    EXPECT_EQ(FindEntryByName(&f.view, 0, "delta"), -1);
    std::strcpy(f.view.cursorName, "gamma");
    EXPECT_EQ(RestoreCursor(&f.view), 3);
    std::strcpy(f.view.cursorName, "delta");
    EXPECT_EQ(RestoreCursor(&f.view), 0);
    f.view.cursor = 2;
    f.view.cursorName[0] = 0;
    EXPECT_EQ(RestoreCursor(&f.view), 0);
}

class Compare : public ::testing::Test {
protected:
    void SetUp() override {
        leftView = &left.view;
        rightView = &right.view;
        left.view.otherView = &right.view;
        right.view.otherView = &left.view;
        redisplays.clear();
    }
    void TearDown() override {
        leftView = nullptr;
        rightView = nullptr;
    }
    ViewFixture left;
    ViewFixture right;
};

TEST_F(Compare, IdenticalDirectoriesMarkNothing) {
    for (ViewFixture* f : {&left, &right}) {
        f->Dir("..");
        f->Dir("SUB");
        f->File("A.TXT", 1, Date(1995, 1, 1));
        f->File("b.txt", 1, Date(1995, 1, 1));
    }
    CompareDirectories();
    EXPECT_TRUE(left.Marked().empty());
    EXPECT_TRUE(right.Marked().empty());
    EXPECT_EQ(redisplays[&left.view], 2);  // unmark, then the result
    EXPECT_EQ(redisplays[&right.view], 2);
}

TEST_F(Compare, OneSidedAndNewerFilesAreMarkedAndOrdersRestored) {
    left.Dir("ONLYLEFTDIR");
    left.File("same.txt", 5, Date(1995, 1, 1));
    left.File("NEWER.TXT", 5, Date(1996, 1, 1));
    left.File("OLDER.TXT", 1, Date(1990, 1, 1));
    left.File("ONLYLEFT.TXT", 9, Date(1990, 1, 1));
    left.File("ZZZ.TXT", 2, Date(1990, 1, 1));  // after the right list ends
    right.File("SAME.TXT", 5, Date(1995, 1, 1));
    right.File("newer.txt", 5, Date(1995, 1, 1));
    right.File("older.txt", 1, Date(1991, 1, 1));
    right.File("ONLYRIGHT.TXT", 1, Date(1990, 1, 1));
    right.Dir("ONLYRIGHTDIR");
    FILEENTRY* stale = left.File("STALE.TXT", 3, Date(1995, 1, 1));
    right.File("STALE.TXT", 3, Date(1995, 1, 1));
    stale->marked = 1;  // cleared first
    left.view.markedFiles = 1;
    left.view.markedBytes = 3;
    ApplySortOrder(&left.view, SORT_BY_SIZE);
    ApplySortOrder(&right.view, SORT_BY_DATE);

    CompareDirectories();
    EXPECT_EQ(left.view.sortOrder, SORT_BY_SIZE);
    EXPECT_EQ(right.view.sortOrder, SORT_BY_DATE);
    EXPECT_EQ(left.Order(), (Names{"ONLYLEFTDIR", "ONLYLEFT.TXT", "NEWER.TXT", "same.txt", "STALE.TXT",
                                   "ZZZ.TXT", "OLDER.TXT"}));
    EXPECT_EQ(left.Marked(), (Names{"ONLYLEFT.TXT", "NEWER.TXT", "ZZZ.TXT"}));
    EXPECT_EQ(left.view.markedFiles, 3);
    EXPECT_EQ(left.view.markedDirs, 0);
    EXPECT_EQ(left.view.markedBytes, 16u);
    EXPECT_EQ(right.Marked(), (Names{"older.txt", "ONLYRIGHT.TXT"}));
    EXPECT_EQ(right.view.markedFiles, 2);
    EXPECT_EQ(right.view.markedBytes, 2u);
}

TEST_F(Compare, AnEmptyOtherListMarksEveryFile) {
    left.Dir("..");
    left.File("A", 1);
    left.File("B", 2);
    right.Dir("..");
    CompareDirectories();
    EXPECT_EQ(left.Marked(), (Names{"A", "B"}));
    EXPECT_TRUE(right.Marked().empty());
}

}  // namespace

namespace {

// The listing's order as the Shell sort over the index slots gives it,
// comparing entries directly: what SortRange must reproduce exactly,
// also where entries compare equal.
void ReferenceShellSort(std::vector<FILEENTRY*>& slots, LONG order) {
    const LONG last = static_cast<LONG>(slots.size()) - 1;
    for (LONG gap = (last + 1) / 2; gap > 0; gap /= 2)
        for (LONG i = gap; i <= last; ++i)
            for (LONG j = i - gap; j >= 0 && CompareEntries(slots[j], slots[j + gap], order) < 0; j -= gap)
                std::swap(slots[j], slots[j + gap]);
}

// The program's sort of the slots (their order is the listing's), as a
// file list's ApplySortOrder leaves them.
std::vector<FILEENTRY*> ProgramSort(std::vector<FILEENTRY*> slots, LONG order) {
    const LONG count = static_cast<LONG>(slots.size());
    slots.push_back(nullptr);
    DIRVIEW view{};
    view.mode = VIEW_FILES;
    view.indexArray = slots.data();
    view.count = count;
    ApplySortOrder(&view, order);
    slots.pop_back();
    return slots;
}

}  // namespace

TEST(Sort, EveryOrderIsExactlyTheShellSortsOrderOnLargeListings) {
    // Names that share long prefixes, differ only in case, carry several
    // dots or none, leading dots, bytes above 127; equal sizes and stamps.
    const char* stems[] = {"report_2026_december_",
                           "REPORT_2026_DECEMBER_",
                           "a",
                           "File",
                           "file",
                           ".profile",
                           "x.tar",
                           "\xc3\xa9t\xc3\xa9",
                           "ZZZZZZZZZZZZZZZZ",
                           "zzzzzzzzzzzzzzzzz",
                           "n."};
    const char* extensions[] = {"", ".TXT", ".txt", ".gz", ".", ".tar.gz", ".LONGEXTENSION"};
    for (unsigned seed : {1u, 2u, 3u}) {
        std::srand(seed);
        std::deque<std::string> names;
        std::vector<FILEENTRY> entries;
        entries.reserve(4000);
        names.push_back("..");
        entries.push_back(
            FILEENTRY{names.back().data(), SIZE_DIRECTORY, Date(2001, 1, 1), Time(0, 0, 0), 0x10, 0});
        for (int i = 0; i < 3999; ++i) {
            std::string name = stems[std::rand() % std::size(stems)];
            if (std::rand() % 3) name += std::to_string(std::rand() % 300);
            name += extensions[std::rand() % std::size(extensions)];
            names.push_back(name);
            const bool dir = std::rand() % 10 == 0;
            entries.push_back(FILEENTRY{
                names.back().data(), dir ? SIZE_DIRECTORY : static_cast<ULONGLONG>(std::rand() % 50) * 1000,
                Date(1990 + std::rand() % 3, 1 + std::rand() % 2, 1), Time(std::rand() % 2, 0, 0),
                dir ? 0x10u : 0x20u, 0});
        }
        for (LONG order : {SORT_BY_NAME, SORT_BY_EXTENSION, SORT_BY_DATE, SORT_BY_SIZE}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " order " + std::to_string(order));
            std::vector<FILEENTRY*> expected;
            for (FILEENTRY& e : entries) expected.push_back(&e);
            const std::vector<FILEENTRY*> sorted = ProgramSort(expected, order);
            ReferenceShellSort(expected, order);
            ASSERT_EQ(sorted, expected);
        }
    }
}

TEST(Sort, AListInOrderAlreadyStaysExactlyAsTheShellSortLeavesIt) {
    // Lists that are, or nearly are, in order already (as an HPFS drive
    // reads them: case ignored, ties in either order), with directories
    // among the files or before them, ".." first or not: the result is
    // the Shell sort's, slot for slot.
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, bool>> entries;  // name, directory
    };
    const std::vector<Case> cases = {
        {"sorted, ties by case",
         {{"..", true}, {"a", false}, {"A", false}, {"b.TXT", false}, {"B.txt", false}}},
        {"ties the other way",
         {{"..", true}, {"A", false}, {"a", false}, {"B.txt", false}, {"b.TXT", false}}},
        {"directories first", {{"..", true}, {"DIR", true}, {"dir", true}, {"a", false}, {"z", false}}},
        {"a directory among files", {{"..", true}, {"a", false}, {"DIR", true}, {"z", false}}},
        {"dot-dot not first", {{"a", false}, {"..", true}, {"b", false}}},
        {"one pair swapped", {{"..", true}, {"a", false}, {"c", false}, {"b", false}, {"d", false}}},
        {"last out of place", {{"..", true}, {"b", false}, {"c", false}, {"a", false}}},
        {"underscore and letters", {{"..", true}, {"FILE_1", false}, {"file1", false}, {"FILEA", false}}},
        {"prefixes", {{"..", true}, {"ab", false}, {"AB", false}, {"abc", false}, {"ab.c", false}}},
        {"all equal", {{"x", false}, {"X", false}, {"x", false}}},
    };
    for (const Case& c : cases) {
        for (LONG order : {SORT_BY_NAME, SORT_BY_EXTENSION, SORT_BY_DATE, SORT_BY_SIZE}) {
            SCOPED_TRACE(std::string(c.label) + " order " + std::to_string(order));
            std::deque<std::string> names;
            std::vector<FILEENTRY> entries;
            entries.reserve(c.entries.size());
            for (size_t i = 0; i < c.entries.size(); ++i) {
                names.push_back(c.entries[i].first);
                const bool dir = c.entries[i].second;
                entries.push_back(FILEENTRY{names.back().data(), dir ? SIZE_DIRECTORY : (i % 2) * 100,
                                            Date(2000, 1, 1 + static_cast<int>(i % 2)), Time(0, 0, 0),
                                            dir ? 0x10u : 0x20u, 0});
            }
            std::vector<FILEENTRY*> expected;
            for (FILEENTRY& e : entries) expected.push_back(&e);
            const std::vector<FILEENTRY*> sorted = ProgramSort(expected, order);
            ReferenceShellSort(expected, order);
            EXPECT_EQ(sorted, expected);
            // Sorted once, a second sort changes nothing.
            EXPECT_EQ(ProgramSort(sorted, order), expected);
        }
    }
}

TEST(Sort, AListInOrderAlreadyGivesTheShellSortsOrderOnLargeListings) {
    // Large lists in the order the platform reads an HPFS drive's names
    // (case ignored), then with every tenth made a directory, and with one
    // neighbour pair swapped: the Shell sort's order each time.
    std::deque<std::string> names;
    std::vector<FILEENTRY> entries;
    entries.reserve(3001);
    names.push_back("..");
    entries.push_back(
        FILEENTRY{names.back().data(), SIZE_DIRECTORY, Date(2001, 1, 1), Time(0, 0, 0), 0x10, 0});
    std::vector<std::string> sortedNames;
    for (int i = 0; i < 1500; ++i) {
        sortedNames.push_back("file_" + std::to_string(i) + ".txt");
        sortedNames.push_back("FILE_" + std::to_string(i) + ".TXT");
    }
    std::sort(sortedNames.begin(), sortedNames.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    for (const std::string& n : sortedNames) {
        names.push_back(n);
        entries.push_back(FILEENTRY{names.back().data(), 7, Date(2001, 1, 1), Time(0, 0, 0), 0x20, 0});
    }
    for (int variant = 0; variant < 3; ++variant) {
        if (variant == 1)
            for (size_t i = 10; i < entries.size(); i += 10) {
                entries[i].attributes = 0x10;
                entries[i].size = SIZE_DIRECTORY;
            }
        std::vector<FILEENTRY*> expected;
        for (FILEENTRY& e : entries) expected.push_back(&e);
        if (variant == 2) std::swap(expected[1500], expected[1501]);
        for (LONG order : {SORT_BY_NAME, SORT_BY_EXTENSION, SORT_BY_DATE, SORT_BY_SIZE}) {
            SCOPED_TRACE("variant " + std::to_string(variant) + " order " + std::to_string(order));
            std::vector<FILEENTRY*> reference = expected;
            ReferenceShellSort(reference, order);
            ASSERT_EQ(ProgramSort(expected, order), reference);
        }
    }
}
