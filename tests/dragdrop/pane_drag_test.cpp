// Drag and drop between the real pane windows of the running program:
// marked files dragged with the drag button from one pane to the other, a
// directory row or the empty area, with a held modifier key, and files
// dropped from another application; each checked on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "dirlist/reader.h"
#include "records/records.h"
#include "navigation/navigation.h"
#include "panes/panes.h"
#include "support/program_fixture.h"
#include "testing/driver.h"
#include "tree/tree.h"

namespace {

namespace fs = std::filesystem;
using panthel_test::ProgramFixture;
using panthel_test::ReadHostFile;

// Looks at the entry itself without following a symbolic link, so a dangling link still counts as
// there. With the error_code form a failed lookup gives a status that reads as false instead of an
// exception that ends the test.
bool Exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

class PaneDrag : public ProgramFixture {
protected:
    // Called at the top of each test instead of from SetUp. A failed ASSERT in here returns from
    // Start alone, so the test body would go on with a half-prepared program.
    void Start() {
        driveC.write("SRC/A.TXT", "alpha");
        driveC.write("SRC/B.TXT", "bravo");
        driveC.write("SRC/C.TXT", "charlie");
        driveD.mkdir("DST/SUB");
        StartProgram({"/F", "C:\\SRC"});
        ASSERT_EQ(GoToPath(rightView, "D:\\DST"), 0u);
        DriverRunUntilIdle(10000);
        ASSERT_STREQ(rightView->path, "D:\\DST");
        // Off, so that drops run without a question. It is set after the program has started, and
        // a test that wants the question must turn it on after Start.
        configRecord.confirmMouseOperation = 0;
    }
    // Gives the slot in the view's index array, not the row on the screen. The comparison is
    // exact, case included, and -1 means that the view does not hold the name.
    static LONG IndexOf(const DIRVIEW* view, const char* name) {
        for (LONG i = 0; i < view->count; ++i)
            if (std::strcmp(view->indexArray[i]->name, name) == 0) return i;
        return -1;
    }
    // Marks the entries with Insert, as the user does.
    void MarkWithInsert(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const LONG i = IndexOf(leftView, name);
            ASSERT_GE(i, 0) << name;
            // Insert marks the entry under the cursor, so the cursor is placed and the pending
            // events are run before the key is sent.
            PaneSetCursor(leftPane.list, i, &leftPane);
            DriverRunUntilIdle();
            Key("Insert");
        }
    }
    // The middle of an index slot's row of a pane, in the main client.
    static POINTL RowPoint(const PANE& pane, LONG index) {
        // The slot is reduced by the pane's first visible slot: slot 5 with top row 2 is row 3 on
        // the screen. The result is then mapped from the list to the main client, the window whose
        // coordinates the drags use.
        POINTL p{30, RowY(pane, index - TopRow(pane))};
        WinMapWindowPoints(pane.list, mainClient, &p, 1);
        return p;
    }
    // A point of the pane's list below its last row.
    static POINTL EmptyPoint(const PANE& pane) {
        // Window coordinates count y upward from the bottom edge, so this small y lies at the foot
        // of the list. It is empty only while the list is too short to fill the pane.
        POINTL p{30, 3 + pane.rowRemainder};
        WinMapWindowPoints(pane.list, mainClient, &p, 1);
        return p;
    }
    // Builds one script line, newline included, so that further commands can be appended. From
    // (30,200) to (400,10) it gives "drag 30 200 400 10 2"; the closing 2 is the button, as in the
    // DriverDrag calls.
    static std::string DragCommand(POINTL from, POINTL to) {
        return "drag " + std::to_string(from.x) + " " + std::to_string(from.y) + " " + std::to_string(to.x) +
               " " + std::to_string(to.y) + " 2\n";
    }
    std::string C(const std::string& rel) const { return driveC / rel; }
    std::string D(const std::string& rel) const { return driveD / rel; }
};

TEST_F(PaneDrag, MarkedFilesOntoADirectoryRowOfTheOtherPane) {
    Start();
    configRecord.confirmMouseOperation = 1;
    MarkWithInsert({"A.TXT", "B.TXT"});
    ASSERT_EQ(leftView->markedFiles, 2);
    std::string out;
    // The drop opens a question, so the drag runs as a script whose next lines read the question's
    // text and press the button that lets the copy go ahead.
    ASSERT_TRUE(DriverRunScriptText(DragCommand(RowPoint(leftPane, IndexOf(leftView, "A.TXT")),
                                                RowPoint(rightPane, IndexOf(rightView, "SUB"))) +
                                        "text 9001\nbutton 6\n",
                                    out))
        << out;
    // The question names the directory of the row, D:\DST\SUB, not the pane's own D:\DST, which
    // shows that the row under the pointer decides the target.
    EXPECT_NE(out.find("TEXT 9001: Are you sure you want to copy the selected files to D:\\DST\\SUB?"),
              std::string::npos)
        << out;
    EXPECT_EQ(ReadHostFile(D("DST/SUB/A.TXT")), "alpha");
    EXPECT_EQ(ReadHostFile(D("DST/SUB/B.TXT")), "bravo");
    EXPECT_FALSE(Exists(D("DST/SUB/C.TXT")));
    EXPECT_EQ(ReadHostFile(C("SRC/A.TXT")), "alpha");
}

