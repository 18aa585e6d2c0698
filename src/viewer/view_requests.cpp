// The requests of the viewer window: open, close, reload, relayout, go to
// an offset, the commands, and find with its windows and messages.
#include <cstring>

#include "dos/dos.h"
#include "fileops/progress.h"
#include "pathutil/pathutil.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "msgbox/msgbox.h"
#include "viewer/view_internal.h"

// N and W from the surface, with the wrap flag as the configuration has it.
static void TakeLayout() {
    viewFile.wrap = configRecord.viewerWordWrap ? 1 : 0;
    ViewTakeSurfaceSize();
}

// Opens the viewer record's file and draws it from the data start.
static LONG OpenRecordFile() {
    CHAR source[PATH_BUFFER_BYTES];
    CHAR fullPath[PATH_BUFFER_BYTES];
    std::memset(source, 0, sizeof source);
    // At most VIEWER_PATH_BYTES - 1 bytes are copied, so a record path with no NUL still ends in
    // the zeroed buffer; PATH_BUFFER_BYTES must not be smaller than VIEWER_PATH_BYTES.
    std::memcpy(source, viewerRecord.filePath, strnlen(viewerRecord.filePath, VIEWER_PATH_BYTES - 1));
    // A path that cannot be made full fails with -1 and no message box; only a failed load shows
    // one.
    if (PathMakeFull(fullPath, source) < 0) return -1;
    if (ViewLoadFile(fullPath) != 0) {
        ErrorBoxOwned(viewerRecord.hwnd, IDMSG_FILE_NOT_FOUND);
        return -1;
    }
    ViewRedrawFromPosition();
    return 0;
}

// A newly opened file starts in text mode, while ViewReload leaves the hex flag as it was.
LONG ViewOpen() {
    viewFile.hex = 0;
    TakeLayout();
    return OpenRecordFile();
}

void ViewClose() {
    ViewUnloadFile();
    LONG columns = RowsQueryColumns();
    viewFile.columns = columns < 1 ? 0 : columns;
    // The width stays at least 1 even with no surface, whereas the column count may be 0.
    viewFile.width = columns < 1 ? 1 : columns;
}

LONG ViewReload() {
    TakeLayout();
    // The old document goes before the new load is tried, so a failed reload does not bring it
    // back.
    if (viewFile.open) ViewUnloadFile();
    return OpenRecordFile();
}

void ViewRelayout() {
    TakeLayout();
    // The table's line starts were cut at the old width and wrap setting, so they no longer match
    // the rows.
    ViewForgetStepUp();
    if (!viewFile.open) return;
    ViewSeek(viewFile.top);
    ViewRedrawFromPosition();
}

// Whether two search texts find the same matches: equal but for case.
static bool SameText(PCSZ a, PCSZ b) {
    CHAR upperA[VIEW_SEARCH_TEXT_BYTES] = {};
    CHAR upperB[VIEW_SEARCH_TEXT_BYTES] = {};
    std::memcpy(upperA, a, strnlen(a, sizeof upperA - 1));
    std::memcpy(upperB, b, strnlen(b, sizeof upperB - 1));
    const COUNTRYCODE country = {0, 0};
    DosMapCase(sizeof upperA, &country, upperA);
    DosMapCase(sizeof upperB, &country, upperB);
    return std::strcmp(upperA, upperB) == 0;
}

void ViewFind() {
    VIEWFILE& v = viewFile;
    CHAR previous[VIEW_SEARCH_TEXT_BYTES];
    std::memcpy(previous, v.searchText, sizeof previous);
    std::memset(v.searchText, 0, sizeof v.searchText);
    size_t n = strnlen(viewerRecord.searchText, VIEWER_FIND_BYTES - 1);
    std::memcpy(v.searchText, viewerRecord.searchText, n);
    if (!v.searchText[0] || !v.open) return;

    // While the view still starts with the line of the last match, the
    // search goes on after that match (a new text from the match itself);
    // otherwise it begins with the top row, so that a text on the first
    // line of the file is found as well.
    LONG fromColumn = 0;
    if (v.matchTop >= 0 && v.matchTop == v.top && v.matchWidth == v.width && v.matchHex == v.hex)
        fromColumn = v.matchColumn + (SameText(v.searchText, v.matchText) ? 1 : 0);

    SearchOpen(viewerRecord.hwnd);
    LONGLONG lineStart = 0;
    LONG column = 0;
    LONG found = ViewSearch(v.searchText, fromColumn, SearchUpdate, &lineStart, &column);
    SearchClose();
    if (found < 0) {
        // Cancelled: the view and the search text stay as they were.
        std::memcpy(v.searchText, previous, sizeof previous);
        return;
    }
    if (found == 0) {
        ErrorBoxOwned(viewerRecord.hwnd, IDMSG_STRING_NOT_FOUND);
        return;
    }
    ViewForgetStepUp();
    ViewSeek(lineStart);
    ViewRedrawFromPosition();
    v.matchTop = v.top;
    v.matchColumn = column;
    v.matchWidth = v.width;
    v.matchHex = v.hex;
    std::memcpy(v.matchText, v.searchText, sizeof v.matchText);
    RowsSelect(column, static_cast<LONG>(std::strlen(v.searchText)));
}

void ViewCommand(LONG command) {
    switch (command) {
        case VIEW_LINE_UP: ViewLineUp(); break;
        case VIEW_LINE_DOWN: ViewLineDown(); break;
        case VIEW_PAGE_UP:
            WaitPointerOn();
            ViewPageUp();
            WaitPointerOff();
            break;
        case VIEW_PAGE_DOWN:
            WaitPointerOn();
            ViewPageDown();
            WaitPointerOff();
            break;
        case VIEW_HOME: ViewHome(); break;
        case VIEW_END: ViewEnd(); break;
        case VIEW_TOGGLE_WRAP:
            ViewToggleWrap();
            // TakeLayout reads the flag back from the configuration, so without this the next
            // relayout or reload would undo the toggle.
            configRecord.viewerWordWrap = static_cast<ULONG>(viewFile.wrap);
            break;
        case VIEW_TOGGLE_HEX: ViewToggleHex(); break;
        case VIEW_FIND:
        case VIEW_FIND_NEXT: ViewFind(); break;
        default: break;
    }
}

// Only open and reload can report failure; the others, unknown requests included, answer 0. The
// argument is a command code or an offset, depending on the request.
LONG ViewRequest(LONG request, LONGLONG argument) {
    switch (request) {
        case VIEW_REQUEST_OPEN: return ViewOpen();
        case VIEW_REQUEST_COMMAND: ViewCommand(static_cast<LONG>(argument)); return 0;
        case VIEW_REQUEST_CLOSE: ViewClose(); return 0;
        case VIEW_REQUEST_RELOAD: return ViewReload();
        case VIEW_REQUEST_RELAYOUT: ViewRelayout(); return 0;
        case VIEW_REQUEST_GOTO: ViewGoTo(argument); return 0;
        default: return 0;
    }
}
