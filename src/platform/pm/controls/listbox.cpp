// The list box control (WC_LISTBOX): single, multiple (LS_MULTIPLESEL) and
// extended (LS_EXTENDEDSEL) selection, owner-drawn rows, a cursor row of its
// own, sweeps with automatic scrolling, and a vertical scroll bar.
//
// The selection style is read from QWL_STYLE at every use: programs switch
// a list between single and multiple selection at run time.
//
// Owner drawing: a row is handed to the owner with WM_DRAWITEM. On a plain
// repaint fsState and fsStateOld both hold the row's selection; when the
// selection of a row changes they hold the new and the previous state. When
// the owner answers TRUE and leaves the two different, the list box inverts
// the row itself; an owner that draws the highlight sets both to 0.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pm/controls/controls_internal.h"
#include "pm/pm_internal.h"

namespace controls {
namespace {

constexpr ULONG kScrollTimer = 0x7F01;  // automatic scrolling during a sweep
constexpr ULONG kScrollTimerMs = 60;
constexpr USHORT kScrollBarId = 0x7F02;

// One row. The struct holds plain values, so inserting or erasing a row in the vector carries its
// text, handle and selection along together.
struct LbItem {
    std::string text;
    LHANDLE handle = 0;
    bool selected = false;
};

// State of one list box window. WM_CREATE allocates it and stores the pointer in QWP_CONTROL, and
// WM_DESTROY clears the pointer and deletes it. Rows are plain indexes into items, so code that
// inserts or erases a row must also correct cursor, anchor and top.
struct ListBox {
    HWND hwnd = NULLHANDLE;
    HWND hwndScroll = NULLHANDLE;
    std::vector<LbItem> items;
    // Index of the first row shown. SetTop keeps it within 0 and MaxTop; Layout and LM_DELETEITEM
    // pull it back when MaxTop shrinks.
    LONG top = 0;
    // The cursor row, -1 while the list is empty. The first insertion sets it to 0, and deleting
    // the last remaining row brings it back to -1.
    LONG cursor = -1;
    LONG anchor = 0;      // start of a Shift range in extended selection
    LONG itemHeight = 0;  // 0 until measured
    bool focus = false;
    bool tracking = false;  // button 1 is down: a sweep
    // In multiple selection, the state a sweep gives the rows it passes. ButtonDown copies it from
    // the pressed row after that row has toggled.
    bool sweepSelect = true;
    LONG sweepRow = -1;  // the last row the sweep reached
    LONG pointerY = 0;   // during a sweep, for the automatic scrolling
    // True while kScrollTimer runs, so that MouseMove starts and stops it once per crossing of the
    // rows' edge rather than on each move.
    bool timer = false;
    // The scroll bar no longer matches top, the row count or the row height. UpdateScrollBar
    // clears it; Paint calls that when the flag is still set.
    bool scrollDirty = true;
};

// A row index in a message: 0 to 65519 counted unsigned, so that a list of
// more than 32,767 rows can be addressed; the top values are the LIT_* codes.
LONG IndexOf(USHORT u) {
    // For example 0xFFEF gives row 65519, while 0xFFFF gives -1 and 0xFFF0 gives -16, so the
    // callers can tell a code from a row by its sign.
    return u >= 0xFFF0 ? static_cast<SHORT>(u) : static_cast<LONG>(u);
}

struct ListBox;
LONG Count(const ListBox* lb);

// The row a message names: a list of 65,520 rows or more has rows where the
// LIT_* codes lie, and a row that exists is meant before a code. (Where a
// message starts after a row or inserts, the codes keep their meaning.)
LONG RowOf(const ListBox* lb, USHORT u) {
    // With 65,530 rows, 0xFFF5 means row 65525; with 100 rows the same value goes through IndexOf
    // and becomes -11.
    return static_cast<LONG>(u) < Count(lb) ? static_cast<LONG>(u) : IndexOf(u);
}

// Answers null until WM_CREATE has stored the state and again once WM_DESTROY has cleared it; the
// window procedure hands messages at those times to the default procedure.
ListBox* Lb(HWND hwnd) {
    return static_cast<ListBox*>(WinQueryWindowPtr(hwnd, QWP_CONTROL));
}

// A style with both LS_MULTIPLESEL and LS_EXTENDEDSEL behaves as extended, because the selection
// code tests for extended before it falls back to multiple.
bool IsExtended(HWND hwnd) {
    return (WindowStyle(hwnd) & LS_EXTENDEDSEL) != 0;
}
bool IsSingle(HWND hwnd) {
    return (WindowStyle(hwnd) & (LS_MULTIPLESEL | LS_EXTENDEDSEL)) == 0;
}
bool IsOwnerDraw(HWND hwnd) {
    return (WindowStyle(hwnd) & LS_OWNERDRAW) != 0;
}

LONG Count(const ListBox* lb) {
    return static_cast<LONG>(lb->items.size());
}

// Measured on first use and then cached in itemHeight. An owner-drawn list asks its owner with
// WM_MEASUREITEM; a reply of 0 or less, or a list that is not owner-drawn, takes the height of the
// font instead.
LONG ItemHeight(ListBox* lb) {
    if (lb->itemHeight > 0) return lb->itemHeight;
    LONG h = 0;
    if (IsOwnerDraw(lb->hwnd)) {
        MRESULT mr = WinSendMsg(WindowOwner(lb->hwnd), WM_MEASUREITEM, MPFROMSHORT(WindowId(lb->hwnd)),
                                MPFROMSHORT(0));
        h = static_cast<SHORT>(SHORT1FROMMR(mr));
    }
    if (h <= 0) {
        HPS hps = WinGetPS(lb->hwnd);
        h = QueryFontSize(lb->hwnd, hps).cyChar;
        WinReleasePS(hps);
    }
    // At least 1, because VisibleRows and RowAtHeight divide by this value.
    lb->itemHeight = std::max<LONG>(1, h);
    return lb->itemHeight;
}

// Zero while the child does not exist yet, which is the case during WM_CREATE until
// WinCreateWindow has returned.
LONG ScrollBarWidth(const ListBox* lb) {
    return lb->hwndScroll != NULLHANDLE ? WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) : 0;
}

RECTL WindowRect(HWND hwnd) {
    RECTL rcl{};
    WinQueryWindowRect(hwnd, &rcl);
    return rcl;
}

// The rows' area: inside the one-pixel border, left of the scroll bar.
RECTL RowsArea(ListBox* lb) {
    RECTL rcl = WindowRect(lb->hwnd);
    // A window 100 wide and 82 high with a bar 16 wide gives the area 1,1 to 83,81. The lower
    // bound of 1 leaves an empty rectangle, not a reversed one, when the window is smaller than
    // its border and bar.
    return RECTL{1, 1, std::max<LONG>(1, rcl.xRight - 1 - ScrollBarWidth(lb)),
                 std::max<LONG>(1, rcl.yTop - 1)};
}

LONG VisibleRows(ListBox* lb) {
    RECTL area = RowsArea(lb);
    // Counts whole rows: an area 80 high with rows of 15 shows 5 and leaves 5 pixels. The answer
    // is 0 when not even one row fits, so callers that step by it raise it to 1 first.
    return std::max<LONG>(0, (area.yTop - area.yBottom) / ItemHeight(lb));
}

LONG MaxTop(ListBox* lb) {
    // With 12 rows of which 5 are visible the answer is 7. Counting at least one row as visible
    // keeps the limit at the last row when the window is lower than a row.
    return std::max<LONG>(0, Count(lb) - std::max<LONG>(1, VisibleRows(lb)));
}

// Rows are laid out from the top; the pixels left over are at the bottom.
RECTL RowRect(ListBox* lb, LONG index) {
    // The index is not checked: a row scrolled out gives a rectangle outside the area. Window
    // coordinates grow upward, so later rows have smaller y. With the area's top at 81, rows of 15
    // and top at 3, row 5 runs from 36 to 51.
    RECTL area = RowsArea(lb);
    LONG h = ItemHeight(lb);
    LONG yTop = area.yTop - (index - lb->top) * h;
    return RECTL{area.xLeft, yTop - h, area.xRight, yTop};
}

// Rows from top up to and including top + VisibleRows count as shown, as far as they exist.
bool RowShown(ListBox* lb, LONG index) {
    if (index < lb->top || index >= Count(lb)) return false;
    LONG v = VisibleRows(lb);
    // a partly visible row below the last whole one is drawn too
    return index < lb->top + v + 1;
}

// The row at a height in the window: -1 above the rows, Count() below them
// (also for the rows that lie below the visible ones).
LONG RowAtHeight(ListBox* lb, LONG y) {
    RECTL area = RowsArea(lb);
    // The answer is relative to top: with top at 3 a point above the area gives row 2, which
    // exists but is not shown. ButtonDown therefore rejects rows before top as well as negative
    // ones.
    if (y >= area.yTop) return lb->top - 1;
    if (y < area.yBottom) return lb->top + VisibleRows(lb);
    // The area's top edge is exclusive. With the top at 81 and rows of 15, y 80 down to 66 is the
    // first row and y 65 the second. The result can be Count or more when the rows do not fill the
    // area.
    LONG k = (area.yTop - 1 - y) / ItemHeight(lb);
    return lb->top + k;
}

bool CanDraw(ListBox* lb) {
    return WinIsWindowVisible(lb->hwnd);
}

// Draws one row into a presentation space the caller supplies. Paint passes the same state twice,
// SetSelected the new and the previous one, and the difference is what tells an owner, and the
// inversion below, that the selection changed.
void DrawRowWith(ListBox* lb, HPS hps, LONG index, bool stateNew, bool stateOld) {
    if (index < 0 || index >= Count(lb)) return;
    RECTL rcl = RowRect(lb, index);
    RECTL area = RowsArea(lb);
    // The partly visible last row is cut at the area's bottom, so neither the owner nor the text
    // drawing is given a rectangle that reaches over the border.
    if (rcl.yBottom < area.yBottom) rcl.yBottom = area.yBottom;
    if (rcl.yTop <= rcl.yBottom) return;
    bool drawn = false;
    if (IsOwnerDraw(lb->hwnd)) {
        OWNERITEM oi{};
        oi.hwnd = lb->hwnd;
        oi.hps = hps;
        oi.fsState = stateNew ? 1 : 0;
        oi.fsStateOld = stateOld ? 1 : 0;
        oi.rclItem = rcl;
        oi.idItem = index;
        oi.hItem = lb->items[static_cast<size_t>(index)].handle;
        // A null reply means the owner did not draw, and the row is then drawn as text like that
        // of an ordinary list.
        drawn = WinSendMsg(WindowOwner(lb->hwnd), WM_DRAWITEM, MPFROMSHORT(WindowId(lb->hwnd)),
                           MPFROMP(&oi)) != nullptr;
        // The states are read back after the send, since the owner reports its own highlight by
        // changing them. On a plain repaint of a selected row both are 1, so nothing is inverted
        // unless the owner sets them apart.
        if (drawn && oi.fsState != oi.fsStateOld) InvertRect(hps, rcl);
        // the owner may have changed the list while it drew
        if (index >= Count(lb)) return;
    }
    if (!drawn) {
        bool sel = stateNew;
        WinFillRect(hps, &rcl, sel ? SYSCLR_HILITEBACKGROUND : SYSCLR_ENTRYFIELD);
        RECTL rclText = rcl;
        rclText.xLeft += 2;
        const std::string& text = lb->items[static_cast<size_t>(index)].text;
        WinDrawText(hps, static_cast<LONG>(text.size()), text.c_str(), &rclText,
                    sel ? SYSCLR_HILITEFOREGROUND : SYSCLR_WINDOWTEXT,
                    sel ? SYSCLR_HILITEBACKGROUND : SYSCLR_ENTRYFIELD, DT_LEFT | DT_VCENTER);
    }
}

// Draws at once, outside WM_PAINT, in a presentation space of its own. Rows out of view are
// skipped without loss: Paint reads the selection from items when they next appear.
void DrawRow(ListBox* lb, LONG index, bool stateNew, bool stateOld) {
    if (!CanDraw(lb) || !RowShown(lb, index)) return;
    HPS hps = WinGetPS(lb->hwnd);
    DrawRowWith(lb, hps, index, stateNew, stateOld);
    WinReleasePS(hps);
}

// Passing the same state as new and old makes this a plain repaint, so an owner-drawn row is not
// taken for one whose selection has changed.
void RedrawRow(ListBox* lb, LONG index) {
    if (index < 0 || index >= Count(lb)) return;
    bool sel = lb->items[static_cast<size_t>(index)].selected;
    DrawRow(lb, index, sel, sel);
}

// The scroll bar counts in signed 16-bit steps: a list with more top rows
// than that moves the slider one step per `scale` rows.
LONG ScrollScale(ListBox* lb) {
    // One slider step per row up to a MaxTop of 32766. A MaxTop of 100001 gives 100001 / 32767 + 1
    // = 4 rows per step.
    return MaxTop(lb) / 32767 + 1;
}
LONG ScrollEnd(ListBox* lb) {
    // Rounded up, so that a last step of fewer than `scale` rows still has a position: a MaxTop of
    // 100001 with 4 rows per step ends at 25001, not 25000.
    LONG scale = ScrollScale(lb);
    return (MaxTop(lb) + scale - 1) / scale;
}
LONG TopFromSlider(ListBox* lb, LONG pos) {
    // The end position stands for MaxTop itself, since multiplying would overshoot: 25001 * 4 is
    // 100004 where MaxTop is 100001. Positions before the end multiply back exactly.
    return pos >= ScrollEnd(lb) ? MaxTop(lb) : pos * ScrollScale(lb);
}

void UpdateScrollBar(ListBox* lb) {
    lb->scrollDirty = false;
    if (lb->hwndScroll == NULLHANDLE) return;
    LONG v = VisibleRows(lb);
    LONG n = Count(lb);
    LONG scale = ScrollScale(lb);
    LONG end = ScrollEnd(lb);
    // The last top row is reported as the end position. Plain division would give 100001 / 4 =
    // 25000 and leave the slider one step short of an end at 25001.
    LONG pos = lb->top >= MaxTop(lb) ? end : lb->top / scale;
    WinSendMsg(lb->hwndScroll, SBM_SETSCROLLBAR, MPFROMSHORT(static_cast<USHORT>(pos)),
               MPFROM2SHORT(0, static_cast<USHORT>(end)));
    // The thumb is given in the same scaled steps as the position, with a visible part of at least
    // 1 and both values held within 16 bits.
    WinSendMsg(lb->hwndScroll, SBM_SETTHUMBSIZE,
               MPFROM2SHORT(static_cast<USHORT>(std::min<LONG>(std::max<LONG>(1, v / scale), 32767)),
                            static_cast<USHORT>(std::min<LONG>(n / scale, 32767))),
               MPVOID);
    // The bar stays in place but is disabled when all the rows fit, so the width of the rows' area
    // does not depend on the row count.
    WinEnableWindow(lb->hwndScroll, n > v);
}

void InvalidateAll(ListBox* lb) {
    lb->scrollDirty = true;
    WinInvalidateRect(lb->hwnd, nullptr, FALSE);
}

void InvalidateFrom(ListBox* lb, LONG index) {
    // Stays set when the window cannot draw now; the next Paint then brings the scroll bar up to
    // date.
    lb->scrollDirty = true;
    // A change above the first shown row shifts all the rows on show, so the repaint starts at the
    // top row.
    if (index < lb->top) index = lb->top;
    if (!RowShown(lb, index)) {
        // No row shown moves: only the scroll bar changes. Rows added one by
        // one below the visible ones (a search's hits) repaint nothing else.
        if (CanDraw(lb)) UpdateScrollBar(lb);
        return;
    }
    RECTL rcl = RowRect(lb, index);
    RECTL area = RowsArea(lb);
    // Reaches from the changed row to the bottom of the area, since the rows after it have moved.
    // The rows above it keep their pixels.
    RECTL inv{area.xLeft, area.yBottom, area.xRight, rcl.yTop};
    WinInvalidateRect(lb->hwnd, &inv, FALSE);
}

// The cursor row is shown with the system's text cursor as a steady
// halftone frame around the row (it neither hides the row's picture and
// marks nor blinks), so that a program can hide it with WinShowCursor as
// on PM. When the window changes size the frame is resized with the row.
enum class CursorStep { Create, Move, Resize };
void PlaceCursor(ListBox* lb, CursorStep step) {
    // The text cursor belongs to the window with the focus. WM_SETFOCUS creates it with
    // CursorStep::Create and destroys it, so without the focus there is nothing to move.
    if (!lb->focus) return;
    RECTL area = RowsArea(lb);
    RECTL r = lb->cursor >= 0 ? RowRect(lb, lb->cursor)
                              : RECTL{area.xLeft, area.yTop - ItemHeight(lb), area.xRight, area.yTop};
    if (lb->cursor >= 0 && (lb->cursor < lb->top || r.yTop > area.yTop))
        r = RECTL{-100, -100, -100 + (r.xRight - r.xLeft), -100 + (r.yTop - r.yBottom)};
    if (step == CursorStep::Create) {
        // Clipping to the rows' area cuts the frame of a partly visible row at the border and
        // keeps it off the scroll bar.
        WinCreateCursor(lb->hwnd, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom,
                        CURSOR_FRAME | CURSOR_HALFTONE, &area);
        WinShowCursor(lb->hwnd, TRUE);
        return;
    }
    // CURSOR_SETPOS below moves the cursor without changing its size, so a new row width or height
    // has to be set first.
    if (step == CursorStep::Resize) PmResizeCursor(lb->hwnd, r.xRight - r.xLeft, r.yTop - r.yBottom);
    WinCreateCursor(lb->hwnd, r.xLeft, r.yBottom, 0, 0, CURSOR_SETPOS, nullptr);
}

// A scroll by fewer rows than are shown moves the rows' pixels and draws
// only the rows scrolled into view, as PM's list box does: an owner that
// acts on every row drawn (a sweep's marks) sees only those.
void SetTop(ListBox* lb, LONG top) {
    // Callers pass unchecked values and rely on this clamp: a line up at the top asks for -1 and
    // gets 0, and LM_SETTOPINDEX with row 99 of 100 gets 90 when 10 rows are visible.
    top = std::clamp<LONG>(top, 0, MaxTop(lb));
    // A request that changes nothing sends no LN_SCROLL and repaints nothing.
    if (top == lb->top) return;
    const LONG moved = top - lb->top;
    // Set before any pixels move, because the repaint, the scroll bar and the cursor frame are
    // worked out from the new top.
    lb->top = top;
    if (CanDraw(lb) && std::abs(moved) < VisibleRows(lb)) {
        // The rows still shown keep their pixels and move; only the rows
        // that come into view are drawn.
        lb->scrollDirty = true;
        RECTL area = RowsArea(lb);
        // Positive dy moves pixels up: going 2 rows further down the list with rows of 15 shifts
        // them by +30 and leaves a strip at the bottom to repaint.
        WinScrollWindow(lb->hwnd, 0, moved * ItemHeight(lb), &area, &area, NULLHANDLE, nullptr,
                        SW_INVALIDATERGN);
        UpdateScrollBar(lb);
    } else {
        InvalidateAll(lb);
    }
    // The frame is placed by window coordinates, so it has to follow its row after each scroll.
    PlaceCursor(lb, CursorStep::Move);
    Notify(lb->hwnd, LN_SCROLL);
}

// Scrolls by the least amount that shows the row whole. With top at 0 and 5 rows visible, row 7
// gives top 3, so rows 3 to 7 are shown; a row already in view moves nothing.
void MakeVisible(ListBox* lb, LONG index) {
    if (index < 0) return;
    LONG v = std::max<LONG>(1, VisibleRows(lb));
    if (index < lb->top)
        SetTop(lb, index);
    else if (index > lb->top + v - 1)
        SetTop(lb, index - v + 1);
}

// Moves the cursor row without scrolling, selecting or notifying. Callers that need the row in
// view call MakeVisible first.
void SetCursor(ListBox* lb, LONG index) {
    if (index == lb->cursor) return;
    lb->cursor = index;
    PlaceCursor(lb, CursorStep::Move);
}

// Changes one row's selection and draws it; answers whether it changed.
bool SetSelected(ListBox* lb, LONG index, bool state) {
    if (index < 0 || index >= Count(lb)) return false;
    LbItem& item = lb->items[static_cast<size_t>(index)];
    if (item.selected == state) return false;
    // Stored before the row is drawn, so that an owner which queries the selection while handling
    // WM_DRAWITEM gets the new state.
    item.selected = state;
    // The reference to the item is not used after this call, because the owner may change the list
    // while it draws and so move or remove the element.
    DrawRow(lb, index, state, !state);
    return true;
}

// A `keep` of -1 clears the whole selection. LN_SELECT is left to the caller, which sends it once
// for the whole operation; Count is read again on each pass because drawing can reach the owner.
bool DeselectAllBut(ListBox* lb, LONG keep) {
    bool changed = false;
    for (LONG i = 0; i < Count(lb); ++i)
        if (i != keep && lb->items[static_cast<size_t>(i)].selected) changed |= SetSelected(lb, i, false);
    return changed;
}

// Selects exactly the rows from a to b (either order) in extended selection.
bool SelectRange(ListBox* lb, LONG a, LONG b) {
    // An anchor at 7 and a row at 3 select rows 3 to 7. The whole list is walked so that rows
    // outside the range are cleared, but SetSelected redraws just the rows whose state differs.
    if (a > b) std::swap(a, b);
    bool changed = false;
    for (LONG i = 0; i < Count(lb); ++i) changed |= SetSelected(lb, i, i >= a && i <= b);
    return changed;
}

// The selection a user action gives row `index` (mouse or keyboard), as
// the selection style says. Answers whether any selection changed.
bool SelectForUser(ListBox* lb, LONG index, bool toggle, bool shift = false) {
    if (index < 0 || index >= Count(lb)) return false;
    bool changed = false;
    if (IsSingle(lb->hwnd)) {
        // The others are cleared before the row is selected, so at no moment does a single
        // selection hold two rows. Acting on the row already selected changes nothing and answers
        // false.
        changed |= DeselectAllBut(lb, index);
        changed |= SetSelected(lb, index, true);
    } else if (IsExtended(lb->hwnd)) {
        if (toggle) {
            changed |= SetSelected(lb, index, !lb->items[static_cast<size_t>(index)].selected);
            // A toggled or plainly selected row becomes the start of the next Shift range.
            lb->anchor = index;
        } else if (shift) {
            // The anchor stays where it is, so successive Shift actions stretch or shrink the
            // range around the same row.
            changed |= SelectRange(lb, lb->anchor, index);
        } else {
            changed |= DeselectAllBut(lb, index);
            changed |= SetSelected(lb, index, true);
            lb->anchor = index;
        }
    } else {
        // Plain multiple selection inverts the row on each action; `toggle` and `shift` make no
        // difference here.
        changed |= SetSelected(lb, index, !lb->items[static_cast<size_t>(index)].selected);
    }
    return changed;
}

// Folds just the letters a to z when case is ignored; bytes outside ASCII have to match exactly.
// LSS_SUBSTRING is tested before LSS_PREFIX and wins when both are set, and with neither the whole
// text must match.
bool TextMatches(const std::string& item, const char* text, USHORT flags) {
    size_t n = std::strlen(text);
    auto eq = [flags](char a, char b) {
        if (flags & LSS_CASESENSITIVE) return a == b;
        unsigned char ua = static_cast<unsigned char>(a), ub = static_cast<unsigned char>(b);
        if (ua >= 'a' && ua <= 'z') ua = static_cast<unsigned char>(ua - 32);
        if (ub >= 'a' && ub <= 'z') ub = static_cast<unsigned char>(ub - 32);
        return ua == ub;
    };
    if (flags & LSS_SUBSTRING) {
        if (n == 0) return true;
        return std::search(item.begin(), item.end(), text, text + n, eq) != item.end();
    }
    // The size is compared first, which keeps the comparison from running past the end of a
    // shorter row.
    if (flags & LSS_PREFIX) return item.size() >= n && std::equal(text, text + n, item.begin(), eq);
    return item.size() == n && std::equal(text, text + n, item.begin(), eq);
}

// Searches the rows after `start` (LIT_FIRST: from the first row), wrapping
// round to the rows before it; the start row itself comes last.
LONG SearchString(ListBox* lb, USHORT flags, LONG start, const char* text) {
    LONG n = Count(lb);
    if (text == nullptr || n == 0) return LIT_NONE;
    // With 5 rows and start 2 the order is 3, 4, 0, 1, 2. A start outside the list is treated like
    // LIT_FIRST and begins at row 0.
    LONG first = (start < 0 || start >= n) ? 0 : start + 1;
    for (LONG k = 0; k < n; ++k) {
        LONG i = (first + k) % n;
        if (TextMatches(lb->items[static_cast<size_t>(i)].text, text, flags)) return i;
    }
    return LIT_NONE;
}

LONG InsertPosition(ListBox* lb, LONG where, const char* text) {
    LONG n = Count(lb);
    // Sorted insertion assumes the rows are already in that order and looks for the first row that
    // must come after the new one. Equal rows keep their order of arrival: "b" put into a, b, c
    // lands at 2. Case is ignored for a to z.
    if (where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING) {
        auto less = [](const std::string& a, const std::string& b) {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                unsigned char ux = static_cast<unsigned char>(x), uy = static_cast<unsigned char>(y);
                if (ux >= 'a' && ux <= 'z') ux = static_cast<unsigned char>(ux - 32);
                if (uy >= 'a' && uy <= 'z') uy = static_cast<unsigned char>(uy - 32);
                return ux < uy;
            });
        };
        std::string t = text;
        for (LONG i = 0; i < n; ++i) {
            const std::string& it = lb->items[static_cast<size_t>(i)].text;
            if (where == LIT_SORTASCENDING ? less(t, it) : less(it, t)) return i;
        }
        return n;
    }
    // Any other code and any position past the end append the row.
    if (where < 0 || where > n) return n;
    return where;
}

