// Drag and drop between two pane lists: what a drag with the drag button
// does to the files on disk, the question, the operation by the switches
// and the modifier keys, the drop targets (a directory row, the empty area,
// the pane), the outline, and files dropped from other applications.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "dirlist/reader.h"
#include "records/records.h"
#include "dos/dos_host.h"
#include "dragdrop/dragdrop.h"
#include "fileops/fileops.h"
#include "fileops/progress.h"
#include "panes/panes.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "support/temp_drives.h"
#include "testing/driver.h"
#include "tree/tree.h"

namespace {

namespace fs = std::filesystem;

// Ten whole rows of 20 make each list 200 high, and the left list ends at 10 + 180 = 190, clear of
// the right one at 210. RowY counts whole rows up from the bottom edge, so the height has to stay
// a multiple of ROW_HEIGHT.
constexpr LONG ROW_HEIGHT = 20;
constexpr LONG VISIBLE_ROWS = 10;
constexpr LONG LIST_CX = 180;
constexpr LONG LIST_CY = ROW_HEIGHT * VISIBLE_ROWS;
constexpr LONG LEFT_X = 10;  // the lists in the client
constexpr LONG RIGHT_X = 210;
constexpr LONG LIST_Y = 10;

// The last answer of DragStart. The value -1 means that no WM_BEGINDRAG has arrived, which keeps a
// refused drag (0) apart from one that never began.
LONG g_dragStarted = -1;

// A window counts as a pane's list only while PANE::list holds its handle, so the answer is null
// while the list is still being created and after TearDown has cleared the field.
PANE* PaneOf(HWND hwnd) {
    return hwnd == leftPane.list ? &leftPane : hwnd == rightPane.list ? &rightPane : nullptr;
}

// A pane list as the pane windows hand their messages on.
MRESULT EXPENTRY TestListProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Meaningful for the three DM_ messages alone; the cast reads nothing, and the other cases
    // leave info untouched.
    auto* info = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
    switch (msg) {
        case WM_BEGINDRAG: g_dragStarted = DragStart(hwnd); return MRFROMLONG(TRUE);
        case DM_DRAGOVER: return DragOver(hwnd, info);
        case DM_DRAGLEAVE: DragLeave(hwnd, info); return nullptr;
        case DM_DROP: DropFiles(hwnd, info); return nullptr;
        case LM_QUERYTOPINDEX: return MRFROMLONG(0);
        case LM_QUERYITEMCOUNT: {
            PANE* pane = PaneOf(hwnd);
            if (!pane || !pane->dirview) return MRFROMLONG(0);
            // The count follows the view's mode: a tree pane shows the entries of the global tree,
            // not those in the view's own index.
            return MRFROMLONG(pane->dirview->mode == VIEW_TREE ? tree.count : pane->dirview->count);
        }
        case WM_PAINT: {
            RECTL r;
            HPS hps = WinBeginPaint(hwnd, 0, &r);
            // Plain white without any text, so that the outline test can compare single pixels.
            WinFillRect(hps, &r, CLR_WHITE);
            WinEndPaint(hps);
            return nullptr;
        }
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Does not follow a symbolic link, so one whose target is missing still counts as existing; host
// errors go into ec and do not throw.
bool Exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Gives each test a C: drive with files to drag and a D: drive to drop on, and sets the program's
// global panes, frame and configuration to match. The left list shows C:\SRC and the right one
// D:\DST, both in a real frame so that simulated mouse input reaches them. The frame and lists are
// made anew for each test, while the queue and the window class serve the whole suite.
class DragDrop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        anchorBlock = WinInitialize(0);
        // Presentation Manager needs a message queue before a window can be created; being static,
        // it is made once even if this function runs again.
        static HMQ queue = WinCreateMsgQueue(anchorBlock, 0);
        (void)queue;
        RegisterProgramResources();
        WinRegisterClass(anchorBlock, "DropTestList", TestListProc, 0, 0);
        ASSERT_EQ(SetUpMemoryPool(), NO_ERROR);
    }

