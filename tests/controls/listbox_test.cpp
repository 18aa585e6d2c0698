// The list box: the message sequences and states its owner relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/controls_fixture.h"
#include "testing/driver.h"

namespace {

using ctltest::Event;

constexpr USHORT kListId = 257;
constexpr LONG kVisible = 10;
constexpr LONG kListHeight = 2 + kVisible * ctltest::kRowHeight + 4;  // four pixels left over

// The height of the middle of visible row k (0 the top row).
LONG RowY(LONG k) {
    return kListHeight - 1 - k * ctltest::kRowHeight - ctltest::kRowHeight / 2;
}

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        win = std::make_unique<ctltest::Window>();
        list = WinCreateWindow(win->client(), WC_LISTBOX, "",
                               WS_VISIBLE | LS_MULTIPLESEL | LS_OWNERDRAW | LS_NOADJUSTPOS, 10, 10, 200,
                               kListHeight, win->client(), HWND_TOP, kListId, nullptr, nullptr);
        ASSERT_NE(list, NULLHANDLE);
    }
    void TearDown() override { win.reset(); }

    void Fill(int n) {
        for (int i = 0; i < n; ++i) {
            std::string t = "row" + std::to_string(i);
            WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(t.c_str()));
        }
        ctltest::RunQueue();
        win->clear();
    }
    std::vector<LONG> Selection() {
        std::vector<LONG> rows;
        SHORT i = LIT_FIRST;
        for (;;) {
            i = static_cast<SHORT>(SHORT1FROMMR(
                WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(i)), MPVOID)));
            if (i == LIT_NONE) break;
            rows.push_back(i);
        }
        return rows;
    }
    LONG Cursor() {
        return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYCURSOR, MPVOID, MPVOID)));
    }
    LONG Top() {
        return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, MPVOID, MPVOID)));
    }
    void Select(LONG row, bool on) {
        WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(row)),
                   MPFROMSHORT(on ? TRUE : FALSE));
    }
    void SetStyle(ULONG add, ULONG remove) {
        ULONG s = WinQueryWindowULong(list, QWL_STYLE);
        WinSetWindowULong(list, QWL_STYLE, (s | add) & ~remove);
    }
    // The state changes drawn and the selection notifications, in order.
    std::vector<std::string> Changes() {
        std::vector<std::string> out;
        for (const Event& e : win->events()) {
            if (e.msg == WM_DRAWITEM && e.fsState != e.fsStateOld)
                out.push_back("draw " + std::to_string(e.item) + " " + std::to_string(e.fsState) + "/" +
                              std::to_string(e.fsStateOld));
            if (e.msg == WM_CONTROL && e.id == kListId && e.code == LN_SELECT) out.push_back("select");
            if (e.msg == WM_CONTROL && e.id == kListId && e.code == LN_ENTER) out.push_back("enter");
        }
        return out;
    }

    std::unique_ptr<ctltest::Window> win;
    HWND list = NULLHANDLE;
};

// LM_QUERYSELECTION with LIT_CURSOR answers the cursor row, selected or
// not; the selection queries are unchanged by it.
TEST_F(ListBoxTest, QuerySelectionWithLitCursorAnswersTheCursorRow) {
    EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(
                  WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_CURSOR)), MPVOID))),
              LIT_NONE)
        << "an empty list has no cursor row";
    Fill(6);
    Select(1, true);
    Select(4, true);  // the cursor follows the last selected row
    Select(4, false);
    const auto cursorRow = [&] {
        return static_cast<SHORT>(SHORT1FROMMR(
            WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_CURSOR)), MPVOID)));
    };
    EXPECT_EQ(cursorRow(), Cursor());
    EXPECT_EQ(cursorRow(), 4);
    EXPECT_EQ(Selection(), std::vector<LONG>{1});
}

TEST_F(ListBoxTest, ClickOnUnselectedRowDrawsItSelectedThenTellsTheOwner) {
    Fill(20);
    ctltest::Click(list, 50, RowY(2));
    EXPECT_EQ(Changes(), (std::vector<std::string>{"draw 2 1/0", "select"}));
    EXPECT_EQ(Selection(), (std::vector<LONG>{2}));
    EXPECT_EQ(Cursor(), 2);
    // a second click takes the mark off again
    win->clear();
    ctltest::Click(list, 50, RowY(2));
    EXPECT_EQ(Changes(), (std::vector<std::string>{"draw 2 0/1", "select"}));
    EXPECT_TRUE(Selection().empty());
}

