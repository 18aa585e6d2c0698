// Cancel polling and line shortening of the progress windows.
#include <cstring>

#include "fileops/progress_internal.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"

BOOL PollForCancel(HWND hwnd) {
    const HWND cancel = WinWindowFromID(hwnd, DID_CANCEL);
    const HAB hab = WinQueryAnchorBlock(hwnd);
    BOOL cancelled = FALSE;
    QMSG qmsg;
    // The filter takes the window's own messages and those of its controls.
    while (WinPeekMsg(hab, &qmsg, hwnd, WM_BUTTON1DOWN, WM_BUTTON1DOWN, PM_REMOVE)) {
        if (cancel && qmsg.hwnd == cancel) cancelled = TRUE;
    }
    while (WinPeekMsg(hab, &qmsg, hwnd, WM_CHAR, WM_CHAR, PM_REMOVE)) {
        if (!cancel || qmsg.hwnd != cancel) continue;
        const USHORT flags = SHORT1FROMMP(qmsg.mp1);
        const USHORT character = SHORT1FROMMP(qmsg.mp2);
        if (flags & KC_KEYUP) continue;
        if (character == 13 || character == 27 || character == 32) cancelled = TRUE;
    }
    return cancelled;
}

BOOL ProgressRefreshDue(ULONG* lastAt) {
    const ULONG now = WinGetCurrentTime(NULLHANDLE) | 1;  // never 0
    if (*lastAt != 0 && now - *lastAt < PROGRESS_POLL_MS) return FALSE;
    *lastAt = now;
    return TRUE;
}

void ProgressHoldPainting(HWND hwnd) {
    if (WinIsWindowVisible(hwnd)) WinEnableWindowUpdate(hwnd, FALSE);
}

BOOL ProgressRefresh(HWND hwnd) {
    WinEnableWindowUpdate(hwnd, TRUE);
    WinUpdateWindow(hwnd);
    return PollForCancel(hwnd);
}

ULONG LineColumns(HWND line) {
    RECTL rect{};
    LONG charWidth = 0;
    LONG charHeight = 0;
    PlatformDialogUnits("8.Helv", &charWidth, &charHeight);
    if (!line || !WinQueryWindowRect(line, &rect) || charWidth <= 0 || rect.xRight <= rect.xLeft) return 0;
    const LONG columns = (rect.xRight - rect.xLeft) / charWidth;
    return columns > 0 ? static_cast<ULONG>(columns) : 0;
}

void ShortenToColumns(ULONG columns, PCSZ text, PSZ shortened, ULONG size) {
    if (size == 0) return;
    if (!text) text = "";
    ULONG fits = size - 1;
    if (columns > 0 && columns < fits) fits = columns;
    const size_t length = std::strlen(text);
    if (length <= fits) {
        std::memcpy(shortened, text, length + 1);
        return;
    }
    // Keep the drive and as much of the end as fits after "\...".
    const size_t head = (length >= 2 && text[1] == ':') ? 2 : 0;
    constexpr char ellipsis[] = "\\...";
    const size_t ellipsisLength = sizeof ellipsis - 1;
    if (fits <= head + ellipsisLength) {
        const size_t keep = fits;
        std::memcpy(shortened, text + length - keep, keep);
        shortened[keep] = 0;
        return;
    }
    size_t tail = fits - head - ellipsisLength;
    const char* rest = text + length - tail;
    // Begin the kept end at a separator where one is near.
    if (const char* separator = std::strchr(rest, '\\')) {
        tail = static_cast<size_t>(text + length - separator);
        rest = separator;
    }
    std::memcpy(shortened, text, head);
    std::memcpy(shortened + head, ellipsis, ellipsisLength);
    std::memcpy(shortened + head + ellipsisLength, rest, tail + 1);
}
