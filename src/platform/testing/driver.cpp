// The test driver's input, state and picture calls.
#include "testing/driver.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "gpi/gpi_internal.h"
#include "pm/pm_internal.h"

namespace {

std::mutex g_recLock;
bool g_recording = false;
std::vector<HWND> g_recWindows;
std::vector<DRIVERMSG> g_recorded;

// Injected input gets times of its own: a second apart, so that two clicks
// are two clicks, except within a double click.
ULONG g_clockOffset = 0;
ULONG InjectTime() {
    return PmNow() + g_clockOffset + 1;
}

void (*g_watch)(HWND, ULONG, MPARAM, MPARAM) = nullptr;

void Hook(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (g_watch) g_watch(hwnd, msg, mp1, mp2);
    std::lock_guard<std::mutex> lock(g_recLock);
    if (!g_recording) return;
    if (!g_recWindows.empty() &&
        std::find(g_recWindows.begin(), g_recWindows.end(), hwnd) == g_recWindows.end()) {
        return;
    }
    g_recorded.push_back(DRIVERMSG{hwnd, msg, mp1, mp2});
}

// Shift, Ctrl and Alt as the driver holds them with keydown/keyup. A key
// given with a modifier of its own ("Shift+F7", a capital letter) holds that
// modifier only while the key is down: its release reports the modifiers
// held, so that nothing stays pressed afterwards.
USHORT g_heldModifiers = 0;
constexpr USHORT kModifierFlags = KC_SHIFT | KC_CTRL | KC_ALT;

USHORT ModifierOfKey(USHORT vk) {
    switch (vk) {
        case VK_SHIFT: return KC_SHIFT;
        case VK_CTRL: return KC_CTRL;
        case VK_ALT:
        case VK_ALTGRAF: return KC_ALT;
        default: return 0;
    }
}

bool InjectKey(const PMKEY& k) {
    HostEvent ev{};
    ev.kind = HostEventKind::Key;
    ev.fs = k.fs;
    const bool up = (k.fs & KC_KEYUP) != 0;
    if (const USHORT modifier = (k.fs & KC_VIRTUALKEY) ? ModifierOfKey(k.vk) : 0) {
        g_heldModifiers = up ? static_cast<USHORT>(g_heldModifiers & ~modifier)
                             : static_cast<USHORT>(g_heldModifiers | modifier);
        if (up) ev.fs = static_cast<USHORT>((ev.fs & ~kModifierFlags) | g_heldModifiers);
    } else if (up) {
        ev.fs = static_cast<USHORT>((ev.fs & ~kModifierFlags) | g_heldModifiers);
    }
    ev.scan = k.scan;
    ev.ch = k.ch;
    ev.vk = k.vk;
    ev.repeat = 1;
    ev.time = InjectTime();
    BackendInjectEvent(ev);
    return true;
}

// Input that is handed to the program one event at a time, each when the
// program is idle: the steps of a drag. A drag with the drag button runs
// its own loop from its first steps on, and takes the rest from there.
std::deque<HostEvent> g_paced;

bool MouseEvent(HWND hwnd, LONG x, LONG y, HostEventKind kind, int button, HostEvent* out) {
    WND* w = WndOf(hwnd);
    if (!w) return false;
    WND* top = TopLevelOf(w);
    if (!top || !top->host) return false;
    POINTL o = w == top ? POINTL{0, 0} : OriginInTop(w);
    HostEvent& ev = *out;
    ev = HostEvent{};
    ev.kind = kind;
    ev.host = top->host;
    ev.owner = reinterpret_cast<void*>(top->hwnd);
    ev.x = o.x + x;
    ev.y = o.y + y;
    ev.button = button;
    return true;
}

bool InjectMouse(HWND hwnd, LONG x, LONG y, HostEventKind kind, int button) {
    HostEvent ev;
    if (!MouseEvent(hwnd, x, y, kind, button, &ev)) return false;
    ev.time = InjectTime();
    BackendInjectEvent(ev);
    return true;
}

bool PaceMouse(HWND hwnd, LONG x, LONG y, HostEventKind kind, int button) {
    HostEvent ev;
    if (!MouseEvent(hwnd, x, y, kind, button, &ev)) return false;
    g_paced.push_back(ev);
    return true;
}

}  // namespace

bool DriverFeedPacedInput() {
    if (g_paced.empty() || !PmAllIdle()) return false;
    HostEvent ev = g_paced.front();
    g_paced.pop_front();
    ev.time = InjectTime();
    BackendInjectEvent(ev);
    return true;
}

bool DriverPacedInputPending() {
    return !g_paced.empty();
}

bool DriverHostActivation(HWND frame, bool active) {
    WND* w = WndOf(frame);
    WND* top = w ? TopLevelOf(w) : nullptr;
    if (!top || !top->host) return false;
    HostEvent ev{};
    ev.kind = active ? HostEventKind::Activate : HostEventKind::Deactivate;
    ev.host = top->host;
    ev.owner = reinterpret_cast<void*>(top->hwnd);
    ev.time = InjectTime();
    BackendInjectEvent(ev);
    return true;
}

