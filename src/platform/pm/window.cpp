// Windows and classes: the window table, creation and destruction, the
// parent and owner relations and the z-order, window words, texts,
// positions, visibility and enabling.
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "gpi/gpi_internal.h"
#include "pm/pm_internal.h"

std::recursive_mutex g_wndLock;

namespace {

std::unordered_map<HWND, std::unique_ptr<WND>> g_windows;
std::map<std::string, std::unique_ptr<CLASSREC>> g_classes;
HWND g_nextHwnd = 0x10000;
ULONG g_dialogOrder = 0;

// The desktop and the object window root: windows of their own with fixed
// handles, parents of every top-level and object window.
WND* Root(HWND h) {
    std::lock_guard<std::recursive_mutex> lock(g_wndLock);
    auto it = g_windows.find(h);
    if (it != g_windows.end()) return it->second.get();
    auto w = std::make_unique<WND>();
    w->hwnd = h;
    w->style = h == HWND_DESKTOP ? WS_VISIBLE : 0;
    LONG cx = 0, cy = 0;
    BackendScreenSize(&cx, &cy);
    w->cx = cx;
    w->cy = cy;
    w->created = true;
    WND* p = w.get();
    g_windows[h] = std::move(w);
    return p;
}

bool IsRoot(HWND h) {
    return h == HWND_DESKTOP || h == HWND_OBJECT;
}

void RemoveChild(WND* parent, HWND child) {
    if (!parent) return;
    auto& c = parent->children;
    c.erase(std::remove(c.begin(), c.end(), child), c.end());
}

void InsertChild(WND* parent, HWND child, HWND behind) {
    auto& c = parent->children;
    if (behind == HWND_BOTTOM) {
        c.push_back(child);
    } else if (behind == HWND_TOP || behind == 0) {
        c.insert(c.begin(), child);
    } else {
        auto it = std::find(c.begin(), c.end(), behind);
        if (it == c.end())
            c.insert(c.begin(), child);
        else
            c.insert(it + 1, child);
    }
}

// Reads or writes window words and the reserved indices.
bool WordAccess(WND* w, LONG index, size_t size, void* value, bool write) {
    if (index >= 0) {
        if (static_cast<size_t>(index) + size > w->words.size()) return false;
        if (write)
            std::memcpy(w->words.data() + index, value, size);
        else
            std::memcpy(value, w->words.data() + index, size);
        return true;
    }
    return false;
}

HostKind KindFor(WND* w) {
    if (w->isFrame) {
        if ((w->style & FS_DLGBORDER) || (w->fcf & FCF_DLGBORDER)) return HostKind::Dialog;
        return HostKind::Frame;
    }
    return HostKind::Popup;
}

void MakeHost(WND* w) {
    if (w->host || !BackendStarted() || !BackendIsMainThread()) return;
    ULONG deco = 0;
    if (w->fcf & FCF_TITLEBAR) deco |= HOSTDECO_TITLE;
    if (w->fcf & FCF_SYSMENU) deco |= HOSTDECO_SYSMENU;
    if (w->fcf & FCF_MINBUTTON) deco |= HOSTDECO_MIN;
    if (w->fcf & FCF_MAXBUTTON) deco |= HOSTDECO_MAX;
    if ((w->fcf & FCF_SIZEBORDER) || (w->style & FS_SIZEBORDER)) deco |= HOSTDECO_SIZE;
    if (w->isFrame && deco == 0 &&
        ((w->style & (FS_DLGBORDER | FS_BORDER)) || (w->fcf & (FCF_DLGBORDER | FCF_BORDER)))) {
        deco = HOSTDECO_TITLE;
    }
    BackendHost* parentHost = nullptr;
    if (WND* o = WndOf(w->owner)) {
        if (WND* top = TopLevelOf(o)) parentHost = top->host;
    }
    w->host = BackendCreateHost(KindFor(w), deco, parentHost, reinterpret_cast<void*>(w->hwnd));
    BackendSetTitle(w->host, GpiTextToUtf8(w->text).c_str());
    BackendSetGeometry(w->host, w->x, w->y, w->cx, w->cy);
}

}  // namespace

WND* WndOf(HWND hwnd) {
    if (hwnd == 0) return nullptr;
    if (IsRoot(hwnd)) return Root(hwnd);
    std::lock_guard<std::recursive_mutex> lock(g_wndLock);
    auto it = g_windows.find(hwnd);
    if (it == g_windows.end()) return nullptr;
    return it->second.get();
}

