// Help instances and the help window: one panel at a time, its links, an
// index of every panel, and a way back.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dos/dos_host.h"
#include "help/help.h"
#include "help/help_library.h"
#include "pm/resource.h"
#include "session/session_args.h"

namespace help {

namespace {

constexpr PCSZ kInstanceClass = "#HelpInstance";
constexpr PCSZ kClientClass = "#HelpClient";
constexpr USHORT kIndexPanel = 0;  // the generated index is shown as panel 0
// Help on using help belongs to the help manager, not to a library: every
// instance carries it under an id no library panel uses.
constexpr USHORT kUsingHelpPanel = 0xFFFE;
constexpr LONG kMargin = 8;
constexpr USHORT kScrollBarId = 1;

// One laid-out word of a panel: where it stands and where it leads.
struct Word {
    std::string text;
    USHORT link;
    LONG x, line;
    LONG cx;
};

// A link as it stands on one line: its words and the blanks between them,
// underlined, highlighted and clicked as one piece. `run` numbers the
// links of the panel (a link broken over two lines has two pieces).
struct LinkPiece {
    int run;
    USHORT link;
    LONG x, line;
    LONG cx;
};

struct Instance {
    Library library;
    const HELPTABLE* table = nullptr;
    std::string title;
    std::vector<HWND> associated;
    HWND frame = NULLHANDLE;
    HWND client = NULLHANDLE;
    USHORT panel = 0;  // on show; kIndexPanel for the index
    bool showing = false;
    std::vector<USHORT> back;       // panels to go back to
    std::vector<Word> words;        // layout of the panel on show
    std::vector<LinkPiece> pieces;  // its links, in reading order
    LONG lines = 0;
    LONG topLine = 0;
    LONG lineCy = 1;    // the height of a line of text
    LONG ascender = 0;  // and where its base line lies in it
    LONG descender = 0;
    LONG pageLines = 1;  // the lines the window shows
    int focusLink = -1;  // the run of the selected link
    HWND scroll = NULLHANDLE;
};

std::map<HWND, std::unique_ptr<Instance>>& Instances() {
    static std::map<HWND, std::unique_ptr<Instance>> m;
    return m;
}

Instance* Find(HWND h) {
    auto it = Instances().find(h);
    return it == Instances().end() ? nullptr : it->second.get();
}

Instance* FindByClient(HWND client) {
    for (auto& [h, inst] : Instances())
        if (inst->client == client) return inst.get();
    return nullptr;
}

const Panel& UsingHelpPanel();

const Panel* PanelOf(const Instance& inst, USHORT id) {
    if (id == kUsingHelpPanel) return &UsingHelpPanel();
    auto it = inst.library.panels.find(id);
    return it == inst.library.panels.end() ? nullptr : &it->second;
}

// Help on using help, the same for every instance.
const Panel& UsingHelpPanel() {
    static const Panel panel = [] {
        Panel p;
        p.id = kUsingHelpPanel;
        p.title = "Using Help";
        const char* const paragraphs[] = {
            "The help window shows one topic at a time. Words in blue lead to other topics: click one, or "
            "move to it with Tab and press Enter.",
            "Backspace or Esc goes back to the topic shown before. The index lists every topic by its title.",
            "F1 in a window or dialog shows the help for what has the focus; Close ends the help window.",
        };
        for (const char* text : paragraphs) p.paragraphs.push_back({Run{text, 0}});
        return p;
    }();
    return panel;
}

// The index: every panel, by title.
Panel IndexPanel(const Instance& inst) {
    Panel p;
    p.title = "Help Index";
    std::vector<const Panel*> all;
    for (auto& [id, panel] : inst.library.panels) all.push_back(&panel);
    std::stable_sort(all.begin(), all.end(),
                     [](const Panel* a, const Panel* b) { return a->title < b->title; });
    for (const Panel* q : all) p.paragraphs.push_back({Run{q->title, q->id}});
    return p;
}

void Layout(Instance& inst, HPS hps, LONG width, const Panel& panel) {
    inst.words.clear();
    inst.pieces.clear();
    LONG line = 0;
    LONG spaceCx = 0;
    {
        POINTL box[TXTBOX_COUNT];
        GpiQueryTextBox(hps, 1, " ", TXTBOX_COUNT, box);
        spaceCx = box[TXTBOX_CONCAT].x;
    }
    int run = 0;
    for (const auto& para : panel.paragraphs) {
        LONG x = kMargin;
        for (const Run& r : para) {
            bool pieceOpen = false;  // the link's piece on this line takes the next word
            const size_t piecesBefore = inst.pieces.size();
            size_t i = 0;
            while (i < r.text.size()) {
                size_t j = r.text.find(' ', i);
                if (j == std::string::npos) j = r.text.size();
                std::string w = r.text.substr(i, j - i);
                i = j + 1;
                if (w.empty()) continue;
                POINTL box[TXTBOX_COUNT];
                GpiQueryTextBox(hps, static_cast<LONG>(w.size()), w.c_str(), TXTBOX_COUNT, box);
                LONG cx = box[TXTBOX_CONCAT].x;
                if (x > kMargin && x + cx > width - kMargin) {
                    ++line;
                    x = kMargin;
                    pieceOpen = false;
                }
                inst.words.push_back(Word{w, r.link, x, line, cx});
                if (r.link) {
                    if (pieceOpen)
                        inst.pieces.back().cx = x + cx - inst.pieces.back().x;
                    else
                        inst.pieces.push_back(LinkPiece{run, r.link, x, line, cx});
                    pieceOpen = true;
                }
                x += cx + spaceCx;
            }
            if (inst.pieces.size() > piecesBefore) ++run;  // a link without words is none
        }
        line += 2;  // a blank line between paragraphs
    }
    inst.lines = line > 0 ? line - 1 : 0;  // without the blank after the last
}

// The client's parts: the title at the top, the scroll bar at the right,
// the text between.
LONG ScrollBarWidth() {
    return WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
}
LONG TextTop(const Instance& inst, const RECTL& rc) {
    return rc.yTop - kMargin - 2 * inst.lineCy;
}
// The base line of a line of the text, as it is scrolled now.
LONG BaseLine(const Instance& inst, const RECTL& rc, LONG line) {
    return TextTop(inst, rc) - (line - inst.topLine) * inst.lineCy - inst.ascender;
}

LONG MaxTopLine(const Instance& inst) {
    return std::max<LONG>(0, inst.lines - inst.pageLines);
}

void UpdateScrollBar(Instance& inst) {
    if (!inst.scroll) return;
    const LONG last = MaxTopLine(inst);
    WinSendMsg(inst.scroll, SBM_SETSCROLLBAR, MPFROMSHORT(static_cast<USHORT>(inst.topLine)),
               MPFROM2SHORT(0, static_cast<USHORT>(last)));
    WinSendMsg(inst.scroll, SBM_SETTHUMBSIZE,
               MPFROM2SHORT(static_cast<USHORT>(std::min(inst.pageLines, inst.lines)),
                            static_cast<USHORT>(inst.lines)),
               MPVOID);
    WinEnableWindow(inst.scroll, last > 0);
}

const Panel* PanelOnShow(const Instance& inst, Panel& index);

// Lays the panel on show out for the client's size and puts the scroll
// bar at its edge: when a panel is shown and when the window is resized.
void Relayout(Instance& inst) {
    if (!inst.client) return;
    RECTL rc;
    WinQueryWindowRect(inst.client, &rc);
    if (inst.scroll)
        WinSetWindowPos(inst.scroll, HWND_TOP, rc.xRight - ScrollBarWidth(), 0, ScrollBarWidth(), rc.yTop,
                        SWP_MOVE | SWP_SIZE | SWP_SHOW);
    HPS hps = WinGetPS(inst.client);
    FONTMETRICS fm;
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    inst.ascender = fm.lMaxAscender;
    inst.descender = fm.lMaxDescender;
    inst.lineCy = std::max<LONG>(1, fm.lMaxAscender + fm.lMaxDescender + 2);
    Panel index;
    if (const Panel* p = PanelOnShow(inst, index))
        Layout(inst, hps, rc.xRight - ScrollBarWidth(), *p);
    else
        inst.words.clear(), inst.pieces.clear(), inst.lines = 0;
    WinReleasePS(hps);
    inst.pageLines = std::max<LONG>(1, (TextTop(inst, rc) - kMargin / 2) / inst.lineCy);
    inst.topLine = std::clamp<LONG>(inst.topLine, 0, MaxTopLine(inst));
    UpdateScrollBar(inst);
    WinInvalidateRect(inst.client, nullptr, FALSE);
}

// Scrolls so that line is the top one (within the text).
void ScrollTo(Instance& inst, LONG line) {
    line = std::clamp<LONG>(line, 0, MaxTopLine(inst));
    if (line == inst.topLine) return;
    inst.topLine = line;
    UpdateScrollBar(inst);
    WinInvalidateRect(inst.client, nullptr, FALSE);
}

// The selected link's lines, brought into view.
void ShowFocusLink(Instance& inst) {
    for (const LinkPiece& piece : inst.pieces) {
        if (piece.run != inst.focusLink) continue;
        if (piece.line < inst.topLine)
            ScrollTo(inst, piece.line);
        else if (piece.line >= inst.topLine + inst.pageLines)
            ScrollTo(inst, piece.line - inst.pageLines + 1);
        return;
    }
}

void Show(Instance& inst, USHORT panel, bool remember);

MRESULT EXPENTRY ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Instance* inst = FindByClient(hwnd);
    switch (msg) {
        case WM_PAINT: {
            RECTL upd;
            HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &upd);
            RECTL rc;
            WinQueryWindowRect(hwnd, &rc);
            if (inst) rc.xRight -= ScrollBarWidth();
            WinFillRect(hps, &rc, SYSCLR_HELPBACKGROUND);
            Panel index;
            if (const Panel* p = inst ? PanelOnShow(*inst, index) : nullptr) {
                // The text scrolls below the title, which stays at the top
                // in the highlight colour.
                POINTL at{kMargin, rc.yTop - kMargin - inst->ascender};
                GpiSetColor(hps, SYSCLR_HELPHILITE);
                GpiCharStringAt(hps, &at, static_cast<LONG>(p->title.size()), p->title.c_str());
                for (const LinkPiece& piece : inst->pieces) {
                    if (piece.run != inst->focusLink || piece.line < inst->topLine) continue;
                    const LONG y = BaseLine(*inst, rc, piece.line);
                    RECTL hl{piece.x - 1, y - inst->descender, piece.x + piece.cx + 1, y + inst->ascender};
                    WinFillRect(hps, &hl, SYSCLR_HILITEBACKGROUND);
                }
                for (const Word& w : inst->words) {
                    const LONG y = BaseLine(*inst, rc, w.line);
                    if (w.line < inst->topLine || y < -inst->lineCy) continue;
                    const bool selected =
                        w.link &&
                        std::any_of(inst->pieces.begin(), inst->pieces.end(), [&](const LinkPiece& lp) {
                            return lp.run == inst->focusLink && lp.line == w.line && w.x >= lp.x &&
                                   w.x < lp.x + lp.cx;
                        });
                    GpiSetColor(hps, selected ? SYSCLR_HILITEFOREGROUND
                                     : w.link ? CLR_BLUE
                                              : SYSCLR_HELPTEXT);
                    POINTL pt{w.x, y};
                    GpiCharStringAt(hps, &pt, static_cast<LONG>(w.text.size()), w.text.c_str());
                }
                // Each piece of a link is underlined in one stroke, blanks
                // between its words included.
                for (const LinkPiece& piece : inst->pieces) {
                    const LONG y = BaseLine(*inst, rc, piece.line);
                    if (piece.line < inst->topLine || y < -inst->lineCy) continue;
                    GpiSetColor(hps, piece.run == inst->focusLink ? SYSCLR_HILITEFOREGROUND : CLR_BLUE);
                    POINTL a{piece.x, y - 2}, b{piece.x + piece.cx - 1, y - 2};
                    GpiMove(hps, &a);
                    GpiLine(hps, &b);
                }
            }
            WinEndPaint(hps);
            return nullptr;
        }
        case WM_SIZE:
            if (inst) Relayout(*inst);
            return nullptr;
        case WM_BUTTON1DOWN:
            if (inst) {
                WinSetFocus(HWND_DESKTOP, hwnd);
                RECTL rc;
                WinQueryWindowRect(hwnd, &rc);
                LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1));
                LONG y = static_cast<SHORT>(SHORT2FROMMP(mp1));
                if (y >= TextTop(*inst, rc) + inst->lineCy / 2) return MRFROMSHORT(TRUE);
                for (const LinkPiece& piece : inst->pieces) {
                    LONG base = BaseLine(*inst, rc, piece.line);
                    if (piece.line >= inst->topLine && x >= piece.x && x < piece.x + piece.cx &&
                        y >= base - inst->descender && y < base + inst->ascender) {
                        Show(*inst, piece.link, true);
                        break;
                    }
                }
            }
            return MRFROMSHORT(TRUE);
        case WM_VSCROLL:
            // The scroll bar and the mouse wheel, as in the viewer.
            if (inst) {
                switch (SHORT2FROMMP(mp2)) {
                    case SB_LINEUP: ScrollTo(*inst, inst->topLine - 1); break;
                    case SB_LINEDOWN: ScrollTo(*inst, inst->topLine + 1); break;
                    case SB_PAGEUP: ScrollTo(*inst, inst->topLine - inst->pageLines); break;
                    case SB_PAGEDOWN: ScrollTo(*inst, inst->topLine + inst->pageLines); break;
                    case SB_SLIDERTRACK:
                    case SB_SLIDERPOSITION: ScrollTo(*inst, static_cast<SHORT>(SHORT1FROMMP(mp2))); break;
                    default: break;
                }
            }
            return nullptr;
        case WM_CHAR: {
            USHORT fs = SHORT1FROMMP(mp1);
            if (!inst || (fs & KC_KEYUP) || !(fs & KC_VIRTUALKEY)) break;
            USHORT vk = SHORT2FROMMP(mp2);
            // Tab and Shift+Tab go from link to link, round, and bring the
            // one selected into view.
            auto moveLink = [&](int step) {
                const int n = inst->pieces.empty() ? 0 : inst->pieces.back().run + 1;
                if (n == 0) return;
                const int from = inst->focusLink < 0 ? (step > 0 ? -1 : 0) : inst->focusLink;
                inst->focusLink = ((from + step) % n + n) % n;
                ShowFocusLink(*inst);
                WinInvalidateRect(hwnd, nullptr, FALSE);
            };
            auto linkOf = [&](int run) -> USHORT {
                for (const LinkPiece& piece : inst->pieces)
                    if (piece.run == run) return piece.link;
                return 0;
            };
            const bool ctrl = (fs & KC_CTRL) != 0;
            switch (vk) {
                case VK_TAB: moveLink(1); return MRFROMSHORT(TRUE);
                case VK_BACKTAB: moveLink(-1); return MRFROMSHORT(TRUE);
                case VK_NEWLINE:
                case VK_ENTER:
                    if (USHORT link = linkOf(inst->focusLink)) Show(*inst, link, true);
                    return MRFROMSHORT(TRUE);
                // The keys of the viewer: a line, a page, the ends.
                case VK_DOWN: ScrollTo(*inst, inst->topLine + 1); return MRFROMSHORT(TRUE);
                case VK_UP: ScrollTo(*inst, inst->topLine - 1); return MRFROMSHORT(TRUE);
                case VK_PAGEDOWN:
                    ScrollTo(*inst, ctrl ? MaxTopLine(*inst) : inst->topLine + inst->pageLines);
                    return MRFROMSHORT(TRUE);
                case VK_PAGEUP:
                    ScrollTo(*inst, ctrl ? 0 : inst->topLine - inst->pageLines);
                    return MRFROMSHORT(TRUE);
                case VK_HOME: ScrollTo(*inst, 0); return MRFROMSHORT(TRUE);
                case VK_END: ScrollTo(*inst, MaxTopLine(*inst)); return MRFROMSHORT(TRUE);
                case VK_BACKSPACE:
                case VK_ESC:
                    // Back to the panel before; Esc on the first one closes.
                    if (!inst->back.empty()) {
                        USHORT prev = inst->back.back();
                        inst->back.pop_back();
                        Show(*inst, prev, false);
                    } else if (vk == VK_ESC) {
                        WinSendMsg(inst->frame, WM_CLOSE, nullptr, nullptr);
                    }
                    return MRFROMSHORT(TRUE);
                default: break;
            }
            break;
        }
        case WM_CLOSE:
            if (inst && inst->frame) {
                inst->showing = false;
                inst->back.clear();
                WinShowWindow(inst->frame, FALSE);
                return nullptr;
            }
            break;
        default: break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void EnsureWindow(Instance& inst) {
    if (inst.frame && WinIsWindow(NULLHANDLE, inst.frame)) return;
    ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_TASKLIST;
    inst.frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, kClientClass, inst.title.c_str(), 0, NULLHANDLE, 0,
                                    &inst.client);
    if (!inst.frame) return;
    inst.scroll = WinCreateWindow(inst.client, WC_SCROLLBAR, "", WS_VISIBLE | SBS_VERT, 0, 0,
                                  ScrollBarWidth(), 1, inst.client, HWND_TOP, kScrollBarId, nullptr, nullptr);
    LONG cxScreen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    LONG cx = std::min<LONG>(560, cxScreen), cy = std::min<LONG>(420, cyScreen);
    WinSetWindowPos(inst.frame, HWND_TOP, (cxScreen - cx) / 2, (cyScreen - cy) / 2, cx, cy,
                    SWP_MOVE | SWP_SIZE);
}

