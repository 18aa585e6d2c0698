// The main window and the pane windows of the running program: the layout
// of the main client and of a pane, the keys, the mouse sweep, the quick
// search, the tree pane driving the other pane, and the drive boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dirlist/reader.h"
#include "records/records.h"
#include "panes/panes.h"
#include "profile/prf.h"
#include "pm/pm.h"
#include "settings/config.h"
#include "shell/shell.h"
#include "support/program_fixture.h"
#include "testing/driver.h"
#include "tree/tree.h"

namespace {

// Holds the main client's commands back while a test only checks that they
// arrive: the commands themselves would open their (modal) dialogs.
struct CommandsHeldBack {
    static MRESULT EXPENTRY Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg == WM_COMMAND) return MRFROMLONG(0);
        return old(hwnd, msg, mp1, mp2);
    }
    static inline PFNWP old = nullptr;
    explicit CommandsHeldBack(HWND client) : client(client) { old = WinSubclassWindow(client, Proc); }
    ~CommandsHeldBack() { WinSubclassWindow(client, old); }
    HWND client;
};

using panthel_test::ProgramFixture;

SWP PosOf(HWND hwnd) {
    return DriverWindowPos(hwnd);
}

// ---------------------------------------------------------------------------
// Layout of the main client and of a pane

class MainLayout : public ProgramFixture {};

TEST_F(MainLayout, DividerInTheMiddleAndDraggedToTheLeftEdge) {
    StartProgram();
    ASSERT_TRUE(DriverSizeClient(mainFrame, 800, 500));
    DriverRunUntilIdle();
    SWP left = PosOf(leftPane.frame), right = PosOf(rightPane.frame);
    EXPECT_EQ(left.x, 0);
    EXPECT_EQ(left.cx, 398);
    EXPECT_EQ(right.x, 400);
    EXPECT_EQ(right.cx, 400);
    RECTL divider = DividerRect();
    EXPECT_EQ(divider.xLeft, 394);
    EXPECT_EQ(divider.xRight, 402);
    EXPECT_EQ(divider.yTop, 500);
    LONG bar = static_cast<LONG>(FontHeight(mainClient)) * 3 / 2;
    EXPECT_EQ(left.y, bar);
    EXPECT_EQ(left.cy, 500 - bar);

    // While the divider is dragged, a black tracking line is drawn over the
    // pane under the pointer; it goes when the divider is dropped.
    ASSERT_TRUE(DriverMouseMove(mainClient, 399, 200));
    ASSERT_TRUE(DriverButtonDown(mainClient, 399, 200));
    DriverRunUntilIdle();
    ASSERT_TRUE(DriverMouseMove(mainClient, 200, 200));
    DriverRunUntilIdle();
    EXPECT_EQ(DriverPixel(mainClient, 200, 300), 0x000000);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), mainClient);
    ASSERT_TRUE(DriverButtonUp(mainClient, 200, 200));
    DriverRunUntilIdle();
    EXPECT_EQ(+configRecord.dividerPosition, 200);
    EXPECT_NE(DriverPixel(mainClient, 199, 300), 0x000000);

    // The divider grabbed with the mouse (just right of the left pane,
    // where the main client lies uncovered) and dropped at x = 3.
    ASSERT_TRUE(DriverDrag(mainClient, 199, 200, 3, 200));
    DriverRunUntilIdle();
    EXPECT_EQ(+configRecord.dividerPosition, 3);
    EXPECT_EQ(PosOf(leftPane.frame).cx, 6);
    EXPECT_EQ(PosOf(rightPane.frame).x, 8);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
}

// The active pane's border is drawn in one colour all round whatever
// repaints it: after a pull-down that covered part of it closes (Esc, the
// menu bar still holding the focus) and after the menu is left (Esc again).
TEST_F(MainLayout, ThePaneBorderIsOfOneColourAfterAMenuCloses) {
    StartProgram();
    ASSERT_TRUE(DriverSizeClient(mainFrame, 800, 500));
    DriverRunUntilIdle();
    // The colours of the border's middle ring: along the top (under the
    // pull-down) and down the left side (beside it).
    auto ringColours = [] {
        const SWP swp = DriverWindowPos(leftPane.client);
        std::vector<LONG> colours;
        for (LONG x = 3; x < swp.cx - 3; ++x) colours.push_back(DriverPixel(leftPane.client, x, swp.cy - 2));
        for (LONG y = 3; y < swp.cy - 3; ++y) colours.push_back(DriverPixel(leftPane.client, 1, y));
        std::sort(colours.begin(), colours.end());
        colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
        return colours;
    };
    const std::vector<LONG> active = ringColours();
    ASSERT_EQ(active.size(), 1u);
    ASSERT_TRUE(DriverKey("Alt+F"));  // the File pull-down, over the top of the left pane
    DriverRunUntilIdle();
    ASSERT_TRUE(DriverKey("Esc"));
    DriverRunUntilIdle();
    EXPECT_EQ(ringColours().size(), 1u) << "part of the border is drawn in another colour";
    ASSERT_TRUE(DriverKey("Esc"));
    DriverRunUntilIdle();
    EXPECT_EQ(ringColours(), active);
}