QUEUE* PmQueueOfWindow(HWND hwnd) {
    if (hwnd == 0) return nullptr;
    if (IsRoot(hwnd)) return Root(hwnd)->mq;
    // Read under the lock: another thread may destroy the window meanwhile.
    std::lock_guard<std::recursive_mutex> lock(g_wndLock);
    auto it = g_windows.find(hwnd);
    return it == g_windows.end() ? nullptr : it->second->mq;
}

std::vector<HWND> PmTopLevelWindows() {
    WND* d = Root(HWND_DESKTOP);
    std::lock_guard<std::recursive_mutex> lock(g_wndLock);
    return d->children;
}

HWND PmMainWindow() {
    std::lock_guard<std::recursive_mutex> lock(g_wndLock);
    HWND best = 0;
    for (auto& [h, w] : g_windows) {
        if (w->isFrame && w->parent == HWND_DESKTOP && !w->destroying && w->dialogTemplate == 0) {
            if (best == 0 || h < best) best = h;
        }
    }
    return best;
}

WND* TopLevelOf(WND* w) {
    while (w && !IsRoot(w->hwnd)) {
        if (w->parent == HWND_DESKTOP) return w;
        w = WndOf(w->parent);
    }
    return nullptr;
}

POINTL OriginInTop(WND* w) {
    POINTL p{0, 0};
    while (w && !IsRoot(w->hwnd) && w->parent != HWND_DESKTOP) {
        p.x += w->x;
        p.y += w->y;
        w = WndOf(w->parent);
    }
    return p;
}

bool IsWindowShowing(const WND* w) {
    while (w) {
        if (w->hwnd == HWND_DESKTOP) return true;
        if (w->hwnd == HWND_OBJECT) return false;
        if (!(w->style & WS_VISIBLE)) return false;
        if (w->parent == HWND_DESKTOP) return w->host != nullptr;
        w = WndOf(w->parent);
    }
    return false;
}

MRESULT CallWindowProc(WND* w, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---------------------------------------------------------------------------
// Classes

BOOL WinRegisterClass(HAB, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData) {
    if (!pszClassName || !*pszClassName) return FALSE;
    std::lock_guard<std::recursive_mutex> lock(g_wndLock);
    auto& rec = g_classes[pszClassName];
    if (!rec) rec = std::make_unique<CLASSREC>();
    rec->name = pszClassName;
    rec->pfn = pfnWndProc ? pfnWndProc : WinDefWindowProc;
    rec->style = flStyle;
    rec->cbWords = cbWindowData;
    return TRUE;
}

BOOL WinQueryClassInfo(HAB, PCSZ pszClassName, PCLASSINFO pci) {
    if (!pszClassName || !pci) return FALSE;
    std::lock_guard<std::recursive_mutex> lock(g_wndLock);
    auto it = g_classes.find(pszClassName);
    if (it == g_classes.end()) return FALSE;
    pci->flClassStyle = it->second->style;
    pci->pfnWindowProc = it->second->pfn;
    pci->cbWindowData = it->second->cbWords;
    return TRUE;
}

LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch) {
    WND* w = WndOf(hwnd);
    if (!w || !w->cls || !pch || cchMax <= 0) return 0;
    LONG n = std::min<LONG>(cchMax - 1, static_cast<LONG>(w->cls->name.size()));
    std::memcpy(pch, w->cls->name.data(), n);
    pch[n] = 0;
    return n;
}

// ---------------------------------------------------------------------------
// Creation and destruction

HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx,
                     LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData,
                     PVOID pPresParams) {
    QUEUE* q = CurrentQueue();
    if (!q || !pszClass) return 0;
    WND* parent = WndOf(hwndParent);
    if (!parent) return 0;
    const CLASSREC* cls = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(g_wndLock);
        auto it = g_classes.find(pszClass);
        if (it != g_classes.end()) cls = it->second.get();
    }
    if (!cls) return 0;

    auto wnd = std::make_unique<WND>();
    WND* w = wnd.get();
    w->cls = cls;
    w->pfn = cls->pfn;
    w->style = flStyle | (cls->style &
                          (CS_SYNCPAINT | CS_CLIPCHILDREN | CS_CLIPSIBLINGS | CS_PARENTCLIP | CS_SAVEBITS));
    w->style &= ~WS_VISIBLE;  // made visible after WM_CREATE, as PM does
    w->id = static_cast<USHORT>(id);
    w->parent = hwndParent;
    w->owner = hwndOwner;
    w->x = x;
    w->y = y;
    w->cx = std::max<LONG>(0, cx);
    w->cy = std::max<LONG>(0, cy);
    w->text = pszName ? pszName : "";
    w->words.assign(cls->cbWords, 0);
    w->mq = q;
    w->isFrame = (cls->name == WC_FRAME);
    if (w->isFrame && pCtlData) w->fcf = static_cast<const FRAMECDATA*>(pCtlData)->flCreateFlags;
    if (pPresParams) {
        const auto* pp = static_cast<const PRESPARAMS*>(pPresParams);
        const BYTE* p = reinterpret_cast<const BYTE*>(pp->aparam);
        const BYTE* end = p + pp->cb;
        while (p + 8 <= end) {
            ULONG pid, pcb;
            std::memcpy(&pid, p, 4);
            std::memcpy(&pcb, p + 4, 4);
            if (p + 8 + pcb > end) break;
            w->pp[pid].assign(p + 8, p + 8 + pcb);
            p += 8 + pcb;
        }
    }
    HWND h;
    {
        std::lock_guard<std::recursive_mutex> lock(g_wndLock);
        h = ++g_nextHwnd;
        w->hwnd = h;
        g_windows[h] = std::move(wnd);
        InsertChild(parent, h, hwndInsertBehind);
    }
    if (hwndParent == HWND_DESKTOP) MakeHost(w);

    CREATESTRUCT cs{pPresParams, pCtlData, id,      hwndInsertBehind, hwndOwner, cy,        cx,
                    y,           x,        flStyle, pszName,          pszClass,  hwndParent};
    w->created = true;
    if (CallWindowProc(w, WM_CREATE, pCtlData, &cs)) {
        WinDestroyWindow(h);
        return 0;
    }
    if (!WndOf(h)) return 0;
    // No WM_SIZE for the first size: PM does not send one at creation
    // (WM_CREATE's CREATESTRUCT has it).
    if (flStyle & WS_VISIBLE) WinShowWindow(h, TRUE);
    return h;
}

BOOL WinDestroyWindow(HWND hwnd) {
    WND* w = WndOf(hwnd);
    if (!w || IsRoot(hwnd) || w->destroying) return FALSE;
    w->destroying = true;
    if (IsWindowShowing(w)) InvalidateAreaInParent(w);
    FocusWindowDestroyed(w);
    if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, 0);
    // PM tells the window first and its children afterwards.
    CallWindowProc(w, WM_DESTROY, nullptr, nullptr);
    std::vector<HWND> kids;
    {
        std::lock_guard<std::recursive_mutex> lock(g_wndLock);
        kids = w->children;
    }
    for (HWND k : kids) WinDestroyWindow(k);
    // Windows it owns go with it (dialogs, drop-down lists).
    std::vector<HWND> owned;
    {
        std::lock_guard<std::recursive_mutex> lock(g_wndLock);
        for (auto& [h, o] : g_windows) {
            if (o->owner == hwnd && !o->destroying && IsRoot(o->parent)) owned.push_back(h);
        }
    }
    for (HWND o : owned) WinDestroyWindow(o);
    WinStopTimer(0, hwnd, 0xFFFFFFFF);
    PmEndDirectoryWatches(hwnd);
    {
        std::lock_guard<std::mutex> lock(g_queueLock);
        if (w->mq) {
            auto& p = w->mq->posted;
            p.erase(std::remove_if(p.begin(), p.end(), [hwnd](const QMSG& m) { return m.hwnd == hwnd; }),
                    p.end());
            if (w->mq->cursorHwnd == hwnd) {
                w->mq->cursorHwnd = 0;
                w->mq->cursorShow = 0;
            }
        }
    }
    if (w->host) {
        GpiReleaseHost(w->host);
        BackendDestroyHost(w->host);
        w->host = nullptr;
    }
    std::unique_ptr<WND> dead;
    {
        std::lock_guard<std::recursive_mutex> lock(g_wndLock);
        RemoveChild(WndOf(w->parent), hwnd);
        auto it = g_windows.find(hwnd);
        if (it != g_windows.end()) {
            dead = std::move(it->second);
            g_windows.erase(it);
        }
    }
    PaintSyncWindows();
    return TRUE;
}

BOOL WinIsWindow(HAB, HWND hwnd) {
    WND* w = WndOf(hwnd);
    return w && !w->destroying ? TRUE : FALSE;
}

PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp) {
    WND* w = WndOf(hwnd);
    if (!w || !pfnwp) return nullptr;
    PFNWP old = w->pfn;
    w->pfn = pfnwp;
    return old;
}

// ---------------------------------------------------------------------------
// Relations