    // The order matters. The drives are mapped and the files written before SetUpPane reads both
    // directories, and the frame exists before the lists become children of its client. The
    // otherPane links come after both SetUpPane calls, because each call overwrites the whole
    // PANE.
    void SetUp() override {
        setenv("PANTHEL_DRIVES", ("C=" + c_.path() + ";D=" + d_.path()).c_str(), 1);
        DosHostReset();
        // configRecord is global, so a switch changed by one test would carry over to the next.
        // The defaults here are no question before a drop, a question before replacing a file,
        // copying, and no subdirectories.
        configRecord.confirmMouseOperation = 0;
        configRecord.confirmReplace = 1;
        configRecord.dragMoves = 0;
        configRecord.subdirsOnMouse = 0;
        g_dragStarted = -1;
        c_.write("SRC/A.TXT", "alpha");
        c_.write("SRC/B.TXT", "bravo");
        c_.write("SRC/C.TXT", "charlie");
        c_.write("SRC/DIR1/F.TXT", "f");
        c_.write("SRC/DIR1/INNER/G.TXT", "g");
        d_.mkdir("DST/SUB");

        ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER;
        frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, WC_STATIC, "Drag test", 0, 0, 1, &client_);
        ASSERT_NE(frame_, 0u);
        WinSetWindowPos(frame_, HWND_TOP, 40, 40, 440, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
        // When no separate client comes back, the frame itself becomes the parent of the lists.
        if (!client_) client_ = frame_;
        mainFrame = frame_;
        mainClient = client_;
        SetUpPane(leftPane, leftView, LEFT_X, LEFT_PANE_ID, "C:\\SRC");
        SetUpPane(rightPane, rightView, RIGHT_X, RIGHT_PANE_ID, "D:\\DST");
        leftPane.otherPane = &rightPane;
        rightPane.otherPane = &leftPane;
        activePane = &leftPane;
        inactivePane = &rightPane;
        DriverRunUntilIdle();
    }

    void SetUpPane(PANE& pane, DIRVIEW* view, LONG x, USHORT id, const char* path) {
        // Clears what an earlier test left, such as a drop outline or a window handle that is no
        // longer valid.
        pane = PANE{};
        pane.paneId = id;
        pane.frame = frame_;
        pane.client = client_;
        pane.list = WinCreateWindow(client_, "DropTestList", "", WS_VISIBLE, x, LIST_Y, LIST_CX, LIST_CY,
                                    client_, HWND_TOP, id, nullptr, nullptr);
        pane.rowHeight = ROW_HEIGHT;
        pane.visibleRows = VISIBLE_ROWS;
        // Nothing is left over: 200 - 10 * 20 = 0.
        pane.rowRemainder = 0;
        pane.dirview = view;
        // Pane and view point at each other, and the mode, filter, path and sort order are set,
        // before ReadDirView fills the index from them.
        view->pane = &pane;
        view->mode = VIEW_FILES;
        view->filterMode = FILTER_ALL;
        std::strcpy(view->filterText, "*.*");
        std::strcpy(view->path, path);
        view->sortOrder = SORT_BY_NAME;
        ReadDirView(view);
    }

    // Pending work is run while the panes are still valid. The globals are then cut loose before
    // the frame is destroyed, so that messages reaching the lists on their way out find no pane in
    // PaneOf.
    void TearDown() override {
        ProgressClose();
        DriverRunUntilIdle(2000);
        for (PANE* p : {&leftPane, &rightPane}) {
            p->list = 0;
            p->dirview = nullptr;
        }
        leftView->pane = rightView->pane = nullptr;
        activePane = inactivePane = nullptr;
        mainFrame = mainClient = 0;
        WinDestroyWindow(frame_);
        DriverRunUntilIdle(2000);
        // The current disk and directories belong to the process, not to the fixture. Disks count
        // from A: = 1, so 3 is C:; the tree test switches to 4.
        DosSetDefaultDisk(3);
        DosSetCurrentDir("C:\\");
        DosSetCurrentDir("D:\\");
    }

