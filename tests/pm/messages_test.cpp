// Message sequences: what a window procedure receives, in which order, for
// mouse input, focus changes, sends across threads, filtered peeking,
// suspended updating and synchronous painting.
#include <atomic>
#include <thread>

#include "backend/backend.h"
#include "pm/pm_fixture.h"
#include "pm/pm_internal.h"

namespace pm_test {
namespace {

const std::vector<ULONG> kMouse = {WM_BUTTON1DOWN,
                                   WM_BUTTON1UP,
                                   WM_BUTTON1DBLCLK,
                                   WM_BUTTON2DOWN,
                                   WM_BUTTON2UP,
                                   WM_BUTTON1CLICK,
                                   WM_BUTTON2CLICK,
                                   WM_BEGINSELECT,
                                   WM_ENDSELECT,
                                   WM_SINGLESELECT,
                                   WM_OPEN,
                                   WM_BEGINDRAG,
                                   WM_ENDDRAG,
                                   WM_CONTEXTMENU,
                                   WM_BUTTON1MOTIONSTART,
                                   WM_BUTTON1MOTIONEND,
                                   WM_BUTTON2MOTIONSTART,
                                   WM_BUTTON2MOTIONEND};

using MessagesTest = PmTest;

TEST_F(MessagesTest, MouseGivesRawThenSemanticMessagesInPmOrder) {
    struct CASE {
        const char* what;
        std::vector<ULONG> expected;
    };
    Frame f = Make();
    const CASE cases[] = {
        {"click",
         {WM_BUTTON1DOWN, WM_BEGINSELECT, WM_BUTTON1UP, WM_ENDSELECT, WM_BUTTON1CLICK, WM_SINGLESELECT}},
        {"double click",
         {WM_BUTTON1DOWN, WM_BEGINSELECT, WM_BUTTON1UP, WM_ENDSELECT, WM_BUTTON1CLICK, WM_SINGLESELECT,
          WM_BUTTON1DBLCLK, WM_OPEN, WM_BUTTON1UP, WM_ENDSELECT, WM_BUTTON1CLICK, WM_SINGLESELECT}},
        {"right click", {WM_BUTTON2DOWN, WM_BUTTON2UP, WM_BUTTON2CLICK, WM_CONTEXTMENU}},
        {"drag with button 2",
         {WM_BUTTON2DOWN, WM_BUTTON2MOTIONSTART, WM_BEGINDRAG, WM_BUTTON2UP, WM_BUTTON2MOTIONEND,
          WM_ENDDRAG}},
        {"sweep with button 1",
         {WM_BUTTON1DOWN, WM_BEGINSELECT, WM_BUTTON1MOTIONSTART, WM_BUTTON1UP, WM_ENDSELECT,
          WM_BUTTON1MOTIONEND}},
    };
    for (const CASE& c : cases) {
        DriverRecordMessages({f.client});
        std::string what = c.what;
        if (what == "click")
            DriverClick(f.client, 20, 30);
        else if (what == "double click")
            DriverDoubleClick(f.client, 20, 30);
        else if (what == "right click")
            DriverClick(f.client, 20, 30, 2);
        else if (what == "drag with button 2")
            DriverDrag(f.client, 20, 30, 80, 90, 2);
        else
            DriverDrag(f.client, 20, 30, 20, 120, 1);
        DriverRunUntilIdle();
        auto got = DriverMessagesOf(DriverTakeMessages(), f.client, kMouse);
        EXPECT_EQ(Names(got), Names(c.expected)) << c.what;
    }
}

TEST_F(MessagesTest, WheelScrollsWhatLiesUnderThePointer) {
    Frame f = Make();
    DriverRecordMessages({f.client});
    DriverWheel(f.client, 20, 20, -1);
    DriverRunUntilIdle();
    std::vector<USHORT> cmds;
    for (const DRIVERMSG& m : DriverTakeMessages()) {
        if (m.msg == WM_VSCROLL) cmds.push_back(SHORT2FROMMP(m.mp2));
    }
    EXPECT_EQ(cmds, (std::vector<USHORT>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
}

TEST_F(MessagesTest, ButtonDownCarriesWindowCoordinatesFromTheLowerLeft) {
    Frame f = Make();
    DriverRecordMessages({f.client});
    DriverClick(f.client, 17, 23);
    DriverRunUntilIdle();
    bool seen = false;
    for (const DRIVERMSG& m : DriverTakeMessages()) {
        if (m.msg != WM_BUTTON1DOWN) continue;
        seen = true;
        EXPECT_EQ(SHORT1FROMMP(m.mp1), 17);
        EXPECT_EQ(SHORT2FROMMP(m.mp1), 23);
    }
    EXPECT_TRUE(seen);
}

TEST_F(MessagesTest, CaptureSendsTheMouseToTheCapturingWindow) {
    Frame a = Make(50, 50, 200, 150);
    Frame b = Make(400, 50, 200, 150);
    WinSetCapture(HWND_DESKTOP, a.client);
    DriverRecordMessages({a.client, b.client});
    DriverClick(b.client, 10, 10);
    DriverRunUntilIdle();
    auto msgs = DriverTakeMessages();
    EXPECT_FALSE(DriverMessagesOf(msgs, a.client, {WM_BUTTON1DOWN}).empty());
    EXPECT_TRUE(DriverMessagesOf(msgs, b.client, {WM_BUTTON1DOWN}).empty());
    WinSetCapture(HWND_DESKTOP, 0);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

std::atomic<std::thread::id> g_user2Thread;

MRESULT EXPENTRY ObjectProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_USER + 1) {
        // While the main thread waits for this answer, it is asked something.
        HWND back = HWNDFROMMP(mp2);
        ULONG extra = LONGFROMMR(WinSendMsg(back, WM_USER + 2, nullptr, nullptr));
        return MRFROMLONG(LONGFROMMP(mp1) + extra);
    }
    if (msg == WM_USER + 3) {
        WinPostMsg(0, WM_QUIT, nullptr, nullptr);
        return nullptr;
    }
    if (msg == WM_USER + 4) return MRFROMLONG(1);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY AnswerFive(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_USER + 2) {
        g_user2Thread = std::this_thread::get_id();
        return MRFROMLONG(5);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A thread with a queue and an object window of ObjectProc, running its
// message loop until WM_QUIT; the window is destroyed first or left to go
// with the queue. Returns once the window exists.
// `ended`, when given, turns true once the queue is gone.
std::thread ObjectThread(std::atomic<HWND>& object, bool destroyWindowFirst,
                         std::atomic<bool>* ended = nullptr) {
    object = 0;
    std::thread worker([&object, destroyWindowFirst, ended] {
        HAB hab = WinInitialize(0);
        HMQ hmq = WinCreateMsgQueue(hab, 0);
        WinRegisterClass(hab, "PmTestObject", ObjectProc, 0, 0);
        object = WinCreateWindow(HWND_OBJECT, "PmTestObject", nullptr, 0, 0, 0, 0, 0, 0, HWND_TOP, 3000,
                                 nullptr, nullptr);
        QMSG q;
        while (WinGetMsg(hab, &q, 0, 0, 0)) WinDispatchMsg(hab, &q);
        if (destroyWindowFirst) WinDestroyWindow(object);
        WinDestroyMsgQueue(hmq);
        if (ended) *ended = true;
    });
    while (!object) std::this_thread::yield();
    return worker;
}

TEST_F(MessagesTest, SendToAnotherThreadWaitsAndStillHandlesSendsBack) {
    Frame f = Make();
    g_clientBehaviour = AnswerFive;
    std::atomic<HWND> object{0};
    std::thread worker = ObjectThread(object, true);
    MRESULT r = WinSendMsg(object, WM_USER + 1, MPFROMLONG(10), MPFROMHWND(f.client));
    EXPECT_EQ(LONGFROMMR(r), 15u);
    EXPECT_EQ(g_user2Thread.load(), std::this_thread::get_id());
    WinPostMsg(object, WM_USER + 3, nullptr, nullptr);
    worker.join();
}

// Posts to another thread's window while that thread ends and destroys its
// queue: a post either reaches the queue or answers FALSE, and never
// touches the queue once it is gone (the thread takes the message and
// destroys its queue the moment the post lets go of the queue).
TEST_F(MessagesTest, PostsToAThreadThatDestroysItsQueueMeanwhile) {
    for (int round = 0; round < 200; ++round) {
        std::atomic<HWND> object{0};
        std::thread worker = ObjectThread(object, false);  // its window goes with its queue
        ASSERT_TRUE(WinPostMsg(object, WM_USER + 3, nullptr, nullptr));
        // Posts go on until the window is gone; the timer start is refused then.
        while (WinPostMsg(object, WM_USER + 4, nullptr, nullptr)) WinStartTimer(Hab(), object, 1, 1000);
        worker.join();
        EXPECT_FALSE(WinPostMsg(object, WM_USER + 4, nullptr, nullptr));
    }
}

// Sends to another thread's window while that thread ends, destroying its
// window (or leaving it to go with the queue) and its queue, from two
// sending threads: each send is answered by the window or answers 0 once
// the window or its queue is gone, whether it came before the queue took it
// or waited in it, and none touches what is gone.
TEST_F(MessagesTest, SendsToAThreadThatDestroysItsWindowAndQueueMeanwhile) {
    for (int round = 0; round < 200; ++round) {
        std::atomic<HWND> object{0};
        std::atomic<bool> ended{false};
        std::thread worker = ObjectThread(object, round % 2 == 0, &ended);
        ASSERT_EQ(LONGFROMMR(WinSendMsg(object, WM_USER + 4, nullptr, nullptr)), 1u);
        std::atomic<int> wrong{0};
        std::thread other([&] {
            HAB hab = WinInitialize(0);
            HMQ hmq = WinCreateMsgQueue(hab, 0);
            while (!ended) {
                const ULONG r = LONGFROMMR(WinSendMsg(object, WM_USER + 4, nullptr, nullptr));
                if (r != 0 && r != 1) ++wrong;
            }
            WinDestroyMsgQueue(hmq);
        });
        WinPostMsg(object, WM_USER + 3, nullptr, nullptr);
        while (!ended) {
            const ULONG r = LONGFROMMR(WinSendMsg(object, WM_USER + 4, nullptr, nullptr));
            if (r != 0 && r != 1) ++wrong;
        }
        worker.join();
        other.join();
        EXPECT_EQ(wrong.load(), 0);
        EXPECT_EQ(WinSendMsg(object, WM_USER + 4, nullptr, nullptr), nullptr);
    }
}

std::thread* g_endingWorker = nullptr;

// Ends the thread of the window a send is about to hand its message to.
void EndTheTargetThread(HWND hwnd) {
    PmSetCrossThreadSendHook(nullptr);
    WinPostMsg(hwnd, WM_USER + 3, nullptr, nullptr);
    g_endingWorker->join();
}

// The target thread ends, destroying its window and its queue, after a send
// has read the window's queue and before it hands the message over: the
// send answers 0 and touches neither.
TEST_F(MessagesTest, SendToAThreadThatEndsBeforeTakingTheMessageAnswersZero) {
    for (int round = 0; round < 20; ++round) {
        std::atomic<HWND> object{0};
        std::thread worker = ObjectThread(object, round % 2 == 0);
        g_endingWorker = &worker;
        PmSetCrossThreadSendHook(EndTheTargetThread);
        EXPECT_EQ(WinSendMsg(object, WM_USER + 4, nullptr, nullptr), nullptr);
        PmSetCrossThreadSendHook(nullptr);
        EXPECT_FALSE(worker.joinable());
        if (worker.joinable()) worker.join();
    }
}

TEST_F(MessagesTest, PeekWithFiltersTakesOnlyWhatItAsksFor) {
    Frame a = Make();
    Frame other = Make(500, 100);
    HWND child = WinCreateWindow(a.client, "PmTestClient", nullptr, WS_VISIBLE, 0, 0, 50, 50, a.client,
                                 HWND_TOP, 7, nullptr, nullptr);
    DriverRunUntilIdle();
    WinPostMsg(a.client, WM_USER + 1, nullptr, nullptr);
    WinPostMsg(child, WM_BUTTON1DOWN, MPFROM2SHORT(1, 1), nullptr);
    WinPostMsg(other.client, WM_BUTTON1DOWN, MPFROM2SHORT(2, 2), nullptr);
    WinPostMsg(a.client, WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0x1E), MPFROM2SHORT('a', 0));
    QMSG q;
    // Window filter: the window and its descendants; range: one message.
    ASSERT_TRUE(WinPeekMsg(Hab(), &q, a.client, WM_BUTTON1DOWN, WM_BUTTON1DOWN, PM_NOREMOVE));
    EXPECT_EQ(q.hwnd, child);
    ASSERT_TRUE(WinPeekMsg(Hab(), &q, a.client, WM_BUTTON1DOWN, WM_BUTTON1DOWN, PM_REMOVE));
    EXPECT_EQ(q.hwnd, child);
    EXPECT_FALSE(WinPeekMsg(Hab(), &q, a.client, WM_BUTTON1DOWN, WM_BUTTON1DOWN, PM_REMOVE));
    ASSERT_TRUE(WinPeekMsg(Hab(), &q, a.client, WM_CHAR, WM_CHAR, PM_REMOVE));
    EXPECT_EQ(SHORT1FROMMP(q.mp2), 'a');
    // What was not asked for is still there, in order.
    ASSERT_TRUE(WinPeekMsg(Hab(), &q, 0, WM_USER, WM_USER + 10, PM_REMOVE));
    EXPECT_EQ(q.hwnd, a.client);
    ASSERT_TRUE(WinPeekMsg(Hab(), &q, other.client, WM_BUTTON1DOWN, WM_BUTTON1DOWN, PM_REMOVE));
    EXPECT_EQ(SHORT1FROMMP(q.mp1), 2);
}

TEST_F(MessagesTest, PollingDuringBusyWorkSeesHostInputAtOnce) {
    // A long operation on the main thread only peeks: a click that the host
    // has just delivered is there on the first peek, filtered by window.
    Frame f = Make();
    HWND cancel = WinCreateWindow(f.client, "PmTestClient", nullptr, WS_VISIBLE, 100, 10, 60, 24, f.client,
                                  HWND_TOP, 2, nullptr, nullptr);
    DriverRunUntilIdle();
    DriverClick(cancel, 5, 5);
    QMSG q;
    ASSERT_TRUE(WinPeekMsg(Hab(), &q, f.client, WM_BUTTON1DOWN, WM_BUTTON1DOWN, PM_REMOVE));
    EXPECT_EQ(q.hwnd, cancel);
    DriverRunUntilIdle();
}

TEST_F(MessagesTest, QuitEndsGetMsg) {
    WinPostMsg(0, WM_QUIT, nullptr, nullptr);
    QMSG q;
    EXPECT_FALSE(WinGetMsg(Hab(), &q, 0, 0, 0));
    EXPECT_EQ(q.msg, WM_QUIT);
}

TEST_F(MessagesTest, EnableWindowUpdateSuppressesThenRepaints) {
    Frame f = Make();
    DriverRecordMessages({f.client});
    WinEnableWindowUpdate(f.client, FALSE);
    EXPECT_FALSE(WinIsWindowVisible(f.client));
    WinInvalidateRect(f.client, nullptr, FALSE);
    DriverRunUntilIdle();
    EXPECT_TRUE(DriverMessagesOf(DriverTakeMessages(), f.client, {WM_PAINT}).empty());
    WinEnableWindowUpdate(f.client, TRUE);
    EXPECT_TRUE(WinIsWindowVisible(f.client));
    DriverRunUntilIdle();
    EXPECT_EQ(DriverMessagesOf(DriverTakeMessages(), f.client, {WM_PAINT}).size(), 1u);
}

MRESULT EXPENTRY SyncClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, 0, &r);
        WinFillRect(hps, &r, CLR_RED);
        WinEndPaint(hps);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(MessagesTest, SyncPaintWindowIsPaintedBeforeInvalidateReturns) {
    WinRegisterClass(Hab(), "PmTestSync", SyncClientProc, CS_SYNCPAINT, 0);
    Frame f = Make();
    HWND sync = WinCreateWindow(f.client, "PmTestSync", nullptr, WS_VISIBLE, 10, 10, 40, 40, f.client,
                                HWND_TOP, 9, nullptr, nullptr);
    DriverRunUntilIdle();
    DriverRecordMessages({sync});
    WinInvalidateRect(sync, nullptr, FALSE);
    // No message loop in between: the paint has happened already.
    EXPECT_EQ(DriverMessagesOf(DriverTakeMessages(), sync, {WM_PAINT}).size(), 1u);
    EXPECT_EQ(DriverPixel(sync, 5, 5), 0xFF0000);
}

// What is painted and moved in one go (sync painting, the text cursor)
// reaches the screen in one copy, when the message loop has nothing else
// to do: no frame half drawn is shown.
TEST_F(MessagesTest, WhatIsDrawnInOneGoReachesTheScreenOnce) {
    WinRegisterClass(Hab(), "PmTestSync", SyncClientProc, CS_SYNCPAINT, 0);
    Frame f = Make();
    HWND sync = WinCreateWindow(f.client, "PmTestSync", nullptr, WS_VISIBLE, 10, 10, 40, 40, f.client,
                                HWND_TOP, 9, nullptr, nullptr);
    DriverRunUntilIdle();
    const unsigned long before = BackendScreenCopies();
    WinInvalidateRect(sync, nullptr, FALSE);
    WinCreateCursor(sync, 2, 2, 20, 8, CURSOR_FRAME | CURSOR_HALFTONE, nullptr);
    WinShowCursor(sync, TRUE);
    WinInvalidateRect(sync, nullptr, FALSE);
    EXPECT_EQ(BackendScreenCopies(), before) << "copied before the loop had nothing else to do";
    DriverRunUntilIdle();
    EXPECT_EQ(BackendScreenCopies(), before + 1);
    WinDestroyCursor(sync);
}

TEST_F(MessagesTest, PaintComesOnlyWhenTheQueueIsEmpty) {
    Frame f = Make();
    DriverRecordMessages({f.client});
    WinInvalidateRect(f.client, nullptr, FALSE);
    WinPostMsg(f.client, WM_USER + 5, nullptr, nullptr);
    WinPostMsg(f.client, WM_USER + 6, nullptr, nullptr);
    DriverRunUntilIdle();
    auto got = DriverMessagesOf(DriverTakeMessages(), f.client, {WM_USER + 5, WM_USER + 6, WM_PAINT});
    EXPECT_EQ(got, (std::vector<ULONG>{WM_USER + 5, WM_USER + 6, WM_PAINT}));
}

MRESULT EXPENTRY IgnoresPaint(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) return nullptr;
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(MessagesTest, AWindowThatDoesNotPaintIsNotAskedForever) {
    Frame f = Make();
    g_clientBehaviour = IgnoresPaint;
    DriverRecordMessages({f.client});
    WinInvalidateRect(f.client, nullptr, FALSE);
    // Asked forever, the program would never be idle.
    EXPECT_TRUE(DriverRunUntilIdle(60000)) << "the window is asked to paint again and again";
    EXPECT_EQ(DriverMessagesOf(DriverTakeMessages(), f.client, {WM_PAINT}).size(), 1u);
}

TEST_F(MessagesTest, TimerMessagesArriveUntilStopped) {
    Frame f = Make();
    DriverRecordMessages({f.client});
    WinStartTimer(Hab(), f.client, 4, 5);
    QMSG q;
    int timers = 0;
    while (timers < 3 && WinGetMsg(Hab(), &q, 0, 0, 0)) {
        if (q.msg == WM_TIMER && q.hwnd == f.client) {
            EXPECT_EQ(SHORT1FROMMP(q.mp1), 4);
            ++timers;
        }
        WinDispatchMsg(Hab(), &q);
    }
    EXPECT_EQ(timers, 3);
    EXPECT_TRUE(WinStopTimer(Hab(), f.client, 4));
    DriverRunUntilIdle();
    EXPECT_FALSE(WinStopTimer(Hab(), f.client, 4));
}

TEST_F(MessagesTest, FocusInsideChildFramesActivatesThemAsPanes) {
    Frame main = Make(50, 50, 600, 400);
    ULONG fl = FCF_NOBYTEALIGN;
    HWND leftClient = 0, rightClient = 0;
    HWND left = WinCreateStdWindow(main.client, 0, &fl, "PmTestClient", nullptr, 0, 0, 1, &leftClient);
    HWND right = WinCreateStdWindow(main.client, 0, &fl, "PmTestClient", nullptr, 0, 0, 1, &rightClient);
    WinSetWindowPos(left, HWND_TOP, 0, 0, 300, 400, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    WinSetWindowPos(right, HWND_TOP, 300, 0, 300, 400, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    DriverRunUntilIdle();
    WinSetFocus(HWND_DESKTOP, leftClient);
    DriverRecordMessages({leftClient, rightClient});
    WinSetFocus(HWND_DESKTOP, rightClient);
    auto msgs = DriverTakeMessages();
    std::vector<ULONG> leftGot =
        DriverMessagesOf(msgs, leftClient, {WM_FOCUSCHANGE, WM_SETFOCUS, WM_ACTIVATE});
    std::vector<ULONG> rightGot =
        DriverMessagesOf(msgs, rightClient, {WM_FOCUSCHANGE, WM_SETFOCUS, WM_ACTIVATE});
    EXPECT_EQ(Names(leftGot), Names({WM_FOCUSCHANGE, WM_SETFOCUS, WM_ACTIVATE}));
    EXPECT_EQ(Names(rightGot), Names({WM_FOCUSCHANGE, WM_ACTIVATE, WM_SETFOCUS}));
    for (const DRIVERMSG& m : msgs) {
        if (m.msg == WM_ACTIVATE) {
            EXPECT_EQ(LONGFROMMP(m.mp1) != 0, m.hwnd == rightClient);
        }
    }
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), rightClient);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), main.frame);
}

TEST_F(MessagesTest, SwitchingToAnotherApplicationAndBackMovesTheActivation) {
    Frame main = Make(50, 50, 400, 300);
    HWND field = WinCreateWindow(main.client, "PmTestClient", nullptr, WS_VISIBLE, 0, 0, 50, 20, main.client,
                                 HWND_TOP, 11, nullptr, nullptr);
    WinSetFocus(HWND_DESKTOP, field);
    DriverRunUntilIdle();
    ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), main.frame);

    DriverRecordMessages({main.frame, main.client, field});
    ASSERT_TRUE(DriverHostActivation(main.frame, false));
    DriverRunUntilIdle();
    auto msgs = DriverTakeMessages();
    EXPECT_EQ(Names(DriverMessagesOf(msgs, field, {WM_SETFOCUS, WM_ACTIVATE})), Names({WM_SETFOCUS}));
    std::vector<DRIVERMSG> activations;
    for (const DRIVERMSG& m : msgs)
        if (m.msg == WM_ACTIVATE && m.hwnd == main.frame) activations.push_back(m);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(LONGFROMMP(activations[0].mp1), FALSE);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), NULLHANDLE);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), NULLHANDLE);

    ASSERT_TRUE(DriverHostActivation(main.frame, true));
    DriverRunUntilIdle();
    msgs = DriverTakeMessages();
    activations.clear();
    for (const DRIVERMSG& m : msgs)
        if (m.msg == WM_ACTIVATE && m.hwnd == main.frame) activations.push_back(m);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(LONGFROMMP(activations[0].mp1), TRUE);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), main.frame);
    // The focus comes back to the control that had it.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), field);
    DriverStopRecording();
}

