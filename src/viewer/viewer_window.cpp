// The viewer window: a read-only MLE that fills a sizeable window and shows
// the display rows of the model, a scroll bar and keys that move through
// the whole file rather than the MLE's few lines, the Find dialog, Word
// Wrap, Hex, Font and Copy.
#include <cstring>
#include <string>

#include "records/records.h"
#include "fileops/progress.h"
#include "gpi/gpi.h"
#include "help/help.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "viewer/font_dialog.h"
#include "msgbox/msgbox.h"
#include "testing/driver.h"
#include "viewer/viewer.h"

// Both private messages are posted by the window to itself, so that their work runs after the
// current message is done: opening the file after WM_INITDLG, laying out after
// WM_WINDOWPOSCHANGED.
constexpr ULONG WM_VIEWER_OPEN = WM_USER + 6;
constexpr ULONG WM_VIEWER_RELAYOUT = WM_USER + 10;
// The MLE fills the client less this on every side.
constexpr LONG MLE_INSET = 4;

// ---------------------------------------------------------------------------
// Window-level state (one viewer window)
// ---------------------------------------------------------------------------
static HWND hwndMle = NULLHANDLE;
// The procedure that the subclass replaced; ViewerMleProc hands it whatever it does not deal with
// itself.
static PFNWP oldMleProc = nullptr;
static HWND hwndScroll = NULLHANDLE;
static PFNWP oldScrollProc = nullptr;
static HACCEL viewerAccel = NULLHANDLE;  // loaded once, kept for the life of the program
// Also set by a size or font change before the relayout. While it is nonzero ResumeRepaint does
// nothing. SurfaceEndBatch clears it, as do RelayoutViewer when there are no rows to redraw and
// FreeViewer.
static LONG batchOpen = 0;               // surface changes leave repainting suspended
// Set by ComputeSurfaceSize alone. In a very small window the value can be zero or below, which
// RestorePoint allows for.
static LONG surfaceRows = 0;
static LONG surfaceColumns = 0;

// The selection as lines and columns, so that it can follow the rows.
struct SAVEDSELECTION {
    // Anchor and cursor are kept apart, not as start and end, so that a selection made backwards
    // keeps its direction when it is restored.
    LONG anchorLine;
    LONG anchorColumn;
    LONG cursorLine;
    LONG cursorColumn;
};
static SAVEDSELECTION savedSelection = {};

// There is a single record, so the index is 0 for its window and -1 for any other handle, for a
// null one, or when no viewer is in use.
LONG ViewerRecordOf(HWND hwnd) {
    return viewerRecord.inUse && hwnd && viewerRecord.hwnd == hwnd ? 0 : -1;
}

// ---------------------------------------------------------------------------
// The row surface on the MLE
// ---------------------------------------------------------------------------

static LONG MleLong(ULONG msg, LONG a = 0, LONG b = 0) {
    // The message is sent, not posted, so the answer reflects the text as it stands at that
    // moment. Offsets and line numbers here count from zero.
    return static_cast<LONG>(LONGFROMMR(WinSendMsg(hwndMle, msg, MPFROMLONG(a), MPFROMLONG(b))));
}

static void SuspendRepaint() {
    WinEnableWindowUpdate(hwndMle, FALSE);
}

// Suspending is not counted. Each surface call suspends and resumes for itself, and inside a batch
// the resume is held back so that the rows appear together at the end.
static void ResumeRepaint() {
    if (!batchOpen) WinEnableWindowUpdate(hwndMle, TRUE);
}

// Splits an offset into line and column. If the offset is 25 and its line starts at 20, the column
// is 5.
static void SavePoint(LONG ipt, LONG* line, LONG* column) {
    *line = MleLong(MLM_LINEFROMCHAR, ipt);
    *column = ipt - MleLong(MLM_CHARFROMLINE, *line);
}

// Must run before text is deleted or inserted, and before the code moves the selection for its own
// use, because each of these changes the offsets.
static void SaveSelection() {
    SavePoint(MleLong(MLM_QUERYSEL, MLFQS_ANCHORSEL), &savedSelection.anchorLine,
              &savedSelection.anchorColumn);
    SavePoint(MleLong(MLM_QUERYSEL, MLFQS_CURSORSEL), &savedSelection.cursorLine,
              &savedSelection.cursorColumn);
}