TEST_F(ListBoxTest, SelectingARowThatIsAlreadySelectedChangesNothing) {
    Fill(20);
    Select(3, true);
    Select(7, false);  // the cursor is on 7 now, and nothing else changed
    EXPECT_EQ(Cursor(), 3);
    win->clear();
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(3), MPFROMSHORT(TRUE))));
    EXPECT_TRUE(win->events().empty());
    EXPECT_EQ(Cursor(), 3);
    // the pair of calls that moves the cursor without changing the marks
    Select(9, true);
    Select(9, false);
    EXPECT_EQ(Cursor(), 9);
    EXPECT_EQ(Selection(), (std::vector<LONG>{3}));
}

TEST_F(ListBoxTest, ARepaintHandsEachRowItsStateTwice) {
    Fill(5);
    Select(1, true);
    win->clear();
    WinInvalidateRect(list, nullptr, FALSE);
    WinUpdateWindow(list);
    std::vector<Event> draws = win->only(WM_DRAWITEM);
    ASSERT_EQ(draws.size(), 5u);
    for (const Event& e : draws) {
        ULONG want = e.item == 1 ? 1u : 0u;
        EXPECT_EQ(e.fsState, want) << e.item;
        EXPECT_EQ(e.fsStateOld, want) << e.item;
    }
}

TEST_F(ListBoxTest, ASweepGivesEveryRowPassedTheFirstRowsState) {
    struct Case {
        const char* name;
        std::vector<LONG> moves;
        std::vector<LONG> preselected;
        std::vector<LONG> want;
    };
    const Case cases[] = {
        {"row by row", {2, 3, 4, 5}, {}, {1, 2, 3, 4, 5}},
        {"one jump", {5}, {}, {1, 2, 3, 4, 5}},
        {"down and back", {5, 3}, {}, {1, 2, 3, 4, 5}},
        {"from a marked row unmarks", {2, 3, 4, 5}, {1, 2, 3, 4, 5, 6}, {6}},
    };
    Fill(20);
    for (const Case& c : cases) {
        Select(LIT_NONE, false);
        for (LONG r : c.preselected) Select(r, true);
        ctltest::ButtonDown(list, 50, RowY(1));
        for (LONG r : c.moves) ctltest::MouseMove(list, 50, RowY(r));
        ctltest::ButtonUp(list, 50, RowY(c.moves.back()));
        EXPECT_EQ(Selection(), c.want) << c.name;
        EXPECT_EQ(Cursor(), c.moves.back()) << c.name;
    }
}

TEST_F(ListBoxTest, ASweepThatLeavesTheListScrollsRowsIntoViewAndSelectsThem) {
    Fill(50);
    ctltest::ButtonDown(list, 50, RowY(8));
    ctltest::MouseMove(list, 50, RowY(9));
    ctltest::MouseMove(list, 50, -5);  // below the list
    ASSERT_TRUE(ctltest::RunQueueUntil([&] { return Top() > 0; }))
        << "the sweep below the list never scrolled";
    ctltest::ButtonUp(list, 50, -5);
    LONG top = Top();
    EXPECT_GT(top, 0);
    std::vector<LONG> want;
    for (LONG r = 8; r <= top + kVisible - 1; ++r) want.push_back(r);
    EXPECT_EQ(Selection(), want);
    EXPECT_EQ(Cursor(), top + kVisible - 1);
    // The sweep is over: the timer no longer scrolls. A timer of the same
    // period on the owner ticking three times proves that the list's would
    // have ticked at least twice by then.
    win->clear();
    WinStartTimer(ctltest::Hab(), win->client(), 1, 60);
    ASSERT_TRUE(ctltest::RunQueueUntil([&] { return win->only(WM_TIMER).size() >= 3; }))
        << "the owner's timer never ticked";
    WinStopTimer(ctltest::Hab(), win->client(), 1);
    EXPECT_EQ(Top(), top);
}

