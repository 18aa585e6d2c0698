// The command dispatcher on fixture drives: the menu states at start-up and
// after switching panes, the tree and file-list switches, sorting in both
// styles, Save Configuration, and the keys of both styles driven through a
// driver script with the questions answered.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "dirlist/reader.h"
#include "dirlist/sort_marks.h"
#include "fileops/fileops.h"
#include "pm/menu_template.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "profile/prf.h"
#include "program_fixture.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "shell/shell.h"
#include "support/temp_drives.h"
#include "backend/backend.h"
#include "testing/driver.h"
#include "viewer/viewer.h"

namespace commands_test {
namespace {

using panthel_test::ReadHostFile;

class Dispatcher : public Program {
protected:
    // Stores a record in the profile and starts the program again with it.
    void RestartWith(USHORT style, LONG leftMode, LONG rightMode) {
        Stop();
        CONFIGRECORD stored = configRecord;
        stored.style = style;
        stored.leftMode = leftMode;
        stored.rightMode = rightMode;
        stored.confirmExit = 0;
        ASSERT_TRUE(
            PrfWriteProfileData(HINI_USERPROFILE, "The Panthel", "The Panthel", &stored, sizeof stored));
        Start();
        ASSERT_EQ(+configRecord.style, style);
        ASSERT_EQ(leftView->mode, leftMode);
    }
};

USHORT Attributes(USHORT id) {
    return SHORT1FROMMR(WinSendMsg(mainMenu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE),
                                   MPFROMSHORT(MIA_CHECKED | MIA_DISABLED)));
}
bool Checked(USHORT id) {
    return Attributes(id) & MIA_CHECKED;
}
bool Disabled(USHORT id) {
    return Attributes(id) & MIA_DISABLED;
}

TEST_F(Dispatcher, StartUpMenuStatesFollowThePanesModes) {
    struct Case {
        USHORT style;
        LONG leftMode, rightMode;
        std::vector<USHORT> disabled, enabled, checked;
    };
    const Case cases[] = {
        {STYLE_FIRST,
         VIEW_FILES,
         VIEW_FILES,
         {102, 502},
         {103, 503, 104, 107, 109, 111, 302, 509, 520},
         {104, 504}},
        {STYLE_FIRST,
         VIEW_TREE,
         VIEW_FILES,
         {103, 104, 107, 109, 302, 502, 520},
         {102, 111, 503, 504, 509},
         {}},
        {STYLE_FIRST, VIEW_FILES, VIEW_TREE, {102, 111, 302, 503, 504, 509}, {103, 104, 109, 502, 520}, {}},
        {STYLE_SECOND, VIEW_FILES, VIEW_FILES, {802}, {803, 302}, {804}},
        {STYLE_SECOND, VIEW_TREE, VIEW_FILES, {803, 302}, {802}, {804}},
    };
    for (const Case& k : cases) {
        RestartWith(k.style, k.leftMode, k.rightMode);
        ASSERT_NE(mainMenu, NULLHANDLE);
        for (USHORT id : k.disabled) EXPECT_TRUE(Disabled(id)) << "style " << k.style << " item " << id;
        for (USHORT id : k.enabled) EXPECT_FALSE(Disabled(id)) << "style " << k.style << " item " << id;
        for (USHORT id : k.checked) EXPECT_TRUE(Checked(id)) << "style " << k.style << " item " << id;
    }
}

// The program started again in the same process: its new panes follow
// changes made by others in the directory the old panes showed.
TEST_F(Dispatcher, PanesOfAProgramStartedAgainFollowChanges) {
    Stop();
    Start();
    ASSERT_STREQ(leftPane.dirview->path, "C:\\SRC");
    c.write("SRC/LATER.TXT", "later");
    Script("sleep 600\n");
    EXPECT_GE(FindEntryByName(leftPane.dirview, 0, "LATER.TXT"), 0) << "the new left pane did not follow";
}

TEST_F(Dispatcher, OnlyOnePaneShowsTheTree) {
    DispatchCommand(IDM_RIGHT_TREE, leftView);
    EXPECT_EQ(rightView->mode, VIEW_TREE);
    EXPECT_EQ(leftPane.summaryMode, 1u);
    EXPECT_TRUE(Disabled(IDM_COMPARE));
    EXPECT_TRUE(Disabled(IDM_LEFT_CHANGE_DRIVE));

    // Left, File List while the right pane shows the tree keeps that tree.
    DispatchCommand(IDM_LEFT_FILELIST, leftView);
    EXPECT_EQ(rightView->mode, VIEW_TREE);
    EXPECT_EQ(leftView->mode, VIEW_FILES);

    // Left, Tree moves the tree to the left.
    DispatchCommand(IDM_LEFT_TREE, leftView);
    EXPECT_EQ(leftView->mode, VIEW_TREE);
    EXPECT_EQ(rightView->mode, VIEW_FILES);
    EXPECT_EQ(rightPane.summaryMode, 1u);
    EXPECT_EQ(leftPane.summaryMode, 0u);
    EXPECT_TRUE(Disabled(IDM_LEFT_TREE));
    EXPECT_FALSE(Disabled(IDM_RIGHT_TREE));
    EXPECT_TRUE(Disabled(IDM_RIGHT_CHANGE_DRIVE));

    // Right, File List while the left shows the tree: the left keeps it.
    DispatchCommand(IDM_RIGHT_FILELIST, leftView);
    EXPECT_EQ(leftView->mode, VIEW_TREE);

    // Left, File List with the tree on the left: both show file lists.
    DispatchCommand(IDM_LEFT_FILELIST, leftView);
    EXPECT_EQ(leftView->mode, VIEW_FILES);
    EXPECT_EQ(rightView->mode, VIEW_FILES);
    EXPECT_EQ(rightPane.summaryMode, 0u);
    EXPECT_FALSE(Disabled(IDM_COMPARE));
    EXPECT_TRUE(Disabled(IDM_LEFT_FILELIST));
    EXPECT_STREQ(leftView->path, "C:\\SRC");
    EXPECT_EQ(leftView->count, 4);
}

TEST_F(Dispatcher, SortingMovesTheCheckMarksOfThePane) {
    DispatchCommand(IDM_LEFT_SORT_SIZE, leftView);
    EXPECT_EQ(leftView->sortOrder, SORT_BY_SIZE);
    EXPECT_TRUE(Checked(IDM_LEFT_SORT_SIZE));
    EXPECT_FALSE(Checked(IDM_LEFT_SORT_NAME));
    EXPECT_TRUE(Checked(IDM_RIGHT_SORT_NAME));
    EXPECT_EQ(rightView->sortOrder, SORT_BY_NAME);

    // The second style with the tree in the active pane: the View menu
    // sorts the inactive file pane and moves that pane's check marks.
    RestartWith(STYLE_SECOND, VIEW_TREE, VIEW_FILES);
    ASSERT_EQ(activePane, &leftPane);
    EXPECT_EQ(TargetPane(), &rightPane);
    DispatchCommand(IDM_TARGET_SORT_DATE, leftView);
    EXPECT_EQ(rightView->sortOrder, SORT_BY_DATE);
    EXPECT_TRUE(Checked(IDM_TARGET_SORT_DATE));
    EXPECT_FALSE(Checked(IDM_TARGET_SORT_NAME));
    DispatchCommand(IDM_FKEY_BYEXT, leftView);
    EXPECT_EQ(rightView->sortOrder, SORT_BY_EXTENSION);
    EXPECT_TRUE(Checked(IDM_TARGET_SORT_EXT));
    EXPECT_FALSE(Checked(IDM_TARGET_SORT_DATE));
}

TEST_F(Dispatcher, TheViewMenuSwitchesTheTreeBetweenThePanes) {
    RestartWith(STYLE_SECOND, VIEW_FILES, VIEW_FILES);
    DispatchCommand(IDM_TARGET_TREEPANE, leftView);
    EXPECT_EQ(leftView->mode, VIEW_TREE);
    EXPECT_TRUE(Disabled(IDM_TARGET_TREEPANE));
    EXPECT_FALSE(Disabled(IDM_TARGET_FILEPANE));
    DispatchCommand(IDM_TARGET_FILEPANE, leftView);
    EXPECT_EQ(leftView->mode, VIEW_FILES);
    EXPECT_EQ(rightView->mode, VIEW_FILES);
    EXPECT_FALSE(Disabled(IDM_TARGET_TREEPANE));
    EXPECT_TRUE(Disabled(IDM_TARGET_FILEPANE));
}

TEST_F(Dispatcher, ChangeDriveFocusesTheDriveBoxUnlessTheSummaryLineStandsThere) {
    ASSERT_NE(leftPane.driveBox, NULLHANDLE);
    DispatchCommand(IDM_LEFT_CHANGE_DRIVE, leftView);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), leftPane.driveBox);
    DispatchCommand(IDM_RIGHT_CHANGE_DRIVE, leftView);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), rightPane.driveBox);

    // With the tree on the right the left pane shows its summary line:
    // Alt+F1 does nothing, Alt+Up goes to the tree pane's drive box.
    DispatchCommand(IDM_RIGHT_TREE, leftView);
    ASSERT_EQ(leftPane.summaryMode, 1u);
    WinSetFocus(HWND_DESKTOP, leftPane.list);
    DispatchCommand(IDM_LEFT_CHANGE_DRIVE, leftView);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), leftPane.list);
    DispatchCommand(IDM_ACTIVE_CHANGE_DRIVE, leftView);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), rightPane.driveBox);
}

