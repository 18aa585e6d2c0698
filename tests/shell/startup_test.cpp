// Start-up and shutdown of the whole program on the offscreen backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "records/records.h"
#include "dos/dos.h"
#include "dos/dos_host.h"
#include "fscalls/fs_layer.h"
#include "msgbox/msgbox.h"
#include "panes/panes.h"
#include "pm/pm.h"
#include "settings/config.h"
#include "shell/shell.h"
#include "profile/prf.h"
#include "support/temp_drives.h"
#include "testing/driver.h"
#include "tree/tree.h"

namespace {

// Dispatches what is queued until the condition holds (or a bound is hit).
template <typename Condition>
bool PumpUntil(Condition done) {
    QMSG msg;
    for (int i = 0; i < 10000 && !done(); ++i) {
        if (!WinPeekMsg(anchorBlock, &msg, NULLHANDLE, 0, 0, PM_REMOVE)) continue;
        WinDispatchMsg(anchorBlock, &msg);
    }
    return done();
}

TEST(StartUp, MainFrameBothPanesAndShutdown) {
    panthel_test::TempDir driveC, driveD, profile;
    driveC.write("root.txt", "r");
    driveD.write("left/one.txt", "1");
    driveD.write("left/two.txt", "22");
    setenv("PANTHEL_DRIVES", ("C=" + driveC.path() + ";D=" + driveD.path()).c_str(), 1);
    setenv("PANTHEL_PROFILE", (profile.path() + "/user.ini").c_str(), 1);
    DosHostReset();

    std::vector<std::string> args = {"panthel", "/F", "d:\\left", "/Xq"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    ASSERT_EQ(ShellStartUp(static_cast<int>(argv.size()), argv.data()), 0);

    ASSERT_NE(mainFrame, NULLHANDLE);
    char title[64] = "";
    WinQueryWindowText(mainFrame, sizeof title, title);
    EXPECT_STREQ(title, "The Panthel");
    EXPECT_NE(leftPane.frame, NULLHANDLE);
    EXPECT_NE(rightPane.client, NULLHANDLE);
    EXPECT_EQ(WinQueryWindowPtr(leftPane.client, 0), &leftPane);
    EXPECT_EQ(activePane, &leftPane);
    EXPECT_EQ(inactivePane, &rightPane);
    EXPECT_EQ(leftPane.paneId, LEFT_PANE_ID);
    EXPECT_EQ(rightPane.otherPane, &leftPane);
    EXPECT_EQ(+configRecord.style, STYLE_FIRST);
    EXPECT_EQ(driveTable[2], DRIVE_PRESENT);
    EXPECT_EQ(driveTable[16], DRIVE_EXCLUDED);
    EXPECT_EQ(driveTable[4], DRIVE_MISSING);

    // The pane clients read their directories on the messages they post
    // themselves.
    EXPECT_TRUE(PumpUntil([] { return leftView->count == 3 && rightView->count == 1; }));
    EXPECT_STREQ(leftView->path, "D:\\LEFT");
    EXPECT_STREQ(rightView->path, "C:\\");
    EXPECT_STREQ(leftView->indexArray[0]->name, "..");
    EXPECT_STREQ(rightView->indexArray[0]->name, "root.txt");

    // What the start-up hands to the ground floor: the active pane owns the
    // boxes, and a directory made through the file-system calls enters the
    // tree of its drive.
    EXPECT_EQ(MessageBoxOwner(), leftPane.client);
    DIRVIEW scratch = *rightView;
    std::strcpy(scratch.path, "D:\\");
    ASSERT_EQ(DosSetDefaultDisk(4), NO_ERROR);
    // The tree of D, large enough to be kept in its cache file.
    for (const char* dir : {"T1", "T2", "T3", "T4", "T5"}) driveD.mkdir(dir);
    ASSERT_EQ(TreeShowDrive(&scratch, 1), 1);
    EXPECT_EQ(FsMakeDir("D:\\LEFT\\MADE"), NO_ERROR);
    char made[] = "LEFT\\MADE";
    EXPECT_GE(tree.variant == TREE_VARIANT_HPFS ? HpfsTreeFindPath(made) : TreeFindPath(made), 0)
        << "the file-system calls did not tell the tree";

    // A driver script's dump prints both panes.
    std::string out;
    ASSERT_TRUE(DriverRunScriptText("dump\n", out));
    EXPECT_NE(out.find("PANE left path=D:\\LEFT mode=1 sort=0 filter=0 count=3"), std::string::npos) << out;
    EXPECT_NE(out.find(" ---a 0 two.txt\n"), std::string::npos) << out;
    EXPECT_NE(out.find("PANE right path=C:\\ mode=1"), std::string::npos) << out;

    configRecord.confirmExit = 0;  // no exit question
    WinPostMsg(mainFrame, WM_CLOSE, nullptr, nullptr);
    ShellMessageLoop();  // returns once the close has ended the loop
    EXPECT_EQ(ShellShutDown(), 0);
    EXPECT_EQ(mainFrame, NULLHANDLE);
    setenv("PANTHEL_DRIVES", ("C=" + std::string(getenv("HOME"))).c_str(), 1);  // the test main's drive
    DosHostReset();
}

// With Shift held at start the stored record and placement are ignored,
// although the record exists: centred at three quarters by two thirds of
// the screen, first style, divider in the middle.
TEST(StartUp, ShiftIgnoresTheStoredRecordAndPlacement) {
    panthel_test::TempDir driveC, profile;
    driveC.mkdir("STORED");
    setenv("PANTHEL_DRIVES", ("C=" + driveC.path()).c_str(), 1);
    setenv("PANTHEL_PROFILE", (profile.path() + "/user.ini").c_str(), 1);
    DosHostReset();
    CONFIGRECORD stored = {};
    stored.style = STYLE_SECOND;
    stored.windowLeft = 10;
    stored.windowBottom = 20;
    stored.windowRight = 310;
    stored.windowTop = 220;
    stored.dividerPosition = 77;
    stored.confirmExit = 0;
    stored.leftMode = VIEW_FILES;
    stored.rightMode = VIEW_FILES;
    std::strcpy(stored.leftPath, "C:\\STORED");
    std::strcpy(stored.rightPath, "C:\\STORED");
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "The Panthel", "The Panthel", &stored, sizeof stored));

