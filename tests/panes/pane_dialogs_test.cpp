// The Filter, File Details and Information dialogs of a pane in the running
// program: what each control starts with, what OK stores and Cancel keeps,
// and the Information dialog living beside the panes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "records/records.h"
#include "launch/modal_script.h"
#include "panes/pane_dialogs.h"
#include "panes/pane_paint.h"
#include "panes/panes.h"
#include "pathutil/pathutil.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "support/program_fixture.h"
#include "testing/driver.h"

namespace {

using panthel_test::ModalScript;

class PaneDialogs : public panthel_test::ProgramFixture {
protected:
    void SetUp() override {
        driveC.write("A.TXT", "a");
        driveC.write("B.EXE", "b");
        driveC.mkdir("SUB");
        StartProgram();
    }

    // Runs a modal pane dialog for the pane with the steps of the script;
    // its result.
    static ULONG RunDialog(ULONG id, PFNWP proc, PANE* pane, ModalScript& script) {
        ULONG result = WinDlgBox(HWND_DESKTOP, mainClient, proc, NULLHANDLE, id, pane);
        EXPECT_TRUE(script.Done()) << "the dialog ended before every step ran";
        return result;
    }
    static ULONG Check(HWND dialog, USHORT id) { return WinQueryButtonCheckstate(dialog, id); }
    static void Click(HWND dialog, USHORT id) { WinSendDlgItemMsg(dialog, id, BM_CLICK, MPVOID, MPVOID); }
    static void SetFilter(DIRVIEW* view, LONG mode, const char* pattern) {
        view->filterMode = mode;
        CopyText(view->filterText, pattern, sizeof view->filterText);
    }
};

TEST_F(PaneDialogs, FilterStartsWithTheCustomPatternSelectedAndTypingReplacesIt) {
    SetFilter(leftView, FILTER_PATTERN, "*.TXT");
    ModalScript script;
    std::string shown;
    ULONG selection = 0;
    HWND focus = NULLHANDLE, field = NULLHANDLE;
    script
        .Then(DLG_FILTER,
              [&](HWND dialog) {
                  field = WinWindowFromID(dialog, IDC_FILTER_PATTERN);
                  shown = ModalScript::Text(dialog, IDC_FILTER_PATTERN);
                  selection = LONGFROMMR(WinSendMsg(field, EM_QUERYSEL, MPVOID, MPVOID));
                  focus = WinQueryFocus(HWND_DESKTOP);
                  EXPECT_EQ(Check(dialog, IDC_FILTER_CUSTOM), 1u);
                  EXPECT_EQ(Check(dialog, IDC_FILTER_ALL), 0u);
                  DriverType("b");
              })
        .Then(DLG_FILTER, [&](HWND dialog) {
            EXPECT_EQ(ModalScript::Text(dialog, IDC_FILTER_PATTERN), "b");
            EXPECT_EQ(Check(dialog, IDC_FILTER_CUSTOM), 1u);
            WinSetDlgItemText(dialog, IDC_FILTER_PATTERN, "*.EXE");
            ModalScript::Press(dialog, DID_OK);
        });
    EXPECT_EQ(RunDialog(DLG_FILTER, FilterDialogProc, &leftPane, script), 1u);
    EXPECT_EQ(shown, "*.TXT");
    EXPECT_EQ(SHORT1FROMMR(MRFROMLONG(selection)), 0);
    EXPECT_EQ(SHORT2FROMMR(MRFROMLONG(selection)), 5);
    EXPECT_EQ(focus, field) << "the focus starts in the pattern field";
    EXPECT_EQ(leftView->filterMode, FILTER_PATTERN);
    EXPECT_STREQ(leftView->filterText, "*.EXE");
    EXPECT_EQ(filterDialogMode, FILTER_PATTERN);
    EXPECT_STREQ(filterDialogPattern, "*.EXE");
    EXPECT_EQ(rightView->filterMode, FILTER_ALL) << "the other pane keeps its filter";
}

TEST_F(PaneDialogs, FilterOkStoresTheCheckedModeAndThePatternOfTheField) {
    struct Case {
        const char* what;
        LONG startMode;
        USHORT click;       // 0: none
        const char* typed;  // nullptr: the field is left alone
        USHORT button;
        ULONG result;
        LONG mode;
        const char* pattern;
    };
    const Case cases[] = {
        {"Programs keeps the field's pattern", FILTER_PATTERN, IDC_FILTER_PROGRAMS, nullptr, DID_OK, 1,
         FILTER_PROGRAMS, "*.TXT"},
        {"the mode as it was", FILTER_PROGRAMS, 0, nullptr, DID_OK, 1, FILTER_PROGRAMS, "*.TXT"},
        {"All Files", FILTER_PROGRAMS, IDC_FILTER_ALL, nullptr, DID_OK, 1, FILTER_ALL, "*.TXT"},
        {"a pattern typed selects Custom", FILTER_ALL, 0, "B*", DID_OK, 1, FILTER_PATTERN, "B*"},
        {"Cancel changes nothing", FILTER_PROGRAMS, IDC_FILTER_ALL, "Q*", DID_CANCEL, 0, FILTER_PROGRAMS,
         "*.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFilter(rightView, c.startMode, "*.TXT");
        filterDialogMode = c.startMode;
        CopyText(filterDialogPattern, "*.TXT", sizeof filterDialogPattern);
        ModalScript script;
        script.Then(DLG_FILTER, [&](HWND dialog) {
            if (c.click) Click(dialog, c.click);
            if (c.typed) WinSetDlgItemText(dialog, IDC_FILTER_PATTERN, c.typed);
            ModalScript::Press(dialog, c.button);
        });
        EXPECT_EQ(RunDialog(DLG_FILTER, FilterDialogProc, &rightPane, script), c.result);
        EXPECT_EQ(rightView->filterMode, c.mode);
        EXPECT_STREQ(rightView->filterText, c.pattern);
        EXPECT_EQ(filterDialogMode, c.mode) << "the remembered filter";
        EXPECT_STREQ(filterDialogPattern, c.pattern);
    }
}

TEST_F(PaneDialogs, FilterPatternIsCutAtTheFieldsLimit) {
    SetFilter(leftView, FILTER_PATTERN, "*.*");
    const std::string tooLong(400, 'X');
    ModalScript script;
    script.Then(DLG_FILTER, [&](HWND dialog) {
        WinSetDlgItemText(dialog, IDC_FILTER_PATTERN, tooLong.c_str());
        ModalScript::Press(dialog, DID_OK);
    });
    EXPECT_EQ(RunDialog(DLG_FILTER, FilterDialogProc, &leftPane, script), 1u);
    EXPECT_EQ(std::string(leftView->filterText), std::string(FILTER_TEXT_BYTES - 1, 'X'));
}

TEST_F(PaneDialogs, DetailsOfAFileListStartFromTheBitsAndOkStoresThem) {
    leftPane.details = DETAIL_SIZE | DETAIL_DATE | DETAIL_ICON;
    ModalScript script;
    script.Then(DLG_DETAILS, [&](HWND dialog) {
        EXPECT_EQ(Check(dialog, IDC_DETAILS_ICON), 1u);
        EXPECT_EQ(Check(dialog, IDC_DETAILS_SIZE), 1u);
        EXPECT_EQ(Check(dialog, IDC_DETAILS_DATE), 1u);
        EXPECT_EQ(Check(dialog, IDC_DETAILS_TIME), 0u);
        EXPECT_EQ(Check(dialog, IDC_DETAILS_ATTRIBUTES), 0u);
        for (USHORT id : {IDC_DETAILS_SIZE, IDC_DETAILS_DATE, IDC_DETAILS_TIME, IDC_DETAILS_ATTRIBUTES})
            EXPECT_TRUE(WinIsWindowEnabled(WinWindowFromID(dialog, id))) << id;
        Click(dialog, IDC_DETAILS_SIZE);
        Click(dialog, IDC_DETAILS_TIME);
        Click(dialog, IDC_DETAILS_ATTRIBUTES);
        Click(dialog, IDC_DETAILS_ICON);
        ModalScript::Press(dialog, DID_OK);
    });
    EXPECT_EQ(RunDialog(DLG_DETAILS, DetailsDialogProc, &leftPane, script), 1u);
    EXPECT_EQ(leftPane.details, DETAIL_DATE | DETAIL_TIME | DETAIL_ATTRIBUTES);

    ModalScript cancelled;
    cancelled.Then(DLG_DETAILS, [&](HWND dialog) {
        Click(dialog, IDC_DETAILS_DATE);
        ModalScript::Press(dialog, DID_CANCEL);
    });
    EXPECT_EQ(RunDialog(DLG_DETAILS, DetailsDialogProc, &leftPane, cancelled), 0u);
    EXPECT_EQ(leftPane.details, DETAIL_DATE | DETAIL_TIME | DETAIL_ATTRIBUTES);
}

TEST_F(PaneDialogs, DetailsOfATreePaneOfferOnlyTheIconAndOkChangesOnlyThePictureBit) {
    rightView->mode = VIEW_TREE;
    rightPane.details = DETAIL_ICON | DETAIL_SIZE | DETAIL_TIME;
    ModalScript script;
    script.Then(DLG_DETAILS, [&](HWND dialog) {
        EXPECT_TRUE(WinIsWindowEnabled(WinWindowFromID(dialog, IDC_DETAILS_ICON)));
        for (USHORT id : {IDC_DETAILS_SIZE, IDC_DETAILS_DATE, IDC_DETAILS_TIME, IDC_DETAILS_ATTRIBUTES})
            EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(dialog, id))) << id;
        Click(dialog, IDC_DETAILS_ICON);
        ModalScript::Press(dialog, DID_OK);
    });
    EXPECT_EQ(RunDialog(DLG_DETAILS, DetailsDialogProc, &rightPane, script), 1u);
    EXPECT_EQ(rightPane.details, DETAIL_SIZE | DETAIL_TIME);
}

