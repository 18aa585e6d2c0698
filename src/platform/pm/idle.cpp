// What the main thread's message loop does when it has nothing else: the
// driver script (PANTHEL_DRIVER, or a test's) gets its next command.
#include "pm/pm_internal.h"

bool PmIdle() {
    return WinIsMainThread() && DriverScriptIdle();
}
