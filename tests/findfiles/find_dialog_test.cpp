// The Find Files dialog in the running program: the search on its thread,
// Find and Stop, the lines and their pictures, Go To in a pane, closing, and
// the end of the thread. The completion box is modal, so a watcher window
// with a timer (its messages run inside the box's loop) notes each box it
// sees and presses its OK.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "records/records.h"
#include "navigation/navigation.h"
#include "dos/dos.h"
#include "dos/dos_host.h"
#include "findfiles/findfiles.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "profile/prf.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "shell/shell.h"
#include "support/temp_drives.h"
#include "viewer/viewer.h"
#include "testing/driver.h"

using panthel_test::TempDir;

namespace {

std::vector<std::string> boxesSeen;   // the text of every completion box
std::vector<std::string> errorsSeen;  // and of every error box

MRESULT EXPENTRY BoxWatcherProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_TIMER) {
        HWND top = DriverTopmostDialog();
        if (top && WinQueryDialogTemplateId(top) == DLG_ERRORBOX_OKCANCEL && DriverIsVisible(top)) {
            char text[200] = "";
            WinQueryWindowText(WinWindowFromID(top, IDC_BOX_TEXT), sizeof text, text);
            errorsSeen.push_back(text);
            WinDismissDlg(top, DID_OK);
        }
        if (top && WinQueryDialogTemplateId(top) == DLG_INFOBOX && DriverIsVisible(top)) {
            char text[200] = "";
            WinQueryWindowText(WinWindowFromID(top, IDC_BOX_TEXT), sizeof text, text);
            boxesSeen.push_back(text);
            WinDismissDlg(top, DID_OK);
        }
        return MRFROMLONG(0);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Runs the main thread's messages until the condition holds; false when it
// did not within a minute.
template <typename Condition>
bool PumpUntil(Condition done) {
    const auto start = std::chrono::steady_clock::now();
    QMSG msg;
    while (!done()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) return false;
        if (WinPeekMsg(anchorBlock, &msg, NULLHANDLE, 0, 0, PM_REMOVE))
            WinDispatchMsg(anchorBlock, &msg);
        else
            DosSleep(1);
    }
    return true;
}

