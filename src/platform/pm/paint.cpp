// Painting: invalid regions (kept as one bounding rectangle per window),
// WM_PAINT when the queue has nothing else, presentation spaces clipped
// to what a window shows (children and siblings above it cut out), the
// CS_SYNCPAINT windows painted at once, and the painted pixels put on the
// screen. Also the drawing calls of the window system.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "gpi/gpi_internal.h"
#include "pm/pm_internal.h"

namespace {

std::map<HWND, RECTL> g_dirty;  // top-level window -> what to show (its coordinates)
thread_local int t_syncDepth = 0;

bool Empty(const RECTL& r) {
    return r.xRight <= r.xLeft || r.yTop <= r.yBottom;
}

RECTL Intersect(const RECTL& a, const RECTL& b) {
    return RECTL{std::max(a.xLeft, b.xLeft), std::max(a.yBottom, b.yBottom), std::min(a.xRight, b.xRight),
                 std::min(a.yTop, b.yTop)};
}

RECTL Union(const RECTL& a, const RECTL& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    return RECTL{std::min(a.xLeft, b.xLeft), std::min(a.yBottom, b.yBottom), std::max(a.xRight, b.xRight),
                 std::max(a.yTop, b.yTop)};
}

// On the screen for the purpose of covering what lies under it: visible,
// or with its updating switched off (its pixels stay).
bool Covers(const WND* w) {
    return (w->style & WS_VISIBLE) || w->updateSuspended;
}

// A group box draws only its frame and title: what lies under its inside
// (its parent's background, the controls it groups) is painted by the
// windows there, so it cuts nothing out of their presentation spaces. (Were
// it cut out, no window would ever paint the parent's background inside
// it again, and a list that dropped over it would stay there.)
bool CutsOut(const WND* w) {
    if (!Covers(w) || w->destroying) return false;
    return !(w->cls && w->cls->name == WC_STATIC && (w->style & 0x000F) == SS_GROUPBOX);
}

// Fills a PSINIT for a window; r (window coordinates) limits it further.
// The presentation space over a window: its visible part under its
// ancestors and the siblings above it. Children are cut out of what
// WinBeginPaint gives (they paint themselves after their parent) and, for
// WinGetPS, only when the window clips its children (WS_CLIPCHILDREN):
// without it, drawing through the parent's PS covers them, as on PM.
PSINIT MakeInit(WND* w, const RECTL* r, bool clipChildren = true) {
    PSINIT init;
    init.hwnd = w->hwnd;
    init.font = FontOfWindow(w->hwnd);
    WND* top = TopLevelOf(w);
    if (!top || !IsWindowShowing(w)) return init;
    init.host = top->host;
    POINTL o = OriginInTop(w);
    init.ox = o.x;
    init.oy = o.y;
    RECTL clip{o.x, o.y, o.x + w->cx, o.y + w->cy};
    if (r) clip = Intersect(clip, RECTL{o.x + r->xLeft, o.y + r->yBottom, o.x + r->xRight, o.y + r->yTop});
    for (HWND c : w->children) {
        WND* k = WndOf(c);
        if (clipChildren && k && CutsOut(k)) {
            init.excluded.push_back(RECTL{o.x + k->x, o.y + k->y, o.x + k->x + k->cx, o.y + k->y + k->cy});
        }
    }
    // Up to the top: each ancestor's rectangle, and the siblings above.
    for (WND* a = w; a && a != top; a = WndOf(a->parent)) {
        WND* p = WndOf(a->parent);
        if (!p) break;
        POINTL po = p == top ? POINTL{0, 0} : OriginInTop(p);
        clip = Intersect(clip, RECTL{po.x, po.y, po.x + p->cx, po.y + p->cy});
        for (HWND s : p->children) {
            if (s == a->hwnd) break;
            WND* k = WndOf(s);
            if (k && CutsOut(k)) {
                init.excluded.push_back(
                    RECTL{po.x + k->x, po.y + k->y, po.x + k->x + k->cx, po.y + k->y + k->cy});
            }
        }
    }
    init.clip = clip;
    return init;
}

struct PSOWNER {
    HWND hwnd;
    bool paint;
    RECTL opened;  // the clip bounds it was given: drawn before any narrower clip
};
std::map<HPS, PSOWNER> g_windowPs;

void NoteDrawn(HPS hps) {
    auto it = g_windowPs.find(hps);
    if (it == g_windowPs.end()) return;
    WND* w = WndOf(it->second.hwnd);
    if (!w) return;
    WND* top = TopLevelOf(w);
    if (!top) return;
    POINTL o = OriginInTop(w);
    // What a narrower clip set while drawing leaves out was perhaps drawn
    // before: all the space was given goes to the screen.
    RECTL b = Union(it->second.opened, GpiQueryPSClipBounds(hps));
    MarkHostDirty(top, RECTL{o.x + b.xLeft, o.y + b.yBottom, o.x + b.xRight, o.y + b.yTop});
}

WND* FindInvalid(WND* w, QUEUE* q, HWND filter, bool underFilter) {
    if (!w || (!(w->style & WS_VISIBLE) && w->hwnd != HWND_DESKTOP)) return nullptr;
    if (w->hwnd == HWND_DESKTOP || !w->destroying) {
        const bool inFilter = underFilter || filter == 0 || w->hwnd == filter;
        if (w->hwnd != HWND_DESKTOP && w->invalid && w->mq == q && inFilter && IsWindowShowing(w)) return w;
        std::vector<HWND> kids = w->children;
        for (HWND c : kids) {
            if (w->hwnd == HWND_DESKTOP) {
                WND* k = WndOf(c);
                if (!k || !k->host) continue;
            }
            if (WND* f = FindInvalid(WndOf(c), q, filter, inFilter)) return f;
        }
    }
    return nullptr;
}

}  // namespace