TEST_F(MainLayout, ANarrowWindowShowsOnlyTheButtonsThatFit) {
    StartProgram();
    FONTMETRICS fm{};
    HPS hps = WinGetPS(mainClient);
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    const LONG a = fm.lAveCharWidth;
    ASSERT_GT(a, 0);

    struct Case {
        LONG width;
        ULONG shown;
    };
    for (const Case& c : {Case{100 * a + 5, 10}, Case{35 * a, 3}, Case{9 * a, 0}}) {
        ASSERT_TRUE(DriverSizeClient(mainFrame, c.width, 400));
        DriverRunUntilIdle();
        EXPECT_EQ(functionKeyButtonsShown, c.shown) << c.width;
        for (ULONG i = 0; i < FUNCTION_KEY_BUTTONS; ++i) {
            HWND button = WinWindowFromID(mainClient, 900 + i);
            ASSERT_NE(button, NULLHANDLE);
            EXPECT_EQ(DriverIsVisible(button), i < c.shown) << c.width << " button " << i;
        }
    }
    // The keys of the hidden buttons still work.
    CommandsHeldBack held(mainClient);
    DriverRecordMessages({mainClient});
    Key("F8");
    bool deleteCommand = false;
    for (const DRIVERMSG& m : DriverTakeMessages())
        deleteCommand |= m.msg == WM_COMMAND && SHORT1FROMMP(m.mp1) == 205;
    DriverStopRecording();
    EXPECT_TRUE(deleteCommand);
    EXPECT_EQ(DriverWindowText(WinWindowFromID(mainClient, 900)), "View");
    EXPECT_EQ(DriverWindowText(WinWindowFromID(mainClient, 904)), "Delete");
    EXPECT_EQ(DriverWindowText(WinWindowFromID(mainClient, 909)), "Filter");
}

// A click of the pointer at the middle of each function-key button as it
// is laid out and drawn gives that button's command, whatever the font
// makes the buttons measure and however many of them the width lets show;
// the buttons lie side by side in the bar along the bottom.
TEST_F(MainLayout, AClickOnEachButtonAsDrawnGivesItsCommand) {
    StartProgram();
    CommandsHeldBack held(mainClient);
    struct Case {
        const char* font;
        LONG widthInChars;  // of the font's average character
    };
    for (const Case& c :
         {Case{"8.Helv", 120}, Case{"8.Helv", 55}, Case{"14.Helv", 120}, Case{"24.Helv", 75}}) {
        SCOPED_TRACE(std::string(c.font) + " " + std::to_string(c.widthInChars));
        ChangeMainFont(c.font);
        DriverRunUntilIdle();
        FONTMETRICS fm{};
        HPS hps = WinGetPS(mainClient);
        GpiQueryFontMetrics(hps, sizeof fm, &fm);
        WinReleasePS(hps);
        ASSERT_GT(fm.lAveCharWidth, 0);
        ASSERT_TRUE(DriverSizeClient(mainFrame, c.widthInChars * fm.lAveCharWidth, 400));
        DriverRunUntilIdle();
        ASSERT_GT(functionKeyButtonsShown, 0u);
        RECTL client{};
        WinQueryWindowRect(mainClient, &client);
        LONG right = client.xLeft;
        for (ULONG i = 0; i < functionKeyButtonsShown; ++i) {
            const USHORT id = static_cast<USHORT>(900 + i);
            HWND button = WinWindowFromID(mainClient, id);
            ASSERT_TRUE(DriverIsVisible(button)) << id;
            // Where the button is drawn, in the main client's coordinates.
            RECTL drawn{};
            WinQueryWindowRect(button, &drawn);
            WinMapWindowPoints(button, mainClient, reinterpret_cast<PPOINTL>(&drawn), 2);
            EXPECT_GE(drawn.xLeft, right) << id << " overlaps the button before it";
            EXPECT_LE(drawn.xRight, client.xRight) << id;
            EXPECT_EQ(drawn.yBottom, client.yBottom) << id;
            right = drawn.xRight;
            DriverRecordMessages({mainClient});
            ASSERT_TRUE(
                DriverClick(mainClient, (drawn.xLeft + drawn.xRight) / 2, (drawn.yBottom + drawn.yTop) / 2));
            DriverRunUntilIdle();
            std::vector<USHORT> commands;
            for (const DRIVERMSG& m : DriverTakeMessages())
                if (m.msg == WM_COMMAND) commands.push_back(SHORT1FROMMP(m.mp1));
            DriverStopRecording();
            EXPECT_EQ(commands, std::vector<USHORT>{id});
        }
    }
}

// A larger font chosen for the program makes the menu bar as high as its
// text needs and the main client lies below it, the panes within it; the
// first font back, the bar is as high as it was.
TEST_F(MainLayout, TheMenuBarGrowsWithTheFontAndTheClientMovesDown) {
    StartProgram();
    ASSERT_TRUE(DriverSizeClient(mainFrame, 800, 500));
    DriverRunUntilIdle();
    auto menuTextHeight = [] {
        FONTMETRICS fm{};
        HPS hps = WinGetPS(mainMenu);
        GpiQueryFontMetrics(hps, sizeof fm, &fm);
        WinReleasePS(hps);
        return fm.lMaxAscender + fm.lMaxDescender;
    };
    // The bar's height, once it is checked to hold its items' text and to
    // have the client right below it with the panes inside.
    auto checkedBar = [&] {
        const SWP bar = PosOf(mainMenu), client = PosOf(mainClient), frame = PosOf(mainFrame);
        EXPECT_EQ(bar.y + bar.cy, frame.cy) << "the bar lies along the top of the frame";
        EXPECT_EQ(client.y + client.cy, bar.y) << "the client lies under the menu bar";
        const USHORT first =
            SHORT1FROMMR(WinSendMsg(mainMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), MPVOID));
        RECTL item{};
        EXPECT_TRUE(WinSendMsg(mainMenu, MM_QUERYITEMRECT, MPFROM2SHORT(first, FALSE), MPFROMP(&item)));
        EXPECT_GE(item.yTop - item.yBottom, menuTextHeight()) << "the bar's text is cut off";
        EXPECT_GE(item.yBottom, 0);
        EXPECT_LE(item.yTop, bar.cy);
        for (HWND pane : {leftPane.frame, rightPane.frame}) {
            const SWP p = PosOf(pane);
            EXPECT_LE(p.y + p.cy, client.cy);
        }
        return bar.cy;
    };
    const LONG smallText = menuTextHeight();
    const LONG before = checkedBar();
    const LONG clientTopBefore = PosOf(mainClient).y + PosOf(mainClient).cy;

    ChangeMainFont("24.Helv");
    DriverRunUntilIdle();
    ASSERT_GT(menuTextHeight(), smallText);
    const LONG grown = checkedBar();
    EXPECT_GE(grown - before, menuTextHeight() - smallText);
    EXPECT_EQ(clientTopBefore - (PosOf(mainClient).y + PosOf(mainClient).cy), grown - before);

    ChangeMainFont("8.Helv");
    DriverRunUntilIdle();
    EXPECT_EQ(checkedBar(), before);
}