TEST_F(ListBoxTest, TheCursorRowMovesWithTheKeysWithoutChangingTheSelection) {
    Fill(30);
    Select(0, true);
    struct Step {
        USHORT vk;
        LONG cursor;
    };
    const Step steps[] = {{VK_DOWN, 1}, {VK_DOWN, 2},  {VK_DOWN, 3},    {VK_UP, 2},   {VK_PAGEDOWN, 11},
                          {VK_END, 29}, {VK_DOWN, 29}, {VK_PAGEUP, 20}, {VK_HOME, 0}, {VK_UP, 0}};
    for (const Step& s : steps) {
        ctltest::VirtualKey(list, s.vk);
        EXPECT_EQ(Cursor(), s.cursor) << "key " << s.vk;
        EXPECT_EQ(Selection(), (std::vector<LONG>{0})) << "key " << s.vk;
        EXPECT_LE(Top(), Cursor());
        EXPECT_GT(Top() + kVisible, Cursor());
    }
    // Space toggles the cursor row
    ctltest::VirtualKey(list, VK_DOWN);
    ctltest::VirtualKey(list, VK_DOWN);
    win->clear();
    ctltest::VirtualKey(list, VK_SPACE);
    EXPECT_EQ(Selection(), (std::vector<LONG>{0, 2}));
    EXPECT_EQ(Changes(), (std::vector<std::string>{"draw 2 1/0", "select"}));
    // Enter tells the owner
    win->clear();
    ctltest::VirtualKey(list, VK_NEWLINE);
    EXPECT_EQ(Changes(), (std::vector<std::string>{"enter"}));
}

TEST_F(ListBoxTest, SingleSelectionSetAtRunTimeMovesTheSelectionWithTheCursor) {
    Fill(10);
    Select(4, true);
    Select(6, true);
    WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
    SetStyle(0, LS_MULTIPLESEL);
    Fill(10);
    Select(2, true);
    Select(5, true);
    EXPECT_EQ(Selection(), (std::vector<LONG>{5}));
    ctltest::VirtualKey(list, VK_DOWN);
    EXPECT_EQ(Selection(), (std::vector<LONG>{6}));
    ctltest::Click(list, 50, RowY(1));
    EXPECT_EQ(Selection(), (std::vector<LONG>{1}));
    EXPECT_EQ(SHORT1FROMMR(
                  WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), MPVOID)),
              1);
}

TEST_F(ListBoxTest, ExtendedSelectionTakesShiftAndCtrlClicks) {
    SetStyle(LS_EXTENDEDSEL, 0);
    Fill(20);
    ctltest::Click(list, 50, RowY(2));
    EXPECT_EQ(Selection(), (std::vector<LONG>{2}));
    ctltest::Click(list, 50, RowY(5), KC_SHIFT);
    EXPECT_EQ(Selection(), (std::vector<LONG>{2, 3, 4, 5}));
    ctltest::Click(list, 50, RowY(3), KC_CTRL);
    EXPECT_EQ(Selection(), (std::vector<LONG>{2, 4, 5}));
    ctltest::Click(list, 50, RowY(7));
    EXPECT_EQ(Selection(), (std::vector<LONG>{7}));
    // a sweep selects the range from where it began
    ctltest::ButtonDown(list, 50, RowY(1));
    ctltest::MouseMove(list, 50, RowY(4));
    ctltest::ButtonUp(list, 50, RowY(4));
    EXPECT_EQ(Selection(), (std::vector<LONG>{1, 2, 3, 4}));
}

