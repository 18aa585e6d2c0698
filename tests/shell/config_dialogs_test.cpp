// The Configuration dialog in the running program: what it starts with,
// what OK stores and applies at once, what Cancel leaves alone, texts longer
// than their fields, and the switch between the two user-interface styles
// in both directions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dirlist/reader.h"
#include "records/records.h"
#include "dirlist/sort_marks.h"
#include "pathutil/pathutil.h"
#include "profile/prf.h"
#include "fileops/progress.h"
#include "launch/modal_script.h"
#include "panes/panes.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "shell/config_dialogs.h"
#include "shell/shell.h"
#include "support/program_fixture.h"
#include "testing/driver.h"

namespace {

using panthel_test::ModalScript;

// The check boxes and the switches they edit.
struct SwitchBox {
    USHORT id;
    size_t field;  // offsetof
};
const SwitchBox SWITCHES[] = {
    {IDC_CFG_CONFIRM_DELETE, offsetof(CONFIGRECORD, confirmDelete)},
    {IDC_CFG_CONFIRM_SUBTREE, offsetof(CONFIGRECORD, confirmSubtreeDelete)},
    {IDC_CFG_CONFIRM_EXIT, offsetof(CONFIGRECORD, confirmExit)},
    {IDC_CFG_CONFIRM_REPLACE, offsetof(CONFIGRECORD, confirmReplace)},
    {IDC_CFG_CONFIRM_MOUSE, offsetof(CONFIGRECORD, confirmMouseOperation)},
    {IDC_CFG_SAVE_ON_EXIT, offsetof(CONFIGRECORD, saveOnExit)},
    {IDC_CFG_MOUSE_SUBDIRS, offsetof(CONFIGRECORD, subdirsOnMouse)},
    {IDC_CFG_EXTENDED_SEL, offsetof(CONFIGRECORD, extendedSelection)},
    {IDC_CFG_DRAG_MOVES, offsetof(CONFIGRECORD, dragMoves)},
};

class ConfigDialog : public panthel_test::ProgramFixture {
protected:
    void SetUp() override {
        driveC.write("WORK/A.TXT", "a");
        driveC.mkdir("WORK/SUB");
        driveC.mkdir("OTHER");
        StartProgram({"/F", "C:\\WORK"});
    }

    static ULONG RunConfig(ModalScript& script) {
        ULONG result =
            WinDlgBox(HWND_DESKTOP, mainClient, ConfigDialogProc, NULLHANDLE, DLG_CONFIGURATION, leftView);
        EXPECT_TRUE(script.Done()) << "the dialog ended before every step ran";
        DriverRunUntilIdle();
        return result;
    }
    // Runs the dialog, checks the style button and presses OK.
    static void ChooseStyle(USHORT button) {
        ModalScript script;
        script.Then(DLG_CONFIGURATION, [&](HWND dialog) {
            WinSendDlgItemMsg(dialog, button, BM_CLICK, MPVOID, MPVOID);
            ModalScript::Press(dialog, DID_OK);
        });
        EXPECT_EQ(RunConfig(script), 1u);
    }
    static bool MenuHas(USHORT id) {
        MENUITEM item{};
        return WinSendMsg(mainMenu, MM_QUERYITEM, MPFROM2SHORT(id, TRUE), MPFROMP(&item)) != nullptr;
    }
    static bool MenuChecked(USHORT id) {
        return (SHORT1FROMMR(WinSendMsg(mainMenu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE),
                                        MPFROMSHORT(MIA_CHECKED))) &
                MIA_CHECKED) != 0;
    }
    // The x of the divider: the left pane's frame ends two pixels before it.
    static LONG Divider() { return DriverWindowPos(leftPane.frame).cx + 2; }
    static LONG ClientWidth() { return DriverWindowPos(mainClient).cx; }
    static bool StoredItem() {
        ULONG length = 0;
        return PrfQueryProfileSize(HINI_USERPROFILE, "The Panthel", "The Panthel", &length) && length > 0;
    }
};

