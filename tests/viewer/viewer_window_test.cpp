// The viewer window in the running program: opened on files of a temporary
// drive, driven with keys, menu commands, the scroll bar and the Find
// dialog, and read back through the driver's "viewer" command.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "records/records.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "support/program_fixture.h"
#include "testing/driver.h"
#include "viewer/viewer.h"

namespace {

using Lines = std::vector<std::string>;

// Drive C of the program the test runs.
panthel_test::TempDir* drive = nullptr;

struct SHOWN {
    std::string title;
    long long top = -1;
    Lines rows;
};

std::string RunScript(const std::string& script) {
    std::string out;
    EXPECT_TRUE(DriverRunScriptText(script, out)) << script;
    return out;
}

// What the driver's "viewer" command prints, taken apart.
SHOWN Shown() {
    std::string out = RunScript("viewer\n");
    SHOWN shown;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VIEWER \"", 0) == 0) {
            size_t close = line.rfind("\" top=");
            shown.title = line.substr(8, close - 8);
            shown.top = std::atoll(line.c_str() + close + 6);
        } else if (line.rfind("ROW ", 0) == 0) {
            size_t space = line.find(' ', 4);
            shown.rows.push_back(space == std::string::npos ? std::string() : line.substr(space + 1));
        }
    }
    return shown;
}

std::string Numbered(int count, const std::string& prefix = "line ") {
    std::string s;
    for (int i = 1; i <= count; i++) s += prefix + std::to_string(i) + "\r\n";
    return s;
}

Lines Numbers(int first, int last) {
    Lines lines;
    for (int i = first; i <= last; i++) lines.push_back("line " + std::to_string(i));
    return lines;
}

HWND Mle() {
    return WinWindowFromID(viewerRecord.hwnd, IDC_VIEWER_MLE);
}

LONG CursorLine() {
    HWND mle = Mle();
    LONG cursor = LONGFROMMR(WinSendMsg(mle, MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL), MPVOID));
    return LONGFROMMR(WinSendMsg(mle, MLM_LINEFROMCHAR, MPFROMLONG(cursor), MPVOID));
}

bool Checked(USHORT item) {
    HWND menu = WinWindowFromID(viewerRecord.hwnd, FID_MENU);
    return (SHORT1FROMMR(
                WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(item, TRUE), MPFROMSHORT(MIA_CHECKED))) &
            MIA_CHECKED) != 0;
}

void Command(USHORT id) {
    WinPostMsg(viewerRecord.hwnd, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    ASSERT_TRUE(DriverRunUntilIdle());
}

void Keys(const std::string& names) {
    std::istringstream in(names);
    std::string name;
    while (in >> name) ASSERT_TRUE(DriverKey(name)) << name;
    ASSERT_TRUE(DriverRunUntilIdle());
}

class ViewerWindow : public panthel_test::ProgramFixture {
protected:
    void SetUp() override {
        StartProgram();
        drive = &driveC;
        configRecord.viewerWordWrap = 0;
        viewerRecord.searchText[0] = 0;
    }
    void TearDown() override {
        if (viewerRecord.hwnd) WinSendMsg(viewerRecord.hwnd, WM_CLOSE, MPVOID, MPVOID);
        DriverRunUntilIdle();
        drive = nullptr;
        ProgramFixture::TearDown();
    }

    // Opens the viewer on a file of drive C and sizes its window so that
    // the surface has the rows asked for.
    static void View(const std::string& name, const std::string& data, LONG rows = 10) {
        drive->write(name, data);
        ViewFileShown(name, rows);
    }
    static void ViewFileShown(const std::string& name, LONG rows = 10) {
        OpenViewer(HWND_DESKTOP, ("C:\\" + name).c_str());
        ASSERT_TRUE(DriverRunUntilIdle());
        ASSERT_NE(viewerRecord.hwnd, NULLHANDLE);
        ResizeToRows(rows);
    }
    // Sizes the window for about that many rows while no file is shown.
    static void ResizeToRowsWithoutFile(LONG rows) {
        HWND mle = Mle();
        HPS hps = WinGetPS(mle);
        FONTMETRICS metrics;
        GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
        WinReleasePS(hps);
        SWP window, field;
        WinQueryWindowPos(viewerRecord.hwnd, &window);
        WinQueryWindowPos(mle, &field);
        LONG height = metrics.lMaxAscender + metrics.lMaxDescender;
        LONG cy = window.cy - field.cy + (rows + 2) * height + height / 2;
        WinSetWindowPos(viewerRecord.hwnd, NULLHANDLE, 0, 0, window.cx, cy, SWP_SIZE);
        ASSERT_TRUE(DriverRunUntilIdle());
    }
    // Grows or shrinks the window until the surface has that many rows.
    static void ResizeToRows(LONG rows) {
        for (int attempt = 0; attempt < 40 && viewFile.rows != rows; attempt++) {
            SWP swp;
            WinQueryWindowPos(viewerRecord.hwnd, &swp);
            LONG step = viewFile.rows < rows ? 8 : -8;
            if (std::abs(viewFile.rows - rows) > 3) step *= 4;
            WinSetWindowPos(viewerRecord.hwnd, NULLHANDLE, 0, 0, 640, swp.cy + step, SWP_SIZE);
            ASSERT_TRUE(DriverRunUntilIdle());
        }
        ASSERT_EQ(viewFile.rows, rows) << "the window could not be sized to that many rows";
    }
};

}  // namespace