void Paint(ListBox* lb) {
    RECTL rclUpdate{};
    HPS hps = WinBeginPaint(lb->hwnd, NULLHANDLE, &rclUpdate);
    RECTL rcl = WindowRect(lb->hwnd);
    RECTL area = RowsArea(lb);
    WinFillRect(hps, &area, SYSCLR_ENTRYFIELD);
    DrawOutline(hps, RECTL{0, 0, rcl.xRight - ScrollBarWidth(lb), rcl.yTop}, SYSCLR_WINDOWFRAME);
    LONG v = VisibleRows(lb);
    // The bound includes the row at top + v, the partly visible one. Count is read anew on each
    // pass because the owner may change the list while it draws.
    for (LONG i = lb->top; i < Count(lb) && i <= lb->top + v; ++i) {
        RECTL r = RowRect(lb, i);
        // Rows outside the update rectangle are skipped, so after a scroll the owner is asked to
        // draw just the rows that came into view.
        if (r.yTop <= rclUpdate.yBottom || r.yBottom >= rclUpdate.yTop) continue;
        bool sel = lb->items[static_cast<size_t>(i)].selected;
        DrawRowWith(lb, hps, i, sel, sel);
    }
    WinEndPaint(hps);
    // Insertions and resizes that marked the bar as stale between two paints are settled by this
    // one update.
    if (lb->scrollDirty) UpdateScrollBar(lb);
    PlaceCursor(lb, CursorStep::Move);
}