TEST_F(MessagesTest, FocusChangeIsPassedUpToTheParents) {
    Frame f = Make();
    HWND box = WinCreateWindow(f.client, "PmTestClient", nullptr, WS_VISIBLE, 0, 0, 100, 50, f.client,
                               HWND_TOP, 10, nullptr, nullptr);
    HWND field = WinCreateWindow(box, "PmTestClient", nullptr, WS_VISIBLE, 0, 0, 50, 20, box, HWND_TOP, 11,
                                 nullptr, nullptr);
    WinSetFocus(HWND_DESKTOP, f.client);
    DriverRecordMessages({box, field});
    WinSetFocus(HWND_DESKTOP, field);
    auto msgs = DriverTakeMessages();
    ASSERT_EQ(DriverMessagesOf(msgs, box, {WM_FOCUSCHANGE}).size(), 1u);
    for (const DRIVERMSG& m : msgs) {
        if (m.hwnd == box && m.msg == WM_FOCUSCHANGE) {
            EXPECT_EQ(SHORT1FROMMP(m.mp2), TRUE);
            EXPECT_EQ(HWNDFROMMP(m.mp1), f.client);
        }
    }
    WinSetFocus(HWND_DESKTOP, f.client);
    msgs = DriverTakeMessages();
    ASSERT_EQ(DriverMessagesOf(msgs, box, {WM_FOCUSCHANGE}).size(), 1u);
}

TEST_F(MessagesTest, KeysGoToTheFocusWindow) {
    Frame f = Make();
    WinSetFocus(HWND_DESKTOP, f.client);
    DriverRecordMessages({f.client});
    DriverKey("F5");
    DriverRunUntilIdle();
    auto msgs = DriverTakeMessages();
    std::vector<DRIVERMSG> chars;
    for (const DRIVERMSG& m : msgs) {
        if (m.msg == WM_CHAR) chars.push_back(m);
    }
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(SHORT2FROMMP(chars[0].mp2), VK_F5);
    EXPECT_FALSE(SHORT1FROMMP(chars[0].mp1) & KC_KEYUP);
    EXPECT_TRUE(SHORT1FROMMP(chars[1].mp1) & KC_KEYUP);
    EXPECT_EQ(CHAR4FROMMP(chars[0].mp1), 0x3F);
}

}  // namespace
}  // namespace pm_test