bool DriverRunUntilIdle(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    QMSG q;
    for (;;) {
        bool any = false;
        while (WinPeekMsg(0, &q, 0, 0, 0, PM_REMOVE)) {
            any = true;
            if (q.msg != WM_QUIT) WinDispatchMsg(0, &q);
            if (std::chrono::steady_clock::now() > deadline) return false;
        }
        FlushHosts();
        if (!any && PmAllIdle()) {
            if (DriverFeedPacedInput()) continue;
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (!any) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool DriverKeyDown(const std::string& name) {
    PMKEY k;
    return BackendKeyByName(name, false, &k) && InjectKey(k);
}

bool DriverKeyUp(const std::string& name) {
    PMKEY k;
    return BackendKeyByName(name, true, &k) && InjectKey(k);
}

bool DriverKey(const std::string& name) {
    return DriverKeyDown(name) && DriverKeyUp(name);
}

void DriverType(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
        std::string ch = text.substr(i, n);
        InjectKey(BackendKeyForChar(ch, false));
        InjectKey(BackendKeyForChar(ch, true));
        i += n;
    }
}

bool DriverMouseMove(HWND hwnd, LONG x, LONG y) {
    return InjectMouse(hwnd, x, y, HostEventKind::MouseMove, 0);
}

bool DriverButtonDown(HWND hwnd, LONG x, LONG y, int button) {
    g_clockOffset += 1000;
    return InjectMouse(hwnd, x, y, HostEventKind::ButtonDown, button);
}

bool DriverButtonUp(HWND hwnd, LONG x, LONG y, int button) {
    return InjectMouse(hwnd, x, y, HostEventKind::ButtonUp, button);
}

bool DriverClick(HWND hwnd, LONG x, LONG y, int button) {
    return DriverMouseMove(hwnd, x, y) && DriverButtonDown(hwnd, x, y, button) &&
           DriverButtonUp(hwnd, x, y, button);
}

bool DriverDoubleClick(HWND hwnd, LONG x, LONG y) {
    if (!DriverClick(hwnd, x, y, 1)) return false;
    // The second press follows at once.
    return InjectMouse(hwnd, x, y, HostEventKind::ButtonDown, 1) &&
           InjectMouse(hwnd, x, y, HostEventKind::ButtonUp, 1);
}

bool DriverWheel(HWND hwnd, LONG x, LONG y, int notches) {
    WND* w = WndOf(hwnd);
    WND* top = w ? TopLevelOf(w) : nullptr;
    if (!top || !top->host) return false;
    POINTL o = w == top ? POINTL{0, 0} : OriginInTop(w);
    HostEvent ev{};
    ev.kind = HostEventKind::Wheel;
    ev.host = top->host;
    ev.owner = reinterpret_cast<void*>(top->hwnd);
    ev.x = o.x + x;
    ev.y = o.y + y;
    ev.state = notches;
    ev.time = InjectTime();
    BackendInjectEvent(ev);
    return true;
}

bool DriverDrag(HWND hwnd, LONG x1, LONG y1, LONG x2, LONG y2, int button) {
    DriverStart();  // the idle point that hands the steps over
    if (!DriverMouseMove(hwnd, x1, y1) || !DriverButtonDown(hwnd, x1, y1, button)) return false;
    // Each step is seen on its own, as the host's moves are, and handed over
    // when the program is idle: inside a drag's own loop too.
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        PaceMouse(hwnd, x1 + (x2 - x1) * i / kSteps, y1 + (y2 - y1) * i / kSteps, HostEventKind::MouseMove,
                  0);
    }
    PaceMouse(hwnd, x2, y2, HostEventKind::ButtonUp, button);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!g_paced.empty() && std::chrono::steady_clock::now() < deadline) DriverRunUntilIdle(1000);
    const bool fed = g_paced.empty();
    g_paced.clear();
    return fed;
}

namespace {

// The host window under a window's point, the point moved into it.
BackendHost* DropHostAt(HWND hwnd, LONG& x, LONG& y) {
    WND* w = WndOf(hwnd);
    WND* top = w ? TopLevelOf(w) : nullptr;
    if (!top || !top->host) return nullptr;
    POINTL o = w == top ? POINTL{0, 0} : OriginInTop(w);
    x += o.x;
    y += o.y;
    return top->host;
}

}  // namespace

int DriverExternalDrop(HWND hwnd, LONG x, LONG y, const std::vector<std::string>& hostPaths, USHORT kbd,
                       bool moveOffered) {
    BackendHost* host = DropHostAt(hwnd, x, y);
    return host ? BackendSimulateDrop(host, x, y, hostPaths, kbd, moveOffered) : HOSTDROP_NONE;
}

int DriverExternalUriListDrop(HWND hwnd, LONG x, LONG y, const std::string& uriList, USHORT kbd) {
    BackendHost* host = DropHostAt(hwnd, x, y);
    return host ? BackendSimulateUriListDrop(host, x, y, uriList, kbd) : HOSTDROP_NONE;
}