TEST_F(ListBoxTest, SearchStringFindsAfterTheStartAndWrapsRound) {
    const char* rows[] = {"README", "RECORDS", "alpha", "Beta", "readme2"};
    for (const char* r : rows)
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(r));
    struct Case {
        USHORT flags;
        SHORT start;
        const char* text;
        SHORT want;
    };
    const Case cases[] = {
        {LSS_PREFIX, LIT_FIRST, "re", 0},
        {LSS_PREFIX, 0, "re", 1},
        {LSS_PREFIX, 1, "re", 4},
        {LSS_PREFIX, 4, "re", 0},  // round from the end
        {LSS_PREFIX, 3, "readme", 4},
        {LSS_PREFIX, 4, "readme", 0},
        {LSS_PREFIX | LSS_CASESENSITIVE, LIT_FIRST, "re", 4},
        {LSS_PREFIX, LIT_FIRST, "zz", LIT_NONE},
        {0, LIT_FIRST, "beta", 3},
        {0, LIT_FIRST, "bet", LIT_NONE},
        {LSS_SUBSTRING, LIT_FIRST, "ME2", 4},
        {LSS_PREFIX, 2, "alpha", 2},  // the start row itself comes last
    };
    for (const Case& c : cases) {
        SHORT got = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(
            list, LM_SEARCHSTRING, MPFROM2SHORT(c.flags, static_cast<USHORT>(c.start)), MPFROMP(c.text))));
        EXPECT_EQ(got, c.want) << c.text << " from " << c.start;
    }
}

// A list of 65,536 rows: its last rows, whose numbers are those of the
// LIT_* codes, are rows to the messages that name a row.
TEST_F(ListBoxTest, TheLastRowsOfAListOf65536RowsAreRows) {
    WinEnableWindowUpdate(list, FALSE);
    Fill(65536);
    Select(3, true);
    for (LONG row : {0xFFF0, 0xFFFE, 0xFFFF}) {
        SCOPED_TRACE(row);
        Select(row, true);
        char text[32] = "";
        WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(row), sizeof text),
                   MPFROMP(text));
        EXPECT_EQ(std::string(text), "row" + std::to_string(row));
        EXPECT_TRUE(WinSendMsg(list, LM_SETITEMHANDLE, MPFROMSHORT(static_cast<USHORT>(row)), MPFROMLONG(7)));
        EXPECT_EQ(
            LONGFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMSHORT(static_cast<USHORT>(row)), MPVOID)),
            7u);
    }
    // Row 3 is still selected: selecting row 65535 deselected nothing.
    EXPECT_EQ(SHORT1FROMMR(
                  WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), MPVOID)),
              3);
    EXPECT_TRUE(WinSendMsg(list, LM_SETTOPINDEX, MPFROMSHORT(0xFFFA), MPVOID));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, MPVOID, MPVOID)), 65536 - kVisible);
    // An insertion at LIT_END still goes to the end.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(0xFFFF), MPVOID)), 65535u);
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP("last"));
    char text[32] = "";
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(0xFFFF, sizeof text), MPFROMP(text));
    EXPECT_STREQ(text, "last");
}

TEST_F(ListBoxTest, RowsKeepTheirTextsHandlesAndOrder) {
    const char* sorted[] = {"pear", "Apple", "fig"};
    for (const char* r : sorted)
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_SORTASCENDING)), MPFROMP(r));
    char buf[8];
    const char* want[] = {"Apple", "fig", "pear"};
    for (int i = 0; i < 3; ++i) {
        WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), sizeof buf), MPFROMP(buf));
        EXPECT_STREQ(buf, want[i]);
    }
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(0, 3), MPFROMP(buf));
    EXPECT_STREQ(buf, "Ap");
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(2), MPVOID)), 4);
    int record = 0;
    WinSendMsg(list, LM_SETITEMHANDLE, MPFROMSHORT(1), MPFROMP(&record));
    EXPECT_EQ(PVOIDFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMSHORT(1), MPVOID)), &record);
    Select(2, true);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(0), MPVOID)), 2);
    EXPECT_EQ(Selection(), (std::vector<LONG>{1}));  // the selected row moved up with its row
    EXPECT_EQ(PVOIDFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMSHORT(0), MPVOID)), &record);
    WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID)), 0u);
    EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, MPVOID, MPVOID))), LIT_NONE);
}