class FindFiles : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("PANTHEL_DRIVES", ("C=" + c.path() + ";D=" + d.path()).c_str(), 1);
        setenv("PANTHEL_PROFILE", (profile.path() + "/user.ini").c_str(), 1);
        DosHostReset();
        boxesSeen.clear();
        errorsSeen.clear();
    }
    void TearDown() override {
        if (started) Shutdown();
        unsetenv("PANTHEL_TERMINAL");
        setenv("PANTHEL_DRIVES", ("C=" + std::string(getenv("HOME"))).c_str(), 1);
        DosHostReset();
    }

    // Starts the program; with leftTree the left pane shows the tree.
    void Start(bool leftTree = false) {
        if (leftTree) {
            CONFIGRECORD stored = {};
            stored.style = STYLE_FIRST;
            stored.leftMode = VIEW_TREE;
            stored.rightMode = VIEW_FILES;
            std::strcpy(stored.leftPath, "C:\\");
            std::strcpy(stored.rightPath, "D:\\");
            std::strcpy(stored.font, "10.Helv");
            stored.windowRight = 800;
            stored.windowTop = 600;
            ASSERT_TRUE(
                PrfWriteProfileData(HINI_USERPROFILE, "The Panthel", "The Panthel", &stored, sizeof stored));
        }
        char program[] = "panthel";
        char* argv[] = {program, nullptr};
        ASSERT_EQ(ShellStartUp(1, argv), 0);
        started = true;
        ASSERT_NE(findThreadId, 0u);
        ASSERT_NE(findObjectWindow.load(), NULLHANDLE);
        WinRegisterClass(anchorBlock, "BoxWatcher", BoxWatcherProc, 0, 0);
        watcher = WinCreateWindow(HWND_OBJECT, "BoxWatcher", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1,
                                  nullptr, nullptr);
        WinStartTimer(anchorBlock, watcher, 1, 10);
        ASSERT_TRUE(
            PumpUntil([] { return leftPane.list && rightPane.list && WinIsWindowVisible(leftPane.list); }));
        ASSERT_TRUE(DriverRunUntilIdle(10000));
    }
    void Shutdown() {
        WinDestroyWindow(watcher);
        ShellShutDown();
        started = false;
    }

    HWND Dialog() { return findDialog.load(); }
    HWND Item(USHORT id) { return WinWindowFromID(Dialog(), id); }
    std::string ItemText(USHORT id) { return DriverWindowText(Item(id)); }
    HWND List() { return Item(IDC_FF_LIST); }
    LONG LineCount() { return LONGFROMMR(WinSendMsg(List(), LM_QUERYITEMCOUNT, nullptr, nullptr)); }
    std::string Line(LONG i) {
        char text[300] = "";
        WinSendMsg(List(), LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), sizeof text),
                   MPFROMP(text));
        return text;
    }
    LHANDLE Handle(LONG i) {
        return reinterpret_cast<LHANDLE>(PVOIDFROMMR(
            WinSendMsg(List(), LM_QUERYITEMHANDLE, MPFROMSHORT(static_cast<USHORT>(i)), nullptr)));
    }
    LONG IndexOf(const std::string& text) {
        for (LONG i = 0; i < LineCount(); ++i)
            if (Line(i) == text) return i;
        return -1;
    }
    // Presses a push button of the dialog with the mouse.
    void Press(USHORT id) {
        HWND button = Item(id);
        ASSERT_NE(button, NULLHANDLE) << id;
        ASSERT_TRUE(DriverIsEnabled(button)) << id;
        DriverClick(button, 4, 4);
    }
    void Select(LONG line) {
        ASSERT_GE(line, 0);
        WinSendMsg(List(), LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(line)), MPFROMLONG(TRUE));
    }
    // Opens the dialog, types the pattern, presses Find and waits for the
    // completion box.
    void SearchToTheEnd(const std::string& pattern) {
        if (!Dialog()) FindFilesDialog(leftView);
        ASSERT_NE(Dialog(), NULLHANDLE);
        const size_t boxes = boxesSeen.size();
        WinSetDlgItemText(Dialog(), IDC_FF_PATTERN, pattern.c_str());
        Press(IDC_FF_FIND);
        ASSERT_TRUE(PumpUntil([&] { return boxesSeen.size() > boxes; }))
            << "no completion box for " << pattern;
        ASSERT_TRUE(PumpUntil([&] { return ItemText(IDC_FF_FIND) == "Find"; }));
    }
    const FILEENTRY* CursorEntry(DIRVIEW* view) { return CurrentEntry(view); }
    // The text of the row under the list cursor of a pane, as it shows.
    static std::string CursorRow(const PANE& pane) {
        DriverRunUntilIdle(10000);
        const SHORT row =
            static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(pane.list, LM_QUERYCURSOR, nullptr, nullptr)));
        char text[300] = "";
        if (row >= 0)
            WinSendMsg(pane.list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(row), sizeof text),
                       MPFROMP(text));
        return text;
    }

    TempDir c, d, profile;
    bool started = false;
    HWND watcher = NULLHANDLE;
};