// The position of a line and column after a shift of d lines; the line is
// kept inside the rows, the column inside the line.
static LONG RestorePoint(LONG line, LONG column, LONG d) {
    line += d;
    if (line > surfaceRows - 1) line = surfaceRows - 1;
    if (line < 0) line = 0;
    LONG start = MleLong(MLM_CHARFROMLINE, line);
    LONG length = MleLong(MLM_QUERYLINELENGTH, start);
    // With a line length of 11 the row shows 10 characters, so a saved column of 15 becomes 10,
    // just before the line break.
    LONG shown = length > 0 ? length - 1 : 0;  // every row ends with its line break
    if (column > shown) column = shown;
    return start + column;
}

// Both ends are worked out before the selection is set. The anchor goes first and the cursor
// second, which keeps the direction of the selection.
static void RestoreSelection(LONG d) {
    LONG anchor = RestorePoint(savedSelection.anchorLine, savedSelection.anchorColumn, d);
    LONG cursor = RestorePoint(savedSelection.cursorLine, savedSelection.cursorColumn, d);
    WinSendMsg(hwndMle, MLM_SETSEL, MPFROMLONG(anchor), MPFROMLONG(cursor));
}

static LONG SurfaceRows() {
    return surfaceRows;
}

static LONG SurfaceColumns() {
    return surfaceColumns;
}

// Unlike the scrolling and writing calls, this does not save the selection, since no text remains
// for it to follow.
static void SurfaceClear() {
    SuspendRepaint();
    LONG length = MleLong(MLM_QUERYTEXTLENGTH);
    WinSendMsg(hwndMle, MLM_DELETE, MPFROMLONG(0), MPFROMLONG(length));
    ResumeRepaint();
}

static void SurfaceScrollUp(LONG k) {
    SuspendRepaint();
    SaveSelection();
    for (LONG i = 0; i < k; i++) {
        LONG length = MleLong(MLM_QUERYLINELENGTH, 0);
        // The length includes the line break, so zero means that the text has run out before k
        // rows were removed.
        if (length <= 0) break;
        WinSendMsg(hwndMle, MLM_DELETE, MPFROMLONG(0), MPFROMLONG(length));
    }
    RestoreSelection(-k);
    ResumeRepaint();
}

static void SurfaceScrollDown(LONG k) {
    SuspendRepaint();
    SaveSelection();
    LONG from = MleLong(MLM_CHARFROMLINE, surfaceRows - k < 0 ? 0 : surfaceRows - k);
    LONG length = MleLong(MLM_QUERYTEXTLENGTH);
    if (length > from) WinSendMsg(hwndMle, MLM_DELETE, MPFROMLONG(from), MPFROMLONG(length - from));
    // MLM_INSERT works at the selection and replaces it, so the cursor has to be at offset 0 with
    // nothing selected. The user's selection was saved above and comes back k lines lower.
    WinSendMsg(hwndMle, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(0));
    for (LONG i = 0; i < k; i++) WinSendMsg(hwndMle, MLM_INSERT, MPFROMP("\n\r"), MPVOID);
    RestoreSelection(k);
    ResumeRepaint();
}

static void UpdateScrollBar() {
    // The subclass puts in the values of the file; these are placeholders.
    WinSendMsg(hwndScroll, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 0));
    WinSendMsg(hwndScroll, SBM_SETTHUMBSIZE, MPFROM2SHORT(1, 1), MPVOID);
}

// Replaces one row. Rows count from 1 here but from 0 in the MLE, hence row - 1 below. The length
// includes the row's closing line break: a length of 6 takes 5 characters of text and adds a line
// feed, and a length of 0 writes an empty row.
static void SurfaceWrite(LONG row, PCSZ text, LONG length) {
    SuspendRepaint();
    SaveSelection();
    LONG start = MleLong(MLM_CHARFROMLINE, row - 1);
    LONG old = MleLong(MLM_QUERYLINELENGTH, start);
    // Selecting the old row makes the insertion below replace it. The selection covers the old
    // line break as well, and the new text brings its own, so the rows beneath keep their line
    // numbers.
    WinSendMsg(hwndMle, MLM_SETSEL, MPFROMLONG(start), MPFROMLONG(start + old));
    // The MLE takes a string with its own line breaks: a NUL, CR or LF
    // inside the row would cut it or split it in two, so they show as
    // spaces; the row's own line feed ends it.
    std::string rowText(text, static_cast<size_t>(length > 0 ? length - 1 : 0));
    for (char& c : rowText)
        if (c == '\0' || c == '\r' || c == '\n') c = ' ';
    rowText += '\n';
    WinSendMsg(hwndMle, MLM_INSERT, MPFROMP(rowText.c_str()), MPVOID);
    // The row was selected in order to replace it, so the user's own selection is put back, with
    // no shift because no row has moved.
    RestoreSelection(0);
    // Within a batch the scroll bar and the repaint are left to SurfaceEndBatch, which does them
    // once for all the rows written.
    if (!batchOpen) {
        UpdateScrollBar();
        ResumeRepaint();
    }
}

