// The selection texts: the marked entries of a file list in words, for the
// operation dialogs and the panes' status lines, and numbers with the
// national thousands separator.
#include <cstdio>
#include <cstring>

#include "records/records.h"
#include "fileops/fileops.h"
#include "fileops/fileops_internal.h"
#include "pathutil/pathutil.h"
#include "settings/config.h"

namespace {

// Builds "3 files and 2 dirs " from the marked counts; without directories
// only the files part (empty when no file is marked).
void CountText(const DIRVIEW* view, ULONG withDirs, PSZ text, ULONG cb) {
    text[0] = '\0';
    const LONG files = view->markedFiles, dirs = withDirs ? view->markedDirs : 0;
    size_t used = 0;
    if (files > 0)
        used = static_cast<size_t>(
            std::snprintf(text, cb, "%ld %s ", static_cast<long>(files), files == 1 ? textFile : textFiles));
    if (dirs > 0 && used < cb) {
        if (used > 0) used += static_cast<size_t>(std::snprintf(text + used, cb - used, "%s ", textAnd));
        if (used < cb)
            std::snprintf(text + used, cb - used, "%ld %s ", static_cast<long>(dirs),
                          dirs == 1 ? textDir : textDirs);
    }
}

}  // namespace

ULONG selectionNamesDirectory;

FILEENTRY* SingleMarkedEntry(const DIRVIEW* view) {
    for (LONG i = 0; i < view->count; ++i)
        if (view->indexArray[i] && view->indexArray[i]->marked) return view->indexArray[i];
    return nullptr;
}

PSZ FormatThousands(ULONGLONG value, PSZ text, ULONG cb) {
    if (!text || cb == 0) return text;
    const char separator = nationalSettings.thousandsSeparator[0];
    char reversed[40];
    size_t n = 0;
    ULONG digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0 && separator) reversed[n++] = separator;
        reversed[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
        ++digits;
    } while (value != 0);
    size_t i = 0;
    for (; i < n && i + 1 < cb; ++i) text[i] = reversed[n - 1 - i];
    text[i] = '\0';
    return text;
}

ULONG SelectionText(DIRVIEW* view, ULONG withDirs, PSZ text, ULONG cb) {
    operationRequest.typedSource = 0;
    selectionNamesDirectory = 0;
    text[0] = '\0';
    const LONG files = view->markedFiles, dirs = view->markedDirs;
    if ((files <= 1 && dirs == 0) || (dirs <= 1 && files == 0)) {
        const FILEENTRY* entry = nullptr;
        if (files + dirs == 1) {
            // One marked entry goes through the typed-source path by name.
            // The source text names it by its full path: the typed-source
            // operations resolve a bare name against the current directory,
            // which need not be this pane's.
            entry = SingleMarkedEntry(view);
            if (entry) {
                char path[PATH_BUFFER_BYTES];
                CopyText(path, view->path, sizeof path);
                if (!PathAppend(path, entry->name)) CopyText(path, entry->name, sizeof path);
                CopyText(operationRequest.sourceText, path, OPREQUEST_TEXT_BYTES);
                operationRequest.typedSource = 1;
                selectionNamesDirectory = EntryIsDirectory(entry) ? 1 : 0;
            }
        } else {
            entry = CurrentEntry(view);
        }
        if (entry) CopyText(text, entry->name, cb);
        return entry && EntryIsDirectory(entry) ? 0 : 1;
    }
    CountText(view, withDirs, text, cb);
    return dirs == 0 ? 1 : 0;
}

void StatusSelectionText(const DIRVIEW* view, ULONG withDirs, PSZ text, ULONG cb) {
    text[0] = '\0';
    const bool nothing = view->markedFiles == 0 && view->markedDirs == 0;
    if (nothing || (!withDirs && view->markedFiles == 0)) {
        if (const FILEENTRY* entry = CurrentEntry(view)) CopyText(text, entry->name, cb);
        return;
    }
    CountText(view, withDirs, text, cb);
}