void Show(Instance& inst, USHORT panel, bool remember) {
    if (panel != kIndexPanel && !PanelOf(inst, panel)) return;
    EnsureWindow(inst);
    if (!inst.frame) return;
    if (remember && inst.showing && inst.panel != panel) inst.back.push_back(inst.panel);
    inst.panel = panel;
    inst.showing = true;
    inst.topLine = 0;
    inst.focusLink = -1;
    const Panel* p = PanelOf(inst, panel);
    std::string title = inst.title;
    if (p && !p->title.empty()) title += " - " + p->title;
    if (panel == kIndexPanel) title += " - Help Index";
    WinSetWindowText(inst.frame, title.c_str());
    Relayout(inst);
    WinShowWindow(inst.frame, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, inst.frame);
    WinSetFocus(HWND_DESKTOP, inst.client);
}

const Panel* PanelOnShow(const Instance& inst, Panel& index) {
    if (inst.panel == kIndexPanel) return &(index = IndexPanel(inst));
    return PanelOf(inst, inst.panel);
}

// The application window the help is for: the active window, unless that
// is the help window itself (help asked for from inside it), or none is
// active; then the first window associated with the instance.
HWND ApplicationWindow(const Instance& inst) {
    HWND top = WinQueryActiveWindow(HWND_DESKTOP);
    if ((!top || top == inst.frame) && !inst.associated.empty()) top = inst.associated.front();
    return top;
}