std::string FontOfWindow(HWND hwnd) {
    char buf[64] = {0};
    ULONG found = 0;
    if (WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, &found, sizeof buf - 1, buf, 0)) return buf;
    return "8.Helv";
}

void MarkHostDirty(WND* top, const RECTL& r) {
    if (!top || Empty(r)) return;
    RECTL& d = g_dirty[top->hwnd];
    d = Union(d, Intersect(r, RECTL{0, 0, top->cx, top->cy}));
}

void FlushHosts() {
    auto dirty = std::move(g_dirty);
    g_dirty.clear();
    for (auto& [h, r] : dirty) {
        WND* top = WndOf(h);
        if (!top || !top->host || Empty(r)) continue;
        GpiReleaseHost(top->host);
        BackendFlush(top->host, r.xLeft, r.yBottom, r.xRight, r.yTop);
    }
    BackendFlushAll();
}

void InvalidateTree(WND* w, const RECTL& r, bool includeChildren) {
    if (!w || w->hwnd == HWND_DESKTOP || w->hwnd == HWND_OBJECT) {
        if (w && w->hwnd == HWND_DESKTOP && includeChildren) {
            // The desktop itself is not ours to paint; what lies on it is.
            for (HWND c : std::vector<HWND>(w->children)) {
                WND* k = WndOf(c);
                if (!k) continue;
                RECTL kr = Intersect(r, RECTL{k->x, k->y, k->x + k->cx, k->y + k->cy});
                if (!Empty(kr)) {
                    InvalidateTree(
                        k, RECTL{kr.xLeft - k->x, kr.yBottom - k->y, kr.xRight - k->x, kr.yTop - k->y}, true);
                }
            }
        }
        return;
    }
    RECTL rr = Intersect(r, RECTL{0, 0, w->cx, w->cy});
    if (Empty(rr)) return;
    if (w->invalid)
        w->upd = Union(w->upd, rr);
    else
        w->upd = rr;
    w->invalid = true;
    if ((w->style & WS_SYNCPAINT) && w->mq) {
        std::lock_guard<std::recursive_mutex> lock(g_wndLock);
        std::vector<HWND>& pending = w->mq->syncInvalid;
        if (std::find(pending.begin(), pending.end(), w->hwnd) == pending.end()) pending.push_back(w->hwnd);
    }
    if (!includeChildren) return;
    for (HWND c : std::vector<HWND>(w->children)) {
        WND* k = WndOf(c);
        if (!k || !Covers(k)) continue;
        RECTL kr = Intersect(rr, RECTL{k->x, k->y, k->x + k->cx, k->y + k->cy});
        if (!Empty(kr)) {
            InvalidateTree(k, RECTL{kr.xLeft - k->x, kr.yBottom - k->y, kr.xRight - k->x, kr.yTop - k->y},
                           true);
        }
    }
}

void InvalidateAreaInParent(WND* w) {
    WND* p = WndOf(w->parent);
    if (!p || p->hwnd == HWND_DESKTOP || p->hwnd == HWND_OBJECT) return;
    InvalidateTree(p, RECTL{w->x, w->y, w->x + w->cx, w->y + w->cy}, true);
    // The window itself is not under itself.
    if (!w->invalid) return;
}

