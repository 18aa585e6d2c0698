// The clipboard, on the host's clipboard. Text (CF_TEXT) travels as UTF-8:
// our text bytes are handed over as the rest of the system shows them
// (UTF-8 where valid, code page 850 otherwise) and host text comes back as
// its UTF-8 bytes. One thread at a time has the clipboard open; others wait.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "backend/backend.h"
#include "pm/pm.h"

namespace {

std::mutex g_lock;
std::condition_variable g_free;
std::thread::id g_owner;
bool g_open = false;
std::string g_text;  // what WinQueryClipbrdData answers until the clipboard is closed

struct HostCall {
    bool set;
    std::string text;
};

void RunHostCall(void* p) {
    auto* c = static_cast<HostCall*>(p);
    if (c->set)
        BackendSetClipboardText(c->text);
    else
        c->text = BackendClipboardText();
}

// The host clipboard belongs to the display thread.
void OnMainThread(HostCall* c) {
    if (WinIsMainThread())
        RunHostCall(c);
    else
        PmRunOnMainThread(RunHostCall, c);
}

bool OwnedHere() {
    std::lock_guard<std::mutex> g(g_lock);
    return g_open && g_owner == std::this_thread::get_id();
}

}  // namespace

BOOL WinOpenClipbrd(HAB) {
    std::unique_lock<std::mutex> g(g_lock);
    if (g_open && g_owner == std::this_thread::get_id()) return TRUE;
    g_free.wait(g, [] { return !g_open; });
    g_open = true;
    g_owner = std::this_thread::get_id();
    return TRUE;
}

BOOL WinCloseClipbrd(HAB) {
    std::lock_guard<std::mutex> g(g_lock);
    if (!g_open || g_owner != std::this_thread::get_id()) return FALSE;
    g_open = false;
    g_text.clear();
    g_free.notify_one();
    return TRUE;
}

BOOL WinEmptyClipbrd(HAB) {
    if (!OwnedHere()) return FALSE;
    HostCall c{true, std::string()};
    OnMainThread(&c);
    return TRUE;
}

BOOL WinSetClipbrdData(HAB, LHANDLE ulData, ULONG fmt, ULONG) {
    if (!OwnedHere()) return FALSE;
    if (fmt != CF_TEXT && fmt != CF_DSPTEXT) return FALSE;
    const char* text = reinterpret_cast<const char*>(ulData);
    HostCall c{true, GpiTextToUtf8(text ? text : "")};
    OnMainThread(&c);
    return TRUE;
}

LHANDLE WinQueryClipbrdData(HAB, ULONG fmt) {
    if (!OwnedHere()) return 0;
    if (fmt != CF_TEXT && fmt != CF_DSPTEXT) return 0;
    HostCall c{false, std::string()};
    OnMainThread(&c);
    std::lock_guard<std::mutex> g(g_lock);
    g_text = c.text;
    if (g_text.empty()) return 0;
    return reinterpret_cast<LHANDLE>(g_text.c_str());
}
