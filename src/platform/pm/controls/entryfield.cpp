// The entry field control (WC_ENTRYFIELD): one line of editable text with
// a cursor, a selection made with the mouse or with Shift, a text limit,
// cut, copy and paste, and read-only use. It keeps its own text (the window
// text calls reach it through WM_SETWINDOWPARAMS / WM_QUERYWINDOWPARAMS) and
// tells its owner EN_CHANGE, EN_SETFOCUS and EN_KILLFOCUS.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "pm/controls/controls_internal.h"

namespace controls {
namespace {

constexpr LONG kDefaultLimit = 32;
constexpr LONG kMargin = 3;

struct EntryField {
    std::string text;
    LONG limit = kDefaultLimit;
    LONG anchor = 0;  // selection: from anchor to cursor
    LONG cursor = 0;
    LONG first = 0;  // first byte shown at the left
    bool readOnly = false;
    bool changed = false;
    bool insert = true;
    bool focus = false;
    bool selecting = false;  // button 1 down
};

EntryField* Ef(HWND hwnd) {
    return static_cast<EntryField*>(WinQueryWindowPtr(hwnd, QWP_CONTROL));
}

LONG Len(const EntryField* ef) {
    return static_cast<LONG>(ef->text.size());
}
LONG SelMin(const EntryField* ef) {
    return std::min(ef->anchor, ef->cursor);
}
LONG SelMax(const EntryField* ef) {
    return std::max(ef->anchor, ef->cursor);
}

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

LONG PrevChar(const EntryField* ef, LONG i) {
    if (i <= 0) return 0;
    --i;
    while (i > 0 && IsContinuation(ef->text[static_cast<size_t>(i)])) --i;
    return i;
}

LONG NextChar(const EntryField* ef, LONG i) {
    if (i >= Len(ef)) return Len(ef);
    ++i;
    while (i < Len(ef) && IsContinuation(ef->text[static_cast<size_t>(i)])) ++i;
    return i;
}

std::string Shown(HWND hwnd, const EntryField* ef) {
    if (WindowStyle(hwnd) & ES_UNREADABLE) return std::string(ef->text.size(), '*');
    return ef->text;
}

RECTL TextArea(HWND hwnd) {
    RECTL rcl{};
    WinQueryWindowRect(hwnd, &rcl);
    LONG m = (WindowStyle(hwnd) & ES_MARGIN) ? kMargin : 1;
    return RECTL{rcl.xLeft + m, rcl.yBottom + 1, std::max(rcl.xLeft + m, rcl.xRight - m),
                 std::max(rcl.yBottom + 1, rcl.yTop - 1)};
}

// x offsets (from the first shown byte) of every byte boundary of the shown text.
std::vector<LONG> Offsets(HWND hwnd, HPS hps, const std::string& shown, LONG first) {
    LONG n = static_cast<LONG>(shown.size()) - first;
    std::vector<LONG> xs(static_cast<size_t>(n) + 1, 0);
    if (n <= 0) return xs;
    std::vector<POINTL> pts(static_cast<size_t>(n) + 1);
    bool own = hps == NULLHANDLE;
    if (own) hps = WinGetPS(hwnd);
    POINTL origin{0, 0};
    GpiMove(hps, &origin);
    if (GpiQueryCharStringPos(hps, 0, n, shown.data() + first, nullptr, pts.data())) {
        for (LONG i = 0; i <= n; ++i) xs[static_cast<size_t>(i)] = pts[static_cast<size_t>(i)].x - pts[0].x;
    } else {
        FontSize fs = QueryFontSize(hwnd, hps);
        for (LONG i = 0; i <= n; ++i) xs[static_cast<size_t>(i)] = i * fs.cxAveChar;
    }
    if (own) WinReleasePS(hps);
    return xs;
}

void PlaceCaret(HWND hwnd, EntryField* ef, bool create) {
    if (!ef->focus) return;
    RECTL area = TextArea(hwnd);
    std::vector<LONG> xs = Offsets(hwnd, NULLHANDLE, Shown(hwnd, ef), ef->first);
    LONG k = std::clamp<LONG>(ef->cursor - ef->first, 0, static_cast<LONG>(xs.size()) - 1);
    FontSize fs = QueryFontSize(hwnd, NULLHANDLE);
    LONG h = std::min<LONG>(fs.cyChar, area.yTop - area.yBottom);
    LONG y = area.yBottom + (area.yTop - area.yBottom - h) / 2;
    LONG x = area.xLeft + xs[static_cast<size_t>(k)];
    if (create) {
        WinCreateCursor(hwnd, x, y, 0, h, CURSOR_SOLID | CURSOR_FLASH, &area);
        WinShowCursor(hwnd, TRUE);
    } else {
        WinCreateCursor(hwnd, x, y, 0, 0, CURSOR_SETPOS, nullptr);
    }
}

// Scrolls so that the cursor is in view.
void ScrollToCursor(HWND hwnd, EntryField* ef) {
    if (ef->cursor < ef->first) {
        ef->first = ef->cursor;
        return;
    }
    RECTL area = TextArea(hwnd);
    LONG width = area.xRight - area.xLeft - 1;
    std::string shown = Shown(hwnd, ef);
    while (ef->first < ef->cursor) {
        std::vector<LONG> xs = Offsets(hwnd, NULLHANDLE, shown, ef->first);
        if (xs[static_cast<size_t>(ef->cursor - ef->first)] <= width) break;
        ef->first = NextChar(ef, ef->first);
    }
}

void Changed(HWND hwnd, EntryField* ef) {
    ef->changed = true;
    ScrollToCursor(hwnd, ef);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    PlaceCaret(hwnd, ef, false);
    Notify(hwnd, EN_CHANGE);
}

void Moved(HWND hwnd, EntryField* ef) {
    ScrollToCursor(hwnd, ef);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    PlaceCaret(hwnd, ef, false);
}

// Replaces the selection with text (cut to the limit); answers whether
// anything changed.
bool ReplaceSelection(EntryField* ef, const std::string& in) {
    LONG a = SelMin(ef), b = SelMax(ef);
    LONG room = ef->limit - (Len(ef) - (b - a));
    std::string t = in;
    if (static_cast<LONG>(t.size()) > room) t.resize(static_cast<size_t>(std::max<LONG>(0, room)));
    if (a == b && t.empty()) return false;
    ef->text.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), t);
    ef->cursor = ef->anchor = a + static_cast<LONG>(t.size());
    return true;
}

