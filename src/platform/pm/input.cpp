// Input: host events turned into PM's messages (WM_CHAR; the mouse
// messages with PM's semantic messages in PM's order), the pointer
// position, the key states, mouse capture, the focus and the activation of
// frames (also of frames inside another window).
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>

#include "gpi/gpi_internal.h"
#include "pm/pm_internal.h"

namespace {

HWND g_focus = 0;
HWND g_active = 0;
HWND g_capture = 0;
// The frame last activated among the children of each window that holds
// frames of its own (a client with frames inside it).
std::map<HWND, HWND> g_activeChild;
POINTL g_pointer{0, 0};
std::map<USHORT, bool> g_keyDown;
USHORT g_kbd = 0;

struct BUTTONSTATE {
    bool down = false;
    bool moved = false;
    HWND target = 0;
    POINTL start{0, 0};  // desktop
    ULONG lastDownTime = 0;
    POINTL lastDownPos{0, 0};
    HWND lastDownTarget = 0;
    bool lastWasDouble = false;
};
BUTTONSTATE g_buttons[4];

// The frames a window lies in, innermost first (the window itself if it is one).
std::vector<HWND> FramesOf(HWND h) {
    std::vector<HWND> v;
    for (WND* w = WndOf(h); w && w->hwnd != HWND_DESKTOP && w->hwnd != HWND_OBJECT; w = WndOf(w->parent)) {
        if (w->isFrame) v.push_back(w->hwnd);
    }
    return v;
}

bool Contains(const std::vector<HWND>& v, HWND h) {
    return std::find(v.begin(), v.end(), h) != v.end();
}

// The Shift, Ctrl and Alt keys held down as the key messages told them.
USHORT HeldModifiers() {
    auto held = [](USHORT vk) {
        auto it = g_keyDown.find(vk);
        return it != g_keyDown.end() && it->second;
    };
    return static_cast<USHORT>((held(VK_SHIFT) ? KC_SHIFT : 0) | (held(VK_CTRL) ? KC_CTRL : 0) |
                               (held(VK_ALT) ? KC_ALT : 0));
}

MPARAM PointParam(POINTL p) {
    return MPFROM2SHORT(static_cast<USHORT>(p.x), static_cast<USHORT>(p.y));
}

POINTL ToWindow(HWND h, POINTL desktop) {
    POINTL p = desktop;
    WinMapWindowPoints(HWND_DESKTOP, h, &p, 1);
    return p;
}

bool EnabledChain(HWND h) {
    for (WND* w = WndOf(h); w && w->hwnd != HWND_DESKTOP && w->hwnd != HWND_OBJECT; w = WndOf(w->parent)) {
        if (w->style & WS_DISABLED) return false;
    }
    return true;
}

void PostMouse(HWND target, ULONG msg, POINTL desktop, USHORT kbd) {
    POINTL p = ToWindow(target, desktop);
    WinPostMsg(target, msg, PointParam(p), MPFROM2SHORT(HT_NORMAL, kbd));
}

void PostSemantic(HWND target, ULONG msg, POINTL desktop) {
    POINTL p = ToWindow(target, desktop);
    WinPostMsg(target, msg, PointParam(p), MPFROM2SHORT(TRUE, 0));
}

constexpr ULONG kDown[4] = {0, WM_BUTTON1DOWN, WM_BUTTON2DOWN, WM_BUTTON3DOWN};
constexpr ULONG kUp[4] = {0, WM_BUTTON1UP, WM_BUTTON2UP, WM_BUTTON3UP};
constexpr ULONG kDbl[4] = {0, WM_BUTTON1DBLCLK, WM_BUTTON2DBLCLK, WM_BUTTON3DBLCLK};
constexpr ULONG kMotionStart[4] = {0, WM_BUTTON1MOTIONSTART, WM_BUTTON2MOTIONSTART, WM_BUTTON3MOTIONSTART};
constexpr ULONG kMotionEnd[4] = {0, WM_BUTTON1MOTIONEND, WM_BUTTON2MOTIONEND, WM_BUTTON3MOTIONEND};
constexpr ULONG kClick[4] = {0, WM_BUTTON1CLICK, WM_BUTTON2CLICK, WM_BUTTON3CLICK};

void HandleMouse(const HostEvent& eventIn, WND* top) {
    // A mouse message carries the modifier keys held down at the time,
    // whether the host's event knows them or only the key messages did.
    HostEvent ev = eventIn;
    ev.kbd = static_cast<USHORT>(ev.kbd | HeldModifiers());
    POINTL desktop{top->x + ev.x, top->y + ev.y};
    g_pointer = desktop;
    g_kbd = ev.kbd;
    HWND target = g_capture;
    if (!target || !WndOf(target)) {
        POINTL p{ev.x, ev.y};
        target = WinWindowFromPoint(top->hwnd, &p, TRUE);
    }
    if (!target) return;
    const bool enabled = EnabledChain(target);
    const int b = ev.button >= 1 && ev.button <= 3 ? ev.button : 0;
    switch (ev.kind) {
        case HostEventKind::MouseMove: {
            if (enabled)
                PostMouse(target, WM_MOUSEMOVE, desktop, ev.kbd);
            else
                WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
            const LONG cxm = WinQuerySysValue(HWND_DESKTOP, SV_CXMOTIONSTART);
            const LONG cym = WinQuerySysValue(HWND_DESKTOP, SV_CYMOTIONSTART);
            for (int i = 1; i <= 3; ++i) {
                BUTTONSTATE& s = g_buttons[i];
                if (!s.down || s.moved || !WndOf(s.target)) continue;
                if (std::abs(desktop.x - s.start.x) > cxm || std::abs(desktop.y - s.start.y) > cym) {
                    s.moved = true;
                    PostMouse(s.target, kMotionStart[i], s.start, ev.kbd);
                    // The drag button starts a drag where it was pressed.
                    if (i == 2) PostSemantic(s.target, WM_BEGINDRAG, s.start);
                }
            }
            break;
        }
        case HostEventKind::ButtonDown: {
            if (!b || !enabled) return;
            // A press in an inactive top-level window activates it first.
            if (top->isFrame && g_active != top->hwnd && !g_capture && !(top->style & WS_DISABLED)) {
                WinSetActiveWindow(HWND_DESKTOP, top->hwnd);
            }
            BUTTONSTATE& s = g_buttons[b];
            const ULONG dblTime = static_cast<ULONG>(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME));
            const LONG dx = WinQuerySysValue(HWND_DESKTOP, SV_CXDBLCLK),
                       dy = WinQuerySysValue(HWND_DESKTOP, SV_CYDBLCLK);
            const bool dbl =
                !s.lastWasDouble && s.lastDownTarget == target && ev.time - s.lastDownTime <= dblTime &&
                std::abs(desktop.x - s.lastDownPos.x) <= dx && std::abs(desktop.y - s.lastDownPos.y) <= dy;
            s.down = true;
            s.moved = false;
            s.target = target;
            s.start = desktop;
            s.lastDownTime = ev.time;
            s.lastDownPos = desktop;
            s.lastDownTarget = target;
            s.lastWasDouble = dbl;
            g_keyDown[static_cast<USHORT>(b)] = true;
            if (dbl) {
                PostMouse(target, kDbl[b], desktop, ev.kbd);
                if (b == 1) PostSemantic(target, WM_OPEN, desktop);
            } else {
                PostMouse(target, kDown[b], desktop, ev.kbd);
                if (b == 1) PostSemantic(target, WM_BEGINSELECT, desktop);
            }
            break;
        }
        case HostEventKind::ButtonUp: {
            if (!b) return;
            BUTTONSTATE& s = g_buttons[b];
            g_keyDown[static_cast<USHORT>(b)] = false;
            if (!s.down) return;
            s.down = false;
            HWND t = g_capture ? g_capture : target;
            if (!enabled && !g_capture) return;
            PostMouse(t, kUp[b], desktop, ev.kbd);
            if (b == 1) PostSemantic(t, WM_ENDSELECT, desktop);
            if (s.moved) {
                PostMouse(s.target, kMotionEnd[b], desktop, ev.kbd);
                if (b == 2) PostSemantic(s.target, WM_ENDDRAG, desktop);
            } else if (t == s.target) {
                PostMouse(t, kClick[b], desktop, ev.kbd);
                if (b == 1) PostSemantic(t, WM_SINGLESELECT, desktop);
                if (b == 2) PostSemantic(t, WM_CONTEXTMENU, desktop);
            }
            break;
        }
        case HostEventKind::Wheel: {
            // The wheel scrolls what lies under the pointer, three lines a
            // notch, as the window's vertical scroll bar would ask.
            if (!enabled) return;
            USHORT id = WinQueryWindowUShort(target, QWS_ID);
            HENUM e = WinBeginEnumWindows(target);
            while (HWND c = WinGetNextWindow(e)) {
                char cls[8] = {0};
                WinQueryClassName(c, sizeof cls, cls);
                SWP swp{};
                WinQueryWindowPos(c, &swp);
                if (std::string(cls) == WC_SCROLLBAR && swp.cy > swp.cx) {
                    id = WinQueryWindowUShort(c, QWS_ID);
                    break;
                }
            }
            WinEndEnumWindows(e);
            const USHORT cmd = ev.state > 0 ? SB_LINEUP : SB_LINEDOWN;
            for (int i = 0; i < 3 * std::abs(ev.state); ++i) {
                WinPostMsg(target, WM_VSCROLL, MPFROMSHORT(id), MPFROM2SHORT(0, cmd));
            }
            WinPostMsg(target, WM_VSCROLL, MPFROMSHORT(id), MPFROM2SHORT(0, SB_ENDSCROLL));
            break;
        }
        default: break;
    }
}