HWND WinQueryWindow(HWND hwnd, LONG cmd) {
    WND* w = WndOf(hwnd);
    if (!w) return 0;
    std::lock_guard<std::recursive_mutex> lock(g_wndLock);
    switch (cmd) {
        case QW_PARENT: return w->parent;
        case QW_OWNER: return w->owner;
        case QW_FRAMEOWNER: {
            WND* o = WndOf(w->owner);
            return o && o->parent == w->parent ? o->hwnd : w->owner;
        }
        case QW_TOP: return w->children.empty() ? 0 : w->children.front();
        case QW_BOTTOM: return w->children.empty() ? 0 : w->children.back();
        case QW_NEXT:
        case QW_PREV:
        case QW_NEXTTOP:
        case QW_PREVTOP: {
            WND* p = WndOf(w->parent);
            if (!p) return 0;
            auto& c = p->children;
            auto it = std::find(c.begin(), c.end(), hwnd);
            if (it == c.end()) return 0;
            if (cmd == QW_NEXT || cmd == QW_NEXTTOP) return it + 1 == c.end() ? 0 : *(it + 1);
            return it == c.begin() ? 0 : *(it - 1);
        }
        default: return 0;
    }
}

HWND WinWindowFromID(HWND hwndParent, ULONG id) {
    WND* p = WndOf(hwndParent);
    if (!p) return 0;
    std::lock_guard<std::recursive_mutex> lock(g_wndLock);
    for (HWND c : p->children) {
        WND* w = WndOf(c);
        if (w && w->id == static_cast<USHORT>(id) && !w->destroying) return c;
    }
    return 0;
}

HWND WinWindowFromPoint(HWND hwnd, PPOINTL pptl, BOOL fChildren) {
    WND* w = WndOf(hwnd);
    if (!w || !pptl) return 0;
    POINTL p = *pptl;
    if (p.x < 0 || p.y < 0 || p.x >= w->cx || p.y >= w->cy) return 0;
    for (;;) {
        HWND hit = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(g_wndLock);
            for (HWND c : w->children) {
                WND* k = WndOf(c);
                if (!k || !(k->style & WS_VISIBLE) || k->destroying) continue;
                if (w->hwnd == HWND_DESKTOP && !k->host) continue;
                if (p.x >= k->x && p.y >= k->y && p.x < k->x + k->cx && p.y < k->y + k->cy) {
                    hit = c;
                    break;
                }
            }
        }
        if (!hit) return w->hwnd;
        WND* k = WndOf(hit);
        p.x -= k->x;
        p.y -= k->y;
        w = k;
        if (!fChildren) return hit;
    }
}

HWND WinQueryDesktopWindow(HAB, HDC) {
    return HWND_DESKTOP;
}
HWND WinQueryObjectWindow(HWND) {
    return HWND_OBJECT;
}

BOOL WinIsChild(HWND hwnd, HWND hwndParent) {
    WND* w = WndOf(hwnd);
    while (w) {
        if (w->hwnd == hwndParent) return TRUE;
        if (IsRoot(w->hwnd)) return FALSE;
        w = WndOf(w->parent);
    }
    return FALSE;
}

BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw) {
    WND* w = WndOf(hwnd);
    WND* np = WndOf(hwndNewParent);
    if (!w || !np || IsRoot(hwnd)) return FALSE;
    if (fRedraw && IsWindowShowing(w)) InvalidateAreaInParent(w);
    {
        std::lock_guard<std::recursive_mutex> lock(g_wndLock);
        RemoveChild(WndOf(w->parent), hwnd);
        w->parent = hwndNewParent;
        InsertChild(np, hwnd, HWND_TOP);
    }
    if (hwndNewParent == HWND_DESKTOP) MakeHost(w);
    if (fRedraw) {
        InvalidateTree(w, RECTL{0, 0, w->cx, w->cy}, TRUE);
        PaintSyncWindows();
    }
    return TRUE;
}

BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner) {
    WND* w = WndOf(hwnd);
    if (!w) return FALSE;
    w->owner = hwndNewOwner;
    return TRUE;
}

struct ENUMREC {
    std::vector<HWND> list;
    size_t next = 0;
};

HENUM WinBeginEnumWindows(HWND hwnd) {
    WND* w = WndOf(hwnd);
    if (!w) return 0;
    auto* e = new ENUMREC;
    std::lock_guard<std::recursive_mutex> lock(g_wndLock);
    e->list = w->children;
    return reinterpret_cast<HENUM>(e);
}

HWND WinGetNextWindow(HENUM henum) {
    auto* e = reinterpret_cast<ENUMREC*>(henum);
    if (!e) return 0;
    while (e->next < e->list.size()) {
        HWND h = e->list[e->next++];
        if (WndOf(h)) return h;
    }
    return 0;
}

