// The command dispatcher: every menu item, accelerator and function-key
// button arrives here as a command id with the active pane's DIRVIEW. Each
// command opens its dialog and, on OK, runs the operation that does the
// work; the menu's check marks and disabled items follow the panes' modes
// and sort orders; and the panes switch between file list and tree, never
// both showing the tree.
#include <cstring>

#include "dirlist/reader.h"
#include "records/records.h"
#include "navigation/navigation.h"
#include "dirlist/sort_marks.h"
#include "fileops/fileops.h"
#include "findfiles/findfiles.h"
#include "help/help.h"
#include "launch/launch.h"
#include "panes/pane_dialogs.h"
#include "panes/pane_paint.h"
#include "panes/panes.h"
#include "pathutil/pathutil.h"
#include "pattern/pattern.h"
#include "pm/pm.h"
#include "pm/menu_template.h"
#include "pm/pm_controls.h"
#include "resources/resources.h"
#include "session/session.h"
#include "settings/config.h"
#include "shell/config_dialogs.h"
#include "viewer/font_dialog.h"
#include "msgbox/msgbox.h"
#include "shell/shell.h"
#include "viewer/viewer.h"

// Menu item attributes on the main menu, submenus included. An id the
// current menu does not hold is left alone by the menu itself.
void SetItemAttribute(USHORT id, USHORT attribute, BOOL on) {
    if (!mainMenu) return;
    WinSendMsg(mainMenu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE), MPFROM2SHORT(attribute, on ? attribute : 0));
}