void HandleKey(const HostEvent& ev) {
    const bool up = (ev.fs & KC_KEYUP) != 0;
    if (ev.vk) g_keyDown[ev.vk] = !up;
    const bool modifier = ev.vk == VK_SHIFT || ev.vk == VK_CTRL || ev.vk == VK_ALT;
    g_kbd = static_cast<USHORT>((modifier ? 0 : ev.fs & (KC_SHIFT | KC_CTRL | KC_ALT)) | HeldModifiers());
    HWND target = g_focus && WndOf(g_focus) ? g_focus : g_active;
    if (!target || !WndOf(target)) return;
    WinPostMsg(target, WM_CHAR, MPFROMSH2CH(ev.fs, ev.repeat ? ev.repeat : 1, ev.scan),
               MPFROM2SHORT(ev.ch, ev.vk));
}

// The desktop session ends: every top-level frame hears WM_SAVEAPPLICATION
// (its frame procedure hands it to the client), as at a shutdown of the
// desktop.
void SaveApplications() {
    std::vector<HWND> frames;
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    for (HWND h; (h = WinGetNextWindow(e)) != NULLHANDLE;)
        if (WND* w = WndOf(h); w && w->isFrame) frames.push_back(h);
    WinEndEnumWindows(e);
    for (HWND h : frames)
        if (WndOf(h)) WinSendMsg(h, WM_SAVEAPPLICATION, MPVOID, MPVOID);
}