TEST_F(FindFiles, SearchListsHeadingsAndFilesAndGoToShowsThemInThePane) {
    c.write("WORK/REPORT.TXT", "1");
    c.write("WORK/ZZZ.TXT", "1");
    c.write("WORK/SUB/REPORTS.DOC", "2");
    c.write("OTHER/NONE.TXT", "3");
    d.write("TOOLS/X.EXE", "4");
    Start();

    FindFilesDialog(leftView);
    const HWND dialog = Dialog();
    ASSERT_NE(dialog, NULLHANDLE);
    EXPECT_EQ(WinQueryDialogTemplateId(dialog), DLG_FINDFILES);
    EXPECT_EQ(DriverWindowText(dialog), "Find Files");
    // Open already: brought to the front, no second dialog.
    FindFilesDialog(leftView);
    EXPECT_EQ(Dialog(), dialog);
    ASSERT_TRUE(DriverRunUntilIdle());

    // The mapped drives, the active pane's drive chosen.
    HWND drives = Item(IDC_FF_DRIVE);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(drives, LM_QUERYITEMCOUNT, nullptr, nullptr)), 2);
    EXPECT_EQ(ItemText(IDC_FF_DRIVE), "C:\\");
    for (USHORT id : {IDC_FF_GOTO, IDC_FF_RUN, IDC_FF_VIEW}) EXPECT_FALSE(DriverIsEnabled(Item(id))) << id;

    SearchToTheEnd("report");
    EXPECT_EQ(boxesSeen, (std::vector<std::string>{"Find files finished."}));
    ASSERT_EQ(LineCount(), 4);
    const LONG work = IndexOf("C:\\WORK"), sub = IndexOf("C:\\WORK\\SUB");
    ASSERT_GE(work, 0);
    ASSERT_GE(sub, 0);
    EXPECT_EQ(Handle(work), 2u);
    EXPECT_EQ(Line(work + 1), "REPORT.TXT");
    EXPECT_EQ(Handle(work + 1), 1u);
    EXPECT_EQ(Line(sub + 1), "REPORTS.DOC");

    // The heading shows the folder picture in its first three character
    // widths; a file line leaves its indent empty.
    ASSERT_TRUE(DriverRunUntilIdle());
    RECTL rect;
    WinQueryWindowRect(List(), &rect);
    auto inkIn = [&](LONG line, LONG x0, LONG x1) {
        // Rows from the top; the list has no horizontal scrolling here.
        HPS hps = WinGetPS(List());
        FONTMETRICS fm{};
        GpiQueryFontMetrics(hps, sizeof fm, &fm);
        WinReleasePS(hps);
        const LONG h = fm.lMaxAscender + fm.lMaxDescender;
        int ink = 0;
        for (LONG y = rect.yTop - (line + 1) * h; y < rect.yTop - line * h; ++y)
            for (LONG x = x0; x < x1; ++x) {
                const LONG p = DriverPixel(List(), x, y);
                if (p >= 0 && p != 0xFFFFFF) ++ink;
            }
        return ink;
    };
    FONTMETRICS fm{};
    HPS hps = WinGetPS(List());
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    const LONG a = fm.lAveCharWidth;
    EXPECT_GT(inkIn(0, 4, 3 * a - 2), 0) << "no folder picture on the heading";
    EXPECT_EQ(inkIn(1, 4, 7 * a - 2), 0) << "the file line is not indented";
    EXPECT_GT(inkIn(1, 7 * a, rect.xRight - 4), 0) << "no file name";

    // A heading allows Go To only; a file all three.
    Select(sub);
    EXPECT_TRUE(DriverIsEnabled(Item(IDC_FF_GOTO)));
    EXPECT_FALSE(DriverIsEnabled(Item(IDC_FF_RUN)));
    EXPECT_FALSE(DriverIsEnabled(Item(IDC_FF_VIEW)));
    Select(work + 1);
    for (USHORT id : {IDC_FF_GOTO, IDC_FF_RUN, IDC_FF_VIEW}) EXPECT_TRUE(DriverIsEnabled(Item(id))) << id;

    // Go To on a file: its directory with the cursor on it; the dialog closes.
    Press(IDC_FF_GOTO);
    ASSERT_TRUE(PumpUntil([&] { return Dialog() == NULLHANDLE; }));
    EXPECT_FALSE(WinIsWindow(anchorBlock, dialog));
    EXPECT_STREQ(leftView->path, "C:\\WORK");
    ASSERT_NE(CursorEntry(leftView), nullptr);
    EXPECT_STREQ(CursorEntry(leftView)->name, "REPORT.TXT");
    // The pane shows it: the cursor row is the file, the focus in the list.
    EXPECT_NE(CursorRow(leftPane).find("REPORT.TXT"), std::string::npos) << CursorRow(leftPane);
    EXPECT_EQ(DriverFocus(), leftPane.list);

    // Go To on a heading: that directory with the cursor at the top.
    SearchToTheEnd("report");
    Select(IndexOf("C:\\WORK\\SUB"));
    Press(IDC_FF_GOTO);
    ASSERT_TRUE(PumpUntil([&] { return Dialog() == NULLHANDLE; }));
    EXPECT_STREQ(leftView->path, "C:\\WORK\\SUB");
    EXPECT_EQ(leftView->cursor, 0);
    EXPECT_NE(CursorRow(leftPane).find(".."), std::string::npos) << CursorRow(leftPane);

    // A heading whose directory and its parent are gone: the pane stays,
    // the user is told, the dialog closes all the same. (A heading whose
    // parent is still there takes the pane to the parent.)
    ASSERT_EQ(GoToPath(leftView, "C:\\"), NO_ERROR);
    SearchToTheEnd("report");
    const LONG gone = IndexOf("C:\\WORK\\SUB");
    ASSERT_GE(gone, 0);
    std::filesystem::remove_all(c / "WORK");
    Select(gone);
    Press(IDC_FF_GOTO);
    ASSERT_TRUE(PumpUntil([&] { return Dialog() == NULLHANDLE && !errorsSeen.empty(); }));
    EXPECT_EQ(errorsSeen.size(), 1u);
    EXPECT_STREQ(leftView->path, "C:\\");

    // Another drive, and a search that finds nothing still ends with the box.
    FindFilesDialog(leftView);
    WinSendMsg(Item(IDC_FF_DRIVE), LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE));
    SearchToTheEnd("NOTHERE");
    EXPECT_EQ(LineCount(), 0);
    EXPECT_EQ(boxesSeen.size(), 4u);
    SearchToTheEnd("x.exe");
    ASSERT_EQ(LineCount(), 2);
    EXPECT_EQ(Line(0), "D:\\TOOLS");
}