TEST_F(MainLayout, PaneChildrenInBothStyles) {
    for (USHORT style : {STYLE_FIRST, STYLE_SECOND}) {
        SCOPED_TRACE(style);
        CONFIGRECORD stored{};
        stored.style = style;
        stored.windowLeft = 10;
        stored.windowBottom = 10;
        stored.windowRight = 610;
        stored.windowTop = 410;
        std::strcpy(stored.font, "8.Helv");
        std::strcpy(stored.leftPath, "C:\\");
        std::strcpy(stored.rightPath, "D:\\");
        setenv("PANTHEL_PROFILE", (profile.path() + "/user.ini").c_str(), 1);
        ASSERT_TRUE(
            PrfWriteProfileData(HINI_USERPROFILE, "The Panthel", "The Panthel", &stored, sizeof stored));
        StartProgram();
        SWP client = PosOf(leftPane.client);
        LONG h = static_cast<LONG>(FontHeight(leftPane.client));
        LONG line = h + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
        SWP list = PosOf(leftPane.list);
        EXPECT_EQ(list.x, 4);
        if (style == STYLE_FIRST) {
            EXPECT_EQ(list.y, 4 + line);
            EXPECT_EQ(list.cy, client.cy - 8 - 2 * line - 2);
            EXPECT_TRUE(DriverIsVisible(leftPane.statusLine));
        } else {
            EXPECT_EQ(list.y, 4);
            EXPECT_EQ(list.cy, client.cy - 8 - line - 2);
            EXPECT_FALSE(DriverIsVisible(leftPane.statusLine));
        }
        EXPECT_EQ(leftPane.rowHeight, h);
        EXPECT_EQ(leftPane.visibleRows, (list.cy - 2) / h);
        EXPECT_EQ(leftPane.rowRemainder, (list.cy - 2) % h);
        EXPECT_TRUE(DriverIsVisible(leftPane.driveBox));
        EXPECT_FALSE(DriverIsVisible(leftPane.summaryLine));
        EXPECT_EQ(WinQueryWindowUShort(leftPane.list, QWS_ID), 257);
        EXPECT_EQ(WinQueryWindowUShort(rightPane.list, QWS_ID), 271);
        EXPECT_EQ(WinQueryWindowUShort(rightPane.driveBox, QWS_ID), 273);
        TearDown();
        started = false;
    }
}

// ---------------------------------------------------------------------------
// Keys of a file list

class PaneKeys : public ProgramFixture {
protected:
    // C:\LIST holds `files` files F000 ... and nothing else.
    void StartWithFiles(int files) {
        for (int i = 0; i < files; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "LIST/F%03d.TXT", i);
            driveC.write(name, "x");
        }
        StartProgram({"/F", "C:\\LIST"});
        ASSERT_EQ(leftView->count, files + 1);  // and ".."
    }
    // Gives the left pane's list exactly 20 visible rows and the remainder.
    void TwentyRowsWithRemainder(LONG remainder) {
        LONG h = leftPane.rowHeight;
        LONG line = h + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
        LONG listHeight = 20 * h + 2 + remainder;
        SWP frame = PosOf(leftPane.frame);
        WinSetWindowPos(leftPane.frame, NULLHANDLE, frame.x, frame.y, frame.cx, listHeight + 2 * line + 2 + 8,
                        SWP_SIZE);
        DriverRunUntilIdle();
        ASSERT_EQ(leftPane.visibleRows, 20);
        ASSERT_EQ(leftPane.rowRemainder, remainder);
    }
};

TEST_F(PaneKeys, InsertMarksAndMovesOnButNotPastTheLastRow) {
    StartWithFiles(3);
    Key("Insert");  // ".." marked, cursor to row 1
    Key("Insert");
    EXPECT_EQ(leftView->cursor, 2);
    EXPECT_EQ(MarkedEntries(leftPane), (std::vector<LONG>{0, 1}));
    Key("End");
    EXPECT_EQ(leftView->cursor, 3);
    Key("Insert");
    EXPECT_EQ(leftView->cursor, 3);
    EXPECT_EQ(MarkedEntries(leftPane), (std::vector<LONG>{0, 1, 3}));
    Key("Insert");  // toggles back
    EXPECT_EQ(MarkedEntries(leftPane), (std::vector<LONG>{0, 1}));
    EXPECT_EQ(SelectedRows(leftPane), MarkedEntries(leftPane));
    EXPECT_EQ(leftView->markedFiles, 1);
    EXPECT_EQ(leftView->markedDirs, 1);
}

TEST_F(PaneKeys, PageKeysHomeAndEnd) {
    StartWithFiles(80);
    struct Case {
        LONG remainder;
        LONG from;
        const char* key;
        LONG to;
    };
    const Case cases[] = {
        {3, 0, "PageDown", 20},  {2, 0, "PageDown", 19}, {2, 5, "PageUp", 0},      {2, 40, "PageUp", 21},
        {2, 75, "PageDown", 80}, {2, 40, "Home", 0},     {2, 10, "End", 80},       {2, 7, "Down", 8},
        {2, 7, "Up", 6},         {2, 0, "Up", 0},        {2, 80, "Down", 80},      {2, 7, "Shift+Down", 8},
        {2, 9, "Ctrl+Up", 8},    {2, 40, "Alt+Home", 0}, {2, 10, "Shift+End", 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " from " + std::to_string(c.from));
        TwentyRowsWithRemainder(c.remainder);
        PaneSetCursor(leftPane.list, c.from, &leftPane);
        DriverRunUntilIdle();
        Key(c.key);
        EXPECT_EQ(leftView->cursor, c.to);
        EXPECT_EQ(ListCursor(leftPane), c.to) << "the list shows another cursor row than the pane's";
        LONG top = TopRow(leftPane);
        EXPECT_LE(top, c.to);
        EXPECT_GT(top + leftPane.visibleRows, c.to);
    }
    EXPECT_TRUE(MarkedEntries(leftPane).empty());
}

