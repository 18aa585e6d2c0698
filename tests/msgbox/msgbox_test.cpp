// Message boxes: the owner an automatic box gets, and a message that
// cannot be loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "records/records.h"
#include "dos/dos_host.h"
#include "fileops/progress.h"
#include "pm/pm.h"
#include "resources/resources.h"
#include "msgbox/msgbox.h"
#include "support/temp_drives.h"
#include "testing/driver.h"

namespace {

// Watches a call for a box. A message posted before the call reaches the
// watch window from inside any modal loop the call runs, and then looks for
// a dialog (and ends it, so that a box makes the test fail instead of
// waiting for a button). After the call the queue is run, so the watch
// always gets its message: that it ran proves a box would have been seen.
class BoxWatch {
public:
    BoxWatch() {
        static HMQ queue = WinCreateMsgQueue(WinInitialize(0), 0);
        (void)queue;
        WinRegisterClass(WinInitialize(0), "MsgBoxWatch", Proc, 0, 0);
        window_ = WinCreateWindow(HWND_OBJECT, "MsgBoxWatch", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 1,
                                  nullptr, nullptr);
        ran = false;
        boxSeen = NULLHANDLE;
        WinPostMsg(window_, WM_USER, MPVOID, MPVOID);
    }
    ~BoxWatch() { WinDestroyWindow(window_); }
    // Runs the queue until the watch has looked; the box it saw, or 0.
    HWND Seen() {
        EXPECT_TRUE(DriverRunUntilIdle(60000));
        EXPECT_TRUE(ran) << "the watch never ran";
        return boxSeen;
    }

private:
    static MRESULT EXPENTRY Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg != WM_USER) return WinDefWindowProc(hwnd, msg, mp1, mp2);
        ran = true;
        boxSeen = DriverTopmostDialog();
        if (boxSeen) WinDismissDlg(boxSeen, DID_CANCEL);
        return nullptr;
    }
    static inline bool ran = false;
    static inline HWND boxSeen = NULLHANDLE;
    HWND window_ = NULLHANDLE;
};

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
    struct Case {
        const char* name;
        ULONG (*show)();
    };
    const Case cases[] = {
        {"ErrorBox", [] { return ErrorBox(999); }},
        {"ErrorBoxOkCancel", [] { return ErrorBoxOkCancel(0); }},
        {"ErrorBoxOwned", [] { return ErrorBoxOwned(HWND_DESKTOP, 34); }},
        {"InfoBox", [] { return InfoBox(HWND_DESKTOP, 12345); }},
    };
    for (const Case& c : cases) {
        BoxWatch watch;
        EXPECT_EQ(c.show(), BOX_NO_MESSAGE) << c.name;
        EXPECT_EQ(watch.Seen(), NULLHANDLE) << c.name << " showed a box";
    }
    // The watch sees a box that is shown.
    BoxWatch watch;
    EXPECT_EQ(ErrorBoxOwned(HWND_DESKTOP, IDMSG_FILE_NOT_FOUND), static_cast<ULONG>(DID_CANCEL));
    EXPECT_NE(watch.Seen(), NULLHANDLE);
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
    {
        BoxWatch watch;
        CreateHelp(mainFrame, programDirectory);
        EXPECT_EQ(helpInstance, NULLHANDLE);
        EXPECT_EQ(watch.Seen(), NULLHANDLE) << "a box was shown";
    }
    programDirectory[0] = '\0';
    BoxWatch watch;
    CreateHelp(mainFrame, programDirectory);
    EXPECT_EQ(helpInstance, NULLHANDLE);
    EXPECT_EQ(watch.Seen(), NULLHANDLE) << "a box was shown";
}

}  // namespace