// Opened as the program opens it, at the template's size: the menu bar
// covers none of the rows, so the first row shown is the file's first line.
TEST_F(ViewerWindow, TheFirstRowIsShownBelowTheMenuBar) {
    drive->write("notes.txt", Numbered(40));
    OpenViewer(HWND_DESKTOP, "C:\\notes.txt");
    ASSERT_TRUE(DriverRunUntilIdle());
    ASSERT_NE(viewerRecord.hwnd, NULLHANDLE);
    SWP mlePos, menuPos;
    WinQueryWindowPos(Mle(), &mlePos);
    WinQueryWindowPos(WinWindowFromID(viewerRecord.hwnd, FID_MENU), &menuPos);
    EXPECT_LE(mlePos.y + mlePos.cy, menuPos.y) << "the menu bar covers the MLE's first rows";
    EXPECT_EQ(LONGFROMMR(WinSendMsg(Mle(), MLM_QUERYFIRSTCHAR, MPVOID, MPVOID)), 0u);
    EXPECT_EQ(Shown().rows.front(), "line 1");
}

TEST_F(ViewerWindow, OpensOnAFileAndClosesWithEsc) {
    EXPECT_EQ(RunScript("viewer\n"), "ERROR no viewer\n");
    View("notes.txt", Numbered(30), 8);
    SHOWN shown = Shown();
    EXPECT_EQ(shown.title, "C:\\notes.txt");
    EXPECT_EQ(shown.top, 0);
    EXPECT_EQ(shown.rows, Numbers(1, 8));
    EXPECT_EQ(viewerRecord.inUse, 1);
    EXPECT_EQ(ViewerRecordOf(viewerRecord.hwnd), 0);
    EXPECT_EQ(ViewerRecordOf(mainFrame), -1);
    EXPECT_EQ(DriverFocus(), Mle());
    EXPECT_FALSE(Checked(IDM_VIEWER_WRAP));
    // Enter and the main window's keys of the viewer's table change nothing.
    Keys("Enter Ctrl+R F8");
    EXPECT_EQ(viewerRecord.inUse, 1);
    EXPECT_EQ(Shown().rows, Numbers(1, 8));

    Keys("Esc");
    EXPECT_EQ(viewerRecord.inUse, 0);
    EXPECT_EQ(viewerRecord.hwnd, NULLHANDLE);
    EXPECT_EQ(viewFile.open, 0);
    EXPECT_EQ(RunScript("viewer\n"), "ERROR no viewer\n");
}

// Also when the main window was brought over it meanwhile: the viewer
// comes back to the front, active, with the second file.
TEST_F(ViewerWindow, ASecondFileReplacesTheFirstInTheSameWindow) {
    View("first.txt", "first file\n", 5);
    HWND window = viewerRecord.hwnd;
    WinSetWindowPos(mainFrame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_ACTIVATE);
    ASSERT_TRUE(DriverRunUntilIdle());
    ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), mainFrame);
    drive->write("second.txt", "second file\nmore\n");
    OpenViewer(HWND_DESKTOP, "C:\\second.txt");
    ASSERT_TRUE(DriverRunUntilIdle());
    EXPECT_EQ(viewerRecord.hwnd, window);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), window);
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), window);
    SHOWN shown = Shown();
    EXPECT_EQ(shown.title, "C:\\second.txt");
    EXPECT_EQ(shown.rows[0], "second file");
    EXPECT_EQ(shown.rows[1], "more");
}