// A quick-search match out of view comes to rest with two rows of context
// above it, whether it lay above the visible rows or below them.
TEST_F(PaneKeys, QuickSearchMatchOutOfViewShowsTwoRowsAboveIt) {
    StartWithFiles(80);
    TwentyRowsWithRemainder(2);
    struct Case {
        const char* start;
        const char* typed;
        LONG match;
    };
    for (const Case& c : {Case{"End", "f03", 31}, Case{"Home", "f06", 61}, Case{"End", "f00", 1}}) {
        SCOPED_TRACE(std::string(c.start) + " then " + c.typed);
        Key("Esc");
        Key(c.start);
        Type(c.typed);
        EXPECT_EQ(leftView->cursor, c.match);
        EXPECT_EQ(ListCursor(leftPane), c.match);
        EXPECT_EQ(TopRow(leftPane), c.match > 2 ? c.match - 2 : 0);
    }
}

TEST_F(PaneKeys, CtrlSlashMarksAllFilesAndCtrlBackslashUnmarks) {
    StartWithFiles(4);
    Key("Ctrl+Slash");
    EXPECT_EQ(leftView->markedFiles, 4);
    EXPECT_EQ(SelectedRows(leftPane), (std::vector<LONG>{1, 2, 3, 4}));
    Key("Ctrl+Backslash");
    EXPECT_EQ(leftView->markedFiles, 0);
    EXPECT_TRUE(SelectedRows(leftPane).empty());
}

TEST_F(PaneKeys, GreyPlusAndMinusPostSelectAndDeselect) {
    StartWithFiles(2);
    DriverRecordMessages({mainClient});
    // Each command opens its dialog, which the script cancels.
    std::string out;
    ASSERT_TRUE(DriverRunScriptText("key GreyPlus\ndialog\nbutton 2\nkey GreyMinus\ndialog\nbutton 2\n", out))
        << out;
    std::vector<ULONG> commands;
    for (const DRIVERMSG& m : DriverTakeMessages())
        if (m.msg == WM_COMMAND && m.hwnd == mainClient) commands.push_back(SHORT1FROMMP(m.mp1));
    DriverStopRecording();
    EXPECT_EQ(commands, (std::vector<ULONG>{211, 212}));
    EXPECT_NE(out.find("DIALOG 6000 Select Files"), std::string::npos) << out;
    EXPECT_NE(out.find("DIALOG 6010 Deselect Files"), std::string::npos) << out;
    EXPECT_FALSE(leftPane.quickSearchActive);
}

TEST_F(PaneKeys, MainKeyboardPlusGoesToTheListNotToTheQuickSearch) {
    StartWithFiles(2);
    DriverRecordMessages({mainClient});
    Type("+");
    std::vector<ULONG> commands;
    for (const DRIVERMSG& m : DriverTakeMessages())
        if (m.msg == WM_COMMAND) commands.push_back(SHORT1FROMMP(m.mp1));
    DriverStopRecording();
    EXPECT_TRUE(commands.empty());
    EXPECT_FALSE(leftPane.quickSearchActive);
    EXPECT_EQ(leftPane.quickSearchPopup, NULLHANDLE);
}

TEST_F(PaneKeys, TabGoesToTheOtherPaneAndTheCurrentDirectoryFollows) {
    driveD.mkdir("OTHER");
    StartWithFiles(1);
    EXPECT_EQ(DriverFocus(), leftPane.list);
    Key("Tab");
    EXPECT_EQ(DriverFocus(), rightPane.list);
    EXPECT_EQ(activePane, &rightPane);
    EXPECT_EQ(inactivePane, &leftPane);
    char dir[300] = "";
    ULONG cb = sizeof dir, disk = 0, map = 0;
    DosQueryCurrentDisk(&disk, &map);
    DosQueryCurrentDir(0, reinterpret_cast<PBYTE>(dir), &cb);
    EXPECT_EQ(static_cast<char>('A' + disk - 1), rightView->path[0]);
    EXPECT_EQ(WinQueryActiveWindow(mainClient), rightPane.frame);
    Key("Tab");
    EXPECT_EQ(DriverFocus(), leftPane.list);
    EXPECT_EQ(activePane, &leftPane);
    DosQueryCurrentDisk(&disk, &map);
    cb = sizeof dir;
    DosQueryCurrentDir(0, reinterpret_cast<PBYTE>(dir), &cb);
    EXPECT_EQ(disk, 3u);
    EXPECT_STREQ(dir, "LIST");
}

TEST_F(PaneKeys, EnterOpensADirectoryAndDotDotGoesBack) {
    driveC.write("TOP/INNER/deep.txt", "d");
    driveC.write("TOP/file.txt", "f");
    StartProgram({"/F", "C:\\TOP"});
    ASSERT_EQ(RowTexts(leftPane), (std::vector<std::string>{"..", "INNER", "file.txt"}));
    Key("Down");
    Key("Enter");
    EXPECT_STREQ(leftView->path, "C:\\TOP\\INNER");
    EXPECT_EQ(RowTexts(leftPane), (std::vector<std::string>{"..", "deep.txt"}));
    Key("Home");
    Key("Enter");
    EXPECT_STREQ(leftView->path, "C:\\TOP");
    EXPECT_EQ(RowText(leftPane, leftView->cursor), "INNER");
    EXPECT_EQ(ListCursor(leftPane), leftView->cursor);
}