static void SurfaceBeginBatch() {
    SuspendRepaint();
    batchOpen = 1;
}

// The flag is cleared before ResumeRepaint, which would otherwise leave the MLE's updates turned
// off. The scroll bar is enabled as well, because it stands for the whole file and must work even
// if the MLE holds few rows.
static void SurfaceEndBatch() {
    UpdateScrollBar();
    WinEnableWindow(hwndScroll, TRUE);
    batchOpen = 0;
    ResumeRepaint();
}

// The column goes to the MLE unchanged as an offset from the start of its whole text, not of a
// row: column 5 and length 3 select offsets 5 to 8.
static void SurfaceSelect(LONG column, LONG length) {
    WinSendMsg(hwndMle, MLM_SETSEL, MPFROMLONG(column), MPFROMLONG(column + length));
}

// The entries are matched by position, so their order must follow the members of ROWSURFACE. The
// table is static, so the pointer given to RowsSetSurface stays valid.
static const ROWSURFACE mleSurface = {
    SurfaceRows,  SurfaceColumns,    SurfaceClear,    SurfaceScrollUp, SurfaceScrollDown,
    SurfaceWrite, SurfaceBeginBatch, SurfaceEndBatch, SurfaceSelect,
};

// Rows and columns from the MLE's size and its font.
static void ComputeSurfaceSize() {
    // Divides the MLE's size by the largest character cell and takes off two each way. A width of
    // 660 with an increment of 8 gives 82 - 2 = 80 columns; a height of 360 with 16 per line gives
    // 22 - 2 = 20 rows.
    RECTL rect;
    WinQueryWindowRect(hwndMle, &rect);
    FONTMETRICS metrics;
    // If the query fills in nothing, the metrics stay zero and the fallbacks to 1 below prevent a
    // division by zero.
    std::memset(&metrics, 0, sizeof metrics);
    HPS hps = WinGetPS(hwndMle);
    GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
    WinReleasePS(hps);
    LONG increment = metrics.lMaxCharInc > 0 ? metrics.lMaxCharInc : 1;
    LONG height = metrics.lMaxAscender + metrics.lMaxDescender;
    if (height < 1) height = 1;
    surfaceColumns = (rect.xRight - rect.xLeft) / increment - 2;
    surfaceRows = (rect.yTop - rect.yBottom) / height - 2;
}

// ---------------------------------------------------------------------------
// The scroll bar: the position in the file
// ---------------------------------------------------------------------------

// The smallest power of ten that brings the data end below 1000, so the
// slider's range fits the scroll bar for files of any size.
static LONGLONG ScrollScale() {
    // For a data end of 123456 the quotients are 123456, 12345, 1234 and 123, so the scale is
    // 1000. An empty file gives 1. The result is at least 1, so callers can divide by it.
    LONGLONG scale = 1;
    while (viewFile.dataEnd / scale >= 1000) scale *= 10;
    return scale;
}

// The slider follows the cursor, not just the first row shown: the cursor's offset in the MLE is
// added to the top of the view. With a top of 50000, a cursor at 300 and a scale of 1000 the
// position is 50. When the view is at the start of the file the slider stays at 0 wherever the
// cursor is.
static SHORT ScrollPosition(LONGLONG scale) {
    if (viewFile.top == 0) return 0;
    LONGLONG position = (viewFile.top + MleLong(MLM_QUERYSEL, MLFQS_CURSORSEL)) / scale;
    LONGLONG last = viewFile.dataEnd / scale;
    return static_cast<SHORT>(position > last ? last : position);
}

