// The commands of the configuration and pane dialogs on fixture drives,
// driven as the user gives them (driver script commands inside the modal
// loops): the Filter and Details commands list and fill the pane again,
// Drive Info opens one Information dialog per pane that follows its pane,
// Font changes every window of the main window, and a style chosen in the
// Configuration dialog reaches the profile only through Save
// Configuration, where the next start finds it.
#include <cstring>
#include <string>

#include "dirlist/sort_marks.h"
#include "panes/panes.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "profile/prf.h"
#include "program_fixture.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "shell/config_dialogs.h"
#include "shell/shell.h"
#include "testing/driver.h"

namespace commands_test {
namespace {

class DialogCommands : public Program {
protected:
    static bool Listed(const DIRVIEW* view, const char* name) { return FindEntryByName(view, 0, name) >= 0; }
    static LONG Rows(const PANE& pane) {
        return static_cast<LONG>(LONGFROMMR(WinSendMsg(pane.list, LM_QUERYITEMCOUNT, MPVOID, MPVOID)));
    }
    static std::string Font(HWND hwnd) {
        char font[CONFIG_FONT_BYTES] = "";
        ULONG found = 0;
        WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, &found, sizeof font, font, QPF_NOINHERIT);
        return font;
    }
    static bool MenuHas(USHORT id) {
        MENUITEM item{};
        return WinSendMsg(mainMenu, MM_QUERYITEM, MPFROM2SHORT(id, TRUE), MPFROMP(&item)) != nullptr;
    }
    static bool Stored(CONFIGRECORD* stored) {
        ULONG cb = sizeof *stored;
        return PrfQueryProfileData(HINI_USERPROFILE, "The Panthel", "The Panthel", stored, &cb) &&
               cb == sizeof *stored;
    }
    static std::string Line(HWND dialog, USHORT id) { return DriverWindowText(WinWindowFromID(dialog, id)); }
};

TEST_F(DialogCommands, FilterListsThePaneAgainWithTheChosenFilter) {
    c.write("SRC/RUN.EXE", "x");
    Reread();
    Script("command 109\nsettext 8006 *.EXE\nbutton 1\nwait\n");
    EXPECT_EQ(leftView->filterMode, FILTER_PATTERN);
    EXPECT_STREQ(leftView->filterText, "*.EXE");
    EXPECT_TRUE(Listed(leftView, "RUN.EXE"));
    EXPECT_FALSE(Listed(leftView, "A.TXT"));
    EXPECT_EQ(Rows(leftPane), leftView->count) << "the list is filled again";
    EXPECT_EQ(rightView->filterMode, FILTER_ALL);
    EXPECT_NE(DriverWindowText(rightPane.driveBox).find("D:\\"), std::string::npos)
        << "the other pane shows its own path";

    // The function key's Filter acts on the target pane (here the active
    // left pane); Programs keeps the pattern of the field.
    Script("command 909\ncheck 8003 1\nbutton 1\nwait\n");
    EXPECT_EQ(leftView->filterMode, FILTER_PROGRAMS);
    EXPECT_STREQ(leftView->filterText, "*.EXE");
    EXPECT_EQ(filterDialogMode, FILTER_PROGRAMS);

    // Cancel lists nothing again.
    Script("command 109\ncheck 8002 1\nbutton 2\nwait\n");
    EXPECT_EQ(leftView->filterMode, FILTER_PROGRAMS);
    EXPECT_FALSE(Listed(leftView, "A.TXT"));
}

TEST_F(DialogCommands, DetailsOfTheFilePaneInTheSecondStyleReachTheTreeBeside) {
    SwitchStyle(STYLE_SECOND);
    DriverRunUntilIdle();
    ASSERT_EQ(leftView->mode, VIEW_TREE);
    leftPane.details = rightPane.details = DETAILS_DEFAULT;
    activePane = &leftPane;
    inactivePane = &rightPane;
    // The View menu's Details reaches the file pane beside the active tree.
    Script("command 810\ncheck 8052 0\ncheck 8107 0\nbutton 1\nwait\n");
    EXPECT_EQ(rightPane.details, DETAILS_DEFAULT & ~(DETAIL_ICON | DETAIL_SIZE));
    EXPECT_EQ(leftPane.details, DETAILS_DEFAULT & ~DETAIL_ICON) << "the tree follows the pictures only";
}

TEST_F(DialogCommands, DriveInfoOpensOneDialogPerPaneThatFollowsItsPane) {
    Script("command 112\nwait\n");
    const HWND info = leftPane.infoDialog;
    ASSERT_TRUE(info);
    EXPECT_TRUE(WinIsWindowVisible(info));
    EXPECT_EQ(WinQueryWindow(info, QW_OWNER), leftPane.client);
    EXPECT_EQ(Line(info, IDC_INFO_LINE7), "\\SRC");

    // Given again, the command brings the same dialog back.
    WinSetFocus(HWND_DESKTOP, leftPane.list);
    DriverRunUntilIdle();
    const std::string windows = Script("command 112\nwait\nwindows\n");
    EXPECT_EQ(leftPane.infoDialog, info);
    EXPECT_TRUE(WinIsChild(DriverFocus(), info) || DriverFocus() == info);
    size_t open = 0;
    for (size_t at = 0; (at = windows.find(" 400 visible=1", at)) != std::string::npos; ++at) ++open;
    EXPECT_EQ(open, 1u) << windows;

    // The right pane has a dialog of its own.
    Script("command 521\nwait\n");
    ASSERT_TRUE(rightPane.infoDialog);
    EXPECT_NE(rightPane.infoDialog, info);
    EXPECT_EQ(Line(rightPane.infoDialog, IDC_INFO_LINE7), "\\");

    // The left pane moves into SUB: its dialog follows.
    WinSetFocus(HWND_DESKTOP, leftPane.list);
    PaneSetCursor(leftPane.list, FindEntryByName(leftView, 0, "SUB"), &leftPane);
    DriverRunUntilIdle();
    ASSERT_TRUE(DriverKey("Enter"));
    DriverRunUntilIdle();
    ASSERT_STREQ(leftView->path, "C:\\SRC\\SUB");
    EXPECT_EQ(Line(info, IDC_INFO_LINE7), "\\SRC\\SUB");
    EXPECT_EQ(Line(rightPane.infoDialog, IDC_INFO_LINE7), "\\");

    // Close ends the left one only.
    Script("command 112\nwait\nbutton 2\nwait\n");
    EXPECT_EQ(leftPane.infoDialog, NULLHANDLE);
    EXPECT_FALSE(WinIsWindow(anchorBlock, info));
    EXPECT_TRUE(WinIsWindowVisible(rightPane.infoDialog));
}

TEST_F(DialogCommands, TheViewMenusDriveInfoReachesTheFilePaneBesideTheTree) {
    SwitchStyle(STYLE_SECOND);
    activePane = &leftPane;
    inactivePane = &rightPane;
    DriverRunUntilIdle();
    Script("command 812\nwait\n");
    EXPECT_EQ(leftPane.infoDialog, NULLHANDLE);
    ASSERT_TRUE(rightPane.infoDialog);
    EXPECT_EQ(WinQueryWindow(rightPane.infoDialog, QW_OWNER), mainClient);
}

TEST_F(DialogCommands, FontChangesEveryWindowOfTheMainWindowAndTheMenusToCome) {
    const LONG rowHeight = leftPane.rowHeight;
    const std::string out = Script("command 402\ndialog\nselect 301 0\nsettext 305 10\nbutton 1\nwait\n");
    EXPECT_NE(out.find("DIALOG 300 Font"), std::string::npos) << out;
    EXPECT_STREQ(configRecord.font, "10.Courier");
    for (HWND hwnd : {mainFrame, mainClient, mainMenu, leftPane.client, rightPane.client})
        EXPECT_EQ(Font(hwnd), "10.Courier") << hwnd;
    EXPECT_NE(leftPane.rowHeight, rowHeight) << "the panes are laid out for the new font";
    // A menu loaded by a style switch gets the font too.
    SwitchStyle(STYLE_SECOND);
    EXPECT_EQ(Font(mainMenu), "10.Courier");

    // Cancel keeps the font.
    Script("command 402\nselect 301 1\nbutton 2\nwait\n");
    EXPECT_STREQ(configRecord.font, "10.Courier");
}

TEST_F(DialogCommands, AnEditorThatDoesNotExistIsReportedWhenItIsUsed) {
    const std::string out =
        Script("command 401\nsettext 7006 C:\\NOWHERE\\NOEDIT.EXE\nbutton 1\nwait\ndialog\n");
    EXPECT_NE(out.find("DIALOG none"), std::string::npos) << "nothing is said while it is configured\n"
                                                          << out;
    EXPECT_STREQ(configRecord.editor, "C:\\NOWHERE\\NOEDIT.EXE");
    PutCursor(leftView, "A.TXT");
    const std::string edit = Script("command 202\nwait\ndialog\nkey Enter\nwait\ndialog\n");
    const size_t first = edit.find("DIALOG "), second = edit.rfind("DIALOG ");
    ASSERT_NE(first, second) << edit;
    EXPECT_NE(edit.compare(first, 11, "DIALOG none"), 0) << "a message when the editor is used\n" << edit;
    EXPECT_EQ(edit.compare(second, 11, "DIALOG none"), 0) << edit;
}

TEST_F(DialogCommands, AStyleReachesTheProfileOnlyThroughSaveConfiguration) {
    Script("command 401\ncheck 7013 1\nbutton 1\nwait\n");
    ASSERT_EQ(+configRecord.style, STYLE_SECOND);
    CONFIGRECORD stored{};
    EXPECT_FALSE(Stored(&stored) && stored.style == STYLE_SECOND) << "not written by OK";

    Script("command 403\nwait\n");
    ASSERT_TRUE(Stored(&stored));
    EXPECT_EQ(std::memcmp(&stored, &configRecord, sizeof stored), 0) << "the record as it stands";
    EXPECT_EQ(+stored.style, STYLE_SECOND);
    EXPECT_EQ(+stored.leftMode, VIEW_TREE);

    // The next start is in the second style.
    Stop();
    Start();
    EXPECT_EQ(+configRecord.style, STYLE_SECOND);
    EXPECT_TRUE(MenuHas(IDM_TARGET_TREEPANE));
    EXPECT_FALSE(MenuHas(IDM_LEFT_TREE));
    EXPECT_EQ(leftView->mode, VIEW_TREE);
    EXPECT_FALSE(WinIsWindowVisible(leftPane.statusLine));

    // And back to the first style, saved and started again.
    Script("command 401\ncheck 7010 1\nbutton 1\nwait\ncommand 403\nwait\n");
    Stop();
    Start();
    EXPECT_EQ(+configRecord.style, STYLE_FIRST);
    EXPECT_TRUE(MenuHas(IDM_LEFT_TREE));
    EXPECT_EQ(leftView->mode, VIEW_FILES);
    EXPECT_EQ(rightView->mode, VIEW_FILES);
    EXPECT_TRUE(WinIsWindowVisible(leftPane.statusLine));
}

}  // namespace
}  // namespace commands_test