TEST_F(PaneKeys, RowsAreDrawnAgainAfterTheWindowIsResized) {
    StartWithFiles(3);
    Key("Down");
    Key("Insert");
    const LONG highlight = WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEBACKGROUND, 0);
    for (LONG width : {900, 500, 700}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(DriverSizeClient(mainFrame, width, 450));
        DriverRunUntilIdle();
        SWP list = PosOf(leftPane.list);
        EXPECT_EQ(DriverPixel(leftPane.list, list.cx / 2, RowY(leftPane, 1)), highlight);
        EXPECT_NE(DriverPixel(leftPane.list, list.cx / 2, RowY(leftPane, 2)), highlight);
    }
}

// ---------------------------------------------------------------------------
// The mouse

class PaneMouse : public PaneKeys {};

TEST_F(PaneMouse, ASweepGivesEveryRowPassedTheStateOfTheFirst) {
    StartWithFiles(10);
    const LONG x = 20;
    ASSERT_TRUE(DriverDrag(leftPane.list, x, RowY(leftPane, 2), x, RowY(leftPane, 5)));
    DriverRunUntilIdle();
    EXPECT_EQ(MarkedEntries(leftPane), (std::vector<LONG>{2, 3, 4, 5}));
    EXPECT_EQ(SelectedRows(leftPane), MarkedEntries(leftPane));
    EXPECT_EQ(leftView->markedFiles, 4);
    EXPECT_EQ(leftView->cursor, 5);
    EXPECT_FALSE(leftPane.sweepActive);

    // Starting on a marked row, the sweep unmarks.
    ASSERT_TRUE(DriverDrag(leftPane.list, x, RowY(leftPane, 4), x, RowY(leftPane, 3)));
    DriverRunUntilIdle();
    EXPECT_EQ(MarkedEntries(leftPane), (std::vector<LONG>{2, 5}));
}

TEST_F(PaneMouse, RowsScrolledIntoViewDuringASweepTakeItsState) {
    StartWithFiles(60);
    TwentyRowsWithRemainder(2);
    const LONG x = 20;
    ASSERT_TRUE(DriverMouseMove(leftPane.list, x, RowY(leftPane, 17)));
    ASSERT_TRUE(DriverButtonDown(leftPane.list, x, RowY(leftPane, 17)));
    DriverRunUntilIdle();
    ASSERT_TRUE(DriverMouseMove(leftPane.list, x, -15));  // below the list: it scrolls
    ASSERT_TRUE(RunUntil([] { return TopRow(leftPane) >= 8; })) << "the list did not scroll";
    ASSERT_TRUE(DriverButtonUp(leftPane.list, x, -15));
    DriverRunUntilIdle();
    LONG last = leftView->cursor;
    ASSERT_GE(last, 27);
    std::vector<LONG> expected;
    for (LONG i = 17; i <= last; ++i) expected.push_back(i);
    EXPECT_EQ(MarkedEntries(leftPane), expected);
    EXPECT_EQ(SelectedRows(leftPane), expected);
}

TEST_F(PaneMouse, AClickBelowTheLastRowMovesNothing) {
    StartWithFiles(2);
    Key("Down");
    ASSERT_TRUE(DriverClick(leftPane.list, 20, RowY(leftPane, 6)));
    DriverRunUntilIdle();
    EXPECT_EQ(leftView->cursor, 1);
    EXPECT_TRUE(MarkedEntries(leftPane).empty());
}

TEST_F(PaneMouse, TheWheelScrollsThreeRowsAndLeavesTheCursor) {
    StartWithFiles(60);
    TwentyRowsWithRemainder(2);
    Key("Down");
    ASSERT_TRUE(DriverWheel(leftPane.list, 20, RowY(leftPane, 3), -1));
    DriverRunUntilIdle();
    EXPECT_EQ(TopRow(leftPane), 3);
    EXPECT_EQ(leftView->cursor, 1);
    EXPECT_EQ(ListCursor(leftPane), 1);
}

TEST_F(PaneMouse, ClickingTheOtherPaneActivatesIt) {
    StartWithFiles(2);
    ASSERT_TRUE(DriverClick(rightPane.list, 20, RowY(rightPane, 0)));
    DriverRunUntilIdle();
    EXPECT_EQ(activePane, &rightPane);
    EXPECT_EQ(DriverFocus(), rightPane.list);
}

TEST_F(PaneMouse, ExtendedSelectionTakesCtrlClicksAndPlainClicks) {
    for (int i = 0; i < 5; ++i) driveC.write("EXT/F" + std::to_string(i) + ".TXT", "x");
    StartProgram({"/F", "C:\\EXT"});
    configRecord.extendedSelection = 1;
    PaneFillList(&leftPane);
    DriverRunUntilIdle();
    ASSERT_TRUE(DriverWindowStyle(leftPane.list) & LS_EXTENDEDSEL);
    ASSERT_TRUE(DriverClick(leftPane.list, 20, RowY(leftPane, 1)));
    DriverRunUntilIdle();
    ASSERT_TRUE(DriverKeyDown("Ctrl"));
    ASSERT_TRUE(DriverClick(leftPane.list, 20, RowY(leftPane, 3)));
    DriverRunUntilIdle();
    ASSERT_TRUE(DriverKeyUp("Ctrl"));
    DriverRunUntilIdle();
    EXPECT_EQ(MarkedEntries(leftPane), (std::vector<LONG>{1, 3}));
    EXPECT_EQ(leftView->cursor, 3);
    ASSERT_TRUE(DriverClick(leftPane.list, 20, RowY(leftPane, 2)));
    DriverRunUntilIdle();
    EXPECT_EQ(MarkedEntries(leftPane), (std::vector<LONG>{2}));
    EXPECT_EQ(leftView->markedFiles, 1);
    configRecord.extendedSelection = 0;
}