TEST_F(ListBoxTest, TheTopRowStaysWhereTheLastPageIsFull) {
    Fill(25);
    WinSendMsg(list, LM_SETTOPINDEX, MPFROMSHORT(5), MPVOID);
    EXPECT_EQ(Top(), 5);
    WinSendMsg(list, LM_SETTOPINDEX, MPFROMSHORT(24), MPVOID);
    EXPECT_EQ(Top(), 25 - kVisible);
    // the scroll bar moves the rows
    HENUM e = WinBeginEnumWindows(list);
    HWND sb = WinGetNextWindow(e);
    WinEndEnumWindows(e);
    ASSERT_NE(sb, NULLHANDLE);
    WinSendMsg(list, WM_VSCROLL, MPFROMSHORT(WinQueryWindowUShort(sb, QWS_ID)),
               MPFROM2SHORT(3, SB_SLIDERPOSITION));
    EXPECT_EQ(Top(), 3);
    WinSendMsg(list, WM_VSCROLL, MPFROMSHORT(WinQueryWindowUShort(sb, QWS_ID)), MPFROM2SHORT(0, SB_LINEDOWN));
    EXPECT_EQ(Top(), 4);
}

TEST_F(ListBoxTest, ARowAddedBelowTheVisibleOnesDrawsNoRowButMovesTheScrollBar) {
    Fill(20);
    HENUM e = WinBeginEnumWindows(list);
    HWND sb = WinGetNextWindow(e);
    WinEndEnumWindows(e);
    ASSERT_NE(sb, NULLHANDLE);
    struct Step {
        const char* what;
        ULONG msg;
        SHORT row;
        SHORT maxTop;
    };
    const Step steps[] = {
        {"added at the end", LM_INSERTITEM, LIT_END, 21 - kVisible},
        {"added below the visible rows", LM_INSERTITEM, 15, 22 - kVisible},
        {"deleted below the visible rows", LM_DELETEITEM, 18, 21 - kVisible},
    };
    for (const Step& s : steps) {
        win->clear();
        WinSendMsg(list, s.msg, MPFROMSHORT(static_cast<USHORT>(s.row)), MPFROMP("hit"));
        ctltest::RunQueue();
        EXPECT_TRUE(win->only(WM_DRAWITEM).empty()) << s.what;
        MRESULT range = WinSendMsg(sb, SBM_QUERYRANGE, MPVOID, MPVOID);
        EXPECT_EQ(static_cast<SHORT>(SHORT2FROMMR(range)), s.maxTop) << s.what;
    }
    // a row added among the visible ones is drawn with those below it
    win->clear();
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(7), MPFROMP("hit"));
    ctltest::RunQueue();
    std::vector<Event> draws = win->only(WM_DRAWITEM);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.front().item, 7);
}

TEST_F(ListBoxTest, TheScrollBarReachesEveryRowOfAListLongerThanItsRange) {
    // rows are counted unsigned beyond 32,767
    constexpr LONG kRows = 60000;
    auto top = [&] {
        return static_cast<LONG>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, MPVOID, MPVOID)));
    };
    WinEnableWindowUpdate(list, FALSE);
    for (LONG i = 0; i < kRows; ++i)
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP("row"));
    WinEnableWindowUpdate(list, TRUE);
    ctltest::RunQueue();
    HENUM e = WinBeginEnumWindows(list);
    HWND sb = WinGetNextWindow(e);
    WinEndEnumWindows(e);
    ASSERT_NE(sb, NULLHANDLE);
    const USHORT sbId = WinQueryWindowUShort(sb, QWS_ID);
    auto rangeEnd = [&] {
        return static_cast<SHORT>(SHORT2FROMMR(WinSendMsg(sb, SBM_QUERYRANGE, MPVOID, MPVOID)));
    };
    auto slider = [&] {
        return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(sb, SBM_QUERYPOS, MPVOID, MPVOID)));
    };
    auto drop = [&](SHORT pos) {
        WinSendMsg(list, WM_VSCROLL, MPFROMSHORT(sbId),
                   MPFROM2SHORT(static_cast<USHORT>(pos), SB_SLIDERPOSITION));
    };
    const SHORT end = rangeEnd();
    ASSERT_GT(end, 0);
    // the slider dropped at the end shows the last page, in the middle the middle
    drop(end);
    EXPECT_EQ(top(), kRows - kVisible);
    WinUpdateWindow(list);
    EXPECT_EQ(slider(), end);
    drop(static_cast<SHORT>(end / 2));
    EXPECT_NEAR(top(), (kRows - kVisible) / 2, (kRows + 32767) / 32767);
    drop(0);
    EXPECT_EQ(top(), 0);
    // the rows far down are reached from the keyboard too, and the slider follows
    ctltest::VirtualKey(list, VK_END);
    WinUpdateWindow(list);
    EXPECT_EQ(top(), kRows - kVisible);
    EXPECT_EQ(slider(), end);
}