// Whether a modal loop runs for a window that `top` owns, directly or
// through the owners of the owners: the active window is then a box of
// that loop or a window it opened.
bool HoldsModalChain(WND* top) {
    if (PmModalDepth() == 0 || !g_active || g_active == top->hwnd) return false;
    WND* active = WndOf(g_active);
    int depth = 0;
    for (WND* o = active ? WndOf(active->owner) : nullptr; o && depth < 64; o = WndOf(o->owner), ++depth) {
        if (TopLevelOf(o) == top) return true;
        if (o->owner == o->hwnd) break;
    }
    return false;
}

}  // namespace

bool HostEventsPending() {
    return BackendHasEvents();
}

void ProcessHostEvents() {
    HostEvent ev;
    int guard = 0;
    while (guard++ < 10000 && BackendTakeEvent(&ev)) {
        WND* top = nullptr;
        if (ev.owner) top = WndOf(reinterpret_cast<HWND>(ev.owner));
        if (ev.kind == HostEventKind::Key) {
            HandleKey(ev);
            continue;
        }
        if (ev.kind == HostEventKind::SessionEnd) {
            SaveApplications();
            continue;
        }
        if (!top) continue;
        switch (ev.kind) {
            case HostEventKind::Close:
                if (!(top->style & WS_DISABLED)) {
                    WinPostMsg(top->hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE),
                               MPFROM2SHORT(CMDSRC_OTHER, FALSE));
                }
                break;
            case HostEventKind::Geometry: PmHostGeometry(top, ev.x, ev.y, ev.cx, ev.cy); break;
            case HostEventKind::State: PmHostState(top, ev.state); break;
            case HostEventKind::Activate:
                if (HoldsModalChain(top)) {
                    // The host handed the activation to a window under a
                    // modal box of its own (without a window manager the
                    // window under the pointer gets the focus when a box
                    // goes): the box keeps it and stays in front.
                    if (WND* active = WndOf(g_active); active && active->host) BackendActivate(active->host);
                } else if (top->isFrame && g_active != top->hwnd && !(top->style & WS_DISABLED)) {
                    WinSetActiveWindow(HWND_DESKTOP, top->hwnd);
                }
                break;
            case HostEventKind::Deactivate:
                // Another application became active: our active frame
                // loses the activation and the focus, remembering where the
                // focus was, and gets both back when the user returns.
                if (g_active == top->hwnd) {
                    WinFocusChange(HWND_DESKTOP, 0, 0);
                    g_active = 0;
                }
                break;
            case HostEventKind::MouseMove:
            case HostEventKind::ButtonDown:
            case HostEventKind::ButtonUp:
            case HostEventKind::Wheel: HandleMouse(ev, top); break;
            default: break;
        }
    }
}

