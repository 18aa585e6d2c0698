// Run (9400), the View and Edit name dialogs (800, 1000), and the templates
// of the standard file dialog: Browse (256) and Select Directory (1200).
#include <iterator>

#include "resources/dialog_items.h"
#include "resources/resource_tables.h"
#include "stddlg/stddlg.h"

namespace {

using namespace dlgitems;

constexpr SHORT kBrowseButtonCx = 54;  // "~Browse..."

// --- Run ---
// The command's history drops down over the Run Style group.
constexpr SHORT kRunCx = 240;
const DLGTITEM kRunItems[] = {
    Label("~Command:", 6, 134, 80),
    {WC_COMBOBOX, "", IDC_RUN_COMMAND, 6, 80, kRunCx - 12, 52, CBS_DROPDOWN, DIF_TABSTOP | DIF_GROUP},
    Radio(IDC_RUN_NORMAL, "~Normal", 14, 52, 90, DIF_GROUP | DIF_TABSTOP),
    Radio(IDC_RUN_MINIMIZED, "~Minimized", 14, 40, 90),
    Radio(IDC_RUN_MAXIMIZED, "Ma~ximized", 14, 28, 90),
    Check(IDC_RUN_SEAMLESS, "Seamless ~Windows", 124, 52, 110),
    DefaultButton(DID_OK, "OK", 6),
    Button(IDC_RUN_BROWSE, "~Browse...", 6 + kButtonStep, kButtonY, kBrowseButtonCx),
    Button(DID_CANCEL, "Cancel", 6 + kButtonStep + kBrowseButtonCx + 4),
    HelpButton(IDC_RUN_HELP, 6 + 2 * kButtonStep + kBrowseButtonCx + 4),
    GroupBox("Run Style", 6, 26, 110, 48),
};

// --- View and Edit by name ---
constexpr SHORT kNameCx = 240;
const DLGTITEM kNameItems[] = {
    Label("~File", 6, 70, 60),
    Entry(IDC_NAME_FILE, 8, 58, kNameCx - 16),
    Text("Directory:", 6, 42, 50),
    Line(IDC_NAME_DIRECTORY, 58, 42, kNameCx - 58 - 6),
    DefaultButton(DID_OK, "OK", 6),
    Button(IDC_NAME_BROWSE, "~Browse...", 6 + kButtonStep, kButtonY, kBrowseButtonCx),
    Button(DID_CANCEL, "Cancel", 6 + kButtonStep + kBrowseButtonCx + 4),
    HelpButton(IDC_NAME_HELP, 6 + 2 * kButtonStep + kBrowseButtonCx + 4, kButtonY, "~Help"),
};

// --- The standard file dialog's templates ---
// The file dialog finds its controls by its own ids (stddlg/stddlg.h).

// Browse: the name, the drive and directories on the left, the files on
// the right.
constexpr SHORT kBrowseCx = 280;
constexpr SHORT kColCx = (kBrowseCx - 18) / 2;
constexpr SHORT kRightX = 6 + kColCx + 6;
const DLGTITEM kBrowseItems[] = {
    Label("File ~name:", 6, 152, 80, DID_FILENAME_TXT),
    Entry(DID_FILENAME_ED, 8, 140, kBrowseCx - 16),
    Label("~Drive:", 6, 126, 80, DID_DRIVE_TXT),
    {WC_COMBOBOX, "", DID_DRIVE_CB, 6, 72, kColCx, 52, CBS_DROPDOWNLIST, DIF_TABSTOP | DIF_GROUP},
    Label("D~irectory:", 6, 98, 80, DID_DIRECTORY_TXT),
    {WC_LISTBOX, "", DID_DIRECTORY_LB, 6, 26, kColCx, 70, 0, DIF_TABSTOP | DIF_GROUP},
    Label("~File:", kRightX, 126, 80, DID_FILES_TXT),
    {WC_LISTBOX, "", DID_FILES_LB, kRightX, 26, kColCx, 98, 0, DIF_TABSTOP | DIF_GROUP},
    DefaultButton(DID_OK, "OK", 6),
    Button(DID_CANCEL, "Cancel", 6 + kButtonStep),
    HelpButton(DID_HELP_PB, 6 + 2 * kButtonStep),
};

// Select Directory: only the drive and the directories. The file name
// field is there, hidden: the dialog returns the preset dummy name in the
// chosen directory, and the caller keeps the directory part.
constexpr SHORT kSelDirCx = 160;
const DLGTITEM kSelectDirectoryItems[] = {
    {WC_ENTRYFIELD, "", DID_FILENAME_ED, 8, 140, 60, kLineCy, ES_LEFT | ES_MARGIN | ES_AUTOSCROLL,
     DIF_HIDDEN},
    Label("~Drive:", 6, 132, 80, DID_DRIVE_TXT),
    {WC_COMBOBOX, "", DID_DRIVE_CB, 6, 78, kSelDirCx - 12, 52, CBS_DROPDOWNLIST, DIF_TABSTOP | DIF_GROUP},
    Label("D~irectory:", 6, 104, 80, DID_DIRECTORY_TXT),
    {WC_LISTBOX, "", DID_DIRECTORY_LB, 6, 26, kSelDirCx - 12, 76, 0, DIF_TABSTOP | DIF_GROUP},
    DefaultButton(DID_OK, "OK", 6),
    Button(DID_CANCEL, "Cancel", 6 + kButtonStep),
    HelpButton(DID_HELP_PB, 6 + 2 * kButtonStep),
};

#define ITEMS(a) a, std::size(a)
const DLGTEMPLATE kDialogs[] = {
    {DLG_RUN, "Run", 0, 0, kRunCx, 150, ITEMS(kRunItems), 0, 0, DLGF_CENTER},
    {DLG_VIEW_BY_NAME, "View", 0, 0, kNameCx, 86, ITEMS(kNameItems), 0, 0, DLGF_CENTER},
    {DLG_EDIT_BY_NAME, "Edit", 0, 0, kNameCx, 86, ITEMS(kNameItems), 0, 0, DLGF_CENTER},
    {DLG_BROWSE, "Browse ", 0, 0, kBrowseCx, 168, ITEMS(kBrowseItems), 0, 0, DLGF_CENTER},
    {DLG_SELECT_DIRECTORY, "Select Directory", 0, 0, kSelDirCx, 148, ITEMS(kSelectDirectoryItems), 0, 0,
     DLGF_CENTER},
};
#undef ITEMS

const auto kEntries = DialogEntries(kDialogs);

}  // namespace

RESOURCETABLE LaunchDialogResources() {
    return {kEntries.data(), kEntries.size()};
}
