// The combination box control (WC_COMBOBOX): an entry part at the top of
// the window and a list below it. CBS_DROPDOWNLIST shows the selected row
// and drops its list down on a click or Alt+Down; CBS_DROPDOWN has an
// editable entry field and a button that drops the list; CBS_SIMPLE shows
// its list always. LM_* messages go to the list. The owner hears
// CBN_SHOWLIST before the list drops down, CBN_LBSELECT when the selection
// moves, CBN_ENTER when a row is chosen and CBN_EFCHANGE when the entry
// field's text changes.
//
// The window is as tall as the entry part and the dropped list together;
// while the list is up the box sits at the top of its siblings, and while
// it is not, it lies below them and lets the pointer through (HT_TRANSPARENT)
// outside its entry part.
#include <algorithm>
#include <string>

#include "pm/controls/controls_internal.h"

namespace controls {
namespace {

struct ComboBox {
    HWND hwndList = NULLHANDLE;
    HWND hwndEntry = NULLHANDLE;  // CBS_DROPDOWN and CBS_SIMPLE only
    bool dropped = false;
    bool focus = false;
    PFNWP listProc = nullptr;
    LONG fullCy = 0;          // the height asked for: entry part and dropped list
    bool resizing = false;    // our own size change is under way
    HWND above = NULLHANDLE;  // the sibling above the box before its list dropped
};

ComboBox* Cb(HWND hwnd) {
    return static_cast<ComboBox*>(WinQueryWindowPtr(hwnd, QWP_CONTROL));
}
bool IsDropDownList(HWND hwnd) {
    return (WindowStyle(hwnd) & CBS_DROPDOWNLIST) != 0;
}
bool IsSimple(HWND hwnd) {
    return (WindowStyle(hwnd) & (CBS_DROPDOWN | CBS_DROPDOWNLIST)) == 0;
}

LONG EntryHeight(HWND hwnd) {
    return QueryFontSize(hwnd, NULLHANDLE).cyChar + 6;
}
LONG ButtonWidth() {
    return WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
}

RECTL Rect(HWND hwnd) {
    RECTL rcl{};
    WinQueryWindowRect(hwnd, &rcl);
    return rcl;
}

RECTL EntryStrip(HWND hwnd) {
    RECTL rcl = Rect(hwnd);
    return RECTL{0, std::max<LONG>(0, rcl.yTop - EntryHeight(hwnd)), rcl.xRight, rcl.yTop};
}

RECTL ButtonRect(HWND hwnd) {
    RECTL s = EntryStrip(hwnd);
    return RECTL{std::max(s.xLeft, s.xRight - ButtonWidth()), s.yBottom, s.xRight, s.yTop};
}

std::string SelectedText(ComboBox* cb) {
    SHORT sel = static_cast<SHORT>(SHORT1FROMMR(
        WinSendMsg(cb->hwndList, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), MPVOID)));
    if (sel < 0) return std::string();
    LONG n = static_cast<SHORT>(SHORT1FROMMR(
        WinSendMsg(cb->hwndList, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(static_cast<USHORT>(sel)), MPVOID)));
    if (n < 0) return std::string();
    std::string t(static_cast<size_t>(n) + 1, '\0');
    WinSendMsg(cb->hwndList, LM_QUERYITEMTEXT,
               MPFROM2SHORT(static_cast<USHORT>(sel), static_cast<USHORT>(n + 1)), MPFROMP(t.data()));
    t.resize(static_cast<size_t>(n));
    return t;
}

// The selected row shown in the entry part. An entry field given a row's
// text holds it all selected, the cursor at its end, so that what the user
// types next replaces it rather than going in front of it.
void ShowSelection(HWND hwnd, ComboBox* cb) {
    if (cb->hwndEntry != NULLHANDLE) {
        std::string t = SelectedText(cb);
        WinSetWindowText(cb->hwndEntry, t.c_str());
        const USHORT end = static_cast<USHORT>(std::min<size_t>(t.size(), 0xFFFF));
        WinSendMsg(cb->hwndEntry, EM_SETSEL, MPFROM2SHORT(0, end), MPVOID);
    } else {
        RECTL s = EntryStrip(hwnd);
        WinInvalidateRect(hwnd, &s, FALSE);
    }
}

void Layout(HWND hwnd, ComboBox* cb) {
    RECTL rcl = Rect(hwnd);
    LONG eh = EntryHeight(hwnd);
    if (cb->hwndEntry != NULLHANDLE) {
        LONG w = IsSimple(hwnd) ? rcl.xRight : std::max<LONG>(0, rcl.xRight - ButtonWidth());
        WinSetWindowPos(cb->hwndEntry, HWND_TOP, 0, rcl.yTop - eh, w, eh, SWP_MOVE | SWP_SIZE);
    }
    WinSetWindowPos(cb->hwndList, HWND_TOP, 0, 0, rcl.xRight, std::max<LONG>(0, rcl.yTop - eh),
                    SWP_MOVE | SWP_SIZE);
}

// While its list is up the box takes its whole height; otherwise only its
// entry part, so that it neither covers nor cuts out the windows below it.
// The top edge stays where it is.
void SetHeight(HWND hwnd, ComboBox* cb, LONG cy) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    if (swp.cy == cy) return;
    cb->resizing = true;
    WinSetWindowPos(hwnd, NULLHANDLE, swp.x, swp.y + swp.cy - cy, swp.cx, cy, SWP_MOVE | SWP_SIZE);
    cb->resizing = false;
}

