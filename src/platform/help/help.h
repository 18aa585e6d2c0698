#pragma once
// The help manager: help instances, help tables, the help window.
#include "os2def.h"

// A help subtable: pairs of (item id, help panel id), ended by a pair whose
// item id is 0.
struct HELPSUBTABLE_ENTRY {
    USHORT idItem;
    USHORT idPanel;
};

// One row of a help table (RT_HELPTABLE): the window (frame or dialog) id,
// its subtable, and its extended help panel. The table ends with a row whose
// idAppWindow is 0.
struct HELPTABLE {
    USHORT idAppWindow;
    const HELPSUBTABLE_ENTRY* phstHelpSubTable;
    USHORT idExtPanel;
};
using PHELPTABLE = HELPTABLE*;