    // Without Shift the stored record and placement are taken.
    char program[] = "panthel";
    char* argv[] = {program, nullptr};
    ASSERT_EQ(ShellStartUp(1, argv), 0);
    EXPECT_EQ(+configRecord.style, STYLE_SECOND);
    EXPECT_EQ(+configRecord.windowLeft, 10);
    EXPECT_STREQ(leftView->path, "C:\\STORED");
    EXPECT_EQ(ShellShutDown(), 0);

    ASSERT_EQ(DosSetCurrentDir("C:\\"), NO_ERROR);  // the default path comes from here

    // Shift goes down while a queue exists; start-up then finds it held.
    anchorBlock = WinInitialize(0);
    WinCreateMsgQueue(anchorBlock, 0);
    // (a key pressed with Shift held: the modifier state is what start-up reads)
    ASSERT_TRUE(DriverKeyDown("Shift+a"));
    DriverRunUntilIdle();
    ASSERT_TRUE(ShiftHeld());
    ASSERT_EQ(ShellStartUp(1, argv), 0);
    DriverKeyUp("a");
    DriverRunUntilIdle();
    EXPECT_FALSE(ShiftHeld());
    LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    EXPECT_EQ(+configRecord.style, STYLE_FIRST);
    EXPECT_EQ(+configRecord.confirmExit, 1u);
    EXPECT_EQ(+configRecord.windowLeft, (cx - cx * 3 / 4) / 2);
    EXPECT_EQ(+configRecord.windowBottom, (cy - cy * 2 / 3) / 2);
    EXPECT_EQ(+configRecord.windowRight - configRecord.windowLeft, cx * 3 / 4);
    EXPECT_EQ(+configRecord.windowTop - configRecord.windowBottom, cy * 2 / 3);
    EXPECT_EQ(+configRecord.dividerPosition, 0);
    EXPECT_STREQ(leftView->path, "C:\\");
    EXPECT_EQ(ShellShutDown(), 0);

