// Dialogs from templates: the dialog window is a frame whose controls are
// created from a DLGTEMPLATE in dialog units; the dialog procedure is put in
// front of the frame's own procedure, which WinDefDlgProc calls for what it
// does not handle itself. WinDefDlgProc gives the dialog its keyboard:
// Tab and Backtab through the tab stops, the arrow keys inside a group,
// mnemonics, Enter for the default push button and Esc for WM_COMMAND
// DID_CANCEL; WM_COMMAND ends the dialog with the command's id.
//
// A dialog asked for on a thread other than the main thread is made and
// run on the main thread while the caller waits.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "pm/controls/controls_internal.h"
#include "pm/pm_internal.h"
#include "pm/resource.h"

namespace {

constexpr PCSZ kDefaultDialogFont = "8.Helv";

struct Dialog {
    PFNWP frameProc = nullptr;  // the frame's procedure, behind the dialog procedure
    PFNWP dlgProc = nullptr;
    ULONG result = DID_ERROR;
    bool dismissed = false;
    bool modal = false;
    HWND initialFocus = NULLHANDLE;
    bool procSetFocus = false;
    HWND disabled = NULLHANDLE;  // the frame the modal loop disabled
};

std::mutex& DialogLock() {
    static std::mutex m;
    return m;
}

std::map<HWND, Dialog>& Dialogs() {
    static std::map<HWND, Dialog> d;
    return d;
}

Dialog* Find(HWND hwnd) {
    std::lock_guard<std::mutex> g(DialogLock());
    auto it = Dialogs().find(hwnd);
    return it == Dialogs().end() ? nullptr : &it->second;
}

bool ClassIs(HWND hwnd, PCSZ cls) {
    char name[16] = {};
    WinQueryClassName(hwnd, sizeof name, name);
    return std::strcmp(name, cls) == 0;
}

ULONG DlgCode(HWND hwnd) {
    return LONGFROMMR(WinSendMsg(hwnd, WM_QUERYDLGCODE, MPVOID, MPVOID));
}

// The dialog's items in order (frame controls such as the menu bar left out).
std::vector<HWND> Items(HWND hwndDlg) {
    std::vector<HWND> items;
    for (HWND h = WinQueryWindow(hwndDlg, QW_TOP); h != NULLHANDLE; h = WinQueryWindow(h, QW_NEXT)) {
        USHORT id = WinQueryWindowUShort(h, QWS_ID);
        if (id >= 0x8000 && id != DID_ERROR) continue;  // FID_* frame controls
        if (ClassIs(h, WC_MENU)) continue;
        items.push_back(h);
    }
    return items;
}

// Visible and enabled by its own style (the dialog itself may still be hidden).
bool CanFocus(HWND h) {
    ULONG style = WinQueryWindowULong(h, QWL_STYLE);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The item of the dialog that holds hwnd (hwnd itself, or the control a
// child such as a combination box's entry field belongs to).
HWND ItemOf(HWND hwndDlg, HWND hwnd) {
    for (HWND h = hwnd; h != NULLHANDLE && h != HWND_DESKTOP; h = WinQueryWindow(h, QW_PARENT))
        if (WinQueryWindow(h, QW_PARENT) == hwndDlg) return h;
    return NULLHANDLE;
}

// The radio button of a group to take the focus: the checked one.
HWND GroupFocus(HWND item) {
    if (!(DlgCode(item) & DLGC_RADIOBUTTON)) return item;
    for (HWND h : controls::GroupOf(item))
        if ((DlgCode(h) & DLGC_RADIOBUTTON) && CanFocus(h) &&
            SHORT1FROMMR(WinSendMsg(h, BM_QUERYCHECK, MPVOID, MPVOID)))
            return h;
    return item;
}

void FocusItem(HWND item, bool selectText) {
    if (item == NULLHANDLE) return;
    WinSetFocus(HWND_DESKTOP, item);
    if (selectText && (DlgCode(item) & DLGC_ENTRYFIELD) && ClassIs(item, WC_ENTRYFIELD))
        WinSendMsg(item, EM_SETSEL, MPFROM2SHORT(0, 0x7FFF), MPVOID);
}

HWND DefaultButton(HWND hwndDlg) {
    for (HWND h : Items(hwndDlg))
        if ((DlgCode(h) & DLGC_DEFAULT) && CanFocus(h)) return h;
    return NULLHANDLE;
}

HWND FocusedItem(HWND hwndDlg) {
    return ItemOf(hwndDlg, WinQueryFocus(HWND_DESKTOP));
}

// A mnemonic: a button is pressed, a static text gives the focus to the
// item after it.
bool Mnemonic(HWND hwndDlg, char c) {
    std::vector<HWND> items = Items(hwndDlg);
    for (size_t i = 0; i < items.size(); ++i) {
        HWND h = items[i];
        if (!(WinQueryWindowULong(h, QWL_STYLE) & WS_VISIBLE)) continue;
        if (!WinSendMsg(h, WM_MATCHMNEMONIC, MPFROMSHORT(static_cast<UCHAR>(c)), MPVOID)) continue;
        ULONG code = DlgCode(h);
        if (code & DLGC_STATIC) {
            for (size_t k = i + 1; k < items.size(); ++k) {
                if (DlgCode(items[k]) & DLGC_STATIC) continue;
                if (CanFocus(items[k])) {
                    FocusItem(GroupFocus(items[k]), true);
                    return true;
                }
            }
            return true;
        }
        if (!CanFocus(h)) return true;
        if (code & DLGC_BUTTON) {
            if (!(WinQueryWindowULong(h, QWL_STYLE) & BS_NOPOINTERFOCUS)) WinSetFocus(HWND_DESKTOP, h);
            WinSendMsg(h, BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
        } else {
            FocusItem(h, true);
        }
        return true;
    }
    return false;
}

bool DialogKey(HWND hwndDlg, MPARAM mp1, MPARAM mp2) {
    USHORT fs = SHORT1FROMMP(mp1);
    if (fs & KC_KEYUP) return false;
    USHORT vk = (fs & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
    bool ctrl = fs & KC_CTRL, alt = fs & KC_ALT;
    HWND focus = FocusedItem(hwndDlg);
    switch (vk) {
        case VK_TAB:
        case VK_BACKTAB: {
            if (ctrl || alt) return false;
            bool back = vk == VK_BACKTAB || (fs & KC_SHIFT);
            HWND next = WinEnumDlgItem(hwndDlg, focus, back ? EDI_PREVTABITEM : EDI_NEXTTABITEM);
            if (next) FocusItem(GroupFocus(next), true);
            return true;
        }
        case VK_UP:
        case VK_LEFT:
        case VK_DOWN:
        case VK_RIGHT: {
            if (ctrl || alt || focus == NULLHANDLE) return false;
            bool back = vk == VK_UP || vk == VK_LEFT;
            HWND next = WinEnumDlgItem(hwndDlg, focus, back ? EDI_PREVGROUPITEM : EDI_NEXTGROUPITEM);
            if (next == NULLHANDLE || next == focus) return true;
            WinSetFocus(HWND_DESKTOP, next);
            ULONG style = WinQueryWindowULong(next, QWL_STYLE);
            if ((DlgCode(next) & DLGC_RADIOBUTTON) && (style & BS_PRIMARYSTYLES) == BS_AUTORADIOBUTTON &&
                !(style & BS_NOCURSORSELECT))
                WinSendMsg(next, BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
            return true;
        }
        case VK_ENTER:
        case VK_NEWLINE: {
            if (ctrl || alt) return false;
            HWND target = (focus && (DlgCode(focus) & DLGC_PUSHBUTTON)) ? focus : DefaultButton(hwndDlg);
            if (target) WinSendMsg(target, BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
            return true;
        }
        case VK_ESC:
            if (ctrl || alt) return false;
            WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
            return true;
        default: break;
    }
    if ((fs & KC_CHAR) || (alt && SHORT1FROMMP(mp2) != 0)) {
        USHORT ch = SHORT1FROMMP(mp2);
        if (ch > 0x20 && ch < 0x80 && !ctrl) return Mnemonic(hwndDlg, static_cast<char>(ch));
    }
    return false;
}

void PaintBackground(HWND hwndDlg) {
    RECTL rcl{};
    HPS hps = WinBeginPaint(hwndDlg, NULLHANDLE, &rcl);
    WinQueryWindowRect(hwndDlg, &rcl);
    WinFillRect(hps, &rcl, controls::BackColor(hwndDlg, SYSCLR_DIALOGBACKGROUND, false));
    WinEndPaint(hps);
}

MRESULT EXPENTRY PlainDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void UnitsOf(HPS hps, LONG* cx4, LONG* cy8) {
    FONTMETRICS fm{};
    if (GpiQueryFontMetrics(hps, sizeof fm, &fm) && fm.lAveCharWidth > 0) {
        *cx4 = fm.lAveCharWidth;
        *cy8 = fm.lMaxAscender + fm.lMaxDescender;
    } else {
        *cx4 = 6;
        *cy8 = 13;
    }
}

LONG Du(LONG v, LONG unit, LONG parts) {
    return (v * unit + (v >= 0 ? parts / 2 : -parts / 2)) / parts;
}

void SetPresParams(HWND h, PCSZ font, LONG fore, LONG back) {
    if (font)
        WinSetPresParam(h, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(font) + 1),
                        const_cast<char*>(font));
    if (fore != DLG_NOCOLOR) WinSetPresParam(h, PP_FOREGROUNDCOLORINDEX, sizeof fore, &fore);
    if (back != DLG_NOCOLOR) WinSetPresParam(h, PP_BACKGROUNDCOLORINDEX, sizeof back, &back);
}

// A group box lies round the controls it groups. Sibling windows above
// others cut them out of their drawing, so the boxes go to the bottom of
// the dialog's order, where every control shows over them; the group a box
// began passes to the control after it.
void LowerGroupBoxes(HWND frame) {
    std::vector<HWND> boxes;
    for (HWND h : Items(frame))
        if (ClassIs(h, WC_STATIC) && (WinQueryWindowULong(h, QWL_STYLE) & 0x000F) == SS_GROUPBOX)
            boxes.push_back(h);
    for (HWND box : boxes) {
        ULONG style = WinQueryWindowULong(box, QWL_STYLE);
        HWND next = WinQueryWindow(box, QW_NEXT);
        if ((style & WS_GROUP) && next != NULLHANDLE) WinSetWindowBits(next, QWL_STYLE, WS_GROUP, WS_GROUP);
        WinSetWindowPos(box, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
    }
}

HWND CreateDialog(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, const DLGTEMPLATE* t,
                  PVOID pCreateParams) {
    if (t == nullptr) return NULLHANDLE;
    if (hwndParent == NULLHANDLE) hwndParent = HWND_DESKTOP;
    if (pfnDlgProc == nullptr) pfnDlgProc = PlainDlgProc;
    PCSZ font = t->pszFont ? t->pszFont : kDefaultDialogFont;
    FRAMECDATA fcd{};
    fcd.cb = sizeof fcd;
    fcd.flCreateFlags = t->flCreate ? t->flCreate : (FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER);
    ULONG style =
        (t->flStyle & ~WS_VISIBLE) | ((fcd.flCreateFlags & FCF_SIZEBORDER) ? FS_SIZEBORDER : FS_DLGBORDER);
    HWND frame = WinCreateWindow(hwndParent, WC_FRAME, t->pszTitle ? t->pszTitle : "", style, 0, 0, 0, 0,
                                 hwndOwner, HWND_TOP, t->id, &fcd, nullptr);
    if (frame == NULLHANDLE) return NULLHANDLE;
    WinSetPresParam(frame, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(font) + 1),
                    const_cast<char*>(font));
    LONG ux = 6, uy = 13;
    {
        HPS hps = WinGetPS(frame);
        UnitsOf(hps, &ux, &uy);
        WinReleasePS(hps);
    }
    // the template gives the size of the client area; the frame is made round it
    RECTL client{0, 0, Du(t->cx, ux, 4), Du(t->cy, uy, 8)};
    RECTL outer = client;
    WinCalcFrameRect(frame, &outer, FALSE);
    LONG offX = client.xLeft - outer.xLeft, offY = client.yBottom - outer.yBottom;
    LONG cx = outer.xRight - outer.xLeft, cy = outer.yTop - outer.yBottom;
    LONG x = Du(t->x, ux, 4), y = Du(t->y, uy, 8);
    if (hwndOwner != NULLHANDLE && hwndOwner != HWND_DESKTOP && hwndParent == HWND_DESKTOP) {
        POINTL p{0, 0};
        WinMapWindowPoints(hwndOwner, HWND_DESKTOP, &p, 1);
        RECTL orc{};
        WinQueryWindowRect(hwndOwner, &orc);
        if (t->fsDlg & DLGF_CENTER) {
            x = p.x + (orc.xRight - cx) / 2;
            y = p.y + (orc.yTop - cy) / 2;
        } else {
            x += p.x;
            y += p.y;
        }
    } else if (t->fsDlg & DLGF_CENTER) {
        x = (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - cx) / 2;
        y = (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - cy) / 2;
    }
    if (hwndParent == HWND_DESKTOP) {
        LONG sx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
             sy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        if (sx > 0 && sy > 0) {
            x = std::clamp<LONG>(x, 0, std::max<LONG>(0, sx - cx));
            y = std::clamp<LONG>(y, 0, std::max<LONG>(0, sy - cy));
        }
    }
    WinSetWindowPos(frame, HWND_TOP, x, y, cx, cy, SWP_MOVE | SWP_SIZE);

    for (size_t i = 0; i < t->cItems; ++i) {
        const DLGTITEM& it = t->aItems[i];
        ULONG ws = it.flStyle;
        if (!(it.fsItem & DIF_HIDDEN)) ws |= WS_VISIBLE;
        if (it.fsItem & DIF_TABSTOP) ws |= WS_TABSTOP;
        if (it.fsItem & DIF_GROUP) ws |= WS_GROUP;
        if (it.fsItem & DIF_DISABLED) ws |= WS_DISABLED;
        LONG ix = offX + Du(it.x, ux, 4), iy = offY + Du(it.y, uy, 8);
        LONG icx = Du(it.cx, ux, 4), icy = Du(it.cy, uy, 8);
        HWND h =
            WinCreateWindow(frame, it.pszClass, it.pszText ? it.pszText : "", ws & ~WS_VISIBLE, ix, iy, icx,
                            icy, frame, HWND_BOTTOM, it.id, const_cast<void*>(it.pCtlData), nullptr);
        if (h == NULLHANDLE) continue;
        SetPresParams(h, it.pszFont, it.lForeColor, it.lBackColor);
        if (ws & WS_VISIBLE) WinShowWindow(h, TRUE);
    }
    LowerGroupBoxes(frame);
    WinSetDialogTemplateId(frame, t->id);
    {
        std::lock_guard<std::mutex> g(DialogLock());
        Dialog& d = Dialogs()[frame];
        d = Dialog{};
        d.dlgProc = pfnDlgProc;
    }
    PFNWP old = WinSubclassWindow(frame, pfnDlgProc);
    if (Dialog* d = Find(frame)) d->frameProc = old;

    HWND first = WinEnumDlgItem(frame, NULLHANDLE, EDI_FIRSTTABITEM);
    HWND focusBefore = WinQueryFocus(HWND_DESKTOP);
    MRESULT r = WinSendMsg(frame, WM_INITDLG, MPFROMHWND(first), pCreateParams);
    if (Dialog* d = Find(frame)) {
        d->initialFocus = first ? GroupFocus(first) : NULLHANDLE;
        HWND now = WinQueryFocus(HWND_DESKTOP);
        d->procSetFocus = r != nullptr || (now != focusBefore && ItemOf(frame, now) != NULLHANDLE);
    }
    if (!WinIsWindow(WinQueryAnchorBlock(frame), frame)) return NULLHANDLE;  // the dialog ended itself
    // a menu bar the dialog procedure loaded gets its place in the frame
    if (WinWindowFromID(frame, FID_MENU) != NULLHANDLE)
        WinSendMsg(frame, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID);
    return frame;
}

void ShowAndFocus(HWND hwndDlg) {
    Dialog* d = Find(hwndDlg);
    bool shown = WinIsWindowVisible(hwndDlg);
    WinShowWindow(hwndDlg, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, hwndDlg);
    if (d == nullptr) return;
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    bool inside = ItemOf(hwndDlg, focus) != NULLHANDLE;
    if (shown && inside) return;  // already up (WinLoadDlg, then WinProcessDlg)
    if (d->procSetFocus && inside) return;
    if (!d->procSetFocus || !inside) {
        if (d->initialFocus && CanFocus(d->initialFocus))
            FocusItem(d->initialFocus, false);
        else
            WinSetFocus(HWND_DESKTOP, hwndDlg);
    }
}

// The top-level frame that holds a window (what a modal dialog disables).
HWND TopFrameOf(HWND hwnd) {
    HWND h = hwnd;
    while (h != NULLHANDLE && h != HWND_DESKTOP) {
        HWND parent = WinQueryWindow(h, QW_PARENT);
        if (parent == HWND_DESKTOP || parent == NULLHANDLE || parent == HWND_OBJECT) return h;
        h = parent;
    }
    return NULLHANDLE;
}

// The dialogs whose modal loops run on the main thread, innermost last.
std::vector<HWND> g_modalLoops;  // main thread only

// Counts a modal loop for as long as it runs.
struct ModalLoop {
    explicit ModalLoop(HWND dlg) { g_modalLoops.push_back(dlg); }
    ~ModalLoop() { g_modalLoops.pop_back(); }
};

ULONG ProcessDialog(HWND hwndDlg) {
    Dialog* d = Find(hwndDlg);
    if (d == nullptr) return DID_ERROR;
    // A dialog procedure may end its dialog while it is being initialised
    // (WinDismissDlg inside WM_INITDLG): the dialog is then never shown and
    // the result is the one it gave.
    if (d->dismissed) {
        d->dismissed = false;
        return d->result;
    }
    ModalLoop counted(hwndDlg);
    d->modal = true;
    HWND owner = WinQueryWindow(hwndDlg, QW_OWNER);
    HWND disabled = TopFrameOf(owner);
    if (disabled == hwndDlg || !WinIsWindowEnabled(disabled)) disabled = NULLHANDLE;
    if (disabled) WinEnableWindow(disabled, FALSE);
    d->disabled = disabled;
    ShowAndFocus(hwndDlg);
    HAB hab = WinQueryAnchorBlock(hwndDlg);
    QMSG q{};
    bool quit = false;
    for (;;) {
        d = Find(hwndDlg);
        if (d == nullptr || d->dismissed) break;
        if (!WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) {
            quit = true;
            break;
        }
        WinDispatchMsg(hab, &q);
    }
    ULONG result = DID_ERROR;
    if ((d = Find(hwndDlg)) != nullptr) {
        result = d->result;
        d->modal = false;
        d->dismissed = false;  // a loaded dialog may be processed again
    }
    if (disabled) {
        WinEnableWindow(disabled, TRUE);
        if (WinIsWindow(hab, hwndDlg)) WinShowWindow(hwndDlg, FALSE);
        WinSetActiveWindow(HWND_DESKTOP, disabled);
    }
    if (quit)
        WinPostQueueMsg(WinQueryQueueInfo(hwndDlg) ? WinQueryQueueInfo(hwndDlg) : NULLHANDLE, WM_QUIT, MPVOID,
                        MPVOID);
    return result;
}

// Running a dialog call on the main thread for another thread.
struct MainThreadCall {
    HWND parent;
    HWND owner;
    PFNWP proc;
    const DLGTEMPLATE* tmpl;
    PVOID params;
    HWND hwnd;
    ULONG result;
    int what;  // 0 create, 1 process, 2 box
};

ULONG DialogBox(HWND parent, HWND owner, PFNWP proc, const DLGTEMPLATE* t, PVOID params) {
    if (t == nullptr) return DID_ERROR;
    DLGTEMPLATE hidden = *t;
    HWND dlg = CreateDialog(parent, owner, proc, &hidden, params);
    if (dlg == NULLHANDLE) return DID_ERROR;
    ULONG r = ProcessDialog(dlg);
    WinDestroyWindow(dlg);
    return r;
}

void RunCall(void* p) {
    auto* c = static_cast<MainThreadCall*>(p);
    switch (c->what) {
        case 0:
            c->hwnd = CreateDialog(c->parent, c->owner, c->proc, c->tmpl, c->params);
            if (c->hwnd && !(c->tmpl->fsDlg & DLGF_HIDDEN)) {
                const Dialog* d = Find(c->hwnd);
                if (!d || !d->dismissed) ShowAndFocus(c->hwnd);
            }
            break;
        case 1: c->result = ProcessDialog(c->hwnd); break;
        default: c->result = DialogBox(c->parent, c->owner, c->proc, c->tmpl, c->params); break;
    }
}

const DLGTEMPLATE* TemplateOf(ULONG id) {
    return static_cast<const DLGTEMPLATE*>(PlatformFindResource(RT_DIALOG, id));
}

}  // namespace

HWND WinCreateDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, const DLGTEMPLATE* pdlgt,
                  PVOID pCreateParams) {
    if (pdlgt == nullptr) return NULLHANDLE;
    MainThreadCall c{hwndParent, hwndOwner, pfnDlgProc, pdlgt, pCreateParams, NULLHANDLE, 0, 0};
    if (WinIsMainThread())
        RunCall(&c);
    else
        PmRunOnMainThread(RunCall, &c);
    return c.hwnd;
}

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE, ULONG idDlg,
                PVOID pCreateParams) {
    return WinCreateDlg(hwndParent, hwndOwner, pfnDlgProc, TemplateOf(idDlg), pCreateParams);
}

int PmModalDepth() {
    return static_cast<int>(g_modalLoops.size());
}

bool PmWakeEndedModalLoop() {
    if (g_modalLoops.empty()) return false;
    const HWND dlg = g_modalLoops.back();
    const Dialog* d = Find(dlg);
    if (d != nullptr && !d->dismissed) return false;
    // The loop sees its end once its next message has been handled.
    WinPostQueueMsg(MainQueue()->hmq, WM_NULL, MPVOID, MPVOID);
    return true;
}

ULONG WinProcessDlg(HWND hwndDlg) {
    MainThreadCall c{NULLHANDLE, NULLHANDLE, nullptr, nullptr, nullptr, hwndDlg, DID_ERROR, 1};
    if (WinIsMainThread())
        RunCall(&c);
    else
        PmRunOnMainThread(RunCall, &c);
    return c.result;
}

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE, ULONG idDlg,
                PVOID pCreateParams) {
    const DLGTEMPLATE* t = TemplateOf(idDlg);
    if (t == nullptr) return DID_ERROR;
    MainThreadCall c{hwndParent, hwndOwner, pfnDlgProc, t, pCreateParams, NULLHANDLE, DID_ERROR, 2};
    if (WinIsMainThread())
        RunCall(&c);
    else
        PmRunOnMainThread(RunCall, &c);
    return c.result;
}

BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult) {
    Dialog* d = Find(hwndDlg);
    if (d == nullptr) return FALSE;
    d->result = usResult;
    d->dismissed = true;
    // The window the modal loop disabled is enabled before the dialog
    // hides, so that the activation goes back to it and not to another
    // window first.
    if (d->modal && d->disabled && WinIsWindow(WinQueryAnchorBlock(hwndDlg), d->disabled))
        WinEnableWindow(d->disabled, TRUE);
    WinShowWindow(hwndDlg, FALSE);
    return TRUE;
}

MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Dialog* d = Find(hwndDlg);
    if (d == nullptr) return WinDefWindowProc(hwndDlg, msg, mp1, mp2);
    PFNWP frameProc = d->frameProc ? d->frameProc : WinDefWindowProc;
    switch (msg) {
        case WM_INITDLG: return MRFROMLONG(FALSE);
        case WM_COMMAND: WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1)); return MRFROMLONG(0);
        case WM_CLOSE:
            WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
            return MRFROMLONG(0);
        case WM_CHAR:
            if (DialogKey(hwndDlg, mp1, mp2)) return MRFROMLONG(TRUE);
            return frameProc(hwndDlg, msg, mp1, mp2);
        case WM_HELP: {
            // The Help button keeps the focus where it was: help for that
            // item, or for the dialog when the focus lies elsewhere.
            HWND focus = WinQueryFocus(HWND_DESKTOP);
            PmCallHelpHook(focus && WinIsChild(focus, hwndDlg) ? focus : hwndDlg);
            return MRFROMLONG(0);
        }
        case WM_PAINT: {
            // a background colour of the dialog's own; otherwise the frame paints
            LONG clr = 0;
            ULONG found = 0;
            if (WinQueryPresParam(hwndDlg, PP_BACKGROUNDCOLORINDEX, 0, &found, sizeof clr, &clr,
                                  QPF_NOINHERIT) != sizeof clr)
                return frameProc(hwndDlg, msg, mp1, mp2);
            PaintBackground(hwndDlg);
            return MRFROMLONG(0);
        }
        case WM_ERASEBACKGROUND: return MRFROMLONG(FALSE);
        case WM_DESTROY: {
            MRESULT r = frameProc(hwndDlg, msg, mp1, mp2);
            std::lock_guard<std::mutex> g(DialogLock());
            Dialogs().erase(hwndDlg);
            return r;
        }
        default: return frameProc(hwndDlg, msg, mp1, mp2);
    }
}