namespace {

constexpr char USER_MENU_PROGRAM[] = "menu.exe";

void Check(USHORT id, BOOL on) {
    SetItemAttribute(id, MIA_CHECKED, on);
}
void Enable(USHORT id, BOOL on) {
    SetItemAttribute(id, MIA_DISABLED, !on);
}
void EnableRange(USHORT first, USHORT last, BOOL on) {
    for (USHORT id = first; id <= last; ++id) Enable(id, on);
}
BOOL ShowsTree(const PANE* pane) {
    return pane->dirview && pane->dirview->mode == VIEW_TREE;
}
BOOL IsLeft(const PANE* pane) {
    return pane == &leftPane;
}

// The sort of a pane: re-sorted, refilled, and the check marks of its own
// menu items moved (104-107 or 504-507, and the View menu's 804-807).
void SortPane(PANE* pane, LONG order, BOOL viewMenuToo) {
    if (!pane || ShowsTree(pane)) return;  // a tree has no sort order
    SetSortOrder(pane->dirview, order);
    PaneFillList(pane);
    CheckSortItem(IsLeft(pane) ? IDM_LEFT_SORT_NAME : IDM_RIGHT_SORT_NAME, order);
    if (viewMenuToo) CheckSortItem(IDM_TARGET_SORT_NAME, order);
}

// Refresh: the drive box built again, the directory listed again, filled.
void RefreshPane(PANE* pane) {
    RebuildDriveBox(pane);
    RereadDirView(pane->dirview);
    PaneFillList(pane);
}

void FocusDriveBox(const PANE* pane) {
    if (pane->driveBox) WinSetFocus(HWND_DESKTOP, pane->driveBox);
}

// The name under the cursor of a file list becomes the view's cursor name,
// so that the list finds its place again after the operation.
void KeepCursorName(DIRVIEW* view) {
    if (view->mode != VIEW_FILES) return;
    if (const FILEENTRY* entry = CurrentEntry(view)) {
        CopyText(view->cursorName, entry->name, sizeof view->cursorName);
    }
}

// Copy, Move and Delete open the plain form for a typed source when a file
// list has nothing marked and the cursor stands on "..": the selection
// would name only the parent. Every other entry, dot files included (they
// are ordinary hidden files here), gets the Selected form.
BOOL WantsTypedForm(const DIRVIEW* view) {
    if (view->mode != VIEW_FILES || view->markedFiles > 0 || view->markedDirs > 0) return FALSE;
    const FILEENTRY* entry = CurrentEntry(view);
    return entry && std::strcmp(entry->name, "..") == 0;
}

enum class Operation { Copy, Move, Delete };

void RunOperation(Operation operation, DIRVIEW* view) {
    switch (operation) {
        case Operation::Copy: CopyCommand(view->cursorName, view); break;
        case Operation::Move: MoveCommand(view->cursorName, view); break;
        case Operation::Delete:
            DeleteCommand(view);
            PaneUpdateStatus(inactivePane);
            break;
    }
}

// Copy, Move or Delete from the menu, the keys or the buttons.
void OperationCommand(Operation operation, DIRVIEW* view) {
    static constexpr ULONG TYPED[] = {DLG_COPY, DLG_MOVE, DLG_DELETE};
    static constexpr ULONG SELECTED[] = {DLG_COPY_SELECTED, DLG_MOVE_SELECTED, DLG_DELETE_SELECTED};
    const auto which = static_cast<size_t>(operation);
    ULONG dialog;
    if (WantsTypedForm(view)) {
        operationRequest.typedSource = 1;
        dialog = TYPED[which];
    } else {
        operationRequest.typedSource = 0;  // the Selected dialog sets it by its selection
        dialog = SELECTED[which];
    }
    if (!OperationDialog(mainClient, dialog, view)) return;
    KeepCursorName(view);
    RunOperation(operation, view);
}

// Copy, Move or Delete of a typed name.
void TypedOperationCommand(Operation operation, DIRVIEW* view) {
    static constexpr ULONG TYPED[] = {DLG_COPY, DLG_MOVE, DLG_DELETE};
    operationRequest.typedSource = 1;
    if (!OperationDialog(mainClient, TYPED[static_cast<size_t>(operation)], view)) return;
    RunOperation(operation, view);
}

// The pane that Select and Deselect work on: the active pane when it shows
// a file list, else the other one.
PANE* FileListPane() {
    return ShowsTree(activePane) ? inactivePane : activePane;
}

// The viewer on a file: an open viewer shows the new file, otherwise the
// viewer window opens on it, owned by the desktop.
void ViewFile(PCSZ path) {
    OpenViewer(HWND_DESKTOP, path);
}

void ViewCurrentEntry(DIRVIEW* view) {
    if (view->mode != VIEW_FILES) return;
    const FILEENTRY* entry = CurrentEntry(view);
    if (!entry || EntryIsDirectory(entry)) return;
    char path[PATH_BUFFER_BYTES];
    CopyText(path, view->path, sizeof path);
    if (!PathAppend(path, entry->name)) return;
    ViewFile(path);
}

void ViewByNameCommand(DIRVIEW* view) {
    if (!NameDialog(mainClient, DLG_VIEW_BY_NAME, view)) return;
    char path[PATH_BUFFER_BYTES];
    PCSZ typed = operationRequest.sourceText;
    if (IsHostFormPath(typed)) {
        // A path as the host writes it names a file on the drive that holds it.
        if (!HostFormToDosPath(typed, path)) {
            ErrorBoxNaming(IDMSG_PATH_NOT_FOUND, typed);
            return;
        }
    } else if (HasPathPart(typed)) {
        CopyText(path, typed, sizeof path);
    } else {
        CopyText(path, view->path, sizeof path);
        if (!PathAppend(path, typed)) {
            ErrorBox(IDMSG_NAME_TOO_LONG);
            return;
        }
    }
    ViewFile(path);
}

void UserMenuCommand() {
    char path[PATH_BUFFER_BYTES];
    CopyText(path, programDirectory, sizeof path);
    if (!PathAppend(path, USER_MENU_PROGRAM)) {
        ErrorBox(IDMSG_NAME_TOO_LONG);
        return;
    }
    RunProgramFile(path, 0, PROG_DEFAULT);
}

// The pane's Information dialog: an open one comes to the front with the
// focus back (on the control in it that had it last); otherwise a new one is loaded modeless,
// owned by the owner, and kept in the PANE.
void ShowInformation(PANE* pane, HWND owner) {
    if (pane->infoDialog && WinIsWindow(anchorBlock, pane->infoDialog)) {
        WinSetWindowPos(pane->infoDialog, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_ACTIVATE);
        WinSetFocus(HWND_DESKTOP, pane->infoDialog);
        return;
    }
    pane->infoDialog = WinLoadDlg(HWND_DESKTOP, owner, InfoDialogProc, NULLHANDLE, DLG_INFORMATION, pane);
}

// The Filter dialog of a pane; on OK the pane is listed again and the
// other pane's path display is brought back to its own path.
void FilterCommand(PANE* pane, HWND owner) {
    if (!pane || ShowsTree(pane)) return;  // a tree lists no files to filter
    if (!WinDlgBox(HWND_DESKTOP, owner, FilterDialogProc, NULLHANDLE, DLG_FILTER, pane)) return;
    ReadDirView(pane->dirview);
    PaneFillList(pane);
    PANE* other = pane->otherPane;
    if (other && other->dirview) PaneShowPath(other, other->dirview->path);
}

// The File Details dialog of a pane; on OK the pane is filled again, and
// with treeToo the tree pane beside it (whose pictures may follow).
void DetailsCommand(PANE* pane, HWND owner, BOOL treeToo) {
    if (!WinDlgBox(HWND_DESKTOP, owner, DetailsDialogProc, NULLHANDLE, DLG_DETAILS, pane)) return;
    if (treeToo && pane->otherPane && ShowsTree(pane->otherPane)) PaneFillList(pane->otherPane);
    PaneFillList(pane);
}

// The font of the main window: the font dialog on the configured font; a
// new choice is set on every window of it.
void FontCommand() {
    char font[CONFIG_FONT_BYTES];
    CopyText(font, configRecord.font, sizeof font);
    if (ChooseFont(mainClient, font) && std::strcmp(font, configRecord.font) != 0) ChangeMainFont(font);
}

void SendHelp(ULONG message, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID) {
    if (helpInstance) WinSendMsg(helpInstance, message, mp1, mp2);
}

}  // namespace

