#include "pm/pm_fixture.h"

#include <map>

namespace pm_test {

PFNWP g_clientBehaviour = nullptr;

namespace {

MRESULT EXPENTRY TestClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (g_clientBehaviour) return g_clientBehaviour(hwnd, msg, mp1, mp2);
    if (msg == WM_PAINT) {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, 0, &r);
        WinFillRect(hps, &r, CLR_WHITE);
        WinEndPaint(hps);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

HAB Hab() {
    static HAB hab = [] {
        HAB h = WinInitialize(0);
        WinCreateMsgQueue(h, 0);
        WinRegisterClass(h, "PmTestClient", TestClientProc, CS_SIZEREDRAW, 8);
        return h;
    }();
    return hab;
}

Frame MakeFrame(LONG x, LONG y, LONG cx, LONG cy, ULONG fcf) {
    Frame f;
    ULONG flags = fcf;
    f.frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "PmTestClient", "Test", 0, 0, 1, &f.client);
    WinSetWindowPos(f.frame, HWND_TOP, x, y, cx, cy, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    return f;
}

std::string Names(const std::vector<ULONG>& msgs) {
    static const std::map<ULONG, const char*> names = {
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_BUTTON1DOWN, "WM_BUTTON1DOWN"},
        {WM_BUTTON1UP, "WM_BUTTON1UP"},
        {WM_BUTTON1DBLCLK, "WM_BUTTON1DBLCLK"},
        {WM_BUTTON2DOWN, "WM_BUTTON2DOWN"},
        {WM_BUTTON2UP, "WM_BUTTON2UP"},
        {WM_BUTTON1CLICK, "WM_BUTTON1CLICK"},
        {WM_BUTTON2CLICK, "WM_BUTTON2CLICK"},
        {WM_BUTTON1MOTIONSTART, "WM_BUTTON1MOTIONSTART"},
        {WM_BUTTON1MOTIONEND, "WM_BUTTON1MOTIONEND"},
        {WM_BUTTON2MOTIONSTART, "WM_BUTTON2MOTIONSTART"},
        {WM_BUTTON2MOTIONEND, "WM_BUTTON2MOTIONEND"},
        {WM_BEGINSELECT, "WM_BEGINSELECT"},
        {WM_ENDSELECT, "WM_ENDSELECT"},
        {WM_SINGLESELECT, "WM_SINGLESELECT"},
        {WM_OPEN, "WM_OPEN"},
        {WM_BEGINDRAG, "WM_BEGINDRAG"},
        {WM_ENDDRAG, "WM_ENDDRAG"},
        {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CHAR, "WM_CHAR"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_FOCUSCHANGE, "WM_FOCUSCHANGE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_TIMER, "WM_TIMER"},
        {WM_SIZE, "WM_SIZE"},
        {WM_CONTROLPOINTER, "WM_CONTROLPOINTER"},
        {WM_TRANSLATEACCEL, "WM_TRANSLATEACCEL"},
    };
    std::string s;
    for (ULONG m : msgs) {
        auto it = names.find(m);
        s += it != names.end() ? it->second : ("0x" + std::to_string(m));
        s += ' ';
    }
    return s;
}

void PmTest::SetUp() {
    Hab();
    g_clientBehaviour = nullptr;
    DriverRunUntilIdle();
}

void PmTest::TearDown() {
    DriverStopRecording();
    g_clientBehaviour = nullptr;
    for (HWND h : made_) WinDestroyWindow(h);
    made_.clear();
    DriverRunUntilIdle();
}

Frame PmTest::Make(LONG x, LONG y, LONG cx, LONG cy, ULONG fcf) {
    Frame f = MakeFrame(x, y, cx, cy, fcf);
    made_.push_back(f.frame);
    DriverRunUntilIdle();
    return f;
}

}  // namespace pm_test