TEST_F(ViewerWindow, KeysMoveThroughTheWholeFile) {
    View("keys.txt", Numbered(100), 10);
    // Up and Down scroll only from the first and the last row.
    Keys("Down Down");
    EXPECT_EQ(CursorLine(), 2);
    EXPECT_EQ(Shown().rows, Numbers(1, 10));
    Keys("Down Down Down Down Down Down Down");
    EXPECT_EQ(CursorLine(), 9);
    EXPECT_EQ(Shown().rows, Numbers(1, 10));
    Keys("Down");
    EXPECT_EQ(CursorLine(), 9);
    EXPECT_EQ(Shown().rows, Numbers(2, 11));
    Keys("Up Up Up Up Up Up Up Up Up");
    EXPECT_EQ(CursorLine(), 0);
    EXPECT_EQ(Shown().rows, Numbers(2, 11));
    Keys("Up");
    EXPECT_EQ(CursorLine(), 0);
    EXPECT_EQ(Shown().rows, Numbers(1, 10));
    Keys("Up");
    EXPECT_EQ(Shown().rows, Numbers(1, 10));

    struct Step {
        const char* keys;
        int first;  // the line shown on row 1 afterwards
    };
    const Step steps[] = {
        {"PageDown", 9}, {"PageDown", 17},   {"PageUp", 9}, {"Ctrl+PageDown", 91}, {"PageDown", 91},
        {"PageUp", 83},  {"Ctrl+PageUp", 1}, {"End", 91},   {"Home", 1},           {"Space", 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.keys);
        Keys(s.keys);
        EXPECT_EQ(Shown().rows, Numbers(s.first, s.first + 9));
    }
    Keys("End");
    LONG end = LONGFROMMR(WinSendMsg(Mle(), MLM_QUERYTEXTLENGTH, MPVOID, MPVOID));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(Mle(), MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL), MPVOID)), end);
}

// The scroll bar shows the position in the file, on a scale that keeps its
// range below 1000 whatever the file's size; dropping the slider shows the
// file from the offset it stands for, not from a line start.
TEST_F(ViewerWindow, TheSliderStandsForTheWholeFile) {
    struct Case {
        const char* name;
        long long size;
        SHORT last;  // of the slider's range
        SHORT drop;
        long long top;
    };
    const Case cases[] = {
        {"5,000,000 bytes", 5000000, 500, 250, 2500000},
        {"6 GiB", 6LL << 30, 644, 322, 3221225472LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string host = *drive / "big.dat";
        int fd = ::open(host.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, c.size), 0);
        std::string text;
        for (int i = 0; i < 40; i++) text += "row " + std::to_string(i) + "\n";
        ASSERT_EQ(::pwrite(fd, text.data(), text.size(), 0), ssize_t(text.size()));
        ASSERT_EQ(::pwrite(fd, text.data(), text.size(), c.size - static_cast<long long>(text.size())),
                  ssize_t(text.size()));
        ::close(fd);
        ViewFileShown("big.dat", 6);
        HWND bar = WinWindowFromID(Mle(), MLE_VSCROLL_ID);
        MRESULT range = WinSendMsg(bar, SBM_QUERYRANGE, MPVOID, MPVOID);
        EXPECT_EQ(SHORT1FROMMR(range), 0);
        EXPECT_EQ(SHORT2FROMMR(range), c.last);
        EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, MPVOID, MPVOID)), 0);

        // The thumb is a small part of the track, so the mouse can carry it:
        // taken at its middle just below the upper arrow (the smallest thumb
        // is 8 pixels long) and dropped at the middle of the bar, it stands
        // for the middle of the file.
        SWP place = DriverWindowPos(bar);
        const LONG arrow = std::min(place.cx, place.cy / 2);
        ASSERT_TRUE(DriverDrag(bar, place.cx / 2, place.cy - 1 - arrow - 4, place.cx / 2,
                               place.cy - 1 - place.cy / 2));
        ASSERT_TRUE(DriverRunUntilIdle());
        const SHORT dropped = SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, MPVOID, MPVOID));
        EXPECT_NEAR(dropped, c.drop, c.last / 50) << "the thumb could not be dragged to the middle";
        EXPECT_EQ(Shown().top, c.size * dropped / c.last);

        WinSendMsg(Mle(), WM_VSCROLL, MPFROMSHORT(MLE_VSCROLL_ID), MPFROM2SHORT(c.drop, SB_SLIDERPOSITION));
        ASSERT_TRUE(DriverRunUntilIdle());
        EXPECT_EQ(Shown().top, c.top);
        EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, MPVOID, MPVOID)), c.drop);

        WinSendMsg(Mle(), WM_VSCROLL, MPFROMSHORT(MLE_VSCROLL_ID), MPFROM2SHORT(c.last, SB_SLIDERPOSITION));
        ASSERT_TRUE(DriverRunUntilIdle());
        EXPECT_EQ(Shown().rows, (Lines{"row 34", "row 35", "row 36", "row 37", "row 38", "row 39"}));
        EXPECT_EQ(viewFile.bottom, c.size);

        // Line and page actions of the scroll bar move the file.
        WinSendMsg(Mle(), WM_VSCROLL, MPFROMSHORT(MLE_VSCROLL_ID), MPFROM2SHORT(0, SB_LINEUP));
        ASSERT_TRUE(DriverRunUntilIdle());
        EXPECT_EQ(Shown().rows[0], "row 33");
        WinSendMsg(Mle(), WM_VSCROLL, MPFROMSHORT(MLE_VSCROLL_ID), MPFROM2SHORT(0, SB_PAGEUP));
        ASSERT_TRUE(DriverRunUntilIdle());
        EXPECT_EQ(Shown().rows[0], "row 29");
        Keys("Esc");
    }
}

