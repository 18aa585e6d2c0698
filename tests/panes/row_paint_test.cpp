// File and tree rows painted into an owner-drawn list box of the test's own:
// the marks that follow the list's selection, the columns of a file row
// from the right and from the left, the pictures through their masks, the
// tree lines and the highlight of a tree row's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "panes/paint_fixture.h"
#include "panes/pane_paint.h"
#include "panes/panes.h"
#include "settings/config.h"
#include "testing/driver.h"
#include "tree/tree.h"

namespace {

using lists_test::Date;
using lists_test::Time;
using lists_test::ViewFixture;
using panetest::PaneWindow;

constexpr ULONG kAllDetails = DETAIL_SIZE | DETAIL_TIME | DETAIL_DATE | DETAIL_ATTRIBUTES | DETAIL_ICON;

LONG TextWidth(HWND hwnd, const char* text) {
    HPS hps = WinGetPS(hwnd);
    POINTL box[TXTBOX_COUNT] = {};
    GpiQueryTextBox(hps, static_cast<LONG>(std::strlen(text)), text, TXTBOX_COUNT, box);
    WinReleasePS(hps);
    return box[TXTBOX_CONCAT].x;
}

class FileRows : public ::testing::Test {
protected:
    void SetUp() override {
        panetest::SetUp();
        fx.view.pane = &pane;
        fx.view.otherView = &other.view;
        other.view.mode = VIEW_FILES;
        pane.dirview = &fx.view;
        pane.details = kAllDetails;
        fx.Dir("..");
        fx.Dir("DOCS");
        fx.File("A.TXT", 1234567, Date(1993, 1, 5), Time(9, 5, 0))->attributes =
            FILE_READONLY | FILE_ARCHIVED;
        fx.File("EMPTY", 0, Date(2003, 1, 5), Time(18, 2, 0));
        fx.File(std::string(80, 'W'), 0, Date(2003, 1, 5), Time(18, 2, 0));
        fx.File("WIDE DATE", 0, Date(2003, 12, 21), Time(18, 2, 0));
    }
    void TearDown() override { configRecord.extendedSelection = 0; }

