// Driver scripts: the commands a scenario gives the real program, run here
// against windows of the test (a dialog, the main window) through the
// same command runner.
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include "pm/pm_fixture.h"

namespace pm_test {
namespace {

using ScriptTest = PmTest;

// DialogClient appends the id of each command here, and the test compares the whole list with {1},
// so a button press delivered twice fails as surely as one that got lost. Nothing empties the
// list: a second test using DialogClient would have to clear it first.
std::vector<USHORT> g_commands;
MRESULT EXPENTRY DialogClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The id of the pressed button comes in the low half of mp1. Returning here keeps the command
    // from the default procedure.
    if (msg == WM_COMMAND) {
        g_commands.push_back(SHORT1FROMMP(mp1));
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Stands in for the program's own dump. It appends one fixed line to the script's output, so the
// test can tell by its place that "dump" ran in turn with the other commands.
void Dump(std::string& out) {
    out += "PANE left path=C:\\ count=0\n";
}

TEST_F(ScriptTest, CommandsReadTheTopmostDialogAndPressItsButtons) {
    g_clientBehaviour = DialogClient;
    Frame dlg = Make(200, 200, 300, 200, FCF_TITLEBAR | FCF_DLGBORDER);
    WinSetWindowText(dlg.frame, "Copy Selected");
    // The "dialog" command prints this number before the title, so the two calls here give "DIALOG
    // 6100 Copy Selected".
    WinSetDialogTemplateId(dlg.frame, 6100);
    // The text is a child of the frame and the button a child of the client, so "text 610" and
    // "button 1" have to find controls at both levels. The client owns the button and so hears its
    // WM_COMMAND.
    WinCreateWindow(dlg.frame, WC_STATIC, "3 files", WS_VISIBLE, 10, 150, 200, 20, dlg.frame, HWND_TOP, 610,
                    nullptr, nullptr);
    WinCreateWindow(dlg.client, WC_BUTTON, "OK", WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 30, dlg.client,
                    HWND_TOP, 1, nullptr, nullptr);
    DriverSetDumpHook(Dump);
    // mkstemp writes the final name over the six X's, so this must be a writable array. The
    // descriptor is closed at once because the script needs just the path.
    char shot[] = "/tmp/pm_script_shot_XXXXXX";
    int fd = mkstemp(shot);
    ASSERT_GE(fd, 0);
    close(fd);
    std::string out;
    // The comment, the blank line, "button", "wait" and "shot" print nothing. An unknown command
    // adds an ERROR line to the output, and the run still returns true.
    ASSERT_TRUE(DriverRunScriptText(
        std::string("# a comment\n\ndialog\ntext 610\nbutton 1\nwait\ndump\nshot ") + shot + "\nnonsense\n",
        out));
    EXPECT_EQ(out,
              "DIALOG 6100 Copy Selected\n"
              "TEXT 610: 3 files\n"
              "PANE left path=C:\\ count=0\n"
              "ERROR unknown command nonsense\n");
    EXPECT_EQ(g_commands, (std::vector<USHORT>{1}));
    std::ifstream png(shot, std::ios::binary);
    // A PNG file starts with one byte that is not text and then the letters PNG, so the comparison
    // skips the first byte. If nothing could be read, the zeros stay and the check fails.
    char magic[4] = {0};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::remove(shot);
    WinDestroyWindow(dlg.frame);
    // The frame was destroyed by hand above, so its handle must not stay in the list.
    made_.clear();
    out.clear();
    DriverRunScriptText("dialog\n", out);
    EXPECT_EQ(out, "DIALOG none\n");
}

// A key that opens a modal dialog: the script's next commands run inside
// the dialog's own message loop.
HWND g_modal = 0;
// One procedure plays both parts. F5 builds the dialog and does not return until its window is
// gone; Esc, dispatched by that inner loop, destroys the window and so ends the loop. Without the
// KC_KEYUP test, the release of F5 would open a second dialog.
MRESULT EXPENTRY OpensModal(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CHAR && !(SHORT1FROMMP(mp1) & KC_KEYUP) && SHORT2FROMMP(mp2) == VK_F5) {
        Frame d = MakeFrame(100, 100, 200, 100, FCF_TITLEBAR | FCF_DLGBORDER);
        g_modal = d.frame;
        WinSetWindowText(d.frame, "Modal");
        WinSetDialogTemplateId(d.frame, 77);
        // A loop of its own, until the window goes.
        QMSG q;
        while (WinIsWindow(Hab(), d.frame) && WinGetMsg(Hab(), &q, 0, 0, 0)) WinDispatchMsg(Hab(), &q);
        return MRFROMLONG(TRUE);
    }
    // The release of Esc is a WM_CHAR too and is not filtered out here. As the press has set
    // g_modal to 0, the release goes on to the default procedure and no window is destroyed twice.
    if (msg == WM_CHAR && hwnd != 0 && SHORT2FROMMP(mp2) == VK_ESC && g_modal) {
        WinDestroyWindow(g_modal);
        g_modal = 0;
        return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(ScriptTest, CommandsAfterOneThatOpensAModalLoopRunInsideIt) {
    g_clientBehaviour = OpensModal;
    Frame main = Make(10, 10, 400, 300);
    WinSetFocus(HWND_DESKTOP, main.client);
    std::string out;
    // "key F5" is still inside OpensModal when the first "dialog" and "key Esc" run. A runner that
    // waited for the key's handler to return would never get to Esc, and the loop would not end.
    EXPECT_TRUE(DriverRunScriptText("key F5\ndialog\nkey Esc\ndialog\n", out));
    EXPECT_EQ(out, "DIALOG 77 Modal\nDIALOG none\n");
    EXPECT_EQ(g_modal, 0u);
}

// Places named by what lies there: row=ID.INDEX is the middle of a list
// row as the list lays it out (a larger font makes taller rows), win=ID
// the middle of a window; a place that does not exist is an error and
// clicks nothing.
TEST_F(ScriptTest, MouseCommandsFindListRowsAndWindowsByTheirIds) {
    Frame main = Make(10, 10, 400, 300);
    for (const char* font : {"8.Helv", "24.Helv"}) {
        SCOPED_TRACE(font);
        HWND list = WinCreateWindow(main.client, WC_LISTBOX, "", WS_VISIBLE | LS_MULTIPLESEL, 20, 20, 200,
                                    250, main.client, HWND_TOP, 300, nullptr, nullptr);
        WinSetPresParam(list, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(font) + 1),
                        const_cast<char*>(font));
        for (const char* row : {"zero", "one", "two", "three", "four"})
            WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(row));
        HWND button = WinCreateWindow(main.client, WC_BUTTON, "Go", WS_VISIBLE | BS_PUSHBUTTON, 250, 20, 80,
                                      30, main.client, HWND_TOP, 301, nullptr, nullptr);
        DriverRecordMessages({button});
        std::string out;
        ASSERT_TRUE(
            DriverRunScriptText("drag row=300.1 row=300.3\nclick row=300.4\nclick win=301\nwait\n"
                                "click row=300.9\ndrag row=300.0 win=999\nitems 300\n",
                                out));
        EXPECT_EQ(out,
                  "ERROR no such place row=300.9\n"
                  "ERROR no such place in: drag row=300.0 win=999\n"
                  "ITEM 0 0 zero\nITEM 1 1 one\nITEM 2 1 two\nITEM 3 1 three\nITEM 4 1 four\n");
        EXPECT_FALSE(DriverMessagesOf(DriverTakeMessages(), button, {WM_BUTTON1DOWN}).empty());
        DriverStopRecording();
        WinDestroyWindow(list);
        WinDestroyWindow(button);
    }
}

TEST_F(ScriptTest, KeysAndClicksReachTheMainWindow) {
    Frame main = Make(10, 10, 400, 300);
    WinSetFocus(HWND_DESKTOP, main.client);
    // The script names no window, so the test first makes sure that the driver takes this frame
    // for the main window.
    ASSERT_EQ(DriverMainWindow(), main.frame);
    DriverRecordMessages({main.client});
    std::string out;
    DriverRunScriptText("key Shift+F7\ntype ab\nclick 15 25\nrclick 30 30\n", out);
    EXPECT_EQ(out, "");
    auto msgs = DriverTakeMessages();
    std::vector<DRIVERMSG> downs;
    // Each key gives a press and a release, so the releases are left out. Three presses remain,
    // F7, a and b: Shift shows up as a flag on F7 and not as a press of its own.
    for (const DRIVERMSG& m : msgs) {
        if (m.msg == WM_CHAR && !(SHORT1FROMMP(m.mp1) & KC_KEYUP)) downs.push_back(m);
    }
    ASSERT_EQ(downs.size(), 3u);
    // The high half of mp2 holds the virtual key, the low half the character. F7 is therefore
    // checked in one half and the letters in the other.
    EXPECT_EQ(SHORT2FROMMP(downs[0].mp2), VK_F7);
    EXPECT_TRUE(SHORT1FROMMP(downs[0].mp1) & KC_SHIFT);
    EXPECT_EQ(SHORT1FROMMP(downs[1].mp2), 'a');
    EXPECT_EQ(SHORT1FROMMP(downs[2].mp2), 'b');
    bool clicked = false;
    for (const DRIVERMSG& m : msgs) {
        if (m.msg == WM_BUTTON1DOWN) {
            clicked = true;
            // The position comes in mp1, x in the low half and y in the high half, and must be the
            // script's 15 and 25 unchanged, with y counted from the bottom.
            EXPECT_EQ(SHORT1FROMMP(m.mp1), 15);
            EXPECT_EQ(SHORT2FROMMP(m.mp1), 25);
        }
    }
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(DriverMessagesOf(msgs, main.client, {WM_BUTTON2DOWN}).empty());
}

// The commands that set or read a dialog's controls, each as the user
// would: the owner hears the notices a click or a choice sends.
std::vector<std::pair<USHORT, USHORT>> g_controls;
// WM_CONTROL packs the control's id into the low half of mp1 and the notice code into the high
// half. The pair is kept whole, so a test can ask for a given notice from a given control.
MRESULT EXPENTRY ControlsClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CONTROL) {
        g_controls.emplace_back(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(ScriptTest, ControlCommandsSetAndReadTheControlsOfTheTopmostDialog) {
    g_clientBehaviour = ControlsClient;
    g_controls.clear();
    Frame dlg = Make(200, 200, 300, 240, FCF_TITLEBAR | FCF_DLGBORDER);
    WinSetWindowText(dlg.frame, "Options");
    WinSetDialogTemplateId(dlg.frame, 900);
    HWND c = dlg.client;
    WinCreateWindow(c, WC_ENTRYFIELD, "old", WS_VISIBLE, 10, 200, 200, 20, c, HWND_TOP, 11, nullptr, nullptr);
    WinCreateWindow(c, WC_BUTTON, "Box", WS_VISIBLE | BS_AUTOCHECKBOX, 10, 170, 100, 20, c, HWND_TOP, 12,
                    nullptr, nullptr);
    HWND list =
        WinCreateWindow(c, WC_LISTBOX, "", WS_VISIBLE, 10, 60, 120, 100, c, HWND_TOP, 13, nullptr, nullptr);
    HWND combo = WinCreateWindow(c, WC_COMBOBOX, "", WS_VISIBLE | CBS_DROPDOWNLIST, 150, 60, 120, 100, c,
                                 HWND_TOP, 14, nullptr, nullptr);
    HWND off = WinCreateWindow(c, WC_BUTTON, "Off", WS_VISIBLE | BS_PUSHBUTTON | WS_DISABLED, 150, 10, 60, 20,
                               c, HWND_TOP, 15, nullptr, nullptr);
    ASSERT_NE(off, NULLHANDLE);
    WinCreateWindow(c, WC_BUTTON, "Greyed", WS_VISIBLE | BS_AUTOCHECKBOX | WS_DISABLED, 150, 35, 60, 20, c,
                    HWND_TOP, 18, nullptr, nullptr);
    // Each new window goes to the top: "One" starts the group, "Two" follows.
    HWND radio2 = WinCreateWindow(c, WC_BUTTON, "Two", WS_VISIBLE | BS_AUTORADIOBUTTON, 80, 35, 60, 20, c,
                                  HWND_TOP, 17, nullptr, nullptr);
    HWND radio1 = WinCreateWindow(c, WC_BUTTON, "One", WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 10, 35, 60,
                                  20, c, HWND_TOP, 16, nullptr, nullptr);
    WinSendMsg(radio1, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    for (const char* t : {"one", "two", "three"}) {
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(t));
        WinSendMsg(combo, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(t));
    }
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(c, 11));
    std::string out;
    ASSERT_TRUE(DriverRunScriptText(
        "settext 11 new text\ntext 11\nsettext 11\ntext 11\ncheck 12 1\nselect 13 2\nitems 13\n"
        "select 14 1\nitems 14\nselect 13 9\nitems 99\ncheck 99 1\nbutton 15\nfocus\ncheck 17 1\n"
        "check 18 1\ncheck 11 1\n",
        out));
    EXPECT_EQ(out,
              "TEXT 11: new text\n"
              "TEXT 11: \n"
              "ITEM 0 0 one\nITEM 1 0 two\nITEM 2 1 three\n"
              "ITEM 0 0 one\nITEM 1 1 two\nITEM 2 0 three\n"
              "ERROR no row 9\n"
              "ERROR no list 99\n"
              "ERROR no control 99\n"
              "ERROR disabled button 15\n"
              "FOCUS 11 " +
                  std::string(WC_ENTRYFIELD) +
                  "\n"
                  "ERROR disabled 18\n"
                  "ERROR not a check box 11\n");
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(WinWindowFromID(c, 12), BM_QUERYCHECK, nullptr, nullptr)), 1);
    auto heard = [](USHORT id, USHORT code) {
        return std::find(g_controls.begin(), g_controls.end(), std::make_pair(id, code)) != g_controls.end();
    };
    EXPECT_TRUE(heard(12, BN_CLICKED));
    EXPECT_TRUE(heard(13, LN_SELECT));
    EXPECT_TRUE(heard(14, CBN_ENTER));
    EXPECT_TRUE(heard(17, BN_CLICKED));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(radio2, BM_QUERYCHECK, nullptr, nullptr)), 1);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(radio1, BM_QUERYCHECK, nullptr, nullptr)), 0);
    WinDestroyWindow(dlg.frame);
    made_.clear();
}