// Replaces the position, range and thumb size in each message with values taken from the file,
// whoever sent it. The MLE's own updates therefore cannot bring back a range based on its few
// lines. For an empty file these messages are answered without being passed on.
static MRESULT EXPENTRY ViewerScrollProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case SBM_SETSCROLLBAR: {
            if (viewFile.dataEnd == 0) return MRFROMLONG(TRUE);
            LONGLONG scale = ScrollScale();
            SHORT last = static_cast<SHORT>(viewFile.dataEnd / scale);
            return oldScrollProc(hwnd, msg, MPFROMSHORT(ScrollPosition(scale)), MPFROM2SHORT(0, last));
        }
        case SBM_SETPOS:
            if (viewFile.dataEnd == 0) return MRFROMLONG(TRUE);
            return oldScrollProc(hwnd, msg, MPFROMSHORT(ScrollPosition(ScrollScale())), mp2);
        case SBM_SETTHUMBSIZE: {
            LONGLONG scale = ScrollScale();
            // Compares the text held by the MLE with the file in the same scaled units: 1600
            // characters of a 123456 byte file give a thumb of 1 in 123. The thumb is capped at
            // the total for files that fit in the window.
            LONGLONG visible = MleLong(MLM_QUERYTEXTLENGTH) / scale;
            LONGLONG total = viewFile.dataEnd / scale;
            if (total == 0) return MRFROMLONG(TRUE);
            // Once the scale outgrows the rows shown, they are less than a
            // unit: the thumb keeps one, or it would still fill the track.
            if (visible < 1) visible = 1;
            return oldScrollProc(hwnd, msg,
                                 MPFROM2SHORT(static_cast<USHORT>(visible > total ? total : visible),
                                              static_cast<USHORT>(total)),
                                 mp2);
        }
        default: return oldScrollProc(hwnd, msg, mp1, mp2);
    }
}

// The zero is a placeholder; ViewerScrollProc ignores it and works out the position from the view
// and the cursor. Call this after either of them has changed.
static void SetScrollPosition() {
    WinSendMsg(hwndScroll, SBM_SETPOS, MPFROMSHORT(0), MPVOID);
}

// The offset the slider dropped at position p stands for.
static LONGLONG SliderOffset(LONG position) {
    LONGLONG range = viewFile.dataEnd / ScrollScale();
    if (range <= 0) return 0;
    // dataEnd x position / range without a product that could overflow.
    LONGLONG end = viewFile.dataEnd;
    // With an end of 123456 the range is 123. Position 61 gives 1003 * 61 = 61183 from the
    // quotient and 87 * 61 / 123 = 43 from the remainder, together 61226. Without the second term
    // the offset would fall short by up to nearly one range.
    LONGLONG target = end / range * position + end % range * position / range;
    if (target > end) target = end - 1;
    return target;
}

// ---------------------------------------------------------------------------
// The MLE: keys and scroll bar actions move through the file
// ---------------------------------------------------------------------------

static void Command(LONG command) {
    // Callers read the cursor, the text length or viewFile straight afterwards, so they depend on
    // the request being finished when this returns.
    ViewRequest(VIEW_REQUEST_COMMAND, command);
}