void CheckSortItem(USHORT first, LONG order) {
    for (LONG i = 0; i < 4; ++i) Check(static_cast<USHORT>(first + i), i == order);
}

PANE* TargetPane() {
    if (configRecord.style != STYLE_SECOND) return activePane;
    return ShowsTree(activePane) ? inactivePane : activePane;
}

void SetFileListMenuState(PANE* pane) {
    if (IsLeft(pane)) {
        Enable(IDM_LEFT_TREE, TRUE);
        Enable(IDM_LEFT_FILELIST, FALSE);
        Enable(IDM_LEFT_FILTER, TRUE);
        EnableRange(IDM_LEFT_SORT_NAME, IDM_LEFT_SORT_SIZE, TRUE);
        const BOOL otherTree = ShowsTree(&rightPane);
        Enable(IDM_COMPARE, !otherTree);
        Enable(IDM_LEFT_CHANGE_DRIVE, !otherTree);
    } else {
        Enable(IDM_RIGHT_TREE, TRUE);
        Enable(IDM_RIGHT_FILELIST, FALSE);
        Enable(IDM_RIGHT_FILTER, TRUE);
        EnableRange(IDM_RIGHT_SORT_NAME, IDM_RIGHT_SORT_SIZE, TRUE);
        const BOOL otherTree = ShowsTree(&leftPane);
        Enable(IDM_COMPARE, !otherTree);
        Enable(IDM_RIGHT_CHANGE_DRIVE, !otherTree);
    }
}

void SetTreeMenuState(PANE* pane) {
    Enable(IDM_COMPARE, FALSE);
    if (IsLeft(pane)) {
        Enable(IDM_LEFT_TREE, FALSE);
        Enable(IDM_LEFT_FILELIST, TRUE);
        Enable(IDM_LEFT_FILTER, FALSE);
        EnableRange(IDM_LEFT_SORT_NAME, IDM_LEFT_SORT_SIZE, FALSE);
        Enable(IDM_LEFT_CHANGE_DRIVE, TRUE);
    } else {
        Enable(IDM_RIGHT_TREE, FALSE);
        Enable(IDM_RIGHT_FILELIST, TRUE);
        Enable(IDM_RIGHT_FILTER, FALSE);
        EnableRange(IDM_RIGHT_SORT_NAME, IDM_RIGHT_SORT_SIZE, FALSE);
        Enable(IDM_RIGHT_CHANGE_DRIVE, TRUE);
    }
}