// An owner that keeps marks as the file panes do: a row's mark follows its
// drawn state changes, and while a sweep runs every row drawn takes the
// sweep's mark through LM_SELECTITEM.
struct MarkingOwner {
    static inline PFNWP old = nullptr;
    static inline std::vector<bool> marks;
    static inline bool sweeping = false;
    static inline bool sweepMark = false;
    static MRESULT EXPENTRY Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg != WM_DRAWITEM) return old(hwnd, msg, mp1, mp2);
        auto* oi = static_cast<POWNERITEM>(PVOIDFROMMP(mp2));
        LONG row = oi->idItem;
        HWND list = oi->hwnd;
        if (oi->fsState != oi->fsStateOld) marks[static_cast<size_t>(row)] = oi->fsState != 0;
        MRESULT r = old(hwnd, msg, mp1, mp2);
        if (sweeping && marks[static_cast<size_t>(row)] != sweepMark)
            WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(row)),
                       MPFROMSHORT(sweepMark ? TRUE : FALSE));
        return r;
    }
};

TEST_F(ListBoxTest, AnOwnerThatReselectsRowsWhileTheyAreDrawnKeepsMarksAndSelectionTogether) {
    Fill(40);
    MarkingOwner::marks.assign(40, false);
    MarkingOwner::old = WinSubclassWindow(win->client(), MarkingOwner::Proc);
    ctltest::ButtonDown(list, 50, RowY(6));
    MarkingOwner::sweeping = true;
    MarkingOwner::sweepMark = MarkingOwner::marks[6];
    EXPECT_TRUE(MarkingOwner::sweepMark);
    ctltest::MouseMove(list, 50, RowY(8));
    // rows scrolled into view in the middle of the sweep
    WinSendMsg(list, LM_SETTOPINDEX, MPFROMSHORT(10), MPVOID);
    WinUpdateWindow(list);
    ctltest::ButtonUp(list, 50, RowY(8));
    MarkingOwner::sweeping = false;
    ctltest::RunQueue();
    WinSubclassWindow(win->client(), MarkingOwner::old);
    std::vector<LONG> marked;
    for (LONG i = 0; i < 40; ++i)
        if (MarkingOwner::marks[static_cast<size_t>(i)]) marked.push_back(i);
    EXPECT_EQ(marked, Selection());
    // the rows passed and every row drawn meanwhile took the sweep's mark
    std::vector<LONG> want{6, 7, 8};
    for (LONG r = 10; r <= 10 + kVisible; ++r) want.push_back(r);
    EXPECT_EQ(marked, want);
}

}  // namespace

namespace {

// The list's pixels, column 5 of its rows area, bottom to top.
std::vector<LONG> ListColumn(HWND list) {
    std::vector<LONG> px;
    for (LONG y = 0; y < kListHeight; ++y) px.push_back(DriverPixel(list, 5, y));
    return px;
}

}  // namespace

TEST_F(ListBoxTest, ScrollingByARowDrawsOnlyTheRowThatComesIntoView) {
    Fill(40);
    // Selected rows make every row's place visible in the pixels.
    for (LONG r : {1, 4, 5, 9, 10, 11, 13, 17, 20}) Select(r, true);
    ctltest::RunQueue();
    struct Step {
        const char* what;
        USHORT cmd;
        LONG top;
        LONG drawn;  // the only row drawn
    };
    const Step steps[] = {
        {"line down", SB_LINEDOWN, 1, 1 + kVisible},  // the partial row below the last full one
        {"line down again", SB_LINEDOWN, 2, 2 + kVisible},
        {"line up", SB_LINEUP, 1, 1},
    };
    HENUM e = WinBeginEnumWindows(list);
    HWND sb = WinGetNextWindow(e);
    WinEndEnumWindows(e);
    ASSERT_NE(sb, NULLHANDLE);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        win->clear();
        WinSendMsg(list, WM_VSCROLL, MPFROMSHORT(WinQueryWindowUShort(sb, QWS_ID)), MPFROM2SHORT(0, s.cmd));
        ctltest::RunQueue();
        ASSERT_EQ(Top(), s.top);
        std::vector<LONG> drawn;
        for (const Event& ev : win->only(WM_DRAWITEM)) drawn.push_back(ev.item);
        // The row that came into view, and below it at most the partial row.
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.front(), s.cmd == SB_LINEUP ? s.drawn : s.drawn - 1);
        for (LONG row : drawn) EXPECT_TRUE(row == s.drawn || row == s.drawn - 1 || row == s.drawn + 1) << row;
        // What the screen shows is what a full repaint shows.
        std::vector<LONG> scrolled = ListColumn(list);
        WinInvalidateRect(list, nullptr, FALSE);
        ctltest::RunQueue();
        EXPECT_EQ(scrolled, ListColumn(list));
    }
}