void ShowList(HWND hwnd, ComboBox* cb, bool show) {
    if (IsSimple(hwnd) || cb->dropped == show) return;
    if (show) {
        Notify(hwnd, CBN_SHOWLIST);
        cb->dropped = true;
        SetHeight(hwnd, cb, std::max(cb->fullCy, EntryHeight(hwnd)));
        Layout(hwnd, cb);
        // over its siblings while it is down; its place in the order comes back after
        cb->above = WinQueryWindow(hwnd, QW_PREV);
        WinSetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
        SHORT sel = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(
            cb->hwndList, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), MPVOID)));
        if (sel >= 0) WinSendMsg(cb->hwndList, LM_SETCURSOR, MPFROMSHORT(static_cast<USHORT>(sel)), MPVOID);
        WinShowWindow(cb->hwndList, TRUE);
    } else {
        cb->dropped = false;
        WinShowWindow(cb->hwndList, FALSE);
        HWND parent = WinQueryWindow(hwnd, QW_PARENT);
        RECTL rcl = Rect(hwnd);
        WinMapWindowPoints(hwnd, parent, reinterpret_cast<PPOINTL>(&rcl), 2);
        WinSetWindowPos(hwnd, cb->above ? cb->above : HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
        cb->above = NULLHANDLE;
        SetHeight(hwnd, cb, EntryHeight(hwnd));
        WinInvalidateRect(parent, &rcl, TRUE);
    }
    RECTL b = ButtonRect(hwnd);
    WinInvalidateRect(hwnd, &b, FALSE);
}

// A row is chosen: by a click on the dropped list (the row's text goes
// into the entry part) or by Enter. Enter takes what the entry field holds:
// the row the cursor moved to is already there unless the user typed over
// it since.
void Choose(HWND hwnd, ComboBox* cb, bool byClick) {
    ShowList(hwnd, cb, false);
    if (byClick || cb->hwndEntry == NULLHANDLE) ShowSelection(hwnd, cb);
    Notify(hwnd, CBN_ENTER);
}

// Moves the selection by a key while the list is closed.
// The list's own selection notice tells the owner (CBN_LBSELECT); nothing
// is chosen until Enter.
void StepSelection(ComboBox* cb, MPARAM mp1, MPARAM mp2) {
    SHORT before = static_cast<SHORT>(SHORT1FROMMR(
        WinSendMsg(cb->hwndList, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), MPVOID)));
    if (before >= 0) WinSendMsg(cb->hwndList, LM_SETCURSOR, MPFROMSHORT(static_cast<USHORT>(before)), MPVOID);
    WinSendMsg(cb->hwndList, WM_CHAR, mp1, mp2);
}