// View shows the entry under the cursor in the one viewer window: nothing
// for a directory, the same window with the new file the second time, and a
// typed name joined to the pane's directory.
TEST_F(Dispatcher, ViewUsesTheOneViewerWindow) {
    PutCursor(leftView, "SUB");
    DispatchCommand(IDM_VIEW, leftView);
    EXPECT_EQ(viewerRecord.inUse, 0);

    PutCursor(leftView, "A.TXT");
    DispatchCommand(IDM_FKEY_VIEW, leftView);
    ASSERT_EQ(viewerRecord.inUse, 1);
    const HWND viewer = viewerRecord.hwnd;
    EXPECT_EQ(DriverWindowText(viewer), "C:\\SRC\\A.TXT");

    ModalScript script;
    script.Then(DLG_VIEW_BY_NAME, [](HWND dialog) {
        WinSetDlgItemText(dialog, IDC_NAME_FILE, "B.TXT");
        ModalScript::Press(dialog, DID_OK);
    });
    DispatchCommand(IDM_VIEW_BY_NAME, leftView);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(viewerRecord.hwnd, viewer) << "one viewer window";
    EXPECT_STREQ(viewerRecord.filePath, "C:\\SRC\\B.TXT");
    EXPECT_EQ(DriverWindowText(viewer), "C:\\SRC\\B.TXT");
    WinSendMsg(viewer, WM_CLOSE, MPVOID, MPVOID);
    DriverRunUntilIdle();
    EXPECT_EQ(viewerRecord.inUse, 0);
}

