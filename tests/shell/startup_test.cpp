// Start-up and shutdown of the whole program on the offscreen backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dirlist/dirlist.h"
#include "dos/dos.h"
#include "dos/dos_host.h"
#include "pm/pm.h"
#include "shell/config.h"
#include "shell/shell.h"
#include "support/temp_drives.h"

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
    EXPECT_EQ(configRecord.style, STYLE_FIRST);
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

    WinPostMsg(mainFrame, WM_CLOSE, nullptr, nullptr);
    ShellMessageLoop();  // returns once the close has ended the loop
    EXPECT_EQ(ShellShutDown(), 0);
    EXPECT_EQ(mainFrame, NULLHANDLE);
    setenv("PANTHEL_DRIVES", ("C=" + std::string(getenv("HOME"))).c_str(), 1);  // the test main's drive
    DosHostReset();
}

}  // namespace