// "sleep" runs the program's timers; "wait" waits for what another thread
// posts to the main thread.
ULONG g_timerTicks = 0;
// The timer and the posted message share one counter, so the test expects 1 after "sleep" and 2
// after "wait".
MRESULT EXPENTRY TimerClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_TIMER) {
        ++g_timerTicks;
        // With a period of 150 ms a second tick would fall due at 300 ms, inside the 400 ms sleep.
        // Stopping the timer at the first tick keeps the count at 1.
        WinStopTimer(Hab(), hwnd, 5);
        return nullptr;
    }
    if (msg == WM_USER + 40) {
        ++g_timerTicks;
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(ScriptTest, SleepRunsTimersAndWaitTakesMessagesFromOtherThreads) {
    g_clientBehaviour = TimerClient;
    g_timerTicks = 0;
    Frame main = Make(10, 10, 200, 100);
    WinStartTimer(Hab(), main.client, 5, 150);
    std::string out;
    ASSERT_TRUE(DriverRunScriptText("sleep 400\n", out));
    EXPECT_EQ(g_timerTicks, 1u);
    // A thread with a queue of its own at work for a while before it posts
    // to the main thread, then waiting for messages.
    std::atomic<HMQ> queue{NULLHANDLE};
    // The main thread goes on when the poster has published its queue, and the poster starts its
    // 150 ms of work when go is set. The message is thus posted while "wait" runs, and a wait that
    // ended too soon would leave the count at 1.
    std::atomic<bool> go{false};
    std::thread poster([&, hwnd = main.client] {
        HAB hab = WinInitialize(0);
        queue = WinCreateMsgQueue(hab, 0);
        while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        WinPostMsg(hwnd, WM_USER + 40, nullptr, nullptr);
        QMSG q;
        while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &q);
        WinDestroyMsgQueue(queue);
        WinTerminate(hab);
    });
    while (!queue) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    go = true;
    ASSERT_TRUE(DriverRunScriptText("wait\n", out));
    EXPECT_EQ(g_timerTicks, 2u);
    EXPECT_EQ(out, "");
    // The poster sits in WinGetMsg with no window of its own, so the quit message goes to its
    // queue. Without it the join would never return.
    WinPostQueueMsg(queue, WM_QUIT, nullptr, nullptr);
    poster.join();
}