void ApplyStartUpMenuStates() {
    for (PANE* pane : {&rightPane, &leftPane}) {
        if (ShowsTree(pane))
            SetTreeMenuState(pane);
        else
            SetFileListMenuState(pane);
    }
    if (ShowsTree(&leftPane))
        Enable(IDM_TARGET_TREEPANE, FALSE);
    else
        Enable(IDM_TARGET_FILEPANE, FALSE);
    Check(IDM_LEFT_SORT_NAME, TRUE);
    Check(IDM_RIGHT_SORT_NAME, TRUE);
    Check(IDM_TARGET_SORT_NAME, TRUE);
}

void ShowTreeIn(PANE* treePane, PANE* filePane) {
    if (ShowsTree(filePane)) {
        filePane->dirview->mode = VIEW_FILES;
        ReadDirView(filePane->dirview);
        PaneFillList(filePane);
    }
    if (!ShowsTree(treePane)) {
        filePane->summaryMode = 1;
        if (filePane->summaryLine) WinShowWindow(filePane->summaryLine, TRUE);
        if (filePane->driveBox) WinShowWindow(filePane->driveBox, FALSE);
        treePane->summaryMode = 0;
        if (treePane->summaryLine) WinShowWindow(treePane->summaryLine, FALSE);
        if (treePane->driveBox) WinShowWindow(treePane->driveBox, TRUE);
        treePane->dirview->mode = VIEW_TREE;
        ReadDirView(treePane->dirview);
        PaneFillList(treePane);
    }
    SetTreeMenuState(treePane);
    SetFileListMenuState(filePane);
    PaneUpdateStatus(filePane);
}

namespace {

// Left, Tree and Right, Tree open the tree where the user works: at the
// active pane's directory, also when the other pane turns into the tree
// (which then leads the active pane's file list).
void ShowTreeAtActivePane(PANE* treePane, PANE* filePane) {
    if (!ShowsTree(treePane) && treePane != activePane && activePane)
        CopyText(treePane->dirview->path, activePane->dirview->path, sizeof treePane->dirview->path);
    ShowTreeIn(treePane, filePane);
}

}  // namespace

void ShowFileLists() {
    for (PANE* pane : {&leftPane, &rightPane})
        if (pane->client) WinEnableWindowUpdate(pane->client, FALSE);
    for (PANE* pane : {activePane, inactivePane}) {
        pane->dirview->mode = VIEW_FILES;
        if (pane->summaryLine) WinShowWindow(pane->summaryLine, FALSE);
        if (pane->driveBox) WinShowWindow(pane->driveBox, TRUE);
        pane->summaryMode = 0;
    }
    ReadDirView(activePane->dirview);
    ReadDirView(inactivePane->dirview);
    PaneFillList(inactivePane);
    PaneFillList(activePane);
    SetFileListMenuState(activePane);
    SetFileListMenuState(inactivePane);
    for (PANE* pane : {&leftPane, &rightPane})
        if (pane->client) WinShowWindow(pane->client, TRUE);
}

void StoreWindowPlacement() {
    SWP swp;
    if (!mainFrame || !WinQueryWindowPos(mainFrame, &swp)) return;
    if (swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) return;
    configRecord.windowLeft = swp.x;
    configRecord.windowBottom = swp.y;
    configRecord.windowRight = swp.x + swp.cx;
    configRecord.windowTop = swp.y + swp.cy;
}

void ChangeMainFont(PCSZ font) {
    CopyText(configRecord.font, font, sizeof configRecord.font);
    const ULONG cb = static_cast<ULONG>(std::strlen(configRecord.font) + 1);
    // The layouts the new font sets off wait until every window has it.
    layoutSuspended = TRUE;
    const HWND updated[] = {mainFrame, mainClient, leftPane.client, rightPane.client};
    for (HWND hwnd : updated)
        if (hwnd) WinEnableWindowUpdate(hwnd, FALSE);
    const HWND fonted[] = {mainFrame, mainClient,      WinWindowFromID(mainFrame, FID_SYSMENU),
                           mainMenu,  leftPane.client, rightPane.client};
    for (HWND hwnd : fonted)
        if (hwnd) WinSetPresParam(hwnd, PP_FONTNAMESIZE, cb, configRecord.font);
    layoutSuspended = FALSE;
    if (mainFrame) WinEnableWindowUpdate(mainFrame, TRUE);
    for (PANE* pane : {&leftPane, &rightPane})
        if (pane->client) LayoutPane(pane->client, FALSE);
    if (mainClient) LayoutMain(mainClient, configRecord.dividerPosition);
}