// The top-level window that holds hwnd: a frame or a dialog on the desktop.
HWND TopLevelOf(HWND hwnd) {
    HWND desktop = WinQueryDesktopWindow(NULLHANDLE, NULLHANDLE);
    while (hwnd) {
        HWND parent = WinQueryWindow(hwnd, QW_PARENT);
        if (!parent || parent == desktop || parent == HWND_DESKTOP) return hwnd;
        hwnd = parent;
    }
    return NULLHANDLE;
}

// The active window's extended help: the row of the window or, when it has
// none, of its owners.
USHORT PanelForWindow(const Instance& inst, HWND top, USHORT item) {
    for (HWND w = top; w; w = WinQueryWindow(w, QW_OWNER)) {
        USHORT id = WinQueryWindowUShort(w, QWS_ID);
        USHORT panel = PanelForItem(inst.table, id, w == top ? item : id);
        if (panel) return panel;
        if (w == WinQueryWindow(w, QW_OWNER)) break;
    }
    return 0;
}

MRESULT EXPENTRY InstanceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Instance* inst = Find(hwnd);
    if (!inst) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
        case HM_DISPLAY_HELP:
            // Both parameters 0 ask for help on using help.
            if (!mp1 && !mp2)
                Show(*inst, kUsingHelpPanel, true);
            else if (LONGFROMMP(mp2) == HM_RESOURCEID)
                Show(*inst, SHORT1FROMMP(mp1), true);
            return nullptr;
        case HM_HELP_INDEX:
        case HM_HELP_CONTENTS: Show(*inst, kIndexPanel, true); return nullptr;
        case HM_EXT_HELP: {
            HWND top = ApplicationWindow(*inst);
            USHORT panel = PanelForWindow(*inst, top, 0);
            if (panel) Show(*inst, panel, true);
            return nullptr;
        }
        case HM_KEYS_HELP: {
            HWND top = ApplicationWindow(*inst);
            HWND client = top ? WinWindowFromID(top, FID_CLIENT) : NULLHANDLE;
            USHORT panel =
                SHORT1FROMMR(WinSendMsg(client ? client : top, HM_QUERY_KEYS_HELP, nullptr, nullptr));
            if (panel) Show(*inst, panel, true);
            return nullptr;
        }
        case HM_DISMISS_WINDOW:
            if (inst->frame) WinSendMsg(inst->client, WM_CLOSE, nullptr, nullptr);
            return nullptr;
        case HM_SET_HELP_WINDOW_TITLE:
            if (mp1) inst->title = static_cast<const char*>(PVOIDFROMMP(mp1));
            return nullptr;
        default: break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

