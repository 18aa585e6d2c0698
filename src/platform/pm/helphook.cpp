// The help hook through which F1 and Help buttons reach the help manager.
#include <atomic>

#include "pm/pm.h"

namespace {

std::atomic<PFNHELPHOOK> g_helpHook{nullptr};

}  // namespace

void PmSetHelpHook(PFNHELPHOOK hook) {
    g_helpHook = hook;
}

BOOL PmCallHelpHook(HWND hwndFocus) {
    PFNHELPHOOK hook = g_helpHook;
    return hook ? hook(hwndFocus) : FALSE;
}