TEST_F(PaneDialogs, InTheSecondStyleTheTreeBesideFollowsTheFilePanesIcon) {
    struct Case {
        USHORT style;
        LONG otherMode;
        ULONG otherAfter;  // the tree pane started with the icon
    };
    const Case cases[] = {
        {STYLE_SECOND, VIEW_TREE, 0},
        {STYLE_SECOND, VIEW_FILES, DETAIL_ICON},
        {STYLE_FIRST, VIEW_TREE, DETAIL_ICON},
    };
    const USHORT style = configRecord.style;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " other mode " << c.otherMode);
        configRecord.style = c.style;
        leftView->mode = c.otherMode;
        leftPane.details = DETAIL_ICON;
        rightPane.details = DETAILS_DEFAULT;
        ModalScript script;
        script.Then(DLG_DETAILS, [&](HWND dialog) {
            Click(dialog, IDC_DETAILS_ICON);
            ModalScript::Press(dialog, DID_OK);
        });
        EXPECT_EQ(RunDialog(DLG_DETAILS, DetailsDialogProc, &rightPane, script), 1u);
        EXPECT_EQ(rightPane.details, DETAILS_DEFAULT & ~DETAIL_ICON);
        EXPECT_EQ(leftPane.details, c.otherAfter);
    }
    configRecord.style = style;
    leftView->mode = VIEW_FILES;
}

