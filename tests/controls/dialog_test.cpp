// Dialogs from templates: the first focus, Tab order, groups, mnemonics,
// Enter and Esc, the result, the owner disabled while a modal dialog runs,
// and a dialog asked for on another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <string>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "backend/backend.h"
#include "controls/controls_fixture.h"
#include "pm/pm_internal.h"
#include "pm/resource.h"
#include "testing/driver.h"

namespace {

constexpr USHORT kDialogId = 4711;

// One dialog with many kinds of control. The order of the items is the Tab order, and a DIF_GROUP
// flag starts a group that runs up to the next one. The three radio buttons thus form one group,
// and the static stands directly before the entry field its mnemonic leads to. Moving or adding an
// item changes the focus order the tests expect.
constexpr DLGTITEM kItems[] = {
    {WC_STATIC, "~Name:", 100, 6, 120, 40, 8, SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC},
    {WC_ENTRYFIELD, "hello", 101, 50, 120, 100, 8, ES_MARGIN | ES_AUTOSCROLL, DIF_TABSTOP | DIF_GROUP},
    {WC_BUTTON, "~Check", 102, 6, 104, 80, 10, BS_AUTOCHECKBOX, DIF_TABSTOP | DIF_GROUP},
    {WC_STATIC, "Kind", 110, 4, 50, 90, 50, SS_GROUPBOX, DIF_GROUP},
    {WC_BUTTON, "~One", 103, 10, 80, 70, 10, BS_AUTORADIOBUTTON, DIF_TABSTOP | DIF_GROUP},
    {WC_BUTTON, "~Two", 104, 10, 68, 70, 10, BS_AUTORADIOBUTTON},
    {WC_BUTTON, "Th~ree", 105, 10, 56, 70, 10, BS_AUTORADIOBUTTON},
    {WC_LISTBOX, "", 106, 100, 50, 80, 60, 0, DIF_TABSTOP | DIF_GROUP},
    {WC_COMBOBOX, "", 107, 190, 70, 60, 50, CBS_DROPDOWNLIST, DIF_TABSTOP | DIF_GROUP},
    {WC_BUTTON, "Undetermined", 108, 190, 56, 70, 10, BS_AUTO3STATE, DIF_TABSTOP | DIF_GROUP},
    {WC_MLE, "A few lines\nof text", 109, 190, 20, 60, 30, MLS_BORDER | MLS_READONLY | MLS_VSCROLL,
     DIF_TABSTOP | DIF_GROUP},
    {WC_SCROLLBAR, "", 111, 260, 20, 8, 100, SBS_VERT, DIF_GROUP},
    {WC_BUTTON, "OK", DID_OK, 6, 4, 40, 14, BS_PUSHBUTTON | BS_DEFAULT, DIF_TABSTOP | DIF_GROUP},
    {WC_BUTTON, "Cancel", DID_CANCEL, 50, 4, 40, 14, BS_PUSHBUTTON, DIF_TABSTOP},
    {WC_BUTTON, "Help", 120, 94, 4, 40, 14, BS_PUSHBUTTON | BS_HELP, DIF_TABSTOP | DIF_DISABLED},
};
constexpr DLGTEMPLATE kDialog = {kDialogId, "Every control", 20, 20, 275, 135, kItems, std::size(kItems)};
// A window of the viewer's kind: a sizeable dialog with an MLE, which loads
// a menu bar and an accelerator table of its own.
constexpr USHORT kViewerId = 4720;
constexpr DLGTITEM kViewerItems[] = {
    {WC_MLE, "", 8301, 2, 2, 196, 96, MLS_READONLY | MLS_VSCROLL | MLS_HSCROLL, DIF_TABSTOP | DIF_GROUP},
};
constexpr DLGTEMPLATE kViewer = {kViewerId,
                                 "View",
                                 10,
                                 10,
                                 200,
                                 100,
                                 kViewerItems,
                                 std::size(kViewerItems),
                                 0,
                                 FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX};
// The key name after the tab is only text in the menu. The key works through the accelerator table
// below, which must name the same command: F2 gives 1006 and F4 gives 1007 in both.
constexpr MTITEM kViewerOptions[] = {{1006, "~Word Wrap\tF2"}, {1007, "~Hex\tF4"}};
constexpr MENUTEMPLATE kViewerOptionsMenu = {0, kViewerOptions, std::size(kViewerOptions)};
constexpr MTITEM kViewerBar[] = {{1005, "~Options", MIS_SUBMENU, 0, &kViewerOptionsMenu}};
constexpr MENUTEMPLATE kViewerMenu = {kViewerId, kViewerBar, std::size(kViewerBar)};
constexpr ACCEL kViewerKeys[] = {{AF_VIRTUALKEY, VK_F2, 1006}, {AF_VIRTUALKEY, VK_F4, 1007}};
constexpr ACCELTABLE kViewerAccel = {kViewerId, kViewerKeys, std::size(kViewerKeys)};

// The viewer's dialog, menu and accelerator table share one number and are told apart by their
// type. The entries hold addresses, so the templates need static storage.
const RESOURCEENTRY kResources[] = {{RT_DIALOG, kDialogId, &kDialog},
                                    {RT_DIALOG, kViewerId, &kViewer},
                                    {RT_MENU, kViewerId, &kViewerMenu},
                                    {RT_ACCELTABLE, kViewerId, &kViewerAccel}};

// Links a test with TestDlgProc in both directions. The test sets owner and postOnInit before it
// opens the dialog, and the procedure fills in the rest. ownerEnabledDuring starts as true, so a
// false value proves that the command arrived while the owner was disabled.
struct Seen {
    PVOID param = nullptr;
    HWND initFocus = NULLHANDLE;
    bool ownerEnabledDuring = true;
    HWND owner = NULLHANDLE;
    std::thread::id thread;
    int postOnInit = 0;  // a command the dialog gives itself at once
};
Seen g_seen;

// Records how the dialog was opened, fills the controls, and leaves the rest to the default
// procedure. That procedure ends the dialog on a command and makes the command's number the
// result, which the tests use to close a modal dialog from within.
MRESULT EXPENTRY TestDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            g_seen.param = PVOIDFROMMP(mp2);
            g_seen.initFocus = HWNDFROMMP(mp1);
            g_seen.thread = std::this_thread::get_id();
            // Checking the third radio button makes it the one that Tab stops at in its group, so
            // the Tab test expects 105 and not 103.
            WinSendDlgItemMsg(hwnd, 105, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
            WinSendDlgItemMsg(hwnd, 107, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                              MPFROMP("C:\\"));
            WinSendDlgItemMsg(hwnd, 107, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
            WinSendDlgItemMsg(hwnd, 108, BM_SETCHECK, MPFROMSHORT(2), MPVOID);
            for (const char* r : {"first", "second", "third"})
                WinSendDlgItemMsg(hwnd, 106, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                                  MPFROMP(r));
            WinSendDlgItemMsg(hwnd, 106, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
            WinSendDlgItemMsg(hwnd, 111, SBM_SETSCROLLBAR, MPFROMSHORT(3), MPFROM2SHORT(0, 10));
            // Posted and not sent, so it waits until the dialog runs its loop and the
            // initialisation can finish first. Zero means that no command is given and the dialog
            // stays open.
            if (g_seen.postOnInit)
                WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(g_seen.postOnInit)), MPVOID);
            // FALSE says that the procedure did not set the focus itself, so the dialog gives it
            // to the first tab stop.
            return MRFROMLONG(FALSE);
        case WM_COMMAND:
            // The owner is looked at before the default procedure runs, because that call ends the
            // dialog and the owner does not stay disabled afterwards.
            if (g_seen.owner) g_seen.ownerEnabledDuring = WinIsWindowEnabled(g_seen.owner) != FALSE;
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

// Not part of Seen, so SetUp does not empty it; a test that compares it has to clear it first.
std::vector<USHORT> g_viewerCommands;

// Unlike TestDlgProc, this one keeps commands away from the default procedure, which would end the
// dialog on any of them. Menu keys are only noted and the window stays open; Cancel alone
// dismisses it.
MRESULT EXPENTRY ViewerDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            WinLoadMenu(hwnd, NULLHANDLE, kViewerId);
            WinSetAccelTable(WinQueryAnchorBlock(hwnd),
                             WinLoadAccelTable(WinQueryAnchorBlock(hwnd), NULLHANDLE, kViewerId), hwnd);
            WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, 8301));
            // TRUE keeps the focus just given to the MLE. With FALSE the dialog would choose the
            // focus itself.
            return MRFROMLONG(TRUE);
        case WM_COMMAND:
            g_viewerCommands.push_back(SHORT1FROMMP(mp1));
            if (SHORT1FROMMP(mp1) == DID_CANCEL) WinDismissDlg(hwnd, DID_CANCEL);
            return MRFROMLONG(0);
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

