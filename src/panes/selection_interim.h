#pragma once
// Number and selection texts that the pane lines use, until the operation
// dialogs provide them: the definitions here give way to theirs.
#include "dirlist/dirlist.h"

// The value with the national thousands separator between groups of three
// digits ("0" for 0). text holds at least 32 bytes.
void FormatThousands(ULONGLONG value, char* text);
// The marked entries in words, "3 files and 1 dir " (with dirs counted),
// or the cursor entry's name when nothing that counts is marked. text holds
// at least CURSOR_NAME_BYTES bytes.
void StatusSelectionText(const DIRVIEW* view, BOOL withDirs, char* text);