// ---------------------------------------------------------------------------
// Focus and activation

namespace {

// The window that takes the focus when a frame is given it: the control
// that had it when the frame last lost it, else the client, else the
// frame's first tab stop (a dialog), else the frame itself.
HWND FrameFocusTarget(WND* frame) {
    const HWND saved = frame->focusSave;
    if (saved && WndOf(saved) && WinIsChild(saved, frame->hwnd) && WinIsWindowVisible(saved) &&
        WinIsWindowEnabled(saved))
        return saved;
    if (HWND client = WinWindowFromID(frame->hwnd, FID_CLIENT)) return client;
    HWND first = WinEnumDlgItem(frame->hwnd, NULLHANDLE, EDI_FIRSTTABITEM);
    if (first && WinIsWindowVisible(first) && WinIsWindowEnabled(first)) return first;
    return frame->hwnd;
}

}  // namespace

BOOL WinFocusChange(HWND, HWND hwndNew, ULONG fl) {
    if (hwndNew == HWND_DESKTOP) hwndNew = 0;
    if (hwndNew && !WndOf(hwndNew)) return FALSE;
    if (hwndNew && WndOf(hwndNew)->isFrame) hwndNew = FrameFocusTarget(WndOf(hwndNew));
    HWND old = g_focus && WndOf(g_focus) ? g_focus : 0;
    if (old == hwndNew) return TRUE;
    const USHORT ffl = static_cast<USHORT>(fl);
    std::vector<HWND> oldFrames = FramesOf(old), newFrames = FramesOf(hwndNew);
    // PM's order: both windows hear WM_FOCUSCHANGE first; then the window
    // losing the focus gets WM_SETFOCUS, the frames left and entered get
    // WM_ACTIVATE, and the window receiving the focus gets WM_SETFOCUS.
    if (old) WinSendMsg(old, WM_FOCUSCHANGE, MPFROMHWND(hwndNew), MPFROM2SHORT(FALSE, ffl));
    g_focus = hwndNew;
    if (hwndNew && WndOf(hwndNew)) {
        WinSendMsg(hwndNew, WM_FOCUSCHANGE, MPFROMHWND(old), MPFROM2SHORT(TRUE, ffl));
    }
    if (g_focus != hwndNew) return TRUE;  // the focus moved on meanwhile
    if (old && WndOf(old)) WinSendMsg(old, WM_SETFOCUS, MPFROMHWND(hwndNew), MPFROMLONG(FALSE));
    // Frames left lose the activation, innermost first, and remember their focus.
    for (HWND f : oldFrames) {
        if (Contains(newFrames, f) || !WndOf(f)) continue;
        if (old) WndOf(f)->focusSave = old;
        if (!(fl & FC_NOLOSEACTIVE)) WinSendMsg(f, WM_ACTIVATE, MPFROMLONG(FALSE), MPFROMHWND(f));
    }
    // Frames entered gain it, outermost first.
    for (auto it = newFrames.rbegin(); it != newFrames.rend(); ++it) {
        HWND f = *it;
        if (Contains(oldFrames, f) || !WndOf(f)) continue;
        WND* fw = WndOf(f);
        if (fw->parent == HWND_DESKTOP) {
            g_active = f;
            if (fw->host && !(fl & FC_NOSETACTIVE)) BackendActivate(fw->host);
        } else {
            g_activeChild[fw->parent] = f;
        }
        if (!(fl & FC_NOSETACTIVE)) WinSendMsg(f, WM_ACTIVATE, MPFROMLONG(TRUE), MPFROMHWND(f));
    }
    if (hwndNew && WndOf(hwndNew) && g_focus == hwndNew) {
        WinSendMsg(hwndNew, WM_SETFOCUS, MPFROMHWND(old), MPFROMLONG(TRUE));
    }
    return TRUE;
}

BOOL WinSetFocus(HWND hwndDesktop, HWND hwndNewFocus) {
    return WinFocusChange(hwndDesktop, hwndNewFocus, 0);
}

HWND WinQueryFocus(HWND) {
    return g_focus && WndOf(g_focus) ? g_focus : 0;
}

BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd) {
    WND* w = WndOf(hwnd);
    if (!w) return FALSE;
    // The frame meant: the window itself or the frame it lies in.
    while (w && !w->isFrame && w->parent != HWND_DESKTOP && w->hwnd != HWND_DESKTOP) w = WndOf(w->parent);
    if (!w) return FALSE;
    if (g_focus && WinIsChild(g_focus, w->hwnd) && (w->parent != HWND_DESKTOP || g_active == w->hwnd))
        return TRUE;
    if (w->parent == HWND_DESKTOP) g_active = w->hwnd;
    return WinFocusChange(hwndDesktop, w->isFrame ? FrameFocusTarget(w) : w->hwnd, 0);
}

