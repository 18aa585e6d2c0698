// The static control (WC_STATIC): text with DT_* alignment in its style,
// group boxes, icons, bitmaps, filled and framed rectangles. It takes no
// input; a text's mnemonic moves the focus to the next tab stop in a dialog.
#include <algorithm>
#include <string>

#include "pm/controls/controls_internal.h"

namespace controls {
namespace {

constexpr ULONG kTextFlags =
    DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_WORDBREAK | DT_MNEMONIC | DT_HALFTONE;

struct Static {
    LONG textLimit = -1;  // EM_SETTEXTLIMIT: longer texts are cut
    HPOINTER icon = NULLHANDLE;
    bool ownIcon = false;
    HBITMAP bitmap = NULLHANDLE;
};

Static* St(HWND hwnd) {
    return static_cast<Static*>(WinQueryWindowPtr(hwnd, QWP_CONTROL));
}
ULONG Kind(HWND hwnd) {
    return WindowStyle(hwnd) & 0x000F;
}

// "#123" names a resource.
ULONG ResourceIdOf(PCSZ text) {
    if (text == nullptr || text[0] != '#') return 0;
    ULONG id = 0;
    for (PCSZ p = text + 1; *p >= '0' && *p <= '9'; ++p) id = id * 10 + static_cast<ULONG>(*p - '0');
    return id;
}

void LoadImage(HWND hwnd, Static* s, PCSZ text) {
    ULONG id = ResourceIdOf(text);
    if (id == 0) return;
    if (Kind(hwnd) == SS_ICON) {
        s->icon = WinLoadPointer(HWND_DESKTOP, NULLHANDLE, id);
        s->ownIcon = s->icon != NULLHANDLE;
    } else if (Kind(hwnd) == SS_SYSICON) {
        s->icon = WinQuerySysPointer(HWND_DESKTOP, static_cast<LONG>(id), FALSE);
    } else if (Kind(hwnd) == SS_BITMAP) {
        HPS hps = WinGetPS(hwnd);
        s->bitmap = GpiLoadBitmap(hps, NULLHANDLE, id, 0, 0);
        WinReleasePS(hps);
    }
}

void Paint(HWND hwnd, Static* s) {
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    RECTL rcl{};
    WinQueryWindowRect(hwnd, &rcl);
    ULONG style = WindowStyle(hwnd);
    LONG bg = BackColor(hwnd, SYSCLR_DIALOGBACKGROUND);
    LONG fg = ForeColor(hwnd, SYSCLR_WINDOWSTATICTEXT);
    switch (Kind(hwnd)) {
        case SS_TEXT: {
            WinFillRect(hps, &rcl, bg);
            std::string text = WindowText(hwnd);
            ULONG dt = style & kTextFlags;
            if (!WinIsWindowEnabled(hwnd)) dt |= DT_HALFTONE;
            if (dt & DT_WORDBREAK) {
                // draw line after line from the top
                RECTL r = rcl;
                const char* p = text.c_str();
                LONG left = static_cast<LONG>(text.size());
                while (left > 0 && r.yTop > r.yBottom) {
                    LONG n = WinDrawText(hps, left, p, &r, fg, bg, dt & ~(DT_VCENTER | DT_BOTTOM));
                    if (n <= 0) break;
                    p += n;
                    left -= n;
                    RECTL ext = r;
                    WinDrawText(hps, 1, "X", &ext, fg, bg, DT_QUERYEXTENT);
                    r.yTop -= std::max<LONG>(1, ext.yTop - ext.yBottom);
                }
            } else {
                WinDrawText(hps, static_cast<LONG>(text.size()), text.c_str(), &rcl, fg, bg, dt);
            }
            break;
        }
        case SS_GROUPBOX: {
            // only the frame and the title: the controls inside show through
            std::string text = WindowText(hwnd);
            FontSize fs = QueryFontSize(hwnd, hps);
            RECTL frame{rcl.xLeft, rcl.yBottom, rcl.xRight, rcl.yTop - fs.cyChar / 2};
            // an etched frame: dark, then light one pixel inside
            RECTL inner{frame.xLeft + 1, frame.yBottom, frame.xRight, frame.yTop - 1};
            DrawOutline(hps, RECTL{frame.xLeft, frame.yBottom + 1, frame.xRight - 1, frame.yTop},
                        SYSCLR_BUTTONDARK);
            DrawOutline(hps, inner, SYSCLR_BUTTONLIGHT);
            if (!text.empty()) {
                RECTL rt{rcl.xLeft + 6, rcl.yTop - fs.cyChar, rcl.xRight - 6, rcl.yTop};
                RECTL ext = rt;
                WinDrawText(hps, -1, text.c_str(), &ext, fg, bg,
                            DT_LEFT | DT_TOP | DT_MNEMONIC | DT_QUERYEXTENT);
                RECTL gap{ext.xLeft - 2, rt.yBottom, std::min(ext.xRight + 2, rt.xRight), rt.yTop};
                WinFillRect(hps, &gap, bg);
                WinDrawText(hps, -1, text.c_str(), &rt, fg, bg, DT_LEFT | DT_TOP | DT_MNEMONIC);
            }
            break;
        }
        case SS_ICON:
        case SS_SYSICON:
            WinFillRect(hps, &rcl, bg);
            if (s->icon) {
                LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXICON),
                     cy = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
                WinDrawPointer(hps, (rcl.xRight - cx) / 2, (rcl.yTop - cy) / 2, s->icon, DP_NORMAL);
            }
            break;
        case SS_BITMAP:
            WinFillRect(hps, &rcl, bg);
            if (s->bitmap) {
                POINTL at{0, 0};
                WinDrawBitmap(hps, s->bitmap, nullptr, &at, 0, 0, DBM_NORMAL);
            }
            break;
        case SS_FGNDRECT: WinFillRect(hps, &rcl, SYSCLR_WINDOWFRAME); break;
        case SS_HALFTONERECT: WinFillRect(hps, &rcl, SYSCLR_BUTTONDARK); break;
        case SS_BKGNDRECT: WinFillRect(hps, &rcl, bg); break;
        case SS_FGNDFRAME: DrawOutline(hps, rcl, SYSCLR_WINDOWFRAME); break;
        case SS_HALFTONEFRAME: DrawOutline(hps, rcl, SYSCLR_BUTTONDARK); break;
        case SS_BKGNDFRAME: DrawOutline(hps, rcl, bg); break;
        default: WinFillRect(hps, &rcl, bg); break;
    }
    WinEndPaint(hps);
}

}  // namespace