// Activating a pane sets the menu's view items by its mode and checks the
// item of its sort order.
class PaneActivation : public ProgramFixture {};

TEST_F(PaneActivation, MenuItemsFollowTheActivePane) {
    CONFIGRECORD stored{};
    stored.style = STYLE_SECOND;
    stored.windowLeft = 10;
    stored.windowBottom = 10;
    stored.windowRight = 610;
    stored.windowTop = 410;
    std::strcpy(stored.font, "8.Helv");
    std::strcpy(stored.leftPath, "C:\\");
    std::strcpy(stored.rightPath, "D:\\");
    setenv("PANTHEL_PROFILE", (profile.path() + "/user.ini").c_str(), 1);
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "The Panthel", "The Panthel", &stored, sizeof stored));
    StartProgram();
    rightView->sortOrder = SORT_BY_DATE;
    auto attr = [](USHORT id) {
        return SHORT1FROMMR(WinSendMsg(mainMenu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE),
                                       MPFROMSHORT(MIA_CHECKED | MIA_DISABLED)));
    };
    Key("Tab");
    ASSERT_EQ(activePane, &rightPane);
    EXPECT_TRUE(attr(802) & MIA_DISABLED);
    EXPECT_FALSE(attr(803) & MIA_DISABLED);
    EXPECT_TRUE(attr(806) & MIA_CHECKED);
    EXPECT_FALSE(attr(804) & MIA_CHECKED);
    Key("Tab");
    ASSERT_EQ(activePane, &leftPane);
    EXPECT_TRUE(attr(804) & MIA_CHECKED);
    EXPECT_FALSE(attr(806) & MIA_CHECKED);
}

// ---------------------------------------------------------------------------
// Quick search

class QuickSearch : public ProgramFixture {};

TEST_F(QuickSearch, ReadmeAndRecords) {
    for (const char* name : {"ALPHA", "README", "BETA", "RECORDS", "ZULU"})
        driveC.write(std::string("QS/") + name);
    StartProgram({"/F", "C:\\QS"});
    ASSERT_EQ(RowTexts(leftPane),
              (std::vector<std::string>{"..", "ALPHA", "BETA", "README", "RECORDS", "ZULU"}));
    Type("re");
    EXPECT_TRUE(leftPane.quickSearchActive);
    EXPECT_STREQ(leftPane.quickSearchText, "re");
    EXPECT_EQ(leftView->cursor, 3);
    ASSERT_NE(leftPane.quickSearchPopup, NULLHANDLE);
    EXPECT_EQ(DriverWindowText(leftPane.quickSearchPopup), "Search:  re");
    Key("Down");
    EXPECT_EQ(leftView->cursor, 4);
    Key("Down");  // not round from the bottom to the top
    EXPECT_EQ(leftView->cursor, 4);
    Key("Up");
    EXPECT_EQ(leftView->cursor, 3);
    Key("Up");  // the first match stays
    EXPECT_EQ(leftView->cursor, 3);

    Type("x");  // matches nothing: dropped
    EXPECT_STREQ(leftPane.quickSearchText, "re");
    EXPECT_EQ(leftView->cursor, 3);
    Key("Backspace");
    EXPECT_STREQ(leftPane.quickSearchText, "r");
    EXPECT_EQ(leftView->cursor, 3);
    EXPECT_TRUE(MarkedEntries(leftPane).empty());

    Key("Esc");
    EXPECT_FALSE(leftPane.quickSearchActive);
    EXPECT_EQ(leftPane.quickSearchPopup, NULLHANDLE);
}

TEST_F(QuickSearch, StartsAtTheCursorRowAndEnterOpensOnlyADirectory) {
    for (const char* name : {"RA", "RB", "RC"}) driveC.write(std::string("QS/") + name);
    driveC.mkdir("QS/RDIR");
    StartProgram({"/F", "C:\\QS"});
    ASSERT_EQ(RowTexts(leftPane), (std::vector<std::string>{"..", "RDIR", "RA", "RB", "RC"}));
    PaneSetCursor(leftPane.list, 3, &leftPane);
    Type("r");
    EXPECT_EQ(leftView->cursor, 3);  // the cursor row itself matches
    Key("Enter");                    // on a file: only ends the search
    EXPECT_FALSE(leftPane.quickSearchActive);
    EXPECT_STREQ(leftView->path, "C:\\QS");
    Type("rd");
    EXPECT_EQ(leftView->cursor, 1);
    Key("Enter");
    EXPECT_STREQ(leftView->path, "C:\\QS\\RDIR");
}

// ---------------------------------------------------------------------------
// A tree pane drives the other pane

class TreeFollow : public ProgramFixture {};

TEST_F(TreeFollow, TheOtherPaneListsTheDirectoryTheSelectionRestsOn) {
    driveC.write("AAA/one.txt");
    driveC.write("BBB/two.txt");
    driveC.write("CCC/three.txt");
    StartProgram({"/F", "C:\\"});
    leftView->mode = VIEW_TREE;
    rightPane.summaryMode = 1;
    ReadDirView(leftView);
    PaneFillList(&leftPane);
    std::strcpy(rightView->path, "C:\\");
    DriverRunUntilIdle();
    ASSERT_GE(tree.count, 4);
    std::vector<std::string> rows = RowTexts(leftPane);
    const LONG bbb = static_cast<LONG>(std::find(rows.begin(), rows.end(), "BBB") - rows.begin());
    ASSERT_GE(bbb, 2) << "BBB is not in the tree";
    PaneSetCursor(leftPane.list, bbb - 2, &leftPane);
    WinStopTimer(anchorBlock, leftPane.client, TREE_FOLLOW_TIMER);
    DriverRunUntilIdle();
    std::strcpy(rightView->path, "C:\\");

    const auto pressed = std::chrono::steady_clock::now();
    DriverKey("Down");
    DriverKey("Down");
    DriverRunUntilIdle();
    EXPECT_EQ(tree.cursor, bbb);
    if (std::chrono::steady_clock::now() - pressed < std::chrono::milliseconds(500)) {
        EXPECT_STREQ(rightView->path, "C:\\") << "the other pane followed before the selection rested";
    }
    ASSERT_TRUE(RunUntil([] { return std::strcmp(rightView->path, "C:\\BBB") == 0; }))
        << "the other pane did not follow";
    EXPECT_EQ(RowTexts(rightPane), (std::vector<std::string>{"..", "two.txt"}));
    EXPECT_STREQ(leftView->path, "C:\\BBB");
    // Once: the timer is stopped, so the other pane is not read again
    // (a change by another program is followed, and only once).
    std::string out;
    ASSERT_TRUE(DriverRunScriptText("sleep 800\n", out));
    EXPECT_FALSE(WinStopTimer(anchorBlock, leftPane.client, TREE_FOLLOW_TIMER)) << "the timer still runs";
    driveC.write("BBB/later.txt");
    ASSERT_TRUE(RunUntil([] { return RowTexts(rightPane).size() == 3; }))
        << "an outside change was not followed";
    EXPECT_EQ(RowTexts(rightPane), (std::vector<std::string>{"..", "later.txt", "two.txt"}));
}