class DialogTest : public ::testing::Test {
protected:
    // The resources are registered before a test can load a dialog by its number. g_seen is
    // global, so it is reset here to keep an owner or a posted command of one test out of the
    // next.
    void SetUp() override {
        ctltest::Hab();
        PlatformRegisterResources(kResources, std::size(kResources));
        g_seen = Seen{};
        win = std::make_unique<ctltest::Window>(600, 450);
    }
    void TearDown() override { win.reset(); }
    // Compares focus by control id, which stays the same while window handles differ from one
    // dialog to the next.
    USHORT FocusId() { return WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID); }
    std::unique_ptr<ctltest::Window> win;
};

// The static comes first in the template but is no tab stop, so the focus goes to the entry field,
// 101. The same control must be the one announced in WM_INITDLG and the one that has the focus
// after loading.
TEST_F(DialogTest, OpensWithTheFirstTabStopFocusedAndTheCreationParameter) {
    int param = 42;
    HWND dlg = WinLoadDlg(HWND_DESKTOP, win->client(), TestDlgProc, NULLHANDLE, kDialogId, &param);
    ASSERT_NE(dlg, NULLHANDLE);
    EXPECT_EQ(g_seen.param, &param);
    EXPECT_EQ(WinQueryWindowUShort(g_seen.initFocus, QWS_ID), 101);
    EXPECT_EQ(WinQueryDialogTemplateId(dlg), kDialogId);
    EXPECT_EQ(FocusId(), 101);
    char title[64];
    WinQueryWindowText(dlg, sizeof title, title);
    EXPECT_STREQ(title, "Every control");
    // dialog units: 4 across a character, 8 up a line
    SWP a{}, b{};
    WinQueryWindowPos(WinWindowFromID(dlg, DID_OK), &a);
    WinQueryWindowPos(WinWindowFromID(dlg, DID_CANCEL), &b);
    // In dialog units OK starts at 6 and is 40 wide, and Cancel starts at 50. The distance of 44
    // is more than the width of 40, so a gap has to remain after the conversion to pixels.
    EXPECT_GT(b.x - a.x, a.cx);
    ctltest::RunQueue();
    // keep a picture of every kind of control for the eye
    WND* w = WndOf(dlg);
    ASSERT_NE(w, nullptr);
    // A dialog without a host window has nothing to take a picture of, so the step is left out and
    // does not fail.
    if (w->host) {
        EXPECT_TRUE(BackendSavePng(w->host, ctltest::ArtefactDir() + "/controls_dialog.png"));
    }
    WinDestroyWindow(dlg);
}

