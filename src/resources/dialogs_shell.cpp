// Configuration (7000), the template of the font dialog (300) and the About
// box (1100).
#include <iterator>

#include "resources/dialog_items.h"
#include "resources/resource_tables.h"
#include "stddlg/stddlg.h"

namespace {

using namespace dlgitems;

// --- Configuration ---
// Style and Confirmations side by side at the top, the two command fields
// under them, then the remaining switches, one a line.
constexpr SHORT kCfgCx = 300;
constexpr SHORT kCfgFieldX = 114;
const DLGTITEM kConfigItems[] = {
    Radio(IDC_CFG_STYLE_PANTHEL, "~Panthel", 14, 168, 76, DIF_GROUP | DIF_TABSTOP),
    Radio(IDC_CFG_STYLE_SORVANE, "~Sorvane", 14, 156, 76),
    Check(IDC_CFG_CONFIRM_DELETE, "~Delete", 110, 168, 100),
    Check(IDC_CFG_CONFIRM_SUBTREE, "Sub~tree Delete", 110, 156, 100),
    Check(IDC_CFG_CONFIRM_EXIT, "E~xit ", 110, 144, 100),
    Check(IDC_CFG_CONFIRM_REPLACE, "~Replace", 110, 132, 100),
    Check(IDC_CFG_CONFIRM_MOUSE, "~Mouse Operation", 110, 120, 100),
    Label("Default ~Editor:", 6, 98, kCfgFieldX - 8),
    Entry(IDC_CFG_EDITOR, kCfgFieldX + 2, 98, kCfgCx - kCfgFieldX - 10),
    Label("R~un DOS Command Line:", 6, 84, kCfgFieldX - 8),
    Entry(IDC_CFG_DOSCMD, kCfgFieldX + 2, 84, kCfgCx - kCfgFieldX - 10),
    Check(IDC_CFG_SAVE_ON_EXIT, "~Save Configuration on Exit", 6, 66, 200),
    Check(IDC_CFG_MOUSE_SUBDIRS, "~Include Subdirectories on Mouse Operations", 6, 54, 240),
    Check(IDC_CFG_EXTENDED_SEL, "Use Exte~nded Selection in File Lists", 6, 42, 200),
    Check(IDC_CFG_DRAG_MOVES, "Make Default Drag Operation a Mo~ve", 6, 30, 200),
    DefaultButton(DID_OK, "OK", 6),
    Button(DID_CANCEL, "Cancel", 6 + kButtonStep),
    HelpButton(IDC_CFG_HELP, 6 + 2 * kButtonStep),
    GroupBox("Style", 6, 114, 90, 78),
    GroupBox("Confirmations", 102, 114, kCfgCx - 108, 78),
};

// --- Font ---
// The standard font dialog runs this template; its controls carry the font
// dialog's own ids: the name (301) and size (305) combination boxes, the
// sample (306) in its group box (316) and the Help button (310).
constexpr SHORT kFontCx = 240;
const DLGTITEM kFontItems[] = {
    Label("~Name:", 6, 114, 60),
    {WC_COMBOBOX, "", DID_NAME, 6, 40, 154, 72, CBS_DROPDOWNLIST, DIF_TABSTOP | DIF_GROUP},
    Label("~Size:", 166, 114, 60),
    {WC_COMBOBOX, "", DID_SIZE, 166, 40, 68, 72, CBS_DROPDOWN, DIF_TABSTOP | DIF_GROUP},
    {WC_STATIC, "abcdABCD", DID_SAMPLE, 12, 30, kFontCx - 24, 54, SS_TEXT | DT_CENTER | DT_VCENTER, 0},
    DefaultButton(DID_OK, "OK", 6),
    Button(DID_CANCEL, "Cancel", 6 + kButtonStep),
    HelpButton(DID_HELP_BUTTON, 6 + 2 * kButtonStep),
    GroupBox("Sample", 6, 26, kFontCx - 12, 68, DID_SAMPLE_GROUPBOX),
};

// --- About ---
// The icon is the program's pointer resource 1 ("#1").
constexpr SHORT kAboutCx = 180;
const DLGTITEM kAboutItems[] = {
    {WC_STATIC, "#1", IDC_ABOUT_ICON, (kAboutCx - 22) / 2, 58, 22, 20, SS_ICON, 0},
    Text("Panthel for OS/2", 6, 44, kAboutCx - 12, DT_CENTER, IDC_ABOUT_NAME),
    Text("Version 1.0", 6, 32, kAboutCx - 12, DT_CENTER, IDC_ABOUT_VERSION),
    DefaultButton(DID_CANCEL, "OK", (kAboutCx - kButtonCx) / 2),
};

#define ITEMS(a) a, std::size(a)
const DLGTEMPLATE kDialogs[] = {
    {DLG_CONFIGURATION, "Configuration", 0, 0, kCfgCx, 198, ITEMS(kConfigItems), 0, 0, DLGF_CENTER},
    {DLG_FONT, "Font", 0, 0, kFontCx, 132, ITEMS(kFontItems), 0, 0, DLGF_CENTER},
    {DLG_ABOUT, "About Panthel", 0, 0, kAboutCx, 86, ITEMS(kAboutItems), 0, 0, DLGF_CENTER},
};
#undef ITEMS

const auto kEntries = DialogEntries(kDialogs);

}  // namespace

RESOURCETABLE ShellDialogResources() {
    return {kEntries.data(), kEntries.size()};
}
