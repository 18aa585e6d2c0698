#pragma once
// Painting a pane: its file and tree rows, its summary and status lines,
// and the texts of its path, status and information lines.
//
// The rows are drawn for the owner-drawn list window (WM_DRAWITEM): a file
// row's painting is also where the list's selection becomes the entry's
// mark. Every line is rewritten only when its text changed.
#include "records/records.h"
#include "os2def.h"
#include "pathutil/fit_path.h"
#include "pm/pm.h"

// Draws one row of a pane's list window; the item handle is the PANE.
// Copies a change of the row's selection into the entry's mark and the
// DIRVIEW's counters first. A tree pane's row goes to PaintTreeRow. Both
// leave fsState and fsStateOld 0 (the row is highlighted already) and
// update the pane's status. Answer 1 (the row is drawn).
MRESULT PaintFileRow(POWNERITEM item);
MRESULT PaintTreeRow(POWNERITEM item);
// 1 when the tree line of the level goes on through the row: the row's
// ancestor one level up has another child further down.
LONG TreeLevelContinues(LONG row, LONG level);
// Fills the window (a summary or status line) and draws its text centred.
void PaintTextLine(HPS hps, HWND hwnd);

// Shows the path in the pane's drive box, with the filter's suffix, and
// refreshes the other pane's drive-box entry for the same drive.
void PaneShowPath(PANE* pane, PCSZ path);
// Refreshes the information dialog, the quick-search popup, the status line
// and the summary line of the pane.
void PaneUpdateStatus(PANE* pane);
// Sets the seven lines of the information dialog from the DIRVIEW.
void InfoLinesUpdate(HWND hwndDlg, DIRVIEW* view);

// Text of at most this many characters is read back from a line to compare.
constexpr LONG LINE_TEXT_CHARS = 200;
