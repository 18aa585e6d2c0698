// The texts of a pane's lines: status and summary lines in both styles, the
// quick-search popup, the drive box with the filter's suffix, the drive
// information dialog, and the shortening of paths to a window's width.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "panes/paint_fixture.h"
#include "panes/pane_paint.h"
#include "panes/panes.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "testing/driver.h"

namespace {

using lists_test::ViewFixture;
using panetest::PaneWindow;

std::string TextOf(HWND hwnd) {
    return DriverWindowText(hwnd);
}

class StatusLines : public ::testing::Test {
protected:
    void SetUp() override {
        panetest::SetUp();
        view().pane = &pane;
        view().otherView = &other.view;
        other.view.otherView = &view();
        other.view.mode = VIEW_FILES;
        pane.dirview = &view();
        pane.otherPane = &otherPane;
        otherPane.dirview = &other.view;
        view().driveFree = 3000000000ull;
        other.view.driveFree = 20000000000000ull;
        std::strcpy(view().path, "C:\\");
    }
    void TearDown() override { configRecord.style = STYLE_FIRST; }
    DIRVIEW& view() { return fx.view; }
    // Marks the entries of the given names as the row painting does.
    void Mark(std::initializer_list<const char*> names) {
        for (LONG i = 0; i < view().count; ++i) {
            FILEENTRY* e = view().indexArray[i];
            for (const char* n : names) {
                if (std::strcmp(e->name, n) != 0) continue;
                e->marked = 1;
                if (EntryIsDirectory(e)) {
                    view().markedDirs++;
                } else {
                    view().markedFiles++;
                    view().markedBytes += EntryByteSize(e);
                }
            }
        }
    }
    ViewFixture fx;
    ViewFixture other;
    PANE pane{};
    PANE otherPane{};
};

// The status and summary lines for the marks, the styles and the other
// pane's mode.
TEST_F(StatusLines, BothStylesAndTheirCases) {
    struct Case {
        const char* what;
        USHORT style;
        LONG otherMode;
        std::initializer_list<const char*> marked;
        bool onlyDotDot;
        const char* status;
        const char* summary;
    };
    const Case cases[] = {
        {"nothing marked, first style", STYLE_FIRST, VIEW_FILES, {}, false, "3,000,000,000 bytes free", ""},
        {"nothing marked, other pane a tree",
         STYLE_FIRST,
         VIEW_TREE,
         {},
         false,
         " ",
         "12,347 bytes in 6 files"},
        {"nothing marked, second style", STYLE_SECOND, VIEW_FILES, {}, false, " ", "12,347 bytes in 6 files"},
        {"only .., second style", STYLE_SECOND, VIEW_FILES, {}, true, " ", "0 bytes in 1 file"},
        {"one file of one byte",
         STYLE_FIRST,
         VIEW_FILES,
         {"ONE"},
         false,
         "1 bytes in 1 file selected",
         "12,347 bytes in 6 files"},
        {"two dirs, first style",
         STYLE_FIRST,
         VIEW_FILES,
         {"D1", "D2"},
         false,
         "2 dirs selected",
         "12,347 bytes in 6 files"},
        {"two dirs, second style",
         STYLE_SECOND,
         VIEW_FILES,
         {"D1", "D2"},
         false,
         "",
         "0 bytes in 2 dirs selected"},
        {"files and a dir, second style",
         STYLE_SECOND,
         VIEW_FILES,
         {"ONE", "BIG", "TWO", "D1"},
         false,
         "",
         "12,347 bytes in 3 files and 1 dir selected"},
        {"files and a dir, first style",
         STYLE_FIRST,
         VIEW_FILES,
         {"ONE", "BIG", "TWO", "D1"},
         false,
         "3 files and 1 dir selected",
         "12,347 bytes in 6 files"},
        {"two files, first style",
         STYLE_FIRST,
         VIEW_FILES,
         {"BIG", "TWO"},
         false,
         "12,346 bytes in 2 files selected",
         "12,347 bytes in 6 files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fx.entries.clear();
        fx.names.clear();
        fx.view.markedFiles = fx.view.markedDirs = 0;
        fx.view.markedBytes = 0;
        fx.Dir("..");
        if (!c.onlyDotDot) {
            fx.Dir("D1");
            fx.Dir("D2");
            fx.File("ONE", 1);
            fx.File("BIG", 12345);
            fx.File("TWO", 1);
        }
        fx.view.totalBytes = c.onlyDotDot ? 0 : 12347;
        configRecord.style = c.style;
        other.view.mode = c.otherMode;
        Mark(c.marked);
        PaneWindow window(300, 3, &pane);
        PaneUpdateStatus(&pane);
        EXPECT_EQ(TextOf(pane.statusLine), c.status);
        EXPECT_EQ(TextOf(pane.summaryLine), c.summary);
    }
}

// A tree pane's status line shows the free space of the other pane's drive
// in the first style, whole at 20 terabytes; in the second style nothing
// changes.
TEST_F(StatusLines, TreePane) {
    view().mode = VIEW_TREE;
    PaneWindow window(300, 3, &pane);
    WinSetWindowText(pane.statusLine, "before");
    configRecord.style = STYLE_SECOND;
    PaneUpdateStatus(&pane);
    EXPECT_EQ(TextOf(pane.statusLine), "before");
    configRecord.style = STYLE_FIRST;
    PaneUpdateStatus(&pane);
    EXPECT_EQ(TextOf(pane.statusLine), "20,000,000,000,000 bytes free");
    EXPECT_EQ(TextOf(pane.summaryLine), "");
}

// The status update after every row painting rewrites no line whose text
// stands already; a line whose text changes is rewritten once, and its
// picture is the text centred.
TEST_F(StatusLines, RepeatedUpdateRewritesNothing) {
    fx.Dir("..");
    fx.File("A", 10);
    fx.view.totalBytes = 10;
    PaneWindow window(300, 3, &pane);
    configRecord.style = STYLE_FIRST;
    other.view.mode = VIEW_TREE;
    PaneUpdateStatus(&pane);
    panetest::Run();
    DriverRecordMessages({pane.statusLine, pane.summaryLine});
    PaneUpdateStatus(&pane);
    PaneUpdateStatus(&pane);
    panetest::Run();
    std::vector<DRIVERMSG> msgs = DriverTakeMessages();
    EXPECT_TRUE(DriverMessagesOf(msgs, pane.statusLine, {WM_SETWINDOWPARAMS, WM_PAINT}).empty());
    EXPECT_TRUE(DriverMessagesOf(msgs, pane.summaryLine, {WM_SETWINDOWPARAMS, WM_PAINT}).empty());
    Mark({"A"});
    PaneUpdateStatus(&pane);
    PaneUpdateStatus(&pane);
    panetest::Run();
    msgs = DriverTakeMessages();
    DriverStopRecording();
    EXPECT_EQ(DriverMessagesOf(msgs, pane.statusLine, {WM_SETWINDOWPARAMS}).size(), 1u);
    EXPECT_TRUE(DriverMessagesOf(msgs, pane.summaryLine, {WM_SETWINDOWPARAMS}).empty());
    EXPECT_EQ(TextOf(pane.statusLine), "10 bytes in 1 file selected");
    // PaintTextLine: the line's own colours, the text in the middle.
    SWP pos = DriverWindowPos(pane.statusLine);
    const LONG back = panetest::SysRgb(SYSCLR_ENTRYFIELD);
    EXPECT_EQ(DriverPixel(pane.statusLine, 1, 1), back);
    bool inkLeft = false, inkMiddle = false;
    for (LONG x = 0; x < pos.cx; ++x)
        for (LONG y = 0; y < pos.cy; ++y) {
            if (DriverPixel(pane.statusLine, x, y) == back) continue;
            if (x < pos.cx / 5) inkLeft = true;
            if (x > pos.cx / 2 - 10 && x < pos.cx / 2 + 10) inkMiddle = true;
        }
    EXPECT_FALSE(inkLeft);
    EXPECT_TRUE(inkMiddle);
}

// While a quick search runs only its popup changes; when it ends the popup
// goes.
TEST_F(StatusLines, QuickSearchPopup) {
    fx.Dir("..");
    PaneWindow window(300, 3, &pane);
    pane.quickSearchPopup = WinCreateWindow(pane.client, WC_STATIC, "", WS_VISIBLE | SS_TEXT, 0, 0, 100, 16,
                                            pane.client, HWND_TOP, LEFT_PANE_ID + 5, nullptr, nullptr);
    HWND popup = pane.quickSearchPopup;
    WinSetWindowText(pane.statusLine, "before");
    pane.quickSearchActive = 1;
    std::strcpy(pane.quickSearchText, "REA");
    PaneUpdateStatus(&pane);
    EXPECT_EQ(TextOf(popup), "Search:  REA");
    EXPECT_EQ(TextOf(pane.statusLine), "before");
    pane.quickSearchActive = 0;
    PaneUpdateStatus(&pane);
    EXPECT_EQ(pane.quickSearchPopup, NULLHANDLE);
    EXPECT_FALSE(WinIsWindow(anchorBlock, popup));
    EXPECT_EQ(TextOf(pane.statusLine), "3,000,000,000 bytes free");
}

// The drive box shows the path with the filter's suffix; a tree pane shows
// the filter of the list beside it; the other pane's drive box keeps the
// path for the drive unless that is the entry it shows.
TEST_F(StatusLines, DriveBoxPathAndFilter) {
    struct Case {
        const char* path;
        LONG filterMode;
        const char* filterText;
        LONG mode;  // of the pane itself
        const char* shown;
    };
    const Case cases[] = {
        {"C:\\", FILTER_PATTERN, "*.TXT", VIEW_FILES, "C:\\*.TXT"},
        {"C:\\DOC", FILTER_PATTERN, "*.TXT", VIEW_FILES, "C:\\DOC\\*.TXT"},
        {"C:\\DOC", FILTER_PROGRAMS, "*.*", VIEW_FILES, "C:\\DOC<Programs>"},
        {"C:\\DOC", FILTER_ALL, "*.TXT", VIEW_FILES, "C:\\DOC"},
        {"D:\\WORK", FILTER_PATTERN, "*.C", VIEW_TREE, "D:\\WORK\\*.C"},
    };
    PaneWindow window(300, 3, &pane);
    PaneWindow otherWindow(300, 3, &otherPane);
    HWND box = window.AddDriveBox({"A:\\", "C:\\", "D:\\"}, 300);
    HWND otherBox = otherWindow.AddDriveBox({"A:\\", "C:\\", "D:\\"}, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        view().mode = c.mode;
        DIRVIEW& filtered = c.mode == VIEW_TREE ? other.view : view();
        filtered.filterMode = c.filterMode;
        std::strcpy(filtered.filterText, c.filterText);
        if (c.mode == VIEW_TREE) view().filterMode = FILTER_ALL;  // its own filter does not count
        PaneShowPath(&pane, c.path);
        EXPECT_EQ(TextOf(box), c.shown);
        LONG selected = SHORT1FROMMR(WinSendMsg(box, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID));
        char item[64] = "";
        WinSendMsg(box, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(selected), sizeof item),
                   MPFROMP(item));
        EXPECT_EQ(std::string(item), c.shown);
        EXPECT_EQ(item[0], c.path[0]);
        // The other drive box, which shows A:, now keeps the path for its drive.
        WinSendMsg(otherBox, LM_QUERYITEMTEXT, MPFROM2SHORT(c.path[0] == 'C' ? 1 : 2, sizeof item),
                   MPFROMP(item));
        EXPECT_EQ(std::string(item), c.path);
    }
    // The other drive box's own entry is left alone.
    WinSendMsg(otherBox, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    view().mode = VIEW_FILES;
    PaneShowPath(&pane, "C:\\ELSEWHERE");
    char item[64] = "";
    WinSendMsg(otherBox, LM_QUERYITEMTEXT, MPFROM2SHORT(1, sizeof item), MPFROMP(item));
    EXPECT_STREQ(item, "C:\\DOC");
}

// The seven lines of the information dialog, whole 64-bit figures; a tree
// pane counts the files of the list beside it.
TEST_F(StatusLines, InformationLines) {
    fx.Dir("..");
    fx.File("A", 5);
    fx.view.totalBytes = 5;
    other.Dir("..");
    other.File("X", 1);
    other.File("Y", 2);
    other.view.totalBytes = 3;
    std::strcpy(view().path, "C:\\PROJECTS\\PANTHEL");
    std::strcpy(view().volumeLabel, "WORKDISK");
    std::strcpy(view().fileSystem, "HPFS");
    view().driveTotal = 20000000000000ull;
    view().driveUsed = 20000000000000ull - 3000000000ull;
    HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, NULLHANDLE, DLG_INFORMATION, nullptr);
    ASSERT_NE(dlg, NULLHANDLE);
    auto line = [&](USHORT id) { return TextOf(WinWindowFromID(dlg, id)); };
    for (LONG mode : {VIEW_FILES, VIEW_TREE}) {
        view().mode = mode;
        InfoLinesUpdate(dlg, &view());
        EXPECT_EQ(line(IDC_INFO_LINE1), "Drive C: volume label WORKDISK");
        EXPECT_EQ(line(IDC_INFO_LINE2), "File system type: HPFS");
        EXPECT_EQ(line(IDC_INFO_LINE3), "20,000,000,000,000 total bytes");
        EXPECT_EQ(line(IDC_INFO_LINE4), "3,000,000,000 bytes free");
        EXPECT_EQ(line(IDC_INFO_LINE5), "19,997,000,000,000 bytes used");
        EXPECT_EQ(line(IDC_INFO_LINE6),
                  mode == VIEW_FILES ? "2 files use 5 bytes in" : "3 files use 3 bytes in");
        EXPECT_EQ(line(IDC_INFO_LINE7), "\\PROJECTS\\PANTHEL");
    }
    // The pane's status update refreshes an open dialog.
    pane.infoDialog = dlg;
    view().mode = VIEW_FILES;
    fx.File("B", 7);
    fx.view.totalBytes = 12;
    PaneUpdateStatus(&pane);
    EXPECT_EQ(line(IDC_INFO_LINE6), "3 files use 12 bytes in");
    // A path too wide for the line: its tail behind "\...".
    std::strcpy(view().path, ("C:\\" + std::string(30, 'D') + "\\" + std::string(40, 'E') + "\\END").c_str());
    InfoLinesUpdate(dlg, &view());
    std::string shown = line(IDC_INFO_LINE7);
    EXPECT_EQ(shown.substr(0, 4), "\\...");
    EXPECT_EQ(shown.substr(shown.size() - 4), "\\END");
    pane.infoDialog = NULLHANDLE;
    WinDestroyWindow(dlg);
}

// ---------------------------------------------------------------------------
// FitPath

class FitPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        panetest::SetUp();
        window = std::make_unique<PaneWindow>(300, 1, &pane);
        line = WinCreateWindow(pane.client, WC_STATIC, "", WS_VISIBLE | SS_TEXT, 0, 0, 100, 16, pane.client,
                               HWND_TOP, 999, nullptr, nullptr);
    }
    // x of every character and of the end, from the text's start.
    std::vector<LONG> Positions(const std::string& text) {
        HPS hps = WinGetPS(line);
        std::vector<POINTL> p(text.size() + 1);
        GpiQueryCharStringPos(hps, 0, static_cast<LONG>(text.size()), text.c_str(), nullptr, p.data());
        WinReleasePS(hps);
        std::vector<LONG> x;
        for (const POINTL& q : p) x.push_back(q.x - p[0].x);
        return x;
    }
    std::string Fit(const std::string& path, LONG width) {
        WinSetWindowPos(line, HWND_TOP, 0, 0, width, 16, SWP_SIZE);
        std::vector<char> dest(path.size() + FIT_PATH_GROWTH + 1, '#');
        FitPath(line, path.c_str(), dest.data());
        return dest.data();
    }
    PANE pane{};
    std::unique_ptr<PaneWindow> window;
    HWND line = NULLHANDLE;
};

