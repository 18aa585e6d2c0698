#pragma once
// Menu and accelerator-table templates: the declarative form in which a
// program writes its menus (RT_MENU) and accelerator tables (RT_ACCELTABLE).
// They are plain constant data, loaded by WinLoadMenu and WinLoadAccelTable.
//
//   constexpr MTITEM kFileItems[] = {
//       {201, "~Copy...\tF5"},                        // text after the tab is shown right-aligned
//       {0, nullptr, MIS_SEPARATOR},
//       {210, "E~xit\tF3", MIS_TEXT, MIA_DISABLED},
//   };
//   constexpr MENUTEMPLATE kFileMenu = {0, kFileItems, std::size(kFileItems)};
//   constexpr MTITEM kBarItems[] = {{100, "~File", MIS_SUBMENU, 0, &kFileMenu}};
//   constexpr MENUTEMPLATE kMainMenu = {1, kBarItems, std::size(kBarItems)};
//
//   constexpr ACCEL kKeys[] = {{AF_VIRTUALKEY, VK_F5, 203}, {AF_CHAR | AF_CONTROL, 'p', 300}};
//   constexpr ACCELTABLE kMainKeys = {1, kKeys, std::size(kKeys)};
#include <cstddef>

#include "os2def.h"

// Menu item styles (afStyle).
constexpr USHORT MIS_TEXT = 0x0001;
constexpr USHORT MIS_BITMAP = 0x0002;
constexpr USHORT MIS_SEPARATOR = 0x0004;
constexpr USHORT MIS_OWNERDRAW = 0x0008;
constexpr USHORT MIS_SUBMENU = 0x0010;
constexpr USHORT MIS_MULTMENU = 0x0020;
constexpr USHORT MIS_SYSCOMMAND = 0x0040;
constexpr USHORT MIS_HELP = 0x0080;
constexpr USHORT MIS_STATIC = 0x0100;
constexpr USHORT MIS_BUTTONSEPARATOR = 0x0200;
constexpr USHORT MIS_BREAK = 0x0400;
constexpr USHORT MIS_BREAKSEPARATOR = 0x0800;

// Menu item attributes (afAttribute, MM_SETITEMATTR / MM_QUERYITEMATTR).
constexpr USHORT MIA_NODISMISS = 0x0020;
constexpr USHORT MIA_FRAMED = 0x1000;
constexpr USHORT MIA_CHECKED = 0x2000;
constexpr USHORT MIA_DISABLED = 0x4000;
constexpr USHORT MIA_HILITED = 0x8000;

struct MENUTEMPLATE;

// One item of a menu. A style of 0 counts as MIS_TEXT; an item with a
// submenu is a MIS_SUBMENU item whether or not the style says so.
struct MTITEM {
    USHORT id;                               // WM_COMMAND id (of the submenu itself for a submenu item)
    PCSZ pszText;                            // "~Open\tEnter"; nullptr for a separator
    USHORT afStyle = MIS_TEXT;               // MIS_* bits
    USHORT afAttribute = 0;                  // MIA_* bits
    const MENUTEMPLATE* pSubmenu = nullptr;  // the pull-down of a submenu item
};

// A menu: a menu bar, a pull-down or a pop-up.
struct MENUTEMPLATE {
    USHORT id;  // resource id (0 for a pull-down inside another menu)
    const MTITEM* aItems;
    size_t cItems;
};

// Accelerator flags (ACCEL::fs).
constexpr USHORT AF_CHAR = 0x0001;        // key is a character (compared without regard to case)
constexpr USHORT AF_VIRTUALKEY = 0x0002;  // key is a VK_* virtual key
constexpr USHORT AF_SCANCODE = 0x0004;    // key is a PC scan code
constexpr USHORT AF_SHIFT = 0x0008;
constexpr USHORT AF_CONTROL = 0x0010;
constexpr USHORT AF_ALT = 0x0020;
constexpr USHORT AF_LONEKEY = 0x0040;     // the key pressed and released alone
constexpr USHORT AF_SYSCOMMAND = 0x0100;  // sends WM_SYSCOMMAND instead of WM_COMMAND
constexpr USHORT AF_HELP = 0x0200;        // sends WM_HELP instead of WM_COMMAND

// One accelerator: a key with its shift state and the command it gives.
struct ACCEL {
    USHORT fs;   // AF_* flags
    USHORT key;  // virtual key, character or scan code, as fs says
    USHORT cmd;  // the command id
};

// An accelerator table.
struct ACCELTABLE {
    USHORT id;  // resource id
    const ACCEL* aaccel;
    size_t cAccel;
};
