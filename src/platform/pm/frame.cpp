// Frame windows: WinCreateStdWindow, the frame's controls (title bar and
// system menu stand-ins, the menu bar, the client), their layout, and the
// frame procedure: close, minimise and maximise, accelerators, commands
// handed to the client, activation. A top-level frame is a host window
// whose decorations the host draws; a frame inside another window is drawn
// here entirely.
#include <algorithm>

#include "gpi/gpi_internal.h"
#include "pm/pm_internal.h"

void PmHostGeometry(WND* w, LONG x, LONG y, LONG cx, LONG cy);

namespace {

constexpr PCSZ kStubClass = "#PlatformStub";

// The width of the border a frame inside another window draws.
LONG BorderOf(WND* f) {
    if (f->parent == HWND_DESKTOP) return 0;
    if ((f->fcf & FCF_SIZEBORDER) || (f->style & FS_SIZEBORDER))
        return WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    if ((f->fcf & FCF_DLGBORDER) || (f->style & FS_DLGBORDER))
        return WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME);
    if ((f->fcf & FCF_BORDER) || (f->style & FS_BORDER)) return WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
    return 0;
}

LONG MenuHeightOf(WND* f, HWND menu, LONG width) {
    if (!menu || !WinIsWindowVisible(menu)) {
        WND* m = WndOf(menu);
        if (!m || !((m->style & WS_VISIBLE) || m->updateSuspended)) return 0;
    }
    (void)f;
    LONG h =
        LONGFROMMR(WinSendMsg(menu, WM_QUERYMENUBARHEIGHT, MPFROMLONG(static_cast<ULONG>(width)), nullptr));
    return h > 0 ? h : WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
}

// The client rectangle of a frame of the given size.
RECTL ClientRectOf(WND* f, LONG cx, LONG cy) {
    LONG b = BorderOf(f);
    RECTL r{b, b, cx - b, cy - b};
    if (f->parent != HWND_DESKTOP && (f->fcf & FCF_TITLEBAR))
        r.yTop -= WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    HWND menu = WinWindowFromID(f->hwnd, FID_MENU);
    if (menu) r.yTop -= MenuHeightOf(f, menu, r.xRight - r.xLeft);
    if (r.yTop < r.yBottom) r.yTop = r.yBottom;
    if (r.xRight < r.xLeft) r.xRight = r.xLeft;
    return r;
}

