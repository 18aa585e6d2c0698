// The default window procedure, presentation parameters, system values,
// colours and pointers, rectangles, strings from resources, the text
// cursor.
#include <algorithm>
#include <cstring>

#include "gpi/gpi_internal.h"
#include "pm/pm_internal.h"
#include "pm/resource.h"

MRESULT PmDefWindowParams(WND* w, ULONG msg, PWNDPARAMS wp);

namespace {

void UpdateCursorOverlay(QUEUE* q) {
    if (!q || !q->main) return;
    static BackendHost* shownOn = nullptr;
    WND* w = WndOf(q->cursorHwnd);
    WND* top = w ? TopLevelOf(w) : nullptr;
    if (shownOn && (!top || top->host != shownOn)) {
        BackendSetTextCursor(shownOn, false, 0, 0, 0, 0, 0);
        shownOn = nullptr;
    }
    if (!top || !top->host) return;
    POINTL o = OriginInTop(w);
    const bool visible = q->cursorShow > 0 && IsWindowShowing(w);
    BackendSetTextCursor(top->host, visible, o.x + q->cursorX, o.y + q->cursorY,
                         std::max<LONG>(1, q->cursorCx), std::max<LONG>(1, q->cursorCy), q->cursorFs);
    shownOn = top->host;
}

MRESULT EXPENTRY RunnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_USER) {
        auto fn = reinterpret_cast<void (*)(void*)>(mp1);
        fn(mp2);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HWND g_runner = 0;

}  // namespace

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    WND* w = WndOf(hwnd);
    if (!w) return nullptr;
    switch (msg) {
        case WM_PAINT: {
            HPS hps = WinBeginPaint(hwnd, 0, nullptr);
            WinEndPaint(hps);
            return nullptr;
        }
        case WM_CLOSE: WinPostMsg(0, WM_QUIT, nullptr, nullptr); return nullptr;
        case WM_SETWINDOWPARAMS:
        case WM_QUERYWINDOWPARAMS: return PmDefWindowParams(w, msg, static_cast<PWNDPARAMS>(mp1));
        case WM_WINDOWPOSCHANGED: {
            auto* swp = static_cast<PSWP>(mp1);
            if (swp && (LONGFROMMP(mp2) & SWP_SIZE)) {
                WinSendMsg(hwnd, WM_SIZE,
                           MPFROM2SHORT(static_cast<USHORT>(swp[1].cx), static_cast<USHORT>(swp[1].cy)),
                           MPFROM2SHORT(static_cast<USHORT>(swp[0].cx), static_cast<USHORT>(swp[0].cy)));
            }
            if (swp && (LONGFROMMP(mp2) & SWP_MOVE) && w->cls && (w->cls->style & CS_MOVENOTIFY)) {
                WinSendMsg(hwnd, WM_MOVE, nullptr, nullptr);
            }
            return nullptr;
        }
        case WM_SIZE:
            if (w->cls && (w->cls->style & CS_SIZEREDRAW)) WinInvalidateRect(hwnd, nullptr, FALSE);
            return nullptr;
        case WM_CHAR:
        case WM_TRANSLATEACCEL:
        case WM_VSCROLL:
        case WM_HSCROLL:
        case WM_HELP:
        case WM_BEGINDRAG:
        case WM_ENDDRAG:
        case WM_BEGINSELECT:
        case WM_ENDSELECT:
        case WM_SINGLESELECT:
        case WM_OPEN:
        case WM_CONTEXTMENU: {
            // Keys and semantic mouse messages nobody took go to the owner
            // (accelerators up the parents, to the frame that has the table).
            HWND to = msg == WM_TRANSLATEACCEL ? w->parent : w->owner;
            if (to && to != HWND_DESKTOP && to != HWND_OBJECT && WndOf(to))
                return WinSendMsg(to, msg, mp1, mp2);
            return nullptr;
        }
        case WM_MOUSEMOVE: {
            HPOINTER arrow = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
            HPOINTER want = arrow;
            if (w->owner && WndOf(w->owner)) {
                MRESULT r = WinSendMsg(w->owner, WM_CONTROLPOINTER, MPFROMSHORT(w->id),
                                       reinterpret_cast<MPARAM>(arrow));
                if (r) want = reinterpret_cast<HPOINTER>(r);
            }
            WinSetPointer(HWND_DESKTOP, want);
            return MRFROMLONG(TRUE);
        }
        case WM_CONTROLPOINTER: return mp2;
        case WM_BUTTON1DOWN:
        case WM_BUTTON2DOWN:
        case WM_BUTTON3DOWN: return nullptr;
        case WM_FOCUSCHANGE: {
            // The windows around the one that gains or loses the focus hear of
            // it too (a combination box of its entry field's focus): the
            // owner, else the parent.
            HWND to = w->owner && WndOf(w->owner) ? w->owner : w->parent;
            if (to && to != HWND_DESKTOP && to != HWND_OBJECT && WndOf(to))
                return WinSendMsg(to, msg, mp1, mp2);
            return nullptr;
        }
        case WM_PRESPARAMCHANGED: WinInvalidateRect(hwnd, nullptr, TRUE); return nullptr;
        case WM_QUERYDLGCODE: return nullptr;
        case WM_MATCHMNEMONIC: return nullptr;
        default: return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Running on the main thread

void PmRunOnMainThread(void (*fn)(void* p), void* p) {
    if (WinIsMainThread()) {
        fn(p);
        return;
    }
    if (!g_runner) {
        fn(p);  // no main queue yet: nothing to wait for
        return;
    }
    WinSendMsg(g_runner, WM_USER, reinterpret_cast<MPARAM>(fn), p);
}

void SetupCursorForQueue(QUEUE* q) {
    if (q && q->main && !g_runner) {
        WinRegisterClass(0, "#PlatformRunner", RunnerProc, 0, 0);
        g_runner = WinCreateWindow(HWND_OBJECT, "#PlatformRunner", nullptr, 0, 0, 0, 0, 0, 0, HWND_TOP, 0,
                                   nullptr, nullptr);
    }
}

// ---------------------------------------------------------------------------
// Presentation parameters

namespace {

// The window and every descendant that takes the value from it hear that
// it was set or removed.
void NotifyPresParam(HWND hwnd, ULONG id) {
    std::vector<HWND> order{hwnd};
    for (size_t i = 0; i < order.size(); ++i) {
        WND* k = WndOf(order[i]);
        if (!k) continue;
        CallWindowProc(k, WM_PRESPARAMCHANGED, MPFROMLONG(id), nullptr);
        for (HWND c : k->children) {
            WND* kc = WndOf(c);
            if (kc && !kc->pp.count(id)) order.push_back(c);
        }
    }
}

}  // namespace

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam) {
    WND* w = WndOf(hwnd);
    if (!w || !pbParam) return FALSE;
    const BYTE* b = static_cast<const BYTE*>(pbParam);
    std::vector<BYTE> v(b, b + cbParam);
    if (id == PP_FONTNAMESIZE) {
        // Kept as a zero-terminated text.
        auto z = std::find(v.begin(), v.end(), 0);
        v.erase(z, v.end());
        v.push_back(0);
    }
    auto it = w->pp.find(id);
    if (it != w->pp.end() && it->second == v) return TRUE;
    w->pp[id] = std::move(v);
    NotifyPresParam(hwnd, id);
    return TRUE;
}

ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pidFound, ULONG cbMax, PVOID pValue,
                        ULONG fs) {
    WND* w = WndOf(hwnd);
    while (w && w->hwnd != HWND_DESKTOP && w->hwnd != HWND_OBJECT) {
        for (ULONG id : {id1, id2}) {
            if (!id) continue;
            auto it = w->pp.find(id);
            if (it == w->pp.end()) continue;
            if (pidFound) *pidFound = id;
            std::vector<BYTE> v = it->second;
            if (((fs & QPF_ID1COLORINDEX) && id == id1) || ((fs & QPF_ID2COLORINDEX) && id == id2)) {
                LONG index = 0;
                std::memcpy(&index, v.data(), std::min<size_t>(4, v.size()));
                LONG rgb = GpiIndexRGB(index, false);
                v.assign(reinterpret_cast<BYTE*>(&rgb), reinterpret_cast<BYTE*>(&rgb) + 4);
            }
            ULONG n = std::min<ULONG>(cbMax, static_cast<ULONG>(v.size()));
            if (pValue && n) std::memcpy(pValue, v.data(), n);
            return n;
        }
        if (fs & QPF_NOINHERIT) break;
        w = WndOf(w->parent);
    }
    if (pidFound) *pidFound = 0;
    return 0;
}

