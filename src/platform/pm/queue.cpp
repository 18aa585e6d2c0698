// Anchor blocks and message queues, one per thread: posting, sending
// (also across threads: the sender waits and still handles what is sent to
// it), getting and peeking with filters, timers, and the message loop's
// idle steps (WM_PAINT, WM_TIMER, host input, the screen).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <unordered_map>

#include "gpi/gpi_internal.h"
#include "pm/pm_internal.h"

std::mutex g_queueLock;

namespace {

std::unordered_map<HMQ, std::unique_ptr<QUEUE>> g_queues;
HMQ g_nextHmq = 0x100;
thread_local QUEUE* t_queue = nullptr;
QUEUE* g_mainQueue = nullptr;
std::thread::id g_mainThread;
bool g_mainSet = false;
PMMSGHOOK g_msgHook = nullptr;
void (*g_sendHook)(HWND) = nullptr;
std::atomic<ULONG> g_timerAuto{0x8000};
auto g_start = std::chrono::steady_clock::now();

// Whether `q` is a queue that still exists; g_queueLock is held. A window's
// queue is read without the lock, and its thread may destroy it meanwhile:
// only a queue found here may be touched.
bool QueueAliveLocked(const QUEUE* q) {
    for (const auto& [hmq, queue] : g_queues)
        if (queue.get() == q) return true;
    return false;
}

bool MatchFilter(const QMSG& m, HWND hwndFilter, ULONG first, ULONG last) {
    if (hwndFilter && m.hwnd != hwndFilter && !WinIsChild(m.hwnd, hwndFilter)) return false;
    if (first == 0 && last == 0) return true;
    if (first <= last) return m.msg >= first && m.msg <= last;
    // A reversed range takes everything outside it, as PM does.
    return m.msg >= first || m.msg <= last;
}

// Runs the messages other threads sent to this queue.
bool HandleSent(QUEUE* q) {
    bool any = false;
    for (;;) {
        SENTMSG* s = nullptr;
        {
            std::lock_guard<std::mutex> lock(g_queueLock);
            if (q->sent.empty()) break;
            s = q->sent.front();
            q->sent.pop_front();
        }
        any = true;
        ++q->inSend;
        WND* w = WndOf(s->hwnd);
        MRESULT r = w ? CallWindowProc(w, s->msg, s->mp1, s->mp2) : nullptr;
        --q->inSend;
        // Once done is set the sender may return and its record is gone.
        QUEUE* sender = s->sender;
        {
            std::lock_guard<std::mutex> lock(g_queueLock);
            s->result = r;
            s->done = true;
            // The sender is at work again from this moment, not only once
            // it has woken.
            if (sender) sender->waiting = false;
            // Woken under the lock: once it sees its answer the sender may
            // return and destroy its queue.
            WakeQueue(sender);
        }
    }
    return any;
}

void FillMsgPos(QMSG* m) {
    m->time = PmNow();
    WinQueryPointerPos(HWND_DESKTOP, &m->ptl);
}

// The next WM_TIMER due for this queue, if any; else the milliseconds
// until the next one (or -1).
bool TakeTimer(QUEUE* q, HWND hwndFilter, ULONG first, ULONG last, bool remove, QMSG* out, int* waitMs) {
    std::lock_guard<std::mutex> lock(g_queueLock);
    const ULONG now = PmNow();
    *waitMs = -1;
    for (TIMERREC& t : q->timers) {
        QMSG m{};
        m.hwnd = t.hwnd;
        m.msg = WM_TIMER;
        m.mp1 = MPFROMSHORT(static_cast<USHORT>(t.id));
        if (!MatchFilter(m, hwndFilter, first, last)) continue;
        if (static_cast<LONG>(t.due - now) <= 0) {
            if (remove) t.due = now + std::max<ULONG>(t.period, 1);
            *out = m;
            return true;
        }
        int ms = static_cast<int>(t.due - now);
        if (*waitMs < 0 || ms < *waitMs) *waitMs = ms;
    }
    return false;
}

// One pass over everything that can become a message. Answers true with
// *pqmsg filled when there is one.
bool Collect(QUEUE* q, PQMSG pqmsg, HWND hwndFilter, ULONG first, ULONG last, bool remove, int* waitMs) {
    HandleSent(q);
    if (q->main) {
        BackendPoll();
        ProcessHostEvents();
        HandleSent(q);
    }
    {
        std::lock_guard<std::mutex> lock(g_queueLock);
        for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
            if (!MatchFilter(*it, hwndFilter, first, last)) continue;
            *pqmsg = *it;
            if (remove) q->posted.erase(it);
            return true;
        }
    }
    if (first == 0 && last == 0
            ? true
            : MatchFilter(QMSG{0, WM_PAINT, nullptr, nullptr, 0, {}, 0}, 0, first, last)) {
        if (WND* w = NextInvalidWindow(q, hwndFilter)) {
            *pqmsg = QMSG{};
            pqmsg->hwnd = w->hwnd;
            pqmsg->msg = WM_PAINT;
            FillMsgPos(pqmsg);
            return true;
        }
    }
    if (TakeTimer(q, hwndFilter, first, last, remove, pqmsg, waitMs)) {
        FillMsgPos(pqmsg);
        return true;
    }
    return false;
}