    // The record is still stored.
    ULONG size = 0;
    EXPECT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, "The Panthel", "The Panthel", &size));
    setenv("PANTHEL_DRIVES", ("C=" + std::string(getenv("HOME"))).c_str(), 1);
    DosHostReset();
}

// A damaged stored placement (a size not positive or beyond 32,767, values
// whose difference overflows, a rectangle off the screen) gives the default
// placement; one that overlaps the screen is taken as it stands.
TEST(StartUp, ADamagedPlacementFallsBackToTheDefault) {
    panthel_test::TempDir driveC, profile;
    setenv("PANTHEL_DRIVES", ("C=" + driveC.path()).c_str(), 1);
    setenv("PANTHEL_PROFILE", (profile.path() + "/user.ini").c_str(), 1);
    DosHostReset();
    anchorBlock = WinInitialize(0);
    const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
               cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    const LONG big = 0x7FFFFFFF, small = -0x7FFFFFFF - 1;
    struct Case {
        LONG left, bottom, right, top;
        bool kept;
    } cases[] = {
        {10, 20, 310, 220, true},
        {-100, -50, 200, 150, true},  // partly off the screen, still seen
        {cx - 5, cy - 5, cx + 300, cy + 200, true},
        {300, 20, 300, 220, false},   // no width
        {310, 20, 10, 220, false},    // negative width
        {10, 220, 310, 20, false},    // negative height
        {0, 0, 32768, 200, false},    // too wide
        {0, 0, 300, 40000, false},    // too high
        {small, 0, big, 200, false},  // the width overflows a LONG
        {0, big - 10, 300, small + 10, false},
        {cx, 20, cx + 300, 220, false},  // right of the screen
        {-400, 20, 0, 220, false},       // left of it
        {10, cy, 310, cy + 200, false},  // above it
        {10, -300, 310, 0, false},       // below it
    };
    for (const Case& c : cases) {
        CONFIGRECORD stored = {};
        stored.style = STYLE_FIRST;
        stored.windowLeft = c.left;
        stored.windowBottom = c.bottom;
        stored.windowRight = c.right;
        stored.windowTop = c.top;
        stored.dividerPosition = 77;
        stored.leftMode = stored.rightMode = VIEW_FILES;
        std::strcpy(stored.leftPath, "C:\\");
        std::strcpy(stored.rightPath, "C:\\");
        ASSERT_TRUE(
            PrfWriteProfileData(HINI_USERPROFILE, "The Panthel", "The Panthel", &stored, sizeof stored));
        char program[] = "panthel";
        char* argv[] = {program, nullptr};
        ASSERT_EQ(ShellStartUp(1, argv), 0);
        SWP swp{};
        WinQueryWindowPos(mainFrame, &swp);
        if (c.kept) {
            EXPECT_EQ(+configRecord.windowLeft, c.left) << c.left << "," << c.bottom;
            EXPECT_EQ(swp.x, c.left) << c.left << "," << c.bottom;
            EXPECT_EQ(swp.cx, c.right - c.left) << c.left << "," << c.bottom;
            EXPECT_EQ(+configRecord.dividerPosition, 77);
        } else {
            EXPECT_EQ(+configRecord.windowLeft, (cx - cx * 3 / 4) / 2) << c.left << "," << c.bottom;
            EXPECT_EQ(+configRecord.windowTop - configRecord.windowBottom, cy * 2 / 3)
                << c.left << "," << c.bottom;
            EXPECT_EQ(swp.cx, cx * 3 / 4) << c.left << "," << c.bottom;
            EXPECT_EQ(swp.cy, cy * 2 / 3) << c.left << "," << c.bottom;
        }
        EXPECT_EQ(ShellShutDown(), 0);
    }
    setenv("PANTHEL_DRIVES", ("C=" + std::string(getenv("HOME"))).c_str(), 1);
    DosHostReset();
}