BOOL WinEndEnumWindows(HENUM henum) {
    delete reinterpret_cast<ENUMREC*>(henum);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Window words

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
    WND* w = WndOf(hwnd);
    if (!w) return FALSE;
    if (index == QWP_PFNWP) {
        w->pfn = reinterpret_cast<PFNWP>(p);
        return TRUE;
    }
    return WordAccess(w, index, sizeof p, &p, true) ? TRUE : FALSE;
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
    WND* w = WndOf(hwnd);
    if (!w) return nullptr;
    if (index == QWP_PFNWP) return reinterpret_cast<PVOID>(w->pfn);
    PVOID p = nullptr;
    if (WordAccess(w, index, sizeof p, &p, false)) return p;
    // Pointer-sized words sit in 4 bytes in PM's 32-bit layout: take what fits.
    ULONG u = 0;
    if (WordAccess(w, index, sizeof u, &u, false)) return reinterpret_cast<PVOID>(static_cast<uintptr_t>(u));
    return nullptr;
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) {
    WND* w = WndOf(hwnd);
    if (!w) return FALSE;
    if (index == QWL_STYLE) {
        ULONG old = w->style;
        w->style = ul;
        if ((old ^ ul) & WS_VISIBLE) {
            // Bits set directly are not a show or a hide; repaint what changed.
            if (ul & WS_VISIBLE) InvalidateTree(w, RECTL{0, 0, w->cx, w->cy}, TRUE);
        }
        return TRUE;
    }
    if (index == QWL_HWNDFOCUSSAVE) {
        w->focusSave = ul;
        return TRUE;
    }
    return WordAccess(w, index, sizeof ul, &ul, true) ? TRUE : FALSE;
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
    WND* w = WndOf(hwnd);
    if (!w) return 0;
    if (index == QWL_STYLE) return w->style;
    if (index == QWL_HMQ) return static_cast<ULONG>(w->mq ? w->mq->hmq : 0);
    if (index == QWL_HWNDFOCUSSAVE) return static_cast<ULONG>(w->focusSave);
    ULONG u = 0;
    WordAccess(w, index, sizeof u, &u, false);
    return u;
}

BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us) {
    WND* w = WndOf(hwnd);
    if (!w) return FALSE;
    if (index == QWS_ID) {
        w->id = us;
        return TRUE;
    }
    return WordAccess(w, index, sizeof us, &us, true) ? TRUE : FALSE;
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
    WND* w = WndOf(hwnd);
    if (!w) return 0;
    if (index == QWS_ID) return w->id;
    USHORT u = 0;
    WordAccess(w, index, sizeof u, &u, false);
    return u;
}

BOOL WinSetWindowBits(HWND hwnd, LONG index, ULONG flData, ULONG flMask) {
    ULONG v = WinQueryWindowULong(hwnd, index);
    return WinSetWindowULong(hwnd, index, (v & ~flMask) | (flData & flMask));
}

// ---------------------------------------------------------------------------
// Texts

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText) {
    WND* w = WndOf(hwnd);
    if (!w) return FALSE;
    WNDPARAMS wp{};
    wp.fsStatus = WPM_TEXT | WPM_CCHTEXT;
    std::string t = pszText ? pszText : "";
    wp.cchText = static_cast<ULONG>(t.size());
    wp.pszText = t.data();
    return WinSendMsg(hwnd, WM_SETWINDOWPARAMS, &wp, nullptr) ? TRUE : FALSE;
}

LONG WinQueryWindowTextLength(HWND hwnd) {
    WND* w = WndOf(hwnd);
    if (!w) return 0;
    WNDPARAMS wp{};
    wp.fsStatus = WPM_CCHTEXT;
    WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, &wp, nullptr);
    return static_cast<LONG>(wp.cchText);
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer) {
    if (!pchBuffer || cchBufferMax <= 0) return 0;
    pchBuffer[0] = 0;
    WND* w = WndOf(hwnd);
    if (!w) return 0;
    WNDPARAMS wp{};
    wp.fsStatus = WPM_TEXT;
    wp.cchText = static_cast<ULONG>(cchBufferMax);
    wp.pszText = pchBuffer;
    WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, &wp, nullptr);
    pchBuffer[cchBufferMax - 1] = 0;
    return static_cast<LONG>(std::strlen(pchBuffer));
}