// Carries a sweep on to row `row`: every row passed takes the sweep's state.
void SweepTo(ListBox* lb, LONG row) {
    row = std::clamp<LONG>(row, 0, Count(lb) - 1);
    if (row < 0) return;
    bool changed = false;
    if (IsSingle(lb->hwnd)) {
        changed = SelectForUser(lb, row, false);
    } else if (IsExtended(lb->hwnd)) {
        // The range is rebuilt from the anchor at each step, so rows drop out again when the
        // pointer turns back.
        changed = SelectRange(lb, lb->anchor, row);
    } else {
        // Starts at the last row reached, so a fast move from row 2 to row 6 also covers 3, 4 and
        // 5. Turning back does not undo rows: they keep the sweep's state.
        LONG from = lb->sweepRow < 0 ? row : lb->sweepRow;
        LONG step = row >= from ? 1 : -1;
        // The test sits after the body so that both ends are included in either direction.
        for (LONG i = from;; i += step) {
            changed |= SetSelected(lb, i, lb->sweepSelect);
            if (i == row) break;
        }
    }
    lb->sweepRow = row;
    SetCursor(lb, row);
    // One LN_SELECT for the whole step, however many rows it changed.
    if (changed) Notify(lb->hwnd, LN_SELECT);
}

// Harmless when no sweep runs, so button up, loss of focus, LM_DELETEALL and WM_DESTROY can all
// call it without a check.
void StopSweep(ListBox* lb) {
    if (!lb->tracking) return;
    lb->tracking = false;
    if (lb->timer) WinStopTimer(WinQueryAnchorBlock(lb->hwnd), lb->hwnd, kScrollTimer);
    lb->timer = false;
    // The capture is given up only if it is still this window's; another window may have taken it
    // during the sweep.
    if (WinQueryCapture(HWND_DESKTOP) == lb->hwnd) WinSetCapture(HWND_DESKTOP, NULLHANDLE);
}