MRESULT Key(HWND hwnd, ComboBox* cb, MPARAM mp1, MPARAM mp2) {
    USHORT fs = SHORT1FROMMP(mp1);
    if (fs & KC_KEYUP) return MRFROMLONG(FALSE);
    USHORT vk = (fs & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
    if ((vk == VK_DOWN && (fs & KC_ALT)) || vk == VK_F4) {
        ShowList(hwnd, cb, !cb->dropped);
        return MRFROMLONG(TRUE);
    }
    if (cb->dropped) {
        switch (vk) {
            case VK_ENTER:
            case VK_NEWLINE: Choose(hwnd, cb, false); return MRFROMLONG(TRUE);
            case VK_ESC: ShowList(hwnd, cb, false); return MRFROMLONG(TRUE);
            case VK_UP:
            case VK_DOWN:
            case VK_PAGEUP:
            case VK_PAGEDOWN:
            case VK_HOME:
            case VK_END:
                if (fs & KC_ALT) return MRFROMLONG(FALSE);
                WinSendMsg(cb->hwndList, WM_CHAR, mp1, mp2);
                return MRFROMLONG(TRUE);
            default: break;
        }
    } else if (!IsSimple(hwnd) || vk != 0) {
        switch (vk) {
            case VK_ENTER:
            case VK_NEWLINE:
                // Enter with the list closed chooses the row shown; the key
                // goes on to the owner (a dialog's default button).
                if (!IsSimple(hwnd)) Notify(hwnd, CBN_ENTER);
                return MRFROMLONG(FALSE);
            case VK_UP:
            case VK_DOWN:
            case VK_HOME:
            case VK_END:
            case VK_PAGEUP:
            case VK_PAGEDOWN:
                if (fs & (KC_ALT | KC_CTRL)) return MRFROMLONG(FALSE);
                StepSelection(cb, mp1, mp2);
                return MRFROMLONG(TRUE);
            default: break;
        }
    }
    if (cb->hwndEntry == NULLHANDLE && (fs & KC_CHAR) && !(fs & (KC_ALT | KC_CTRL)) && vk == 0) {
        // a typed character selects the next row that begins with it
        char text[2] = {static_cast<char>(SHORT1FROMMP(mp2)), '\0'};
        SHORT sel = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(
            cb->hwndList, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), MPVOID)));
        SHORT hit = static_cast<SHORT>(
            SHORT1FROMMR(WinSendMsg(cb->hwndList, LM_SEARCHSTRING,
                                    MPFROM2SHORT(LSS_PREFIX, static_cast<USHORT>(sel)), MPFROMP(text))));
        if (hit >= 0 && hit != sel) {
            WinSendMsg(cb->hwndList, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(hit)), MPFROMSHORT(TRUE));
        }
        return MRFROMLONG(TRUE);
    }
    return MRFROMLONG(FALSE);
}

// The list's own procedure, wrapped: a click on a dropped list chooses.
MRESULT EXPENTRY ComboListProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    HWND combo = WinQueryWindow(hwnd, QW_PARENT);
    ComboBox* cb = Cb(combo);
    if (cb == nullptr || cb->listProc == nullptr) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    MRESULT r = cb->listProc(hwnd, msg, mp1, mp2);
    if (msg == WM_BUTTON1UP && cb->dropped) Choose(combo, cb, true);
    return r;
}

void Paint(HWND hwnd, ComboBox* cb) {
    RECTL upd{};
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &upd);
    RECTL strip = EntryStrip(hwnd);
    bool enabled = WinIsWindowEnabled(hwnd);
    if (cb->hwndEntry == NULLHANDLE) {
        RECTL field{strip.xLeft, strip.yBottom, ButtonRect(hwnd).xLeft, strip.yTop};
        WinFillRect(hps, &field, SYSCLR_ENTRYFIELD);
        DrawFrame3D(hps, field, true, 1);
        RECTL rt{field.xLeft + 3, field.yBottom + 2, field.xRight - 2, field.yTop - 2};
        std::string t = SelectedText(cb);
        bool hilite = cb->focus && !cb->dropped;
        if (hilite) WinFillRect(hps, &rt, SYSCLR_HILITEBACKGROUND);
        WinDrawText(hps, -1, t.c_str(), &rt,
                    hilite ? SYSCLR_HILITEFOREGROUND : (enabled ? SYSCLR_WINDOWTEXT : SYSCLR_BUTTONDARK),
                    hilite ? SYSCLR_HILITEBACKGROUND : SYSCLR_ENTRYFIELD, DT_LEFT | DT_VCENTER);
    }
    if (!IsSimple(hwnd)) {
        RECTL b = ButtonRect(hwnd);
        WinFillRect(hps, &b, SYSCLR_BUTTONMIDDLE);
        DrawFrame3D(hps, b, cb->dropped, 1);
        LONG cx = (b.xLeft + b.xRight) / 2, cy = (b.yBottom + b.yTop) / 2 + 2;
        GpiSetColor(hps, enabled ? SYSCLR_WINDOWTEXT : SYSCLR_BUTTONDARK);
        for (LONG i = 0; i < 4; ++i) {
            POINTL a{cx - 3 + i, cy - i}, c{cx + 3 - i, cy - i};
            GpiMove(hps, &a);
            GpiLine(hps, &c);
        }
        POINTL l1{cx - 3, cy - 6}, l2{cx + 3, cy - 6};
        GpiMove(hps, &l1);
        GpiLine(hps, &l2);
    }
    WinEndPaint(hps);
}

}  // namespace

