// The rows and lines of the running program's panes: a file pane beside a
// tree pane, its summary line instead of the drive box, the tree pane's
// status line, marks from the keyboard, and the pictures of both panes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dirlist/reader.h"
#include "records/records.h"
#include "panes/paint_fixture.h"
#include "panes/panes.h"
#include "settings/config.h"
#include "support/program_fixture.h"
#include "testing/driver.h"
#include "tree/tree.h"

namespace {

class PaneLinesProgram : public panthel_test::ProgramFixture {};

std::string FreeText(ULONGLONG value) {
    std::string digits = std::to_string(value), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out + " bytes free";
}

TEST_F(PaneLinesProgram, AFilePaneBesideATreePane) {
    driveC.write("WORK/ONE.TXT", "a");
    driveC.write("WORK/BIG.BIN", std::string(12345, 'b'));
    driveC.mkdir("WORK/SUB/DEEP");
    driveC.mkdir("WORK/SUB2");
    driveC.mkdir("OTHER");
    StartProgram({"/F", "C:\\WORK"});
    ASSERT_EQ(+configRecord.style, STYLE_FIRST);
    // The right pane shows the tree, the left pane its summary line.
    rightView->mode = VIEW_TREE;
    leftPane.summaryMode = 1;
    WinShowWindow(leftPane.driveBox, FALSE);
    WinShowWindow(leftPane.summaryLine, TRUE);
    ReadDirView(rightView);
    PaneFillList(&rightPane);
    PaneUpdateStatus(&leftPane);
    DriverRunUntilIdle();
    ASSERT_GE(tree.count, 5);

    EXPECT_EQ(DriverWindowText(rightPane.statusLine), FreeText(leftView->driveFree));
    EXPECT_EQ(DriverWindowText(leftPane.statusLine), " ");
    EXPECT_EQ(DriverWindowText(leftPane.summaryLine), "12,346 bytes in 5 files");

    // Marks from the keyboard: Insert on BIG.BIN, then on ONE.TXT.
    WinSetFocus(HWND_DESKTOP, leftPane.list);
    DriverRunUntilIdle();
    for (LONG i = 0; i < leftView->count; ++i) {
        if (std::strcmp(leftView->indexArray[i]->name, "BIG.BIN") != 0) continue;
        PaneSetCursor(leftPane.list, i, &leftPane);
    }
    DriverRunUntilIdle();
    Key("Insert");
    EXPECT_EQ(DriverWindowText(leftPane.statusLine), "12,345 bytes in 1 file selected");
    EXPECT_EQ(DriverWindowText(leftPane.summaryLine), "12,346 bytes in 5 files");
    Key("Insert");
    EXPECT_EQ(leftView->markedFiles, 2);
    EXPECT_EQ(DriverWindowText(leftPane.statusLine), "12,346 bytes in 2 files selected");

    // The tree pane's selected row: only its name in the highlight.
    const LONG hilite = WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEBACKGROUND, 0) & 0xFFFFFF;
    const LONG normal = WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0) & 0xFFFFFF;
    const LONG top =
        static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(rightPane.list, LM_QUERYTOPINDEX, nullptr, nullptr)));
    ASSERT_GE(tree.cursor, top);
    const LONG y = RowY(rightPane, tree.cursor - top);
    SWP list = DriverWindowPos(rightPane.list);
    bool nameHighlighted = false;
    for (LONG x = 0; x < list.cx / 2; ++x)
        if (DriverPixel(rightPane.list, x, y) == hilite) nameHighlighted = true;
    EXPECT_TRUE(nameHighlighted);
    EXPECT_EQ(DriverPixel(rightPane.list, list.cx - 30, y), normal) << "the rest of the row stays";

    EXPECT_TRUE(DriverScreenshot(mainFrame, panetest::ArtefactDir() + "/program_files_and_tree.png"));
}

}  // namespace
