// The dialogs of one pane: Filter (8000), File Details (8050) and the
// modeless Information window (400).
#include <iterator>

#include "resources/dialog_items.h"
#include "resources/resource_tables.h"

namespace {

using namespace dlgitems;

// --- Filter ---
// The custom pattern's field sits on the line of its radio button: typing
// in it selects Custom.
constexpr SHORT kFilterCx = 200;
const DLGTITEM kFilterItems[] = {
    Radio(IDC_FILTER_ALL, "~All Files", 8, 64, 80, DIF_GROUP | DIF_TABSTOP),
    Radio(IDC_FILTER_PROGRAMS, "~Programs", 8, 52, 80),
    Radio(IDC_FILTER_CUSTOM, "~Custom:", 8, 40, 56),
    Entry(IDC_FILTER_PATTERN, 68, 41, kFilterCx - 68 - 8),
    DefaultButton(DID_OK, "OK", 6),
    Button(DID_CANCEL, "Cancel", 6 + kButtonStep),
    HelpButton(IDC_FILTER_HELP, 6 + 2 * kButtonStep),
};

// --- File Details ---
constexpr SHORT kDetailsCx = 148;
const DLGTITEM kDetailsItems[] = {
    Check(IDC_DETAILS_ICON, "~Icon", 14, 82, 100),
    Check(IDC_DETAILS_SIZE, "~Size", 14, 70, 100),
    Check(IDC_DETAILS_DATE, "~Date", 14, 58, 100),
    Check(IDC_DETAILS_TIME, "~Time", 14, 46, 100),
    Check(IDC_DETAILS_ATTRIBUTES, "~Attributes", 14, 34, 100),
    DefaultButton(DID_OK, "OK", 6),
    Button(DID_CANCEL, "Cancel", 6 + kButtonStep),
    HelpButton(IDC_DETAILS_HELP, 6 + 2 * kButtonStep),
    GroupBox("Select Details", 6, 26, kDetailsCx - 12, 78, IDC_DETAILS_GROUP),
};

// --- Information ---
// Seven lines, top to bottom: volume label, file system, total, free, used,
// the files of the directory, and the directory.
constexpr SHORT kInfoCx = 240;
const DLGTITEM kInfoItems[] = {
    Line(IDC_INFO_LINE1, 6, 96, kInfoCx - 12), Line(IDC_INFO_LINE2, 6, 84, kInfoCx - 12),
    Line(IDC_INFO_LINE3, 6, 72, kInfoCx - 12), Line(IDC_INFO_LINE4, 6, 60, kInfoCx - 12),
    Line(IDC_INFO_LINE5, 6, 48, kInfoCx - 12), Line(IDC_INFO_LINE6, 6, 36, kInfoCx - 12),
    Line(IDC_INFO_LINE7, 6, 24, kInfoCx - 12), DefaultButton(DID_CANCEL, "Close", (kInfoCx - kButtonCx) / 2),
};

#define ITEMS(a) a, std::size(a)
const DLGTEMPLATE kDialogs[] = {
    {DLG_FILTER, "Filter", 0, 0, kFilterCx, 80, ITEMS(kFilterItems), 0, 0, DLGF_CENTER},
    {DLG_DETAILS, "File Details", 0, 0, kDetailsCx, 110, ITEMS(kDetailsItems), 0, 0, DLGF_CENTER},
    {DLG_INFORMATION, "Information ", 0, 0, kInfoCx, 110, ITEMS(kInfoItems), 0, 0, DLGF_CENTER},
};
#undef ITEMS

const auto kEntries = DialogEntries(kDialogs);

}  // namespace

RESOURCETABLE PaneDialogResources() {
    return {kEntries.data(), kEntries.size()};
}
