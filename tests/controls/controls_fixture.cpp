#include "controls/controls_fixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

namespace ctltest {
namespace {

constexpr PCSZ kClientClass = "CtlTestClient";
std::map<HWND, std::vector<Event>> g_events;

MRESULT EXPENTRY ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CONTROL:
            g_events[hwnd].push_back({msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), 0, 0, 0});
            return MRFROMLONG(0);
        case WM_TIMER: g_events[hwnd].push_back({msg, SHORT1FROMMP(mp1), 0, 0, 0, 0}); return MRFROMLONG(0);
        case WM_COMMAND:
        case WM_HELP: g_events[hwnd].push_back({msg, SHORT1FROMMP(mp1), 0, 0, 0, 0}); return MRFROMLONG(0);
        case WM_MEASUREITEM: return MRFROMSHORT(kRowHeight);
        case WM_DRAWITEM: {
            auto* oi = static_cast<POWNERITEM>(PVOIDFROMMP(mp2));
            g_events[hwnd].push_back({msg, SHORT1FROMMP(mp1), 0, oi->idItem, oi->fsState, oi->fsStateOld});
            // the owner draws the highlight itself
            WinFillRect(oi->hps, &oi->rclItem, oi->fsState ? SYSCLR_HILITEBACKGROUND : SYSCLR_ENTRYFIELD);
            oi->fsState = oi->fsStateOld = 0;
            return MRFROMLONG(TRUE);
        }
        case WM_CHAR:
            g_events[hwnd].push_back({msg, 0, SHORT2FROMMP(mp2), 0, 0, 0});
            return MRFROMLONG(FALSE);
        case WM_PAINT: {
            RECTL r;
            HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
            WinFillRect(hps, &r, SYSCLR_WINDOW);
            WinEndPaint(hps);
            return MRFROMLONG(0);
        }
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

MPARAM Point(LONG x, LONG y) {
    return MPFROM2SHORT(static_cast<USHORT>(x), static_cast<USHORT>(y));
}

}  // namespace

HAB Hab() {
    static HAB hab = [] {
        HAB h = WinInitialize(0);
        WinCreateMsgQueue(h, 0);
        WinRegisterClass(h, kClientClass, ClientProc, CS_SIZEREDRAW, sizeof(void*));
        return h;
    }();
    return hab;
}

bool RunQueueUntil(const std::function<bool()>& done, int capMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(capMs);
    QMSG q{};
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        if (WinPeekMsg(Hab(), &q, NULLHANDLE, 0, 0, PM_REMOVE))
            WinDispatchMsg(Hab(), &q);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void RunQueue(int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    QMSG q{};
    for (int idle = 0; idle < 3;) {
        if (WinPeekMsg(Hab(), &q, NULLHANDLE, 0, 0, PM_REMOVE)) {
            WinDispatchMsg(Hab(), &q);
            idle = 0;
            continue;
        }
        if (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        ++idle;
    }
}

Window::Window(LONG cx, LONG cy, ULONG fcf, ULONG idResources) {
    Hab();
    ULONG flags = fcf;
    frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kClientClass, "Controls test", 0, NULLHANDLE,
                                idResources, &client_);
    WinSetWindowPos(frame_, HWND_TOP, 50, 50, cx, cy, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    RunQueue();
    g_events[client_].clear();
}

Window::~Window() {
    g_events.erase(client_);
    WinDestroyWindow(frame_);
    RunQueue();
}

std::vector<Event>& Window::events() {
    return g_events[client_];
}
void Window::clear() {
    g_events[client_].clear();
}

std::vector<Event> Window::only(ULONG msg) const {
    std::vector<Event> out;
    for (const Event& e : g_events[client_])
        if (e.msg == msg) out.push_back(e);
    return out;
}

void ButtonDown(HWND hwnd, LONG x, LONG y, USHORT kc) {
    WinSendMsg(hwnd, WM_BUTTON1DOWN, Point(x, y), MPFROM2SHORT(HT_NORMAL, kc));
}
void ButtonUp(HWND hwnd, LONG x, LONG y, USHORT kc) {
    WinSendMsg(hwnd, WM_BUTTON1UP, Point(x, y), MPFROM2SHORT(HT_NORMAL, kc));
}
void MouseMove(HWND hwnd, LONG x, LONG y, USHORT kc) {
    WinSendMsg(hwnd, WM_MOUSEMOVE, Point(x, y), MPFROM2SHORT(HT_NORMAL, kc));
}
void Click(HWND hwnd, LONG x, LONG y, USHORT kc) {
    ButtonDown(hwnd, x, y, kc);
    ButtonUp(hwnd, x, y, kc);
}

void VirtualKey(HWND hwnd, USHORT vk, USHORT kc) {
    WinSendMsg(hwnd, WM_CHAR, MPFROMSH2CH(static_cast<USHORT>(KC_VIRTUALKEY | kc), 1, 0),
               MPFROM2SHORT(0, vk));
    WinSendMsg(hwnd, WM_CHAR, MPFROMSH2CH(static_cast<USHORT>(KC_VIRTUALKEY | KC_KEYUP | kc), 1, 0),
               MPFROM2SHORT(0, vk));
}

void Char(HWND hwnd, char c, USHORT kc) {
    WinSendMsg(hwnd, WM_CHAR, MPFROMSH2CH(static_cast<USHORT>(KC_CHAR | kc), 1, 0),
               MPFROM2SHORT(static_cast<UCHAR>(c), 0));
}

void PostVirtualKey(HWND hwnd, USHORT vk, USHORT kc) {
    WinPostMsg(hwnd, WM_CHAR, MPFROMSH2CH(static_cast<USHORT>(KC_VIRTUALKEY | kc), 1, 0),
               MPFROM2SHORT(0, vk));
    WinPostMsg(hwnd, WM_CHAR, MPFROMSH2CH(static_cast<USHORT>(KC_VIRTUALKEY | KC_KEYUP | kc), 1, 0),
               MPFROM2SHORT(0, vk));
}

void PostChar(HWND hwnd, char c, USHORT kc) {
    WinPostMsg(hwnd, WM_CHAR, MPFROMSH2CH(static_cast<USHORT>(KC_CHAR | kc), 1, 0),
               MPFROM2SHORT(static_cast<UCHAR>(c), 0));
}

std::string ArtefactDir() {
    const char* b = std::getenv("PANTHEL_BUILD_DIR");
    std::string dir = std::string(b ? b : ".") + "/artefacts";
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace ctltest
