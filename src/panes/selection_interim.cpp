// Stand-ins for the number and selection texts of the operation dialogs.
// They are weak, so that the dialogs' own definitions win once they exist.
#include "panes/selection_interim.h"

#include <cstdio>
#include <cstring>

#include "shell/config.h"

// Turns a number into grouped decimal digits, and a view's marked entries, or else its cursor
// entry, into words; the two functions are independent and write into the caller's buffer without
// being told its size.
__attribute__((weak)) void FormatThousands(ULONGLONG value, char* text) {
    char reversed[40];
    int n = 0, digits = 0;
    const char separator = nationalSettings.thousandsSeparator[0];
    do {
        // Digits come lowest first, so with a comma 1234567 is held as "765,432,1"; an empty
        // setting leaves them ungrouped.
        if (digits > 0 && digits % 3 == 0 && separator) reversed[n++] = separator;
        reversed[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
        ++digits;
    } while (value);
    for (int i = 0; i < n; ++i) text[i] = reversed[n - 1 - i];
    text[n] = '\0';
}

__attribute__((weak)) void StatusSelectionText(const DIRVIEW* view, BOOL withDirs, char* text) {
    // This stays the result when nothing counted is marked and there is no cursor entry.
    text[0] = '\0';
    const bool dirsCount = withDirs && view->markedDirs > 0;
    if (view->markedFiles == 0 && !dirsCount) {
        const FILEENTRY* entry = CurrentEntry(view);
        if (entry) std::snprintf(text, CURSOR_NAME_BYTES, "%s", entry->name);
        return;
    }
    int n = 0;
    if (view->markedFiles > 0)
        n = std::snprintf(text, CURSOR_NAME_BYTES, "%d %s ", static_cast<int>(view->markedFiles),
                          view->markedFiles == 1 ? textFile : textFiles);
    if (dirsCount) {
        // n is still 0 when only directories are marked, so no joining word precedes them.
        if (n > 0) n += std::snprintf(text + n, CURSOR_NAME_BYTES - n, "%s ", textAnd);
        std::snprintf(text + n, CURSOR_NAME_BYTES - n, "%d %s ", static_cast<int>(view->markedDirs),
                      view->markedDirs == 1 ? textDir : textDirs);
    }
}