// The walk starts at 101 and wraps round after Cancel. The scroll bar is passed over because it is
// no tab stop, and the group box for the same reason. Going back from 102 must give 101 and then
// wrap to Cancel and OK.
TEST_F(DialogTest, TabAndBacktabWalkTheTabStopsAndAGroupIsOneStop) {
    HWND dlg = WinLoadDlg(HWND_DESKTOP, win->client(), TestDlgProc, NULLHANDLE, kDialogId, nullptr);
    ASSERT_NE(dlg, NULLHANDLE);
    // the checked radio button is the group's stop; the disabled Help button is skipped
    const USHORT forward[] = {102, 105, 106, 107, 108, 109, DID_OK, DID_CANCEL, 101, 102};
    for (USHORT id : forward) {
        ctltest::VirtualKey(WinQueryFocus(HWND_DESKTOP), VK_TAB);
        EXPECT_EQ(FocusId(), id);
    }
    const USHORT back[] = {101, DID_CANCEL, DID_OK};
    for (USHORT id : back) {
        ctltest::VirtualKey(WinQueryFocus(HWND_DESKTOP), VK_BACKTAB);
        EXPECT_EQ(FocusId(), id);
    }
    WinDestroyWindow(dlg);
}

TEST_F(DialogTest, ArrowsMoveInsideARadioGroupAndCheckAsTheyGo) {
    HWND dlg = WinLoadDlg(HWND_DESKTOP, win->client(), TestDlgProc, NULLHANDLE, kDialogId, nullptr);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, 105));
    ctltest::VirtualKey(WinQueryFocus(HWND_DESKTOP), VK_UP);
    EXPECT_EQ(FocusId(), 104);
    EXPECT_EQ(WinQueryButtonCheckstate(dlg, 104), 1u);
    EXPECT_EQ(WinQueryButtonCheckstate(dlg, 105), 0u);
    // The first step down returns from 104 to 105, the last of the group, and the second wraps to
    // 103. As the check follows the focus, the group's index must then be 0.
    ctltest::VirtualKey(WinQueryFocus(HWND_DESKTOP), VK_DOWN);
    ctltest::VirtualKey(WinQueryFocus(HWND_DESKTOP), VK_DOWN);
    EXPECT_EQ(FocusId(), 103);  // round inside the group
    EXPECT_EQ(SHORT1FROMMR(WinSendDlgItemMsg(dlg, 103, BM_QUERYCHECKINDEX, MPVOID, MPVOID)), 0);
    WinDestroyWindow(dlg);
}

