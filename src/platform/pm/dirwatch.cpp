// Directory watches of windows: the host's change notices turned into
// WM_DIRECTORYCHANGED for the window that asked.
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "backend/backend.h"
#include "dos/dos_host.h"
#include "pm/pm.h"
#include "pm/pm_internal.h"

namespace {

struct WindowWatch {
    HWND hwnd;
    USHORT id;
    int hostWatch;
    std::string hostDir;
    ULONG flags;
};

std::mutex g_lock;
std::map<unsigned long, WindowWatch> g_watches;  // by cookie
unsigned long g_nextCookie = 1;

void OnChanged(unsigned long cookie) {
    HWND hwnd = 0;
    USHORT id = 0;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        auto it = g_watches.find(cookie);
        if (it == g_watches.end()) return;
        hwnd = it->second.hwnd;
        id = it->second.id;
    }
    // This may run on any thread that lists a directory: the post itself
    // finds out whether the window is still there.
    WinPostMsg(hwnd, WM_DIRECTORYCHANGED, MPFROMSHORT(id), nullptr);
}

void OnReadable() {
    DosHostWatchDrain();
}

// The watch of a window and id, or g_watches.end().
std::map<unsigned long, WindowWatch>::iterator Find(HWND hwnd, USHORT id) {
    for (auto it = g_watches.begin(); it != g_watches.end(); ++it)
        if (it->second.hwnd == hwnd && it->second.id == id) return it;
    return g_watches.end();
}

}  // namespace

BOOL WinWatchDirectory(HWND hwnd, USHORT id, PCSZ pszPath, ULONG flWatch) {
    std::string hostDir;
    const bool wanted = pszPath && *pszPath;
    if (wanted && !DosHostToHostPath(pszPath, hostDir)) return FALSE;
    int oldWatch = 0;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        auto it = Find(hwnd, id);
        if (it != g_watches.end()) {
            // The same directory watched the same way: nothing to do (and
            // its flag stays what it is).
            if (wanted && it->second.hostDir == hostDir && it->second.flags == flWatch) return TRUE;
            oldWatch = it->second.hostWatch;
            g_watches.erase(it);
        }
    }
    if (oldWatch) DosHostUnwatchDirectory(oldWatch);
    if (!wanted) return TRUE;
    // The host's notices wake the main thread's wait; without that there
    // would be nobody to read them until the next input.
    BackendWatchReadable(DosHostWatchDescriptor(), OnReadable);
    unsigned long cookie;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        cookie = g_nextCookie++;
        g_watches[cookie] = WindowWatch{hwnd, id, 0, hostDir, flWatch};
    }
    const int watch = DosHostWatchDirectory(hostDir, (flWatch & DW_SUBTREE) != 0, OnChanged, cookie);
    std::lock_guard<std::mutex> guard(g_lock);
    if (!watch) {
        g_watches.erase(cookie);
        return FALSE;
    }
    g_watches[cookie].hostWatch = watch;
    return TRUE;
}

BOOL WinQueryDirectoryChanged(HWND hwnd, USHORT id) {
    int watch = 0;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        auto it = Find(hwnd, id);
        if (it == g_watches.end()) return FALSE;
        watch = it->second.hostWatch;
    }
    return DosHostWatchChanged(watch) ? TRUE : FALSE;
}

void PmEndDirectoryWatches(HWND hwnd) {
    std::vector<int> ended;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        for (auto it = g_watches.begin(); it != g_watches.end();) {
            if (it->second.hwnd == hwnd) {
                if (it->second.hostWatch) ended.push_back(it->second.hostWatch);
                it = g_watches.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (int watch : ended) DosHostUnwatchDirectory(watch);
}