bool DriverSizeClient(HWND frame, LONG cx, LONG cy) {
    if (!WndOf(frame)) return false;
    SWP swp{};
    WinQueryWindowPos(frame, &swp);
    RECTL rcl{0, 0, cx, cy};
    WinCalcFrameRect(frame, &rcl, FALSE);
    WinSetWindowPos(frame, NULLHANDLE, swp.x, swp.y, rcl.xRight - rcl.xLeft, rcl.yTop - rcl.yBottom,
                    SWP_SIZE);
    return true;
}

std::string DriverWindowText(HWND hwnd) {
    LONG n = WinQueryWindowTextLength(hwnd);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    WinQueryWindowText(hwnd, n + 1, s.data());
    s.resize(std::strlen(s.c_str()));
    return s;
}

ULONG DriverWindowStyle(HWND hwnd) {
    return WinQueryWindowULong(hwnd, QWL_STYLE);
}

SWP DriverWindowPos(HWND hwnd) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return swp;
}

bool DriverIsVisible(HWND hwnd) {
    return WinIsWindowVisible(hwnd) != 0;
}
bool DriverIsEnabled(HWND hwnd) {
    return WinIsWindowEnabled(hwnd) != 0;
}
HWND DriverFocus() {
    return WinQueryFocus(HWND_DESKTOP);
}

HWND DriverFindWindow(HWND hwndRoot, ULONG id) {
    std::vector<HWND> order{hwndRoot};
    for (size_t i = 0; i < order.size(); ++i) {
        HENUM e = WinBeginEnumWindows(order[i]);
        while (HWND c = WinGetNextWindow(e)) {
            if (WinQueryWindowUShort(c, QWS_ID) == static_cast<USHORT>(id)) {
                WinEndEnumWindows(e);
                return c;
            }
            order.push_back(c);
        }
        WinEndEnumWindows(e);
    }
    return 0;
}

HWND DriverTopmostDialog() {
    HWND best = 0;
    ULONG order = 0;
    for (HWND h : PmAllWindows()) {
        if (WinQueryDialogTemplateId(h) && WinIsWindowVisible(h) && PmDialogOrder(h) >= order) {
            order = PmDialogOrder(h);
            best = h;
        }
    }
    return best;
}

HWND DriverMainWindow() {
    return PmMainWindow();
}

bool DriverScreenshot(HWND hwnd, const std::string& path) {
    FlushHosts();
    GpiFlushAll();
    if (!hwnd) return BackendSavePng(nullptr, path);
    WND* w = WndOf(hwnd);
    WND* top = w ? TopLevelOf(w) : nullptr;
    return top && top->host && BackendSavePng(top->host, path);
}

LONG DriverPixel(HWND hwnd, LONG x, LONG y) {
    WND* w = WndOf(hwnd);
    WND* top = w ? TopLevelOf(w) : nullptr;
    if (!top || !top->host || x < 0 || y < 0 || x >= w->cx || y >= w->cy) return -1;
    POINTL o = w == top ? POINTL{0, 0} : OriginInTop(w);
    return GpiHostPixel(top->host, o.x + x, o.y + y);
}

LONG DriverShownPixel(HWND hwnd, LONG x, LONG y) {
    const LONG pixel = DriverPixel(hwnd, x, y);
    WND* w = WndOf(hwnd);
    if (pixel < 0 || !w) return pixel;
    WND* top = TopLevelOf(w);
    POINTL o = w == top ? POINTL{0, 0} : OriginInTop(w);
    return BackendShownPixel(top->host, o.x + x, o.y + y, pixel);
}

void DriverRecordMessages(const std::vector<HWND>& windows) {
    std::lock_guard<std::mutex> lock(g_recLock);
    g_recWindows = windows;
    g_recorded.clear();
    g_recording = true;
    PmSetMessageHook(Hook);
}

std::vector<DRIVERMSG> DriverTakeMessages() {
    std::lock_guard<std::mutex> lock(g_recLock);
    std::vector<DRIVERMSG> v = std::move(g_recorded);
    g_recorded.clear();
    return v;
}

void DriverStopRecording() {
    std::lock_guard<std::mutex> lock(g_recLock);
    g_recording = false;
    g_recorded.clear();
    if (!g_watch) PmSetMessageHook(nullptr);
}

void DriverWatchMessages(void (*watch)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)) {
    std::lock_guard<std::mutex> lock(g_recLock);
    g_watch = watch;
    PmSetMessageHook(watch || g_recording ? Hook : nullptr);
}

std::vector<ULONG> DriverMessagesOf(const std::vector<DRIVERMSG>& msgs, HWND hwnd,
                                    const std::vector<ULONG>& only) {
    std::vector<ULONG> v;
    for (const DRIVERMSG& m : msgs) {
        if (hwnd && m.hwnd != hwnd) continue;
        if (!only.empty() && std::find(only.begin(), only.end(), m.msg) == only.end()) continue;
        v.push_back(m.msg);
    }
    return v;
}