// The focus starts on OK so that each key has to find its control from elsewhere in the dialog.
// The letters are typed in lower case and must match marks set before capitals, such as "c" for
// "~Check".
TEST_F(DialogTest, MnemonicsFocusOrPressTheirControl) {
    HWND dlg = WinLoadDlg(HWND_DESKTOP, win->client(), TestDlgProc, NULLHANDLE, kDialogId, nullptr);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, DID_OK));
    ctltest::Char(WinQueryFocus(HWND_DESKTOP), 'c', KC_ALT);
    EXPECT_EQ(WinQueryButtonCheckstate(dlg, 102), 1u);
    ctltest::Char(WinQueryFocus(HWND_DESKTOP), 'r', KC_ALT);
    EXPECT_EQ(WinQueryButtonCheckstate(dlg, 105), 1u);
    ctltest::Char(WinQueryFocus(HWND_DESKTOP), 'n', KC_ALT);
    EXPECT_EQ(FocusId(), 101);  // the static's mnemonic gives the entry field after it
    WinDestroyWindow(dlg);
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscCancels) {
    struct Case {
        USHORT vk;
        bool focusCancel;
        ULONG want;
    };
    // The last case shows that Enter follows the focus: with Cancel focused it presses Cancel,
    // although OK is the default button in the template.
    const Case cases[] = {{VK_NEWLINE, false, DID_OK},
                          {VK_ENTER, false, DID_OK},
                          {VK_ESC, false, DID_CANCEL},
                          {VK_NEWLINE, true, DID_CANCEL}};
    for (const Case& c : cases) {
        HWND dlg = WinLoadDlg(HWND_DESKTOP, win->client(), TestDlgProc, NULLHANDLE, kDialogId, nullptr);
        ASSERT_NE(dlg, NULLHANDLE);
        if (c.focusCancel) WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, DID_CANCEL));
        // Posted before the loop starts, so the key is already waiting when WinProcessDlg begins
        // to read the queue. Without it the loop would have nothing to end it.
        ctltest::PostVirtualKey(WinQueryFocus(HWND_DESKTOP), c.vk);
        EXPECT_EQ(WinProcessDlg(dlg), c.want) << c.vk;
        char text[16];
        // The field can still be read because ending a dialog does not destroy its window. The
        // text must be unchanged, and the window has to be destroyed by the test itself.
        WinQueryDlgItemText(dlg, 101, sizeof text, text);
        EXPECT_STREQ(text, "hello");
        WinDestroyWindow(dlg);
    }
}

// Ends the dialog from within WM_INITDLG, before any loop runs. The result 55 is no button's
// number, so it can only come from here.
MRESULT EXPENTRY EndsAtOnceDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG) {
        WinDismissDlg(hwnd, 55);
        return MRFROMLONG(FALSE);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// A dialog procedure that ends its dialog while it is being initialised:
// the dialog is never shown, its result is the one given, and its owner is
// usable at once.
TEST_F(DialogTest, ADialogEndedDuringItsInitialisationIsNeverShown) {
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, win->client(), EndsAtOnceDlgProc, NULLHANDLE, kDialogId, nullptr), 55u);
    EXPECT_TRUE(WinIsWindowEnabled(win->frame()));
    HWND dlg = WinLoadDlg(HWND_DESKTOP, win->client(), EndsAtOnceDlgProc, NULLHANDLE, kDialogId, nullptr);
    ASSERT_NE(dlg, NULLHANDLE);
    EXPECT_FALSE(WinIsWindowVisible(dlg));
    // The result given during loading is kept, and this call must hand it over at once without
    // waiting for a message. It is used up by that: the second call below needs a posted command
    // of its own and returns that command's number.
    EXPECT_EQ(WinProcessDlg(dlg), 55u);
    // Processed again it runs as any loaded dialog does.
    WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
    EXPECT_EQ(WinProcessDlg(dlg), static_cast<ULONG>(DID_CANCEL));
    WinDestroyWindow(dlg);
}