WND* NextInvalidWindow(QUEUE* q, HWND hwndFilter) {
    return FindInvalid(WndOf(HWND_DESKTOP), q, hwndFilter, false);
}

bool AnyInvalidWindow(QUEUE* q) {
    return NextInvalidWindow(q, 0) != nullptr;
}

void PaintSyncWindows() {
    QUEUE* q = CurrentQueue();
    if (!q || t_syncDepth > 0) return;
    ++t_syncDepth;
    for (int pass = 0; pass < 64; ++pass) {
        WND* found = nullptr;
        {
            // Those made invalid since: the first that can paint now; those
            // painted, gone or valid again are let go, the hidden ones kept.
            std::lock_guard<std::recursive_mutex> lock(g_wndLock);
            std::vector<HWND>& pending = q->syncInvalid;
            for (size_t i = 0; i < pending.size();) {
                WND* w = WndOf(pending[i]);
                if (!w || !w->invalid || w->mq != q || !(w->style & WS_SYNCPAINT)) {
                    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
                if (!w->painting && IsWindowShowing(w)) {
                    found = w;
                    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
                ++i;
            }
        }
        if (!found) break;
        HWND h = found->hwnd;
        CallWindowProc(found, WM_PAINT, nullptr, nullptr);
        if (WND* w = WndOf(h)) w->invalid = false;  // painted or not, it is not asked again
    }
    --t_syncDepth;
    // What was painted reaches the screen at the next flush (the message
    // loop's, when it has nothing to do, or a poll's): painting and filling
    // in one go shows once.
}

// ---------------------------------------------------------------------------

BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren) {
    WND* w = WndOf(hwnd ? hwnd : HWND_DESKTOP);
    if (!w) return FALSE;
    RECTL r = prcl ? *prcl : RECTL{0, 0, w->cx, w->cy};
    InvalidateTree(w, r, fIncludeChildren != 0);
    if (w->mq) WakeLiveQueue(w->mq);
    PaintSyncWindows();
    return TRUE;
}

BOOL WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren) {
    WND* w = WndOf(hwnd);
    if (!w) return FALSE;
    if (!prcl || (w->invalid && prcl->xLeft <= w->upd.xLeft && prcl->yBottom <= w->upd.yBottom &&
                  prcl->xRight >= w->upd.xRight && prcl->yTop >= w->upd.yTop)) {
        w->invalid = false;
    }
    if (fIncludeChildren) {
        for (HWND c : w->children) WinValidateRect(c, nullptr, TRUE);
    }
    return TRUE;
}

BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl) {
    WND* w = WndOf(hwnd);
    if (!w) return FALSE;
    if (prcl) *prcl = w->invalid ? w->upd : RECTL{0, 0, 0, 0};
    return w->invalid ? TRUE : FALSE;
}

BOOL WinUpdateWindow(HWND hwnd) {
    WND* w = WndOf(hwnd);
    if (!w) return FALSE;
    std::vector<HWND> order{hwnd};
    for (size_t i = 0; i < order.size(); ++i) {
        WND* k = WndOf(order[i]);
        if (!k) continue;
        for (HWND c : k->children) order.push_back(c);
    }
    for (HWND h : order) {
        WND* k = WndOf(h);
        if (k && k->invalid && !k->painting && IsWindowShowing(k)) {
            CallWindowProc(k, WM_PAINT, nullptr, nullptr);
            if (WND* again = WndOf(h)) again->invalid = false;
        }
    }
    if (CurrentQueue() && CurrentQueue()->main) FlushHosts();
    return TRUE;
}

HPS WinBeginPaint(HWND hwnd, HPS, PRECTL prclPaint) {
    WND* w = WndOf(hwnd);
    if (!w) return 0;
    RECTL upd = w->invalid ? w->upd : RECTL{0, 0, 0, 0};
    w->invalid = false;
    w->painting = true;
    w->beganPaint = true;
    // The children this painting may cover (group boxes) draw themselves
    // again after it.
    for (HWND c : w->children) {
        WND* k = WndOf(c);
        if (!k || !Covers(k) || k->destroying || CutsOut(k)) continue;
        RECTL kr = Intersect(upd, RECTL{k->x, k->y, k->x + k->cx, k->y + k->cy});
        if (!Empty(kr))
            InvalidateTree(k, RECTL{kr.xLeft - k->x, kr.yBottom - k->y, kr.xRight - k->x, kr.yTop - k->y},
                           false);
    }
    PSINIT init = MakeInit(w, &upd);
    HPS hps = GpiCreateWindowPS(init);
    g_windowPs[hps] = PSOWNER{hwnd, true, GpiQueryPSClipBounds(hps)};
    if (prclPaint) *prclPaint = upd;
    return hps;
}