TEST_F(ViewerWindow, FindAndFindNext) {
    std::string data = "alpha\nbeta\ngamma NEEDLE\ndelta\nepsilon needle two\nzeta\n" + Numbered(20);
    View("find.txt", data, 5);
    // Find Next before any Find, and Find with an empty entry, do nothing.
    Keys("F3");
    EXPECT_EQ(Shown().top, 0);
    std::string out = RunScript("key F7\ndialog\nbutton 1\nwait\ndialog\n");
    EXPECT_EQ(out, "DIALOG 8060 Find\nDIALOG 8300 C:\\find.txt\n");
    EXPECT_EQ(Shown().top, 0);

    out = RunScript("key F7\ntype needle\nbutton 1\nwait\ndialog\n");
    EXPECT_EQ(out, "DIALOG 8300 C:\\find.txt\n");
    EXPECT_STREQ(viewerRecord.searchText, "needle");
    SHOWN shown = Shown();
    EXPECT_EQ(shown.rows[0], "gamma NEEDLE");
    EXPECT_EQ(shown.top, 11);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(Mle(), MLM_QUERYSEL, MPFROMLONG(MLFQS_MINSEL), MPVOID)), 6);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(Mle(), MLM_QUERYSEL, MPFROMLONG(MLFQS_MAXSEL), MPVOID)), 12);

    Keys("Shift+F7");
    EXPECT_EQ(Shown().rows[0], "epsilon needle two");
    // The next Find dialog shows the text, all of it selected: typing
    // replaces it. Nothing further down: "String not found.".
    out = RunScript("key F3\nwait\ndialog\ntext " + std::to_string(IDC_BOX_TEXT) +
                    "\nkey Enter\nwait\ndialog\n");
    EXPECT_EQ(out, "DIALOG 100 Error\nTEXT " + std::to_string(IDC_BOX_TEXT) +
                       ": String not found.\nDIALOG 8300 C:\\find.txt\n");
    EXPECT_EQ(Shown().rows[0], "epsilon needle two");
    Keys("Ctrl+PageUp");
    RunScript("key F7\ntype BETA\nbutton 1\nwait\n");
    EXPECT_EQ(Shown().rows[0], "beta");
    EXPECT_STREQ(viewerRecord.searchText, "BETA");
}

TEST_F(ViewerWindow, CopyPutsTheSelectionOnTheClipboard) {
    View("copy.txt", "first row\nsecond row\nthird\n", 5);
    Keys("Right Right Right Right Right Right Shift+Down Shift+Right Shift+Right");
    Command(IDM_VIEWER_COPY);
    HAB hab = WinQueryAnchorBlock(viewerRecord.hwnd);
    ASSERT_TRUE(WinOpenClipbrd(hab));
    const char* text = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
    std::string copied = text ? text : "";
    WinCloseClipbrd(hab);
    EXPECT_EQ(copied, "row\r\nsecond r");
}