    // Needs the exact spelling and gives the slot in the sorted index, or -1. Slots can shift when
    // the directory is read again, so look a name up after the last ReadDirView.
    static LONG IndexOf(const DIRVIEW* view, const char* name) {
        for (LONG i = 0; i < view->count; ++i) {
            if (std::strcmp(view->indexArray[i]->name, name) == 0) return i;
        }
        return -1;
    }
    // Marks entries as the list's selection does (entry marks and counters).
    static void Mark(DIRVIEW* view, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            // A failed ASSERT leaves just this helper; the test that called it records the failure
            // and runs on.
            const LONG i = IndexOf(view, name);
            ASSERT_GE(i, 0) << name;
            FILEENTRY* e = view->indexArray[i];
            // The counters go up without a look at the old mark, so a name listed twice would be
            // counted twice.
            e->marked = 1;
            if (EntryIsDirectory(e))
                ++view->markedDirs;
            else
                ++view->markedFiles;
        }
    }
    // The middle of the row of an index slot, in the client's coordinates.
    static LONG RowY(LONG index) { return LIST_Y + (VISIBLE_ROWS - 1 - index) * ROW_HEIGHT + ROW_HEIGHT / 2; }
    // Both columns lie 40 inside their list, at x = 50 and x = 250. Together with RowY they give
    // client coordinates with the origin at the bottom left: slot 0 is at y = 10 + 9 * 20 + 10 =
    // 200, slot 9 at y = 20.
    static LONG LeftX() { return LEFT_X + 40; }
    static LONG RightX() { return RIGHT_X + 40; }

    // Drags from the row of the named left entry to a row of the right pane.
    void DragToRight(const char* fromName, LONG toIndex) {
        // Only the source needs an entry. The target slot may be empty: VISIBLE_ROWS - 1 aims at
        // the bottom row, which is free while the right pane lists fewer than ten entries.
        const LONG from = IndexOf(leftView, fromName);
        ASSERT_GE(from, 0) << fromName;
        ASSERT_TRUE(DriverDrag(client_, LeftX(), RowY(from), RightX(), RowY(toIndex), 2));
        DriverRunUntilIdle();
    }
    // The same drag as script text, for drops that open a dialog: the commands in `after` answer
    // it. From slot 0 to slot 9 the first line reads "drag 50 200 250 20 2".
    std::string Script(LONG fromIndex, LONG toIndex, const std::string& after) {
        return "drag " + std::to_string(LeftX()) + " " + std::to_string(RowY(fromIndex)) + " " +
               std::to_string(RightX()) + " " + std::to_string(RowY(toIndex)) + " 2\n" + after;
    }

    // Host paths, so that the checks look at the disk itself and not through the DOS layer.
    std::string C(const std::string& rel) const { return c_ / rel; }
    std::string D(const std::string& rel) const { return d_ / rel; }

    // outside_ is never put into the drive table, so its files have no DOS path.
    panthel_test::TempDir c_, d_, outside_;
    HWND frame_ = 0, client_ = 0;
};

// The row under the pointer does not stand in for a selection: with no entry marked, DragStart
// answers 0.
TEST_F(DragDrop, NothingMarkedStartsNoDragEvenOverAFile) {
    DragToRight("A.TXT", 0);
    EXPECT_EQ(g_dragStarted, 0);
    EXPECT_FALSE(Exists(D("DST/A.TXT")));
}

// The drop on SUB's row has to aim at that directory and not at the pane's own D:\DST. C.TXT is
// deleted from the disk while the left index still lists it, so IndexOf gives -1 at the end only
// if the source pane was read again.
TEST_F(DragDrop, TwoFilesOntoADirectoryRowAfterTheQuestion) {
    configRecord.confirmMouseOperation = 1;
    Mark(leftView, {"A.TXT", "B.TXT"});
    // Gone behind the program's back: a fresh read of the source no longer lists it.
    fs::remove(C("SRC/C.TXT"));
    std::string out;
    ASSERT_TRUE(DriverRunScriptText(
        Script(IndexOf(leftView, "A.TXT"), IndexOf(rightView, "SUB"), "dialog\ntext 9001\nbutton 6\n"), out))
        << out;
    EXPECT_EQ(g_dragStarted, 1);
    EXPECT_NE(out.find("DIALOG 9010 Warning"), std::string::npos) << out;
    EXPECT_NE(out.find("TEXT 9001: Are you sure you want to copy the selected files to D:\\DST\\SUB?"),
              std::string::npos)
        << out;
    EXPECT_EQ(panthel_test::ReadHostFile(D("DST/SUB/A.TXT")), "alpha");
    EXPECT_EQ(panthel_test::ReadHostFile(D("DST/SUB/B.TXT")), "bravo");
    EXPECT_FALSE(Exists(D("DST/SUB/C.TXT"))) << "only the marked entries travel";
    EXPECT_TRUE(Exists(C("SRC/A.TXT")));
    EXPECT_EQ(IndexOf(leftView, "C.TXT"), -1) << "the source pane is read again after a drop elsewhere";
}