// Giving the focus to a frame hands it to the control that had it last,
// or to the first tab stop of a dialog that never had it.
TEST_F(DialogTest, FocusGivenToAFrameReachesItsLastFocusedControl) {
    HWND dlg = WinLoadDlg(HWND_DESKTOP, win->client(), TestDlgProc, NULLHANDLE, kDialogId, nullptr);
    ASSERT_NE(dlg, NULLHANDLE);
    // Takes the focus out of the dialog first, so that giving it to the frame is a real change.
    WinSetFocus(HWND_DESKTOP, win->client());
    EXPECT_TRUE(WinSetFocus(HWND_DESKTOP, dlg));
    EXPECT_EQ(FocusId(), 101) << "the first tab stop";
    HWND later = WinWindowFromID(dlg, DID_CANCEL);
    WinSetFocus(HWND_DESKTOP, later);
    WinSetFocus(HWND_DESKTOP, win->client());
    // WinFocusChange has to find the remembered control just as WinSetFocus does. This time it is
    // Cancel and not the first tab stop.
    EXPECT_TRUE(WinFocusChange(HWND_DESKTOP, dlg, 0));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), later);
    WinDestroyWindow(dlg);
}

// The dialog is opened with the client as its owner, but the window that is disabled and enabled
// again is the client's frame, so the frame is watched. The posted 77 ends the dialog and comes
// back as its result.
TEST_F(DialogTest, AModalDialogDisablesItsOwnerUntilItEnds) {
    g_seen.owner = win->frame();
    g_seen.postOnInit = 77;
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, win->client(), TestDlgProc, NULLHANDLE, kDialogId, nullptr), 77u);
    EXPECT_FALSE(g_seen.ownerEnabledDuring);
    EXPECT_TRUE(WinIsWindowEnabled(win->frame()));
    // No resource has the number 9999, so the call must return an error at once and not wait in a
    // loop.
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, win->client(), TestDlgProc, NULLHANDLE, 9999, nullptr), DID_ERROR);
}

TEST_F(DialogTest, AModalDialogOverASecondWindowHandsTheActivationStraightBack) {
    // A second top-level window (the viewer's kind) owns a modal dialog;
    // when the dialog ends, its owner is active again at once: the main
    // window never takes the activation in between, which on a real
    // desktop would raise it and ask the host for it.
    HWND viewer = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, ViewerDlgProc, NULLHANDLE, kViewerId, nullptr);
    ASSERT_NE(viewer, NULLHANDLE);
    // The viewer is only loaded and not processed, so the test shows and activates it itself. The
    // assertion after it makes sure that the viewer is active before the dialog opens, or the
    // final check would prove nothing.
    WinShowWindow(viewer, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, viewer);
    ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), viewer);
    // Only the main window's frame is recorded, and only for the time the dialog runs. A single
    // WM_ACTIVATE there, whether to activate or to deactivate, fails the test. The messages are
    // taken before the recording stops.
    DriverRecordMessages({win->frame()});
    g_seen.owner = viewer;
    g_seen.postOnInit = DID_OK;
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, viewer, TestDlgProc, NULLHANDLE, kDialogId, nullptr), DID_OK);
    std::vector<DRIVERMSG> msgs = DriverTakeMessages();
    DriverStopRecording();
    EXPECT_TRUE(DriverMessagesOf(msgs, win->frame(), {WM_ACTIVATE}).empty())
        << "the main window was activated on the way back";
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), viewer);
    EXPECT_TRUE(WinIsChild(WinQueryFocus(HWND_DESKTOP), viewer));
    WinDestroyWindow(viewer);
}

