// What the main thread's message loop does when it has nothing else: the
// idle hook runs (the test driver's script takes its next command there).
#include "pm/pm_internal.h"

namespace {

// Set on the main thread before its loop runs, read only by the main thread.
bool (*idleHook)();

}  // namespace

void PmSetIdleHook(bool (*hook)()) {
    idleHook = hook;
}

bool PmIdle() {
    return WinIsMainThread() && idleHook && idleHook();
}