static MRESULT EXPENTRY ViewerMleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CHAR: {
            USHORT flags = SHORT1FROMMP(mp1);
            // Key releases and plain characters leave the outer switch here and go to the MLE
            // unchanged, without a scroll bar update.
            if ((flags & KC_KEYUP) || !(flags & KC_VIRTUALKEY)) break;
            bool ctrl = (flags & KC_CTRL) != 0;
            switch (SHORT2FROMMP(mp2)) {
                case VK_SPACE: return MRFROMLONG(TRUE);
                case VK_PAGEUP:
                    // The page keys are not passed on to the MLE, which would page only within the
                    // rows it holds. With Ctrl they go to the start or end of the file.
                    Command(ctrl ? VIEW_HOME : VIEW_PAGE_UP);
                    SetScrollPosition();
                    return MRFROMLONG(TRUE);
                case VK_PAGEDOWN:
                    Command(ctrl ? VIEW_END : VIEW_PAGE_DOWN);
                    SetScrollPosition();
                    return MRFROMLONG(TRUE);
                case VK_END: {
                    Command(VIEW_END);
                    // Asked for after the command, because moving to the end of the file can
                    // change the rows and with them the text length.
                    LONG end = MleLong(MLM_QUERYTEXTLENGTH);
                    WinSendMsg(hwnd, MLM_SETSEL, MPFROMLONG(end), MPFROMLONG(end));
                    SetScrollPosition();
                    return MRFROMLONG(TRUE);
                }
                case VK_HOME:
                    Command(VIEW_HOME);
                    WinSendMsg(hwnd, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(0));
                    SetScrollPosition();
                    return MRFROMLONG(TRUE);
                case VK_UP:
                    // The file moves only when the cursor is already on the first row. If the rows
                    // then shift down by one, SurfaceScrollDown takes the cursor to the second row
                    // with its text, and the MLE's own handling of the key moves it up onto the
                    // new row.
                    if (MleLong(MLM_LINEFROMCHAR, MleLong(MLM_QUERYSEL, MLFQS_CURSORSEL)) == 0)
                        Command(VIEW_LINE_UP);
                    break;
                case VK_DOWN:
                    // The mirror case: the last row has the zero-based number surfaceRows - 1, and
                    // only from there does the key move the file.
                    if (MleLong(MLM_LINEFROMCHAR, MleLong(MLM_QUERYSEL, MLFQS_CURSORSEL)) >= surfaceRows - 1)
                        Command(VIEW_LINE_DOWN);
                    break;
                default: break;
            }
            // The MLE moves the cursor, selects and copies as usual.
            MRESULT result = oldMleProc(hwnd, msg, mp1, mp2);
            // Has to follow the MLE's handling, since the slider position is computed from where
            // the cursor ends up.
            SetScrollPosition();
            return result;
        }
        // The scroll bar belongs to the MLE, so its actions arrive here. They are turned into
        // moves through the file; codes not listed go to the MLE and return without the update
        // below.
        case WM_VSCROLL:
            switch (SHORT2FROMMP(mp2)) {
                case SB_LINEUP: Command(VIEW_LINE_UP); break;
                case SB_LINEDOWN: Command(VIEW_LINE_DOWN); break;
                case SB_PAGEUP: Command(VIEW_PAGE_UP); break;
                case SB_PAGEDOWN: Command(VIEW_PAGE_DOWN); break;
                case SB_SLIDERPOSITION:
                    // The low half of mp2 holds the slider position in scaled units, which
                    // SliderOffset turns back into a file offset.
                    ViewRequest(VIEW_REQUEST_GOTO, SliderOffset(static_cast<SHORT>(SHORT1FROMMP(mp2))));
                    break;
                default: return oldMleProc(hwnd, msg, mp1, mp2);
            }
            UpdateScrollBar();
            return MRFROMLONG(0);
        default: break;
    }
    return oldMleProc(hwnd, msg, mp1, mp2);
}

// ---------------------------------------------------------------------------
// The Find dialog (8060)
// ---------------------------------------------------------------------------

static MRESULT EXPENTRY FindDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: {
            LONG background = SYSCLR_DIALOGBACKGROUND;
            WinSetPresParam(hwnd, PP_BACKGROUNDCOLORINDEX, sizeof background, &background);
            // One less than the buffer size, leaving room for the terminating NUL when the text is
            // read back.
            WinSendDlgItemMsg(hwnd, IDC_FIND_TEXT, EM_SETTEXTLIMIT, MPFROMSHORT(VIEWER_FIND_BYTES - 1),
                              MPVOID);
            WinSetDlgItemText(hwnd, IDC_FIND_TEXT, viewerRecord.searchText);
            // Selects the previous search text, so that typing replaces it while Enter searches
            // for it again.
            WinSendDlgItemMsg(hwnd, IDC_FIND_TEXT, EM_SETSEL, MPFROM2SHORT(0, VIEWER_FIND_BYTES), MPVOID);
            return MRFROMLONG(FALSE);
        }
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                // The record takes the new text only here. Cancel leaves the earlier search text
                // for Find Next, and the result 1 is what tells the viewer to start a search.
                case DID_OK:
                    WinQueryDlgItemText(hwnd, IDC_FIND_TEXT, VIEWER_FIND_BYTES, viewerRecord.searchText);
                    WinDismissDlg(hwnd, 1);
                    return MRFROMLONG(0);
                case DID_CANCEL: WinDismissDlg(hwnd, 0); return MRFROMLONG(0);
                // Other commands are answered here because WinDefDlgProc would dismiss the dialog
                // on a WM_COMMAND.
                default: return MRFROMLONG(0);
            }
        default: break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// ---------------------------------------------------------------------------
// The viewer window (8300)
// ---------------------------------------------------------------------------

static void SetFontOf(HWND hwnd, PCHAR font) {
    // The size passed includes the terminating NUL. A null window is skipped, as happens when the
    // menu bar is not found.
    if (hwnd) WinSetPresParam(hwnd, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(font) + 1), font);
}