HWND WinEnumDlgItem(HWND hwndDlg, HWND hwnd, ULONG code) {
    std::vector<HWND> items = Items(hwndDlg);
    if (items.empty()) return NULLHANDLE;
    HWND item = hwnd ? ItemOf(hwndDlg, hwnd) : NULLHANDLE;
    auto tabStop = [](HWND h) { return (WinQueryWindowULong(h, QWL_STYLE) & WS_TABSTOP) && CanFocus(h); };
    LONG n = static_cast<LONG>(items.size());
    LONG at = -1;
    for (LONG i = 0; i < n; ++i)
        if (items[static_cast<size_t>(i)] == item) at = i;
    switch (code) {
        case EDI_FIRSTTABITEM:
            for (HWND h : items)
                if (tabStop(h)) return h;
            return NULLHANDLE;
        case EDI_LASTTABITEM:
            for (LONG i = n - 1; i >= 0; --i)
                if (tabStop(items[static_cast<size_t>(i)])) return items[static_cast<size_t>(i)];
            return NULLHANDLE;
        case EDI_NEXTTABITEM:
        case EDI_PREVTABITEM: {
            int step = code == EDI_NEXTTABITEM ? 1 : -1;
            // from inside a group, start at the group's tab stop so that a
            // group is one stop
            LONG i = at < 0 ? (step > 0 ? -1 : n) : at;
            for (LONG k = 0; k < n; ++k) {
                i = ((i + step) % n + n) % n;
                HWND h = items[static_cast<size_t>(i)];
                if (!tabStop(h)) continue;
                if (at >= 0) {
                    std::vector<HWND> group = controls::GroupOf(items[static_cast<size_t>(at)]);
                    if (std::find(group.begin(), group.end(), h) != group.end() && group.size() > 1 &&
                        (DlgCode(h) & DLGC_RADIOBUTTON))
                        continue;
                }
                return h;
            }
            return item;
        }
        case EDI_FIRSTGROUPITEM:
        case EDI_LASTGROUPITEM:
        case EDI_NEXTGROUPITEM:
        case EDI_PREVGROUPITEM: {
            if (item == NULLHANDLE) return NULLHANDLE;
            std::vector<HWND> group = controls::GroupOf(item);
            std::vector<HWND> usable;
            for (HWND h : group)
                if (CanFocus(h) && !(DlgCode(h) & DLGC_STATIC)) usable.push_back(h);
            if (usable.empty()) return item;
            if (code == EDI_FIRSTGROUPITEM) return usable.front();
            if (code == EDI_LASTGROUPITEM) return usable.back();
            auto it = std::find(usable.begin(), usable.end(), item);
            LONG k = it == usable.end() ? 0 : static_cast<LONG>(it - usable.begin());
            LONG m = static_cast<LONG>(usable.size());
            k = code == EDI_NEXTGROUPITEM ? (k + 1) % m : (k - 1 + m) % m;
            return usable[static_cast<size_t>(k)];
        }
        default: return NULLHANDLE;
    }
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText) {
    HWND h = WinWindowFromID(hwndDlg, idItem);
    return h ? WinSetWindowText(h, pszText) : FALSE;
}

ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer) {
    HWND h = WinWindowFromID(hwndDlg, idItem);
    if (h == NULLHANDLE) {
        if (pchBuffer && cchBufferMax > 0) pchBuffer[0] = '\0';
        return 0;
    }
    LONG n = WinQueryWindowText(h, cchBufferMax, pchBuffer);
    return n < 0 ? 0 : static_cast<ULONG>(n);
}