// The parent of D:\DST is the root, so the question has to name "D:\" with its backslash, and the
// file lands at the top of the drive.
TEST_F(DragDrop, TheParentRowTakesTheDropIntoTheParent) {
    configRecord.confirmMouseOperation = 1;
    Mark(leftView, {"A.TXT"});
    const LONG parent = IndexOf(rightView, "..");
    ASSERT_GE(parent, 0);
    std::string out;
    ASSERT_TRUE(DriverRunScriptText(Script(IndexOf(leftView, "A.TXT"), parent, "text 9001\nbutton 6\n"), out))
        << out;
    EXPECT_NE(out.find("copy the selected files to D:\\?"), std::string::npos) << out;
    EXPECT_EQ(panthel_test::ReadHostFile(D("A.TXT")), "alpha");
}

// Button 7 declines where 6 accepts. The dialog must have been seen, or the missing files might
// merely mean that the drop never arrived.
TEST_F(DragDrop, NoToTheQuestionDropsNothing) {
    configRecord.confirmMouseOperation = 1;
    Mark(leftView, {"A.TXT"});
    std::string out;
    ASSERT_TRUE(DriverRunScriptText(Script(IndexOf(leftView, "A.TXT"), 0, "dialog\nbutton 7\n"), out)) << out;
    EXPECT_NE(out.find("DIALOG 9010"), std::string::npos) << out;
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    EXPECT_FALSE(Exists(D("DST/A.TXT")));
    EXPECT_FALSE(Exists(D("DST/SUB/A.TXT")));
}

TEST_F(DragDrop, OperationBySwitchAndModifierKeys) {
    struct CASE {
        const char* key;  // held across the drag, or null
        ULONG dragMoves;
        bool moves;
    };
    // The setting gives the default and a key overrides it: Shift turns the copy into a move, and
    // Ctrl turns the default move back into a copy.
    const CASE cases[] = {
        {nullptr, 0, false},
        {"Shift", 0, true},
        {nullptr, 1, true},
        {"Ctrl", 1, false},
    };
    for (const CASE& c : cases) {
        const std::string what =
            std::string(c.key ? c.key : "no key") + ", default move " + std::to_string(c.dragMoves);
        // Every round needs the same start. A move has taken A.TXT out of the source, and a copy
        // left at the target would raise the replace question, since confirmReplace is 1. Marking
        // comes after the reads because it works on the entries they list.
        c_.write("SRC/A.TXT", "alpha");
        fs::remove(D("DST/A.TXT"));
        ReadDirView(leftView);
        ReadDirView(rightView);
        Mark(leftView, {"A.TXT"});
        configRecord.dragMoves = c.dragMoves;
        if (c.key) {
            ASSERT_TRUE(DriverKeyDown(c.key));
        }
        // Onto the empty area below the right pane's last row: into its directory.
        DragToRight("A.TXT", VISIBLE_ROWS - 1);
        // Held until the drag and its drop are through, because the key picks the operation; left
        // down, it would also act on the next case.
        if (c.key) DriverKeyUp(c.key);
        DriverRunUntilIdle();
        EXPECT_EQ(panthel_test::ReadHostFile(D("DST/A.TXT")), "alpha") << what;
        EXPECT_EQ(Exists(C("SRC/A.TXT")), !c.moves) << what << ": a move across drives removes the source";
    }
}

