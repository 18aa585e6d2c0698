#pragma once
// What the pane windows share among their own files.
#include "records/records.h"
#include "os2def.h"

// TRUE while PaneFillList is filling a list window: its selection notices
// then tell nothing new.
BOOL PaneFilling();
// Starts a quick search in the pane (on its first character): the popup
// over the pane, the match at the cursor row, the typed text empty.
void PaneBeginQuickSearch(PANE* pane);