TEST_F(PaneDialogs, InformationStaysBesideThePanesAndFollowsItsPane) {
    HWND info =
        WinLoadDlg(HWND_DESKTOP, leftPane.client, InfoDialogProc, NULLHANDLE, DLG_INFORMATION, &leftPane);
    ASSERT_TRUE(info);
    leftPane.infoDialog = info;
    DriverRunUntilIdle();
    EXPECT_TRUE(WinIsWindowVisible(info));
    EXPECT_NE(ModalScript::Text(info, IDC_INFO_LINE2).find(leftView->fileSystem), std::string::npos);
    EXPECT_NE(ModalScript::Text(info, IDC_INFO_LINE6).find("2"), std::string::npos)
        << ModalScript::Text(info, IDC_INFO_LINE6);

    // A status update of the pane rewrites its lines.
    const std::string before = ModalScript::Text(info, IDC_INFO_LINE4);
    leftView->driveFree = 1234567;
    PaneUpdateStatus(&leftPane);
    EXPECT_NE(ModalScript::Text(info, IDC_INFO_LINE4), before);
    EXPECT_NE(ModalScript::Text(info, IDC_INFO_LINE4).find("1,234,567"), std::string::npos);

    // Tab moves to the other pane's list.
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(info, DID_CANCEL));
    DriverRunUntilIdle();
    Key("Tab");
    EXPECT_EQ(DriverFocus(), rightPane.list);

    // Close ends it: the pane has no dialog any more.
    WinPostMsg(info, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
    DriverRunUntilIdle();
    EXPECT_EQ(leftPane.infoDialog, NULLHANDLE);
    EXPECT_FALSE(WinIsWindow(anchorBlock, info));
}

TEST_F(PaneDialogs, ClosingTheInformationWindowEndsItToo) {
    HWND info =
        WinLoadDlg(HWND_DESKTOP, rightPane.client, InfoDialogProc, NULLHANDLE, DLG_INFORMATION, &rightPane);
    ASSERT_TRUE(info);
    rightPane.infoDialog = info;
    DriverRunUntilIdle();
    WinPostMsg(info, WM_CLOSE, MPVOID, MPVOID);
    DriverRunUntilIdle();
    EXPECT_EQ(rightPane.infoDialog, NULLHANDLE);
    EXPECT_FALSE(WinIsWindow(anchorBlock, info));
}

}  // namespace