void DispatchCommand(USHORT commandId, DIRVIEW* view) {
    if (!view) return;
    switch (commandId) {
        // Left and Right menus (first style).
        case IDM_LEFT_FILELIST:
            if (!ShowsTree(&rightPane))
                ShowFileLists();
            else
                ShowTreeIn(&rightPane, &leftPane);
            break;
        case IDM_LEFT_TREE: ShowTreeAtActivePane(&leftPane, &rightPane); break;
        case IDM_RIGHT_FILELIST:
            if (!ShowsTree(&leftPane))
                ShowFileLists();
            else
                ShowTreeIn(&leftPane, &rightPane);
            break;
        case IDM_RIGHT_TREE: ShowTreeAtActivePane(&rightPane, &leftPane); break;
        case IDM_LEFT_SORT_NAME:
        case IDM_LEFT_SORT_EXT:
        case IDM_LEFT_SORT_DATE:
        case IDM_LEFT_SORT_SIZE: SortPane(&leftPane, commandId - IDM_LEFT_SORT_NAME, FALSE); break;
        case IDM_RIGHT_SORT_NAME:
        case IDM_RIGHT_SORT_EXT:
        case IDM_RIGHT_SORT_DATE:
        case IDM_RIGHT_SORT_SIZE: SortPane(&rightPane, commandId - IDM_RIGHT_SORT_NAME, FALSE); break;
        case IDM_LEFT_REFRESH: RefreshPane(&leftPane); break;
        case IDM_RIGHT_REFRESH: RefreshPane(&rightPane); break;
        case IDM_LEFT_CHANGE_DRIVE:
            if (!leftPane.summaryMode) FocusDriveBox(&leftPane);
            break;
        case IDM_RIGHT_CHANGE_DRIVE:
            if (!rightPane.summaryMode) FocusDriveBox(&rightPane);
            break;
        case IDM_LEFT_DRIVE_INFO: ShowInformation(&leftPane, leftPane.client); break;
        case IDM_RIGHT_DRIVE_INFO: ShowInformation(&rightPane, rightPane.client); break;
        case IDM_TARGET_DRIVE_INFO: ShowInformation(TargetPane(), mainClient); break;
        case IDM_LEFT_FILTER: FilterCommand(&leftPane, leftPane.client); break;
        case IDM_RIGHT_FILTER: FilterCommand(&rightPane, rightPane.client); break;
        case IDM_TARGET_FILTER:
        case IDM_FKEY_FILTER: FilterCommand(TargetPane(), mainClient); break;
        case IDM_LEFT_DETAILS: DetailsCommand(&leftPane, leftPane.client, FALSE); break;
        case IDM_RIGHT_DETAILS: DetailsCommand(&rightPane, rightPane.client, FALSE); break;
        case IDM_TARGET_DETAILS:
            DetailsCommand(TargetPane(), mainClient, configRecord.style == STYLE_SECOND);
            break;
        case IDM_CONFIGURE:
            WinDlgBox(HWND_DESKTOP, mainClient, ConfigDialogProc, NULLHANDLE, DLG_CONFIGURATION, view);
            break;
        case IDM_FONT: FontCommand(); break;
        case IDM_ABOUT:
            WinDlgBox(HWND_DESKTOP, mainClient, AboutDialogProc, NULLHANDLE, DLG_ABOUT, nullptr);
            break;
        case IDM_FIND_FILES: FindFilesDialog(view); break;

        // File and Command commands.
        case IDM_VIEW:
        case IDM_FKEY_VIEW: ViewCurrentEntry(view); break;
        case IDM_VIEW_BY_NAME: ViewByNameCommand(view); break;
        case IDM_EDIT:
        case IDM_FKEY_EDIT:
            operationRequest.typedSource = 0;
            EditFile(view);
            break;
        case IDM_EDIT_BY_NAME:
            if (!NameDialog(mainClient, DLG_EDIT_BY_NAME, view)) break;
            operationRequest.typedSource = 1;
            EditFile(view);
            break;
        case IDM_COPY:
        case IDM_FKEY_COPY: OperationCommand(Operation::Copy, view); break;
        case IDM_MOVE:
        case IDM_FKEY_MOVE: OperationCommand(Operation::Move, view); break;
        case IDM_DELETE:
        case IDM_FKEY_DELETE: OperationCommand(Operation::Delete, view); break;
        case IDM_COPY_TYPED: TypedOperationCommand(Operation::Copy, view); break;
        case IDM_MOVE_TYPED: TypedOperationCommand(Operation::Move, view); break;
        case IDM_DELETE_TYPED: TypedOperationCommand(Operation::Delete, view); break;
        case IDM_MAKE_DIRECTORY:
        case IDM_FKEY_MKDIR:
            if (MakeDirectoryDialog(mainClient, view))
                MakeDirectoryCommand(view, operationRequest.sourceText);
            break;
        case IDM_ATTRIBUTES: AttributesDialog(mainClient, view); break;
        case IDM_SELECT:
        case IDM_DESELECT: {
            DIRVIEW* files = FileListPane()->dirview;
            const ULONG deselect = commandId == IDM_DESELECT;
            if (!SelectFilesDialog(mainClient, files, deselect)) break;
            if (deselect)
                DeselectByPattern(files);
            else
                SelectByPattern(files);
            break;
        }
        case IDM_EXIT:
            if (mainClient) WinSendMsg(mainClient, WM_CLOSE, MPVOID, MPVOID);
            break;
        case IDM_RUN:
            if (RunDialog(mainClient)) RunCommandLine(view, runStyle, runProgramType);
            break;
        case IDM_RUN_DOS: RunDos(view); break;
        case IDM_RUN_OS2: RunOs2(view); break;
        case IDM_RUN_OS2_FULLSCREEN: RunOs2FullScreen(view); break;
        case IDM_COMPARE: CompareDirectories(); break;
        case IDM_USER_MENU:
        case IDM_FKEY_MENU: UserMenuCommand(); break;

        // Options.
        case IDM_SAVE_CONFIGURATION:
            StoreWindowPlacement();
            SaveConfiguration();
            break;

        // Help.
        case IDM_HELP_INDEX: SendHelp(HM_HELP_INDEX); break;
        case IDM_HELP_GENERAL: SendHelp(HM_EXT_HELP); break;
        case IDM_HELP_USING: SendHelp(HM_DISPLAY_HELP); break;
        case IDM_HELP_KEYS: SendHelp(HM_KEYS_HELP); break;

        // The View menu of the second style.
        case IDM_TARGET_FILEPANE:
            if (!ShowsTree(inactivePane))
                ShowFileLists();
            else
                ShowTreeIn(inactivePane, activePane);
            PaneShowMenuStates(activePane);
            break;
        case IDM_TARGET_TREEPANE:
            ShowTreeIn(activePane, inactivePane);
            PaneShowMenuStates(activePane);
            break;
        case IDM_TARGET_SORT_NAME:
        case IDM_TARGET_SORT_EXT:
        case IDM_TARGET_SORT_DATE:
        case IDM_TARGET_SORT_SIZE: SortPane(TargetPane(), commandId - IDM_TARGET_SORT_NAME, TRUE); break;
        case IDM_FKEY_BYNAME: SortPane(TargetPane(), SORT_BY_NAME, TRUE); break;
        case IDM_FKEY_BYEXT: SortPane(TargetPane(), SORT_BY_EXTENSION, TRUE); break;
        case IDM_TARGET_REFRESH:
            if (view->pane) RefreshPane(view->pane);
            break;
        case IDM_ACTIVE_CHANGE_DRIVE:
            FocusDriveBox(activePane->summaryMode ? inactivePane : activePane);
            break;
    }
}