TEST_F(FindFiles, GoToWhileTheAddressedPaneShowsTheTreeChangesTheOtherPane) {
    c.write("WORK/REPORT.TXT", "1");
    c.write("WORK/SUB/OTHER.TXT", "2");
    Start(true);
    ASSERT_EQ(leftView->mode, VIEW_TREE);
    ASSERT_EQ(activePane, &leftPane);

    SearchToTheEnd("REPORT.TXT");
    Select(1);
    Press(IDC_FF_GOTO);
    ASSERT_TRUE(PumpUntil([&] { return Dialog() == NULLHANDLE; }));
    EXPECT_STREQ(rightView->path, "C:\\WORK");
    ASSERT_NE(CursorEntry(rightView), nullptr);
    EXPECT_STREQ(CursorEntry(rightView)->name, "REPORT.TXT");
    EXPECT_NE(CursorRow(rightPane).find("REPORT.TXT"), std::string::npos) << CursorRow(rightPane);
    EXPECT_EQ(DriverFocus(), rightPane.list);
    // The tree stays, its cursor on the directory now listed.
    EXPECT_EQ(leftView->mode, VIEW_TREE);
    EXPECT_NE(CursorRow(leftPane).find("WORK"), std::string::npos) << CursorRow(leftPane);

    SearchToTheEnd("OTHER");
    Select(0);
    Press(IDC_FF_GOTO);
    ASSERT_TRUE(PumpUntil([&] { return Dialog() == NULLHANDLE; }));
    EXPECT_STREQ(rightView->path, "C:\\WORK\\SUB");
    EXPECT_EQ(rightView->cursor, 0);
}