// Whole within the width minus 25 pixels; one pixel narrower, "C:\..." and
// the longest tail that fits with seven first characters' room, the
// character that overflowed included.
TEST_F(FitPathTest, OnePixelEitherSideOfTheLimit) {
    const std::string path = "C:\\PROGRAMS\\A LONGER DIRECTORY NAME\\ANOTHER ONE\\FILE NAME.TXT";
    std::vector<LONG> x = Positions(path);
    const LONG whole = x.back();
    EXPECT_EQ(Fit(path, whole + 25), path);
    const LONG W = whole + 24;
    std::string fitted = Fit(path, W);
    ASSERT_EQ(fitted.substr(0, 6), "C:\\...");
    std::string tail = fitted.substr(6);
    ASSERT_LT(tail.size(), path.size() - 2);
    const size_t k = path.size() - tail.size();
    EXPECT_EQ(path.substr(k), tail);
    const LONG room = 7 * x[1];
    EXPECT_GT(room + (whole - x[k]), W) << "the tail's first character overflowed";
    EXPECT_LE(room + (whole - x[k + 1]), W) << "the rest of the tail fitted";
    // Narrower windows keep shorter tails.
    std::string narrower = Fit(path, W / 2);
    EXPECT_EQ(narrower.substr(0, 6), "C:\\...");
    EXPECT_LT(narrower.size(), fitted.size());
}