TEST_F(PaneDrag, ShiftHeldMovesAcrossDrivesIntoThePanesDirectory) {
    Start();
    MarkWithInsert({"A.TXT", "C.TXT"});
    // The drag starts on C.TXT, yet A.TXT must travel too: the marks decide what is dragged, not
    // just the row that was grabbed.
    const POINTL from = RowPoint(leftPane, IndexOf(leftView, "C.TXT")), to = EmptyPoint(rightPane);
    // Shift goes down and is processed before the drag begins, and it comes up only after the
    // drop, so the modifier is held for the whole gesture.
    ASSERT_TRUE(DriverKeyDown("Shift"));
    DriverRunUntilIdle();
    ASSERT_TRUE(DriverDrag(mainClient, from.x, from.y, to.x, to.y, 2));
    DriverKeyUp("Shift");
    DriverRunUntilIdle(10000);
    EXPECT_EQ(ReadHostFile(D("DST/A.TXT")), "alpha");
    EXPECT_EQ(ReadHostFile(D("DST/C.TXT")), "charlie");
    EXPECT_FALSE(Exists(C("SRC/A.TXT"))) << "moved: the source goes once its copy is complete";
    EXPECT_FALSE(Exists(C("SRC/C.TXT")));
    EXPECT_TRUE(Exists(C("SRC/B.TXT")));
    EXPECT_EQ(IndexOf(leftView, "A.TXT"), -1) << "the source pane is read again";
    EXPECT_GE(IndexOf(rightView, "A.TXT"), 0) << "the target pane is read again";
    EXPECT_EQ(RowTexts(leftPane), (std::vector<std::string>{"..", "B.TXT"}));
}

TEST_F(PaneDrag, OntoATreeEntryOfTheOtherPane) {
    Start();
    // The right pane shows the tree of the current drive, D (where the
    // pane went last): "\", "DST", "SUB".
    rightView->mode = VIEW_TREE;
    leftPane.summaryMode = 1;
    // The mode was set directly in the view, so the view has to be read again first and the list
    // filled from it afterwards.
    ReadDirView(rightView);
    PaneFillList(&rightPane);
    // Stopped before any events run. The left pane must still show C:\SRC afterwards, because the
    // file to be marked is there.
    WinStopTimer(anchorBlock, rightPane.client, TREE_FOLLOW_TIMER);
    DriverRunUntilIdle(10000);
    ASSERT_STREQ(leftView->path, "C:\\SRC");
    const std::vector<std::string> rows = RowTexts(rightPane);
    // If the name is not found, the result equals the number of rows, which the assertion below
    // catches. With the rows "\", "DST" and "SUB" it is 2, and it then serves as the slot for
    // RowPoint.
    const LONG sub = static_cast<LONG>(std::find(rows.begin(), rows.end(), "SUB") - rows.begin());
    ASSERT_LT(sub, static_cast<LONG>(rows.size())) << "SUB is not in the tree";
    const LONG cursor = tree.cursor;
    // Keys go to the window with the focus, so the left list must have it before Insert is sent.
    WinSetFocus(HWND_DESKTOP, leftPane.list);
    DriverRunUntilIdle();
    MarkWithInsert({"A.TXT"});
    ASSERT_EQ(leftView->markedFiles, 1);
    const POINTL from = RowPoint(leftPane, IndexOf(leftView, "A.TXT")), to = RowPoint(rightPane, sub);
    ASSERT_TRUE(DriverDrag(mainClient, from.x, from.y, to.x, to.y, 2));
    DriverRunUntilIdle(10000);
    EXPECT_EQ(ReadHostFile(D("DST/SUB/A.TXT")), "alpha");
    EXPECT_FALSE(Exists(D("DST/A.TXT")));
    EXPECT_EQ(ReadHostFile(C("SRC/A.TXT")), "alpha") << "copied, not moved";
    EXPECT_EQ(tree.cursor, cursor) << "the tree's cursor stays where it was";
}

TEST_F(PaneDrag, NothingMarkedDragsNothing) {
    Start();
    ASSERT_TRUE(DriverDrag(mainClient, RowPoint(leftPane, IndexOf(leftView, "A.TXT")).x,
                           RowPoint(leftPane, IndexOf(leftView, "A.TXT")).y, EmptyPoint(rightPane).x,
                           EmptyPoint(rightPane).y, 2));
    DriverRunUntilIdle();
    EXPECT_FALSE(Exists(D("DST/A.TXT")));
    // A drag that was given up must also release the mouse; a capture left behind would keep
    // sending the mouse's input to one window.
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
}

TEST_F(PaneDrag, FilesFromTheDesktopOnTwoDrivesAndOneOutside) {
    Start();
    panthel_test::TempDir outside;
    const std::string onC = C("SRC/B.TXT");
    const std::string onD = driveD.write("OTHER/E.TXT", "echo");
    const std::string away = outside.write("X.TXT", "xray");
    // Not mapped to the main client as EmptyPoint does, because this drop is given the list window
    // itself and takes its coordinates.
    POINTL p{30, 3 + rightPane.rowRemainder};
    // The answer is a copy although the third file lies on no drive: one refused item does not
    // refuse the rest.
    EXPECT_EQ(DriverExternalDrop(rightPane.list, p.x, p.y, {onC, onD, away}), HOSTDROP_COPY);
    DriverRunUntilIdle(10000);
    EXPECT_EQ(ReadHostFile(D("DST/B.TXT")), "bravo");
    EXPECT_EQ(ReadHostFile(D("DST/E.TXT")), "echo");
    EXPECT_FALSE(Exists(D("DST/X.TXT")));
    EXPECT_TRUE(Exists(onC));
    // E.TXT was already on the target's drive and is still copied, not moved.
    EXPECT_TRUE(Exists(onD));
    EXPECT_TRUE(Exists(away));
    EXPECT_GE(IndexOf(rightView, "E.TXT"), 0) << "the pane shows what arrived";
}

}  // namespace
