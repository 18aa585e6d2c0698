// Message boxes on the screen, through the test driver: their texts,
// templates, buttons, owners and results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/records.h"
#include "fileops/progress.h"
#include "pm/pm.h"
#include "resources/resources.h"
#include "msgbox/msgbox.h"
#include "testing/driver.h"

namespace {

// What a box looked like while it was open, and how it was answered.
struct SEENBOX {
    ULONG templateId = 0;
    std::string title;
    std::string text;
    HWND owner = NULLHANDLE;
    bool hasOk = false;
    bool hasCancel = false;
};
SEENBOX seen;
std::string answer;  // "Esc", or the id of the button to press

// A window of the test's own: the message posted to it before a box is
// asked for arrives inside the box's modal loop, when the box stands.
MRESULT EXPENTRY ProbeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_USER) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    HWND box = DriverTopmostDialog();
    seen = SEENBOX{};
    if (!box) return nullptr;
    seen.templateId = WinQueryDialogTemplateId(box);
    seen.title = DriverWindowText(box);
    seen.text = DriverWindowText(WinWindowFromID(box, IDC_BOX_TEXT));
    seen.owner = WinQueryWindow(box, QW_OWNER);
    seen.hasOk = WinWindowFromID(box, 1) != NULLHANDLE;
    seen.hasCancel = WinWindowFromID(box, 2) != NULLHANDLE;
    if (answer == "Esc") {
        WinSetFocus(HWND_DESKTOP, box);
        DriverKey("Esc");
    } else {
        WinPostMsg(box, WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(std::stoi(answer))), MPFROM2SHORT(1, 0));
    }
    return nullptr;
}

class MessageBoxScreen : public ::testing::Test {
protected:
    void SetUp() override {
        anchorBlock = WinInitialize(0);
        if (!queue) queue = WinCreateMsgQueue(anchorBlock, 0);
        RegisterProgramResources();
        MessageBoxSetPaneOwner(ActivePaneClient);
        WinRegisterClass(anchorBlock, "ShellTestProbe", ProbeProc, 0, 0);
        probe = WinCreateWindow(HWND_OBJECT, "ShellTestProbe", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 1,
                                nullptr, nullptr);
        ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
        owner =
            WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, nullptr, "Owner", 0, NULLHANDLE, 0, nullptr);
        pane = PANE{};
        pane.client = owner;
        activePane = &pane;
        hwndProgressWindow = hwndScanWindow = NULLHANDLE;
    }
    void TearDown() override {
        hwndProgressWindow = hwndScanWindow = NULLHANDLE;
        activePane = nullptr;
        WinDestroyWindow(owner);
        WinDestroyWindow(probe);
    }
    ULONG Show(ULONG (*box)(ULONG), ULONG id, const std::string& how) {
        answer = how;
        WinPostMsg(probe, WM_USER, nullptr, nullptr);
        return box(id);
    }
    static inline HMQ queue = NULLHANDLE;
    HWND probe = NULLHANDLE, owner = NULLHANDLE;
    PANE pane{};
};

TEST_F(MessageBoxScreen, EveryMessageShowsAsLoaded) {
    // The texts themselves are pinned by the resource tests; a box shows
    // its message exactly as loaded, with no formatting step ("%s" stays).
    for (ULONG id = 1; id <= 33; ++id) {
        char loaded[MESSAGE_BUFFER_BYTES];
        ASSERT_GT(WinLoadMessage(anchorBlock, NULLHANDLE, id, sizeof loaded, loaded), 0) << id;
        EXPECT_EQ(Show(ErrorBox, id, "2"), 2u) << id;
        EXPECT_EQ(seen.text, loaded) << id;
    }
    EXPECT_EQ(seen.text, "Could not create directory for the copy.");
}

TEST_F(MessageBoxScreen, TemplatesButtonsAndResults) {
    EXPECT_EQ(Show(ErrorBox, IDMSG_FATAL, "Esc"), 2u);
    EXPECT_EQ(seen.templateId, DLG_ERRORBOX);
    EXPECT_EQ(seen.title, "Error");
    EXPECT_FALSE(seen.hasOk);
    EXPECT_TRUE(seen.hasCancel);

    EXPECT_EQ(Show(ErrorBoxOkCancel, IDMSG_COPY_TO_ITSELF, "1"), 1u);
    EXPECT_EQ(seen.templateId, DLG_ERRORBOX_OKCANCEL);
    EXPECT_EQ(seen.title, "Error");
    EXPECT_TRUE(seen.hasOk);
    EXPECT_TRUE(seen.hasCancel);
    EXPECT_EQ(Show(ErrorBoxOkCancel, IDMSG_COPY_TO_ITSELF, "Esc"), 2u);

    answer = "Esc";
    WinPostMsg(probe, WM_USER, nullptr, nullptr);
    EXPECT_EQ(InfoBox(owner, IDMSG_FIND_FINISHED), 2u);  // Esc gives 2 although the box has only OK
    EXPECT_EQ(seen.templateId, DLG_INFOBOX);
    EXPECT_TRUE(seen.hasOk);
    EXPECT_FALSE(seen.hasCancel);
    EXPECT_EQ(seen.owner, owner);

    answer = "1";
    WinPostMsg(probe, WM_USER, nullptr, nullptr);
    EXPECT_EQ(InfoBox(owner, IDMSG_FIND_FINISHED), 1u);
}

TEST_F(MessageBoxScreen, OwnerChain) {
    ULONG flags = FCF_TITLEBAR;
    HWND progress =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, nullptr, "Copying", 0, NULLHANDLE, 0, nullptr);
    HWND scan =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, nullptr, "Scanning", 0, NULLHANDLE, 0, nullptr);

    hwndProgressWindow = progress;
    hwndScanWindow = scan;
    Show(ErrorBox, IDMSG_DISK_FULL, "2");
    EXPECT_EQ(seen.owner, progress);
    hwndProgressWindow = NULLHANDLE;
    Show(ErrorBoxOkCancel, IDMSG_DISK_FULL, "2");
    EXPECT_EQ(seen.owner, scan);
    hwndScanWindow = NULLHANDLE;
    Show(ErrorBox, IDMSG_DISK_FULL, "2");
    EXPECT_EQ(seen.owner, owner);  // the active pane's client

    answer = "2";
    WinPostMsg(probe, WM_USER, nullptr, nullptr);
    ErrorBoxOwned(scan, IDMSG_STRING_NOT_FOUND);
    EXPECT_EQ(seen.owner, scan);
    EXPECT_EQ(seen.text, "String not found.");

    WinDestroyWindow(progress);
    WinDestroyWindow(scan);
}

TEST_F(MessageBoxScreen, UnloadableMessageOpensNoBox) {
    EXPECT_EQ(ErrorBox(0), BOX_NO_MESSAGE);
    EXPECT_EQ(ErrorBoxOkCancel(34), BOX_NO_MESSAGE);
    EXPECT_EQ(DriverTopmostDialog(), NULLHANDLE);
}

}  // namespace