void SetText(HWND hwnd, EntryField* ef, const char* text) {
    std::string t = text ? text : "";
    if (static_cast<LONG>(t.size()) > ef->limit) t.resize(static_cast<size_t>(ef->limit));
    bool diff = t != ef->text;
    ef->text = t;
    ef->anchor = ef->cursor = 0;
    ef->first = 0;
    if (diff)
        Changed(hwnd, ef);
    else
        Moved(hwnd, ef);
}

LONG ByteAt(HWND hwnd, EntryField* ef, LONG x) {
    RECTL area = TextArea(hwnd);
    std::vector<LONG> xs = Offsets(hwnd, NULLHANDLE, Shown(hwnd, ef), ef->first);
    LONG rel = x - area.xLeft;
    LONG best = 0;
    for (size_t i = 0; i < xs.size(); ++i) {
        if (i > 0 && xs[i] - (xs[i] - xs[i - 1]) / 2 > rel) break;
        best = static_cast<LONG>(i);
    }
    LONG pos = ef->first + best;
    while (pos > 0 && pos < Len(ef) && IsContinuation(ef->text[static_cast<size_t>(pos)])) --pos;
    return pos;
}

void Paint(HWND hwnd, EntryField* ef) {
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    RECTL rcl{};
    WinQueryWindowRect(hwnd, &rcl);
    bool enabled = WinIsWindowEnabled(hwnd);
    LONG bg = BackColor(hwnd, SYSCLR_ENTRYFIELD, false);
    LONG fg = ForeColor(hwnd, SYSCLR_WINDOWTEXT, false);
    WinFillRect(hps, &rcl, bg);
    if (WindowStyle(hwnd) & ES_MARGIN) DrawFrame3D(hps, rcl, true, 1);
    RECTL area = TextArea(hwnd);
    std::string shown = Shown(hwnd, ef);
    std::vector<LONG> xs = Offsets(hwnd, hps, shown, ef->first);
    GpiIntersectClipRectangle(hps, &area);
    RECTL rt = area;
    ULONG align = DT_LEFT;
    ULONG style = WindowStyle(hwnd);
    if (!(style & ES_AUTOSCROLL) || Len(ef) == 0) {
        if (style & ES_CENTER) align = DT_CENTER;
        if (style & ES_RIGHT) align = DT_RIGHT;
    }
    const char* p = shown.c_str() + ef->first;
    LONG n = static_cast<LONG>(shown.size()) - ef->first;
    WinDrawText(hps, n, p, &rt, enabled ? fg : SYSCLR_BUTTONDARK, bg, align | DT_VCENTER);
    LONG a = std::max(SelMin(ef), ef->first), b = SelMax(ef);
    if (ef->focus && b > a && align == DT_LEFT) {
        RECTL sel{area.xLeft + xs[static_cast<size_t>(a - ef->first)], area.yBottom,
                  area.xLeft + xs[static_cast<size_t>(std::min<LONG>(b - ef->first, n))], area.yTop};
        WinDrawText(hps, b - a, shown.c_str() + a, &sel, SYSCLR_HILITEFOREGROUND, SYSCLR_HILITEBACKGROUND,
                    DT_LEFT | DT_VCENTER | DT_ERASERECT);
    }
    WinEndPaint(hps);
}