MRESULT EXPENTRY StaticWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Static* s = St(hwnd);
    if (s == nullptr && msg != WM_CREATE) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
        case WM_CREATE: {
            s = new Static;
            WinSetWindowPtr(hwnd, QWP_CONTROL, s);
            auto* cs = static_cast<PCREATESTRUCT>(PVOIDFROMMP(mp2));
            if (cs != nullptr) LoadImage(hwnd, s, cs->pszText);
            return MRFROMLONG(FALSE);
        }
        case WM_DESTROY:
            if (s->ownIcon) WinDestroyPointer(s->icon);
            if (s->bitmap) GpiDeleteBitmap(s->bitmap);
            WinSetWindowPtr(hwnd, QWP_CONTROL, nullptr);
            delete s;
            return MRFROMLONG(0);
        case WM_PAINT: Paint(hwnd, s); return MRFROMLONG(0);
        case WM_ENABLE:
        case WM_PRESPARAMCHANGED:
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_SETWINDOWPARAMS: {
            auto* wp = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
            MRESULT r;
            if (wp != nullptr && (wp->fsStatus & WPM_TEXT) && s->textLimit >= 0 && wp->pszText != nullptr &&
                static_cast<LONG>(std::string(wp->pszText).size()) > s->textLimit) {
                std::string cut(wp->pszText, static_cast<size_t>(s->textLimit));
                WNDPARAMS copy = *wp;
                copy.pszText = cut.data();
                copy.cchText = static_cast<ULONG>(cut.size());
                r = WinDefWindowProc(hwnd, msg, MPFROMP(&copy), mp2);
            } else {
                r = WinDefWindowProc(hwnd, msg, mp1, mp2);
            }
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return r;
        }
        case EM_SETTEXTLIMIT: s->textLimit = SHORT1FROMMP(mp1); return MRFROMLONG(TRUE);
        case SM_SETHANDLE:
            if (s->ownIcon) WinDestroyPointer(s->icon);
            s->icon = reinterpret_cast<HPOINTER>(mp1);
            s->ownIcon = false;
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return MRFROMLONG(TRUE);
        case SM_QUERYHANDLE: return reinterpret_cast<MRESULT>(s->icon);
        case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_STATIC);
        case WM_MATCHMNEMONIC: {
            if (Kind(hwnd) != SS_TEXT && Kind(hwnd) != SS_GROUPBOX) return MRFROMLONG(FALSE);
            char m = MnemonicOf(WindowText(hwnd).c_str());
            char c = static_cast<char>(SHORT1FROMMP(mp1));
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            return MRFROMLONG(m != 0 && m == c);
        }
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace controls