    ViewFixture fx;
    ViewFixture other;
    PANE pane{};
};

// The selection of the list is the marking: each change of a row's
// selection changes the entry's mark and the counters once; a repaint of an
// unchanged row changes nothing.
TEST_F(FileRows, MarksFollowTheListSelection) {
    struct Step {
        LONG row;
        bool select;
        ULONG extended;
        LONG files, dirs;
        ULONGLONG bytes;
        LONG cursor;
    };
    const Step steps[] = {
        {2, true, 0, 1, 0, 1234567, 2},   // a file
        {1, true, 0, 1, 1, 1234567, 1},   // a directory counts no bytes
        {3, true, 0, 2, 1, 1234567, 3},   // an empty file
        {2, false, 0, 1, 1, 0, 2},        // unmarked: its bytes go
        {1, false, 1, 1, 0, 0, 2},        // extended selection: unmarking leaves the cursor
        {2, true, 1, 2, 0, 1234567, 2},   // ... marking moves it
        {3, false, 1, 1, 0, 1234567, 2},  // ... and unmarking again not
    };
    PaneWindow window(400, 6, &pane);
    window.Fill(fx.view.count);
    for (const Step& s : steps) {
        configRecord.extendedSelection = s.extended;
        window.Select(s.row, s.select);
        SCOPED_TRACE("row " + std::to_string(s.row) + (s.select ? " selected" : " deselected"));
        EXPECT_EQ(fx.view.indexArray[s.row]->marked, s.select ? 1u : 0u);
        EXPECT_EQ(fx.view.markedFiles, s.files);
        EXPECT_EQ(fx.view.markedDirs, s.dirs);
        EXPECT_EQ(fx.view.markedBytes, s.bytes);
        EXPECT_EQ(fx.view.cursor, s.cursor);
    }
    // Repainting every row (each drawn with its unchanged selection) counts
    // nothing twice.
    WinInvalidateRect(window.list(), nullptr, TRUE);
    panetest::Run();
    EXPECT_EQ(fx.view.markedFiles, 1);
    EXPECT_EQ(fx.view.markedDirs, 0);
    EXPECT_EQ(fx.view.markedBytes, 1234567u);
}

// Where the ink of the row's texts lies, for the column layouts: from the
// right when the name keeps 18 characters, else from the left, cut off at
// the row's edge.
TEST_F(FileRows, ColumnsFromTheRightOrFromTheLeft) {
    const LONG back = panetest::SysRgb(SYSCLR_ENTRYFIELD);
    PaneWindow probe(100, 1, &pane);
    const LONG a = panetest::AveCharWidth(probe.list());
    ASSERT_GT(a, 2);
    struct Case {
        const char* what;
        LONG widthChars;  // of the list window
        ULONG details;
    };
    const Case cases[] = {
        {"all details, wide", 80, kAllDetails},
        {"all details, narrow: from the left", 40, kAllDetails},
        {"size and date without picture", 60, DETAIL_SIZE | DETAIL_DATE},
        {"name only", 40, 0},
        {"name only, narrow", 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pane.details = c.details;
        PaneWindow window(c.widthChars * a, 6, &pane);
        window.Fill(fx.view.count);
        const RECTL r = window.RowRect(2);  // A.TXT
        const LONG W = r.xRight - r.xLeft;
        ASSERT_GT(W, 0);
        std::vector<bool> ink = window.Ink(2, back);
        auto inkIn = [&](LONG from, LONG to) {  // any ink at x in [from, to) of the row
            for (LONG x = std::max<LONG>(from, 0); x < std::min<LONG>(to, W); ++x)
                if (ink[static_cast<size_t>(x)]) return true;
            return false;
        };
        // The column edges as a user reads them off the row.
        const bool picture = c.details & DETAIL_ICON;
        const LONG nameBase = picture ? 16 - a / 2 : 0;
        LONG p = W - a, attrX = -1, timeX = -1, dateX = -1, sizeX = -1;
        if (c.details & DETAIL_ATTRIBUTES) p = (attrX = p - 4 * a) - a;
        if (c.details & DETAIL_TIME) p = (timeX = p - 6 * a) - a;
        if (c.details & DETAIL_DATE) p = (dateX = p - 9 * a) - a / 2;
        if (c.details & DETAIL_SIZE) p = (sizeX = p - 11 * a) - a / 2;
        if (p - nameBase < 18 * a) {
            p = nameBase + 18 * a;
            LONG x = p;
            if (c.details & DETAIL_SIZE) x = (sizeX = x) + 11 * a + a / 2;
            if (c.details & DETAIL_DATE) x = (dateX = x) + 9 * a + a / 2;
            if (c.details & DETAIL_TIME) x = (timeX = x) + 6 * a + a;
            if (c.details & DETAIL_ATTRIBUTES) attrX = x;
        }
        // The name starts a character after its base and nothing is drawn
        // before it but the picture.
        EXPECT_FALSE(inkIn(picture ? 16 : 0, nameBase + a)) << "nothing between picture and name";
        EXPECT_TRUE(inkIn(nameBase + a, nameBase + a + 2)) << "the name's first letter at its start";
        if (picture) {
            EXPECT_TRUE(inkIn(2, 14)) << "the picture";
            EXPECT_FALSE(inkIn(0, 2)) << "the picture inset by two pixels";
        }
        // Right-aligned texts end at their columns' right edges, also where
        // that edge lies beyond the row's (the text is then cut, not moved);
        // before them and after them lies at least half a character of
        // nothing.
        struct Column {
            LONG x, chars;
            const char* text;
        };
        const Column columns[] = {
            {sizeX, 11, "1,234,567"}, {dateX, 9, "1/05/93"}, {timeX, 6, "9:05"}};  // " 9:05": ink from the 9
        for (const Column& col : columns) {
            if (col.x < 0 || col.x >= W) continue;
            const LONG edge = col.x + col.chars * a;
            const LONG start = edge - TextWidth(window.list(), col.text);
            EXPECT_FALSE(inkIn(col.x - a / 2, start)) << "nothing before the text of " << col.text;
            EXPECT_TRUE(inkIn(start, start + 3)) << "the text of " << col.text << " starts at " << start;
            if (edge <= W) {
                EXPECT_TRUE(inkIn(edge - 3, edge)) << "ink just before the edge at " << edge;
                EXPECT_FALSE(inkIn(edge, edge + a / 2)) << "nothing just after the edge at " << edge;
            }
        }
        // A date wider than its column (in a font whose digits are wider
        // than its average character) starts at the column's start: no
        // digit is lost and the gap before it stays.
        if (dateX >= 0 && dateX < W && TextWidth(window.list(), "12/21/03") > 9 * a) {
            std::vector<bool> wide = window.Ink(5, back);
            auto wideInk = [&](LONG from, LONG to) {
                for (LONG x = std::max<LONG>(from, 0); x < std::min<LONG>(to, W); ++x)
                    if (wide[static_cast<size_t>(x)]) return true;
                return false;
            };
            EXPECT_FALSE(wideInk(dateX - a / 2, dateX)) << "the gap before a wide date";
            EXPECT_TRUE(wideInk(dateX, dateX + 3)) << "a wide date from its column's start";
            if (dateX + 9 * a + 2 <= W) {
                EXPECT_TRUE(wideInk(dateX + 9 * a, dateX + 9 * a + 2))
                    << "... reaching into the gap after it";
            }
        }
        if (attrX >= 0 && attrX < W) {
            EXPECT_TRUE(inkIn(attrX, attrX + 2)) << "the r of r--a at its column";
        }
        // A long name fills its column up to the column's end and no further.
        std::vector<bool> longName = window.Ink(4, back);
        auto nameInk = [&](LONG from, LONG to) {
            for (LONG x = std::max<LONG>(from, 0); x < std::min<LONG>(to, W); ++x)
                if (longName[static_cast<size_t>(x)]) return true;
            return false;
        };
        if (p < W) {
            EXPECT_TRUE(nameInk(p - 2 * a, p)) << "the name reaches its column's end at " << p;
            EXPECT_FALSE(nameInk(p, p + a / 2)) << "and stops there";
        } else {
            EXPECT_TRUE(nameInk(W - 2 * a, W)) << "a name wider than the row runs to its edge";
        }
        // The columns laid out from the right leave the last character free.
        if (p < W - 30 * a) {
            EXPECT_FALSE(inkIn(W - a, W));
        }
    }
}

// Pictures go through their masks: the folder's surroundings keep the row's
// colour, the file picture is opaque; a selected row keeps its picture's
// colours and is highlighted over its whole width (the list box inverts
// nothing itself).
TEST_F(FileRows, PicturesAndTheHighlight) {
    PaneWindow window(400, 4, &pane);
    window.Fill(fx.view.count);
    window.Select(1, true);  // DOCS
    const LONG normal = panetest::SysRgb(SYSCLR_ENTRYFIELD);
    const LONG hilite = panetest::SysRgb(SYSCLR_HILITEBACKGROUND);
    ASSERT_NE(normal, hilite);
    for (LONG row : {0, 1}) {
        SCOPED_TRACE("folder row " + std::to_string(row));
        const RECTL r = window.RowRect(row);
        const LONG bg = row == 1 ? hilite : normal;
        const LONG y = r.yBottom + 3;  // the picture's bottom row, centred in 16
        EXPECT_EQ(window.Pixel(r.xLeft + 2 + 6, y + 9), bg) << "outside the folder, top row";
        EXPECT_EQ(window.Pixel(r.xLeft + 2 + 1, y + 6), 0xFFFF00) << "yellow inside the folder";
        EXPECT_EQ(window.Pixel(r.xLeft + 2, y + 6), 0x000000) << "the folder's outline";
        EXPECT_EQ(window.Pixel(r.xLeft + 1, y + 6), bg);
        EXPECT_EQ(window.Pixel(r.xRight - 2, r.yBottom + 1), bg) << "the whole row in the row's colour";
    }
    const RECTL file = window.RowRect(2);
    EXPECT_EQ(window.Pixel(file.xLeft + 2, file.yBottom + 3 + 9), 0xFFFFFF) << "the file picture is opaque";
    EXPECT_EQ(window.Pixel(file.xLeft + 2 + 1, file.yBottom + 3 + 9), 0x000000);
}

// A row cut at the list's bottom paints nothing of itself below y = 2 and
// keeps the upper part of its picture.
TEST_F(FileRows, RowCutAtTheListBottom) {
    pane.rowHeight = panetest::kRowHeight;
    PaneWindow window(400, 4, &pane);
    // 3 whole rows and 10 pixels of the fourth
    WinSetWindowPos(window.list(), HWND_TOP, 0, 20, 400, 3 * panetest::kRowHeight + 2 + 10,
                    SWP_SIZE | SWP_MOVE);
    window.Fill(fx.view.count);
    window.Select(3, true);
    const RECTL cut = window.RowRect(3);
    ASSERT_LT(cut.yTop - cut.yBottom, panetest::kRowHeight) << "the fourth row is cut";
    const LONG normal = panetest::SysRgb(SYSCLR_ENTRYFIELD);
    const LONG hilite = panetest::SysRgb(SYSCLR_HILITEBACKGROUND);
    for (LONG x = 80; x < 190; x += 11) {  // between the name and the size column
        EXPECT_EQ(window.Pixel(x, 1), normal) << x;
        EXPECT_EQ(window.Pixel(x, 2), hilite) << x;
    }
    // The file picture's top row (white, black, black ...) sits where a
    // whole row would have it: 3 pixels below the row's top.
    const LONG pictureTop = cut.yTop - 4;
    EXPECT_EQ(window.Pixel(cut.xLeft + 2, pictureTop), 0xFFFFFF);
    EXPECT_EQ(window.Pixel(cut.xLeft + 3, pictureTop), 0x000000);
    EXPECT_EQ(window.Pixel(cut.xLeft + 3, pictureTop + 1), hilite);
}

// The four detail texts in the national formats (the row shows what dump
// prints).
TEST(RowTexts, NationalFormats) {
    panetest::SetUp();
    struct Case {
        const char* order;
        int year;
        const char* date;
    };
    const Case cases[] = {
        {"0", 1993, "1/05/93"}, {"1", 1993, "5/01/93"},  {"2", 1993, "93/01/05"}, {"0", 2003, "1/05/03"},
        {"1", 2003, "5/01/03"}, {"2", 2003, "03/01/05"}, {"", 2003, "03/01/05"},  {"7", 1993, "93/01/05"},
        {"0", 2027, "1/05/27"}, {"1", 2027, "5/01/27"},  {"2", 2027, "27/01/05"}, {"0", 2099, "1/05/99"},
        {"0", 2100, "1/05/00"}, {"2", 2107, "07/01/05"}, {"0", 1980, "1/05/80"},
    };
    for (const Case& c : cases) {
        std::strcpy(nationalSettings.dateOrder, c.order);
        FILEENTRY e{const_cast<char*>("X"),        1, Date(c.year, 1, 5), Time(9, 5, 0),
                    FILE_READONLY | FILE_ARCHIVED, 0};
        char text[32];
        FormatEntryDate(&e, text, sizeof text);
        EXPECT_STREQ(text, c.date) << "order '" << c.order << "'";
        FormatEntryTime(&e, text, sizeof text);
        EXPECT_STREQ(text, " 9:05");
        FormatEntryAttributes(&e, text, sizeof text);
        EXPECT_STREQ(text, "r--a");
    }
}

class TreeRows : public ::testing::Test {
protected:
    void SetUp() override {
        panetest::SetUp();
        fx.view.mode = VIEW_TREE;
        fx.view.pane = &pane;
        fx.view.otherView = &other.view;
        other.view.mode = VIEW_FILES;
        pane.dirview = &fx.view;
        pane.details = DETAIL_ICON;
        panetest::LoadTree({{"\\", 0}, {"A", 1}, {"A1", 2}, {"A1X", 3}, {"A2", 2}, {"B", 1}, {"B1", 2}});
    }
    void TearDown() override { tree.count = 0; }
    ViewFixture fx;
    ViewFixture other;
    PANE pane{};
};

TEST_F(TreeRows, LevelContinues) {
    struct Case {
        LONG row, level, continues;
    };
    const Case cases[] = {
        {3, 1, 1},  // A has a later sibling (B)
        {3, 2, 1},  // A1 has a later sibling (A2)
        {4, 1, 1},  // A2 lies under A, and B follows
        {5, 1, 0},  // B is the last child of the root
        {4, 2, 0},  // A2 is the last of its level
        {2, 3, 1},  // A1X follows A1 at level 3
        {5, 2, 1},  // B1 follows B
        {6, 1, 0},  // B, the ancestor of B1, has no later sibling
        {6, 2, 0},  // the end of the tree
    };
    for (const Case& c : cases)
        EXPECT_EQ(TreeLevelContinues(c.row, c.level), c.continues) << c.row << " level " << c.level;
}

// The connectors: a child with later siblings draws a full line, the last
// child an L, a deep entry the lines of its ancestors that go on; the root
// none. Selecting a row highlights only its name's box.
TEST_F(TreeRows, ConnectorsAndTheNameHighlight) {
    PaneWindow window(300, 7, &pane);
    window.Fill(tree.count);
    window.Select(2, true);  // A1
    EXPECT_EQ(tree.cursor, 2);
    const LONG a = panetest::AveCharWidth(window.list());
    const LONG h = panetest::FontHeight(window.list());
    const LONG I = 4 * a;
    const LONG normal = panetest::SysRgb(SYSCLR_ENTRYFIELD);
    const LONG line = panetest::SysRgb(SYSCLR_WINDOWTEXT);
    const LONG hilite = panetest::SysRgb(SYSCLR_HILITEBACKGROUND);
    auto at = [&](LONG row, LONG x, LONG y) { return window.Pixel(window.RowRect(row).xLeft + x, y); };
    struct Line {
        LONG row;
        LONG level;  // the x of the vertical line of this level
        bool top, bottom;
    };
    const Line lines[] = {
        {1, 1, true, true},    // A: later sibling B
        {2, 1, true, true},    // A1: under A that goes on
        {2, 2, true, true},    // A1: later sibling A2
        {3, 1, true, true},    // A1X: both ancestors go on
        {3, 2, true, true},    //
        {3, 3, true, false},   // A1X: last child, an L
        {4, 1, true, true},    // A2
        {4, 2, true, false},   // A2: last child of A
        {5, 1, true, false},   // B: last child of the root
        {5, 2, false, false},  // no line of a level deeper than the row
    };
    for (const Line& l : lines) {
        const RECTL r = window.RowRect(l.row);
        const LONG x = I / 2 + I * (l.level - 1);
        SCOPED_TRACE("row " + std::to_string(l.row) + " level " + std::to_string(l.level));
        EXPECT_EQ(at(l.row, x, r.yTop - 1) == line, l.top);
        EXPECT_EQ(at(l.row, x, r.yBottom) == line, l.bottom);
    }
    // The L's stub at half the font height reaches the row's indent.
    const RECTL b = window.RowRect(5);
    EXPECT_EQ(at(5, I - 1, b.yTop - h / 2), line);
    EXPECT_EQ(at(5, I / 2 - 1, b.yTop - h / 2), normal) << "no stub left of the line";
    // The root draws no lines: only its picture and name.
    const RECTL root = window.RowRect(0);
    EXPECT_NE(at(0, I / 2, root.yTop - 1), line);

    // The selected row: its name box in the highlight, the rest of the row,
    // lines and picture included, as it was.
    const RECTL sel = window.RowRect(2);
    const LONG nameX = 2 * I + 16 + a / 2;
    EXPECT_EQ(at(2, nameX - 1, sel.yBottom + 1), hilite) << "the name box";
    EXPECT_EQ(at(2, 1, sel.yBottom + 1), normal);
    EXPECT_EQ(at(2, I + I / 2, sel.yBottom), line);
    EXPECT_EQ(at(2, sel.xRight - sel.xLeft - 2, sel.yBottom + 1), normal) << "right of the name";
    EXPECT_EQ(at(2, 2 * I + 2 + 1, sel.yBottom + 3 + 6), 0xFFFF00) << "the folder keeps its colours";
}

// Pictures for review: a left file pane and a right tree pane.
TEST_F(TreeRows, ArtefactPictures) {
    ViewFixture files;
    PANE filePane{};
    files.view.mode = VIEW_FILES;
    files.view.pane = &filePane;
    files.view.otherView = &fx.view;
    filePane.dirview = &files.view;
    filePane.details = kAllDetails;
    files.Dir("..");
    files.Dir("DOCS");
    files.File("A.TXT", 1234567, Date(1993, 1, 5), Time(9, 5, 0))->attributes = FILE_READONLY | FILE_ARCHIVED;
    files.File("README", 0, Date(2003, 12, 21), Time(18, 2, 0));
    files.File("A long name with blanks.txt", 20000000000ull, Date(2026, 12, 24), Time(15, 20, 0));
    {
        PaneWindow left(480, 6, &filePane);
        left.Fill(files.view.count);
        left.Select(2, true);
        EXPECT_TRUE(DriverScreenshot(left.frame(), panetest::ArtefactDir() + "/pane_left_files.png"));
    }
    PaneWindow right(300, 7, &pane);
    right.Fill(tree.count);
    right.Select(3, true);
    EXPECT_TRUE(DriverScreenshot(right.frame(), panetest::ArtefactDir() + "/pane_right_tree.png"));
}

}  // namespace

namespace {

// A name that is not valid UTF-8 shows the code page 850 glyphs of its
// bytes: 0x84 looks as a UTF-8 "ä" does.
TEST(RowNames, BytesOutsideUtf8) {
    panetest::SetUp();
    ViewFixture fx;
    ViewFixture other;
    PANE pane{};
    fx.view.pane = &pane;
    fx.view.otherView = &other.view;
    pane.dirview = &fx.view;
    pane.details = DETAIL_SIZE;
    fx.File("\x84.TXT", 5);
    fx.File("\xc3\xa4.TXT", 5);
    PaneWindow window(300, 2, &pane);
    window.Fill(fx.view.count);
    const LONG back = panetest::SysRgb(SYSCLR_ENTRYFIELD);
    std::vector<bool> cp850 = window.Ink(0, back), utf8 = window.Ink(1, back);
    EXPECT_EQ(cp850, utf8);
    EXPECT_NE(std::count(cp850.begin(), cp850.end(), true), 0);
}

}  // namespace