// A WM_CHAR goes to the accelerator tables of the frames above its window
// before anyone sees it; a translated key comes back as the command.
bool g_accelSuspended = false;

void TranslateAccel(PQMSG pqmsg) {
    if (pqmsg->msg != WM_CHAR || !pqmsg->hwnd || g_accelSuspended) return;
    WinSendMsg(pqmsg->hwnd, WM_TRANSLATEACCEL, pqmsg, nullptr);
}

}  // namespace

void PmSuspendAccelerators(bool suspend) {
    g_accelSuspended = suspend;
}

ULONG PmNow() {
    return static_cast<ULONG>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_start)
            .count());
}

QUEUE* CurrentQueue() {
    return t_queue;
}
QUEUE* MainQueue() {
    return g_mainQueue;
}

void WakeQueue(QUEUE* q) {
    if (!q) return;
    // A queue's own thread, running here, is not waiting for it: it sees the
    // work when it next looks. The main thread may be running host code
    // from inside its wait, and is woken then.
    if (q == t_queue && !(q->main && BackendWaiting())) return;
    q->cv.notify_all();
    if (q->main) BackendWake();
}

void WakeLiveQueue(QUEUE* q) {
    std::lock_guard<std::mutex> lock(g_queueLock);
    if (QueueAliveLocked(q)) WakeQueue(q);
}

void PmSetMessageHook(PMMSGHOOK hook) {
    g_msgHook = hook;
}

void PmSetCrossThreadSendHook(void (*hook)(HWND hwnd)) {
    g_sendHook = hook;
}

MRESULT CallWindowProc(WND* w, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (!w || !w->pfn) return nullptr;
    if (g_msgHook) g_msgHook(w->hwnd, msg, mp1, mp2);
    return w->pfn(w->hwnd, msg, mp1, mp2);
}

BOOL WinIsMainThread() {
    return g_mainSet && std::this_thread::get_id() == g_mainThread ? TRUE : FALSE;
}

HAB WinInitialize(ULONG) {
    if (!g_mainSet) {
        g_mainSet = true;
        g_mainThread = std::this_thread::get_id();
        BackendStart();
        SetupFrameClasses();
        PmInitControls(1);
    }
    static std::atomic<HAB> next{1};
    return next++;
}

BOOL WinTerminate(HAB) {
    return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, LONG) {
    if (t_queue) return t_queue->hmq;
    auto q = std::make_unique<QUEUE>();
    q->hab = hab;
    q->tid = std::this_thread::get_id();
    q->main = g_mainSet && q->tid == g_mainThread;
    std::unique_lock<std::mutex> lock(g_queueLock);
    q->hmq = ++g_nextHmq;
    t_queue = q.get();
    if (q->main) g_mainQueue = q.get();
    HMQ h = q->hmq;
    QUEUE* made = q.get();
    g_queues[h] = std::move(q);
    lock.unlock();
    SetupCursorForQueue(made);
    return h;
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
    QUEUE* q = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_queueLock);
        auto it = g_queues.find(hmq);
        if (it == g_queues.end()) return FALSE;
        q = it->second.get();
    }
    // Its windows go first.
    for (HWND h : PmAllWindows()) {
        WND* w = WndOf(h);
        if (w && w->mq == q && !WinIsChild(w->parent, h)) {
            WND* p = WndOf(w->parent);
            if (!p || p->mq != q) WinDestroyWindow(h);
        }
    }
    std::lock_guard<std::mutex> lock(g_queueLock);
    // Senders waiting on this queue get 0.
    for (SENTMSG* s : q->sent) {
        s->done = true;
        if (s->sender) s->sender->waiting = false;
        WakeQueue(s->sender);
    }
    if (t_queue == q) t_queue = nullptr;
    if (g_mainQueue == q) g_mainQueue = nullptr;
    g_queues.erase(hmq);
    return TRUE;
}

