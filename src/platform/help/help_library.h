#pragma once
// Internal to the help manager: a help library in memory, and the lookups
// the help window and F1 make.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "help/help.h"

namespace help {

// A run of a paragraph: plain text, or a link to another panel.
struct Run {
    std::string text;
    USHORT link = 0;  // panel id, 0 for plain text
};

struct Panel {
    USHORT id = 0;
    std::string title;
    std::vector<std::vector<Run>> paragraphs;
};

struct Library {
    std::map<USHORT, Panel> panels;
};

// Parses the markup of a help library. Unknown tags are kept as text; a
// panel without a valid number is skipped. Answers false when no panel at
// all was found.
bool ParseLibrary(std::string_view text, Library& out);

// Reads and parses a library file (a host path).
bool LoadLibraryFile(const std::string& hostPath, Library& out);

// The panel of the help table for an item of a window: the subtable's panel
// for the item, else the window's extended help panel; 0 when the table has
// no row for the window.
USHORT PanelForItem(const HELPTABLE* table, USHORT idWindow, USHORT idItem);

// The panels of an instance, its table, the panel on show (0 for the index,
// 0xFFFF when the help window is not shown) and its help window: for tests.
struct InstanceState {
    const Library* library;
    const HELPTABLE* table;
    USHORT shownPanel;
    HWND helpFrame;
};
bool QueryInstance(HWND hwndHelpInstance, InstanceState& out);

// What F1 does in a window: finds the top-level frame or dialog that holds
// hwndFocus, the help instance associated with it or its owners, and shows
// the panel for the focused item. Answers TRUE when help was shown.
BOOL ShowHelpForFocus(HWND hwndFocus);

}  // namespace help
