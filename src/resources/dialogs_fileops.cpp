// The file operation dialogs: Select and Deselect Files, Copy, Move and
// Delete with a typed source, their "Selected" forms, Make Directory and the
// two File Attributes dialogs. All share one column layout: labels at the
// left edge, fields from x = 68, the directory line on top, OK, Cancel and
// Help at the bottom.
#include <iterator>

#include "resources/dialog_items.h"
#include "resources/resource_tables.h"

namespace {

using namespace dlgitems;

constexpr SHORT kCx = 260;      // dialog width
constexpr SHORT kLabelCx = 60;  // label column
constexpr SHORT kFieldX = 68;   // field column (entry fields sit 2 in for their margin)
constexpr SHORT kFieldCx = kCx - kFieldX - 6;
constexpr SHORT kPickX = kCx - 6 - 54;  // the "~Select..." button right of the target
constexpr SHORT kOk = 6, kCancel = 6 + kButtonStep, kHelp = 6 + 2 * kButtonStep;

#define DIRECTORY_ROW(y) Text("Directory:", 6, y, kLabelCx), Line(IDC_OP_DIRECTORY, kFieldX, y, kFieldCx)
#define TARGET_ROW(y)                                                                           \
    Label("~To:", 6, y, kLabelCx), Entry(IDC_OP_TARGET, kFieldX + 2, y, kPickX - kFieldX - 10), \
        Button(IDC_OP_PICK, "~Select...", kPickX, y - 3, 54, DIF_TABSTOP | DIF_GROUP)
#define BUTTON_ROW \
    DefaultButton(DID_OK, "OK", kOk), Button(DID_CANCEL, "Cancel", kCancel), HelpButton(IDC_OP_HELP, kHelp)

// Select Files, Deselect Files: a pattern.
const DLGTITEM kSelectItems[] = {
    DIRECTORY_ROW(54),
    Label("~Pattern:", 6, 38, kLabelCx),
    Entry(IDC_SELECT_PATTERN, kFieldX + 2, 38, kFieldCx - 4),
    BUTTON_ROW,
};

// Copy, Move, Delete with a typed source.
const DLGTITEM kCopyItems[] = {
    DIRECTORY_ROW(84),
    Label("~Copy:", 6, 68, kLabelCx),
    Entry(IDC_OP_SOURCE, kFieldX + 2, 68, kFieldCx - 4),
    TARGET_ROW(52),
    Check(IDC_OP_SUBDIRS, "~Include Subdirectories", kFieldX, 32, 130),
    BUTTON_ROW,
};
const DLGTITEM kMoveItems[] = {
    DIRECTORY_ROW(84),
    Label("~Move:", 6, 68, kLabelCx),
    Entry(IDC_OP_SOURCE, kFieldX + 2, 68, kFieldCx - 4),
    TARGET_ROW(52),
    Check(IDC_OP_SUBDIRS, "~Include Subdirectories", kFieldX, 32, 130),
    BUTTON_ROW,
};
const DLGTITEM kDeleteItems[] = {
    DIRECTORY_ROW(68),
    Label("~Delete:", 6, 52, kLabelCx),
    Entry(IDC_OP_SOURCE, kFieldX + 2, 52, kFieldCx - 4),
    Check(IDC_OP_SUBDIRS, "~Include Subdirectories", kFieldX, 32, 130),
    BUTTON_ROW,
};

// The "Selected" forms: the marked entries described in words.
const DLGTITEM kCopySelectedItems[] = {
    DIRECTORY_ROW(84),
    Text("Copy", 6, 68, kLabelCx),
    Line(IDC_OP_SELECTION, kFieldX, 68, kFieldCx),
    TARGET_ROW(52),
    Check(IDC_OP_SUBDIRS, "~Include Subdirectories", kFieldX, 32, 130),
    BUTTON_ROW,
};
const DLGTITEM kMoveSelectedItems[] = {
    DIRECTORY_ROW(84),
    Text("Move", 6, 68, kLabelCx),
    Line(IDC_OP_SELECTION, kFieldX, 68, kFieldCx),
    TARGET_ROW(52),
    Check(IDC_OP_SUBDIRS, "~Include Subdirectories", kFieldX, 32, 130),
    BUTTON_ROW,
};
const DLGTITEM kDeleteSelectedItems[] = {
    DIRECTORY_ROW(68),
    Text("Delete", 6, 52, kLabelCx),
    Line(IDC_OP_SELECTION, kFieldX, 52, kFieldCx),
    Check(IDC_OP_SUBDIRS, "~Include Subdirectories", kFieldX, 32, 130),
    BUTTON_ROW,
};

// Make Directory: the label is longer, so its field starts further right.
const DLGTITEM kMakeDirectoryItems[] = {
    Text("Directory:", 6, 54, 74),
    Line(IDC_OP_DIRECTORY, 82, 54, kCx - 82 - 6),
    Label("~New Directory:", 6, 38, 74),
    Entry(IDC_MKDIR_NAME, 84, 38, kCx - 84 - 8),
    BUTTON_ROW,
};

// File Attributes of one entry: what it is, then its four attributes.
const DLGTITEM kAttributesItems[] = {
    Text("Name:", 6, 112, kLabelCx),
    Line(IDC_ATTR_NAME, kFieldX, 112, kFieldCx),
    DIRECTORY_ROW(100),
    Text("Size:", 6, 88, kLabelCx),
    Line(IDC_ATTR_SIZE, kFieldX, 88, kFieldCx),
    Text("Last change:", 6, 76, kLabelCx),
    Line(IDC_ATTR_DATE, kFieldX, 76, kFieldCx),
    Check(IDC_ATTR_READONLY, "~Read Only", 14, 48, 100),
    Check(IDC_ATTR_ARCHIVE, "~Archive", 130, 48, 100),
    Check(IDC_ATTR_SYSTEM, "~System", 14, 34, 100),
    Check(IDC_ATTR_HIDDEN, "Hi~dden", 130, 34, 100),
    BUTTON_ROW,
    GroupBox("Attributes", 6, 26, kCx - 12, 44),
};
// File Attributes of several entries: three-state boxes, undetermined at
// first (leave the attribute as each entry has it).
const DLGTITEM kAttributesMultiItems[] = {
    DIRECTORY_ROW(88),
    Text("Selected:", 6, 76, kLabelCx),
    Line(IDC_OP_SELECTION, kFieldX, 76, kFieldCx),
    Check(IDC_ATTR_READONLY, "~Read Only", 14, 48, 100, BS_AUTO3STATE),
    Check(IDC_ATTR_ARCHIVE, "~Archive", 130, 48, 100, BS_AUTO3STATE),
    Check(IDC_ATTR_SYSTEM, "~System", 14, 34, 100, BS_AUTO3STATE),
    Check(IDC_ATTR_HIDDEN, "Hi~dden", 130, 34, 100, BS_AUTO3STATE),
    BUTTON_ROW,
    GroupBox("Attributes", 6, 26, kCx - 12, 44),
};
#undef DIRECTORY_ROW
#undef TARGET_ROW
#undef BUTTON_ROW

#define ITEMS(a) a, std::size(a)
const DLGTEMPLATE kDialogs[] = {
    {DLG_SELECT, "Select Files", 0, 0, kCx, 68, ITEMS(kSelectItems), 0, 0, DLGF_CENTER},
    {DLG_DESELECT, "Deselect Files", 0, 0, kCx, 68, ITEMS(kSelectItems), 0, 0, DLGF_CENTER},
    {DLG_COPY, "Copy", 0, 0, kCx, 98, ITEMS(kCopyItems), 0, 0, DLGF_CENTER},
    {DLG_MOVE, "Move", 0, 0, kCx, 98, ITEMS(kMoveItems), 0, 0, DLGF_CENTER},
    {DLG_DELETE, "Delete", 0, 0, kCx, 82, ITEMS(kDeleteItems), 0, 0, DLGF_CENTER},
    {DLG_COPY_SELECTED, "Copy Selected", 0, 0, kCx, 98, ITEMS(kCopySelectedItems), 0, 0, DLGF_CENTER},
    {DLG_MOVE_SELECTED, "Move Selected", 0, 0, kCx, 98, ITEMS(kMoveSelectedItems), 0, 0, DLGF_CENTER},
    {DLG_DELETE_SELECTED, "Delete Selected", 0, 0, kCx, 82, ITEMS(kDeleteSelectedItems), 0, 0, DLGF_CENTER},
    {DLG_MAKE_DIRECTORY, "Make Directory", 0, 0, kCx, 68, ITEMS(kMakeDirectoryItems), 0, 0, DLGF_CENTER},
    {DLG_ATTRIBUTES, "File Attributes", 0, 0, kCx, 126, ITEMS(kAttributesItems), 0, 0, DLGF_CENTER},
    {DLG_ATTRIBUTES_MULTI, "File Attributes", 0, 0, kCx, 102, ITEMS(kAttributesMultiItems), 0, 0,
     DLGF_CENTER},
};
#undef ITEMS

const auto kEntries = DialogEntries(kDialogs);

}  // namespace

RESOURCETABLE FileOpDialogResources() {
    return {kEntries.data(), kEntries.size()};
}