static void CheckItem(HWND hwnd, USHORT item, LONG checked) {
    HWND menu = WinWindowFromID(hwnd, FID_MENU);
    // The first MIA_CHECKED is the mask, so the item's other attributes are untouched. The TRUE
    // has submenus searched for the item too.
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(item, TRUE),
               MPFROM2SHORT(MIA_CHECKED, checked ? MIA_CHECKED : 0));
}

static void DriverViewerRows(std::string& out);

// Frees the record and closes the file when the window goes, whether it
// was closed or went with its owner (the Find Files dialog).
static void FreeViewer(HWND hwnd) {
    // Closing runs this twice: CloseViewer calls it, then WinDestroyWindow brings WM_DESTROY. The
    // first pass clears the handle, so the second finds no match and returns.
    if (viewerRecord.hwnd != hwnd) return;
    viewerRecord.inUse = 0;
    // The file is closed while the surface and the MLE handle are still in place; the surface is
    // detached before the handles are cleared, so no row call can reach a null window through it.
    ViewRequest(VIEW_REQUEST_CLOSE, 0);
    RowsSetSurface(nullptr);
    viewerRecord.hwnd = NULLHANDLE;
    hwndMle = NULLHANDLE;
    hwndScroll = NULLHANDLE;
    batchOpen = 0;
}

static void CloseViewer(HWND hwnd) {
    FreeViewer(hwnd);
    WinDestroyWindow(hwnd);
    WinSetActiveWindow(HWND_DESKTOP, mainFrame);
}

// Sizes the MLE to the client and, with a file shown, lays the rows out
// again for the new size.
static void RelayoutViewer(HWND hwnd) {
    RECTL rect;
    WinQueryWindowRect(hwnd, &rect);
    // With TRUE the frame rectangle is turned into the client rectangle, which leaves out the
    // title bar, borders and menu. The menu must therefore be loaded before the first layout.
    WinCalcFrameRect(hwnd, &rect, TRUE);
    WinInflateRect(WinQueryAnchorBlock(hwnd), &rect, -MLE_INSET, -MLE_INSET);
    LONG cx = rect.xRight - rect.xLeft;
    LONG cy = rect.yTop - rect.yBottom;
    WinSetWindowPos(hwndMle, NULLHANDLE, rect.xLeft, rect.yBottom, cx > 0 ? cx : 0, cy > 0 ? cy : 0,
                    SWP_MOVE | SWP_SIZE);
    // The size is taken also without a file shown, so that the next file
    // opened in this window fills it.
    ComputeSurfaceSize();
    if (viewFile.open && viewFile.dataEnd > 0) {
        ViewRequest(VIEW_REQUEST_RELAYOUT, 0);  // its redraw closes the batch
    } else if (batchOpen) {
        // No redraw follows without rows to show, so the batch opened by the size or font change
        // is ended here; otherwise later calls would leave the MLE's updates off.
        batchOpen = 0;
        ResumeRepaint();
    }
}