TEST_F(ViewerWindow, AResizeLaysTheRowsOutAgain) {
    View("resize.txt", Numbered(60), 6);
    Keys("PageDown");
    long long top = Shown().top;
    EXPECT_EQ(Shown().rows, Numbers(5, 10));
    ResizeToRows(12);
    EXPECT_EQ(Shown().top, top);
    EXPECT_EQ(Shown().rows, Numbers(5, 16));
    EXPECT_EQ(viewFile.rows, 12);
    ResizeToRows(4);
    EXPECT_EQ(Shown().rows, Numbers(5, 8));
    // Wider: with word wrap the rows take the new width.
    std::string words;
    for (int i = 0; i < 60; i++) words += "word" + std::to_string(i) + " ";
    View("wide.txt", words + "\n", 4);
    Command(IDM_VIEWER_WRAP);
    LONG narrow = viewFile.width;
    SHOWN before = Shown();
    SWP swp;
    WinQueryWindowPos(viewerRecord.hwnd, &swp);
    WinSetWindowPos(viewerRecord.hwnd, NULLHANDLE, 0, 0, swp.cx + 200, swp.cy, SWP_SIZE);
    ASSERT_TRUE(DriverRunUntilIdle());
    EXPECT_GT(viewFile.width, narrow);
    SHOWN after = Shown();
    EXPECT_GT(after.rows[0].size(), before.rows[0].size());
    EXPECT_LE(LONG(after.rows[0].size()), viewFile.width);
    Command(IDM_VIEWER_WRAP);
}

// Word Wrap and Hex toggled on and back off return to the same top, and
// their check marks follow them; the wrap setting is kept in the
// configuration and marks the item when the viewer opens again.
TEST_F(ViewerWindow, WrapAndHexToggleBackToTheSameTop) {
    std::string data;
    for (int i = 0; i < 40; i++)
        data += "paragraph " + std::to_string(i) + " with several words that wrap at the window\r\n";
    View("toggle.txt", data, 8);
    Keys("PageDown PageDown");
    SHOWN start = Shown();
    ASSERT_GT(start.top, 0);
    struct Toggle {
        USHORT command;
        const char* name;
    };
    for (Toggle t : {Toggle{IDM_VIEWER_WRAP, "wrap"}, Toggle{IDM_VIEWER_HEX, "hex"}}) {
        SCOPED_TRACE(t.name);
        Command(t.command);
        EXPECT_TRUE(Checked(t.command));
        EXPECT_EQ(Shown().top, start.top);
        Command(t.command);
        EXPECT_FALSE(Checked(t.command));
        SHOWN back = Shown();
        EXPECT_EQ(back.top, start.top);
        EXPECT_EQ(back.rows, start.rows);
    }
    Keys("F4");
    EXPECT_TRUE(Checked(IDM_VIEWER_HEX));
    char offset[16];
    std::snprintf(offset, sizeof offset, "%-7llx", start.top);
    EXPECT_EQ(Shown().rows[0].substr(0, 7), offset);
    // From the middle of a line, the text view shows that line from its start.
    Keys("Down Down Down Down Down Down Down Down");
    ASSERT_EQ(Shown().top, start.top + 16);
    Keys("F4");
    EXPECT_EQ(Shown().top, start.top);
    Keys("F4 F2");
    EXPECT_TRUE(Checked(IDM_VIEWER_WRAP));
    EXPECT_EQ(+configRecord.viewerWordWrap, 1u);
    Keys("Esc");
    ViewFileShown("toggle.txt", 8);
    EXPECT_TRUE(Checked(IDM_VIEWER_WRAP));
    EXPECT_FALSE(Checked(IDM_VIEWER_HEX));
    EXPECT_EQ(viewFile.wrap, 1);
}