TEST_F(FindFiles, ViewShowsTheFileAndKeepsTheDialogRunStartsTheProgram) {
    c.write("DOCS/README.TXT", "hello from the file\n");
    c.write("DOCS/OTHER.TXT", "another\n");
    // A program that notes its working directory where it runs.
    const std::string tool = c.write("BIN/TOOL.SH", "#!/bin/sh\npwd > RAN.TMP\nmv RAN.TMP RAN.TXT\n");
    chmod(tool.c_str(), 0755);
    // A text-mode program runs in a terminal: a stand-in that runs the words
    // behind its -e.
    const std::string term =
        profile.write("term.sh", "#!/bin/sh\n[ \"$1\" = -e ] || exit 2\nshift\nexec \"$@\"\n");
    chmod(term.c_str(), 0755);
    setenv("PANTHEL_TERMINAL", term.c_str(), 1);
    Start();

    SearchToTheEnd("*.TXT");
    const HWND dialog = Dialog();
    Select(IndexOf("README.TXT"));
    Press(IDC_FF_VIEW);
    ASSERT_TRUE(PumpUntil([] { return viewerRecord.inUse && viewerRecord.hwnd; }));
    EXPECT_STREQ(viewerRecord.filePath, "C:\\DOCS\\README.TXT");
    EXPECT_EQ(WinQueryWindow(viewerRecord.hwnd, QW_OWNER), dialog);
    EXPECT_EQ(Dialog(), dialog);
    // While the viewer shows a file, View does nothing.
    Select(IndexOf("OTHER.TXT"));
    Press(IDC_FF_VIEW);
    ASSERT_TRUE(DriverRunUntilIdle());
    EXPECT_STREQ(viewerRecord.filePath, "C:\\DOCS\\README.TXT");
    // Closing Find Files leaves the viewer open.
    const HWND viewer = viewerRecord.hwnd;
    Press(DID_CANCEL);
    ASSERT_TRUE(PumpUntil([&] { return Dialog() == NULLHANDLE; }));
    EXPECT_TRUE(WinIsWindow(anchorBlock, viewer));
    EXPECT_TRUE(viewerRecord.inUse);
    WinSendMsg(viewer, WM_CLOSE, nullptr, nullptr);
    ASSERT_TRUE(PumpUntil([] { return !viewerRecord.inUse; }));

    // Run starts the program in its own directory and closes the dialog.
    SearchToTheEnd("TOOL.SH");
    Select(IndexOf("TOOL.SH"));
    Press(IDC_FF_RUN);
    ASSERT_TRUE(PumpUntil([&] { return Dialog() == NULLHANDLE; }));
    const std::string ran = c / "BIN/RAN.TXT";
    ASSERT_TRUE(PumpUntil([&] { return access(ran.c_str(), F_OK) == 0; })) << "the program did not run";
    char real[4096];
    ASSERT_NE(realpath((c / "BIN").c_str(), real), nullptr);
    EXPECT_EQ(panthel_test::ReadHostFile(ran), std::string(real) + "\n");
}

TEST_F(FindFiles, StopInTheMiddleOfALargeTreeThenCloseAndShutDownLeaveNoThread) {
    // 20,000 directories, one hit in every tenth.
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 100; ++j) {
            const std::string dir = "BIG/D" + std::to_string(i) + "/S" + std::to_string(j);
            if (j % 10 == 0)
                c.write(dir + "/HIT.TXT");
            else
                c.mkdir(dir);
        }
    }
    c.write("SMALL/HIT.TXT");
    Start();
    FindFilesDialog(leftView);
    WinSetDlgItemText(Dialog(), IDC_FF_PATTERN, "HIT.TXT");
    Press(IDC_FF_FIND);
    ASSERT_TRUE(PumpUntil([&] { return LineCount() >= 40; }));
    EXPECT_EQ(ItemText(IDC_FF_FIND), "Stop");
    // The program stays usable while hits arrive: the pane's cursor moves.
    WinSetFocus(HWND_DESKTOP, leftPane.list);
    const LONG cursorBefore = leftView->cursor;
    DriverKey("Down");
    ASSERT_TRUE(PumpUntil([&] { return leftView->cursor == cursorBefore + 1; }));
    EXPECT_EQ(findSearching.load(), 1) << "the search ended before the key was taken";

    // Find again stops it: the button reads "Find" at once.
    Press(IDC_FF_FIND);
    ASSERT_TRUE(PumpUntil([&] { return ItemText(IDC_FF_FIND) == "Find"; }));
    EXPECT_EQ(findSearching.load(), 0);

    // A new search right away: only its own lines, and one completion box,
    // its own (the stopped search ended without one).
    SearchToTheEnd("C:\\SMALL\\HIT.TXT");
    EXPECT_EQ(boxesSeen.size(), 1u);
    ASSERT_EQ(LineCount(), 2);
    EXPECT_EQ(Line(0), "C:\\SMALL");

    // Closing while a search runs stops it without a box.
    WinSetDlgItemText(Dialog(), IDC_FF_PATTERN, "HIT.TXT");
    Press(IDC_FF_FIND);
    ASSERT_TRUE(PumpUntil([&] { return LineCount() >= 20; }));
    Press(DID_CANCEL);
    ASSERT_TRUE(PumpUntil([&] { return Dialog() == NULLHANDLE; }));

    // Shutdown while the next search walks: the thread ends by itself.
    FindFilesDialog(leftView);
    WinSetDlgItemText(Dialog(), IDC_FF_PATTERN, "HIT.TXT");
    Press(IDC_FF_FIND);
    ASSERT_TRUE(PumpUntil([&] { return LineCount() >= 20; }));
    const TID tid = findThreadId;
    Shutdown();
    EXPECT_EQ(boxesSeen.size(), 1u);
    EXPECT_EQ(findThreadId, 0u);
    // A thread that has ended is gone from the table of threads.
    EXPECT_EQ(DosKillThread(tid), ERROR_INVALID_THREADID);
}

