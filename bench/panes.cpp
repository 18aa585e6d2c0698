// A file pane of 65,536 entries in the running program: filling its list
// window, and Page Down through it (the key handling of the pane, the
// scroll and the painting of the rows scrolled into view).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_util.h"
#include "dirlist/reader.h"
#include "records/records.h"
#include "dos/dos_host.h"
#include "panes/panes.h"
#include "pm/pm.h"
#include "settings/config.h"
#include "shell/shell.h"
#include "testing/driver.h"

namespace {

// The left pane's DIRVIEW filled in memory with `count` files.
void FillView(DIRVIEW* view, LONG count) {
    view->heapCursor = view->nameHeap;
    view->count = 0;
    view->markedFiles = view->markedDirs = 0;
    view->markedBytes = 0;
    for (LONG i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "FILE%05ld.TXT", static_cast<long>(i));
        FILEENTRY* entry = &view->entryStore[i];
        *entry = FILEENTRY{};
        entry->name = HeapAppendName(view, name);
        entry->size = static_cast<ULONGLONG>(i) * 37;
        entry->marked = i % 5 == 0 ? 1 : 0;
        if (entry->marked) {
            ++view->markedFiles;
            view->markedBytes += entry->size;
        }
        view->indexArray[i] = entry;
        ++view->count;
    }
    view->indexArray[count] = nullptr;
    view->cursor = 0;
}

}  // namespace

int main() {
    std::string drive = panthel_bench::MakeTempDir("panes");
    std::string profile = panthel_bench::MakeTempDir("panes-profile");
    if (!panthel_bench::StartProgram("C=" + drive, profile + "/user.ini")) return 1;
    DriverSizeClient(mainFrame, 1000, 700);
    DriverRunUntilIdle();

    constexpr LONG kEntries = 65536;
    // Each fill and each page is checked (after the timing of its sample):
    // the list holds every entry; Page Down moves the cursor down.
    int wrongFills = 0;
    bool filled = false;
    auto checkFill = [&] {
        if (filled && LONGFROMMR(WinSendMsg(leftPane.list, LM_QUERYITEMCOUNT, MPVOID, MPVOID)) != kEntries)
            ++wrongFills;
    };
    double fill = panthel_bench::MedianSeconds(
        5,
        [&] {
            PaneFillList(&leftPane);
            WinUpdateWindow(leftPane.list);
        },
        [&] {
            checkFill();
            filled = true;
            FillView(leftView, kEntries);
            DriverRunUntilIdle();
        });
    checkFill();
    if (wrongFills == 0)
        panthel_bench::ReportMs("pane fill 65536 entries and show", fill);
    else
        panthel_bench::NotMeasured("pane fill 65536 entries and show", "the list does not hold every entry");

    auto listCursor = [&] {
        return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(leftPane.list, LM_QUERYCURSOR, MPVOID, MPVOID)));
    };
    LONG before = -1;
    int unmoved = 0;
    double page = panthel_bench::MedianSeconds(
        200,
        [&] {
            WinSendMsg(leftPane.list, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | KC_SCANCODE, 1, 0x67),
                       MPFROM2SHORT(0, VK_PAGEDOWN));
            WinUpdateWindow(leftPane.list);
        },
        [&] {
            if (before >= 0 && listCursor() <= before) ++unmoved;
            if (leftView->cursor > kEntries - 2 * leftPane.visibleRows)
                PaneSetCursor(leftPane.list, 0, &leftPane);
            DriverRunUntilIdle();
            before = listCursor();
        });
    if (listCursor() <= before) ++unmoved;
    if (unmoved == 0)
        panthel_bench::ReportMs("pane of 65536 entries Page Down", page);
    else
        panthel_bench::NotMeasured("pane of 65536 entries Page Down",
                                   std::to_string(unmoved) + " presses did not move the cursor down");

    panthel_bench::CloseProgram();
    panthel_bench::RemoveTree(drive);
    panthel_bench::RemoveTree(profile);
    return 0;
}