TEST_F(ViewerWindow, AFileThatCannotBeOpenedLeavesTheWindowEmpty) {
    std::string out;
    OpenViewer(HWND_DESKTOP, "C:\\missing.txt");
    // Message 7 stands over the viewer window.
    ASSERT_TRUE(DriverRunScriptText("dialog\ntext " + std::to_string(IDC_BOX_TEXT) + "\nkey Enter\n", out));
    EXPECT_NE(out.find("File not found or in use."), std::string::npos) << out;
    ASSERT_TRUE(DriverRunUntilIdle());
    ASSERT_NE(viewerRecord.hwnd, NULLHANDLE);
    SHOWN shown = Shown();
    EXPECT_EQ(shown.title, "C:\\missing.txt");
    for (const std::string& row : shown.rows) EXPECT_EQ(row, "");
    Keys("PageDown Down F4");
    EXPECT_EQ(viewFile.open, 0);
    // Resized while empty, the window is filled by the next file.
    Keys("F4");
    const LONG before = viewFile.rows;
    ASSERT_GT(before, 6);
    ResizeToRowsWithoutFile(4);
    drive->write("found.txt", Numbered(60));
    OpenViewer(HWND_DESKTOP, "C:\\found.txt");
    ASSERT_TRUE(DriverRunUntilIdle());
    EXPECT_LT(viewFile.rows, before);
    EXPECT_EQ(Shown().rows, Numbers(1, viewFile.rows));
}

// F3 on a FIFO, or on a link to one, held the program in the open for good:
// it is no file to view. A watchdog opens the FIFO itself should the open
// block, so that the case fails instead of the run hanging.
TEST_F(ViewerWindow, AFifoIsNoFileToView) {
    const std::string pipe = drive->path() + "/PIPE";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);
    ASSERT_EQ(symlink("PIPE", (drive->path() + "/TOPIPE").c_str()), 0);
    std::atomic<bool> done{false};
    std::atomic<bool> released{false};
    std::thread watchdog([&] {
        for (int i = 1; !done; i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (i % 100 != 0) continue;
            released = true;
            close(open(pipe.c_str(), O_RDWR));
        }
    });
    for (const char* name : {"C:\\PIPE", "C:\\TOPIPE"}) {
        SCOPED_TRACE(name);
        std::string out;
        OpenViewer(HWND_DESKTOP, name);
        ASSERT_TRUE(
            DriverRunScriptText("dialog\ntext " + std::to_string(IDC_BOX_TEXT) + "\nkey Enter\n", out));
        EXPECT_NE(out.find("File not found or in use."), std::string::npos) << out;
        ASSERT_TRUE(DriverRunUntilIdle());
        EXPECT_EQ(viewFile.open, 0);
        WinSendMsg(viewerRecord.hwnd, WM_CLOSE, MPVOID, MPVOID);
        ASSERT_TRUE(DriverRunUntilIdle());
    }
    done = true;
    watchdog.join();
    EXPECT_FALSE(released) << "an open blocked";
}

// Down to the end and back up over lines of 10,000 bytes and more, with the
// cursor keys: going up shows every screen that going down showed.
TEST_F(ViewerWindow, UpAndDownOverLongLinesShowTheSameScreens) {
    std::string data;
    for (int line = 0; line < 4; line++) {
        std::string text;
        for (int i = 0; text.size() < 10000u + 1500u * unsigned(line); i++)
            text += line % 2 ? "{\"key\":" + std::to_string(i) + "}" : "word" + std::to_string(i % 97) + " ";
        data += text + "\r\nshort line " + std::to_string(line) + "\n";
    }
    for (bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "wrapped" : "not wrapped");
        View("long.txt", data, 6);
        if (wrap) Command(IDM_VIEWER_WRAP);
        ASSERT_EQ(viewFile.wrap, wrap ? 1 : 0);
        Keys("Down Down Down Down Down");
        ASSERT_EQ(CursorLine(), 5);
        std::vector<SHOWN> seen{Shown()};
        while (viewFile.bottom < viewFile.dataEnd) {
            ASSERT_TRUE(DriverKey("Down"));
            ASSERT_TRUE(DriverRunUntilIdle());
            seen.push_back(Shown());
            ASSERT_LT(seen.size(), 5000u) << "Down never reached the end";
        }
        ASSERT_GT(seen.size(), 100u);
        Keys("Up Up Up Up Up");
        ASSERT_EQ(CursorLine(), 0);
        for (size_t i = seen.size() - 1; i-- > 0;) {
            ASSERT_TRUE(DriverKey("Up"));
            ASSERT_TRUE(DriverRunUntilIdle());
            SHOWN now = Shown();
            ASSERT_EQ(now.top, seen[i].top) << "after stepping up to screen " << i;
            ASSERT_EQ(now.rows, seen[i].rows) << "after stepping up to screen " << i;
        }
        EXPECT_EQ(viewFile.top, 0);
        if (wrap) Command(IDM_VIEWER_WRAP);
        Keys("Esc");
    }
}