// The default handling of the window text: kept with the window.
MRESULT PmDefWindowParams(WND* w, ULONG msg, PWNDPARAMS wp) {
    if (!wp) return nullptr;
    if (msg == WM_SETWINDOWPARAMS) {
        if (wp->fsStatus & WPM_TEXT) {
            std::string t;
            if (wp->pszText) {
                t = (wp->fsStatus & WPM_CCHTEXT) ? std::string(wp->pszText, strnlen(wp->pszText, wp->cchText))
                                                 : std::string(wp->pszText);
            }
            if (t != w->text) {
                w->text = t;
                if (w->host) BackendSetTitle(w->host, GpiTextToUtf8(w->text).c_str());
                // A frame's text is its title bar's too.
                if (w->isFrame) {
                    if (WND* tb = WndOf(WinWindowFromID(w->hwnd, FID_TITLEBAR))) {
                        tb->text = t;
                        WinInvalidateRect(tb->hwnd, nullptr, FALSE);
                    }
                }
                WinInvalidateRect(w->hwnd, nullptr, FALSE);
            }
        }
        return MRFROMLONG(TRUE);
    }
    if (wp->fsStatus & WPM_CCHTEXT) wp->cchText = static_cast<ULONG>(w->text.size());
    if ((wp->fsStatus & WPM_TEXT) && wp->pszText && wp->cchText > 0) {
        size_t n = std::min<size_t>(wp->cchText - 1, w->text.size());
        std::memcpy(wp->pszText, w->text.data(), n);
        wp->pszText[n] = 0;
    }
    if (wp->fsStatus & WPM_CBPRESPARAMS) wp->cbPresParams = 0;
    if (wp->fsStatus & WPM_CBCTLDATA) wp->cbCtlData = 0;
    return MRFROMLONG(TRUE);
}

// ---------------------------------------------------------------------------
// Dialog marks

void WinSetDialogTemplateId(HWND hwndDlg, ULONG idTemplate) {
    if (WND* w = WndOf(hwndDlg)) {
        w->dialogTemplate = idTemplate;
        w->dialogOrder = ++g_dialogOrder;
    }
}

ULONG WinQueryDialogTemplateId(HWND hwndDlg) {
    WND* w = WndOf(hwndDlg);
    return w ? w->dialogTemplate : 0;
}

ULONG PmDialogOrder(HWND hwnd) {
    WND* w = WndOf(hwnd);
    return w ? w->dialogOrder : 0;
}

void PmNoteDialogShown(WND* w) {
    if (w->dialogTemplate) w->dialogOrder = ++g_dialogOrder;
}

// ---------------------------------------------------------------------------
// Positions

BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl) {
    WND* w = WndOf(hwnd);
    if (!w || !prcl) return FALSE;
    *prcl = RECTL{0, 0, w->cx, w->cy};
    return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp) {
    WND* w = WndOf(hwnd);
    if (!w || !pswp) return FALSE;
    *pswp = SWP{};
    pswp->x = w->x;
    pswp->y = w->y;
    pswp->cx = w->cx;
    pswp->cy = w->cy;
    pswp->hwnd = hwnd;
    pswp->fl = (w->state == 1 ? SWP_MINIMIZE : 0) | (w->state == 2 ? SWP_MAXIMIZE : 0) |
               ((w->style & WS_VISIBLE) ? SWP_SHOW : SWP_HIDE);
    pswp->hwndInsertBehind = WinQueryWindow(hwnd, QW_PREV);
    if (!pswp->hwndInsertBehind) pswp->hwndInsertBehind = HWND_TOP;
    return TRUE;
}

BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt) {
    auto toDesktop = [](HWND h, POINTL* off) -> bool {
        off->x = off->y = 0;
        WND* w = WndOf(h);
        if (!w) return false;
        while (w && !IsRoot(w->hwnd)) {
            off->x += w->x;
            off->y += w->y;
            w = WndOf(w->parent);
        }
        return true;
    };
    POINTL a, b;
    if (!toDesktop(hwndFrom ? hwndFrom : HWND_DESKTOP, &a) ||
        !toDesktop(hwndTo ? hwndTo : HWND_DESKTOP, &b)) {
        return FALSE;
    }
    for (LONG i = 0; i < cwpt; ++i) {
        prgptl[i].x += a.x - b.x;
        prgptl[i].y += a.y - b.y;
    }
    return TRUE;
}