// Select and Deselect work on the file pane, also when the tree pane is
// the active one.
TEST_F(Dispatcher, SelectWorksOnTheFilePaneWhenTheTreeIsActive) {
    DispatchCommand(IDM_LEFT_TREE, leftView);
    ASSERT_EQ(activePane, &leftPane);
    ModalScript script;
    script.Then(DLG_SELECT, [](HWND dialog) {
        EXPECT_EQ(ModalScript::Text(dialog, IDC_OP_DIRECTORY), "D:\\");
        WinSetDlgItemText(dialog, IDC_SELECT_PATTERN, "*");
        ModalScript::Press(dialog, DID_OK);
    });
    d.write("ONE.TXT", "1");
    d.write("TWO.TXT", "2");
    ReadDirView(rightView);
    DispatchCommand(IDM_SELECT, leftView);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(rightView->markedFiles, 2);
}

// Deleting a read-only file asks twice, and the driver answers both.
TEST_F(Dispatcher, DeletingAReadOnlyFileFromTheKeysAsksAgain) {
    chmod(C("SRC/A.TXT").c_str(), 0444);
    Reread();
    PutCursor(leftView, "A.TXT");
    const std::string out =
        Script("key Delete\ndialog\nbutton 1\ntext 9001\nbutton 6\ntext 9001\nbutton 6\n");
    EXPECT_NE(out.find("TEXT 9001: Are you sure you want to delete C:\\SRC\\A.TXT?"), std::string::npos)
        << out;
    EXPECT_NE(out.find("TEXT 9001: The file C:\\SRC\\A.TXT is read only.  Do you still want to delete it?"),
              std::string::npos)
        << out;
    EXPECT_FALSE(HostExists(C("SRC/A.TXT")));
}