TEST_F(FitPathTest, EdgeCases) {
    // In place: the destination may be the path's own buffer.
    char buffer[264];
    std::strcpy(buffer, "C:\\ONE\\TWO\\THREE\\FOUR\\FIVE\\SIX\\SEVEN\\EIGHT\\NINE\\TEN");
    const std::string expected = Fit(buffer, 120);
    ASSERT_EQ(expected.substr(0, 6), "C:\\...");
    FitPath(line, buffer, buffer);
    EXPECT_EQ(std::string(buffer), expected);
    // A tail never starts inside a character of several bytes.
    std::string utf8 = "C:\\";
    for (int i = 0; i < 30; ++i) utf8 += "\xc3\x84\xc3\x96";  // ÄÖ
    std::string fitted = Fit(utf8, 100);
    ASSERT_EQ(fitted.substr(0, 6), "C:\\...");
    EXPECT_EQ(static_cast<unsigned char>(fitted[6]), 0xC3);
    // A window too narrow for anything: the prefix and the last character.
    EXPECT_EQ(Fit("C:\\ABCDEFGHIJ", 3), "C:\\...J");
    // Only just too wide: the short form may be longer than the path.
    std::vector<LONG> x = Positions("C:\\ABCDEFGHIJ");
    std::string near = Fit("C:\\ABCDEFGHIJ", x.back() + 24);
    EXPECT_EQ(near.substr(0, 6), "C:\\...");
    EXPECT_LE(near.size(), std::strlen("C:\\ABCDEFGHIJ") + FIT_PATH_GROWTH);
    // Texts of more than 255 characters are measured whole.
    std::string longPath = "C:\\" + std::string(300, 'x') + "\\LAST.TXT";
    fitted = Fit(longPath, 200);
    EXPECT_EQ(fitted.substr(0, 6), "C:\\...");
    EXPECT_EQ(fitted.substr(fitted.size() - 9), "\\LAST.TXT");
    // FitPathToItem without a dialog answers its buffer as it stood.
    PSZ shared = FitPathToItem(NULLHANDLE, "C:\\OTHER", 1);
    EXPECT_STREQ(FitPathToItem(NULLHANDLE, nullptr, 1), shared);
}

}  // namespace