BOOL WinEndPaint(HPS hps) {
    auto it = g_windowPs.find(hps);
    if (it == g_windowPs.end()) return FALSE;
    if (WND* w = WndOf(it->second.hwnd)) w->painting = false;
    NoteDrawn(hps);
    g_windowPs.erase(it);
    GpiDestroyWindowPS(hps);
    return TRUE;
}

HPS WinGetPS(HWND hwnd) {
    WND* w = WndOf(hwnd ? hwnd : HWND_DESKTOP);
    if (!w) return 0;
    PSINIT init =
        w->hwnd == HWND_DESKTOP ? PSINIT{} : MakeInit(w, nullptr, (w->style & WS_CLIPCHILDREN) != 0);
    HPS hps = GpiCreateWindowPS(init);
    g_windowPs[hps] = PSOWNER{w->hwnd, false, GpiQueryPSClipBounds(hps)};
    return hps;
}

BOOL WinReleasePS(HPS hps) {
    auto it = g_windowPs.find(hps);
    if (it == g_windowPs.end()) return FALSE;
    NoteDrawn(hps);
    g_windowPs.erase(it);
    GpiDestroyWindowPS(hps);
    return TRUE;
}

LONG WinScrollWindow(HWND hwnd, LONG dx, LONG dy, const RECTL* prclScroll, const RECTL* prclClip, HRGN,
                     PRECTL prclUpdate, ULONG fs) {
    WND* w = WndOf(hwnd);
    if (!w) return 0;
    RECTL r = prclScroll ? *prclScroll : RECTL{0, 0, w->cx, w->cy};
    if (prclClip) r = Intersect(r, *prclClip);
    r = Intersect(r, RECTL{0, 0, w->cx, w->cy});
    const bool children = (fs & SW_SCROLLCHILDREN) != 0;
    if (children) {
        for (HWND c : w->children) {
            if (WND* k = WndOf(c)) {
                k->x += dx;
                k->y += dy;
            }
        }
    }
    if (Empty(r)) {
        if (prclUpdate) *prclUpdate = RECTL{0, 0, 0, 0};
        return 1;
    }
    // The pixels that stay inside the area are moved; only what the move
    // uncovers is painted again. Where the window's pixels are not all its
    // own (children or siblings over the area, a window not on the screen),
    // or the move leaves nothing, the whole area is painted instead.
    WND* top = TopLevelOf(w);
    PSINIT init = MakeInit(w, &r);
    const RECTL stays = Intersect(r, RECTL{r.xLeft - dx, r.yBottom - dy, r.xRight - dx, r.yTop - dy});
    POINTL o = OriginInTop(w);
    const RECTL area{o.x + r.xLeft, o.y + r.yBottom, o.x + r.xRight, o.y + r.yTop};
    bool covered = false;
    for (const RECTL& e : init.excluded) covered = covered || !Empty(Intersect(e, area));
    const bool movable = top && top->host && init.host && !covered && !children && !Empty(init.clip) &&
                         !Empty(stays) && !w->updateSuspended;
    const RECTL shown{init.clip.xLeft - o.x, init.clip.yBottom - o.y, init.clip.xRight - o.x,
                      init.clip.yTop - o.y};
    const bool whole = shown.xLeft <= r.xLeft && shown.yBottom <= r.yBottom && shown.xRight >= r.xRight &&
                       shown.yTop >= r.yTop;
    if (!movable || !whole) {
        InvalidateTree(w, r, children);
        if (prclUpdate) *prclUpdate = r;
        PaintSyncWindows();
        return 1;
    }
    // A part still waiting to be painted moves with the pixels.
    if (w->invalid) {
        RECTL pending = Intersect(w->upd, r);
        if (!Empty(pending)) {
            RECTL moved = Intersect(
                RECTL{pending.xLeft + dx, pending.yBottom + dy, pending.xRight + dx, pending.yTop + dy}, r);
            w->upd = Union(w->upd, moved);
        }
    }
    GpiScrollHostRect(top->host, area, dx, dy);
    MarkHostDirty(top, area);
    // What the move uncovered: a strip along each edge the pixels left.
    RECTL update{0, 0, 0, 0};
    if (dx > 0) update = Union(update, RECTL{r.xLeft, r.yBottom, std::min(r.xRight, r.xLeft + dx), r.yTop});
    if (dx < 0) update = Union(update, RECTL{std::max(r.xLeft, r.xRight + dx), r.yBottom, r.xRight, r.yTop});
    if (dy > 0) update = Union(update, RECTL{r.xLeft, r.yBottom, r.xRight, std::min(r.yTop, r.yBottom + dy)});
    if (dy < 0) update = Union(update, RECTL{r.xLeft, std::max(r.yBottom, r.yTop + dy), r.xRight, r.yTop});
    if (!Empty(update) && (fs & SW_INVALIDATERGN)) InvalidateTree(w, update, false);
    if (prclUpdate) *prclUpdate = update;
    PaintSyncWindows();
    return 1;
}

