// What the main thread's message loop does when it has nothing else: the
// driver script named by PANTHEL_DRIVER gets its next command.
#include <cstdlib>

#include "pm/pm_internal.h"

bool PmIdle() {
    static const bool scripted = std::getenv("PANTHEL_DRIVER") != nullptr;
    return scripted && DriverScriptIdle();
}
