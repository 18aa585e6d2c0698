// Menus 1 (first style), 2 (second style) and 3 (the viewer), and the
// accelerator tables 1, 2 and 5 that go with them. The text after a tab is
// the key shown right-aligned; the accelerator tables give those keys their
// meaning. The menus carry no check marks and no disabled items: the
// program sets them at start-up from the panes' modes and sort orders.
#include <iterator>

#include "pm/menu_template.h"
#include "pm/pm.h"
#include "resources/resource_tables.h"
#include "resources/resources.h"

namespace {

const MTITEM kSeparator = {0, nullptr, MIS_SEPARATOR};

// --- Menu 1 -----------------------------------------------------------------

const MTITEM kLeftItems[] = {
    {IDM_LEFT_FILELIST, "~File List", MIS_TEXT, 0},
    {IDM_LEFT_TREE, "~Tree"},
    {IDM_LEFT_DRIVE_INFO, "Drive ~Info..."},
    {IDM_LEFT_SORT_NAME, "Sort by ~Name", MIS_TEXT, 0},
    {IDM_LEFT_SORT_EXT, "Sort by ~Ext"},
    {IDM_LEFT_SORT_DATE, "Sort by ~Date"},
    {IDM_LEFT_SORT_SIZE, "Sort by ~Size"},
    {IDM_LEFT_REFRESH, "~Refresh"},
    {IDM_LEFT_FILTER, "Fi~lter..."},
    {IDM_LEFT_DETAILS, "Det~ails..."},
    {IDM_LEFT_CHANGE_DRIVE, "~Change Drive\tAlt+F1"},
};
const MENUTEMPLATE kLeftMenu = {0, kLeftItems, std::size(kLeftItems)};

const MTITEM kFileItems[] = {
    {IDM_VIEW, "~View\tF3"},
    {IDM_EDIT, "~Edit\tF4"},
    {IDM_COPY, "~Copy...\tF5"},
    {IDM_MOVE, "~Move or Rename...\tF6"},
    {IDM_DELETE, "~Delete\tF8"},
    {IDM_MAKE_DIRECTORY, "Ma~ke Directory...\tF7"},
    {IDM_ATTRIBUTES, "File ~Attributes..."},
    {IDM_SELECT, "~Select...\tGrey +"},
    {IDM_DESELECT, "Dese~lect...\tGrey -"},
    {IDM_EXIT, "E~xit"},
};
const MENUTEMPLATE kFileMenu = {0, kFileItems, std::size(kFileItems)};

const MTITEM kCommandItems[] = {
    {IDM_FIND_FILES, "~Find File..."},
    {IDM_COMPARE, "~Compare"},
    {IDM_USER_MENU, "~Menu\tF2"},
    {IDM_RUN, "~Run...\tCtrl+R"},
    {IDM_RUN_DOS, "R~un DOS"},
    {IDM_RUN_OS2, "Run ~OS/2"},
    {IDM_RUN_OS2_FULLSCREEN, "Run OS/2 Full ~Screen"},
};
const MENUTEMPLATE kCommandMenu = {0, kCommandItems, std::size(kCommandItems)};

const MTITEM kOptionsItems[] = {
    {IDM_CONFIGURE, "~Configure..."},
    {IDM_FONT, "~Font..."},
    {IDM_SAVE_CONFIGURATION, "~Save Configuration"},
};
const MENUTEMPLATE kOptionsMenu = {0, kOptionsItems, std::size(kOptionsItems)};

const MTITEM kRightItems[] = {
    {IDM_RIGHT_FILELIST, "~File List", MIS_TEXT, 0},
    {IDM_RIGHT_TREE, "~Tree"},
    {IDM_RIGHT_DRIVE_INFO, "Drive ~Info..."},
    {IDM_RIGHT_SORT_NAME, "Sort by ~Name", MIS_TEXT, 0},
    {IDM_RIGHT_SORT_EXT, "Sort by ~Ext"},
    {IDM_RIGHT_SORT_DATE, "Sort by ~Date"},
    {IDM_RIGHT_SORT_SIZE, "Sort by ~Size"},
    {IDM_RIGHT_REFRESH, "~Refresh"},
    {IDM_RIGHT_FILTER, "Fi~lter..."},
    {IDM_RIGHT_DETAILS, "Det~ails..."},
    {IDM_RIGHT_CHANGE_DRIVE, "~Change Drive\tAlt+F2"},
};
const MENUTEMPLATE kRightMenu = {0, kRightItems, std::size(kRightItems)};

const MTITEM kHelpItems[] = {
    {IDM_HELP_INDEX, "~Help Index"},
    {IDM_HELP_GENERAL, "~General Help"},
    {IDM_HELP_USING, "~Using Help"},
    {IDM_HELP_KEYS, "~Keys Help"},
    kSeparator,
    {IDM_ABOUT, "~About..."},
};
const MENUTEMPLATE kHelpMenu = {0, kHelpItems, std::size(kHelpItems)};

const MTITEM kPanthelBar[] = {
    {IDM_LEFT, "~Left", MIS_SUBMENU, 0, &kLeftMenu},
    {IDM_FILE, "~File", MIS_SUBMENU, 0, &kFileMenu},
    {IDM_COMMAND, "~Command", MIS_SUBMENU, 0, &kCommandMenu},
    {IDM_OPTIONS, "~Options", MIS_SUBMENU, 0, &kOptionsMenu},
    {IDM_RIGHT, "~Right", MIS_SUBMENU, 0, &kRightMenu},
    {IDM_HELP, "~Help", MIS_SUBMENU, 0, &kHelpMenu},
};
const MENUTEMPLATE kPanthelMenu = {MENU_PANTHEL, kPanthelBar, std::size(kPanthelBar)};

// --- Menu 2 -----------------------------------------------------------------

const MTITEM kFile2Items[] = {
    {IDM_MOVE, "~Move or Rename...\tF7"},
    {IDM_COPY, "~Copy...\tF8"},
    {IDM_DELETE, "~Delete\tDel"},
    kSeparator,
    {IDM_RUN, "~Run...\tCtrl+R"},
    {IDM_RUN_DOS, "R~un DOS"},
    {IDM_RUN_OS2, "Run ~OS/2"},
    {IDM_RUN_OS2_FULLSCREEN, "Run OS/2 Full ~Screen"},
    kSeparator,
    {IDM_VIEW, "~View\tF3"},
    {IDM_EDIT, "~Edit\tF4"},
    {IDM_ATTRIBUTES, "File ~Attributes..."},
    kSeparator,
    {IDM_MAKE_DIRECTORY, "Ma~ke Directory..."},
    {IDM_COMPARE, "Com~pare"},
    {IDM_FIND_FILES, "~Find File..."},
    {IDM_SELECT, "~Select...\tGrey +"},
    {IDM_DESELECT, "Dese~lect...\tGrey -"},
    kSeparator,
    {IDM_USER_MENU, "Me~nu\tF2"},
    {IDM_EXIT, "E~xit"},
};
const MENUTEMPLATE kFile2Menu = {0, kFile2Items, std::size(kFile2Items)};

const MTITEM kViewItems[] = {
    {IDM_TARGET_FILEPANE, "~File Pane"},
    {IDM_TARGET_TREEPANE, "~Tree Pane", MIS_TEXT, 0},
    {IDM_TARGET_DRIVE_INFO, "Drive ~Info...\tCtrl+L"},
    {IDM_TARGET_REFRESH, "~Refresh"},
    {IDM_TARGET_FILTER, "Fi~lter..."},
    {IDM_TARGET_DETAILS, "Det~ails..."},
    kSeparator,
    {IDM_TARGET_SORT_NAME, "Sort by ~Name", MIS_TEXT, 0},
    {IDM_TARGET_SORT_EXT, "Sort by ~Ext"},
    {IDM_TARGET_SORT_DATE, "Sort by ~Date"},
    {IDM_TARGET_SORT_SIZE, "Sort by ~Size"},
    kSeparator,
    {IDM_ACTIVE_CHANGE_DRIVE, "~Change Drive\tAlt+F1"},
};
const MENUTEMPLATE kViewMenu = {0, kViewItems, std::size(kViewItems)};

const MTITEM kHelp2Items[] = {
    {IDM_HELP_INDEX, "~Help Index"},
    {IDM_HELP_GENERAL, "~General Help"},
    {IDM_HELP_USING, "~Using Help"},
    {IDM_HELP_KEYS, "~Keys Help"},
    kSeparator,
    {IDM_ABOUT, "~About"},
};
const MENUTEMPLATE kHelp2Menu = {0, kHelp2Items, std::size(kHelp2Items)};

const MTITEM kSorvaneBar[] = {
    {IDM_FILE_SORVANE, "~File", MIS_SUBMENU, 0, &kFile2Menu},
    {IDM_VIEWMENU, "~View", MIS_SUBMENU, 0, &kViewMenu},
    {IDM_OPTIONS, "~Configure", MIS_SUBMENU, 0, &kOptionsMenu},
    {IDM_HELP, "~Help", MIS_SUBMENU, 0, &kHelp2Menu},
};
const MENUTEMPLATE kSorvaneMenu = {MENU_SORVANE, kSorvaneBar, std::size(kSorvaneBar)};

// --- Menu 3: the viewer -------------------------------------------------------

const MTITEM kViewerEditItems[] = {{IDM_VIEWER_COPY, "~Copy"}};
const MENUTEMPLATE kViewerEditMenu = {0, kViewerEditItems, std::size(kViewerEditItems)};
const MTITEM kViewerFindItems[] = {
    {IDM_VIEWER_FIND, "~Find...\tF7"},
    {IDM_VIEWER_FIND_NEXT, "Find ~Next\tShift+F7"},
};
const MENUTEMPLATE kViewerFindMenu = {0, kViewerFindItems, std::size(kViewerFindItems)};
const MTITEM kViewerOptionsItems[] = {
    {IDM_VIEWER_WRAP, "~Word Wrap\tF2"},
    {IDM_VIEWER_HEX, "~Hex\tF4"},
    {IDM_FONT, "~Font..."},
};
const MENUTEMPLATE kViewerOptionsMenu = {0, kViewerOptionsItems, std::size(kViewerOptionsItems)};
const MTITEM kViewerBar[] = {
    {IDM_VIEWER_EDITMENU, "~Edit", MIS_SUBMENU, 0, &kViewerEditMenu},
    {IDM_VIEWER_FINDMENU, "~Find", MIS_SUBMENU, 0, &kViewerFindMenu},
    {IDM_VIEWER_OPTIONSMENU, "~Options", MIS_SUBMENU, 0, &kViewerOptionsMenu},
};
const MENUTEMPLATE kViewerMenu = {MENU_VIEWER, kViewerBar, std::size(kViewerBar)};

// --- Accelerator tables -------------------------------------------------------

constexpr USHORT VKEY = AF_VIRTUALKEY;
constexpr USHORT CTRL_CHAR = AF_CHAR | AF_CONTROL;

const ACCEL kPanthelKeys[] = {
    {VKEY, VK_F2, IDM_USER_MENU},
    {VKEY, VK_F3, IDM_VIEW},
    {VKEY, VK_F4, IDM_EDIT},
    {VKEY, VK_F5, IDM_COPY},
    {VKEY, VK_F6, IDM_MOVE},
    {VKEY, VK_F7, IDM_MAKE_DIRECTORY},
    {VKEY, VK_F8, IDM_DELETE},
    {VKEY, VK_DELETE, IDM_DELETE},
    {VKEY | AF_SHIFT, VK_DELETE, IDM_DELETE_TYPED},
    {VKEY, VK_F10, IDM_EXIT},
    {VKEY | AF_SHIFT, VK_F5, IDM_COPY_TYPED},
    {VKEY | AF_SHIFT, VK_F6, IDM_MOVE_TYPED},
    {VKEY | AF_SHIFT, VK_F3, IDM_VIEW_BY_NAME},
    {VKEY | AF_SHIFT, VK_F4, IDM_EDIT_BY_NAME},
    {VKEY | AF_SHIFT, VK_F7, IDM_MAKE_DIRECTORY},
    {VKEY | AF_ALT, VK_F7, IDM_FIND_FILES},
    {VKEY | AF_ALT, VK_F1, IDM_LEFT_CHANGE_DRIVE},
    {VKEY | AF_ALT, VK_F2, IDM_RIGHT_CHANGE_DRIVE},
    {VKEY | AF_ALT, VK_UP, IDM_ACTIVE_CHANGE_DRIVE},
    {CTRL_CHAR, 'r', IDM_RUN},
    {CTRL_CHAR, 'R', IDM_RUN},
    {CTRL_CHAR, 'l', IDM_TARGET_DRIVE_INFO},
    {CTRL_CHAR, 'L', IDM_TARGET_DRIVE_INFO},
};
const ACCELTABLE kPanthelAccel = {ACCEL_PANTHEL, kPanthelKeys, std::size(kPanthelKeys)};

const ACCEL kSorvaneKeys[] = {
    {VKEY, VK_F2, IDM_USER_MENU},
    {VKEY, VK_F3, IDM_VIEW},
    {VKEY, VK_F4, IDM_EDIT},
    {VKEY | AF_SHIFT, VK_F3, IDM_VIEW_BY_NAME},
    {VKEY | AF_SHIFT, VK_F4, IDM_EDIT_BY_NAME},
    {VKEY, VK_F8, IDM_COPY},
    {VKEY, VK_F7, IDM_MOVE},
    {VKEY, VK_F5, IDM_TARGET_REFRESH},
    {VKEY, VK_DELETE, IDM_DELETE},
    {VKEY | AF_SHIFT, VK_F8, IDM_COPY_TYPED},
    {VKEY | AF_SHIFT, VK_F7, IDM_MOVE_TYPED},
    {VKEY | AF_ALT, VK_F1, IDM_LEFT_CHANGE_DRIVE},
    {VKEY | AF_ALT, VK_F2, IDM_RIGHT_CHANGE_DRIVE},
    {VKEY | AF_ALT, VK_UP, IDM_ACTIVE_CHANGE_DRIVE},
    {CTRL_CHAR, 'r', IDM_RUN},
    {CTRL_CHAR, 'R', IDM_RUN},
    {CTRL_CHAR, 'd', IDM_RUN_DOS},
    {CTRL_CHAR, 'D', IDM_RUN_DOS},
    {CTRL_CHAR, 'o', IDM_RUN_OS2},
    {CTRL_CHAR, 'O', IDM_RUN_OS2},
    {CTRL_CHAR, 'l', IDM_TARGET_DRIVE_INFO},
    {CTRL_CHAR, 'L', IDM_TARGET_DRIVE_INFO},
};
const ACCELTABLE kSorvaneAccel = {ACCEL_SORVANE, kSorvaneKeys, std::size(kSorvaneKeys)};

// The viewer's own keys. Its table also carries a few keys of the main
// window (Ctrl+R, Ctrl+D, Ctrl+O, F8, F10) so that they do not reach the
// viewer's text field; the viewer window ignores those commands.
const ACCEL kViewerKeys[] = {
    {VKEY, VK_F2, IDM_VIEWER_WRAP},
    {VKEY, VK_F4, IDM_VIEWER_HEX},
    {VKEY, VK_F7, IDM_VIEWER_FIND},
    {VKEY | AF_SHIFT, VK_F7, IDM_VIEWER_FIND_NEXT},
    {VKEY, VK_F3, IDM_VIEWER_FIND_NEXT},
    {CTRL_CHAR, 'r', IDM_RUN},
    {CTRL_CHAR, 'd', IDM_RUN_DOS},
    {CTRL_CHAR, 'o', IDM_RUN_OS2},
    {VKEY, VK_F8, IDM_COPY},
    {VKEY, VK_F10, IDM_EXIT},
};
const ACCELTABLE kViewerAccel = {ACCEL_VIEWER, kViewerKeys, std::size(kViewerKeys)};

const RESOURCEENTRY kMenus[] = {
    {RT_MENU, MENU_PANTHEL, &kPanthelMenu},         {RT_MENU, MENU_SORVANE, &kSorvaneMenu},
    {RT_MENU, MENU_VIEWER, &kViewerMenu},           {RT_ACCELTABLE, ACCEL_PANTHEL, &kPanthelAccel},
    {RT_ACCELTABLE, ACCEL_SORVANE, &kSorvaneAccel}, {RT_ACCELTABLE, ACCEL_VIEWER, &kViewerAccel},
};

}  // namespace

RESOURCETABLE MenuResources() {
    return {kMenus, std::size(kMenus)};
}