bool RegisterClasses() {
    static bool done = false;
    if (!done) {
        done = WinRegisterClass(NULLHANDLE, kInstanceClass, InstanceProc, 0, 0) &&
               WinRegisterClass(NULLHANDLE, kClientClass, ClientProc, CS_SIZEREDRAW, 0);
    }
    return done;
}

// The library argument: one or more DOS paths, blank-separated, quotes
// grouping. The first that loads is used.
bool LoadLibraries(PCSZ arg, Library& out) {
    if (!arg) return false;
    for (const std::string& dosPath : session::SplitDosCommandLine(arg)) {
        std::string host;
        if (DosHostToHostPath(dosPath.c_str(), host) && LoadLibraryFile(host, out)) return true;
    }
    return false;
}

}  // namespace

bool QueryInstance(HWND hwndHelpInstance, InstanceState& out) {
    Instance* inst = Find(hwndHelpInstance);
    if (!inst) return false;
    out =
        InstanceState{&inst->library, inst->table, inst->showing ? inst->panel : USHORT(0xFFFF), inst->frame};
    return true;
}

BOOL ShowHelpForFocus(HWND hwndFocus) {
    HWND top = TopLevelOf(hwndFocus);
    if (!top) return FALSE;
    HWND hinst = WinQueryHelpInstance(top);
    Instance* inst = Find(hinst);
    if (!inst) return FALSE;
    if (top == inst->frame) return FALSE;  // F1 in the help window itself
    USHORT item = hwndFocus == top ? 0 : WinQueryWindowUShort(hwndFocus, QWS_ID);
    USHORT panel = PanelForWindow(*inst, top, item);
    if (!panel) return FALSE;
    Show(*inst, panel, true);
    return TRUE;
}

}  // namespace help

