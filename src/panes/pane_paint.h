#pragma once
// Painting of the panes' rows and lines, and the path, status and
// information texts.
#include "dirlist/dirlist.h"
#include "os2def.h"
#include "pm/pm.h"

// Paints a file row of the OWNERITEM (a tree row in tree mode), carrying
// the row's selection into the entry's mark. Answers 1.
MRESULT PaintFileRow(POWNERITEM item);
MRESULT PaintTreeRow(POWNERITEM item);
// 1 when the tree line of the level goes on through the row.
ULONG TreeLevelContinues(LONG row, LONG level);
// Paints a summary or status line with its window text.
void PaintTextLine(HPS hps, HWND hwnd);

// Writes the path, shortened to the window's width with "\..." when it
// does not fit, into the destination.
void FitPath(HWND hwnd, PCSZ path, PSZ destination);
// The path shortened to the dialog item's width, in a shared buffer.
PSZ FitPathToItem(HWND dialog, PCSZ path, ULONG itemId);
// Shows the path in the pane's drive box.
void PaneShowPath(PANE* pane, PCSZ path);
// Refreshes the information dialog, the quick-search popup, the status
// line and the summary line of the pane.
void PaneUpdateStatus(PANE* pane);
// Sets the seven lines of a drive information dialog from the DIRVIEW.
void InfoLinesUpdate(HWND dialog, DIRVIEW* view);