TEST_F(ConfigDialog, StartsFromTheRecordAndOkStoresEveryFieldAtOnce) {
    // Every switch starts at the other value than it is set to by OK.
    for (size_t i = 0; i < std::size(SWITCHES); ++i)
        SetRecordField(configRecord, SWITCHES[i].field, (i + 1) % 2);
    configRecord.confirmExit = 0;  // the fixture's shutdown asks nothing
    CopyText(configRecord.editor, "E.EXE", sizeof configRecord.editor);
    CopyText(configRecord.dosCommandLine, "COMMAND.COM", sizeof configRecord.dosCommandLine);
    const CONFIGRECORD before = configRecord;
    ModalScript script;
    script.Then(DLG_CONFIGURATION, [&](HWND dialog) {
        EXPECT_EQ(ModalScript::Text(dialog, IDC_CFG_EDITOR), "E.EXE");
        EXPECT_EQ(ModalScript::Text(dialog, IDC_CFG_DOSCMD), "COMMAND.COM");
        EXPECT_EQ(WinQueryButtonCheckstate(dialog, IDC_CFG_STYLE_PANTHEL), 1u);
        EXPECT_EQ(WinQueryButtonCheckstate(dialog, IDC_CFG_STYLE_SORVANE), 0u);
        for (const SwitchBox& box : SWITCHES) {
            EXPECT_EQ(WinQueryButtonCheckstate(dialog, box.id), RecordField(before, box.field)) << box.id;
            WinSendDlgItemMsg(dialog, box.id, BM_CLICK, MPVOID, MPVOID);
        }
        WinSetDlgItemText(dialog, IDC_CFG_EDITOR, "C:\\TOOLS\\NOSUCH.EXE");
        WinSetDlgItemText(dialog, IDC_CFG_DOSCMD, "C:\\DOS\\SHELL.COM /E:1024");
        ModalScript::Press(dialog, DID_OK);
    });
    EXPECT_EQ(RunConfig(script), 1u);
    for (const SwitchBox& box : SWITCHES)
        EXPECT_EQ(RecordField(configRecord, box.field), 1 - RecordField(before, box.field)) << box.id;
    // An editor that does not exist is taken as typed: it is reported when
    // it is used.
    EXPECT_STREQ(configRecord.editor, "C:\\TOOLS\\NOSUCH.EXE");
    EXPECT_STREQ(configRecord.dosCommandLine, "C:\\DOS\\SHELL.COM /E:1024");
    EXPECT_EQ(DriverTopmostDialog(), NULLHANDLE) << "no message";
    // Extended selection reaches the file lists at once.
    ASSERT_EQ(+configRecord.extendedSelection, 1u);
    EXPECT_TRUE(WinQueryWindowULong(leftPane.list, QWL_STYLE) & LS_EXTENDEDSEL);
    EXPECT_TRUE(WinQueryWindowULong(rightPane.list, QWL_STYLE) & LS_EXTENDEDSEL);
    // The style and the panes stay as they were; nothing is written.
    EXPECT_EQ(+configRecord.style, STYLE_FIRST);
    EXPECT_EQ(leftView->mode, VIEW_FILES);
    EXPECT_EQ(rightView->mode, VIEW_FILES);
    EXPECT_FALSE(StoredItem());
    configRecord.confirmExit = 0;
    configRecord.saveOnExit = 0;
}

TEST_F(ConfigDialog, ExtendedSelectionOffLeavesTheTreeWithSingleSelection) {
    configRecord.extendedSelection = 1;
    rightView->mode = VIEW_TREE;
    ReadDirView(rightView);
    PaneFillList(&rightPane);
    ModalScript script;
    script.Then(DLG_CONFIGURATION, [&](HWND dialog) {
        WinCheckButton(dialog, IDC_CFG_EXTENDED_SEL, 0);
        ModalScript::Press(dialog, DID_OK);
    });
    EXPECT_EQ(RunConfig(script), 1u);
    const ULONG left = WinQueryWindowULong(leftPane.list, QWL_STYLE);
    const ULONG right = WinQueryWindowULong(rightPane.list, QWL_STYLE);
    EXPECT_TRUE(left & LS_MULTIPLESEL);
    EXPECT_FALSE(left & LS_EXTENDEDSEL);
    EXPECT_FALSE(right & (LS_MULTIPLESEL | LS_EXTENDEDSEL));
}