TEST_F(Dispatcher, SaveConfigurationWritesTheRecordReadBackByTheNextStart) {
    WinSetWindowPos(mainFrame, NULLHANDLE, 40, 50, 500, 400, SWP_MOVE | SWP_SIZE);
    DriverRunUntilIdle();
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(mainFrame, &swp));
    DispatchCommand(IDM_RIGHT_TREE, leftView);
    leftPane.details = 0x05;
    leftView->filterMode = FILTER_PATTERN;
    std::strcpy(leftView->filterText, "*.TXT");
    DispatchCommand(IDM_SAVE_CONFIGURATION, leftView);

    CONFIGRECORD stored{};
    ULONG cb = sizeof stored;
    ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "The Panthel", "The Panthel", &stored, &cb));
    EXPECT_EQ(cb, CONFIG_RECORD_BYTES);
    EXPECT_EQ(+stored.windowLeft, swp.x);
    EXPECT_EQ(+stored.windowBottom, swp.y);
    EXPECT_EQ(+stored.windowRight, swp.x + swp.cx);
    EXPECT_EQ(+stored.windowTop, swp.y + swp.cy);
    EXPECT_STREQ(stored.leftPath, "C:\\SRC");
    EXPECT_EQ(+stored.rightMode, VIEW_TREE);
    EXPECT_EQ(+stored.leftDetails, 0x05u);
    EXPECT_EQ(+stored.leftFilterMode, FILTER_PATTERN);
    EXPECT_STREQ(stored.leftFilterText, "*.TXT");

    Stop();
    Start();
    EXPECT_EQ(+configRecord.windowLeft, swp.x);
    EXPECT_EQ(rightView->mode, VIEW_TREE);
    EXPECT_EQ(leftPane.details, 0x05u);
    EXPECT_EQ(leftView->filterMode, FILTER_PATTERN);
    EXPECT_TRUE(Disabled(IDM_RIGHT_TREE)) << "the start-up states follow the stored modes";
}

TEST_F(Dispatcher, TheDesktopSessionEndingStoresThePlacement) {
    configRecord.windowLeft = -12345;
    HostEvent ev{};
    ev.kind = HostEventKind::SessionEnd;
    BackendInjectEvent(ev);
    ASSERT_TRUE(DriverRunUntilIdle());
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(mainFrame, &swp));
    EXPECT_EQ(+configRecord.windowLeft, swp.x);
}