// Font runs the font dialog on the viewer's font; whatever it answered, the
// MLE gets the viewer font again and the rows are laid out for its size.
TEST_F(ViewerWindow, FontGivesTheViewerFontAgain) {
    View("font.txt", Numbered(80), 12);
    Keys("PageDown");
    const long long top = Shown().top;
    WinPostMsg(viewerRecord.hwnd, WM_COMMAND, MPFROMSHORT(IDM_FONT), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    EXPECT_EQ(RunScript("dialog\nbutton 2\nwait\n"), "DIALOG 300 Font\n");
    ASSERT_TRUE(DriverRunUntilIdle());
    EXPECT_STREQ(configRecord.viewerFont, "10.Courier");
    EXPECT_EQ(viewFile.rows, 12);

    std::snprintf(configRecord.viewerFont, sizeof configRecord.viewerFont, "%s", "20.Courier");
    WinPostMsg(viewerRecord.hwnd, WM_COMMAND, MPFROMSHORT(IDM_FONT), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    RunScript("button 2\nwait\n");
    ASSERT_TRUE(DriverRunUntilIdle());
    EXPECT_LT(viewFile.rows, 12);
    EXPECT_GT(viewFile.rows, 0);
    SHOWN shown = Shown();
    EXPECT_EQ(shown.top, top);
    EXPECT_EQ(LONG(shown.rows.size()), viewFile.rows);
    EXPECT_EQ(shown.rows[0], "line 11");
    std::snprintf(configRecord.viewerFont, sizeof configRecord.viewerFont, "%s", "10.Courier");
}

// UTF-8 text shows as its characters, a byte that is not UTF-8 as its code
// page 850 glyph; the cursor moves and selects whole characters.
TEST_F(ViewerWindow, Utf8TextShowsAndSelectsWholeCharacters) {
    View("utf8.txt", "aé€b 𝄞\nPrag \xE9t\n", 4);
    SHOWN shown = Shown();
    EXPECT_EQ(shown.rows[0], "aé€b 𝄞");
    EXPECT_EQ(shown.rows[1], "Prag Út");  // 0xE9 is Ú in code page 850
    Keys("Right Right Shift+Right");
    Command(IDM_VIEWER_COPY);
    HAB hab = WinQueryAnchorBlock(viewerRecord.hwnd);
    auto clipboard = [hab] {
        EXPECT_TRUE(WinOpenClipbrd(hab));
        const char* text = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
        std::string copied = text ? text : "";
        WinCloseClipbrd(hab);
        return copied;
    };
    EXPECT_EQ(clipboard(), "€");
    Keys("Home Right Right Right Right Right Right Shift+Left");
    Command(IDM_VIEWER_COPY);
    EXPECT_EQ(clipboard(), "𝄞");
    Keys("Home Right Right Right Right Right Shift+Right Shift+Left Shift+Left");
    Command(IDM_VIEWER_COPY);
    EXPECT_EQ(clipboard(), " ");
}

// A viewer owned by another window (the Find Files dialog) goes with it;
// the record is freed and the file closed, so the viewer opens again.
TEST_F(ViewerWindow, AViewerThatGoesWithItsOwnerFreesTheRecord) {
    drive->write("owned.txt", "owned file\n");
    drive->write("next.txt", "next file\n");
    ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
    HWND client = NULLHANDLE;
    HWND owner =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WC_STATIC, "Owner", 0, NULLHANDLE, 0, &client);
    ASSERT_NE(owner, NULLHANDLE);
    OpenViewer(owner, "C:\\owned.txt");
    ASSERT_TRUE(DriverRunUntilIdle());
    ASSERT_EQ(Shown().rows[0], "owned file");
    EXPECT_EQ(WinQueryWindow(viewerRecord.hwnd, QW_OWNER), owner);
    WinDestroyWindow(owner);
    ASSERT_TRUE(DriverRunUntilIdle());
    EXPECT_EQ(viewerRecord.inUse, 0);
    EXPECT_EQ(viewFile.open, 0);
    EXPECT_EQ(RunScript("viewer\n"), "ERROR no viewer\n");
    ViewFileShown("next.txt", 4);
    EXPECT_EQ(Shown().rows[0], "next file");
}