MRESULT EXPENTRY FrameWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    WND* f = WndOf(hwnd);
    if (!f) return nullptr;
    switch (msg) {
        case WM_PAINT: {
            RECTL r;
            HPS hps = WinBeginPaint(hwnd, 0, &r);
            RECTL all{0, 0, f->cx, f->cy};
            WinFillRect(hps, &all, SYSCLR_DIALOGBACKGROUND);
            LONG b = BorderOf(f);
            if (b == 1) {
                WinDrawBorder(hps, &all, 1, 1, SYSCLR_WINDOWFRAME, 0, DB_STANDARD);
            } else if (b > 1) {
                WinDrawBorder(hps, &all, 1, 1, 0, 0, DB_STANDARD | DB_RAISED);
                RECTL in = all;
                WinInflateRect(0, &in, -(b - 1), -(b - 1));
                WinDrawBorder(hps, &in, 1, 1, 0, 0, DB_STANDARD | DB_DEPRESSED);
            }
            WinEndPaint(hps);
            return nullptr;
        }
        case WM_SIZE:
        case WM_FORMATFRAME:
        case WM_UPDATEFRAME: FormatFrame(f); return MRFROMLONG(TRUE);
        case WM_CALCFRAMERECT: {
            auto* r = static_cast<PRECTL>(mp1);
            if (!r) return nullptr;
            RECTL c = ClientRectOf(f, f->cx, f->cy);
            LONG l = c.xLeft, b = c.yBottom, rt = f->cx - c.xRight, t = f->cy - c.yTop;
            if (mp2) {  // frame rectangle to client rectangle
                r->xLeft += l;
                r->yBottom += b;
                r->xRight -= rt;
                r->yTop -= t;
            } else {
                r->xLeft -= l;
                r->yBottom -= b;
                r->xRight += rt;
                r->yTop += t;
            }
            return MRFROMLONG(TRUE);
        }
        case WM_CLOSE: {
            HWND client = WinWindowFromID(hwnd, FID_CLIENT);
            if (client) return WinSendMsg(client, WM_CLOSE, mp1, mp2);
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        }
        case WM_SYSCOMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case SC_CLOSE: WinPostMsg(hwnd, WM_CLOSE, nullptr, nullptr); return nullptr;
                case SC_MINIMIZE: WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MINIMIZE); return nullptr;
                case SC_MAXIMIZE: WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MAXIMIZE); return nullptr;
                case SC_RESTORE: WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_RESTORE); return nullptr;
                case SC_APPMENU:
                case SC_SYSMENU: {
                    HWND menu = WinWindowFromID(hwnd, FID_MENU);
                    if (menu) return WinSendMsg(menu, msg, mp1, mp2);
                    return nullptr;
                }
                default: return nullptr;
            }
        case WM_COMMAND:
        case WM_CONTROL:
        case WM_HELP:
        case WM_INITMENU:
        case WM_MENUSELECT:
        case WM_MENUEND:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_SAVEAPPLICATION: {
            // The frame's controls report to the frame; the client does the work.
            HWND client = WinWindowFromID(hwnd, FID_CLIENT);
            if (client) return WinSendMsg(client, msg, mp1, mp2);
            return nullptr;
        }
        case WM_ACTIVATE: {
            if (HWND tb = WinWindowFromID(hwnd, FID_TITLEBAR)) WinInvalidateRect(tb, nullptr, FALSE);
            HWND client = WinWindowFromID(hwnd, FID_CLIENT);
            if (client) WinSendMsg(client, WM_ACTIVATE, mp1, mp2);
            return nullptr;
        }
        case WM_SETACCELTABLE: f->haccel = reinterpret_cast<HACCEL>(mp1); return MRFROMLONG(TRUE);
        case WM_QUERYACCELTABLE: return reinterpret_cast<MRESULT>(f->haccel);
        case WM_TRANSLATEACCEL:
            // A frame inside another window without a table of its own lets the
            // key go on up; the top-level frame also applies the system keys.
            if (f->haccel || f->parent == HWND_DESKTOP) {
                if (WinTranslateAccel(WinQueryAnchorBlock(hwnd), hwnd, f->haccel, static_cast<PQMSG>(mp1))) {
                    return MRFROMLONG(TRUE);
                }
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_SETICON:
            f->icon = reinterpret_cast<HPOINTER>(mp1);
            if (f->host) GpiSetHostIcon(f->host, f->icon);
            return MRFROMLONG(TRUE);
        case WM_QUERYICON: return reinterpret_cast<MRESULT>(f->icon);
        case WM_QUERYFRAMEINFO: return MRFROMLONG(0);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// The title bar of a frame inside another window (a top-level frame's is
// the host's: its stand-in stays hidden).
MRESULT EXPENTRY TitleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, 0, &r);
        WinQueryWindowRect(hwnd, &r);
        HWND frame = WinQueryWindow(hwnd, QW_PARENT);
        HWND focus = WinQueryFocus(HWND_DESKTOP);
        const bool active = focus && WinIsChild(focus, frame);
        WinFillRect(hps, &r, active ? SYSCLR_ACTIVETITLE : SYSCLR_INACTIVETITLE);
        char text[256];
        WinQueryWindowText(hwnd, sizeof text, text);
        WinDrawText(hps, -1, text, &r, active ? SYSCLR_ACTIVETITLETEXT : SYSCLR_INACTIVETITLETEXT, 0,
                    DT_CENTER | DT_VCENTER);
        WinEndPaint(hps);
        return nullptr;
    }
    if (msg == WM_BUTTON1DOWN) {
        WinSetActiveWindow(HWND_DESKTOP, WinQueryWindow(hwnd, QW_PARENT));
        return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

void FormatFrame(WND* f) {
    if (!f || f->destroying) return;
    LONG b = BorderOf(f);
    LONG top = f->cy - b;
    HWND tb = WinWindowFromID(f->hwnd, FID_TITLEBAR);
    if (tb && f->parent != HWND_DESKTOP && (f->fcf & FCF_TITLEBAR)) {
        LONG h = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
        WinSetWindowPos(tb, 0, b, top - h, f->cx - 2 * b, h, SWP_MOVE | SWP_SIZE | SWP_SHOW);
        top -= h;
    }
    HWND menu = WinWindowFromID(f->hwnd, FID_MENU);
    if (menu) {
        LONG h = MenuHeightOf(f, menu, f->cx - 2 * b);
        WinSetWindowPos(menu, 0, b, top - h, f->cx - 2 * b, h, SWP_MOVE | SWP_SIZE);
    }
    HWND client = WinWindowFromID(f->hwnd, FID_CLIENT);
    if (client) {
        RECTL c = ClientRectOf(f, f->cx, f->cy);
        WinSetWindowPos(client, 0, c.xLeft, c.yBottom, c.xRight - c.xLeft, c.yTop - c.yBottom,
                        SWP_MOVE | SWP_SIZE);
    }
}

void SetupFrameClasses() {
    WinRegisterClass(0, WC_FRAME, FrameWndProc, CS_FRAME | CS_SYNCPAINT, 16);
    WinRegisterClass(0, WC_TITLEBAR, TitleBarProc, CS_SYNCPAINT, 0);
    WinRegisterClass(0, kStubClass, WinDefWindowProc, 0, 0);
}

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG flClientStyle, HMODULE hmod, ULONG idResources,
                        PHWND phwndClient) {
    ULONG fcf = pflCreateFlags ? *pflCreateFlags : 0;
    LONG x = 0, y = 0, cx = 0, cy = 0;
    if (hwndParent == HWND_DESKTOP && (fcf & FCF_SHELLPOSITION)) {
        // The shell's place for a new window: cascaded from the upper left.
        static LONG cascade = 0;
        LONG scx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
             scy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        cx = scx * 3 / 5;
        cy = scy * 3 / 5;
        x = scx / 10 + cascade;
        y = scy - scy / 10 - cy - cascade;
        cascade = (cascade + 24) % 120;
    }
    ULONG style = flStyle & ~WS_VISIBLE;
    if (fcf & FCF_ICON) style |= FS_ICON;
    if (fcf & FCF_ACCELTABLE) style |= FS_ACCELTABLE;
    if (fcf & FCF_SHELLPOSITION) style |= FS_SHELLPOSITION;
    if (fcf & FCF_TASKLIST) style |= FS_TASKLIST;
    if (fcf & FCF_NOBYTEALIGN) style |= FS_NOBYTEALIGN;
    if (fcf & FCF_DLGBORDER) style |= FS_DLGBORDER;
    if (fcf & FCF_BORDER) style |= FS_BORDER;
    if (fcf & FCF_SIZEBORDER) style |= FS_SIZEBORDER;
    FRAMECDATA fcd{sizeof(FRAMECDATA), fcf, static_cast<USHORT>(hmod), static_cast<USHORT>(idResources)};
    HWND frame = WinCreateWindow(hwndParent, WC_FRAME, pszTitle, style, x, y, cx, cy, 0, HWND_TOP,
                                 idResources, &fcd, nullptr);
    if (!frame) return 0;
    WND* f = WndOf(frame);
    const bool top = hwndParent == HWND_DESKTOP;
    if (fcf & FCF_SYSMENU)
        WinCreateWindow(frame, kStubClass, nullptr, 0, 0, 0, 0, 0, frame, HWND_TOP, FID_SYSMENU, nullptr,
                        nullptr);
    if (fcf & FCF_TITLEBAR) {
        WinCreateWindow(frame, WC_TITLEBAR, pszTitle, top ? 0 : WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP,
                        FID_TITLEBAR, nullptr, nullptr);
    }
    if (fcf & FCF_MENU) WinLoadMenu(frame, hmod, idResources);
    if (fcf & FCF_ACCELTABLE) f->haccel = WinLoadAccelTable(WinQueryAnchorBlock(frame), hmod, idResources);
    if (fcf & FCF_ICON) {
        f->icon = WinLoadPointer(HWND_DESKTOP, hmod, idResources);
        if (f->host && f->icon) GpiSetHostIcon(f->host, f->icon);
    }
    HWND client = 0;
    if (pszClientClass && *pszClientClass) {
        client = WinCreateWindow(frame, pszClientClass, nullptr, flClientStyle, 0, 0, 0, 0, frame,
                                 HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
        if (!client) {
            WinDestroyWindow(frame);
            if (phwndClient) *phwndClient = 0;
            return 0;
        }
    }
    if (WndOf(frame)) FormatFrame(WndOf(frame));
    if (client && !(flClientStyle & WS_VISIBLE)) WinShowWindow(client, TRUE);
    if (phwndClient) *phwndClient = client;
    if (flStyle & WS_VISIBLE) WinShowWindow(frame, TRUE);
    return frame;
}

BOOL WinCalcFrameRect(HWND hwndFrame, PRECTL prcl, BOOL fClient) {
    return WinSendMsg(hwndFrame, WM_CALCFRAMERECT, prcl, MPFROMLONG(fClient)) ? TRUE : FALSE;
}