// The process's current directory is the tree cursor's at once, before the
// other pane follows: a name typed into a dialog that names the tree's
// directory (Make Directory, a typed Copy or Delete) is taken from there.
TEST_F(TreeFollow, TheCurrentDirectoryIsTheTreeCursorsAtOnce) {
    driveC.mkdir("AAA");
    driveC.mkdir("BBB");
    StartProgram({"/F", "C:\\"});
    leftView->mode = VIEW_TREE;
    rightPane.summaryMode = 1;
    ReadDirView(leftView);
    PaneFillList(&leftPane);
    DriverRunUntilIdle();
    std::vector<std::string> rows = RowTexts(leftPane);
    const LONG bbb = static_cast<LONG>(std::find(rows.begin(), rows.end(), "BBB") - rows.begin());
    ASSERT_GE(bbb, 1) << "BBB is not in the tree";
    PaneSetCursor(leftPane.list, bbb - 1, &leftPane);
    WinStopTimer(anchorBlock, leftPane.client, TREE_FOLLOW_TIMER);
    DriverRunUntilIdle();
    DriverKey("Down");
    WinStopTimer(anchorBlock, leftPane.client, TREE_FOLLOW_TIMER);  // the other pane does not follow
    DriverRunUntilIdle();
    ASSERT_EQ(tree.cursor, bbb) << rows.size();
    char dir[300] = "";
    ULONG cb = sizeof dir, disk = 0, map = 0;
    DosQueryCurrentDisk(&disk, &map);
    DosQueryCurrentDir(0, reinterpret_cast<PBYTE>(dir), &cb);
    EXPECT_EQ(disk, 3u);
    EXPECT_STREQ(dir, "BBB");
    EXPECT_STREQ(leftView->path, "C:\\BBB");
}

TEST_F(TreeFollow, TreeKeysMoveTheTreeCursorAndMarkNothing) {
    for (const char* d : {"A1", "A2", "A3", "A4", "A5"}) driveC.mkdir(d);
    StartProgram({"/F", "C:\\"});
    leftView->mode = VIEW_TREE;
    rightPane.summaryMode = 1;
    ReadDirView(leftView);
    PaneFillList(&leftPane);
    DriverRunUntilIdle();
    ASSERT_EQ(tree.count, 6);
    EXPECT_FALSE(DriverWindowStyle(leftPane.list) & (LS_MULTIPLESEL | LS_EXTENDEDSEL));
    PaneSetCursor(leftPane.list, 0, &leftPane);
    DriverRunUntilIdle();
    struct Case {
        const char* key;
        LONG to;
    };
    for (const Case& c : {Case{"Down", 1}, Case{"Down", 2}, Case{"Insert", 2}, Case{"End", 5}, Case{"Up", 4},
                          Case{"Home", 0}, Case{"PageDown", 5}, Case{"Ctrl+Slash", 5}}) {
        SCOPED_TRACE(c.key);
        Key(c.key);
        EXPECT_EQ(tree.cursor, c.to);
        EXPECT_EQ(SelectedRows(leftPane), (std::vector<LONG>{c.to}));
    }
    char path[DIRVIEW_PATH_BYTES];
    TreePathOf(path);
    EXPECT_STREQ(leftView->path, path);
    EXPECT_EQ(leftView->markedFiles + leftView->markedDirs, 0);
}

// ---------------------------------------------------------------------------
// The drive boxes

class DriveBox : public ProgramFixture {
protected:
    static std::vector<std::string> Items(HWND box) {
        std::vector<std::string> items;
        LONG n = static_cast<LONG>(LONGFROMMR(WinSendMsg(box, LM_QUERYITEMCOUNT, nullptr, nullptr)));
        for (LONG i = 0; i < n; ++i) {
            char text[300] = "";
            WinSendMsg(box, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), sizeof text),
                       MPFROMP(text));
            items.emplace_back(text);
        }
        return items;
    }
    static LONG Selected(HWND box) {
        return static_cast<SHORT>(SHORT1FROMMR(
            WinSendMsg(box, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), nullptr)));
    }
};

TEST_F(DriveBox, ListsDrivesWithTheirDirectoriesAndAnExcludedDriveAsItsRoot) {
    driveC.mkdir("WORK");
    driveD.mkdir("DATA");
    StartProgram({"/F", "C:\\WORK", "/XD"});
    DosSetCurrentDir("D:\\DATA");
    RebuildDriveBox(&leftPane);
    EXPECT_EQ(Items(leftPane.driveBox), (std::vector<std::string>{"C:\\WORK", "D:\\"}));
    EXPECT_EQ(Selected(leftPane.driveBox), 0);
}