LONG WinQueryDlgItemTextLength(HWND hwndDlg, ULONG idItem) {
    HWND h = WinWindowFromID(hwndDlg, idItem);
    return h ? WinQueryWindowTextLength(h) : 0;
}

BOOL WinSetDlgItemShort(HWND hwndDlg, ULONG idItem, USHORT usValue, BOOL fSigned) {
    std::string t = fSigned ? std::to_string(static_cast<SHORT>(usValue)) : std::to_string(usValue);
    return WinSetDlgItemText(hwndDlg, idItem, t.c_str());
}

BOOL WinQueryDlgItemShort(HWND hwndDlg, ULONG idItem, PSHORT pResult, BOOL fSigned) {
    char buf[64] = {};
    WinQueryDlgItemText(hwndDlg, idItem, sizeof buf, buf);
    const char* p = buf;
    while (*p == ' ') ++p;
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    if (end == p) return FALSE;
    while (*end == ' ') ++end;
    if (*end != '\0') return FALSE;
    if (fSigned ? (v < -32768 || v > 32767) : (v < 0 || v > 65535)) return FALSE;
    if (pResult) *pResult = static_cast<SHORT>(v);
    return TRUE;
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
    HWND h = WinWindowFromID(hwndDlg, idItem);
    return h ? WinSendMsg(h, msg, mp1, mp2) : nullptr;
}