TEST_F(ConfigDialog, CancelLeavesTheRecordAndTheWindowAsTheyWere) {
    const CONFIGRECORD before = configRecord;
    const HWND menu = mainMenu;
    ModalScript script;
    script.Then(DLG_CONFIGURATION, [&](HWND dialog) {
        for (const SwitchBox& box : SWITCHES) WinSendDlgItemMsg(dialog, box.id, BM_CLICK, MPVOID, MPVOID);
        WinSendDlgItemMsg(dialog, IDC_CFG_STYLE_SORVANE, BM_CLICK, MPVOID, MPVOID);
        WinSetDlgItemText(dialog, IDC_CFG_EDITOR, "OTHER.EXE");
        ModalScript::Press(dialog, DID_CANCEL);
    });
    EXPECT_EQ(RunConfig(script), 0u);
    EXPECT_EQ(std::memcmp(&before, &configRecord, sizeof before), 0);
    EXPECT_EQ(mainMenu, menu);
    EXPECT_EQ(leftView->mode, VIEW_FILES);
}

TEST_F(ConfigDialog, TextsLongerThanTheirFieldsAreCutAtTheField) {
    struct Case {
        USHORT id;
        const char* field;
        size_t bytes;
    };
    const Case cases[] = {
        {IDC_CFG_EDITOR, configRecord.editor, sizeof configRecord.editor},
        {IDC_CFG_DOSCMD, configRecord.dosCommandLine, sizeof configRecord.dosCommandLine},
    };
    configRecord.reserved2 = 0x5A;  // the byte after the editor
    configRecord.dragMoves = 1;     // the field after the DOS command line
    const std::string tooLong(600, 'Y');
    std::string shown[2];
    ModalScript script;
    script.Then(DLG_CONFIGURATION, [&](HWND dialog) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            WinSetDlgItemText(dialog, cases[i].id, tooLong.c_str());
            shown[i] = ModalScript::Text(dialog, cases[i].id);
        }
        ModalScript::Press(dialog, DID_OK);
    });
    EXPECT_EQ(RunConfig(script), 1u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].id);
        EXPECT_EQ(shown[i], std::string(cases[i].bytes - 1, 'Y')) << "the field shows what is kept";
        EXPECT_EQ(std::string(cases[i].field), std::string(cases[i].bytes - 1, 'Y'));
    }
    EXPECT_EQ(+configRecord.reserved2, 0x5A);
    EXPECT_EQ(+configRecord.dragMoves, 1u);
}