using help::Instance;

HWND WinCreateHelpInstance(HAB, PHELPINIT phinit) {
    if (!phinit) return NULLHANDLE;
    phinit->ulReturnCode = HMERR_NO_ERROR;
    auto inst = std::make_unique<Instance>();
    uintptr_t table = reinterpret_cast<uintptr_t>(phinit->phtHelpTable);
    if ((table >> 16) == 0xFFFF) {
        inst->table = static_cast<const HELPTABLE*>(PlatformFindResource(RT_HELPTABLE, table & 0xFFFF));
    } else {
        inst->table = phinit->phtHelpTable;
    }
    if (!inst->table) {
        phinit->ulReturnCode = HMERR_NO_HELP_TABLE;
        return NULLHANDLE;
    }
    if (!help::LoadLibraries(phinit->pszHelpLibraryName, inst->library)) {
        phinit->ulReturnCode = HMERR_OPEN_LIB_FILE;
        return NULLHANDLE;
    }
    if (phinit->pszHelpWindowTitle) inst->title = phinit->pszHelpWindowTitle;
    if (!help::RegisterClasses()) return NULLHANDLE;
    PmSetHelpHook(help::ShowHelpForFocus);
    HWND h = WinCreateWindow(HWND_OBJECT, help::kInstanceClass, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 0,
                             nullptr, nullptr);
    if (!h) return NULLHANDLE;
    help::Instances()[h] = std::move(inst);
    return h;
}