TEST_F(DriveBox, ChoosingADriveReadsItAndLeavingWithEscShowsThePanesDrive) {
    driveD.write("DATA/d.txt");
    StartProgram({"/F", "C:\\"});
    DosSetCurrentDir("D:\\DATA");
    DosSetCurrentDir("C:\\");
    DosSetDefaultDisk(3);
    WinSetFocus(HWND_DESKTOP, leftPane.driveBox);
    DriverRunUntilIdle();
    Key("Alt+Down");  // drops the list: the drives are probed and listed again
    EXPECT_EQ(Items(leftPane.driveBox), (std::vector<std::string>{"C:\\", "D:\\DATA"}));
    Key("Down");
    Key("Enter");
    EXPECT_STREQ(leftView->path, "D:\\DATA");
    EXPECT_EQ(RowTexts(leftPane), (std::vector<std::string>{"..", "d.txt"}));
    EXPECT_EQ(DriverFocus(), leftPane.list);
    ULONG disk = 0, map = 0;
    DosQueryCurrentDisk(&disk, &map);
    EXPECT_EQ(disk, 4u);

    // Moving in the closed box and leaving it with Esc chooses nothing.
    WinSetFocus(HWND_DESKTOP, leftPane.driveBox);
    DriverRunUntilIdle();
    Key("Up");
    EXPECT_STREQ(leftView->path, "D:\\DATA");
    Key("Esc");
    EXPECT_EQ(Selected(leftPane.driveBox), 1);
    EXPECT_EQ(DriverFocus(), leftPane.list);
}

TEST_F(DriveBox, ChoosingADriveInATreePaneUpdatesTheFilePaneBesideIt) {
    driveC.mkdir("CDIR");
    driveD.write("DDIR/x.txt");
    StartProgram({"/F", "C:\\"});
    leftView->mode = VIEW_TREE;
    rightPane.summaryMode = 1;
    ReadDirView(leftView);
    PaneFillList(&leftPane);
    DriverRunUntilIdle();
    DosSetCurrentDir("D:\\DDIR");
    DosSetDefaultDisk(3);
    WinSetFocus(HWND_DESKTOP, leftPane.driveBox);
    DriverRunUntilIdle();
    Key("Alt+Down");
    Key("Down");
    Key("Enter");
    EXPECT_EQ(leftView->path[0], 'D');
    char treePath[DIRVIEW_PATH_BYTES];
    TreePathOf(treePath);
    EXPECT_STREQ(rightView->path, treePath);
    EXPECT_EQ(rightView->path[0], 'D');
}

// ---------------------------------------------------------------------------
// The driver's commands for the interface, on the running program

class DriverCommands : public ProgramFixture {};

TEST_F(DriverCommands, CommandMenuWindowsFocusStatusAndSize) {
    driveC.write("WORK/a.txt", "abc");
    StartProgram({"/F", "C:\\WORK"});
    CommandsHeldBack held(mainClient);  // 402 would open the font dialog
    DriverRecordMessages({mainClient});
    WinSendMsg(mainMenu, MM_SETITEMATTR, MPFROM2SHORT(205, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    std::string out;
    ASSERT_TRUE(DriverRunScriptText(
        "command 402\ncommand 205\nmenu 213\nmenu 205\nmenu 9999\nwindows\nfocus\nsize 640 360\nstatus\n",
        out));
    std::vector<std::pair<USHORT, USHORT>> commands;
    for (const DRIVERMSG& m : DriverTakeMessages())
        if (m.msg == WM_COMMAND) commands.emplace_back(SHORT1FROMMP(m.mp1), SHORT1FROMMP(m.mp2));
    DriverStopRecording();
    EXPECT_EQ(commands, (std::vector<std::pair<USHORT, USHORT>>{{402, CMDSRC_MENU}}));
    char list[16];
    WinQueryClassName(leftPane.list, sizeof list, list);
    const std::string expected =
        "ERROR disabled command 205\n"
        "MENU 213 checked=0 disabled=0 text=\"E~xit\"\n"
        "MENU 205 checked=0 disabled=1 text=\"~Delete\tF8\"\n"
        "ERROR no menu item 9999\n"
        "WINDOW " +
        std::to_string(static_cast<unsigned long>(mainFrame)) +
        " 1 visible=1 \"The Panthel\"\n"
        "FOCUS 257 " +
        std::string(list) + "\n";
    EXPECT_EQ(out.substr(0, expected.size()), expected) << out;
    EXPECT_NE(out.find("STATUS left drivebox=\"C:\\WORK\" status=\""), std::string::npos) << out;
    EXPECT_NE(out.find("\nSTATUS right drivebox=\""), std::string::npos) << out;
    SWP client = PosOf(mainClient);
    EXPECT_EQ(client.cx, 640);
    EXPECT_EQ(client.cy, 360);
}

// Function keys in a pane reach the main client as the accelerators'
// commands; a function-key button sends its id and leaves the focus in the
// pane.
TEST_F(DriverCommands, FunctionKeysAndButtonsReachTheMainClient) {
    driveC.write("WORK/a.txt", "abc");
    StartProgram({"/F", "C:\\WORK"});
    CommandsHeldBack held(mainClient);
    DriverRecordMessages({mainClient});
    Key("F5");
    HWND copy = WinWindowFromID(mainClient, 902);
    ASSERT_NE(copy, NULLHANDLE);
    SWP button = PosOf(copy);
    ASSERT_TRUE(DriverClick(copy, button.cx / 2, button.cy / 2));
    DriverRunUntilIdle();
    std::vector<USHORT> commands;
    for (const DRIVERMSG& m : DriverTakeMessages())
        if (m.msg == WM_COMMAND) commands.push_back(SHORT1FROMMP(m.mp1));
    DriverStopRecording();
    EXPECT_EQ(commands, (std::vector<USHORT>{203, 902}));
    EXPECT_EQ(DriverFocus(), leftPane.list);
}

}  // namespace