// The entries are worked in name order: A.TXT is copied, B.TXT meets the existing file, and Cancel
// (button 2) stops before C.TXT. The only question expected is the one about replacing, as
// confirmMouseOperation is 0.
TEST_F(DragDrop, CancelInAnItemEndsTheDropAndKeepsWhatWasDone) {
    // B.TXT waits at the target: its question is answered with Cancel.
    d_.write("DST/B.TXT", "old");
    ReadDirView(rightView);
    Mark(leftView, {"A.TXT", "B.TXT", "C.TXT"});
    std::string out;
    ASSERT_TRUE(
        DriverRunScriptText(Script(IndexOf(leftView, "A.TXT"), VISIBLE_ROWS - 1, "dialog\nbutton 2\n"), out))
        << out;
    EXPECT_NE(out.find("DIALOG"), std::string::npos) << out;
    EXPECT_EQ(panthel_test::ReadHostFile(D("DST/A.TXT")), "alpha") << "done before the Cancel: stays done";
    EXPECT_EQ(panthel_test::ReadHostFile(D("DST/B.TXT")), "old");
    EXPECT_FALSE(Exists(D("DST/C.TXT"))) << "nothing after the Cancel";
    EXPECT_GE(IndexOf(rightView, "A.TXT"), 0) << "the target pane is read again";
    EXPECT_EQ(hwndProgressWindow, 0u) << "the progress window is closed";
}

TEST_F(DragDrop, DirectoryWithoutSubdirectoriesTakesOnlyItsFiles) {
    Mark(leftView, {"DIR1"});
    DragToRight("DIR1", VISIBLE_ROWS - 1);
    EXPECT_EQ(panthel_test::ReadHostFile(D("DST/DIR1/F.TXT")), "f");
    EXPECT_FALSE(Exists(D("DST/DIR1/INNER"))) << "Include Subdirectories on Mouse Operations is off";

    // The same drag with the switch on. The first result is removed and both panes are read again,
    // so INNER can come only from this second drop.
    configRecord.subdirsOnMouse = 1;
    fs::remove_all(D("DST/DIR1"));
    ReadDirView(leftView);
    ReadDirView(rightView);
    Mark(leftView, {"DIR1"});
    DragToRight("DIR1", VISIBLE_ROWS - 1);
    EXPECT_EQ(panthel_test::ReadHostFile(D("DST/DIR1/INNER/G.TXT")), "g");
}

// The drag does start; the refusal comes at the target, because source and target are the same
// pane. Even a directory row there takes nothing.
TEST_F(DragDrop, DropOnTheSourcePaneDoesNothing) {
    Mark(leftView, {"A.TXT"});
    const LONG dir = IndexOf(leftView, "DIR1");
    ASSERT_TRUE(DriverDrag(client_, LeftX(), RowY(IndexOf(leftView, "A.TXT")), LeftX(), RowY(dir), 2));
    DriverRunUntilIdle();
    EXPECT_EQ(g_dragStarted, 1);
    EXPECT_FALSE(Exists(C("SRC/DIR1/A.TXT")));
}

TEST_F(DragDrop, DropOnATreeEntryGoesIntoItsDirectoryAndATreeDragsNothing) {
    DosSetDefaultDisk(4);
    rightView->mode = VIEW_TREE;
    ASSERT_EQ(TreeShowDrive(rightView, 1), 1);
    DriverRunUntilIdle();
    LONG sub = -1;
    for (LONG i = 0; i < tree.count; ++i) {
        if (std::strcmp(TreeEntryName(i), "SUB") == 0) sub = i;
    }
    ASSERT_GT(sub, 0);
    // The row under a drop and the tree's cursor are separate things: SUB has to be found as the
    // target without being selected.
    const LONG cursor = tree.cursor;
    Mark(leftView, {"A.TXT"});
    DragToRight("A.TXT", sub);
    EXPECT_EQ(panthel_test::ReadHostFile(D("DST/SUB/A.TXT")), "alpha");
    EXPECT_FALSE(Exists(D("DST/A.TXT")));
    EXPECT_EQ(tree.cursor, cursor) << "the tree's own cursor stays";

    // Below the tree's last entry nothing is taken.
    Mark(leftView, {"B.TXT"});
    // In a file pane the empty area stands for the pane's directory, but a tree has no such
    // directory, so B.TXT must reach neither D:\DST nor the root.
    DragToRight("B.TXT", VISIBLE_ROWS - 1);
    EXPECT_FALSE(Exists(D("DST/B.TXT")));
    EXPECT_FALSE(Exists(D("B.TXT")));

    // Cleared because the drags above have set it: a 0 afterwards shows that DragStart was asked
    // and refused.
    g_dragStarted = -1;
    ASSERT_TRUE(DriverDrag(client_, RightX(), RowY(sub), LeftX(), RowY(0), 2));
    DriverRunUntilIdle();
    EXPECT_EQ(g_dragStarted, 0) << "a tree pane drags nothing";
    rightView->mode = VIEW_FILES;
}

