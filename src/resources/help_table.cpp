// The help table (resource 5000): for each window of the program, the help
// subtable that maps its items to help panels, and its extended help panel.
// The help manager looks up the active window's row: F1 on a menu item or a
// dialog control shows the item's panel, otherwise the window's own panel.
#include "help/help.h"
#include "resources/resource_tables.h"
#include "resources/resources.h"

namespace {

// Subtable 5005 of the main window: every menu and command id. The Left
// and Right menus share one panel per command, the second style's View
// menu (801 to 812) uses the same panels, and a function-key button uses
// the panel of the command it stands for.
const HELPSUBTABLE_ENTRY kMainSubtable[] = {
    {100, 10000},  {101, 10010},  {102, 10020},  {103, 10030},  {104, 10040},  {105, 10050},  {106, 10060},
    {107, 10070},  {108, 10080},  {109, 10090},  {110, 10100},  {111, 10110},  {112, 10120},  {500, 10000},
    {502, 10020},  {503, 10030},  {504, 10040},  {505, 10050},  {506, 10060},  {507, 10070},  {508, 10080},
    {509, 10090},  {510, 10100},  {520, 10110},  {521, 10120},  {200, 10130},  {201, 10140},  {202, 10150},
    {203, 10160},  {204, 10170},  {205, 10180},  {206, 10190},  {207, 10200},  {208, 10210},  {209, 10220},
    {210, 10230},  {211, 10240},  {212, 10250},  {213, 10260},  {214, 10270},  {215, 10280},  {216, 10290},
    {217, 10300},  {218, 10310},  {219, 10320},  {220, 10130},  {300, 10330},  {301, 10340},  {302, 10350},
    {303, 10360},  {304, 10370},  {400, 10380},  {401, 10390},  {402, 8080},   {403, 10410},  {600, 8100},
    {601, 8140},   {602, 8110},   {603, 8120},   {604, 8130},   {605, 25000},  {700, 10548},  {801, 10010},
    {802, 10020},  {803, 10030},  {804, 10040},  {805, 10050},  {806, 10060},  {807, 10070},  {808, 10080},
    {809, 10090},  {810, 10100},  {811, 10110},  {812, 10120},  {900, 10140},  {901, 10150},  {902, 10160},
    {903, 10170},  {904, 10180},  {905, 10220},  {906, 10040},  {907, 10050},  {908, 10370},  {909, 10090},
    {1000, 10620}, {1001, 10630}, {1002, 10640}, {1003, 10650}, {1004, 10660}, {1005, 10670}, {1006, 10680},
    {1007, 10690}, {1008, 10700}, {1009, 10710}, {1010, 10720}, {1011, 10730}, {1012, 10740}, {1013, 10750},
    {0, 0},
};

// Subtable 5080 of the viewer window: its own panel and its menu commands.
const HELPSUBTABLE_ENTRY kViewerSubtable[] = {
    {1, 9013},     {402, 8080},   {1000, 10620}, {1001, 10630}, {1002, 10640}, {1003, 10650},
    {1004, 10660}, {1005, 10670}, {1006, 10680}, {1007, 10690}, {1008, 10700}, {1009, 10710},
    {1010, 10720}, {1011, 10730}, {1012, 10740}, {1013, 10750}, {0, 0},
};

// The dialogs' subtables map item 1 to the dialog's own panel.
#define DIALOG_SUBTABLE(name, panel) const HELPSUBTABLE_ENTRY name[] = {{1, panel}, {0, 0}}
DIALOG_SUBTABLE(kSub5010, 9000);  // Select Files
DIALOG_SUBTABLE(kSub5015, 9001);  // Deselect Files
DIALOG_SUBTABLE(kSub5020, 9002);  // Copy
DIALOG_SUBTABLE(kSub5025, 9003);  // Move
DIALOG_SUBTABLE(kSub5030, 9004);  // Delete
DIALOG_SUBTABLE(kSub5035, 9005);  // Make Directory
DIALOG_SUBTABLE(kSub5040, 9006);  // Change Drive
DIALOG_SUBTABLE(kSub5045, 9007);  // Configuration
DIALOG_SUBTABLE(kSub5050, 9008);  // Copy Selected
DIALOG_SUBTABLE(kSub5055, 9009);  // Move Selected
DIALOG_SUBTABLE(kSub5060, 9010);  // Delete Selected
DIALOG_SUBTABLE(kSub5070, 9011);  // Filter
DIALOG_SUBTABLE(kSub5075, 9012);  // File Attributes
DIALOG_SUBTABLE(kSub5090, 9014);  // File Details
DIALOG_SUBTABLE(kSub5095, 9015);  // Find
DIALOG_SUBTABLE(kSub6010, 9016);  // File Attributes, several entries
DIALOG_SUBTABLE(kSub6015, 9017);  // Find Files
DIALOG_SUBTABLE(kSub6020, 9018);  // About
DIALOG_SUBTABLE(kSub6030, 9019);  // Run
DIALOG_SUBTABLE(kSub6035, 9020);  // Information
DIALOG_SUBTABLE(kSub6040, 9023);  // Browse
DIALOG_SUBTABLE(kSub6050, 9021);  // Font
DIALOG_SUBTABLE(kSub6055, 9022);  // View File
DIALOG_SUBTABLE(kSub6060, 9024);  // View by name
DIALOG_SUBTABLE(kSub6065, 9025);  // Edit by name
DIALOG_SUBTABLE(kSub6070, 9026);  // Select Directory
#undef DIALOG_SUBTABLE

const HELPTABLE kHelpTable[] = {
    {1, kMainSubtable, HP_MAIN}, {6000, kSub5010, 9000}, {6010, kSub5015, 9001},
    {6020, kSub5020, 9002},      {6030, kSub5025, 9003}, {6040, kSub5030, 9004},
    {6050, kSub5035, 9005},      {6060, kSub5040, 9006}, {7000, kSub5045, 9007},
    {6100, kSub5050, 9008},      {6200, kSub5055, 9009}, {6300, kSub5060, 9010},
    {8000, kSub5070, 9011},      {8100, kSub5075, 9012}, {8300, kViewerSubtable, 9013},
    {8050, kSub5090, 9014},      {8060, kSub5095, 9015}, {9030, kSub6010, 9016},
    {9060, kSub6015, 9017},      {1100, kSub6020, 9018}, {9400, kSub6030, 9019},
    {400, kSub6035, 9020},       {256, kSub6040, 9023},  {300, kSub6050, 9021},
    {200, kSub6055, 9022},       {800, kSub6060, 9024},  {1000, kSub6065, 9025},
    {1200, kSub6070, 9026},      {0, nullptr, 0},
};

const RESOURCEENTRY kHelp[] = {
    {RT_HELPTABLE, HELPTABLE_MAIN, kHelpTable},
};

}  // namespace

RESOURCETABLE HelpResources() {
    return {kHelp, 1};
}
