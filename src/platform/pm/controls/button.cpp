// The button control (WC_BUTTON): push buttons, check boxes, radio buttons
// and three-state boxes. A push button posts WM_COMMAND (BS_HELP: WM_HELP,
// BS_SYSCOMMAND: WM_SYSCOMMAND) to its owner; the others send WM_CONTROL
// BN_CLICKED. The automatic kinds change their own check state first.
#include <algorithm>
#include <cmath>
#include <string>

#include "pm/controls/controls_internal.h"

namespace controls {
namespace {

struct Button {
    USHORT check = 0;       // 0, 1 or 2 (undetermined)
    bool hilite = false;    // drawn pressed
    bool tracking = false;  // button 1 went down on it
    bool spaceDown = false;
    bool focus = false;
};

Button* Btn(HWND hwnd) {
    return static_cast<Button*>(WinQueryWindowPtr(hwnd, QWP_CONTROL));
}
ULONG Kind(HWND hwnd) {
    return WindowStyle(hwnd) & BS_PRIMARYSTYLES;
}
bool IsPush(HWND hwnd) {
    return Kind(hwnd) == BS_PUSHBUTTON || Kind(hwnd) == BS_USERBUTTON;
}
bool IsRadio(HWND hwnd) {
    return Kind(hwnd) == BS_RADIOBUTTON || Kind(hwnd) == BS_AUTORADIOBUTTON;
}

bool IsRadioWindow(HWND h) {
    char cls[16] = {};
    WinQueryClassName(h, sizeof cls, cls);
    if (std::string(cls) != WC_BUTTON) return false;
    return IsRadio(h);
}

void SetCheck(HWND hwnd, Button* b, USHORT state) {
    if (b->check == state) return;
    b->check = state;
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

// The press itself: what a click, Space or BM_CLICK does.
void Click(HWND hwnd) {
    Button* b = Btn(hwnd);
    ULONG style = WindowStyle(hwnd);
    HWND owner = WindowOwner(hwnd);
    USHORT id = WindowId(hwnd);
    switch (Kind(hwnd)) {
        case BS_AUTOCHECKBOX: SetCheck(hwnd, b, b->check ? 0 : 1); break;
        case BS_AUTO3STATE: SetCheck(hwnd, b, static_cast<USHORT>((b->check + 1) % 3)); break;
        case BS_AUTORADIOBUTTON:
            for (HWND h : GroupOf(hwnd))
                if (h != hwnd && IsRadioWindow(h)) WinSendMsg(h, BM_SETCHECK, MPFROMSHORT(0), MPVOID);
            SetCheck(hwnd, b, 1);
            break;
        default: break;
    }
    if (IsPush(hwnd)) {
        if (owner == NULLHANDLE) return;
        ULONG msg = (style & BS_HELP) ? WM_HELP : (style & BS_SYSCOMMAND) ? WM_SYSCOMMAND : WM_COMMAND;
        WinPostMsg(owner, msg, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    } else {
        Notify(hwnd, BN_CLICKED, MPFROMHWND(hwnd));
    }
}

void SetHilite(HWND hwnd, Button* b, bool on) {
    if (b->hilite == on) return;
    b->hilite = on;
    WinInvalidateRect(hwnd, nullptr, FALSE);
    WinUpdateWindow(hwnd);
}

bool PointInside(HWND hwnd, MPARAM mp1) {
    RECTL rcl{};
    WinQueryWindowRect(hwnd, &rcl);
    SHORT x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    return x >= rcl.xLeft && x < rcl.xRight && y >= rcl.yBottom && y < rcl.yTop;
}

// A disc of radius r (pixels) round the centre of box, filled with one
// colour, drawn as one-pixel rows so that it looks the same everywhere.
void FillDisc(HPS hps, const RECTL& box, double r, LONG color) {
    double cx = (box.xLeft + box.xRight - 1) / 2.0, cy = (box.yBottom + box.yTop - 1) / 2.0;
    for (LONG y = box.yBottom; y < box.yTop; ++y) {
        double dy = y - cy;
        if (dy * dy > r * r) continue;
        double half = std::sqrt(r * r - dy * dy);
        RECTL row{static_cast<LONG>(std::lround(cx - half)), y, static_cast<LONG>(std::lround(cx + half)) + 1,
                  y + 1};
        WinFillRect(hps, &row, color);
    }
}

// The round box of a radio button: a sunken ring, white inside.
void DrawRadioBox(HPS hps, const RECTL& box, bool pressed) {
    double r = (box.xRight - box.xLeft) / 2.0;
    RECTL upper{box.xLeft, box.yBottom + 1, box.xRight - 1, box.yTop};
    FillDisc(hps, upper, r - 0.5, SYSCLR_BUTTONDARK);
    RECTL lower{box.xLeft + 1, box.yBottom, box.xRight, box.yTop - 1};
    FillDisc(hps, lower, r - 0.5, SYSCLR_BUTTONLIGHT);
    FillDisc(hps, box, r - 1.5, pressed ? SYSCLR_BUTTONMIDDLE : SYSCLR_ENTRYFIELD);
}

void DrawCheckMark(HPS hps, const RECTL& box, USHORT state, bool radio) {
    LONG w = box.xRight - box.xLeft;
    if (radio) {
        if (state != 0) FillDisc(hps, box, w / 5.0, SYSCLR_WINDOWTEXT);
        return;
    }
    if (state == 2) {
        RECTL in{box.xLeft + 2, box.yBottom + 2, box.xRight - 2, box.yTop - 2};
        WinFillRect(hps, &in, SYSCLR_BUTTONDARK);
        return;
    }
    if (state == 0) return;
    GpiSetColor(hps, SYSCLR_WINDOWTEXT);
    for (LONG t = 0; t < 2; ++t) {
        POINTL p1{box.xLeft + 3, box.yBottom + w / 2 + t};
        POINTL p2{box.xLeft + w / 2 - 1, box.yBottom + 3 + t};
        POINTL p3{box.xRight - 3, box.yTop - 3 + t};
        GpiMove(hps, &p1);
        GpiLine(hps, &p2);
        GpiLine(hps, &p3);
    }
}

void Paint(HWND hwnd, Button* b) {
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    RECTL rcl{};
    WinQueryWindowRect(hwnd, &rcl);
    ULONG style = WindowStyle(hwnd);
    bool enabled = WinIsWindowEnabled(hwnd);
    std::string text = WindowText(hwnd);
    ULONG dt = DT_MNEMONIC | DT_VCENTER | (enabled ? 0 : DT_HALFTONE);
    LONG fg = ForeColor(hwnd, SYSCLR_WINDOWTEXT);
    if (IsPush(hwnd)) {
        WinFillRect(hps, &rcl, SYSCLR_BUTTONMIDDLE);
        RECTL face = rcl;
        if (style & BS_DEFAULT) {
            DrawOutline(hps, rcl, SYSCLR_BUTTONDEFAULT);
            face.xLeft += 1;
            face.yBottom += 1;
            face.xRight -= 1;
            face.yTop -= 1;
        }
        if (!(style & BS_NOBORDER)) DrawFrame3D(hps, face, b->hilite, 2);
        RECTL rt = face;
        if (b->hilite) {
            rt.xLeft += 1;
            rt.xRight += 1;
            rt.yBottom -= 1;
            rt.yTop -= 1;
        }
        WinDrawText(hps, -1, text.c_str(), &rt, fg, SYSCLR_BUTTONMIDDLE, dt | DT_CENTER);
        if (b->focus) {
            RECTL ext = rt;
            WinDrawText(hps, -1, text.c_str(), &ext, fg, SYSCLR_BUTTONMIDDLE,
                        dt | DT_CENTER | DT_QUERYEXTENT);
            RECTL f{ext.xLeft - 2, ext.yBottom - 1, ext.xRight + 2, ext.yTop + 1};
            if (f.xLeft < face.xLeft + 3) f.xLeft = face.xLeft + 3;
            if (f.xRight > face.xRight - 3) f.xRight = face.xRight - 3;
            DrawFocusRect(hps, f);
        }
        WinEndPaint(hps);
        return;
    }
    LONG bg = BackColor(hwnd, SYSCLR_DIALOGBACKGROUND);
    WinFillRect(hps, &rcl, bg);
    LONG h = rcl.yTop - rcl.yBottom;
    LONG box = std::min<LONG>(13, h);
    RECTL rb{rcl.xLeft, rcl.yBottom + (h - box) / 2, rcl.xLeft + box, rcl.yBottom + (h - box) / 2 + box};
    if (IsRadio(hwnd)) {
        DrawRadioBox(hps, rb, b->hilite);
    } else {
        WinFillRect(hps, &rb, b->hilite ? SYSCLR_BUTTONMIDDLE : SYSCLR_ENTRYFIELD);
        DrawFrame3D(hps, rb, true, 1);
    }
    DrawCheckMark(hps, rb, b->check, IsRadio(hwnd));
    RECTL rt{rb.xRight + 4, rcl.yBottom, rcl.xRight, rcl.yTop};
    WinDrawText(hps, -1, text.c_str(), &rt, fg, bg, dt | DT_LEFT);
    if (b->focus) {
        RECTL ext = rt;
        WinDrawText(hps, -1, text.c_str(), &ext, fg, bg, dt | DT_LEFT | DT_QUERYEXTENT);
        RECTL f{ext.xLeft - 1, ext.yBottom - 1, std::min(ext.xRight + 2, rcl.xRight), ext.yTop + 1};
        DrawFocusRect(hps, f);
    }
    WinEndPaint(hps);
}

LONG CheckIndex(HWND hwnd) {
    LONG index = 0;
    for (HWND h : GroupOf(hwnd)) {
        if (!IsRadioWindow(h)) continue;
        if (SHORT1FROMMR(WinSendMsg(h, BM_QUERYCHECK, MPVOID, MPVOID)) != 0) return index;
        ++index;
    }
    return -1;
}

}  // namespace

MRESULT EXPENTRY ButtonWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Button* b = Btn(hwnd);
    if (b == nullptr && msg != WM_CREATE) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
        case WM_CREATE:
            b = new Button;
            WinSetWindowPtr(hwnd, QWP_CONTROL, b);
            return MRFROMLONG(FALSE);
        case WM_DESTROY:
            WinSetWindowPtr(hwnd, QWP_CONTROL, nullptr);
            delete b;
            return MRFROMLONG(0);
        case WM_PAINT: Paint(hwnd, b); return MRFROMLONG(0);
        case WM_ENABLE:
        case WM_PRESPARAMCHANGED:
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_SETWINDOWPARAMS: {
            MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return r;
        }
        case WM_SETFOCUS:
            b->focus = SHORT1FROMMP(mp2) != 0;
            if (!b->focus) {
                b->spaceDown = false;
                SetHilite(hwnd, b, false);
            }
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return MRFROMLONG(0);
        case WM_QUERYDLGCODE: {
            ULONG code = DLGC_BUTTON;
            if (IsPush(hwnd))
                code |= DLGC_PUSHBUTTON | ((WindowStyle(hwnd) & BS_DEFAULT) ? DLGC_DEFAULT : 0);
            else if (IsRadio(hwnd))
                code |= DLGC_RADIOBUTTON;
            else
                code |= DLGC_CHECKBOX;
            return MRFROMLONG(code);
        }
        case WM_MATCHMNEMONIC: {
            char m = MnemonicOf(WindowText(hwnd).c_str());
            char c = static_cast<char>(SHORT1FROMMP(mp1));
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            return MRFROMLONG(m != 0 && m == c);
        }
        case BM_CLICK:
            if (!WinIsWindowEnabled(hwnd)) return MRFROMLONG(FALSE);
            SetHilite(hwnd, b, true);
            SetHilite(hwnd, b, false);
            Click(hwnd);
            return MRFROMLONG(TRUE);
        case BM_SETCHECK: {
            USHORT old = b->check;
            USHORT state = SHORT1FROMMP(mp1);
            SetCheck(hwnd, b, static_cast<USHORT>(state > 2 ? 1 : state));
            return MRFROMSHORT(old);
        }
        case BM_QUERYCHECK: return MRFROMSHORT(b->check);
        case BM_QUERYCHECKINDEX:
            return MRFROMSHORT(static_cast<USHORT>(static_cast<SHORT>(CheckIndex(hwnd))));
        case BM_SETHILITE: {
            bool old = b->hilite;
            SetHilite(hwnd, b, SHORT1FROMMP(mp1) != 0);
            return MRFROMLONG(old);
        }
        case BM_QUERYHILITE: return MRFROMLONG(b->hilite);
        case BM_SETDEFAULT:
            WinSetWindowBits(hwnd, QWL_STYLE, SHORT1FROMMP(mp1) ? BS_DEFAULT : 0, BS_DEFAULT);
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return MRFROMLONG(TRUE);
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK:
            if (!WinIsWindowEnabled(hwnd)) return MRFROMLONG(TRUE);
            if (!(WindowStyle(hwnd) & BS_NOPOINTERFOCUS)) WinSetFocus(HWND_DESKTOP, hwnd);
            b->tracking = true;
            WinSetCapture(HWND_DESKTOP, hwnd);
            SetHilite(hwnd, b, true);
            return MRFROMLONG(TRUE);
        case WM_MOUSEMOVE:
            if (b->tracking) SetHilite(hwnd, b, PointInside(hwnd, mp1));
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_BUTTON1UP: {
            if (!b->tracking) return MRFROMLONG(TRUE);
            b->tracking = false;
            if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
            bool inside = PointInside(hwnd, mp1);
            SetHilite(hwnd, b, false);
            if (inside) Click(hwnd);
            return MRFROMLONG(TRUE);
        }
        case WM_CHAR: {
            USHORT fs = SHORT1FROMMP(mp1);
            USHORT vk = SHORT2FROMMP(mp2);
            bool plain = !(fs & (KC_CTRL | KC_ALT));
            if ((fs & KC_VIRTUALKEY) && vk == VK_SPACE && plain) {
                if (fs & KC_KEYUP) {
                    if (b->spaceDown) {
                        b->spaceDown = false;
                        SetHilite(hwnd, b, false);
                        Click(hwnd);
                    }
                } else if (!(fs & KC_PREVDOWN)) {
                    b->spaceDown = true;
                    SetHilite(hwnd, b, true);
                }
                return MRFROMLONG(TRUE);
            }
            if ((fs & KC_VIRTUALKEY) && (vk == VK_ENTER || vk == VK_NEWLINE) && plain && IsPush(hwnd) &&
                WinQueryDialogTemplateId(WinQueryWindow(hwnd, QW_PARENT)) == 0) {
                // outside a dialog a focused push button takes Enter itself
                if (!(fs & KC_KEYUP)) Click(hwnd);
                return MRFROMLONG(TRUE);
            }
            if ((fs & KC_CHAR) && SHORT1FROMMP(mp2) == ' ') return MRFROMLONG(TRUE);
            return PassKeyToOwner(hwnd, mp1, mp2);
        }
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace controls