// F10 is the first style's Exit; in the second style it is only the
// system's key for the menu bar. The close stores the placement first.
TEST_F(Dispatcher, F10ClosesTheProgramInTheFirstStyleOnly) {
    for (USHORT style : {STYLE_SECOND, STYLE_FIRST}) {
        RestartWith(style, VIEW_FILES, VIEW_FILES);
        configRecord.windowLeft = -12345;
        Script("key F10\nkey Esc\n");
        if (style == STYLE_FIRST)
            EXPECT_NE(+configRecord.windowLeft, -12345) << "closed";
        else
            EXPECT_EQ(+configRecord.windowLeft, -12345) << "not closed";
    }
}

// Every command that opens a modal dialog opens the right one; Cancel
// leaves the records and the files as they were. Unknown ids do nothing.
TEST_F(Dispatcher, EachCommandOpensItsDialogAndCancelChangesNothing) {
    struct Case {
        USHORT command;
        ULONG dialog;  // 0: none
    };
    const Case cases[] = {
        {IDM_COPY, DLG_COPY_SELECTED},
        {IDM_FKEY_COPY, DLG_COPY_SELECTED},
        {IDM_MOVE, DLG_MOVE_SELECTED},
        {IDM_FKEY_MOVE, DLG_MOVE_SELECTED},
        {IDM_DELETE, DLG_DELETE_SELECTED},
        {IDM_FKEY_DELETE, DLG_DELETE_SELECTED},
        {IDM_COPY_TYPED, DLG_COPY},
        {IDM_MOVE_TYPED, DLG_MOVE},
        {IDM_DELETE_TYPED, DLG_DELETE},
        {IDM_MAKE_DIRECTORY, DLG_MAKE_DIRECTORY},
        {IDM_FKEY_MKDIR, DLG_MAKE_DIRECTORY},
        {IDM_ATTRIBUTES, DLG_ATTRIBUTES},
        {IDM_SELECT, DLG_SELECT},
        {IDM_DESELECT, DLG_DESELECT},
        {IDM_RUN, DLG_RUN},
        {IDM_VIEW_BY_NAME, DLG_VIEW_BY_NAME},
        {IDM_EDIT_BY_NAME, DLG_EDIT_BY_NAME},
        {IDM_LEFT_FILTER, DLG_FILTER},
        {IDM_RIGHT_FILTER, DLG_FILTER},
        {IDM_TARGET_FILTER, DLG_FILTER},
        {IDM_FKEY_FILTER, DLG_FILTER},
        {IDM_LEFT_DETAILS, DLG_DETAILS},
        {IDM_RIGHT_DETAILS, DLG_DETAILS},
        {IDM_TARGET_DETAILS, DLG_DETAILS},
        {IDM_CONFIGURE, DLG_CONFIGURATION},
        {IDM_FONT, DLG_FONT},
        {IDM_ABOUT, DLG_ABOUT},
        {IDM_HELP_INDEX, 0},  // no help library beside the test
        {4711, 0},
    };
    PutCursor(leftView, "A.TXT");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.command);
        ModalScript script;
        if (k.dialog) script.Then(k.dialog, [](HWND dialog) { ModalScript::Press(dialog, DID_CANCEL); });
        DispatchCommand(k.command, leftView);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(DriverTopmostDialog(), NULLHANDLE);
        EXPECT_EQ(leftView->mode, VIEW_FILES);
        EXPECT_EQ(leftView->markedFiles, 0);
        EXPECT_STREQ(leftView->path, "C:\\SRC");
    }
    EXPECT_EQ(ReadHostFile(C("SRC/A.TXT")), "alpha");
    EXPECT_EQ(ReadHostFile(C("SRC/B.TXT")), "bravo!");
    EXPECT_FALSE(HostExists(D("A.TXT")));
}

