// Message boxes: the owner an automatic box gets, and a message that
// cannot be loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "dirlist/dirlist.h"
#include "dos/dos_host.h"
#include "fileops/progress.h"
#include "pm/pm.h"
#include "resources/resources.h"
#include "msgbox/msgbox.h"
#include "support/temp_drives.h"

namespace {

TEST(MessageBoxOwner, ProgressThenScanThenActivePane) {
    MessageBoxSetPaneOwner(ActivePaneClient);
    PANE pane = {};
    pane.client = 0x5150;
    activePane = &pane;
    struct Case {
        HWND progress, scan, owner;
    };
    const Case cases[] = {
        {0x1111, 0x2222, 0x1111},  // a progress window open
        {0x1111, 0, 0x1111},
        {0, 0x2222, 0x2222},  // a scan window open
        {0, 0, 0x5150},       // neither: the active pane's client
    };
    for (const Case& c : cases) {
        hwndProgressWindow = c.progress;
        hwndScanWindow = c.scan;
        EXPECT_EQ(MessageBoxOwner(), c.owner) << c.progress << " " << c.scan;
    }
    hwndProgressWindow = hwndScanWindow = NULLHANDLE;
    activePane = nullptr;
    EXPECT_EQ(MessageBoxOwner(), NULLHANDLE);
}

TEST(MessageBoxes, MessageThatCannotBeLoadedShowsNoBox) {
    anchorBlock = WinInitialize(0);
    RegisterProgramResources();
    // A box would wait for a button; these return at once.
    EXPECT_EQ(ErrorBox(999), BOX_NO_MESSAGE);
    EXPECT_EQ(ErrorBoxOkCancel(0), BOX_NO_MESSAGE);
    EXPECT_EQ(ErrorBoxOwned(HWND_DESKTOP, 34), BOX_NO_MESSAGE);
    EXPECT_EQ(InfoBox(HWND_DESKTOP, 12345), BOX_NO_MESSAGE);
}

// The help library is looked for beside the program (here on drive C).
class Help : public ::testing::Test {
protected:
    void SetUp() override {
        driveC.mkdir("PROG");
        setenv("PANTHEL_DRIVES", ("C=" + driveC.path()).c_str(), 1);
        DosHostReset();
        anchorBlock = WinInitialize(0);
        static HMQ queue = WinCreateMsgQueue(anchorBlock, 0);  // the help windows need one
        (void)queue;
        RegisterProgramResources();
        std::strcpy(programDirectory, "C:\\PROG");
    }
    void TearDown() override {
        DestroyHelp();
        programDirectory[0] = '\0';
        setenv("PANTHEL_DRIVES", ("C=" + std::string(getenv("HOME"))).c_str(), 1);
        DosHostReset();
    }
    panthel_test::TempDir driveC;
};

TEST_F(Help, InstanceWhenTheLibraryIsBesideTheProgram) {
    driveC.write("PROG/dwpm.hlp", ":h1 res=9999.The Panthel\n:p.Two panes.\n");
    CreateHelp(mainFrame, programDirectory);
    EXPECT_NE(helpInstance, NULLHANDLE);
    DestroyHelp();
    EXPECT_EQ(helpInstance, NULLHANDLE);
}

TEST_F(Help, NoLibraryNoInstanceAndNoMessage) {
    CreateHelp(mainFrame, programDirectory);  // a message box would wait here for a button
    EXPECT_EQ(helpInstance, NULLHANDLE);
    programDirectory[0] = '\0';
    CreateHelp(mainFrame, programDirectory);
    EXPECT_EQ(helpInstance, NULLHANDLE);
}

}  // namespace