// Moves, sizes, re-stacks, shows or hides a window, and tells it.
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
    WND* w = WndOf(hwnd);
    if (!w || IsRoot(hwnd)) return FALSE;
    SWP old{};
    WinQueryWindowPos(hwnd, &old);

    if (w->isFrame && w->parent == HWND_DESKTOP && (fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE))) {
        int state = (fl & SWP_MINIMIZE) ? 1 : (fl & SWP_MAXIMIZE) ? 2 : 0;
        w->state = state;
        if (w->host) BackendSetState(w->host, state);
        if (state == 1)
            w->style |= WS_MINIMIZED;
        else
            w->style &= ~WS_MINIMIZED;
        if (state == 2)
            w->style |= WS_MAXIMIZED;
        else
            w->style &= ~WS_MAXIMIZED;
    }

    const bool showing = IsWindowShowing(w);
    bool geometry = false;
    LONG nx = w->x, ny = w->y, ncx = w->cx, ncy = w->cy;
    if (fl & SWP_MOVE) {
        nx = x;
        ny = y;
    }
    if (fl & SWP_SIZE) {
        ncx = std::max<LONG>(0, cx);
        ncy = std::max<LONG>(0, cy);
    }
    if (nx != w->x || ny != w->y || ncx != w->cx || ncy != w->cy) geometry = true;
    if (geometry || (fl & SWP_ZORDER)) {
        if (showing && w->parent != HWND_DESKTOP && !(fl & SWP_NOREDRAW)) InvalidateAreaInParent(w);
    }
    if ((fl & SWP_ZORDER) && w->host && hwndInsertBehind == HWND_TOP) {
        BackendRaise(w->host);
        PmNoteDialogShown(w);  // a dialog brought to the front is the topmost one
    }
    if (fl & SWP_ZORDER) {
        std::lock_guard<std::recursive_mutex> lock(g_wndLock);
        WND* p = WndOf(w->parent);
        if (p && hwndInsertBehind != hwnd) {
            RemoveChild(p, hwnd);
            InsertChild(p, hwnd, hwndInsertBehind);
        }
    }
    const bool sized = ncx != w->cx || ncy != w->cy;
    w->x = nx;
    w->y = ny;
    w->cx = ncx;
    w->cy = ncy;
    if (geometry && w->host) {
        GpiReleaseHost(w->host);
        BackendSetGeometry(w->host, w->x, w->y, w->cx, w->cy);
    }
    if (geometry || (fl & SWP_ZORDER)) {
        if (IsWindowShowing(w) && !(fl & SWP_NOREDRAW)) InvalidateTree(w, RECTL{0, 0, w->cx, w->cy}, TRUE);
    }
    if (geometry) {
        SWP swp[2];
        WinQueryWindowPos(hwnd, &swp[0]);
        swp[0].fl = fl;
        swp[1] = old;
        ULONG changed = (sized ? SWP_SIZE : 0) | ((nx != old.x || ny != old.y) ? SWP_MOVE : 0);
        swp[0].fl = changed | (fl & ~(SWP_SIZE | SWP_MOVE));
        WinSendMsg(hwnd, WM_WINDOWPOSCHANGED, swp, MPFROMLONG(changed));
    }
    if (fl & SWP_SHOW) WinShowWindow(hwnd, TRUE);
    if (fl & SWP_HIDE) WinShowWindow(hwnd, FALSE);
    if (fl & (SWP_ACTIVATE | SWP_FOCUSACTIVATE)) WinSetActiveWindow(HWND_DESKTOP, hwnd);
    PaintSyncWindows();
    return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow) {
    WND* w = WndOf(hwnd);
    if (!w || IsRoot(hwnd)) return FALSE;
    const bool was = (w->style & WS_VISIBLE) != 0;
    w->updateSuspended = false;
    if (was == (fShow != 0)) return TRUE;
    if (!fShow) {
        if (IsWindowShowing(w) && w->parent != HWND_DESKTOP) InvalidateAreaInParent(w);
        w->style &= ~WS_VISIBLE;
        if (w->host) BackendShow(w->host, false);
        // A hidden window cannot keep the focus.
        if (w->parent == HWND_DESKTOP) ActivationLeaves(w);
        HWND focus = WinQueryFocus(HWND_DESKTOP);
        if (focus && WinIsChild(focus, hwnd)) {
            WND* p = WndOf(w->parent);
            WinSetFocus(HWND_DESKTOP, p && !IsRoot(p->hwnd) ? p->hwnd : 0);
        }
    } else {
        w->style |= WS_VISIBLE;
        if (w->parent == HWND_DESKTOP && !w->host) MakeHost(w);
        if (w->host) {
            BackendSetGeometry(w->host, w->x, w->y, w->cx, w->cy);
            BackendShow(w->host, true);
            // Activated while hidden (a dialog that puts the focus on one
            // of its controls as it starts): the host hears of it now.
            if (w->parent == HWND_DESKTOP && WinQueryActiveWindow(HWND_DESKTOP) == hwnd)
                BackendActivate(w->host);
        }
        PmNoteDialogShown(w);
        InvalidateTree(w, RECTL{0, 0, w->cx, w->cy}, TRUE);
        // The first frame shown while nothing is active becomes active, as the
        // shell makes a starting program's window.
        if (w->isFrame && w->parent == HWND_DESKTOP && !WinQueryActiveWindow(HWND_DESKTOP) &&
            !(w->style & WS_DISABLED)) {
            WinSetActiveWindow(HWND_DESKTOP, hwnd);
        }
    }
    CallWindowProc(w, WM_SHOW, MPFROMLONG(fShow ? TRUE : FALSE), nullptr);
    PaintSyncWindows();
    return TRUE;
}