BOOL WinDestroyHelpInstance(HWND hwndHelpInstance) {
    auto it = help::Instances().find(hwndHelpInstance);
    if (it == help::Instances().end()) return FALSE;
    if (it->second->frame) WinDestroyWindow(it->second->frame);
    help::Instances().erase(it);
    WinDestroyWindow(hwndHelpInstance);
    return TRUE;
}

BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp) {
    if (!hwndApp) return FALSE;
    // One instance per window: a new association replaces the old one.
    for (auto& [h, inst] : help::Instances())
        inst->associated.erase(std::remove(inst->associated.begin(), inst->associated.end(), hwndApp),
                               inst->associated.end());
    if (!hwndHelpInstance) return TRUE;
    Instance* inst = help::Find(hwndHelpInstance);
    if (!inst) return FALSE;
    inst->associated.push_back(hwndApp);
    return TRUE;
}

HWND WinQueryHelpInstance(HWND hwndApp) {
    for (HWND w = hwndApp; w;) {
        for (auto& [h, inst] : help::Instances())
            if (std::find(inst->associated.begin(), inst->associated.end(), w) != inst->associated.end())
                return h;
        HWND owner = WinQueryWindow(w, QW_OWNER);
        if (owner == w) break;
        w = owner;
    }
    return NULLHANDLE;
}