TEST_F(DialogTest, ADialogAskedForOnAnotherThreadRunsOnTheMainThread) {
    g_seen.postOnInit = DID_OK;
    // Shared with the worker, which outlives the test if the main thread
    // never serves its dialog (it is then left behind, not joined).
    struct Shared {
        std::atomic<ULONG> result{0};
        std::atomic<bool> done{false};
    };
    auto shared = std::make_shared<Shared>();
    // The worker takes its own copy of the shared pointer, so the result and the flag live on even
    // if the test gives up and returns first.
    std::thread worker([shared] {
        // The thread needs an anchor block and a message queue of its own before it opens a
        // dialog. WinDlgBox then holds the thread until the dialog has ended.
        HAB hab = WinInitialize(0);
        HMQ hmq = WinCreateMsgQueue(hab, 0);
        shared->result = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, TestDlgProc, NULLHANDLE, kDialogId, nullptr);
        WinDestroyMsgQueue(hmq);
        // Set last, after the result is stored, so that the main thread finds the result ready
        // once it sees the flag.
        shared->done = true;
    });
    // The main thread serves the dialog while it pumps its queue.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!shared->done && std::chrono::steady_clock::now() < deadline) ctltest::RunQueue(5);
    if (!shared->done) {
        // A thread object that is destroyed while still joinable ends the whole process, so the
        // worker is let go before FAIL leaves the function.
        worker.detach();
        FAIL() << "the dialog asked for on another thread never ended: the main thread did not run it";
    }
    worker.join();
    EXPECT_EQ(shared->result.load(), static_cast<ULONG>(DID_OK));
    // TestDlgProc noted its thread in WM_INITDLG. It must be the one that runs this test, not the
    // worker that asked for the dialog.
    EXPECT_EQ(g_seen.thread, std::this_thread::get_id());
}

// The keys are posted to the MLE, yet the accelerator table belongs to the dialog around it. They
// must go through the queue, where accelerators are translated; sent straight to the control they
// would pass the table by. F2 and F4 arrive as 1006 and 1007, Esc as the Cancel command.
TEST_F(DialogTest, ADialogWithAMenuBarAndKeysOfItsOwn) {
    g_viewerCommands.clear();
    HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, ViewerDlgProc, NULLHANDLE, kViewerId, nullptr);
    ASSERT_NE(dlg, NULLHANDLE);
    HWND menu = WinWindowFromID(dlg, FID_MENU);
    ASSERT_NE(menu, NULLHANDLE);
    SWP bar{};
    WinQueryWindowPos(menu, &bar);
    EXPECT_GT(bar.cy, 0);
    HWND mle = WinWindowFromID(dlg, 8301);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), mle);  // the focus WM_INITDLG gave
    ctltest::PostVirtualKey(mle, VK_F2);
    ctltest::PostVirtualKey(mle, VK_F4);
    ctltest::PostVirtualKey(mle, VK_ESC);  // the dialog's Esc: WM_COMMAND 2
    ctltest::RunQueue();
    EXPECT_EQ(g_viewerCommands, (std::vector<USHORT>{1006, 1007, DID_CANCEL}));
    WinDestroyWindow(dlg);
}

TEST_F(DialogTest, ItemHelpersReadAndWriteTheControls) {
    HWND dlg = WinLoadDlg(HWND_DESKTOP, win->client(), TestDlgProc, NULLHANDLE, kDialogId, nullptr);
    EXPECT_TRUE(WinSetDlgItemText(dlg, 101, "-123"));
    SHORT v = 0;
    EXPECT_TRUE(WinQueryDlgItemShort(dlg, 101, &v, TRUE));
    EXPECT_EQ(v, -123);
    // The text is still "-123". Read as an unsigned number it must be refused because of the sign,
    // not turned into some large value.
    EXPECT_FALSE(WinQueryDlgItemShort(dlg, 101, &v, FALSE));
    WinSetDlgItemText(dlg, 101, "12x");
    // A number with anything behind it is refused as a whole; "12x" does not count as 12.
    EXPECT_FALSE(WinQueryDlgItemShort(dlg, 101, &v, TRUE));
    // The call answers the state before the change, 0 for a fresh check box, so the new state is
    // queried separately.
    EXPECT_EQ(WinCheckButton(dlg, 102, 1), 0u);
    EXPECT_EQ(WinQueryButtonCheckstate(dlg, 102), 1u);
    EXPECT_TRUE(WinEnableControl(dlg, 102, FALSE));
    EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(dlg, 102)));
    WinDestroyWindow(dlg);
}

}  // namespace
