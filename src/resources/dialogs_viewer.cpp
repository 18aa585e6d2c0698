// The viewer window (8300), its Find dialog (8060) and the Find Files
// dialog (9060).
#include <iterator>

#include "resources/dialog_items.h"
#include "resources/resource_tables.h"

namespace {

using namespace dlgitems;

// --- Viewer ---
// A sizeable frame; its text field fills the client and is resized with it
// by the viewer. The menu bar (menu 3) is attached when the window starts.
constexpr SHORT kViewerCx = 320, kViewerCy = 200;
const DLGTITEM kViewerItems[] = {
    {WC_MLE, "", IDC_VIEWER_MLE, 2, 2, kViewerCx - 4, kViewerCy - 4, MLS_READONLY | MLS_VSCROLL | MLS_HSCROLL,
     DIF_TABSTOP | DIF_GROUP},
};
constexpr ULONG kViewerFrame =
    FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON | FCF_NOBYTEALIGN;

// --- Find ---
constexpr SHORT kFindCx = 200;
const DLGTITEM kFindItems[] = {
    Text("Enter search string:", 6, 40, kFindCx - 12),
    Entry(IDC_FIND_TEXT, 8, 28, kFindCx - 16),
    DefaultButton(DID_OK, "OK", 6),
    Button(DID_CANCEL, "Cancel", 6 + kButtonStep),
    HelpButton(IDC_FIND_HELP, 6 + 2 * kButtonStep),
};

// --- Find Files ---
// Pattern and drive on the top line, the hits below, the buttons at the
// bottom; "~Find" (which reads "Stop" while searching) is the default.
constexpr SHORT kFfCx = 260;
constexpr SHORT kFfStep = 42, kFfButtonCx = 38;
const DLGTITEM kFindFilesItems[] = {
    Label("Fi~le:", 6, 150, 28, IDC_FF_FILELABEL),
    Entry(IDC_FF_PATTERN, 38, 150, 116),
    Label("~Drive:", 162, 150, 32, IDC_FF_DRIVELABEL),
    {WC_COMBOBOX, "", IDC_FF_DRIVE, 196, 88, kFfCx - 196 - 6, 72, CBS_DROPDOWNLIST, DIF_TABSTOP | DIF_GROUP},
    {WC_LISTBOX, "", IDC_FF_LIST, 6, 26, kFfCx - 12, 118, LS_OWNERDRAW | LS_NOADJUSTPOS,
     DIF_TABSTOP | DIF_GROUP},
    DefaultButton(IDC_FF_FIND, "~Find", 6, kButtonY, kFfButtonCx),
    Button(IDC_FF_GOTO, "~Go To", 6 + kFfStep, kButtonY, kFfButtonCx),
    Button(IDC_FF_RUN, "~Run", 6 + 2 * kFfStep, kButtonY, kFfButtonCx),
    Button(IDC_FF_VIEW, "~View", 6 + 3 * kFfStep, kButtonY, kFfButtonCx),
    Button(DID_CANCEL, "Close", 6 + 4 * kFfStep, kButtonY, kFfButtonCx),
    {WC_BUTTON, "Help", IDC_FF_HELP, 6 + 5 * kFfStep, kButtonY, kFfButtonCx, kButtonCy,
     BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS, DIF_TABSTOP},
};

#define ITEMS(a) a, std::size(a)
const DLGTEMPLATE kDialogs[] = {
    {DLG_VIEWER, "View", 40, 40, kViewerCx, kViewerCy, ITEMS(kViewerItems), 0, kViewerFrame, 0},
    {DLG_FIND, "Find", 0, 0, kFindCx, 56, ITEMS(kFindItems), 0, 0, DLGF_CENTER},
    {DLG_FINDFILES, "Find Files", 0, 0, kFfCx, 166, ITEMS(kFindFilesItems), 0, 0, DLGF_CENTER},
};
#undef ITEMS

const auto kEntries = DialogEntries(kDialogs);

}  // namespace

RESOURCETABLE ViewerDialogResources() {
    return {kEntries.data(), kEntries.size()};
}
