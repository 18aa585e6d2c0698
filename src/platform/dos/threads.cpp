// Threads: DosCreateThread, DosKillThread, DosExit, DosSleep.
//
// A thread is never killed: DosKillThread asks the window system to tell
// the thread's message queue to quit (the hook it registers), waits a short
// while for the thread to end, and otherwise leaves it running detached.
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "dos/dos.h"
#include "dos/dos_host.h"

namespace {

constexpr auto kStopWait = std::chrono::milliseconds(2000);
constexpr size_t kMinStack = 2u << 20;

struct ThreadRec {
    TID tid = 0;
    PFNTHREAD pfn = nullptr;
    ULONG param = 0;
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
};

struct ThreadTable {
    std::mutex lock;
    std::map<TID, std::shared_ptr<ThreadRec>> threads;
};

ThreadTable& Threads() {
    // Never destroyed: threads left running at exit may still call in.
    static ThreadTable* t = new ThreadTable;
    return *t;
}

std::atomic<TID> g_nextTid{2};
std::atomic<void (*)(TID)> g_stopHook{nullptr};
thread_local TID t_tid = 0;

// Marks the thread finished however it ends: by returning, or by DosExit,
// which unwinds the thread's stack.
struct FinishGuard {
    std::shared_ptr<ThreadRec> rec;
    ~FinishGuard() {
        // Out of the table first, so a DosKillThread that sees the thread
        // finished never finds it again.
        {
            ThreadTable& t = Threads();
            std::lock_guard<std::mutex> g(t.lock);
            t.threads.erase(rec->tid);
        }
        {
            std::lock_guard<std::mutex> g(rec->lock);
            rec->finished = true;
        }
        rec->done.notify_all();
    }
};

void* ThreadMain(void* arg) {
    std::shared_ptr<ThreadRec> rec(*static_cast<std::shared_ptr<ThreadRec>*>(arg));
    delete static_cast<std::shared_ptr<ThreadRec>*>(arg);
    t_tid = rec->tid;
    FinishGuard guard{rec};
    rec->pfn(rec->param);
    return nullptr;
}

bool IsMainThread() {
    return syscall(SYS_gettid) == getpid();
}

}  // namespace

TID DosHostCurrentThread() {
    if (t_tid == 0) t_tid = IsMainThread() ? 1 : g_nextTid++;
    return t_tid;
}

void DosHostSetThreadStopHook(void (*hook)(TID)) {
    g_stopHook = hook;
}

APIRET DosCreateThread(PTID ptid, PFNTHREAD pfn, ULONG param, ULONG flag, ULONG cbStack) {
    if (!ptid || !pfn) return ERROR_INVALID_PARAMETER;
    if (flag & CREATE_SUSPENDED) return ERROR_INVALID_PARAMETER;
    auto rec = std::make_shared<ThreadRec>();
    rec->tid = g_nextTid++;
    rec->pfn = pfn;
    rec->param = param;
    {
        ThreadTable& t = Threads();
        std::lock_guard<std::mutex> g(t.lock);
        t.threads[rec->tid] = rec;
    }
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attr, cbStack > kMinStack ? cbStack : kMinStack);
    auto* arg = new std::shared_ptr<ThreadRec>(rec);
    pthread_t th;
    int e = pthread_create(&th, &attr, ThreadMain, arg);
    pthread_attr_destroy(&attr);
    if (e != 0) {
        delete arg;
        ThreadTable& t = Threads();
        std::lock_guard<std::mutex> g(t.lock);
        t.threads.erase(rec->tid);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    *ptid = rec->tid;
    return NO_ERROR;
}

APIRET DosKillThread(TID tid) {
    if (tid == DosHostCurrentThread() || tid == 1) return ERROR_INVALID_THREADID;
    std::shared_ptr<ThreadRec> rec;
    {
        ThreadTable& t = Threads();
        std::lock_guard<std::mutex> g(t.lock);
        auto it = t.threads.find(tid);
        if (it == t.threads.end()) return ERROR_INVALID_THREADID;
        rec = it->second;
    }
    if (auto hook = g_stopHook.load()) hook(tid);
    std::unique_lock<std::mutex> g(rec->lock);
    rec->done.wait_for(g, kStopWait, [&] { return rec->finished; });
    // Finished or not, the thread is detached: it ends by itself.
    return NO_ERROR;
}

void DosExit(ULONG action, ULONG result) {
    if (action == EXIT_THREAD && !IsMainThread()) pthread_exit(nullptr);
    fflush(nullptr);
    std::exit(static_cast<int>(result));
}

APIRET DosSleep(ULONG msec) {
    if (msec == 0) {
        sched_yield();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(msec));
    }
    return NO_ERROR;
}