// A DRAGINFO as a pane list makes one, of one item.
PDRAGINFO OneItem(HWND source, const char* rmf) {
    // DrgSetDragitem copies the item into the DRAGINFO, so a local DRAGITEM is enough. The string
    // handles are not part of that memory and have to be deleted separately.
    PDRAGINFO info = DrgAllocDraginfo(1);
    DRAGITEM item{};
    item.hwndItem = source;
    item.hstrRMF = DrgAddStrHandle(rmf);
    item.hstrContainerName = DrgAddStrHandle("C:\\SRC");
    item.hstrSourceName = DrgAddStrHandle("A.TXT");
    item.hstrTargetName = item.hstrSourceName;
    DrgSetDragitem(info, &item, sizeof item, 0);
    info->hwndSource = source;
    return info;
}

// Drag messages carry desktop coordinates, both in xDrop and yDrop and in mp2, so the point in the
// list is mapped first. The reply holds the DOR_ answer in its low word and the operation in its
// high word.
MRESULT OverAt(HWND target, PDRAGINFO info, LONG listY) {
    POINTL p{40, listY};
    WinMapWindowPoints(target, HWND_DESKTOP, &p, 1);
    info->xDrop = static_cast<SHORT>(p.x);
    info->yDrop = static_cast<SHORT>(p.y);
    return WinSendMsg(target, DM_DRAGOVER, MPFROMP(info), MPFROM2SHORT(p.x, p.y));
}

TEST_F(DragDrop, AnswersAndTheOutlineOfADirectoryRow) {
    const HWND target = rightPane.list;
    const LONG sub = IndexOf(rightView, "SUB");
    ASSERT_GE(sub, 0);
    // Counted up from the bottom, the way dropTargetRow is expected to hold it. If SUB were in
    // slot 1, the row would be 8 and its middle y = 8 * 20 + 10 = 170 within the list.
    const LONG row = VISIBLE_ROWS - 1 - sub;
    const LONG y = row * ROW_HEIGHT + ROW_HEIGHT / 2;
    DriverRunUntilIdle();
    // Taken before any drag message, near the left edge where the outline runs, as the value to
    // compare with later.
    const LONG before = DriverPixel(target, 2, y);

    struct CASE {
        const char* what;
        HWND source;
        const char* rmf;
        LONG y;
        USHORT answer;
    };
    // The first case is the accepted one; the next two each change one thing, the source window or
    // the rendering format, and must be refused. In the last, y = 5 falls in the bottom row (0 to
    // 19), which has no entry.
    const CASE cases[] = {
        {"from the other pane onto a directory", leftPane.list, "<DRM_OS2FILE,DRF_UNKNOWN>", y, DOR_DROP},
        {"from the pane itself", target, "<DRM_OS2FILE,DRF_UNKNOWN>", y, DOR_NEVERDROP},
        {"no OS/2 files", leftPane.list, "<DRM_PRINT,DRF_UNKNOWN>", y, DOR_NEVERDROP},
        {"the empty area below the rows", leftPane.list, "<DRM_OS2FILE,DRF_UNKNOWN>", 5, DOR_DROP},
    };
    for (const CASE& c : cases) {
        PDRAGINFO info = OneItem(c.source, c.rmf);
        MRESULT r = OverAt(target, info, c.y);
        EXPECT_EQ(SHORT1FROMMR(r), c.answer) << c.what;
        if (c.answer == DOR_DROP) {
            EXPECT_EQ(SHORT2FROMMR(r), DO_COPY) << c.what;
        }
        DrgDeleteDraginfoStrHandles(info);
        DrgFreeDraginfo(info);  // the target freed it already when it answered
    }
    // The last case was over the empty area, so the outline that the first case put on SUB's row
    // has to be gone by now.
    EXPECT_EQ(rightPane.dropEmphasis, 0u) << "the empty area carries no outline";

    PDRAGINFO info = OneItem(leftPane.list, "<DRM_OS2FILE,DRF_UNKNOWN>");
    OverAt(target, info, y);
    EXPECT_EQ(rightPane.dropEmphasis, 1u);
    EXPECT_EQ(rightPane.dropTargetRow, row);
    EXPECT_NE(DriverPixel(target, 2, y), before) << "the outline inverts the row's left edge";
    info = OneItem(leftPane.list, "<DRM_OS2FILE,DRF_UNKNOWN>");
    WinSendMsg(target, DM_DRAGLEAVE, MPFROMP(info), nullptr);
    EXPECT_EQ(rightPane.dropEmphasis, 0u);
    EXPECT_EQ(DriverPixel(target, 2, y), before) << "drawing the outline again erases it";
}