BOOL WinRemovePresParam(HWND hwnd, ULONG id) {
    WND* w = WndOf(hwnd);
    if (!w || !w->pp.erase(id)) return FALSE;
    NotifyPresParam(hwnd, id);
    return TRUE;
}

// ---------------------------------------------------------------------------
// System values, colours, pointers

LONG WinQuerySysColor(HWND, LONG clr, LONG) {
    return GpiIndexRGB(clr, true);
}

LONG WinQuerySysValue(HWND, LONG iSysValue) {
    LONG cx = 0, cy = 0;
    switch (iSysValue) {
        case SV_CXSCREEN:
        case SV_CXFULLSCREEN: BackendScreenSize(&cx, &cy); return cx;
        case SV_CYSCREEN:
        case SV_CYFULLSCREEN: BackendScreenSize(&cx, &cy); return cy;
        case SV_SWAPBUTTON: return 0;
        case SV_DBLCLKTIME: return 500;
        case SV_CXDBLCLK:
        case SV_CYDBLCLK: return 4;
        case SV_CXSIZEBORDER:
        case SV_CYSIZEBORDER: return 4;
        case SV_CURSORRATE: return 500;
        case SV_FIRSTSCROLLRATE: return 200;
        case SV_SCROLLRATE: return 50;
        case SV_CXVSCROLL:
        case SV_CYHSCROLL:
        case SV_CYVSCROLLARROW:
        case SV_CXHSCROLLARROW: return 16;
        case SV_CXBORDER:
        case SV_CYBORDER: return 1;
        case SV_CXDLGFRAME:
        case SV_CYDLGFRAME: return 3;
        case SV_CYTITLEBAR: return 20;
        case SV_CYVSLIDER:
        case SV_CXHSLIDER: return 16;
        case SV_CXMINMAXBUTTON:
        case SV_CYMINMAXBUTTON: return 20;
        case SV_CYMENU: {
            FONTMETRICS fm;
            GpiMetricsOfFont("8.Helv", &fm);
            return fm.lMaxAscender + fm.lMaxDescender + 6;
        }
        case SV_CXICON:
        case SV_CYICON:
        case SV_CXPOINTER:
        case SV_CYPOINTER: return 32;
        case SV_CMOUSEBUTTONS: return 3;
        case SV_MOUSEPRESENT: return 1;
        case SV_CXMOTIONSTART:
        case SV_CYMOTIONSTART: return 4;
        default: return 0;
    }
}