// The modeless Information and Find Files dialogs open once: the command
// given again brings the open dialog back with the focus where it was.
TEST_F(Dispatcher, ModelessDialogsOpenOnceAndTheCommandRefocusesThem) {
    DispatchCommand(IDM_LEFT_DRIVE_INFO, leftView);
    const HWND info = leftPane.infoDialog;
    ASSERT_NE(info, NULLHANDLE);
    EXPECT_EQ(WinQueryDialogTemplateId(info), DLG_INFORMATION);
    const HWND inside = WinQueryFocus(HWND_DESKTOP);
    ASSERT_TRUE(WinIsChild(inside, info));
    WinSetFocus(HWND_DESKTOP, leftPane.list);
    DispatchCommand(IDM_LEFT_DRIVE_INFO, leftView);
    EXPECT_EQ(leftPane.infoDialog, info) << "the same dialog";
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), inside);
    WinSendMsg(info, WM_CLOSE, MPVOID, MPVOID);
    DriverRunUntilIdle();
    EXPECT_EQ(leftPane.infoDialog, NULLHANDLE);

    DispatchCommand(IDM_FIND_FILES, leftView);
    DriverRunUntilIdle();
    const HWND find = DriverTopmostDialog();
    ASSERT_NE(find, NULLHANDLE);
    EXPECT_EQ(WinQueryDialogTemplateId(find), DLG_FINDFILES);
    WinSetFocus(HWND_DESKTOP, leftPane.list);
    DispatchCommand(IDM_FIND_FILES, leftView);
    DriverRunUntilIdle();
    EXPECT_EQ(DriverTopmostDialog(), find);
    EXPECT_TRUE(WinIsChild(WinQueryFocus(HWND_DESKTOP), find));
    WinSendMsg(find, WM_CLOSE, MPVOID, MPVOID);
    DriverRunUntilIdle();
}

// Copy on a file with nothing marked names that file and copies it through
// the cursor; a name beginning with a dot is an ordinary hidden file here,
// so it gets the Selected form too.
TEST_F(Dispatcher, CopyOnAFileWithNothingMarkedCopiesTheCursorEntry) {
    c.write("SRC/.hidden", "dot");
    Reread();
    for (const char* name : {"A.TXT", ".hidden"}) {
        PutCursor(leftView, name);
        ModalScript script;
        script.Then(DLG_COPY_SELECTED, [name](HWND dialog) {
            EXPECT_EQ(ModalScript::Text(dialog, IDC_OP_SELECTION), name);
            ModalScript::Press(dialog, DID_OK);
        });
        DispatchCommand(IDM_COPY, leftView);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(operationRequest.typedSource, 0u);
        Reread();
    }
    EXPECT_EQ(ReadHostFile(D("A.TXT")), "alpha");
    EXPECT_EQ(ReadHostFile(D(".hidden")), "dot");
}

// The user menu program beside the program is started; when it is missing
// the one message says so and nothing else happens.
TEST_F(Dispatcher, AMissingUserMenuProgramGivesOneMessage) {
    ModalScript script;
    script.Then(DLG_ERRORBOX, [](HWND box) {
        // The box names the program looked for: the menu program beside ours.
        const std::string text = ModalScript::Text(box, IDC_BOX_TEXT);
        EXPECT_EQ(text.substr(0, text.find('\n')),
                  "The application was not found. Please check the path name and try again.");
        EXPECT_EQ(text.substr(text.size() - 8), "menu.exe") << text;
        ModalScript::Press(box, DID_CANCEL);
    });
    DispatchCommand(IDM_FKEY_MENU, leftView);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Seen().size(), 1u);
}

TEST_F(Dispatcher, ExitAsksAndNoKeepsTheProgram) {
    configRecord.confirmExit = 1;
    ModalScript script;
    script.Then(DLG_CONFIRM_YESNO, [](HWND box) { ModalScript::Press(box, IDC_BOX_NO); });
    DispatchCommand(IDM_EXIT, leftView);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(WinIsWindow(anchorBlock, mainFrame));
    EXPECT_TRUE(WinIsWindowVisible(mainFrame));
}

