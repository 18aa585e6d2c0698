// Menus (WC_MENU): the menu bar of a frame (MS_ACTIONBAR, id FID_MENU) and
// its pull-down menus, loaded from MENUTEMPLATE resources.
//
// A pull-down is a WC_MENU window of its own, a hidden child of the frame
// (so that it can lie over the client below the bar) owned by the menu that
// holds its item. While the user works in the menus ("menu mode") the bar
// has the mouse captured and the keyboard focus, and gives the focus back
// when the mode ends. A chosen item posts WM_COMMAND (MIS_SYSCOMMAND:
// WM_SYSCOMMAND, MIS_HELP: WM_HELP) with the item id to the bar's owner.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "pm/controls/controls_internal.h"
#include "pm/resource.h"

namespace controls {
namespace {

struct MenuItem {
    USHORT id = 0;
    std::string text;
    USHORT style = MIS_TEXT;
    USHORT attr = 0;
    HWND sub = NULLHANDLE;
    LHANDLE handle = 0;
    RECTL rcl{};  // where the item lies in its menu (laid out on demand)
};

struct Menu {
    HWND hwnd = NULLHANDLE;
    std::vector<MenuItem> items;
    LONG selected = -1;  // highlighted item
    bool bar = false;
    // menu mode (bar only)
    bool active = false;
    HWND openSub = NULLHANDLE;  // the pull-down shown
    HWND focusBefore = NULLHANDLE;
    bool layoutValid = false;
    LONG layoutWidth = 0;
};

Menu* Mn(HWND hwnd) {
    return static_cast<Menu*>(WinQueryWindowPtr(hwnd, QWP_CONTROL));
}

bool IsMenuWindow(HWND hwnd) {
    if (hwnd == NULLHANDLE) return false;
    char cls[16] = {};
    WinQueryClassName(hwnd, sizeof cls, cls);
    return std::strcmp(cls, WC_MENU) == 0;
}

bool Selectable(const MenuItem& it) {
    return !(it.style & (MIS_SEPARATOR | MIS_STATIC | MIS_BREAKSEPARATOR | MIS_BUTTONSEPARATOR));
}

// Text before and after the tab.
std::string LeftPart(const std::string& t) {
    return t.substr(0, t.find('\t'));
}
std::string RightPart(const std::string& t) {
    size_t tab = t.find('\t');
    return tab == std::string::npos ? std::string() : t.substr(tab + 1);
}

LONG TextWidth(HPS hps, const std::string& t) {
    if (t.empty()) return 0;
    RECTL r{0, 0, 10000, 100};
    WinDrawText(hps, static_cast<LONG>(t.size()), t.c_str(), &r, 0, 0,
                DT_LEFT | DT_TOP | DT_MNEMONIC | DT_QUERYEXTENT);
    return r.xRight - r.xLeft;
}

// Finds an item by id, in submenus too when asked; answers its menu.
bool FindItem(HWND hwnd, USHORT id, bool deep, HWND* owner, size_t* index) {
    Menu* m = Mn(hwnd);
    if (m == nullptr) return false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        if (m->items[i].id == id) {
            *owner = hwnd;
            *index = i;
            return true;
        }
    }
    if (!deep) return false;
    for (const MenuItem& it : m->items)
        if (it.sub && FindItem(it.sub, id, true, owner, index)) return true;
    return false;
}

HWND BarOf(HWND hwnd) {
    HWND h = hwnd;
    for (int depth = 0; depth < 16 && h != NULLHANDLE; ++depth) {
        Menu* m = Mn(h);
        if (m == nullptr) return NULLHANDLE;
        if (m->bar) return h;
        HWND owner = WindowOwner(h);
        if (!IsMenuWindow(owner)) return h;  // a pop-up of its own
        h = owner;
    }
    return h;
}

void Layout(HWND hwnd, Menu* m, LONG width) {
    HPS hps = WinGetPS(hwnd);
    FontSize fs = QueryFontSize(hwnd, hps);
    LONG pad = fs.cxAveChar;
    LONG rowH = fs.cyChar + 4;
    if (m->bar) {
        RECTL win{};
        WinQueryWindowRect(hwnd, &win);
        if (width <= 0) width = win.xRight;
        LONG x = 0, row = 0;
        for (MenuItem& it : m->items) {
            LONG w = (it.style & MIS_SEPARATOR) ? pad : TextWidth(hps, LeftPart(it.text)) + 2 * pad;
            if (x > 0 && x + w > width) {
                x = 0;
                ++row;
            }
            it.rcl = RECTL{x, -(row + 1) * rowH, x + w, -row * rowH};  // from the top, fixed up below
            x += w;
        }
        LONG height = (row + 1) * rowH;
        LONG top = std::max<LONG>(win.yTop, height);
        for (MenuItem& it : m->items) {
            it.rcl.yBottom += top;
            it.rcl.yTop += top;
        }
        m->layoutWidth = width;
    } else {
        LONG left = 0, right = 0;
        for (const MenuItem& it : m->items) {
            left = std::max(left, TextWidth(hps, LeftPart(it.text)));
            right = std::max(right, TextWidth(hps, RightPart(it.text)));
        }
        LONG check = fs.cxAveChar * 2 + 4;
        LONG w = check + left + (right > 0 ? 3 * pad + right : 0) + 2 * pad;
        LONG total = 0;
        for (const MenuItem& it : m->items) total += (it.style & MIS_SEPARATOR) ? 6 : rowH;
        LONG y = total + 2;
        for (MenuItem& it : m->items) {
            LONG h = (it.style & MIS_SEPARATOR) ? 6 : rowH;
            it.rcl = RECTL{2, y - h, w + 2, y};
            y -= h;
        }
        m->layoutWidth = w + 4;
    }
    WinReleasePS(hps);
    m->layoutValid = true;
}

SIZEL PulldownSize(HWND hwnd, Menu* m) {
    Layout(hwnd, m, 0);
    LONG h = 4;
    for (const MenuItem& it : m->items) h += it.rcl.yTop - it.rcl.yBottom;
    return SIZEL{m->layoutWidth, h};
}

LONG BarHeight(HWND hwnd, Menu* m, LONG width) {
    HPS hps = WinGetPS(hwnd);
    FontSize fs = QueryFontSize(hwnd, hps);
    WinReleasePS(hps);
    LONG rowH = fs.cyChar + 4;
    Layout(hwnd, m, width);
    LONG rows = 1;
    if (!m->items.empty()) {
        LONG lowest = 0;
        for (const MenuItem& it : m->items) lowest = std::min(lowest, it.rcl.yBottom - it.rcl.yTop);
        LONG top = m->items.front().rcl.yTop;
        for (const MenuItem& it : m->items) rows = std::max(rows, (top - it.rcl.yBottom + rowH - 1) / rowH);
    }
    return rows * rowH + 1;
}

void Invalidate(HWND hwnd, Menu* m) {
    m->layoutValid = false;
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void DrawCheck(HPS hps, const RECTL& r, LONG color) {
    LONG cy = (r.yBottom + r.yTop) / 2;
    LONG cx = r.xLeft + 4;
    GpiSetColor(hps, color);
    for (LONG t = 0; t < 2; ++t) {
        POINTL a{cx, cy + t}, b{cx + 3, cy - 3 + t}, c{cx + 9, cy + 3 + t};
        GpiMove(hps, &a);
        GpiLine(hps, &b);
        GpiLine(hps, &c);
    }
}

void Paint(HWND hwnd, Menu* m) {
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    RECTL rcl{};
    WinQueryWindowRect(hwnd, &rcl);
    if (!m->layoutValid || (m->bar && m->layoutWidth != rcl.xRight)) Layout(hwnd, m, m->bar ? rcl.xRight : 0);
    WinFillRect(hps, &rcl, SYSCLR_MENU);
    FontSize fs = QueryFontSize(hwnd, hps);
    LONG pad = fs.cxAveChar;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        RECTL r = it.rcl;
        if (it.style & MIS_SEPARATOR) {
            if (!m->bar) {
                LONG y = (r.yBottom + r.yTop) / 2;
                RECTL dark{r.xLeft + 2, y, r.xRight - 2, y + 1}, light{r.xLeft + 2, y - 1, r.xRight - 2, y};
                WinFillRect(hps, &dark, SYSCLR_BUTTONDARK);
                WinFillRect(hps, &light, SYSCLR_BUTTONLIGHT);
            }
            continue;
        }
        bool sel = static_cast<LONG>(i) == m->selected;
        bool disabled = (it.attr & MIA_DISABLED) != 0;
        LONG bg = sel ? SYSCLR_MENUHILITEBGND : SYSCLR_MENU;
        // A disabled item under the cursor keeps a greyed look that the
        // highlight does not swallow: the menu's own grey on the highlight.
        LONG fg = disabled ? (sel ? SYSCLR_MENU : SYSCLR_MENUDISABLEDTEXT)
                  : sel    ? SYSCLR_MENUHILITE
                           : SYSCLR_MENUTEXT;
        if (sel) WinFillRect(hps, &r, bg);
        std::string left = LeftPart(it.text), right = RightPart(it.text);
        if (m->bar) {
            RECTL t{r.xLeft + pad, r.yBottom, r.xRight, r.yTop};
            WinDrawText(hps, -1, left.c_str(), &t, fg, bg, DT_LEFT | DT_VCENTER | DT_MNEMONIC);
        } else {
            LONG check = fs.cxAveChar * 2 + 4;
            if (it.attr & MIA_CHECKED) DrawCheck(hps, r, fg);
            RECTL t{r.xLeft + check, r.yBottom, r.xRight - pad, r.yTop};
            WinDrawText(hps, -1, left.c_str(), &t, fg, bg, DT_LEFT | DT_VCENTER | DT_MNEMONIC);
            if (!right.empty()) WinDrawText(hps, -1, right.c_str(), &t, fg, bg, DT_RIGHT | DT_VCENTER);
            if (it.sub) {
                LONG cy = (r.yBottom + r.yTop) / 2, x = r.xRight - pad;
                GpiSetColor(hps, fg);
                for (LONG k = 0; k < 4; ++k) {
                    POINTL a{x - 4 + k, cy - 3 + k}, b{x - 4 + k, cy + 3 - k};
                    GpiMove(hps, &a);
                    GpiLine(hps, &b);
                }
            }
        }
    }
    if (!m->bar) DrawFrame3D(hps, rcl, false, 1);
    WinEndPaint(hps);
}

void Select(HWND hwnd, Menu* m, LONG index) {
    if (index == m->selected) return;
    m->selected = index;
    WinInvalidateRect(hwnd, nullptr, FALSE);
    if (index >= 0 && index < static_cast<LONG>(m->items.size())) {
        HWND bar = BarOf(hwnd);
        HWND owner = bar ? WindowOwner(bar) : NULLHANDLE;
        if (owner)
            WinSendMsg(owner, WM_MENUSELECT, MPFROM2SHORT(m->items[static_cast<size_t>(index)].id, FALSE),
                       MPFROMHWND(hwnd));
    }
}

LONG ItemAt(Menu* m, LONG x, LONG y) {
    for (size_t i = 0; i < m->items.size(); ++i) {
        const RECTL& r = m->items[i].rcl;
        if (x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop) return static_cast<LONG>(i);
    }
    return -1;
}

LONG NextSelectable(Menu* m, LONG from, int step) {
    LONG n = static_cast<LONG>(m->items.size());
    if (n == 0) return -1;
    LONG i = from;
    for (LONG k = 0; k < n; ++k) {
        i = ((i + step) % n + n) % n;
        if (Selectable(m->items[static_cast<size_t>(i)])) return i;
    }
    return -1;
}

void HidePulldown(HWND hwndSub) {
    Menu* s = Mn(hwndSub);
    if (s == nullptr) return;
    for (const MenuItem& it : s->items)
        if (it.sub && WinIsWindowVisible(it.sub)) HidePulldown(it.sub);
    s->selected = -1;
    WinShowWindow(hwndSub, FALSE);
}

void CopyFont(HWND from, HWND to) {
    char font[64] = {};
    ULONG found = 0;
    if (WinQueryPresParam(from, PP_FONTNAMESIZE, 0, &found, sizeof font, font, 0) > 0)
        WinSetPresParam(to, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(font) + 1), font);
}

