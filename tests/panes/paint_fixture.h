#pragma once
// Windows of the painting tests' own: a top-level frame whose client hands
// the WM_DRAWITEM of its owner-drawn list box to the row painter, static
// lines painted by PaintTextLine, and drive boxes; the pane records that
// the painter reads, with fixture entries and trees.
#include <string>
#include <vector>

#include "records/records.h"
#include "lists/view_fixture.h"
#include "pm/pm.h"

namespace panetest {

constexpr LONG kRowHeight = 16;

// The window system, the program's resources and texts, and national
// settings of month-day-year with "/", ":" and ",".
void SetUp();
// Runs the queue until idle.
void Run();

// One pane's windows in a frame of their own: a list window (id 257) that
// fills the client, a status line and a summary line (static texts painted
// by PaintTextLine) and a drive box, all owned by the client.
class PaneWindow {
public:
    PaneWindow(LONG listWidth, LONG rows, PANE* pane);
    ~PaneWindow();
    PaneWindow(const PaneWindow&) = delete;
    PaneWindow& operator=(const PaneWindow&) = delete;
    HWND frame() const { return frame_; }
    HWND list() const { return list_; }
    // Refills the list with one row per entry of the pane's DIRVIEW (or of
    // the tree), each row's handle the PANE, and paints it.
    void Fill(LONG rows);
    void Select(LONG row, bool on);
    // A drive box (drop-down list, id 259) above the list with these items,
    // the first selected.
    HWND AddDriveBox(const std::vector<std::string>& items, LONG width);
    // The row's rectangle in the list window.
    RECTL RowRect(LONG row) const;
    // 0x00RRGGBB of a pixel of the list window.
    LONG Pixel(LONG x, LONG y) const;
    // For each x of the row, whether any pixel of the row differs from the
    // colour given.
    std::vector<bool> Ink(LONG row, LONG background) const;

private:
    HWND frame_ = NULLHANDLE;
    HWND client_ = NULLHANDLE;
    HWND list_ = NULLHANDLE;
    LONG listTop_ = 0;
    PANE* pane_;
};

// The RGB value of a system colour.
LONG SysRgb(LONG sysColor);
// The list font's average character width and height (ascender plus
// descender).
LONG AveCharWidth(HWND hwnd);
LONG FontHeight(HWND hwnd);

// A tree in the FAT layout, in pre-order: (name, depth) pairs; the link
// flags are computed.
void LoadTree(const std::vector<std::pair<std::string, int>>& entries);

std::string ArtefactDir();

}  // namespace panetest
