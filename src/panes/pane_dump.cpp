// The text of both panes for the driver script's `dump` command: a PANE
// line per pane, then an ENTRY line per index slot (TREE lines in a tree
// pane), so that a scenario can check what the program read.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "panes/panes.h"
#include "testing/driver.h"
#include "tree/tree.h"

namespace {

// Builds the plain text report of both panes from the panes' own data, and a second one from the
// text their windows show. PaneDumpText runs AppendPane on the left and then the right pane, so
// the order of the output is fixed. AppendPane writes the totals first and then the rows, taken
// from the view's index array or, in tree mode, from the shared tree. A pane without a view adds
// nothing, not even its heading.
void AppendPane(std::string& out, const char* side, const PANE* pane) {
    const DIRVIEW* view = pane->dirview;
    if (!view) return;
    char line[512];
    std::snprintf(
        line, sizeof line,
        "PANE %s path=%s mode=%d sort=%d filter=%d count=%d cursor=%d marked_files=%d marked_dirs=%d "
        "marked_bytes=%" PRIu64 "\n",
        side, view->path, static_cast<int>(view->mode), static_cast<int>(view->sortOrder),
        static_cast<int>(view->filterMode), static_cast<int>(view->count), static_cast<int>(view->cursor),
        static_cast<int>(view->markedFiles), static_cast<int>(view->markedDirs),
        static_cast<uint64_t>(view->markedBytes));
    out += line;
    if (view->mode == VIEW_TREE) {
        // The rows come from the global tree and its own count; the count printed in the PANE line
        // is still the view's.
        for (LONG i = 0; i < tree.count; ++i) {
            std::snprintf(line, sizeof line, "TREE %d %d ", static_cast<int>(i),
                          static_cast<int>(TreeEntryDepth(i)));
            out += line;
            out += DriverPrintableName(TreeEntryName(i));
            out += '\n';
        }
        return;
    }
    for (LONG i = 0; i < view->count; ++i) {
        const FILEENTRY* entry = view->indexArray[i];
        char size[32], date[32], time[32], attributes[8];
        // A directory has the word dir in the size field, so a reader must not expect a number
        // there.
        if (EntryIsDirectory(entry))
            std::snprintf(size, sizeof size, "dir");
        else
            std::snprintf(size, sizeof size, "%" PRIu64, static_cast<uint64_t>(EntryByteSize(entry)));
        FormatEntryDate(entry, date, sizeof date);
        FormatEntryTime(entry, time, sizeof time);
        FormatEntryAttributes(entry, attributes, sizeof attributes);
        // Leading blanks in the time would look like extra separators to a reader that splits at
        // single spaces.
        const char* t = time;
        while (*t == ' ') ++t;  // without padding
        // An empty date becomes a dash, so the fields after it keep their positions. The name is
        // appended after this buffer, last on the line and not limited by its size.
        std::snprintf(line, sizeof line, "ENTRY %d %s %s %s %s %u ", static_cast<int>(i), size,
                      date[0] ? date : "-", t, attributes, static_cast<unsigned>(entry->marked));
        out += line;
        out += DriverPrintableName(entry->name);
        out += '\n';
    }
}

}  // namespace

std::string PaneDumpText() {
    std::string out;
    AppendPane(out, "left", &leftPane);
    AppendPane(out, "right", &rightPane);
    return out;
}

// Reads the texts back from the windows, so the result is what the pane displays and not what its
// data would give. Each pane yields one line with three quoted fields.
std::string PaneStatusText() {
    std::string out;
    for (const PANE* pane : {&leftPane, &rightPane}) {
        out += pane == &leftPane ? "STATUS left" : "STATUS right";
        const HWND lines[3] = {pane->driveBox, pane->statusLine, pane->summaryLine};
        const char* names[3] = {" drivebox=\"", " status=\"", " summary=\""};
        for (int i = 0; i < 3; ++i) {
            char text[300] = "";
            // A window that does not exist leaves the buffer empty, and its field is printed as a
            // pair of quotes.
            if (lines[i]) WinQueryWindowText(lines[i], sizeof text, text);
            out += names[i];
            out += text;
            out += '"';
        }
        out += '\n';
    }
    return out;
}