TEST_F(FindFiles, LinesOfAnOldSearchAreDroppedTheListStopsAtItsLimitCloseIsSeenBetweenLines) {
    Start();
    FindFilesDialog(leftView);
    const HWND dialog = Dialog();
    const ULONG serial = findSerial.load();
    auto send = [&](ULONG msg, const char* text, ULONG number) {
        return LONGFROMMR(WinSendMsg(dialog, msg, MPFROMP(text), MPFROMLONG(number)));
    };
    EXPECT_EQ(send(FindAddDir, "C:\\OLD", serial - 1), FIND_LINE_ADDED);
    EXPECT_EQ(LineCount(), 0);

    EXPECT_EQ(send(FindAddDir, "C:\\", serial), FIND_LINE_ADDED);
    ULONG answer = FIND_LINE_ADDED;
    LONG sent = 1;
    while (answer == FIND_LINE_ADDED && sent < FIND_MAX_LINES + 10) {
        answer = send(FindAddFile, "F.TXT", serial);
        ++sent;
    }
    EXPECT_EQ(answer, FIND_LIST_FULL);
    EXPECT_EQ(LineCount(), FIND_MAX_LINES);
    EXPECT_EQ(sent, FIND_MAX_LINES);
    EXPECT_EQ(send(FindAddFile, "MORE.TXT", serial), FIND_LIST_FULL);
    EXPECT_EQ(LineCount(), FIND_MAX_LINES);

    // A press on Close waiting in the queue while lines arrive closes it.
    WinSendMsg(List(), LM_DELETEALL, nullptr, nullptr);
    HWND close = Item(DID_CANCEL);
    WinPostMsg(close, WM_BUTTON1DOWN, MPFROM2SHORT(4, 4), MPFROM2SHORT(HT_NORMAL, 0));
    send(FindAddFile, "A.TXT", serial);
    EXPECT_EQ(Dialog(), NULLHANDLE);
    EXPECT_FALSE(WinIsWindow(anchorBlock, dialog));
}

}  // namespace

namespace {

// Closing the main window asks the search thread to end at once, before
// the program shuts down: its object window gets the close request.
TEST_F(FindFiles, ClosingTheMainWindowTellsTheSearchThreadToEnd) {
    Start();
    const HWND object = findObjectWindow.load();
    ASSERT_NE(object, NULLHANDLE);
    DriverRecordMessages({object});
    configRecord.confirmExit = 0;
    WinPostMsg(mainFrame, WM_CLOSE, nullptr, nullptr);
    ShellMessageLoop();
    bool closed = false;
    ASSERT_TRUE(PumpUntil([&] {
        for (const DRIVERMSG& m : DriverTakeMessages()) closed |= m.hwnd == object && m.msg == WM_CLOSE;
        return closed;
    }));
    DriverStopRecording();
    Shutdown();
    EXPECT_EQ(findThreadId, 0u);
}

}  // namespace