// A box that a thread at work asks for while "wait" runs: the thread waits
// for the main thread's answer, the box for the user. The wait ends, and
// the script's next commands run inside the box's loop.
MRESULT EXPENTRY BoxOnRequestClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_USER + 41) {
        static const DLGTEMPLATE box = {78, "Box", 10, 10, 120, 40, nullptr, 0};
        HWND dlg = WinCreateDlg(HWND_DESKTOP, hwnd, WinDefDlgProc, &box, nullptr);
        // WinProcessDlg returns when the box is dismissed, and its result becomes the reply to the
        // WinSendMsg in which the other thread is blocked.
        return MRFROMLONG(WinProcessDlg(dlg));
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(ScriptTest, WaitEndsWhenAThreadAtWorkOpensABoxThroughTheMainThread) {
    g_clientBehaviour = BoxOnRequestClient;
    Frame main = Make(10, 10, 200, 100);
    std::atomic<bool> go{false};
    std::atomic<LONG> answer{0};
    std::thread sender([&, hwnd = main.client] {
        HAB hab = WinInitialize(0);
        HMQ queue = WinCreateMsgQueue(hab, 0);
        while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // At work for a while, so that the box opens while "wait" runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        answer = LONGFROMMR(WinSendMsg(hwnd, WM_USER + 41, nullptr, nullptr));
        WinDestroyMsgQueue(queue);
        WinTerminate(hab);
    });
    go = true;
    std::string out;
    // Esc dismisses the box with DID_CANCEL, which frees the sender; the second "wait" then comes
    // before "dialog" looks again.
    ASSERT_TRUE(DriverRunScriptText("wait\ndialog\nkey Esc\nwait\ndialog\n", out));
    // The sender stores the answer after its WinSendMsg returns, which may be later than the end
    // of the script, so the join has to come before the check.
    sender.join();
    EXPECT_EQ(out, "DIALOG 78 Box\nDIALOG none\n");
    EXPECT_EQ(answer.load(), static_cast<LONG>(DID_CANCEL));
}

// The user opens a dialog while a sleep runs (a timer stands in for the
// click) and ends it a while later (its own timer): the commands after the
// sleep see what the screen shows, the dialog gone and its caller's work
// done, whether it ended within the sleep or within a later sleep that ran
// in its loop. Either way the program goes on at once after the dialog
// (the caller's next timer ticks before the sleep is over).
bool g_dialogWorkDone = false;
bool g_afterWorkTicked = false;
ULONG g_dialogCloseMs = 0;
MRESULT EXPENTRY ClosesItself(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG) WinStartTimer(Hab(), hwnd, 8, g_dialogCloseMs);
    if (msg == WM_TIMER && SHORT1FROMMP(mp1) == 8) {
        WinStopTimer(Hab(), hwnd, 8);
        WinDismissDlg(hwnd, DID_OK);
        return nullptr;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY OpensDialogLater(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_TIMER && SHORT1FROMMP(mp1) == 7) {
        WinStopTimer(Hab(), hwnd, 7);
        static const DLGTEMPLATE box = {79, "Make", 10, 10, 120, 40, nullptr, 0};
        HWND dlg = WinCreateDlg(HWND_DESKTOP, hwnd, ClosesItself, &box, nullptr);
        // What the caller does with the answer, after the loop returned.
        if (WinProcessDlg(dlg) == DID_OK) g_dialogWorkDone = true;
        WinDestroyWindow(dlg);
        WinStartTimer(Hab(), hwnd, 9, 10);
        return nullptr;
    }
    if (msg == WM_TIMER && SHORT1FROMMP(mp1) == 9) {
        WinStopTimer(Hab(), hwnd, 9);
        g_afterWorkTicked = true;
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void DumpDialogWork(std::string& out) {
    out += std::string("work=") + (g_dialogWorkDone ? "done" : "not done") +
           (g_afterWorkTicked ? " then more" : "") + "\n";
}

TEST_F(ScriptTest, CommandsAfterASleepSeeTheDialogTheUserOpenedAndClosedAsItIsNow) {
    struct Case {
        const char* script;
        ULONG closeMs;  // after the dialog opened, 100 ms into the script
        const char* expected;
    };
    const Case cases[] = {
        // Opened and closed within the sleep.
        {"sleep 700\ndialog\ndump\n", 150, "DIALOG none\nwork=done then more\n"},
        // Still open when the sleep ends; closed during the next sleep,
        // which runs in the dialog's loop.
        {"sleep 300\ndialog\ndump\nsleep 600\ndialog\ndump\n", 400,
         "DIALOG 79 Make\nwork=not done\nDIALOG none\nwork=done then more\n"},
    };
    g_clientBehaviour = OpensDialogLater;
    Frame main = Make(10, 10, 200, 100);
    DriverSetDumpHook(DumpDialogWork);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        g_dialogWorkDone = false;
        g_afterWorkTicked = false;
        g_dialogCloseMs = c.closeMs;
        WinStartTimer(Hab(), main.client, 7, 100);
        std::string out;
        ASSERT_TRUE(DriverRunScriptText(c.script, out));
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(ScriptTest, SizeWindowsAndViewer) {
    Frame main = Make(10, 10, 400, 300, FCF_TITLEBAR | FCF_SIZEBORDER);
    WinSetWindowText(main.frame, "Main");
    std::string out;
    // "size" sets the size of the client, not of the frame around it, so 320 by 200 is checked on
    // main.client.
    ASSERT_TRUE(DriverRunScriptText("size 320 200\nwindows\nviewer\n", out));
    SWP client = DriverWindowPos(main.client);
    EXPECT_EQ(client.cx, 320);
    EXPECT_EQ(client.cy, 200);
    EXPECT_EQ(out, "WINDOW " + std::to_string(static_cast<unsigned long>(main.frame)) +
                       " 1 visible=1 \"Main\"\n"
                       "ERROR no viewer\n");
}

TEST_F(ScriptTest, ActiveAndRectTellWhereWindowsAndRowsLieOnTheHostsScreen) {
    // The host's screen counts from its upper left corner, y downwards.
    Frame main = Make(10, 20, 400, 300);
    WinSetWindowText(main.frame, "Main");
    WinSetActiveWindow(HWND_DESKTOP, main.frame);
    HWND list = WinCreateWindow(main.client, WC_LISTBOX, "", WS_VISIBLE, 30, 40, 200, 100, main.client,
                                HWND_TOP, 300, nullptr, nullptr);
    for (const char* row : {"first", "second"})
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(row));
    const LONG cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    POINTL corner{0, 0};
    WinMapWindowPoints(list, HWND_DESKTOP, &corner, 1);
    std::string out;
    ASSERT_TRUE(
        DriverRunScriptText("echo mark one\nactive\nrect 300\nrect 300 0\nrect 300 1\nrect 300 2\n", out));
    std::istringstream lines(out);
    std::string echo, active, whole, row0, row1, row2;
    std::getline(lines, echo);
    std::getline(lines, active);
    std::getline(lines, whole);
    std::getline(lines, row0);
    std::getline(lines, row1);
    std::getline(lines, row2);
    EXPECT_EQ(echo, "mark one");
    EXPECT_EQ(active.rfind("ACTIVE ", 0), 0u) << active;
    EXPECT_NE(active.find(" rect=10," + std::to_string(cyScreen - 320) + ",400,300 \"Main\""),
              std::string::npos)
        << active;
    const LONG top = cyScreen - (corner.y + 100);
    EXPECT_EQ(whole, "RECT 300 " + std::to_string(corner.x) + "," + std::to_string(top) + ",200,100");
    // Rows lie inside the list's border, one under the other, as high as
    // the list's own rows.
    int x0 = 0, y0 = 0, cx0 = 0, cy0 = 0, x1 = 0, y1 = 0, cx1 = 0, cy1 = 0;
    ASSERT_EQ(std::sscanf(row0.c_str(), "RECT 300 0 %d,%d,%d,%d", &x0, &y0, &cx0, &cy0), 4) << row0;
    ASSERT_EQ(std::sscanf(row1.c_str(), "RECT 300 1 %d,%d,%d,%d", &x1, &y1, &cx1, &cy1), 4) << row1;
    EXPECT_EQ(x0, corner.x + 1);
    EXPECT_EQ(y0, top + 1);
    EXPECT_GT(cy0, 0);
    EXPECT_EQ(y1, y0 + cy0);
    EXPECT_EQ(cy1, cy0);
    EXPECT_EQ(cx1, cx0);
    EXPECT_EQ(row2, "ERROR no row 300 2");

    // A drop-down list's rows lie in its list while it is down.
    HWND combo = WinCreateWindow(main.client, WC_COMBOBOX, "", WS_VISIBLE | CBS_DROPDOWNLIST, 250, 40, 120,
                                 150, main.client, HWND_TOP, 301, nullptr, nullptr);
    for (const char* row : {"C:\\", "D:\\"})
        WinSendMsg(combo, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(row));
    WinSendMsg(combo, CBM_SHOWLIST, MPFROMSHORT(TRUE), MPVOID);
    out.clear();
    ASSERT_TRUE(DriverRunScriptText("rect 301\nrect 301 1\n", out));
    int bx = 0, by = 0, bcx = 0, bcy = 0, rx = 0, ry = 0, rcx = 0, rcy = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "RECT 301 %d,%d,%d,%d\nRECT 301 1 %d,%d,%d,%d", &bx, &by, &bcx, &bcy,
                          &rx, &ry, &rcx, &rcy),
              8)
        << out;
    EXPECT_GT(ry, by);  // below the entry strip, inside the box
    EXPECT_LE(ry + rcy, by + bcy);
    EXPECT_GE(rx, bx);
    EXPECT_GT(rcy, 0);
}

// "keydown" holds a key: a held Shift reaches the next click's KC_* flags
// until "keyup" releases it.
std::vector<USHORT> g_downFlags;
// The KC_* flags come in the high half of mp2. The click is noted and still goes on to the default
// procedure.
MRESULT EXPENTRY DownFlags(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_BUTTON1DOWN) g_downFlags.push_back(SHORT2FROMMP(mp2));
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(ScriptTest, KeyDownHoldsAKeyForTheClicksUntilKeyUp) {
    g_clientBehaviour = DownFlags;
    g_downFlags.clear();
    Frame main = Make(10, 10, 300, 200);
    WinSetFocus(HWND_DESKTOP, main.client);
    std::string out;
    ASSERT_TRUE(
        DriverRunScriptText("keydown Shift\nclick 20 20\nkeyup Shift\nclick 20 20\nkeydown Nokey\n", out));
    EXPECT_EQ(out, "ERROR unknown key Nokey\n");
    ASSERT_EQ(g_downFlags.size(), 2u);
    EXPECT_TRUE(g_downFlags[0] & KC_SHIFT);
    EXPECT_FALSE(g_downFlags[1] & KC_SHIFT);
}

}  // namespace
}  // namespace pm_test