// A damaged pane mode, filter mode or style word in the stored record: the
// program starts with two file lists showing every file in the first style
// and saves sound values. (A filter mode of no known kind hid every file
// but programs while the status line and the Filter dialog said "all".)
TEST(StartUp, DamagedModesAndStyleStartAsFileListsInTheFirstStyle) {
    panthel_test::TempDir driveC, profile;
    driveC.write("A.TXT", "a");
    setenv("PANTHEL_DRIVES", ("C=" + driveC.path()).c_str(), 1);
    setenv("PANTHEL_PROFILE", (profile.path() + "/user.ini").c_str(), 1);
    DosHostReset();
    CONFIGRECORD stored = {};
    stored.style = 7;
    stored.leftMode = 9;
    stored.rightMode = 0;
    stored.leftFilterMode = -1;
    stored.rightFilterMode = 1194857728;
    stored.filterDialogMode = 77;
    stored.saveOnExit = 1;
    stored.windowLeft = 10;
    stored.windowBottom = 20;
    stored.windowRight = 410;
    stored.windowTop = 320;
    std::strcpy(stored.leftPath, "C:\\");
    std::strcpy(stored.rightPath, "C:\\");
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "The Panthel", "The Panthel", &stored, sizeof stored));
    char program[] = "panthel";
    char* argv[] = {program, nullptr};
    ASSERT_EQ(ShellStartUp(1, argv), 0);
    EXPECT_EQ(leftView->mode, VIEW_FILES);
    EXPECT_EQ(rightView->mode, VIEW_FILES);
    EXPECT_EQ(+configRecord.style, STYLE_FIRST);
    EXPECT_EQ(leftView->filterMode, FILTER_ALL);
    EXPECT_EQ(rightView->filterMode, FILTER_ALL);
    EXPECT_EQ(filterDialogMode, FILTER_ALL);
    EXPECT_TRUE(PumpUntil([] { return leftView->count > 0 && rightView->count > 0; }))
        << "a pane stayed empty";
    EXPECT_EQ(ShellShutDown(), 0);
    CONFIGRECORD written = {};
    ULONG length = sizeof written;
    ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "The Panthel", "The Panthel", &written, &length));
    EXPECT_EQ(+written.leftMode, VIEW_FILES);
    EXPECT_EQ(+written.rightMode, VIEW_FILES);
    EXPECT_EQ(+written.style, STYLE_FIRST);
    EXPECT_EQ(+written.leftFilterMode, FILTER_ALL);
    EXPECT_EQ(+written.rightFilterMode, FILTER_ALL);
    EXPECT_EQ(+written.filterDialogMode, FILTER_ALL);
    setenv("PANTHEL_DRIVES", ("C=" + std::string(getenv("HOME"))).c_str(), 1);
    DosHostReset();
}

// With save on exit the record reaches the profile at shutdown, with the
// panes' paths and the placement the close remembered.
TEST(StartUp, SaveOnExitWritesTheRecordAtShutdown) {
    panthel_test::TempDir driveC, profile;
    driveC.mkdir("LEFT");
    driveC.mkdir("RIGHT");
    setenv("PANTHEL_DRIVES", ("C=" + driveC.path()).c_str(), 1);
    setenv("PANTHEL_PROFILE", (profile.path() + "/user.ini").c_str(), 1);
    DosHostReset();
    char program[] = "panthel", option[] = "/Fc:\\left";
    char* argv[] = {program, option, nullptr};
    ASSERT_EQ(ShellStartUp(2, argv), 0);
    PumpUntil([] { return leftView->count > 0; });
    configRecord.saveOnExit = 1;
    std::strcpy(rightView->path, "C:\\RIGHT");
    WinSetWindowPos(mainFrame, NULLHANDLE, 40, 50, 500, 400, SWP_MOVE | SWP_SIZE);
    configRecord.confirmExit = 0;  // no exit question
    WinPostMsg(mainFrame, WM_CLOSE, nullptr, nullptr);
    ShellMessageLoop();
    EXPECT_EQ(ShellShutDown(), 0);

    CONFIGRECORD stored = {};
    ULONG length = sizeof stored;
    ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "The Panthel", "The Panthel", &stored, &length));
    EXPECT_EQ(length, CONFIG_RECORD_BYTES);
    EXPECT_EQ(+stored.writtenMarker, 1u);
    EXPECT_STREQ(stored.leftPath, "C:\\LEFT");
    EXPECT_STREQ(stored.rightPath, "C:\\RIGHT");
    EXPECT_EQ(+stored.windowLeft, 40);
    EXPECT_EQ(+stored.windowBottom, 50);
    EXPECT_EQ(+stored.windowRight, 540);
    EXPECT_EQ(+stored.windowTop, 450);
    EXPECT_EQ(+stored.style, STYLE_FIRST);
    setenv("PANTHEL_DRIVES", ("C=" + std::string(getenv("HOME"))).c_str(), 1);
    DosHostReset();
}

}  // namespace