TEST_F(DragDrop, FilesFromAnotherApplicationAreCopiedFromTheirDrives) {
    const std::string onC = C("SRC/A.TXT");
    const std::string onD = d_.write("ELSEWHERE/E.TXT", "echo");
    const std::string away = outside_.write("X.TXT", "xray");
    // The position is relative to the list, so LIST_Y is taken off again: 20 - 10 = 10, the middle
    // of the bottom row. The path without a drive stands between the other two, to show that
    // leaving it out does not stop the rest.
    const int action =
        DriverExternalDrop(rightPane.list, 40, RowY(VISIBLE_ROWS - 1) - LIST_Y, {onC, away, onD});
    EXPECT_EQ(action, HOSTDROP_COPY);
    DriverRunUntilIdle();
    EXPECT_EQ(panthel_test::ReadHostFile(D("DST/A.TXT")), "alpha");
    EXPECT_EQ(panthel_test::ReadHostFile(D("DST/E.TXT")), "echo");
    EXPECT_FALSE(Exists(D("DST/X.TXT"))) << "a file on no drive is left out";
    EXPECT_TRUE(Exists(onC));
    EXPECT_TRUE(Exists(onD));
    EXPECT_TRUE(Exists(away));

    // This point is in the same empty row that took the drop above, so the refusal is due to the
    // path and not to the place.
    EXPECT_EQ(DriverExternalDrop(rightPane.list, 40, 5, {away}), HOSTDROP_NONE)
        << "nothing on a drive: refused";
}

// Another application that offers its files only for copying keeps them,
// whatever asks for a move here (Shift held, or moving by default); one
// that offers moving has them moved.
TEST_F(DragDrop, FilesOfferedOnlyForCopyingAreNeverMoved) {
    struct CASE {
        const char* what;
        USHORT kbd;
        ULONG dragMoves;
        bool moveOffered;
        bool moves;
    };
    // Both ways of asking for a move are paired with both offers; the offer alone decides the
    // outcome.
    const CASE cases[] = {
        {"Shift, copy offered", KC_SHIFT, 0, false, false},
        {"moving by default, copy offered", 0, 1, false, false},
        {"Shift, move offered", KC_SHIFT, 0, true, true},
        {"moving by default, move offered", 0, 1, true, true},
    };
    // The answer to the source is a copy in all four cases, so the wording of the question is what
    // shows the chosen operation before the files do.
    configRecord.confirmMouseOperation = 1;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // Written again in each round because a move removes it; the old target goes too, so that
        // no replace question gets in the way.
        const std::string source = d_.write("ELSEWHERE/E.TXT", "echo");
        fs::remove(D("DST/E.TXT"));
        configRecord.dragMoves = c.dragMoves;
        EXPECT_EQ(DriverExternalDrop(rightPane.list, 40, RowY(VISIBLE_ROWS - 1) - LIST_Y, {source}, c.kbd,
                                     c.moveOffered),
                  HOSTDROP_COPY)
            << "the source always hears a copy";
        std::string out;
        // The question is still open after DriverExternalDrop has returned, so a script without a
        // drag of its own answers it.
        ASSERT_TRUE(DriverRunScriptText("dialog\ntext 9001\nbutton 6\nwait\n", out)) << out;
        EXPECT_NE(out.find(c.moves ? "want to move the selected files" : "want to copy the selected files"),
                  std::string::npos)
            << out;
        EXPECT_EQ(panthel_test::ReadHostFile(D("DST/E.TXT")), "echo");
        EXPECT_EQ(Exists(source), !c.moves);
    }
}

}  // namespace