// Shows the pull-down of bar item `index` below it (or of a pull-down
// item beside it).
void ShowPulldown(HWND hwndMenu, Menu* m, LONG index) {
    const MenuItem& it = m->items[static_cast<size_t>(index)];
    if (!it.sub) return;
    HWND bar = BarOf(hwndMenu);
    HWND owner = bar ? WindowOwner(bar) : NULLHANDLE;
    if (owner) WinSendMsg(owner, WM_INITMENU, MPFROMSHORT(it.id), MPFROMHWND(it.sub));
    Menu* s = Mn(it.sub);
    if (s == nullptr) return;
    CopyFont(bar ? bar : hwndMenu, it.sub);
    SIZEL size = PulldownSize(it.sub, s);
    HWND parent = WinQueryWindow(it.sub, QW_PARENT);
    POINTL at = m->bar ? POINTL{it.rcl.xLeft, it.rcl.yBottom} : POINTL{it.rcl.xRight - 2, it.rcl.yTop};
    WinMapWindowPoints(hwndMenu, parent, &at, 1);
    RECTL pr{};
    WinQueryWindowRect(parent, &pr);
    LONG x = std::max<LONG>(0, std::min(at.x, pr.xRight - size.cx));
    LONG y = std::max<LONG>(0, at.y - size.cy);
    s->selected = -1;
    WinSetWindowPos(it.sub, HWND_TOP, x, y, size.cx, size.cy, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
    WinUpdateWindow(it.sub);
}

void EndMenuMode(HWND bar, Menu* m) {
    if (!m->active) return;
    m->active = false;
    for (const MenuItem& it : m->items)
        if (it.sub) HidePulldown(it.sub);
    m->openSub = NULLHANDLE;
    Select(bar, m, -1);
    if (WinQueryCapture(HWND_DESKTOP) == bar) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    HWND back = m->focusBefore;
    m->focusBefore = NULLHANDLE;
    if (WinQueryFocus(HWND_DESKTOP) == bar && back != NULLHANDLE &&
        WinIsWindow(WinQueryAnchorBlock(bar), back))
        WinSetFocus(HWND_DESKTOP, back);
    HWND owner = WindowOwner(bar);
    if (owner) WinSendMsg(owner, WM_MENUEND, MPFROMSHORT(WindowId(bar)), MPFROMHWND(bar));
}

void StartMenuMode(HWND bar, Menu* m) {
    if (m->active) return;
    m->active = true;
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    m->focusBefore = focus != bar ? focus : NULLHANDLE;
    WinSetFocus(HWND_DESKTOP, bar);
    WinSetCapture(HWND_DESKTOP, bar);
    HWND owner = WindowOwner(bar);
    if (owner) WinSendMsg(owner, WM_INITMENU, MPFROMSHORT(WindowId(bar)), MPFROMHWND(bar));
}

// Opens bar item `index`: selected, its pull-down shown.
void OpenBarItem(HWND bar, Menu* m, LONG index, bool showSub) {
    if (m->openSub && (index < 0 || m->items[static_cast<size_t>(index)].sub != m->openSub)) {
        HidePulldown(m->openSub);
        m->openSub = NULLHANDLE;
    }
    Select(bar, m, index);
    if (index >= 0 && showSub && m->items[static_cast<size_t>(index)].sub && !m->openSub) {
        ShowPulldown(bar, m, index);
        m->openSub = m->items[static_cast<size_t>(index)].sub;
    }
}

// The deepest menu shown: where the keyboard works.
HWND ActiveMenu(HWND bar, Menu* m) {
    HWND h = m->openSub ? m->openSub : bar;
    for (int depth = 0; depth < 8; ++depth) {
        Menu* s = Mn(h);
        if (s == nullptr) break;
        HWND next = NULLHANDLE;
        for (const MenuItem& it : s->items)
            if (it.sub && WinIsWindowVisible(it.sub)) next = it.sub;
        if (next == NULLHANDLE) break;
        h = next;
    }
    return h;
}

void Choose(HWND hwndMenu, LONG index) {
    Menu* m = Mn(hwndMenu);
    if (m == nullptr || index < 0 || index >= static_cast<LONG>(m->items.size())) return;
    MenuItem it = m->items[static_cast<size_t>(index)];
    if (!Selectable(it)) return;
    if (it.attr & MIA_DISABLED) return;  // a disabled item cannot be chosen
    if (it.sub) {
        HWND bar = BarOf(hwndMenu);
        if (bar == hwndMenu)
            OpenBarItem(bar, m, index, true);
        else
            ShowPulldown(hwndMenu, m, index);
        if (Menu* s = Mn(it.sub)) Select(it.sub, s, NextSelectable(s, -1, 1));
        return;
    }
    HWND bar = BarOf(hwndMenu);
    Menu* b = Mn(bar);
    if (b != nullptr) EndMenuMode(bar, b);
    HWND owner = WindowOwner(bar);
    if (owner == NULLHANDLE) return;
    ULONG msg = (it.style & MIS_SYSCOMMAND) ? WM_SYSCOMMAND : (it.style & MIS_HELP) ? WM_HELP : WM_COMMAND;
    WinPostMsg(owner, msg, MPFROMSHORT(it.id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
}

LONG MnemonicItem(Menu* m, char c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (size_t i = 0; i < m->items.size(); ++i)
        if (Selectable(m->items[i]) && MnemonicOf(m->items[i].text.c_str()) == c) return static_cast<LONG>(i);
    return -1;
}

bool Key(HWND bar, Menu* m, MPARAM mp1, MPARAM mp2) {
    USHORT fs = SHORT1FROMMP(mp1);
    if (fs & KC_KEYUP) {
        // a lone Alt ends the menu mode it may have started
        return true;
    }
    HWND act = ActiveMenu(bar, m);
    Menu* a = Mn(act);
    bool inBar = act == bar;
    if (fs & KC_VIRTUALKEY) {
        switch (SHORT2FROMMP(mp2)) {
            case VK_ESC:
                if (inBar || act == m->openSub) {
                    if (!inBar) {
                        LONG sel = m->selected;
                        OpenBarItem(bar, m, -1, false);
                        Select(bar, m, sel);
                    } else {
                        EndMenuMode(bar, m);
                    }
                } else {
                    HidePulldown(act);
                }
                return true;
            case VK_F10:
            case VK_ALT:
            case VK_ALTGRAF: EndMenuMode(bar, m); return true;
            case VK_LEFT:
            case VK_RIGHT: {
                int step = SHORT2FROMMP(mp2) == VK_LEFT ? -1 : 1;
                bool open = m->openSub != NULLHANDLE;
                LONG next = NextSelectable(m, m->selected, step);
                OpenBarItem(bar, m, next, open);
                if (open && m->openSub)
                    if (Menu* s = Mn(m->openSub)) Select(m->openSub, s, NextSelectable(s, -1, 1));
                return true;
            }
            case VK_UP:
            case VK_DOWN: {
                int step = SHORT2FROMMP(mp2) == VK_UP ? -1 : 1;
                if (inBar) {
                    if (m->selected >= 0) Choose(bar, m->selected);
                } else if (a) {
                    Select(act, a, NextSelectable(a, a->selected, step));
                }
                return true;
            }
            case VK_ENTER:
            case VK_NEWLINE:
                if (a && a->selected >= 0) Choose(act, a->selected);
                return true;
            default: break;
        }
    }
    if ((fs & KC_CHAR) && a) {
        char c = static_cast<char>(SHORT1FROMMP(mp2));
        LONG i = MnemonicItem(a, c);
        if (i >= 0) {
            Select(act, a, i);
            Choose(act, i);
        }
        return true;
    }
    return true;
}

void Build(HWND hwnd, Menu* m, const MENUTEMPLATE* mt, HWND frame);

HWND CreateSubmenu(HWND owner, HWND frame, const MTITEM& t) {
    HWND parent = frame != NULLHANDLE ? frame : WinQueryWindow(owner, QW_PARENT);
    HWND sub = WinCreateWindow(parent, WC_MENU, "", 0, 0, 0, 0, 0, owner, HWND_TOP, t.id, nullptr, nullptr);
    if (Menu* s = Mn(sub)) Build(sub, s, t.pSubmenu, frame);
    return sub;
}

void Build(HWND hwnd, Menu* m, const MENUTEMPLATE* mt, HWND frame) {
    if (mt == nullptr) return;
    for (size_t i = 0; i < mt->cItems; ++i) {
        const MTITEM& t = mt->aItems[i];
        MenuItem it;
        it.id = t.id;
        it.text = t.pszText ? t.pszText : "";
        it.style = t.afStyle ? t.afStyle : MIS_TEXT;
        it.attr = t.afAttribute;
        if (t.pSubmenu) {
            it.style |= MIS_SUBMENU;
            it.sub = CreateSubmenu(hwnd, frame, t);
        }
        m->items.push_back(std::move(it));
    }
}

// Where a point of the bar's coordinates lies: which menu, which item.
bool HitAnyMenu(HWND bar, Menu* m, POINTL ptBar, HWND* where, LONG* index) {
    std::vector<HWND> menus;
    for (HWND h = ActiveMenu(bar, m); h != NULLHANDLE; h = WindowOwner(h)) {
        menus.push_back(h);
        if (h == bar) break;
        if (!IsMenuWindow(WindowOwner(h))) break;
    }
    for (HWND h : menus) {
        POINTL p = ptBar;
        if (h != bar) WinMapWindowPoints(bar, h, &p, 1);
        RECTL r{};
        WinQueryWindowRect(h, &r);
        if (p.x >= r.xLeft && p.x < r.xRight && p.y >= r.yBottom && p.y < r.yTop) {
            Menu* s = Mn(h);
            if (!s->layoutValid) Layout(h, s, 0);
            *where = h;
            *index = ItemAt(s, p.x, p.y);
            return true;
        }
    }
    return false;
}

void MouseDown(HWND bar, Menu* m, POINTL p) {
    HWND where = NULLHANDLE;
    LONG index = -1;
    if (!m->active) {
        LONG i = ItemAt(m, p.x, p.y);
        if (i < 0) return;
        StartMenuMode(bar, m);
        OpenBarItem(bar, m, i, true);
        return;
    }
    if (!HitAnyMenu(bar, m, p, &where, &index)) {
        EndMenuMode(bar, m);
        return;
    }
    if (where == bar) {
        if (index >= 0 && index == m->selected && m->openSub)
            EndMenuMode(bar, m);
        else if (index >= 0)
            OpenBarItem(bar, m, index, true);
    }
}

void MouseMove(HWND bar, Menu* m, POINTL p) {
    if (!m->active) return;
    HWND where = NULLHANDLE;
    LONG index = -1;
    if (!HitAnyMenu(bar, m, p, &where, &index)) return;
    Menu* s = Mn(where);
    if (where == bar) {
        if (index >= 0 && index != m->selected) OpenBarItem(bar, m, index, m->openSub != NULLHANDLE || true);
    } else if (s) {
        Select(where, s, index >= 0 && Selectable(s->items[static_cast<size_t>(index)]) ? index : -1);
        if (index >= 0 && s->items[static_cast<size_t>(index)].sub &&
            !WinIsWindowVisible(s->items[static_cast<size_t>(index)].sub))
            ShowPulldown(where, s, index);
    }
}

void MouseUp(HWND bar, Menu* m, POINTL p) {
    if (!m->active) return;
    HWND where = NULLHANDLE;
    LONG index = -1;
    if (!HitAnyMenu(bar, m, p, &where, &index)) return;
    if (where != bar && index >= 0) {
        Menu* s = Mn(where);
        if (s && !s->items[static_cast<size_t>(index)].sub) Choose(where, index);
    }
}

}  // namespace

MRESULT EXPENTRY MenuWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Menu* m = Mn(hwnd);
    if (m == nullptr && msg != WM_CREATE) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
        case WM_CREATE: {
            m = new Menu;
            m->hwnd = hwnd;
            m->bar = (WindowStyle(hwnd) & MS_ACTIONBAR) != 0;
            WinSetWindowPtr(hwnd, QWP_CONTROL, m);
            auto* mt = static_cast<const MENUTEMPLATE*>(PVOIDFROMMP(mp1));
            HWND parent = WinQueryWindow(hwnd, QW_PARENT);
            if (mt) Build(hwnd, m, mt, parent);
            return MRFROMLONG(FALSE);
        }
        case WM_DESTROY: {
            if (m->active) EndMenuMode(hwnd, m);
            std::vector<HWND> subs;
            for (const MenuItem& it : m->items)
                if (it.sub) subs.push_back(it.sub);
            WinSetWindowPtr(hwnd, QWP_CONTROL, nullptr);
            delete m;
            for (HWND s : subs) WinDestroyWindow(s);
            return MRFROMLONG(0);
        }
        case WM_PAINT: Paint(hwnd, m); return MRFROMLONG(0);
        case WM_SIZE: Invalidate(hwnd, m); return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_PRESPARAMCHANGED:
            Invalidate(hwnd, m);
            // A frame's menu bar is as high as its font needs: a new font has
            // the frame lay out its controls again, the bar's height asked anew.
            if (m->bar && LONGFROMMP(mp1) == PP_FONTNAMESIZE &&
                WinQueryWindowUShort(hwnd, QWS_ID) == FID_MENU)
                WinSendMsg(WinQueryWindow(hwnd, QW_PARENT), WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), nullptr);
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_QUERYMENUBARHEIGHT:
            return MRFROMLONG(static_cast<ULONG>(BarHeight(hwnd, m, static_cast<LONG>(LONGFROMMP(mp1)))));
        case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_MENU);

        case MM_QUERYITEMCOUNT: return MRFROMLONG(static_cast<ULONG>(m->items.size()));
        case MM_QUERYITEMATTR:
        case MM_SETITEMATTR:
        case MM_QUERYITEM:
        case MM_SETITEM:
        case MM_DELETEITEM:
        case MM_REMOVEITEM:
        case MM_ITEMPOSITIONFROMID:
        case MM_ISITEMVALID:
        case MM_SELECTITEM:
        case MM_QUERYITEMRECT:
        case MM_SETITEMHANDLE: {
            USHORT id = SHORT1FROMMP(mp1);
            bool deep = SHORT2FROMMP(mp1) != 0;
            if (msg == MM_SETITEMHANDLE) deep = false;
            HWND owner = NULLHANDLE;
            size_t index = 0;
            if (!FindItem(hwnd, id, deep, &owner, &index)) {
                if (msg == MM_ITEMPOSITIONFROMID) return MRFROMSHORT(static_cast<USHORT>(MIT_NONE));
                if (msg == MM_DELETEITEM || msg == MM_REMOVEITEM)
                    return MRFROMSHORT(static_cast<USHORT>(m->items.size()));
                return MRFROMLONG(FALSE);
            }
            Menu* om = Mn(owner);
            MenuItem& it = om->items[index];
            switch (msg) {
                case MM_QUERYITEMATTR: return MRFROMSHORT(static_cast<USHORT>(it.attr & SHORT1FROMMP(mp2)));
                case MM_SETITEMATTR: {
                    USHORT mask = SHORT1FROMMP(mp2), data = SHORT2FROMMP(mp2);
                    USHORT attr = static_cast<USHORT>((it.attr & ~mask) | (data & mask));
                    if (attr != it.attr) {
                        it.attr = attr;
                        WinInvalidateRect(owner, nullptr, FALSE);
                    }
                    return MRFROMLONG(TRUE);
                }
                case MM_QUERYITEM: {
                    auto* mi = static_cast<PMENUITEM>(PVOIDFROMMP(mp2));
                    if (mi == nullptr) return MRFROMLONG(FALSE);
                    mi->iPosition = static_cast<SHORT>(index);
                    mi->afStyle = it.style;
                    mi->afAttribute = it.attr;
                    mi->id = it.id;
                    mi->hwndSubMenu = it.sub;
                    mi->hItem = it.handle;
                    return MRFROMLONG(TRUE);
                }
                case MM_SETITEM: {
                    auto* mi = static_cast<PMENUITEM>(PVOIDFROMMP(mp2));
                    if (mi == nullptr) return MRFROMLONG(FALSE);
                    it.style = mi->afStyle;
                    it.attr = mi->afAttribute;
                    it.sub = mi->hwndSubMenu;
                    it.handle = mi->hItem;
                    Invalidate(owner, om);
                    return MRFROMLONG(TRUE);
                }
                case MM_DELETEITEM:
                case MM_REMOVEITEM: {
                    HWND sub = it.sub;
                    om->items.erase(om->items.begin() + static_cast<long>(index));
                    if (om->selected >= static_cast<LONG>(om->items.size())) om->selected = -1;
                    if (msg == MM_DELETEITEM && sub) WinDestroyWindow(sub);
                    Invalidate(owner, om);
                    return MRFROMSHORT(static_cast<USHORT>(om->items.size()));
                }
                case MM_ITEMPOSITIONFROMID: return MRFROMSHORT(static_cast<USHORT>(index));
                case MM_ISITEMVALID: return MRFROMLONG(!(it.attr & MIA_DISABLED));
                case MM_SELECTITEM:
                    Select(owner, om, static_cast<LONG>(index));
                    if (SHORT2FROMMP(mp2)) Choose(owner, static_cast<LONG>(index));
                    return MRFROMLONG(TRUE);
                case MM_QUERYITEMRECT: {
                    auto* r = static_cast<PRECTL>(PVOIDFROMMP(mp2));
                    if (!om->layoutValid) Layout(owner, om, 0);
                    if (r) *r = it.rcl;
                    return MRFROMLONG(TRUE);
                }
                case MM_SETITEMHANDLE: it.handle = reinterpret_cast<LHANDLE>(mp2); return MRFROMLONG(TRUE);
                default: return MRFROMLONG(FALSE);
            }
        }
        case MM_INSERTITEM: {
            auto* mi = static_cast<PMENUITEM>(PVOIDFROMMP(mp1));
            if (mi == nullptr) return MRFROMSHORT(static_cast<USHORT>(MIT_ERROR));
            MenuItem it;
            it.id = mi->id;
            it.style = mi->afStyle ? mi->afStyle : MIS_TEXT;
            it.attr = mi->afAttribute;
            it.sub = mi->hwndSubMenu;
            it.handle = mi->hItem;
            const char* text = static_cast<const char*>(PVOIDFROMMP(mp2));
            it.text = text ? text : "";
            LONG pos = mi->iPosition;
            if (pos < 0 || pos > static_cast<LONG>(m->items.size())) pos = static_cast<LONG>(m->items.size());
            m->items.insert(m->items.begin() + pos, std::move(it));
            Invalidate(hwnd, m);
            return MRFROMSHORT(static_cast<USHORT>(pos));
        }
        case MM_ITEMIDFROMPOSITION: {
            LONG pos = static_cast<SHORT>(SHORT1FROMMP(mp1));
            if (pos < 0 || pos >= static_cast<LONG>(m->items.size()))
                return MRFROMSHORT(static_cast<USHORT>(MIT_ERROR));
            return MRFROMSHORT(m->items[static_cast<size_t>(pos)].id);
        }
        case MM_QUERYITEMTEXT:
        case MM_QUERYITEMTEXTLENGTH:
        case MM_SETITEMTEXT: {
            USHORT id = SHORT1FROMMP(mp1);
            HWND owner = NULLHANDLE;
            size_t index = 0;
            if (!FindItem(hwnd, id, true, &owner, &index)) return MRFROMLONG(0);
            MenuItem& it = Mn(owner)->items[index];
            if (msg == MM_QUERYITEMTEXTLENGTH) return MRFROMSHORT(static_cast<USHORT>(it.text.size()));
            if (msg == MM_SETITEMTEXT) {
                const char* t = static_cast<const char*>(PVOIDFROMMP(mp2));
                it.text = t ? t : "";
                Invalidate(owner, Mn(owner));
                return MRFROMLONG(TRUE);
            }
            LONG cch = SHORT2FROMMP(mp1);
            char* buf = static_cast<char*>(PVOIDFROMMP(mp2));
            if (buf == nullptr || cch <= 0) return MRFROMLONG(0);
            size_t n = std::min(it.text.size(), static_cast<size_t>(cch - 1));
            std::memcpy(buf, it.text.data(), n);
            buf[n] = '\0';
            return MRFROMSHORT(static_cast<USHORT>(n));
        }
        case MM_QUERYSELITEMID:
            if (m->selected < 0) return MRFROMSHORT(static_cast<USHORT>(MIT_NONE));
            return MRFROMSHORT(m->items[static_cast<size_t>(m->selected)].id);
        case MM_STARTMENUMODE:
            if (!m->bar) return MRFROMLONG(FALSE);
            StartMenuMode(hwnd, m);
            if (m->selected < 0) OpenBarItem(hwnd, m, NextSelectable(m, -1, 1), SHORT1FROMMP(mp1) != 0);
            return MRFROMLONG(TRUE);
        case MM_ENDMENUMODE:
            if (m->bar)
                EndMenuMode(hwnd, m);
            else
                HidePulldown(hwnd);
            return MRFROMLONG(TRUE);
        case WM_SYSCOMMAND:
            if (SHORT1FROMMP(mp1) == SC_APPMENU && m->bar) {
                if (m->active)
                    EndMenuMode(hwnd, m);
                else {
                    StartMenuMode(hwnd, m);
                    OpenBarItem(hwnd, m, NextSelectable(m, -1, 1), false);
                }
                return MRFROMLONG(0);
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_SETFOCUS:
            if (!SHORT1FROMMP(mp2) && m->active) {
                // focus taken elsewhere (another window clicked): the mode ends
                m->focusBefore = NULLHANDLE;
                EndMenuMode(hwnd, m);
            }
            return MRFROMLONG(0);
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK:
        case WM_BUTTON2DOWN:
            if (!m->bar) return MRFROMLONG(TRUE);
            MouseDown(hwnd, m,
                      POINTL{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))});
            return MRFROMLONG(TRUE);
        case WM_MOUSEMOVE:
            if (m->bar)
                MouseMove(
                    hwnd, m,
                    POINTL{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))});
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_BUTTON1UP:
            if (m->bar)
                MouseUp(hwnd, m,
                        POINTL{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))});
            return MRFROMLONG(TRUE);
        case WM_CHAR:
            if (m->bar && m->active) return MRFROMLONG(Key(hwnd, m, mp1, mp2));
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Opens bar item with the mnemonic c of a frame's menu bar (Alt+letter);
// answers whether one matched.
bool MenuBarMnemonic(HWND bar, char c) {
    Menu* m = Mn(bar);
    if (m == nullptr || !m->bar) return false;
    LONG i = MnemonicItem(m, c);
    if (i < 0) return false;
    StartMenuMode(bar, m);
    OpenBarItem(bar, m, i, true);
    if (m->openSub)
        if (Menu* s = Mn(m->openSub)) Select(m->openSub, s, NextSelectable(s, -1, 1));
    if (!m->items[static_cast<size_t>(i)].sub) Choose(bar, i);
    return true;
}

}  // namespace controls

HWND WinCreateMenu(HWND hwndParent, const MENUTEMPLATE* pmt) {
    return WinCreateWindow(hwndParent, WC_MENU, "", 0, 0, 0, 0, 0, hwndParent, HWND_TOP, pmt ? pmt->id : 0,
                           const_cast<MENUTEMPLATE*>(pmt), nullptr);
}

HWND WinLoadMenu(HWND hwndFrame, HMODULE, ULONG idMenu) {
    auto* mt = static_cast<const MENUTEMPLATE*>(PlatformFindResource(RT_MENU, idMenu));
    if (mt == nullptr) return NULLHANDLE;
    if (hwndFrame == NULLHANDLE || hwndFrame == HWND_OBJECT || hwndFrame == HWND_DESKTOP)
        return WinCreateWindow(HWND_OBJECT, WC_MENU, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, idMenu,
                               const_cast<MENUTEMPLATE*>(mt), nullptr);
    return WinCreateWindow(hwndFrame, WC_MENU, "", WS_VISIBLE | MS_ACTIONBAR, 0, 0, 0, 0, hwndFrame, HWND_TOP,
                           FID_MENU, const_cast<MENUTEMPLATE*>(mt), nullptr);
}