MRESULT EXPENTRY ViewerWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: {
            VIEWERREC* record = static_cast<VIEWERREC*>(PVOIDFROMMP(mp2));
            if (!record) record = &viewerRecord;
            // Stored already here, as WinLoadDlg has not yet returned to OpenViewer while this
            // message runs.
            record->hwnd = hwnd;
            hwndMle = WinWindowFromID(hwnd, IDC_VIEWER_MLE);
            oldMleProc = WinSubclassWindow(hwndMle, ViewerMleProc);
            WinSetWindowText(hwnd, record->filePath);
            WinSendMsg(hwnd, WM_SETICON, MPFROMLONG(WinLoadPointer(HWND_DESKTOP, NULLHANDLE, ICON_VIEWER)),
                       MPVOID);
            // With the MLE's own wrapping off, each row written stays one MLE line, which the row
            // and line arithmetic above relies on. Word Wrap is done by the view when it lays out
            // the rows.
            WinSendMsg(hwndMle, MLM_SETWRAP, MPFROMSHORT(FALSE), MPVOID);
            // Posted, so the file is opened only after the rest of this case has set the font, the
            // scroll bar and the surface.
            WinPostMsg(hwnd, WM_VIEWER_OPEN, MPFROMP(record), MPVOID);
            WinLoadMenu(hwnd, NULLHANDLE, MENU_VIEWER);
            // The frame arranges its controls again and takes in the menu just loaded.
            WinSendMsg(hwnd, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID);
            HAB hab = WinQueryAnchorBlock(hwnd);
            if (!viewerAccel) viewerAccel = WinLoadAccelTable(hab, NULLHANDLE, ACCEL_VIEWER);
            WinSetAccelTable(hab, viewerAccel, hwnd);
            SetFontOf(hwndMle, configRecord.viewerFont);
            SetFontOf(WinWindowFromID(hwnd, FID_MENU), configRecord.font);
            LONG background = SYSCLR_WINDOW;
            WinSetPresParam(hwnd, PP_BACKGROUNDCOLORINDEX, sizeof background, &background);
            WinSetPresParam(hwndMle, PP_BACKGROUNDCOLORINDEX, sizeof background, &background);
            // The vertical scroll bar is a child of the MLE, so it is looked up there and not in
            // the dialog.
            hwndScroll = WinWindowFromID(hwndMle, MLE_VSCROLL_ID);
            oldScrollProc = WinSubclassWindow(hwndScroll, ViewerScrollProc);
            CheckItem(hwnd, IDM_VIEWER_WRAP, configRecord.viewerWordWrap);
            WinAssociateHelpInstance(helpInstance, hwnd);
            RowsSetSurface(&mleSurface);
            DriverSetViewerHook(DriverViewerRows);
            // The MLE fills the client below the menu bar just loaded, also
            // when the window keeps the template's size.
            RelayoutViewer(hwnd);
            return MRFROMLONG(FALSE);
        }
        case WM_VIEWER_OPEN:
            WaitPointerOn();
            // The rows are laid out to the surface size, so it has to be current before the file
            // is opened.
            ComputeSurfaceSize();
            ViewRequest(VIEW_REQUEST_OPEN, 0);
            WaitPointerOff();
            WinSetFocus(HWND_DESKTOP, hwndMle);
            return MRFROMLONG(0);
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case IDM_VIEWER_FIND:
                    if (WinDlgBox(HWND_DESKTOP, hwnd, FindDialogProc, NULLHANDLE, DLG_FIND, &viewerRecord) ==
                        1)
                        Command(VIEW_FIND);
                    break;
                case IDM_VIEWER_FIND_NEXT: Command(VIEW_FIND_NEXT); break;
                case IDM_VIEWER_WRAP:
                    Command(VIEW_TOGGLE_WRAP);
                    // The check mark is taken from viewFile after the command, so it shows the
                    // resulting state and not an assumed one.
                    CheckItem(hwnd, IDM_VIEWER_WRAP, viewFile.wrap);
                    break;
                case IDM_VIEWER_HEX:
                    Command(VIEW_TOGGLE_HEX);
                    CheckItem(hwnd, IDM_VIEWER_HEX, viewFile.hex);
                    break;
                case IDM_VIEWER_COPY: WinSendMsg(hwndMle, MLM_COPY, MPVOID, MPVOID); break;
                case IDM_FONT:
                    // The result of the dialog is not used: the font is applied and the rows are
                    // laid out again even if the choice is unchanged.
                    ChooseFont(hwnd, configRecord.viewerFont);
                    SetFontOf(hwndMle, configRecord.viewerFont);
                    // Rows and columns follow the font's size.
                    batchOpen = 1;
                    RelayoutViewer(hwnd);
                    break;
                // Escape reaches a dialog window as this command, so it closes the viewer.
                case DID_CANCEL: CloseViewer(hwnd); break;
                default: break;
            }
            return MRFROMLONG(0);
        case WM_SYSCOMMAND:
            if (SHORT1FROMMP(mp1) == SC_CLOSE) {
                CloseViewer(hwnd);
                return MRFROMLONG(0);
            }
            break;
        case WM_CONTROL:
            if (SHORT1FROMMP(mp1) == IDC_VIEWER_MLE && SHORT2FROMMP(mp1) == MLN_SETFOCUS)
                WinShowCursor(hwndMle, TRUE);
            return MRFROMLONG(0);
        case WM_CLOSE: CloseViewer(hwnd); return MRFROMLONG(0);
        // Covers a window destroyed along with its owner, which does not pass through CloseViewer.
        case WM_DESTROY: FreeViewer(hwnd); break;
        case WM_WINDOWPOSCHANGED: {
            PSWP swp = static_cast<PSWP>(PVOIDFROMMP(mp1));
            // The handle is null until WM_INITDLG has found the MLE, so size changes during
            // creation are ignored. The layout is posted so that the frame can finish its own
            // handling of the change first.
            if (swp && (swp[0].fl & SWP_SIZE) && hwndMle) {
                batchOpen = 1;
                WinPostMsg(hwnd, WM_VIEWER_RELAYOUT, MPVOID, MPVOID);
            }
            break;
        }
        case WM_VIEWER_RELAYOUT:
            // The window may have been freed between the posting of this message and its arrival.
            if (hwndMle) RelayoutViewer(hwnd);
            return MRFROMLONG(0);
        default: break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void OpenViewer(HWND hwndOwner, PCSZ path) {
    // A second file goes into the window that is already open; no second window is created.
    if (viewerRecord.inUse) {
        std::memset(viewerRecord.filePath, 0, sizeof viewerRecord.filePath);
        // The buffer is cleared first and at most its size less one is copied, so the path ends in
        // a NUL; a longer path is cut.
        std::strncpy(viewerRecord.filePath, path, sizeof viewerRecord.filePath - 1);
        WinSetWindowText(viewerRecord.hwnd, viewerRecord.filePath);
        ViewRequest(VIEW_REQUEST_RELOAD, 0);
        // The new file is shown where the user looks: the window comes to
        // the front, restored if it was minimised, and becomes active.
        ULONG flags = SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE;
        if (WinQueryWindowULong(viewerRecord.hwnd, QWL_STYLE) & WS_MINIMIZED) flags |= SWP_RESTORE;
        WinSetWindowPos(viewerRecord.hwnd, HWND_TOP, 0, 0, 0, 0, flags);
        return;
    }
    // Set before the dialog is loaded because WM_INITDLG runs inside WinLoadDlg and works with
    // this record. If loading fails it is reset below, so that the next call tries again.
    viewerRecord.inUse = 1;
    std::memset(viewerRecord.filePath, 0, sizeof viewerRecord.filePath);
    std::strncpy(viewerRecord.filePath, path, sizeof viewerRecord.filePath - 1);
    HWND hwnd = WinLoadDlg(HWND_DESKTOP, hwndOwner ? hwndOwner : HWND_DESKTOP, ViewerWindowProc, NULLHANDLE,
                           DLG_VIEWER, &viewerRecord);
    if (!hwnd) {
        viewerRecord.inUse = 0;
        viewerRecord.hwnd = NULLHANDLE;
        return;
    }
    viewerRecord.hwnd = hwnd;
}