HWND WinQueryActiveWindow(HWND hwndParent) {
    if (hwndParent && hwndParent != HWND_DESKTOP) {
        // Among the children of a window: the frame activated last that is
        // still one of them.
        auto it = g_activeChild.find(hwndParent);
        if (it == g_activeChild.end()) return 0;
        WND* f = WndOf(it->second);
        if (!f || f->parent != hwndParent || f->destroying) {
            g_activeChild.erase(it);
            return 0;
        }
        return it->second;
    }
    return g_active && WndOf(g_active) ? g_active : 0;
}

// A top-level window that held the activation goes away (hidden or
// destroyed): its owner's window takes it over, else another visible
// frame, as the desktop does.
void ActivationLeaves(WND* w) {
    if (!w || w->parent != HWND_DESKTOP) return;
    const bool held = g_active == w->hwnd || (g_focus && WinIsChild(g_focus, w->hwnd));
    if (!held) return;
    if (g_active == w->hwnd) g_active = 0;
    auto usable = [w](WND* t) {
        return t && t != w && t->isFrame && t->parent == HWND_DESKTOP && (t->style & WS_VISIBLE) &&
               !(t->style & WS_DISABLED) && !t->destroying;
    };
    WND* next = nullptr;
    for (WND* o = WndOf(w->owner); o && !next; o = WndOf(o->owner)) {
        WND* top = TopLevelOf(o);
        if (usable(top)) next = top;
        if (o->owner == o->hwnd) break;
    }
    if (!next) {
        for (HWND h : PmTopLevelWindows()) {
            if (usable(WndOf(h))) {
                next = WndOf(h);
                break;
            }
        }
    }
    if (next)
        WinSetActiveWindow(HWND_DESKTOP, next->hwnd);
    else if (g_focus && WinIsChild(g_focus, w->hwnd))
        WinFocusChange(HWND_DESKTOP, 0, 0);
}

void FocusWindowDestroyed(WND* w) {
    ActivationLeaves(w);
    g_activeChild.erase(w->hwnd);
    for (auto it = g_activeChild.begin(); it != g_activeChild.end();)
        it = it->second == w->hwnd ? g_activeChild.erase(it) : std::next(it);
    if (g_active == w->hwnd) g_active = 0;
    if (g_focus && WinIsChild(g_focus, w->hwnd)) {
        // The focus is lost without a new owner; the window still hears of it.
        HWND old = g_focus;
        g_focus = 0;
        if (WndOf(old)) WinSendMsg(old, WM_SETFOCUS, nullptr, MPFROMLONG(FALSE));
    }
    for (auto& b : g_buttons) {
        if (b.target == w->hwnd) b.down = false;
        if (b.lastDownTarget == w->hwnd) b.lastDownTarget = 0;
    }
}

BOOL WinSetCapture(HWND, HWND hwnd) {
    if (hwnd == HWND_DESKTOP) hwnd = 0;
    if (hwnd && !WndOf(hwnd)) return FALSE;
    g_capture = hwnd;
    return TRUE;
}

HWND WinQueryCapture(HWND) {
    return g_capture && WndOf(g_capture) ? g_capture : 0;
}

LONG WinGetKeyState(HWND, LONG vkey) {
    const USHORT mods = static_cast<USHORT>(BackendQueryModifiers() | g_kbd);
    // A modifier key is down when the host says so, or while its own
    // press has been seen without its release (a key held across a drag).
    auto it = g_keyDown.find(static_cast<USHORT>(vkey));
    bool down = it != g_keyDown.end() && it->second;
    switch (vkey) {
        case VK_SHIFT: down = down || (mods & KC_SHIFT) != 0; break;
        case VK_CTRL: down = down || (mods & KC_CTRL) != 0; break;
        case VK_ALT: down = down || (mods & KC_ALT) != 0; break;
        default: break;
    }
    return down ? 0x8000 : 0;
}

LONG WinGetPhysKeyState(HWND, LONG) {
    return 0;
}

BOOL WinQueryPointerPos(HWND, PPOINTL pptl) {
    if (!pptl) return FALSE;
    *pptl = g_pointer;
    return TRUE;
}

BOOL WinSetPointerPos(HWND, LONG x, LONG y) {
    g_pointer = POINTL{x, y};
    return TRUE;
}
