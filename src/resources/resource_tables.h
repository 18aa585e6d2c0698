#pragma once
// The parts of the program's resource table, one per source file of this
// folder. RegisterProgramResources (register.cpp) hands each to the
// platform's registry. Internal to src/resources and its tests.
#include <cstddef>

#include "pm/resource.h"

struct RESOURCETABLE {
    const RESOURCEENTRY* entries;
    size_t count;
};

RESOURCETABLE StringResources();        // RT_STRING and RT_MESSAGE
RESOURCETABLE MenuResources();          // RT_MENU and RT_ACCELTABLE
RESOURCETABLE BoxDialogResources();     // RT_DIALOG: message, question and progress boxes
RESOURCETABLE FileOpDialogResources();  // RT_DIALOG: the file operation dialogs
RESOURCETABLE ShellDialogResources();   // RT_DIALOG: configuration, font, about
RESOURCETABLE PaneDialogResources();    // RT_DIALOG: filter, details, information
RESOURCETABLE ViewerDialogResources();  // RT_DIALOG: viewer, find, find files
RESOURCETABLE LaunchDialogResources();  // RT_DIALOG: run, name dialogs, file dialogs
RESOURCETABLE BitmapResources();        // RT_BITMAP and RT_POINTER
RESOURCETABLE HelpResources();          // RT_HELPTABLE