// The cursor row wears a steady halftone frame: the row's own pixels (its
// highlight, its picture) are left as they are inside it, every other
// pixel of its outline is inverted, it does not blink, and it keeps to the
// row's width when the list box is made wider.
TEST_F(ListBoxTest, TheCursorIsASteadyHalftoneFrameAsWideAsTheRow) {
    Fill(20);
    Select(2, true);  // a marked row, and the cursor on it
    WinSetFocus(HWND_DESKTOP, list);
    ctltest::RunQueue();
    ASSERT_EQ(Cursor(), 2);
    CURSORINFO ci{};
    ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &ci));
    EXPECT_EQ(ci.hwnd, list);
    EXPECT_EQ(ci.fs & (CURSOR_FRAME | CURSOR_HALFTONE | CURSOR_FLASH), CURSOR_FRAME | CURSOR_HALFTONE);

    // Row 2 lies between these heights (its top and bottom pixel rows).
    const LONG top = kListHeight - 2 - 2 * ctltest::kRowHeight;
    const LONG bottom = top - ctltest::kRowHeight + 1;
    auto inverted = [&](LONG x, LONG y) { return DriverShownPixel(list, x, y) != DriverPixel(list, x, y); };
    // Along the outline (top, bottom, left and right edges) every other
    // pixel is inverted; inside nothing is, nor past the row's end (the
    // scroll bar). Answers the pixels found wrong.
    auto frameFaults = [&](LONG right) {  // right: the row's last pixel
        std::vector<std::string> wrong;
        auto expect = [&](bool ok, LONG x, LONG y) {
            if (!ok) wrong.push_back(std::to_string(x) + "," + std::to_string(y));
        };
        for (LONG y : {top, bottom})
            for (LONG x = 1; x < right; ++x) expect(inverted(x, y) != inverted(x + 1, y), x, y);
        for (LONG x : {LONG{1}, right})
            for (LONG y = bottom; y < top; ++y) expect(inverted(x, y) != inverted(x, y + 1), x, y);
        for (LONG y = bottom + 1; y < top; ++y)
            for (LONG x = 2; x < right; x += 7) expect(!inverted(x, y), x, y);
        for (LONG y : {top, bottom}) expect(!inverted(right + 1, y), right + 1, y);
        return wrong;
    };
    auto first = [](const std::vector<std::string>& v) {
        return v.empty() ? std::string() : v.front() + " and " + std::to_string(v.size() - 1) + " more";
    };
    const LONG sb = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    std::vector<std::string> wrong = frameFaults(200 - 2 - sb);
    EXPECT_TRUE(wrong.empty()) << "as made: " << first(wrong);
    // Steady: never dark between two looks a quarter of a second apart (a
    // blink every half second would be caught unlit).
    for (int i = 0; i < 6; ++i) {
        ctltest::RunQueue(250);
        ASSERT_TRUE(inverted(2, top) || inverted(3, top)) << "look " << i;
    }
    WinSetWindowPos(list, HWND_TOP, 0, 0, 320, kListHeight, SWP_SIZE);
    ctltest::RunQueue();
    wrong = frameFaults(320 - 2 - sb);
    EXPECT_TRUE(wrong.empty()) << "made wider: " << first(wrong);
}