HPOINTER WinQuerySysPointer(HWND, LONG iptr, BOOL) {
    return GpiSysPointer(iptr);
}

namespace {
HPOINTER g_pointer = 0;
}

BOOL WinSetPointer(HWND, HPOINTER hptrNew) {
    if (hptrNew == g_pointer) return TRUE;
    g_pointer = hptrNew;
    LONG sptr = GpiPointerSysId(hptrNew);
    BackendSetPointerShape(sptr ? sptr : SPTR_ARROW);
    return TRUE;
}

HPOINTER WinQueryPointer(HWND) {
    return g_pointer;
}

HPOINTER WinLoadPointer(HWND, HMODULE, ULONG idres) {
    const auto* res = static_cast<const BITMAPRES*>(PlatformFindResource(RT_POINTER, idres));
    return res ? GpiPointerFromResource(res) : 0;
}

BOOL WinDestroyPointer(HPOINTER hptr) {
    GpiDestroyPointer(hptr);
    return TRUE;
}

BOOL WinAlarm(HWND, ULONG) {
    BackendBeep();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Rectangles

BOOL WinSetRect(HAB, PRECTL prcl, LONG xLeft, LONG yBottom, LONG xRight, LONG yTop) {
    if (!prcl) return FALSE;
    *prcl = RECTL{xLeft, yBottom, xRight, yTop};
    return TRUE;
}
BOOL WinSetRectEmpty(HAB, PRECTL prcl) {
    if (!prcl) return FALSE;
    *prcl = RECTL{0, 0, 0, 0};
    return TRUE;
}
BOOL WinCopyRect(HAB, PRECTL dst, const RECTL* src) {
    if (!dst || !src) return FALSE;
    *dst = *src;
    return TRUE;
}
BOOL WinInflateRect(HAB, PRECTL prcl, LONG cx, LONG cy) {
    if (!prcl) return FALSE;
    prcl->xLeft -= cx;
    prcl->xRight += cx;
    prcl->yBottom -= cy;
    prcl->yTop += cy;
    return TRUE;
}
BOOL WinOffsetRect(HAB, PRECTL prcl, LONG cx, LONG cy) {
    if (!prcl) return FALSE;
    prcl->xLeft += cx;
    prcl->xRight += cx;
    prcl->yBottom += cy;
    prcl->yTop += cy;
    return TRUE;
}
BOOL WinIsRectEmpty(HAB, const RECTL* p) {
    return !p || p->xRight <= p->xLeft || p->yTop <= p->yBottom ? TRUE : FALSE;
}
BOOL WinIntersectRect(HAB hab, PRECTL dst, const RECTL* a, const RECTL* b) {
    if (!dst || !a || !b) return FALSE;
    RECTL r{std::max(a->xLeft, b->xLeft), std::max(a->yBottom, b->yBottom), std::min(a->xRight, b->xRight),
            std::min(a->yTop, b->yTop)};
    if (WinIsRectEmpty(hab, &r)) {
        *dst = RECTL{0, 0, 0, 0};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}
BOOL WinUnionRect(HAB hab, PRECTL dst, const RECTL* a, const RECTL* b) {
    if (!dst || !a || !b) return FALSE;
    if (WinIsRectEmpty(hab, a)) {
        *dst = *b;
    } else if (WinIsRectEmpty(hab, b)) {
        *dst = *a;
    } else {
        *dst = RECTL{std::min(a->xLeft, b->xLeft), std::min(a->yBottom, b->yBottom),
                     std::max(a->xRight, b->xRight), std::max(a->yTop, b->yTop)};
    }
    return WinIsRectEmpty(hab, dst) ? FALSE : TRUE;
}
BOOL WinEqualRect(HAB, const RECTL* a, const RECTL* b) {
    return a && b && a->xLeft == b->xLeft && a->yBottom == b->yBottom && a->xRight == b->xRight &&
                   a->yTop == b->yTop
               ? TRUE
               : FALSE;
}
BOOL WinPtInRect(HAB, const RECTL* r, const POINTL* p) {
    return r && p && p->x >= r->xLeft && p->x < r->xRight && p->y >= r->yBottom && p->y < r->yTop ? TRUE
                                                                                                  : FALSE;
}

// ---------------------------------------------------------------------------
// The text cursor

BOOL WinCreateCursor(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, ULONG fs, PRECTL) {
    QUEUE* q = CurrentQueue();
    if (!q) return FALSE;
    if (fs & CURSOR_SETPOS) {
        if (q->cursorHwnd != hwnd) return FALSE;
        q->cursorX = x;
        q->cursorY = y;
    } else {
        q->cursorHwnd = hwnd;
        q->cursorX = x;
        q->cursorY = y;
        q->cursorCx = cx ? cx : WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
        q->cursorCy = cy ? cy : WinQuerySysValue(HWND_DESKTOP, SV_CYBORDER);
        q->cursorFs = fs & (CURSOR_HALFTONE | CURSOR_FRAME | CURSOR_FLASH);
        q->cursorShow = 0;
    }
    UpdateCursorOverlay(q);
    return TRUE;
}

bool PmResizeCursor(HWND hwnd, LONG cx, LONG cy) {
    QUEUE* q = CurrentQueue();
    if (!q || !hwnd || q->cursorHwnd != hwnd) return false;
    q->cursorCx = cx ? cx : WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
    q->cursorCy = cy ? cy : WinQuerySysValue(HWND_DESKTOP, SV_CYBORDER);
    UpdateCursorOverlay(q);
    return true;
}

BOOL WinDestroyCursor(HWND hwnd) {
    QUEUE* q = CurrentQueue();
    if (!q || (hwnd && q->cursorHwnd != hwnd)) return FALSE;
    q->cursorShow = 0;
    UpdateCursorOverlay(q);
    q->cursorHwnd = 0;
    UpdateCursorOverlay(q);
    return TRUE;
}

BOOL WinShowCursor(HWND hwnd, BOOL fShow) {
    QUEUE* q = CurrentQueue();
    if (!q || q->cursorHwnd != hwnd || !hwnd) return FALSE;
    // Shown or hidden: callers that hide at every message and show once
    // expect the one show to win.
    q->cursorShow = fShow ? 1 : 0;
    UpdateCursorOverlay(q);
    return TRUE;
}

BOOL WinQueryCursorInfo(HWND, PCURSORINFO p) {
    QUEUE* q = CurrentQueue();
    if (!q || !p || !q->cursorHwnd) return FALSE;
    *p = CURSORINFO{q->cursorHwnd, q->cursorX,  q->cursorY,       q->cursorCx,
                    q->cursorCy,   q->cursorFs, RECTL{0, 0, 0, 0}};
    return TRUE;
}
