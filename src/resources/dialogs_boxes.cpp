// Message boxes, question boxes and progress windows. The boxes show their
// text in a read-only multi-line field to the right of the icon that the
// box's own painter draws 10 pixels in and 60 pixels up from the lower left
// corner inside its border; the field therefore starts a little right of
// the icon and the box is tall enough for the icon above the buttons.
#include <iterator>

#include "resources/dialog_items.h"
#include "resources/resource_tables.h"

namespace {

using namespace dlgitems;

constexpr PCSZ kBoxFont = "8.Helv";
constexpr SHORT kBoxCx = 240;
constexpr SHORT kBoxCy = 64;

// The message text: read-only, wrapped, not a Tab stop (the buttons are).
constexpr DLGTITEM BoxText() {
    return {WC_MLE, "", IDC_BOX_TEXT, 40, 24, kBoxCx - 46, kBoxCy - 28, MLS_READONLY | MLS_WORDWRAP, 0};
}

// --- Message boxes ---

const DLGTITEM kErrorItems[] = {
    BoxText(),
    DefaultButton(DID_CANCEL, "Cancel", (kBoxCx - kButtonCx) / 2),
};
const DLGTITEM kErrorOkCancelItems[] = {
    BoxText(),
    DefaultButton(DID_OK, "OK", kBoxCx / 2 - kButtonCx - 2),
    Button(DID_CANCEL, "Cancel", kBoxCx / 2 + 2),
};
const DLGTITEM kInfoItems[] = {
    BoxText(),
    DefaultButton(DID_OK, "OK", (kBoxCx - kButtonCx) / 2),
};
const DLGTITEM kRetryItems[] = {
    BoxText(),
    DefaultButton(IDC_BOX_RETRY, "~Retry", kBoxCx / 2 - kButtonCx - 2),
    Button(DID_CANCEL, "Cancel", kBoxCx / 2 + 2),
};
const DLGTITEM kDiskErrorItems[] = {
    {WC_STATIC, "The disk is not ready.", IDC_BOX_TEXT, 40, 24, kBoxCx - 46, kBoxCy - 28,
     SS_TEXT | DT_LEFT | DT_VCENTER | DT_WORDBREAK, 0},
    DefaultButton(IDC_BOX_RETRY, "~Retry", kBoxCx / 2 - kButtonCx - 2),
    Button(IDC_BOX_ABORT, "~Abort", kBoxCx / 2 + 2),
};

// --- Question boxes ---

const DLGTITEM kConfirmActionItems[] = {
    BoxText(),
    DefaultButton(IDC_BOX_YES, "~Yes", 24),
    Button(IDC_BOX_YES_TO_ALL, "Yes to ~All", 68, kButtonY, 60),
    Button(IDC_BOX_NO, "~No", 132),
    Button(DID_CANCEL, "~Cancel", 176),
};
const DLGTITEM kConfirmYesNoItems[] = {
    BoxText(),
    DefaultButton(IDC_BOX_YES, "~Yes", kBoxCx / 2 - kButtonCx - 2),
    Button(IDC_BOX_NO, "~No", kBoxCx / 2 + 2),
};

// --- Progress windows ---
// The lines are as wide as the window: the program shortens the paths to
// fit them.

constexpr SHORT kProgressCx = 240;
const DLGTITEM kProgressItems[] = {
    Line(IDC_PROGRESS_TITLE, 6, 70, kProgressCx - 12, DT_CENTER),
    Line(IDC_PROGRESS_FROM, 6, 56, kProgressCx - 12, DT_CENTER),
    Text("To", 6, 44, kProgressCx - 12, DT_CENTER, IDC_PROGRESS_TOLABEL),
    Line(IDC_PROGRESS_TO, 6, 32, kProgressCx - 12, DT_CENTER),
    DefaultButton(DID_CANCEL, "Cancel", (kProgressCx - kButtonCx) / 2),
};
const DLGTITEM kScanningItems[] = {
    Line(IDC_PROGRESS_TITLE, 6, 44, kProgressCx - 12, DT_CENTER, "Scanning"),
    Line(IDC_SCANNING_TEXT, 6, 30, kProgressCx - 12, DT_CENTER),
    DefaultButton(DID_CANCEL, "Cancel", (kProgressCx - kButtonCx) / 2),
};
const DLGTITEM kSearchingItems[] = {
    Text("Percent Complete:", 6, 30, 88, DT_RIGHT, IDC_SEARCHING_LABEL),
    Line(IDC_SEARCHING_PERCENT, 98, 30, 40),
    DefaultButton(DID_CANCEL, "Cancel", (150 - kButtonCx) / 2),
};

#define ITEMS(a) a, std::size(a)
const DLGTEMPLATE kDialogs[] = {
    {DLG_ERRORBOX, "Error", 0, 0, kBoxCx, kBoxCy, ITEMS(kErrorItems), 0, 0, DLGF_CENTER, kBoxFont},
    {DLG_ERRORBOX_OKCANCEL, "Error", 0, 0, kBoxCx, kBoxCy, ITEMS(kErrorOkCancelItems), 0, 0, DLGF_CENTER,
     kBoxFont},
    {DLG_INFOBOX, "", 0, 0, kBoxCx, kBoxCy, ITEMS(kInfoItems), 0, 0, DLGF_CENTER, kBoxFont},
    {DLG_RETRYBOX, "Error", 0, 0, kBoxCx, kBoxCy, ITEMS(kRetryItems), 0, 0, DLGF_CENTER, kBoxFont},
    {DLG_DISK_ERROR, "Disk Error", 0, 0, kBoxCx, kBoxCy, ITEMS(kDiskErrorItems), 0, 0, DLGF_CENTER, kBoxFont},
    {DLG_CONFIRM_ACTION, "Warning", 0, 0, kBoxCx, kBoxCy, ITEMS(kConfirmActionItems), 0, 0, DLGF_CENTER,
     kBoxFont},
    {DLG_CONFIRM_YESNO, "Warning", 0, 0, kBoxCx, kBoxCy, ITEMS(kConfirmYesNoItems), 0, 0, DLGF_CENTER,
     kBoxFont},
    {DLG_PROGRESS, "", 0, 0, kProgressCx, 86, ITEMS(kProgressItems), 0, 0, DLGF_CENTER},
    {DLG_SCANNING, "", 0, 0, kProgressCx, 60, ITEMS(kScanningItems), 0, 0, DLGF_CENTER},
    {DLG_SEARCHING, "Searching", 0, 0, 150, 50, ITEMS(kSearchingItems), 0, 0, DLGF_CENTER},
};
#undef ITEMS

const auto kEntries = DialogEntries(kDialogs);

}  // namespace

RESOURCETABLE BoxDialogResources() {
    return {kEntries.data(), kEntries.size()};
}