// ---------------------------------------------------------------------------
// Drawing

BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor) {
    return GpiFillRectIndex(hps, prcl, lColor);
}

LONG WinDrawText(HPS hps, LONG cchText, PCCH lpchText, PRECTL prcl, LONG clrFore, LONG clrBack, ULONG flCmd) {
    return GpiDrawTextBox(hps, cchText, lpchText, prcl, clrFore, clrBack, flCmd);
}

BOOL WinDrawBorder(HPS hps, const RECTL* prcl, LONG cx, LONG cy, LONG clrFore, LONG clrBack, ULONG fl) {
    if (!prcl) return FALSE;
    if (fl & DB_AREAATTRS) {
        clrFore = GpiQueryColor(hps);
        clrBack = GpiQueryBackColor(hps);
    }
    if (fl & DB_STANDARD) {
        cx *= WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
        cy *= WinQuerySysValue(HWND_DESKTOP, SV_CYBORDER);
    }
    const RECTL& r = *prcl;
    cx = std::min(cx, (r.xRight - r.xLeft + 1) / 2);
    cy = std::min(cy, (r.yTop - r.yBottom + 1) / 2);
    const RECTL parts[4] = {
        {r.xLeft, r.yBottom, r.xRight, r.yBottom + cy},          // bottom
        {r.xLeft, r.yTop - cy, r.xRight, r.yTop},                // top
        {r.xLeft, r.yBottom + cy, r.xLeft + cx, r.yTop - cy},    // left
        {r.xRight - cx, r.yBottom + cy, r.xRight, r.yTop - cy},  // right
    };
    const ULONG mode = fl & DB_ROP;
    if (fl & DB_INTERIOR) {
        RECTL in{r.xLeft + cx, r.yBottom + cy, r.xRight - cx, r.yTop - cy};
        GpiFillRectIndex(hps, &in, clrBack);
    }
    if (fl & (DB_RAISED | DB_DEPRESSED)) {
        // 3-D edges: light at the top and left, dark at the bottom and right.
        LONG light = GpiSysColorRGB(SYSCLR_BUTTONLIGHT), dark = GpiSysColorRGB(SYSCLR_BUTTONDARK);
        if (fl & DB_DEPRESSED) std::swap(light, dark);
        GpiFillRectRGB(hps, &parts[1], light);
        GpiFillRectRGB(hps, &parts[2], light);
        GpiFillRectRGB(hps, &parts[0], dark);
        GpiFillRectRGB(hps, &parts[3], dark);
        return TRUE;
    }
    for (const RECTL& p : parts) {
        if (p.xRight <= p.xLeft || p.yTop <= p.yBottom) continue;
        if (mode == DB_PATINVERT || mode == DB_DESTINVERT)
            GpiInvertRect(hps, &p, 0xFFFFFF);
        else
            GpiFillRectIndex(hps, &p, clrFore);
    }
    return TRUE;
}

BOOL WinInvertRect(HPS hps, const RECTL* prcl) {
    return GpiInvertRect(hps, prcl, 0xFFFFFF);
}

BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG fs) {
    return GpiDrawPointer(hps, x, y, hptr, fs);
}

BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, const RECTL* pwrcSrc, const POINTL* pptlDst, LONG, LONG,
                   ULONG fl) {
    if (!pptlDst) return FALSE;
    BITMAPINFOHEADER2 bih{};
    if (!GpiQueryBitmapInfoHeader(hbm, &bih)) return FALSE;
    RECTL src = pwrcSrc ? *pwrcSrc : RECTL{0, 0, static_cast<LONG>(bih.cx), static_cast<LONG>(bih.cy)};
    RECTL dst;
    if (fl & DBM_STRETCH) {
        dst = *reinterpret_cast<const RECTL*>(pptlDst);
    } else {
        dst = RECTL{pptlDst->x, pptlDst->y, pptlDst->x + (src.xRight - src.xLeft),
                    pptlDst->y + (src.yTop - src.yBottom)};
    }
    return GpiDrawBitmapAt(hpsDst, hbm, &src, &dst, fl);
}