void ButtonDown(ListBox* lb, LONG y, USHORT kc, bool doubleClick) {
    // A list with LS_COMBOLIST does not take the focus when it is clicked.
    if (!lb->focus && !(WindowStyle(lb->hwnd) & LS_COMBOLIST)) WinSetFocus(HWND_DESKTOP, lb->hwnd);
    LONG row = RowAtHeight(lb, y);
    if (row < 0 || row >= Count(lb) || row < lb->top) return;
    bool changed = SelectForUser(lb, row, IsExtended(lb->hwnd) && (kc & KC_CTRL), (kc & KC_SHIFT) != 0);
    // Read after the selection changed: pressing on a selected row in multiple selection deselects
    // it, and the sweep then deselects the rows it passes.
    lb->sweepSelect = lb->items[static_cast<size_t>(row)].selected;
    lb->sweepRow = row;
    SetCursor(lb, row);
    if (changed) Notify(lb->hwnd, LN_SELECT);
    if (doubleClick) {
        Notify(lb->hwnd, LN_ENTER);
        // Returns before tracking is set, so a double click starts no sweep and takes no capture.
        return;
    }
    lb->tracking = true;
    lb->pointerY = y;
    // The capture keeps the moves and the button release coming when the pointer leaves the
    // window, which the automatic scrolling depends on.
    WinSetCapture(HWND_DESKTOP, lb->hwnd);
}