MRESULT EXPENTRY ComboBoxWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    ComboBox* cb = Cb(hwnd);
    if (cb == nullptr && msg != WM_CREATE) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    if ((msg >= LM_QUERYITEMCOUNT && msg <= LM_INSERTMULTITEMS) ||
        (msg >= LM_SETITEMWIDTH && msg <= LM_SETCURSOR)) {
        MRESULT r = WinSendMsg(cb->hwndList, msg, mp1, mp2);
        if (msg == LM_SELECTITEM || msg == LM_DELETEALL || msg == LM_DELETEITEM || msg == LM_SETITEMTEXT)
            ShowSelection(hwnd, cb);
        return r;
    }
    switch (msg) {
        case WM_CREATE: {
            cb = new ComboBox;
            WinSetWindowPtr(hwnd, QWP_CONTROL, cb);
            ULONG listStyle = LS_COMBOLIST | (IsSimple(hwnd) ? WS_VISIBLE : 0);
            cb->hwndList = WinCreateWindow(hwnd, WC_LISTBOX, "", listStyle, 0, 0, 0, 0, hwnd, HWND_TOP,
                                           CBID_LIST, nullptr, nullptr);
            cb->listProc = WinSubclassWindow(cb->hwndList, ComboListProc);
            if (!IsDropDownList(hwnd)) {
                auto* cs = static_cast<PCREATESTRUCT>(PVOIDFROMMP(mp2));
                cb->hwndEntry = WinCreateWindow(hwnd, WC_ENTRYFIELD, cs && cs->pszText ? cs->pszText : "",
                                                WS_VISIBLE | ES_MARGIN | ES_AUTOSCROLL, 0, 0, 0, 0, hwnd,
                                                HWND_TOP, CBID_EDIT, nullptr, nullptr);
                WinSendMsg(cb->hwndEntry, EM_SETTEXTLIMIT, MPFROMSHORT(260), MPVOID);
            }
            auto* create = static_cast<PCREATESTRUCT>(PVOIDFROMMP(mp2));
            cb->fullCy = create ? create->cy : 0;
            Layout(hwnd, cb);
            if (!IsSimple(hwnd)) SetHeight(hwnd, cb, EntryHeight(hwnd));
            return MRFROMLONG(FALSE);
        }
        case WM_DESTROY:
            // The list is destroyed after this window and reaches its own
            // procedure only through this record: it gets that back first,
            // so that its WM_DESTROY frees what it holds.
            if (cb->hwndList && cb->listProc) WinSubclassWindow(cb->hwndList, cb->listProc);
            WinSetWindowPtr(hwnd, QWP_CONTROL, nullptr);
            delete cb;
            return MRFROMLONG(0);
        case WM_SIZE:
            if (!cb->resizing && !IsSimple(hwnd) &&
                static_cast<SHORT>(SHORT2FROMMP(mp2)) != EntryHeight(hwnd)) {
                // a size from the program: the whole height, dropped or not
                cb->fullCy = static_cast<SHORT>(SHORT2FROMMP(mp2));
                if (!cb->dropped) SetHeight(hwnd, cb, EntryHeight(hwnd));
            }
            Layout(hwnd, cb);
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return MRFROMLONG(0);
        case WM_PAINT: Paint(hwnd, cb); return MRFROMLONG(0);
        case WM_HITTEST: {
            if (cb->dropped || IsSimple(hwnd)) return MRFROMLONG(HT_NORMAL);
            SHORT y = static_cast<SHORT>(SHORT2FROMMP(mp1));
            RECTL s = EntryStrip(hwnd);
            if (y < s.yBottom) return reinterpret_cast<MRESULT>(static_cast<intptr_t>(HT_TRANSPARENT));
            return MRFROMLONG(HT_NORMAL);
        }
        case WM_ENABLE:
            if (cb->hwndEntry) WinEnableWindow(cb->hwndEntry, SHORT1FROMMP(mp1));
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_PRESPARAMCHANGED:
            Layout(hwnd, cb);
            WinInvalidateRect(hwnd, nullptr, TRUE);
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_SETWINDOWPARAMS:
        case WM_QUERYWINDOWPARAMS: {
            if (cb->hwndEntry != NULLHANDLE) return WinSendMsg(cb->hwndEntry, msg, mp1, mp2);
            if (msg == WM_SETWINDOWPARAMS) return MRFROMLONG(TRUE);
            auto* wp = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
            if (wp == nullptr) return MRFROMLONG(FALSE);
            std::string t = SelectedText(cb);
            if (wp->fsStatus & WPM_CCHTEXT) wp->cchText = static_cast<ULONG>(t.size());
            if ((wp->fsStatus & WPM_TEXT) && wp->pszText != nullptr) {
                ULONG n = std::min<ULONG>(static_cast<ULONG>(t.size()), wp->cchText);
                t.copy(wp->pszText, n);
                if (n < wp->cchText) wp->pszText[n] = '\0';
                wp->cchText = n;
            }
            return MRFROMLONG(TRUE);
        }
        case WM_SETFOCUS: {
            bool gained = SHORT1FROMMP(mp2) != 0;
            if (gained && cb->hwndEntry != NULLHANDLE) {
                WinSetFocus(HWND_DESKTOP, cb->hwndEntry);
                return MRFROMLONG(0);
            }
            cb->focus = gained;
            if (!gained) {
                HWND to = HWNDFROMMP(mp1);
                if (to != cb->hwndList && to != cb->hwndEntry) ShowList(hwnd, cb, false);
            }
            RECTL s = EntryStrip(hwnd);
            WinInvalidateRect(hwnd, &s, FALSE);
            return MRFROMLONG(0);
        }
        case WM_QUERYDLGCODE: return MRFROMLONG(cb->hwndEntry ? DLGC_ENTRYFIELD : DLGC_BUTTON);
        case CBM_SHOWLIST: ShowList(hwnd, cb, SHORT1FROMMP(mp1) != 0); return MRFROMLONG(TRUE);
        case CBM_ISLISTSHOWING: return MRFROMLONG(cb->dropped || IsSimple(hwnd));
        case CBM_HILITE: return MRFROMLONG(FALSE);
        case WM_CONTROL: {
            USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
            if (id == CBID_LIST) {
                if (code == LN_SELECT) {
                    ShowSelection(hwnd, cb);
                    Notify(hwnd, CBN_LBSELECT);
                } else if (code == LN_ENTER) {
                    Choose(hwnd, cb, true);  // a double click on a row
                } else if (code == LN_SCROLL) {
                    Notify(hwnd, CBN_LBSCROLL);
                }
            } else if (id == CBID_EDIT) {
                if (code == EN_CHANGE)
                    Notify(hwnd, CBN_EFCHANGE);
                else if (code == EN_KILLFOCUS) {
                    HWND to = WinQueryFocus(HWND_DESKTOP);
                    if (to != cb->hwndList && to != hwnd) ShowList(hwnd, cb, false);
                }
            }
            return MRFROMLONG(0);
        }
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK: {
            if (!WinIsWindowEnabled(hwnd)) return MRFROMLONG(TRUE);
            POINTL p{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
            RECTL b = ButtonRect(hwnd);
            RECTL s = EntryStrip(hwnd);
            bool inStrip = p.y >= s.yBottom;
            bool onButton = inStrip && p.x >= b.xLeft;
            if (cb->hwndEntry == NULLHANDLE) {
                if (!cb->focus) WinSetFocus(HWND_DESKTOP, hwnd);
                if (inStrip) ShowList(hwnd, cb, !cb->dropped);
            } else if (onButton) {
                WinSetFocus(HWND_DESKTOP, cb->hwndEntry);
                ShowList(hwnd, cb, !cb->dropped);
            }
            return MRFROMLONG(TRUE);
        }
        case WM_CHAR:
            if (Key(hwnd, cb, mp1, mp2) != nullptr) return MRFROMLONG(TRUE);
            return PassKeyToOwner(hwnd, mp1, mp2);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace controls