HAB WinQueryAnchorBlock(HWND hwnd) {
    WND* w = WndOf(hwnd);
    return w && w->mq ? w->mq->hab : (t_queue ? t_queue->hab : 1);
}

HMQ WinQueryQueueInfo(HWND hwnd) {
    WND* w = WndOf(hwnd);
    return w && w->mq ? w->mq->hmq : 0;
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    QUEUE* q = hwnd == 0 ? t_queue : PmQueueOfWindow(hwnd);
    if (!q) return FALSE;
    QMSG m{};
    m.hwnd = hwnd;
    m.msg = msg;
    m.mp1 = mp1;
    m.mp2 = mp2;
    FillMsgPos(&m);
    // Posted and woken under the lock: the queue's thread may take the
    // message and destroy its queue the moment the lock is let go.
    std::lock_guard<std::mutex> lock(g_queueLock);
    if (!QueueAliveLocked(q)) return FALSE;
    if (msg == WM_MOUSEMOVE && !q->posted.empty() && q->posted.back().msg == WM_MOUSEMOVE &&
        q->posted.back().hwnd == hwnd) {
        q->posted.back() = m;  // only the latest pointer position matters
    } else {
        q->posted.push_back(m);
    }
    WakeQueue(q);
    return TRUE;
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
    QUEUE* q = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_queueLock);
        auto it = g_queues.find(hmq);
        if (it == g_queues.end()) return FALSE;
        q = it->second.get();
        QMSG m{};
        m.msg = msg;
        m.mp1 = mp1;
        m.mp2 = mp2;
        m.time = PmNow();
        q->posted.push_back(m);
        WakeQueue(q);
    }
    return TRUE;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    QUEUE* self = t_queue;
    WND* w = nullptr;
    QUEUE* target = nullptr;
    {
        // The window and its queue are read under the window lock: another
        // thread may destroy its window meanwhile, and from then on neither
        // is touched here until the queue is found alive.
        std::lock_guard<std::recursive_mutex> lock(g_wndLock);
        w = WndOf(hwnd);
        if (!w) return nullptr;
        target = w->mq;
    }
    if (!target || target == self || !self) return CallWindowProc(w, msg, mp1, mp2);
    if (g_sendHook) g_sendHook(hwnd);
    // Another thread's window: hand it over and wait, handling what others
    // send to us meanwhile, so that two threads never lock each other. A
    // queue destroyed before it takes the message, or while the message
    // waits in it, answers 0.
    SENTMSG s{hwnd, msg, mp1, mp2, nullptr, false, self};
    {
        std::lock_guard<std::mutex> lock(g_queueLock);
        if (!QueueAliveLocked(target)) return nullptr;
        target->sent.push_back(&s);
        WakeQueue(target);
    }
    for (;;) {
        HandleSent(self);
        std::unique_lock<std::mutex> lock(g_queueLock);
        if (s.done) break;
        // A thread waiting for its answer is at rest, as in WinGetMsg: the
        // message is either still queued for the target (whose queue is
        // then not empty) or being handled there, perhaps in a modal loop
        // that waits for the user.
        self->waiting = !self->main;
        self->cv.wait(lock, [&] { return s.done || !self->sent.empty(); });
        self->waiting = false;
        if (s.done) break;
    }
    return s.result;
}

BOOL WinInSendMsg(HAB) {
    return t_queue && t_queue->inSend > 0 ? TRUE : FALSE;
}

BOOL WinGetMsg(HAB, PQMSG pqmsg, HWND hwndFilter, ULONG first, ULONG last) {
    QUEUE* q = t_queue;
    if (!q || !pqmsg) return FALSE;
    for (;;) {
        int waitMs = -1;
        if (Collect(q, pqmsg, hwndFilter, first, last, true, &waitMs)) {
            q->last = *pqmsg;
            TranslateAccel(pqmsg);
            return pqmsg->msg != WM_QUIT;
        }
        if (q->main) {
            FlushHosts();
            if (PmIdle()) waitMs = waitMs < 0 ? 10 : std::min(waitMs, 10);
            // The idle step may have produced work (a driver command).
            {
                std::lock_guard<std::mutex> lock(g_queueLock);
                if (!q->posted.empty() || !q->sent.empty()) continue;
            }
            if (HostEventsPending() || AnyInvalidWindow(q)) continue;
            BackendWait(waitMs);
        } else {
            std::unique_lock<std::mutex> lock(g_queueLock);
            auto ready = [q] { return !q->posted.empty() || !q->sent.empty(); };
            q->waiting = true;
            if (waitMs < 0)
                q->cv.wait(lock, ready);
            else
                q->cv.wait_for(lock, std::chrono::milliseconds(waitMs), ready);
            q->waiting = false;
        }
    }
}

