// Marking and unmarking the files of a pane by the selection pattern.
#include <cstring>

#include "dirlist/reader.h"
#include "records/records.h"
#include "dirlist/sort_marks.h"
#include "pattern/pattern.h"

namespace {

// Brings every file whose name fits the selection pattern to the wanted
// mark; entries already in that state are left alone, so no file is
// counted twice. Directories are never marked by pattern.
void MarkByPattern(DIRVIEW* view, ULONG mark) {
    for (LONG i = 0; i < view->count; ++i) {
        FILEENTRY* entry = view->indexArray[i];
        if (EntryIsDirectory(entry)) continue;
        if (!NameMatchesPattern(entry->name, selectionPattern)) continue;
        if ((entry->marked != 0) != (mark != 0)) SetMark(view, entry, mark);
    }
    RedisplayView(view);
}

}  // namespace

void SelectByPattern(DIRVIEW* view) {
    MarkByPattern(view, 1);
}

void DeselectByPattern(DIRVIEW* view) {
    MarkByPattern(view, 0);
}