TEST_F(ConfigDialog, SwitchesToTheSecondStyleAndBack) {
    configRecord.windowLeft = 10;
    configRecord.windowRight = 610;  // a saved width of 600
    ASSERT_TRUE(MenuHas(IDM_LEFT_TREE));
    ASSERT_TRUE(WinIsWindowVisible(leftPane.statusLine));
    SetSortOrder(leftView, SORT_BY_DATE);
    SetSortOrder(rightView, SORT_BY_SIZE);

    ChooseStyle(IDC_CFG_STYLE_SORVANE);
    EXPECT_EQ(+configRecord.style, STYLE_SECOND);
    EXPECT_EQ(mainMenu, WinWindowFromID(mainFrame, FID_MENU));
    EXPECT_TRUE(MenuHas(IDM_TARGET_TREEPANE)) << "menu 2";
    EXPECT_FALSE(MenuHas(IDM_LEFT_TREE));
    // The left pane is the tree now: the View menu's sort items act on the
    // file list beside it, and their marks show its order.
    EXPECT_TRUE(MenuChecked(IDM_TARGET_SORT_SIZE)) << "the file pane's sort";
    EXPECT_FALSE(MenuChecked(IDM_TARGET_SORT_DATE)) << "the tree's former sort";
    EXPECT_FALSE(MenuChecked(IDM_TARGET_SORT_NAME));
    EXPECT_EQ(leftView->mode, VIEW_TREE);
    EXPECT_EQ(rightView->mode, VIEW_FILES);
    EXPECT_EQ(rightPane.summaryMode, 1u);
    EXPECT_TRUE(WinIsWindowVisible(rightPane.summaryLine));
    EXPECT_FALSE(WinIsWindowVisible(leftPane.statusLine)) << "no status lines in the second style";
    EXPECT_FALSE(WinIsWindowVisible(rightPane.statusLine));
    EXPECT_EQ(+configRecord.dividerPosition, 200);
    EXPECT_EQ(Divider(), 200);

    ChooseStyle(IDC_CFG_STYLE_PANTHEL);
    EXPECT_EQ(+configRecord.style, STYLE_FIRST);
    EXPECT_TRUE(MenuHas(IDM_LEFT_TREE)) << "menu 1";
    EXPECT_FALSE(MenuHas(IDM_TARGET_TREEPANE));
    EXPECT_TRUE(MenuChecked(IDM_LEFT_SORT_DATE));
    EXPECT_TRUE(MenuChecked(IDM_RIGHT_SORT_SIZE));
    EXPECT_EQ(leftView->mode, VIEW_FILES);
    EXPECT_EQ(rightView->mode, VIEW_FILES);
    EXPECT_EQ(leftPane.summaryMode, 0u);
    EXPECT_EQ(rightPane.summaryMode, 0u);
    EXPECT_TRUE(WinIsWindowVisible(leftPane.statusLine));
    EXPECT_TRUE(WinIsWindowVisible(rightPane.driveBox));
    EXPECT_EQ(+configRecord.dividerPosition, 0);
    EXPECT_EQ(Divider(), ClientWidth() / 2);
}

TEST_F(ConfigDialog, TheSecondStyleMovesATreeOnTheRightToTheLeft) {
    rightView->mode = VIEW_TREE;
    leftPane.summaryMode = 1;
    ReadDirView(rightView);
    PaneFillList(&rightPane);
    ChooseStyle(IDC_CFG_STYLE_SORVANE);
    EXPECT_EQ(leftView->mode, VIEW_TREE);
    EXPECT_EQ(rightView->mode, VIEW_FILES);
    EXPECT_EQ(leftPane.summaryMode, 0u);
    EXPECT_EQ(rightPane.summaryMode, 1u);
    EXPECT_EQ(Rows(rightPane), rightView->count) << "the right pane lists its files";
}

TEST_F(ConfigDialog, OkWithTheStyleAsItIsKeepsThePanes) {
    rightView->mode = VIEW_TREE;
    ReadDirView(rightView);
    PaneFillList(&rightPane);
    const HWND menu = mainMenu;
    ChooseStyle(IDC_CFG_STYLE_PANTHEL);
    EXPECT_EQ(mainMenu, menu) << "the menu is not loaded again";
    EXPECT_EQ(rightView->mode, VIEW_TREE);
    EXPECT_EQ(leftView->mode, VIEW_FILES);
}

TEST_F(ConfigDialog, AboutBoxClosesOnItsButton) {
    std::string name, version;
    ModalScript script;
    script.Then(DLG_ABOUT, [&](HWND dialog) {
        name = ModalScript::Text(dialog, IDC_ABOUT_NAME);
        version = ModalScript::Text(dialog, IDC_ABOUT_VERSION);
        WinPostMsg(WinWindowFromID(dialog, DID_CANCEL), BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
    });
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, mainClient, AboutDialogProc, NULLHANDLE, DLG_ABOUT, nullptr), 0u);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(name, "Panthel for OS/2");
    EXPECT_EQ(version, "Version 1.0");
}

}  // namespace