TEST_F(Dispatcher, ANewFontReachesTheMainWindowAndBothPanes) {
    ChangeMainFont("12.Courier");
    EXPECT_STREQ(configRecord.font, "12.Courier");
    for (HWND hwnd : {mainFrame, mainClient, mainMenu, leftPane.client, rightPane.client}) {
        char font[CONFIG_FONT_BYTES] = "";
        ULONG found = 0;
        WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, &found, sizeof font, font, 0);
        EXPECT_STREQ(font, "12.Courier") << hwnd;
    }
    EXPECT_FALSE(layoutSuspended);
    EXPECT_TRUE(WinIsWindowVisible(leftPane.list));
}

// The keys of both styles reach their commands; the dialogs and questions
// are answered by the driver script, and the files on disk show the result.
TEST_F(Dispatcher, FunctionKeysOfTheFirstStyle) {
    Mark(leftView, "A.TXT");
    std::string out = Script(
        "key F5\n"
        "dialog\n"
        "text 7403\n"
        "button 1\n");
    EXPECT_NE(out.find("DIALOG 6100 Copy Selected"), std::string::npos) << out;
    EXPECT_NE(out.find("TEXT 7403: A.TXT"), std::string::npos) << out;
    EXPECT_EQ(ReadHostFile(D("A.TXT")), "alpha");

    // The copy overwrites on a second F5 once the question is answered.
    Reread();
    Mark(leftView, "A.TXT");
    out = Script("key F5\ndialog\nbutton 1\ndialog\nbutton 6\n");
    EXPECT_NE(out.find("DIALOG 9000"), std::string::npos) << out;

    Reread();
    Mark(leftView, "B.TXT");
    out = Script("key F6\ndialog\nbutton 1\n");
    EXPECT_NE(out.find("DIALOG 6200 Move Selected"), std::string::npos) << out;
    EXPECT_FALSE(HostExists(C("SRC/B.TXT")));
    EXPECT_EQ(ReadHostFile(D("B.TXT")), "bravo!");

    Reread();
    PutCursor(leftView, "A.TXT");
    out = Script("key F8\ndialog\nbutton 1\ndialog\nbutton 6\n");
    EXPECT_NE(out.find("DIALOG 6300 Delete Selected"), std::string::npos) << out;
    EXPECT_NE(out.find("DIALOG 9000 Warning"), std::string::npos) << out;
    EXPECT_FALSE(HostExists(C("SRC/A.TXT")));

    out = Script("key F7\ndialog\ntype MADE\nbutton 1\n");
    EXPECT_NE(out.find("DIALOG 6050 Make Directory"), std::string::npos) << out;
    EXPECT_TRUE(HostExists(C("SRC/MADE")));
    EXPECT_FALSE(ShiftHeld()) << "typing capitals leaves no Shift held";
}

TEST_F(Dispatcher, FunctionKeysOfTheSecondStyle) {
    RestartWith(STYLE_SECOND, VIEW_FILES, VIEW_FILES);
    Mark(leftView, "A.TXT");
    std::string out = Script("key F8\ndialog\nbutton 1\n");
    EXPECT_NE(out.find("DIALOG 6100 Copy Selected"), std::string::npos) << out;
    EXPECT_EQ(ReadHostFile(D("A.TXT")), "alpha");

    Reread();
    Mark(leftView, "B.TXT");
    out = Script("key F7\ndialog\nbutton 1\n");
    EXPECT_NE(out.find("DIALOG 6200 Move Selected"), std::string::npos) << out;
    EXPECT_TRUE(HostExists(D("B.TXT")));
    EXPECT_FALSE(HostExists(C("SRC/B.TXT")));

    Reread();
    PutCursor(leftView, "A.TXT");
    out = Script("key Delete\ndialog\nbutton 1\ndialog\nbutton 6\n");
    EXPECT_NE(out.find("DIALOG 6300 Delete Selected"), std::string::npos) << out;
    EXPECT_FALSE(HostExists(C("SRC/A.TXT")));
    EXPECT_TRUE(HostExists(C("SRC/SUB/INNER.TXT")));
}

}  // namespace
}  // namespace commands_test
