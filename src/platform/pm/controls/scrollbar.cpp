// The scroll bar control (WC_SCROLLBAR): two arrows and a slider between
// them. It keeps a position in a range and tells its owner what the user
// asks for with WM_VSCROLL or WM_HSCROLL (mp1 its id, mp2 the position and
// the SB_* command); the owner moves the position itself with SBM_SETPOS.
#include <algorithm>

#include "pm/controls/controls_internal.h"

namespace controls {
namespace {

constexpr ULONG kRepeatTimer = 0x7F11;
constexpr ULONG kFirstRepeatMs = 300;
constexpr ULONG kRepeatMs = 60;
constexpr LONG kMinSlider = 8;

enum class Part { None, LineUp, LineDown, PageUp, PageDown, Slider };

struct ScrollBar {
    SHORT pos = 0;
    SHORT first = 0;
    SHORT last = 0;
    USHORT visible = 0;  // thumb size: visible part and total
    USHORT total = 0;
    Part pressed = Part::None;
    bool timer = false;
    LONG dragOffset = 0;  // pointer to slider start while dragging
    SHORT trackPos = 0;
};

ScrollBar* Sb(HWND hwnd) {
    return static_cast<ScrollBar*>(WinQueryWindowPtr(hwnd, QWP_CONTROL));
}
bool Vertical(HWND hwnd) {
    return (WindowStyle(hwnd) & SBS_VERT) != 0;
}

// Geometry along the bar's axis: 0 at the top (vertical) or left.
struct Geometry {
    LONG length;  // whole bar
    LONG arrow;   // each arrow's length
    LONG slider;  // slider length
    LONG sliderStart;
};

Geometry Measure(HWND hwnd, const ScrollBar* sb, SHORT pos) {
    RECTL rcl{};
    WinQueryWindowRect(hwnd, &rcl);
    bool vert = Vertical(hwnd);
    LONG len = vert ? rcl.yTop : rcl.xRight;
    LONG thick = vert ? rcl.xRight : rcl.yTop;
    Geometry g{};
    g.length = len;
    g.arrow = std::min(thick, len / 2);
    LONG track = std::max<LONG>(0, len - 2 * g.arrow);
    LONG range = sb->last - sb->first;
    if (sb->total > 0 && sb->visible > 0 && sb->visible < sb->total)
        g.slider = static_cast<LONG>(static_cast<long long>(track) * sb->visible / sb->total);
    else if (sb->total > 0 && sb->visible >= sb->total)
        g.slider = track;
    else
        g.slider = std::min(thick, track);
    g.slider = std::clamp<LONG>(g.slider, std::min<LONG>(kMinSlider, track), track);
    LONG free = track - g.slider;
    LONG off = range > 0 ? static_cast<LONG>(static_cast<long long>(free) * (pos - sb->first) / range) : 0;
    g.sliderStart = g.arrow + std::clamp<LONG>(off, 0, free);
    return g;
}

// Along-axis coordinate of a point, 0 at the top or left.
LONG Along(HWND hwnd, MPARAM mp1) {
    RECTL rcl{};
    WinQueryWindowRect(hwnd, &rcl);
    SHORT x = static_cast<SHORT>(SHORT1FROMMP(mp1));
    SHORT y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    return Vertical(hwnd) ? rcl.yTop - 1 - y : x;
}

Part HitTest(HWND hwnd, const ScrollBar* sb, LONG a) {
    Geometry g = Measure(hwnd, sb, sb->pos);
    if (a < g.arrow) return Part::LineUp;
    if (a >= g.length - g.arrow) return Part::LineDown;
    if (a < g.sliderStart) return Part::PageUp;
    if (a >= g.sliderStart + g.slider) return Part::PageDown;
    return Part::Slider;
}

void Tell(HWND hwnd, SHORT pos, USHORT cmd) {
    HWND owner = WindowOwner(hwnd);
    if (owner == NULLHANDLE) return;
    WinSendMsg(owner, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MPFROMSHORT(WindowId(hwnd)),
               MPFROM2SHORT(static_cast<USHORT>(pos), cmd));
}

void TellPart(HWND hwnd, ScrollBar* sb, Part p) {
    switch (p) {
        case Part::LineUp: Tell(hwnd, sb->pos, SB_LINEUP); break;
        case Part::LineDown: Tell(hwnd, sb->pos, SB_LINEDOWN); break;
        case Part::PageUp: Tell(hwnd, sb->pos, SB_PAGEUP); break;
        case Part::PageDown: Tell(hwnd, sb->pos, SB_PAGEDOWN); break;
        default: break;
    }
}

SHORT PosFromSliderStart(HWND hwnd, const ScrollBar* sb, LONG start) {
    Geometry g = Measure(hwnd, sb, sb->pos);
    LONG free = g.length - 2 * g.arrow - g.slider;
    LONG range = sb->last - sb->first;
    if (free <= 0 || range <= 0) return sb->first;
    LONG off = std::clamp<LONG>(start - g.arrow, 0, free);
    return static_cast<SHORT>(sb->first + (static_cast<long long>(off) * range + free / 2) / free);
}

void DrawArrow(HPS hps, const RECTL& r, bool vert, bool up, bool enabled, bool pressed) {
    WinFillRect(hps, &r, SYSCLR_BUTTONMIDDLE);
    DrawFrame3D(hps, r, pressed, 1);
    LONG cx = (r.xLeft + r.xRight) / 2, cy = (r.yBottom + r.yTop) / 2;
    LONG s = std::max<LONG>(2, std::min(r.xRight - r.xLeft, r.yTop - r.yBottom) / 4);
    GpiSetColor(hps, enabled ? SYSCLR_WINDOWTEXT : SYSCLR_BUTTONDARK);
    for (LONG i = 0; i < s; ++i) {
        POINTL a{}, b{};
        if (vert) {
            LONG y = up ? cy + s / 2 - i : cy - s / 2 + i;
            a = {cx - i, y};
            b = {cx + i, y};
        } else {
            LONG x = up ? cx - s / 2 + i : cx + s / 2 - i;
            a = {x, cy - i};
            b = {x, cy + i};
        }
        GpiMove(hps, &a);
        GpiLine(hps, &b);
    }
}

void Paint(HWND hwnd, ScrollBar* sb) {
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    RECTL rcl{};
    WinQueryWindowRect(hwnd, &rcl);
    bool vert = Vertical(hwnd);
    bool enabled = WinIsWindowEnabled(hwnd) && sb->last > sb->first;
    WinFillRect(hps, &rcl, SYSCLR_SCROLLBAR);
    Geometry g = Measure(hwnd, sb, sb->pressed == Part::Slider ? sb->trackPos : sb->pos);
    auto seg = [&](LONG from, LONG to) {
        return vert ? RECTL{0, rcl.yTop - to, rcl.xRight, rcl.yTop - from} : RECTL{from, 0, to, rcl.yTop};
    };
    DrawArrow(hps, seg(0, g.arrow), vert, true, enabled, sb->pressed == Part::LineUp);
    DrawArrow(hps, seg(g.length - g.arrow, g.length), vert, false, enabled, sb->pressed == Part::LineDown);
    if (enabled && g.slider > 0) {
        RECTL s = seg(g.sliderStart, g.sliderStart + g.slider);
        WinFillRect(hps, &s, SYSCLR_BUTTONMIDDLE);
        DrawFrame3D(hps, s, false, 1);
    }
    WinEndPaint(hps);
}

}  // namespace

MRESULT EXPENTRY ScrollBarWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    ScrollBar* sb = Sb(hwnd);
    if (sb == nullptr && msg != WM_CREATE) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
        case WM_CREATE:
            sb = new ScrollBar;
            WinSetWindowPtr(hwnd, QWP_CONTROL, sb);
            return MRFROMLONG(FALSE);
        case WM_DESTROY:
            WinSetWindowPtr(hwnd, QWP_CONTROL, nullptr);
            delete sb;
            return MRFROMLONG(0);
        case WM_PAINT: Paint(hwnd, sb); return MRFROMLONG(0);
        case WM_ENABLE: WinInvalidateRect(hwnd, nullptr, FALSE); return MRFROMLONG(0);
        case SBM_SETSCROLLBAR: {
            SHORT first = static_cast<SHORT>(SHORT1FROMMP(mp2));
            SHORT last = static_cast<SHORT>(SHORT2FROMMP(mp2));
            if (last < first) last = first;
            SHORT pos = std::clamp(static_cast<SHORT>(SHORT1FROMMP(mp1)), first, last);
            if (first != sb->first || last != sb->last || pos != sb->pos) {
                sb->first = first;
                sb->last = last;
                sb->pos = pos;
                WinInvalidateRect(hwnd, nullptr, FALSE);
            }
            return MRFROMLONG(TRUE);
        }
        case SBM_SETPOS: {
            SHORT pos = std::clamp(static_cast<SHORT>(SHORT1FROMMP(mp1)), sb->first, sb->last);
            if (pos != sb->pos) {
                sb->pos = pos;
                WinInvalidateRect(hwnd, nullptr, FALSE);
            }
            return MRFROMLONG(TRUE);
        }
        case SBM_QUERYPOS: return MRFROMSHORT(static_cast<USHORT>(sb->pos));
        case SBM_QUERYRANGE:
            return MRFROM2SHORT(static_cast<USHORT>(sb->first), static_cast<USHORT>(sb->last));
        case SBM_SETTHUMBSIZE: {
            USHORT visible = SHORT1FROMMP(mp1), total = SHORT2FROMMP(mp1);
            if (visible != sb->visible || total != sb->total) {
                sb->visible = visible;
                sb->total = total;
                WinInvalidateRect(hwnd, nullptr, FALSE);
            }
            return MRFROMLONG(TRUE);
        }
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK: {
            if (!WinIsWindowEnabled(hwnd) || sb->last <= sb->first) return MRFROMLONG(TRUE);
            LONG a = Along(hwnd, mp1);
            Part p = HitTest(hwnd, sb, a);
            sb->pressed = p;
            WinSetCapture(HWND_DESKTOP, hwnd);
            if (p == Part::Slider) {
                sb->dragOffset = a - Measure(hwnd, sb, sb->pos).sliderStart;
                sb->trackPos = sb->pos;
            } else {
                TellPart(hwnd, sb, p);
                WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer, kFirstRepeatMs);
                sb->timer = true;
            }
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return MRFROMLONG(TRUE);
        }
        case WM_MOUSEMOVE:
            if (sb->pressed == Part::Slider) {
                SHORT pos = PosFromSliderStart(hwnd, sb, Along(hwnd, mp1) - sb->dragOffset);
                if (pos != sb->trackPos) {
                    sb->trackPos = pos;
                    WinInvalidateRect(hwnd, nullptr, FALSE);
                    Tell(hwnd, pos, SB_SLIDERTRACK);
                }
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_TIMER:
            if (SHORT1FROMMP(mp1) != kRepeatTimer) return WinDefWindowProc(hwnd, msg, mp1, mp2);
            if (sb->pressed != Part::None && sb->pressed != Part::Slider) {
                WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer, kRepeatMs);
                TellPart(hwnd, sb, sb->pressed);
            }
            return MRFROMLONG(0);
        case WM_BUTTON1UP: {
            if (sb->pressed == Part::None) return MRFROMLONG(TRUE);
            Part p = sb->pressed;
            sb->pressed = Part::None;
            if (sb->timer) WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer);
            sb->timer = false;
            if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
            if (p == Part::Slider) Tell(hwnd, sb->trackPos, SB_SLIDERPOSITION);
            Tell(hwnd, sb->pos, SB_ENDSCROLL);
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return MRFROMLONG(TRUE);
        }
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace controls