namespace {

std::string g_lateFile;
HWND g_leftList = NULLHANDLE;

// Makes a file in the directory the moment the left pane starts to show
// what it read.
void MakeLateFileOnLeftFill(HWND hwnd, ULONG msg, MPARAM, MPARAM) {
    if (msg != LM_INSERTITEM || hwnd != g_leftList || g_lateFile.empty()) return;
    std::FILE* f = std::fopen(g_lateFile.c_str(), "w");
    if (f) std::fclose(f);
    g_lateFile.clear();
}

}  // namespace

// Both panes start on the same directory: it is read once, and the second
// pane shows the first one's listing with its figures. A file that appears
// after the first read is in neither pane (each of two reads would have
// shown a different listing).
TEST(StartUp, BothPanesOnOneDirectoryReadItOnce) {
    panthel_test::TempDir driveC, profile;
    driveC.write("b.txt", "bb");
    driveC.write("a.txt", "a");
    driveC.mkdir("sub");
    setenv("PANTHEL_DRIVES", ("C=" + driveC.path()).c_str(), 1);
    setenv("PANTHEL_PROFILE", (profile.path() + "/user.ini").c_str(), 1);
    DosHostReset();
    char arg0[] = "panthel";
    char* argv[] = {arg0, nullptr};
    ASSERT_EQ(ShellStartUp(1, argv), 0);
    g_lateFile = driveC / "late.txt";
    // The list windows are made on the pane clients' first messages.
    ASSERT_TRUE(PumpUntil([] { return leftPane.list != NULLHANDLE; }));
    g_leftList = leftPane.list;
    DriverWatchMessages(MakeLateFileOnLeftFill);
    DriverRunUntilIdle();
    DriverWatchMessages(nullptr);
    ASSERT_TRUE(g_lateFile.empty()) << "the left pane was never filled";

    std::string out;
    ASSERT_TRUE(DriverRunScriptText("dump\nstatus\n", out));
    const size_t right = out.find("PANE right");
    ASSERT_NE(right, std::string::npos) << out;
    std::string leftText = out.substr(0, right), rightText = out.substr(right);
    rightText = rightText.substr(0, rightText.find("STATUS"));
    EXPECT_EQ(leftText.find("late.txt"), std::string::npos) << out;
    EXPECT_EQ(rightText.find("late.txt"), std::string::npos) << "the directory was read a second time\n"
                                                             << out;
    EXPECT_NE(rightText.find("count=3 "), std::string::npos) << out;
    EXPECT_NE(rightText.find(" 2 1/"), std::string::npos) << out;
    // Entry by entry the same, in the same order.
    leftText.replace(0, std::strlen("PANE left"), "PANE right");
    EXPECT_EQ(leftText, rightText);
    EXPECT_STREQ(leftView->fileSystem, rightView->fileSystem);
    EXPECT_EQ(leftView->driveFree, rightView->driveFree);
    EXPECT_EQ(leftView->totalBytes, 3u);
    EXPECT_EQ(rightView->totalBytes, 3u);
    EXPECT_NE(rightView->indexArray[0], leftView->indexArray[0]) << "the right pane shares the left's arrays";

    configRecord.confirmExit = 0;
    WinPostMsg(mainFrame, WM_CLOSE, nullptr, nullptr);
    ShellMessageLoop();
    EXPECT_EQ(ShellShutDown(), 0);
    setenv("PANTHEL_DRIVES", ("C=" + std::string(getenv("HOME"))).c_str(), 1);
    DosHostReset();
}