void Copy(HWND hwnd, EntryField* ef) {
    if (SelMax(ef) == SelMin(ef) || (WindowStyle(hwnd) & ES_UNREADABLE)) return;
    ClipboardSetText(
        WinQueryAnchorBlock(hwnd),
        ef->text.substr(static_cast<size_t>(SelMin(ef)), static_cast<size_t>(SelMax(ef) - SelMin(ef))));
}

void Paste(HWND hwnd, EntryField* ef) {
    if (ef->readOnly) return;
    std::string t = ClipboardText(WinQueryAnchorBlock(hwnd));
    size_t nl = t.find_first_of("\r\n");
    if (nl != std::string::npos) t.resize(nl);
    if (ReplaceSelection(ef, t)) Changed(hwnd, ef);
}

void Clear(HWND hwnd, EntryField* ef) {
    if (ef->readOnly) return;
    if (ReplaceSelection(ef, std::string())) Changed(hwnd, ef);
}

bool Key(HWND hwnd, EntryField* ef, MPARAM mp1, MPARAM mp2) {
    USHORT fs = SHORT1FROMMP(mp1);
    if (fs & KC_KEYUP) return false;
    bool shift = fs & KC_SHIFT, ctrl = fs & KC_CTRL, alt = fs & KC_ALT;
    if (fs & KC_VIRTUALKEY) {
        USHORT vk = SHORT2FROMMP(mp2);
        LONG to = -1;
        switch (vk) {
            case VK_LEFT: to = ctrl ? 0 : PrevChar(ef, ef->cursor); break;
            case VK_RIGHT: to = ctrl ? Len(ef) : NextChar(ef, ef->cursor); break;
            case VK_HOME: to = 0; break;
            case VK_END: to = Len(ef); break;
            case VK_BACKSPACE:
                if (ef->readOnly) return true;
                if (SelMin(ef) == SelMax(ef)) ef->anchor = PrevChar(ef, ef->cursor);
                Clear(hwnd, ef);
                return true;
            case VK_DELETE:
                if (shift) {
                    Copy(hwnd, ef);
                    Clear(hwnd, ef);
                    return true;
                }
                if (ef->readOnly) return true;
                if (SelMin(ef) == SelMax(ef)) ef->cursor = NextChar(ef, ef->cursor);
                Clear(hwnd, ef);
                return true;
            case VK_INSERT:
                if (ctrl)
                    Copy(hwnd, ef);
                else if (shift)
                    Paste(hwnd, ef);
                else
                    ef->insert = !ef->insert;
                return true;
            default: break;
        }
        if (to >= 0 && !alt) {
            ef->cursor = to;
            if (!shift) ef->anchor = to;
            Moved(hwnd, ef);
            return true;
        }
        if (vk != VK_SPACE) return false;
    }
    if (!(fs & KC_CHAR) || alt) return false;
    USHORT ch = SHORT1FROMMP(mp2);
    if (ctrl) {
        switch (ch | 0x20) {
            case 'c': Copy(hwnd, ef); return true;
            case 'x':
                Copy(hwnd, ef);
                Clear(hwnd, ef);
                return true;
            case 'v': Paste(hwnd, ef); return true;
            case 'a':
                ef->anchor = 0;
                ef->cursor = Len(ef);
                Moved(hwnd, ef);
                return true;
            default: return false;
        }
    }
    if (ch < 0x20 || ch == 0x7F) return false;
    if (ef->readOnly) return true;
    const std::string bytes = TypedText(ch);
    if (!ef->insert && SelMin(ef) == SelMax(ef) && ef->cursor < Len(ef))
        ef->cursor = NextChar(ef, ef->cursor);
    if (ReplaceSelection(ef, bytes))
        Changed(hwnd, ef);
    else
        WinAlarm(HWND_DESKTOP, WA_WARNING);
    return true;
}

}  // namespace