ULONG WinCheckButton(HWND hwndDlg, ULONG idItem, ULONG usCheckState) {
    return SHORT1FROMMR(WinSendDlgItemMsg(hwndDlg, idItem, BM_SETCHECK,
                                          MPFROMSHORT(static_cast<USHORT>(usCheckState)), MPVOID));
}

ULONG WinQueryButtonCheckstate(HWND hwndDlg, ULONG idItem) {
    return SHORT1FROMMR(WinSendDlgItemMsg(hwndDlg, idItem, BM_QUERYCHECK, MPVOID, MPVOID));
}

BOOL WinEnableControl(HWND hwndDlg, ULONG idItem, BOOL fEnable) {
    HWND h = WinWindowFromID(hwndDlg, idItem);
    return h ? WinEnableWindow(h, fEnable) : FALSE;
}

void PlatformDialogUnits(PCSZ pszFont, LONG* pcxUnit4, LONG* pcyUnit8) {
    HPS hps = WinGetPS(HWND_DESKTOP);
    GpiSetFontNameSize(hps, pszFont ? pszFont : kDefaultDialogFont);
    LONG cx = 6, cy = 13;
    UnitsOf(hps, &cx, &cy);
    WinReleasePS(hps);
    if (pcxUnit4) *pcxUnit4 = cx;
    if (pcyUnit8) *pcyUnit8 = cy;
}
