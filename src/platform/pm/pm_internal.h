#pragma once
// The window system's own records, shared by its files and the test
// driver: windows, classes, queues, and the steps of the message loop.
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend.h"
#include "pm/pm.h"

struct QUEUE;

struct CLASSREC {
    std::string name;
    PFNWP pfn;
    ULONG style;
    ULONG cbWords;
};

struct WND {
    HWND hwnd = 0;
    const CLASSREC* cls = nullptr;
    PFNWP pfn = nullptr;
    ULONG style = 0;
    USHORT id = 0;
    HWND parent = 0;
    HWND owner = 0;
    std::vector<HWND> children;  // top of the z-order first
    LONG x = 0, y = 0, cx = 0, cy = 0;
    std::string text;
    std::vector<BYTE> words;
    QUEUE* mq = nullptr;
    std::map<ULONG, std::vector<BYTE>> pp;  // presentation parameters of its own
    bool invalid = false;
    RECTL upd{0, 0, 0, 0};        // window coordinates
    BackendHost* host = nullptr;  // top-level windows only
    bool isFrame = false;
    ULONG fcf = 0;
    HACCEL haccel = 0;
    HWND focusSave = 0;
    int state = 0;                 // frames: 0 normal, 1 minimised, 2 maximised
    bool updateSuspended = false;  // WinEnableWindowUpdate off: still on the screen
    ULONG dialogTemplate = 0;
    ULONG dialogOrder = 0;  // when it was last shown, for "the topmost dialog"
    bool destroying = false;
    bool painting = false;
    bool beganPaint = false;  // WinBeginPaint ran during the last WM_PAINT
    bool created = false;
    HPOINTER icon = 0;
};

struct SENTMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    MRESULT result = nullptr;
    bool done = false;
    QUEUE* sender = nullptr;
};

struct TIMERREC {
    HWND hwnd;
    ULONG id;
    ULONG period;
    ULONG due;
};

struct QUEUE {
    HMQ hmq = 0;
    HAB hab = 0;
    std::thread::id tid;
    bool main = false;
    std::deque<QMSG> posted;
    std::deque<SENTMSG*> sent;
    std::condition_variable cv;
    std::vector<TIMERREC> timers;
    int inSend = 0;
    bool waiting = false;  // a thread other than the main one waits in WinGetMsg
    QMSG last{};           // the message last taken (WinQueryMsgPos, WinQueryMsgTime)
    HWND cursorHwnd = 0;
    LONG cursorX = 0, cursorY = 0, cursorCx = 0, cursorCy = 0;
    ULONG cursorFs = 0;  // CURSOR_SOLID, CURSOR_HALFTONE, CURSOR_FRAME, CURSOR_FLASH
    int cursorShow = 0;
    // The windows of this queue that paint at once (WS_SYNCPAINT) and were
    // made invalid: those alone are looked at for one to paint. Guarded by
    // g_wndLock.
    std::vector<HWND> syncInvalid;
};

// Guards the window table and the queues. Never held while a window
// procedure runs.
extern std::recursive_mutex g_wndLock;
extern std::mutex g_queueLock;

WND* WndOf(HWND hwnd);
// The queue of a window, which another thread may destroy meanwhile (check
// it with the queue lock held before touching it); null for none.
QUEUE* PmQueueOfWindow(HWND hwnd);
QUEUE* CurrentQueue();
QUEUE* MainQueue();
ULONG PmNow();
void WakeQueue(QUEUE* q);
// WakeQueue for a queue read without the lock (a window's): nothing when it is gone.
void WakeLiveQueue(QUEUE* q);
MRESULT CallWindowProc(WND* w, ULONG msg, MPARAM mp1, MPARAM mp2);
bool IsWindowShowing(const WND* w);  // it and its ancestors visible up to a host
WND* TopLevelOf(WND* w);             // the child of the desktop that holds w
// The window's lower left in its top-level window's coordinates.
POINTL OriginInTop(WND* w);
void InvalidateTree(WND* w, const RECTL& r, bool includeChildren);
void InvalidateAreaInParent(WND* w);  // what w covers in its parent, before it moves or hides
void PaintSyncWindows();              // CS_SYNCPAINT windows now, and their pixels to the screen
void FlushHosts();                    // what was painted, to the screen
void MarkHostDirty(WND* top, const RECTL& r);
WND* NextInvalidWindow(QUEUE* q, HWND hwndFilter);
bool AnyInvalidWindow(QUEUE* q);
void FormatFrame(WND* frame);
void ProcessHostEvents();
bool HostEventsPending();
void FocusWindowDestroyed(WND* w);
void ActivationLeaves(WND* w);  // a top-level window hides: who is active next
HWND PmMainWindow();            // the first top-level frame still alive
// The message loop of the main thread found nothing to do: the idle hook
// runs. True: call again soon (a command waits for another thread to be
// idle too).
bool PmIdle();
// The function PmIdle runs (0: none). The test driver hands over its
// script runner when it starts; it answers true while commands are left.
void PmSetIdleHook(bool (*hook)());
void SetupFrameClasses();
void SetupCursorForQueue(QUEUE* q);
// A new size for the window's text cursor, at its place and shown or
// hidden as it was (a frame cursor that follows its row when the window's
// width changes). False: the window has no cursor.
bool PmResizeCursor(HWND hwnd, LONG cx, LONG cy);
std::string FontOfWindow(HWND hwnd);

// While a modal tracking loop (the drag) takes the keys itself, WM_CHAR
// reaches it untranslated by the accelerator tables.
void PmSuspendAccelerators(bool suspend);

// Message recording for the test driver.
using PMMSGHOOK = void (*)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void PmSetMessageHook(PMMSGHOOK hook);
// Tests only: runs on the sending thread in a WinSendMsg to another thread's
// window, once the window's queue has been read and before the message is
// handed to it (a test makes that thread end meanwhile). nullptr: none.
void PmSetCrossThreadSendHook(void (*hook)(HWND hwnd));
// Ends the directory watches of a window that is being destroyed.
void PmEndDirectoryWatches(HWND hwnd);
// Every queue empty, nothing to paint, no host input waiting.
bool PmAllIdle();
// Every thread but the main one that has a queue waits for a message in
// WinGetMsg: none of them is busy with work that may end in a message.
bool PmOtherThreadsWaiting();
// How many modal dialog loops run on the main thread at this moment.
int PmModalDepth();
// The innermost of those loops has been ended (its dialog dismissed or
// destroyed) inside something that ran in it and kept it from returning,
// as a driver command does: wakes the loop so that it returns. False: it
// runs on.
bool PmWakeEndedModalLoop();
std::vector<HWND> PmTopLevelWindows();
std::vector<HWND> PmAllWindows();
void PmHostGeometry(WND* w, LONG x, LONG y, LONG cx, LONG cy);
void PmHostState(WND* w, int state);
ULONG PmDialogOrder(HWND hwnd);
// Where a row of a list box lies in its window, as it is drawn now (a row
// scrolled out of sight lies outside the window). False: not a list box, or
// no such row.
bool PmListBoxRowRect(HWND list, LONG index, RECTL* rect);