MRESULT EXPENTRY EntryFieldWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    EntryField* ef = Ef(hwnd);
    if (ef == nullptr && msg != WM_CREATE) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
        case WM_CREATE: {
            ef = new EntryField;
            WinSetWindowPtr(hwnd, QWP_CONTROL, ef);
            auto* data = static_cast<const ENTRYFDATA*>(PVOIDFROMMP(mp1));
            if (data != nullptr && data->cchEditLimit > 0) ef->limit = data->cchEditLimit;
            ef->readOnly = (WindowStyle(hwnd) & ES_READONLY) != 0;
            auto* cs = static_cast<PCREATESTRUCT>(PVOIDFROMMP(mp2));
            if (cs != nullptr && cs->pszText != nullptr) {
                ef->text = cs->pszText;
                if (Len(ef) > ef->limit) ef->limit = Len(ef);
            }
            return MRFROMLONG(FALSE);
        }
        case WM_DESTROY:
            WinSetWindowPtr(hwnd, QWP_CONTROL, nullptr);
            delete ef;
            return MRFROMLONG(0);
        case WM_PAINT: Paint(hwnd, ef); return MRFROMLONG(0);
        case WM_ENABLE:
        case WM_PRESPARAMCHANGED:
        case WM_SIZE: WinInvalidateRect(hwnd, nullptr, FALSE); return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_SETWINDOWPARAMS: {
            auto* wp = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
            if (wp == nullptr) return MRFROMLONG(FALSE);
            if (wp->fsStatus & WPM_TEXT) SetText(hwnd, ef, wp->pszText);
            return MRFROMLONG(TRUE);
        }
        case WM_QUERYWINDOWPARAMS: {
            auto* wp = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
            if (wp == nullptr) return MRFROMLONG(FALSE);
            if (wp->fsStatus & WPM_CCHTEXT) wp->cchText = static_cast<ULONG>(Len(ef));
            if ((wp->fsStatus & WPM_TEXT) && wp->pszText != nullptr) {
                ULONG n = std::min<ULONG>(static_cast<ULONG>(Len(ef)), wp->cchText);
                std::memcpy(wp->pszText, ef->text.data(), n);
                if (n < wp->cchText) wp->pszText[n] = '\0';
                wp->cchText = n;
            }
            return MRFROMLONG(TRUE);
        }
        case WM_SETFOCUS:
            ef->focus = SHORT1FROMMP(mp2) != 0;
            if (ef->focus) {
                PlaceCaret(hwnd, ef, true);
            } else {
                WinDestroyCursor(hwnd);
                ef->selecting = false;
            }
            WinInvalidateRect(hwnd, nullptr, FALSE);
            Notify(hwnd, ef->focus ? EN_SETFOCUS : EN_KILLFOCUS);
            return MRFROMLONG(0);
        case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_ENTRYFIELD);
        case EM_SETSEL: {
            LONG a = SHORT1FROMMP(mp1), b = SHORT2FROMMP(mp1);
            ef->anchor = std::clamp<LONG>(a, 0, Len(ef));
            ef->cursor = std::clamp<LONG>(b, 0, Len(ef));
            Moved(hwnd, ef);
            return MRFROMLONG(TRUE);
        }
        case EM_QUERYSEL:
            return MRFROM2SHORT(static_cast<USHORT>(SelMin(ef)), static_cast<USHORT>(SelMax(ef)));
        case EM_SETTEXTLIMIT: {
            LONG limit = SHORT1FROMMP(mp1);
            ef->limit = limit;
            if (Len(ef) > limit) {
                ef->text.resize(static_cast<size_t>(limit));
                ef->anchor = std::min(ef->anchor, limit);
                ef->cursor = std::min(ef->cursor, limit);
                if (ef->first > limit) ef->first = 0;
                Changed(hwnd, ef);
            }
            return MRFROMLONG(TRUE);
        }
        case EM_QUERYCHANGED: {
            bool c = ef->changed;
            ef->changed = false;
            return MRFROMLONG(c);
        }
        case EM_CUT:
            Copy(hwnd, ef);
            Clear(hwnd, ef);
            return MRFROMLONG(TRUE);
        case EM_COPY: Copy(hwnd, ef); return MRFROMLONG(TRUE);
        case EM_PASTE: Paste(hwnd, ef); return MRFROMLONG(TRUE);
        case EM_CLEAR: Clear(hwnd, ef); return MRFROMLONG(TRUE);
        case EM_QUERYREADONLY: return MRFROMLONG(ef->readOnly);
        case EM_SETREADONLY: {
            bool old = ef->readOnly;
            ef->readOnly = SHORT1FROMMP(mp1) != 0;
            return MRFROMLONG(old);
        }
        case EM_QUERYFIRSTCHAR: return MRFROMSHORT(static_cast<USHORT>(ef->first));
        case EM_SETFIRSTCHAR:
            ef->first = std::clamp<LONG>(SHORT1FROMMP(mp1), 0, Len(ef));
            WinInvalidateRect(hwnd, nullptr, FALSE);
            PlaceCaret(hwnd, ef, false);
            return MRFROMLONG(TRUE);
        case EM_SETINSERTMODE: {
            bool old = ef->insert;
            ef->insert = SHORT1FROMMP(mp1) != 0;
            return MRFROMLONG(old);
        }
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK: {
            if (!ef->focus) WinSetFocus(HWND_DESKTOP, hwnd);
            LONG pos = ByteAt(hwnd, ef, static_cast<SHORT>(SHORT1FROMMP(mp1)));
            if (msg == WM_BUTTON1DBLCLK) {
                ef->anchor = 0;
                ef->cursor = Len(ef);
            } else {
                ef->cursor = pos;
                if (!(SHORT2FROMMP(mp2) & KC_SHIFT)) ef->anchor = pos;
                ef->selecting = true;
                WinSetCapture(HWND_DESKTOP, hwnd);
            }
            Moved(hwnd, ef);
            return MRFROMLONG(TRUE);
        }
        case WM_MOUSEMOVE:
            if (ef->selecting) {
                LONG pos = ByteAt(hwnd, ef, static_cast<SHORT>(SHORT1FROMMP(mp1)));
                if (pos != ef->cursor) {
                    ef->cursor = pos;
                    Moved(hwnd, ef);
                }
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_BUTTON1UP:
            if (ef->selecting) {
                ef->selecting = false;
                if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
            }
            return MRFROMLONG(TRUE);
        case WM_CHAR:
            if (Key(hwnd, ef, mp1, mp2)) return MRFROMLONG(TRUE);
            return PassKeyToOwner(hwnd, mp1, mp2);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace controls