void MouseMove(ListBox* lb, LONG y) {
    // AutoScroll reads this later, since a timer message brings no pointer position.
    lb->pointerY = y;
    RECTL area = RowsArea(lb);
    bool outside = y >= area.yTop || y < area.yBottom;
    if (outside && !lb->timer) {
        WinStartTimer(WinQueryAnchorBlock(lb->hwnd), lb->hwnd, kScrollTimer, kScrollTimerMs);
        lb->timer = true;
    } else if (!outside && lb->timer) {
        WinStopTimer(WinQueryAnchorBlock(lb->hwnd), lb->hwnd, kScrollTimer);
        lb->timer = false;
    }
    if (outside) return;  // the timer scrolls and carries the sweep on
    // The empty space below a short list counts as its last row.
    LONG row = std::min<LONG>(RowAtHeight(lb, y), Count(lb) - 1);
    if (row != lb->sweepRow) SweepTo(lb, row);
}

void AutoScroll(ListBox* lb) {
    RECTL area = RowsArea(lb);
    LONG v = std::max<LONG>(1, VisibleRows(lb));
    if (lb->pointerY >= area.yTop) {
        // One row per tick. When the list can scroll no further the sweep is still carried to the
        // end row.
        if (lb->top > 0) SetTop(lb, lb->top - 1);
        SweepTo(lb, lb->top);
    } else if (lb->pointerY < area.yBottom) {
        if (lb->top < MaxTop(lb)) SetTop(lb, lb->top + 1);
        // Ends at the last whole row shown: with top at 4 and 5 visible rows that is row 8.
        SweepTo(lb, std::min<LONG>(lb->top + v - 1, Count(lb) - 1));
    }
    // Paints now, so that each step of the scroll is seen instead of several being merged into a
    // later WM_PAINT.
    WinUpdateWindow(lb->hwnd);
}