BOOL WinIsWindowVisible(HWND hwnd) {
    WND* w = WndOf(hwnd);
    if (!w) return FALSE;
    while (w && !IsRoot(w->hwnd)) {
        if (!(w->style & WS_VISIBLE)) return FALSE;
        w = WndOf(w->parent);
    }
    return w && w->hwnd == HWND_DESKTOP ? TRUE : FALSE;
}

BOOL WinIsWindowShowing(HWND hwnd) {
    WND* w = WndOf(hwnd);
    return w && IsWindowShowing(w) ? TRUE : FALSE;
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable) {
    WND* w = WndOf(hwnd);
    if (!w) return FALSE;
    const bool was = !(w->style & WS_DISABLED);
    if (was == (fEnable != 0)) return TRUE;
    if (fEnable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    if (w->host) BackendSetEnabled(w->host, fEnable != 0);
    if (!fEnable) {
        HWND focus = WinQueryFocus(HWND_DESKTOP);
        if (focus && WinIsChild(focus, hwnd) && !w->isFrame) WinSetFocus(HWND_DESKTOP, w->parent);
    }
    CallWindowProc(w, WM_ENABLE, MPFROMLONG(fEnable ? TRUE : FALSE), nullptr);
    return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd) {
    WND* w = WndOf(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL WinEnableWindowUpdate(HWND hwnd, BOOL fEnable) {
    WND* w = WndOf(hwnd);
    if (!w || IsRoot(hwnd)) return FALSE;
    if (!fEnable) {
        if (w->style & WS_VISIBLE) {
            // Marked invisible for drawing; its pixels stay where they are.
            w->style &= ~WS_VISIBLE;
            w->updateSuspended = true;
        }
        return TRUE;
    }
    if (w->updateSuspended || !(w->style & WS_VISIBLE)) {
        w->updateSuspended = false;
        w->style |= WS_VISIBLE;
        if (w->parent == HWND_DESKTOP && w->host) BackendShow(w->host, true);
        InvalidateTree(w, RECTL{0, 0, w->cx, w->cy}, TRUE);
        PaintSyncWindows();
    }
    return TRUE;
}

// A top-level window moved or sized by the host, or minimised and restored.
void PmHostGeometry(WND* w, LONG x, LONG y, LONG cx, LONG cy) {
    if (x == w->x && y == w->y && cx == w->cx && cy == w->cy) return;
    SWP old{};
    WinQueryWindowPos(w->hwnd, &old);
    const bool sized = cx != w->cx || cy != w->cy;
    w->x = x;
    w->y = y;
    w->cx = cx;
    w->cy = cy;
    if (sized && w->host) {
        GpiReleaseHost(w->host);
        BackendSetGeometry(w->host, x, y, cx, cy);
        InvalidateTree(w, RECTL{0, 0, cx, cy}, TRUE);
    }
    SWP swp[2];
    WinQueryWindowPos(w->hwnd, &swp[0]);
    swp[1] = old;
    ULONG changed = (sized ? SWP_SIZE : 0) | ((x != old.x || y != old.y) ? SWP_MOVE : 0);
    swp[0].fl = changed;
    WinSendMsg(w->hwnd, WM_WINDOWPOSCHANGED, swp, MPFROMLONG(changed));
    PaintSyncWindows();
}

void PmHostState(WND* w, int state) {
    if (w->state == state) return;
    w->state = state;
    w->style &= ~(WS_MINIMIZED | WS_MAXIMIZED);
    if (state == 1) w->style |= WS_MINIMIZED;
    if (state == 2) w->style |= WS_MAXIMIZED;
    SWP swp{};
    WinQueryWindowPos(w->hwnd, &swp);
    swp.fl = state == 1 ? SWP_MINIMIZE : state == 2 ? SWP_MAXIMIZE : SWP_RESTORE;
    WinSendMsg(w->hwnd, WM_MINMAXFRAME, &swp, nullptr);
}

HWND PmWindowOfHost(void* owner) {
    return reinterpret_cast<HWND>(owner);
}

std::vector<HWND> PmAllWindows() {
    std::lock_guard<std::recursive_mutex> lock(g_wndLock);
    std::vector<HWND> v;
    for (auto& [h, w] : g_windows) {
        if (!IsRoot(h) && !w->destroying) v.push_back(h);
    }
    return v;
}