BOOL WinPeekMsg(HAB, PQMSG pqmsg, HWND hwndFilter, ULONG first, ULONG last, ULONG fl) {
    QUEUE* q = t_queue;
    if (!q || !pqmsg) return FALSE;
    int waitMs = -1;
    const bool remove = (fl & PM_REMOVE) != 0;
    if (q->main) FlushHosts();
    if (!Collect(q, pqmsg, hwndFilter, first, last, remove, &waitMs)) return FALSE;
    if (remove) {
        q->last = *pqmsg;
        TranslateAccel(pqmsg);
    }
    return TRUE;
}

MRESULT WinDispatchMsg(HAB, PQMSG pqmsg) {
    if (!pqmsg) return nullptr;
    WND* w = WndOf(pqmsg->hwnd);
    if (!w) return nullptr;
    if (pqmsg->msg != WM_PAINT) return CallWindowProc(w, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
    // A procedure that answers WM_PAINT without painting would be asked
    // again and again: what it left is taken as painted.
    const HWND hwnd = w->hwnd;
    w->beganPaint = false;
    MRESULT r = CallWindowProc(w, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
    if (WND* after = WndOf(hwnd); after && !after->beganPaint) after->invalid = false;
    return r;
}

BOOL WinQueryMsgPos(HAB, PPOINTL pptl) {
    if (!pptl) return FALSE;
    if (t_queue && t_queue->last.time)
        *pptl = t_queue->last.ptl;
    else
        WinQueryPointerPos(HWND_DESKTOP, pptl);
    return TRUE;
}

ULONG WinQueryMsgTime(HAB) {
    return t_queue ? t_queue->last.time : 0;
}
ULONG WinGetCurrentTime(HAB) {
    return PmNow();
}

// ---------------------------------------------------------------------------
// Timers

ULONG WinStartTimer(HAB, HWND hwnd, ULONG idTimer, ULONG dtTimeout) {
    QUEUE* q = hwnd ? PmQueueOfWindow(hwnd) : t_queue;
    if (!q) return 0;
    if (!hwnd) idTimer = ++g_timerAuto;
    {
        std::lock_guard<std::mutex> lock(g_queueLock);
        if (!QueueAliveLocked(q)) return 0;
        const ULONG due = PmNow() + std::max<ULONG>(dtTimeout, 1);
        for (TIMERREC& t : q->timers) {
            if (t.hwnd == hwnd && t.id == idTimer) {
                t.period = dtTimeout;
                t.due = due;
                WakeQueue(q);
                return idTimer;
            }
        }
        q->timers.push_back(TIMERREC{hwnd, idTimer, dtTimeout, due});
        WakeQueue(q);
    }
    return idTimer;
}

// idTimer 0xFFFFFFFF stops every timer of the window (when it is destroyed).
BOOL WinStopTimer(HAB, HWND hwnd, ULONG idTimer) {
    std::lock_guard<std::mutex> lock(g_queueLock);
    bool found = false;
    for (auto& [h, q] : g_queues) {
        auto& t = q->timers;
        auto it = std::remove_if(t.begin(), t.end(), [&](const TIMERREC& r) {
            return r.hwnd == hwnd && (idTimer == 0xFFFFFFFF || r.id == idTimer);
        });
        if (it != t.end()) found = true;
        t.erase(it, t.end());
        // A WM_TIMER already taken out but not yet handled is gone as well.
        auto& p = q->posted;
        p.erase(std::remove_if(p.begin(), p.end(),
                               [&](const QMSG& m) {
                                   return m.msg == WM_TIMER && m.hwnd == hwnd &&
                                          (idTimer == 0xFFFFFFFF || SHORT1FROMMP(m.mp1) == idTimer);
                               }),
                p.end());
    }
    return found ? TRUE : FALSE;
}

bool PmOtherThreadsWaiting() {
    std::lock_guard<std::mutex> lock(g_queueLock);
    for (auto& [h, q] : g_queues) {
        if (!q->main && !q->waiting) return false;
    }
    return true;
}

bool PmAllIdle() {
    if (HostEventsPending()) return false;
    std::vector<QUEUE*> qs;
    {
        std::lock_guard<std::mutex> lock(g_queueLock);
        for (auto& [h, q] : g_queues) {
            if (!q->posted.empty() || !q->sent.empty()) return false;
            qs.push_back(q.get());
        }
    }
    for (QUEUE* q : qs) {
        if (AnyInvalidWindow(q)) return false;
    }
    return true;
}