// Answers FALSE for keys the list does not use, and WM_CHAR then passes them to the owner.
MRESULT Key(ListBox* lb, MPARAM mp1, MPARAM mp2) {
    USHORT fs = SHORT1FROMMP(mp1);
    if (fs & KC_KEYUP) return MRFROMLONG(FALSE);
    if (!(fs & KC_VIRTUALKEY)) return MRFROMLONG(FALSE);
    USHORT vk = SHORT2FROMMP(mp2);
    LONG n = Count(lb);
    LONG v = std::max<LONG>(1, VisibleRows(lb));
    LONG cur = lb->cursor < 0 ? 0 : lb->cursor;
    LONG target = -1;
    switch (vk) {
        case VK_UP: target = cur - 1; break;
        case VK_DOWN: target = cur + 1; break;
        case VK_PAGEUP:
            target = cur - (v - 1);
            // The rows scroll by the same distance as the cursor, so the cursor keeps its place in
            // the window where the list is long enough. A page is one row less than the window
            // shows: with 5 visible rows it moves 4.
            if (n > 0) SetTop(lb, lb->top - (v - 1));
            break;
        case VK_PAGEDOWN:
            target = cur + (v - 1);
            if (n > 0) SetTop(lb, lb->top + (v - 1));
            break;
        case VK_HOME: target = 0; break;
        case VK_END: target = n - 1; break;
        case VK_SPACE:
            if (n == 0 || lb->cursor < 0) return MRFROMLONG(TRUE);
            // Space selects in a single selection and toggles the cursor row in the other two.
            if (SelectForUser(lb, lb->cursor, !IsSingle(lb->hwnd))) Notify(lb->hwnd, LN_SELECT);
            return MRFROMLONG(TRUE);
        case VK_ENTER:
        case VK_NEWLINE: Notify(lb->hwnd, LN_ENTER); return MRFROMLONG(TRUE);
        default: return MRFROMLONG(FALSE);
    }
    // Has to come before the clamp, whose upper bound would be -1 for an empty list. The key still
    // counts as used.
    if (n == 0) return MRFROMLONG(TRUE);
    target = std::clamp<LONG>(target, 0, n - 1);
    // Scrolls first, so that the cursor frame is placed on a row already in view.
    MakeVisible(lb, target);
    SetCursor(lb, target);
    bool changed = false;
    if (IsSingle(lb->hwnd)) {
        changed = SelectForUser(lb, target, false);
    } else if (IsExtended(lb->hwnd) && !(fs & KC_CTRL)) {
        if (fs & KC_SHIFT)
            changed = SelectRange(lb, lb->anchor, target);
        else {
            // The single | runs both calls; with || a successful deselection would keep the target
            // from being selected.
            changed = DeselectAllBut(lb, target) | SetSelected(lb, target, true);
            lb->anchor = target;
        }
    }
    if (changed) Notify(lb->hwnd, LN_SELECT);
    return MRFROMLONG(TRUE);
}

void Layout(ListBox* lb) {
    if (lb->hwndScroll == NULLHANDLE) return;
    RECTL rcl = WindowRect(lb->hwnd);
    LONG w = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    WinSetWindowPos(lb->hwndScroll, HWND_TOP, rcl.xRight - w, 0, w, rcl.yTop, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    // A taller window lowers MaxTop, and without this the list would end above empty space that
    // rows could fill. top is set directly, so no LN_SCROLL goes out.
    if (lb->top > MaxTop(lb)) lb->top = MaxTop(lb);
    InvalidateAll(lb);
    PlaceCursor(lb, CursorStep::Resize);
}

}  // namespace