// ---------------------------------------------------------------------------
// The driver's "viewer" command
// ---------------------------------------------------------------------------

static void DriverViewerRows(std::string& out) {
    // Writes a title line with the top offset and then one ROW line for each surface row, reading
    // the text back from the MLE itself, so the output shows what the control holds.
    if (!viewerRecord.inUse || !viewerRecord.hwnd || !hwndMle) {
        out += "ERROR no viewer\n";
        return;
    }
    CHAR title[VIEWER_PATH_BYTES + 8] = "";
    WinQueryWindowText(viewerRecord.hwnd, sizeof title, title);
    out += "VIEWER \"" + GpiTextToUtf8(title) + "\" top=" + std::to_string(viewFile.top) + "\n";
    LONG length = MleLong(MLM_QUERYTEXTLENGTH);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    WNDPARAMS params;
    std::memset(&params, 0, sizeof params);
    params.fsStatus = WPM_TEXT;
    params.cchText = static_cast<ULONG>(length + 1);
    params.pszText = text.data();
    WinSendMsg(hwndMle, WM_QUERYWINDOWPARAMS, MPFROMP(&params), MPVOID);
    // The extra character for the NUL is dropped by cutting the string to the count left in
    // cchText.
    text.resize(params.cchText);
    size_t at = 0;
    // Runs over the surface rows, not the lines found, so missing rows come out empty. For
    // "ab\ncd\n" and three rows the output is ab, cd and an empty row: after the second break the
    // start equals the text size and the search stops there.
    for (LONG row = 1; row <= surfaceRows; row++) {
        size_t end = text.find('\n', at);
        std::string line = at < text.size()
                               ? text.substr(at, end == std::string::npos ? std::string::npos : end - at)
                               : std::string();
        out += "ROW " + std::to_string(row) + " " + GpiTextToUtf8(line) + "\n";
        at = end == std::string::npos ? text.size() : end + 1;
    }
}