MRESULT EXPENTRY ListBoxWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    ListBox* lb = Lb(hwnd);
    if (lb == nullptr && msg != WM_CREATE) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
        case WM_CREATE: {
            lb = new ListBox;
            lb->hwnd = hwnd;
            // Stored before the scroll bar is created, so that messages reaching the window during
            // that call find the state.
            WinSetWindowPtr(hwnd, QWP_CONTROL, lb);
            RECTL rcl = WindowRect(hwnd);
            LONG w = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
            // The list box is both parent and owner of the bar, so its WM_VSCROLL arrives at this
            // procedure.
            lb->hwndScroll = WinCreateWindow(hwnd, WC_SCROLLBAR, "", WS_VISIBLE | SBS_VERT, rcl.xRight - w, 0,
                                             w, rcl.yTop, hwnd, HWND_TOP, kScrollBarId, nullptr, nullptr);
            return MRFROMLONG(FALSE);
        }
        case WM_DESTROY:
            // The sweep has to end first, because stopping the timer and releasing the capture
            // need the state that is deleted below.
            StopSweep(lb);
            WinSetWindowPtr(hwnd, QWP_CONTROL, nullptr);
            delete lb;
            return MRFROMLONG(0);
        case WM_SIZE: Layout(lb); return MRFROMLONG(0);
        case WM_PRESPARAMCHANGED:
            // The font may have changed, so the height is measured again at its next use. This
            // also drops a height set with LM_SETITEMHEIGHT.
            lb->itemHeight = 0;
            InvalidateAll(lb);
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_PAINT: Paint(lb); return MRFROMLONG(0);

        case LM_QUERYITEMCOUNT: return MRFROMLONG(static_cast<ULONG>(Count(lb)));
        case LM_INSERTITEM: {
            const char* text = static_cast<const char*>(PVOIDFROMMP(mp2));
            if (text == nullptr) text = "";
            LONG at = InsertPosition(lb, IndexOf(SHORT1FROMMP(mp1)), text);
            if (Count(lb) >= (1 << 20)) return MRFROMSHORT(static_cast<USHORT>(LIT_MEMERROR));
            lb->items.insert(lb->items.begin() + at, LbItem{text, 0, false});
            // Rows from `at` onward move down by one; the cursor and the anchor move with them and
            // stay on the same items.
            if (lb->cursor >= at) ++lb->cursor;
            if (lb->cursor < 0) lb->cursor = 0;
            // Count is already the new one, so this leaves the anchor at 0 when the first row goes
            // into an empty list.
            if (lb->anchor >= at && Count(lb) > 1) ++lb->anchor;
            InvalidateFrom(lb, at);
            return MRFROMLONG(static_cast<ULONG>(at));
        }
        case LM_INSERTMULTITEMS: return MRFROMLONG(0);
        case LM_DELETEITEM: {
            LONG i = RowOf(lb, SHORT1FROMMP(mp1));
            if (i < 0 || i >= Count(lb)) return MRFROMLONG(static_cast<ULONG>(Count(lb)));
            lb->items.erase(lb->items.begin() + i);
            // A cursor on the deleted row passes to the row that takes its place, or to the one
            // before when the last row goes: with 5 rows, deleting row 4 under the cursor leaves
            // it on 3.
            if (lb->cursor > i || lb->cursor >= Count(lb)) --lb->cursor;
            if (lb->anchor > i) --lb->anchor;
            if (lb->top > MaxTop(lb)) lb->top = MaxTop(lb);
            InvalidateFrom(lb, i);
            return MRFROMLONG(static_cast<ULONG>(Count(lb)));
        }
        case LM_DELETEALL:
            // A sweep going on would otherwise carry on with rows that are gone.
            StopSweep(lb);
            lb->items.clear();
            lb->top = 0;
            lb->cursor = -1;
            lb->anchor = 0;
            InvalidateAll(lb);
            return MRFROMLONG(TRUE);
        case LM_SELECTITEM: {
            LONG i = RowOf(lb, SHORT1FROMMP(mp1));
            bool state = SHORT1FROMMP(mp2) != 0;
            // LIT_NONE clears the whole selection, with one LN_SELECT if there was any.
            if (i == LIT_NONE) {
                if (DeselectAllBut(lb, -1)) Notify(hwnd, LN_SELECT);
                return MRFROMLONG(TRUE);
            }
            if (i < 0 || i >= Count(lb)) return MRFROMLONG(FALSE);
            // Setting the state a row already has sends no LN_SELECT and does not move the cursor.
            if (lb->items[static_cast<size_t>(i)].selected == state) return MRFROMLONG(TRUE);
            if (IsSingle(hwnd) && state) {
                // DeselectAllBut sends nothing itself, so the program gets a single LN_SELECT for
                // the exchange of rows.
                DeselectAllBut(lb, i);
                MakeVisible(lb, i);
            }
            SetSelected(lb, i, state);
            if (IsExtended(hwnd)) lb->anchor = i;
            SetCursor(lb, i);
            Notify(hwnd, LN_SELECT);
            return MRFROMLONG(TRUE);
        }
        case LM_QUERYSELECTION: {
            // LIT_CURSOR asks for the cursor row, selected or not.
            if (static_cast<SHORT>(SHORT1FROMMP(mp1)) == LIT_CURSOR)
                return MRFROMSHORT(
                    static_cast<USHORT>(lb->cursor >= 0 && lb->cursor < Count(lb) ? lb->cursor : LIT_NONE));
            LONG start = IndexOf(SHORT1FROMMP(mp1));
            // The search starts after the given row, so a program walks the selection by passing
            // back the last answer. With rows 2 and 5 selected, LIT_FIRST gives 2, then 2 gives 5,
            // and 5 gives LIT_NONE.
            LONG from = start < 0 ? 0 : start + 1;
            for (LONG i = from; i < Count(lb); ++i)
                if (lb->items[static_cast<size_t>(i)].selected) return MRFROMSHORT(static_cast<USHORT>(i));
            return MRFROMSHORT(static_cast<USHORT>(LIT_NONE));
        }
        case LM_SETTOPINDEX: {
            LONG i = RowOf(lb, SHORT1FROMMP(mp1));
            // Row 0 is accepted even in an empty list; other rows have to exist.
            if (i < 0 || i >= std::max<LONG>(1, Count(lb))) return MRFROMLONG(FALSE);
            SetTop(lb, i);
            return MRFROMLONG(TRUE);
        }
        case LM_QUERYTOPINDEX:
            return MRFROMSHORT(Count(lb) == 0 ? static_cast<USHORT>(LIT_NONE) : static_cast<USHORT>(lb->top));
        case LM_SETITEMTEXT: {
            LONG i = RowOf(lb, SHORT1FROMMP(mp1));
            const char* text = static_cast<const char*>(PVOIDFROMMP(mp2));
            if (i < 0 || i >= Count(lb)) return MRFROMLONG(FALSE);
            lb->items[static_cast<size_t>(i)].text = text ? text : "";
            RedrawRow(lb, i);
            return MRFROMLONG(TRUE);
        }
        case LM_QUERYITEMTEXTLENGTH: {
            LONG i = RowOf(lb, SHORT1FROMMP(mp1));
            if (i < 0 || i >= Count(lb)) return MRFROMSHORT(static_cast<USHORT>(LIT_ERROR));
            return MRFROMSHORT(static_cast<USHORT>(lb->items[static_cast<size_t>(i)].text.size()));
        }
        case LM_QUERYITEMTEXT: {
            LONG i = RowOf(lb, SHORT1FROMMP(mp1));
            LONG cch = SHORT2FROMMP(mp1);
            char* buf = static_cast<char*>(PVOIDFROMMP(mp2));
            if (buf == nullptr || cch <= 0) return MRFROMLONG(0);
            if (i < 0 || i >= Count(lb)) {
                buf[0] = '\0';
                return MRFROMLONG(0);
            }
            const std::string& t = lb->items[static_cast<size_t>(i)].text;
            // cch counts the terminating zero: "hello" with cch 4 copies "hel" and answers 3.
            size_t n = std::min(t.size(), static_cast<size_t>(cch - 1));
            std::memcpy(buf, t.data(), n);
            buf[n] = '\0';
            return MRFROMLONG(static_cast<ULONG>(n));
        }
        case LM_SETITEMHANDLE: {
            LONG i = RowOf(lb, SHORT1FROMMP(mp1));
            if (i < 0 || i >= Count(lb)) return MRFROMLONG(FALSE);
            lb->items[static_cast<size_t>(i)].handle = reinterpret_cast<LHANDLE>(mp2);
            return MRFROMLONG(TRUE);
        }
        case LM_QUERYITEMHANDLE: {
            LONG i = RowOf(lb, SHORT1FROMMP(mp1));
            if (i < 0 || i >= Count(lb)) return nullptr;
            return reinterpret_cast<MRESULT>(lb->items[static_cast<size_t>(i)].handle);
        }
        case LM_SEARCHSTRING:
            return MRFROMSHORT(
                static_cast<USHORT>(SearchString(lb, SHORT1FROMMP(mp1), IndexOf(SHORT2FROMMP(mp1)),
                                                 static_cast<const char*>(PVOIDFROMMP(mp2)))));
        case LM_SETITEMHEIGHT: {
            LONG h = static_cast<LONG>(LONGFROMMP(mp1));
            if (h <= 0) return MRFROMLONG(FALSE);
            // Replaces the measured height, so ItemHeight no longer asks the owner or the font.
            lb->itemHeight = h;
            InvalidateAll(lb);
            return MRFROMLONG(TRUE);
        }
        case LM_SETITEMWIDTH: return MRFROMLONG(TRUE);
        case LM_QUERYCURSOR: return MRFROMSHORT(static_cast<USHORT>(static_cast<SHORT>(lb->cursor)));
        case LM_SETCURSOR: {
            LONG i = RowOf(lb, SHORT1FROMMP(mp1));
            if (i < 0 || i >= Count(lb)) return MRFROMLONG(FALSE);
            MakeVisible(lb, i);
            SetCursor(lb, i);
            return MRFROMLONG(TRUE);
        }

        case WM_VSCROLL: {
            LONG v = std::max<LONG>(1, VisibleRows(lb));
            switch (SHORT2FROMMP(mp2)) {
                case SB_LINEUP: SetTop(lb, lb->top - 1); break;
                case SB_LINEDOWN: SetTop(lb, lb->top + 1); break;
                // A page keeps one row of the old view for orientation, but moves at least one row
                // in a very low window.
                case SB_PAGEUP: SetTop(lb, lb->top - std::max<LONG>(1, v - 1)); break;
                case SB_PAGEDOWN: SetTop(lb, lb->top + std::max<LONG>(1, v - 1)); break;
                case SB_SLIDERTRACK:
                case SB_SLIDERPOSITION:
                    // The slider position counts in steps of ScrollScale rows and has to be turned
                    // back into a row.
                    SetTop(lb, TopFromSlider(lb, static_cast<SHORT>(SHORT1FROMMP(mp2))));
                    break;
                default: break;
            }
            return MRFROMLONG(0);
        }

        case WM_SETFOCUS: {
            bool gained = SHORT1FROMMP(mp2) != 0;
            lb->focus = gained;
            if (gained) {
                PlaceCursor(lb, CursorStep::Create);
            } else {
                // Without the focus a sweep ends at once, which also stops its timer and releases
                // the capture.
                StopSweep(lb);
                WinDestroyCursor(hwnd);
            }
            Notify(hwnd, gained ? LN_SETFOCUS : LN_KILLFOCUS);
            return MRFROMLONG(0);
        }
        case WM_BUTTON1DOWN:
            ButtonDown(lb, static_cast<SHORT>(SHORT2FROMMP(mp1)), SHORT2FROMMP(mp2), false);
            return MRFROMLONG(TRUE);
        case WM_BUTTON1DBLCLK:
            ButtonDown(lb, static_cast<SHORT>(SHORT2FROMMP(mp1)), SHORT2FROMMP(mp2), true);
            return MRFROMLONG(TRUE);
        case WM_MOUSEMOVE:
            // The y is signed: with the capture held, a pointer 5 pixels below the window arrives
            // as 65531 and has to be read as -5 for MouseMove to see it outside.
            if (lb->tracking) MouseMove(lb, static_cast<SHORT>(SHORT2FROMMP(mp1)));
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_BUTTON1UP: StopSweep(lb); return MRFROMLONG(TRUE);
        case WM_TIMER:
            if (SHORT1FROMMP(mp1) == kScrollTimer) {
                // A tick that was already queued when the sweep ended finds tracking false and
                // scrolls nothing.
                if (lb->tracking) AutoScroll(lb);
                return MRFROMLONG(0);
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_CHAR:
            if (Key(lb, mp1, mp2) != nullptr) return MRFROMLONG(TRUE);
            return PassKeyToOwner(hwnd, mp1, mp2);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

bool ListBoxRowRect(HWND hwnd, LONG index, RECTL* rcl) {
    char cls[8] = "";
    WinQueryClassName(hwnd, sizeof cls, cls);
    // The class is checked before the pointer is read, because other controls keep their own
    // structures under QWP_CONTROL.
    ListBox* lb = std::strcmp(cls, WC_LISTBOX) == 0 ? Lb(hwnd) : nullptr;
    // A row scrolled out of view gives false and leaves *rcl untouched.
    if (!lb || !rcl || !RowShown(lb, index)) return false;
    *rcl = RowRect(lb, index);
    return true;
}

}  // namespace controls

// Unlike ListBoxRowRect this answers for any row that exists, so for one scrolled out of view the
// rectangle lies outside the rows' area.
bool PmListBoxRowRect(HWND list, LONG index, RECTL* rect) {
    char cls[16] = "";
    WinQueryClassName(list, sizeof cls, cls);
    if (std::strcmp(cls, WC_LISTBOX) != 0 || !rect) return false;
    controls::ListBox* lb = controls::Lb(list);
    if (!lb || index < 0 || index >= controls::Count(lb)) return false;
    *rect = controls::RowRect(lb, index);
    return true;
}
