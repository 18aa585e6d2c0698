// Buttons, static texts, entry fields, scroll bars, the MLE and the
// combination box: their states and what they tell their owners.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

#include "controls/controls_fixture.h"
#include "testing/driver.h"

namespace {

using ctltest::Event;

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override { win = std::make_unique<ctltest::Window>(500, 400); }
    void TearDown() override { win.reset(); }
    HWND Make(PCSZ cls, ULONG style, USHORT id, PCSZ text, LONG x, LONG y, LONG cx, LONG cy,
              void* ctl = nullptr) {
        HWND h = WinCreateWindow(win->client(), cls, text, WS_VISIBLE | style, x, y, cx, cy, win->client(),
                                 HWND_BOTTOM, id, ctl, nullptr);
        EXPECT_NE(h, NULLHANDLE);
        return h;
    }
    std::vector<USHORT> Codes(USHORT id) {
        std::vector<USHORT> out;
        for (const Event& e : win->events())
            if (e.msg == WM_CONTROL && e.id == id) out.push_back(e.code);
        return out;
    }
    std::string Text(HWND h) {
        char buf[300];
        WinQueryWindowText(h, sizeof buf, buf);
        return buf;
    }
    std::unique_ptr<ctltest::Window> win;
};

TEST_F(ControlsTest, PushButtonPostsItsCommandAndOtherButtonsTellBnClicked) {
    HWND push = Make(WC_BUTTON, BS_PUSHBUTTON, 10, "~OK", 10, 10, 80, 24);
    HWND check = Make(WC_BUTTON, BS_AUTOCHECKBOX, 11, "~Check", 10, 40, 120, 20);
    HWND tri = Make(WC_BUTTON, BS_AUTO3STATE, 12, "~Three", 10, 60, 120, 20);
    WinSendMsg(push, BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
    EXPECT_TRUE(win->only(WM_COMMAND).empty());  // posted, not sent
    ctltest::RunQueue();
    ASSERT_EQ(win->only(WM_COMMAND).size(), 1u);
    EXPECT_EQ(win->only(WM_COMMAND)[0].id, 10);

    ctltest::Click(check, 5, 10);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(check, BM_QUERYCHECK, MPVOID, MPVOID)), 1);
    EXPECT_EQ(Codes(11), (std::vector<USHORT>{BN_CLICKED}));
    // Space pressed and released on the focused box
    WinSetFocus(HWND_DESKTOP, check);
    ctltest::VirtualKey(check, VK_SPACE);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(check, BM_QUERYCHECK, MPVOID, MPVOID)), 0);
    // three states in turn
    std::vector<USHORT> states;
    for (int i = 0; i < 3; ++i) {
        WinSendMsg(tri, BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
        states.push_back(SHORT1FROMMR(WinSendMsg(tri, BM_QUERYCHECK, MPVOID, MPVOID)));
    }
    EXPECT_EQ(states, (std::vector<USHORT>{1, 2, 0}));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(tri, BM_SETCHECK, MPFROMSHORT(2), MPVOID)),
              0);  // answers the old state
}

TEST_F(ControlsTest, AutoRadioButtonsOfAGroupCheckOneAtATime) {
    HWND r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = Make(WC_BUTTON, BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0), static_cast<USHORT>(20 + i), "r",
                    10, 10 + 25 * i, 100, 20);
    HWND other = Make(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 30, "other", 200, 10, 100, 20);
    WinSendMsg(other, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
    EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(r[0], BM_QUERYCHECKINDEX, MPVOID, MPVOID))), -1);
    WinSendMsg(r[1], BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(r[0], BM_QUERYCHECKINDEX, MPVOID, MPVOID)), 1);
    WinSendMsg(r[2], BM_CLICK, MPFROMSHORT(TRUE), MPVOID);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(r[1], BM_QUERYCHECK, MPVOID, MPVOID)), 0);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(r[0], BM_QUERYCHECKINDEX, MPVOID, MPVOID)), 2);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(other, BM_QUERYCHECK, MPVOID, MPVOID)), 1);  // another group
}

TEST_F(ControlsTest, StaticTextIsCutToItsLimit) {
    HWND st = Make(WC_STATIC, SS_TEXT | DT_CENTER | DT_VCENTER, 40, "", 10, 10, 200, 20);
    WinSendMsg(st, EM_SETTEXTLIMIT, MPFROMSHORT(5), MPVOID);
    WinSetWindowText(st, "0123456789");
    EXPECT_EQ(Text(st), "01234");
    EXPECT_TRUE(WinSendMsg(st, WM_MATCHMNEMONIC, MPFROMSHORT('x'), MPVOID) == nullptr);
}

TEST_F(ControlsTest, EntryFieldEditsWithinItsLimitAndTellsEveryChange) {
    HWND ef = Make(WC_ENTRYFIELD, ES_MARGIN | ES_AUTOSCROLL, 50, "", 10, 10, 200, 22);
    WinSendMsg(ef, EM_SETTEXTLIMIT, MPFROMSHORT(6), MPVOID);
    WinSetFocus(HWND_DESKTOP, ef);
    win->clear();
    for (char c : std::string("abcdefgh")) ctltest::Char(ef, c);
    EXPECT_EQ(Text(ef), "abcdef");
    std::vector<USHORT> codes = Codes(50);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 6);
    // Shift+Left twice selects the last two characters; typing replaces them
    ctltest::VirtualKey(ef, VK_LEFT, KC_SHIFT);
    ctltest::VirtualKey(ef, VK_LEFT, KC_SHIFT);
    MRESULT sel = WinSendMsg(ef, EM_QUERYSEL, MPVOID, MPVOID);
    EXPECT_EQ(SHORT1FROMMR(sel), 4);
    EXPECT_EQ(SHORT2FROMMR(sel), 6);
    ctltest::Char(ef, 'X');
    EXPECT_EQ(Text(ef), "abcdX");
    ctltest::VirtualKey(ef, VK_HOME);
    ctltest::VirtualKey(ef, VK_DELETE);
    EXPECT_EQ(Text(ef), "bcdX");
    ctltest::VirtualKey(ef, VK_END);
    ctltest::VirtualKey(ef, VK_BACKSPACE);
    EXPECT_EQ(Text(ef), "bcd");
    // a program's EM_SETSEL, then copy and paste over the host clipboard
    WinSendMsg(ef, EM_SETSEL, MPFROM2SHORT(0, 2), MPVOID);
    WinSendMsg(ef, EM_COPY, MPVOID, MPVOID);
    WinSendMsg(ef, EM_SETSEL, MPFROM2SHORT(3, 3), MPVOID);
    WinSendMsg(ef, EM_PASTE, MPVOID, MPVOID);
    EXPECT_EQ(Text(ef), "bcdbc");
    // read-only takes no typing
    WinSendMsg(ef, EM_SETREADONLY, MPFROMSHORT(TRUE), MPVOID);
    ctltest::Char(ef, 'z');
    EXPECT_EQ(Text(ef), "bcdbc");
    // the window text of a program goes in whole and tells the owner
    win->clear();
    WinSetWindowText(ef, "new");
    EXPECT_EQ(Text(ef), "new");
    EXPECT_EQ(Codes(50), (std::vector<USHORT>{EN_CHANGE}));
    EXPECT_EQ(WinQueryWindowTextLength(ef), 3);
}

TEST_F(ControlsTest, TypedCharactersAreStoredAsUtf8) {
    // The keys a user types, as the host hands them over (UTF-8 text, one
    // key each): every letter lands in the field as its UTF-8 bytes, those
    // of Latin-1 (U+0080 to U+00FF) as much as any other.
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"abc", "abc"},
        {"Neuer Ordner \u00fc", "Neuer Ordner \xc3\xbc"},
        {"gr\u00fc*", "gr\xc3\xbc*"},
        {"\u00e9\u00a0\u00ff\u0080", "\xc3\xa9\xc2\xa0\xc3\xbf\xc2\x80"},
        {"\u0141\u20ac", "\xc5\x81\xe2\x82\xac"},
    };
    HWND ef = Make(WC_ENTRYFIELD, ES_MARGIN | ES_AUTOSCROLL, 52, "", 10, 10, 300, 22);
    HWND mle = Make(WC_MLE, MLS_BORDER, 53, "", 10, 40, 300, 60);
    for (const Case& c : cases) {
        for (HWND field : {ef, mle}) {
            WinSetWindowText(field, "");
            WinSetFocus(HWND_DESKTOP, field);
            DriverType(c.typed);
            DriverRunUntilIdle();
            EXPECT_EQ(Text(field), c.stored)
                << c.typed << (field == ef ? " in the entry field" : " in the MLE");
        }
    }
}

TEST_F(ControlsTest, EntryFieldTellsFocusChanges) {
    HWND a = Make(WC_ENTRYFIELD, ES_MARGIN, 51, "a", 10, 10, 100, 22);
    HWND b = Make(WC_ENTRYFIELD, ES_MARGIN, 52, "b", 10, 40, 100, 22);
    WinSetFocus(HWND_DESKTOP, a);
    win->clear();
    WinSetFocus(HWND_DESKTOP, b);
    EXPECT_EQ(Codes(51), (std::vector<USHORT>{EN_KILLFOCUS}));
    EXPECT_EQ(Codes(52), (std::vector<USHORT>{EN_SETFOCUS}));
}

TEST_F(ControlsTest, ScrollBarKeepsItsRangeAndTellsWhatTheUserAsks) {
    HWND sb = Make(WC_SCROLLBAR, SBS_VERT, 60, "", 10, 10, 16, 200);
    WinSendMsg(sb, SBM_SETSCROLLBAR, MPFROMSHORT(50), MPFROM2SHORT(0, 20));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(sb, SBM_QUERYPOS, MPVOID, MPVOID)), 20);
    MRESULT range = WinSendMsg(sb, SBM_QUERYRANGE, MPVOID, MPVOID);
    EXPECT_EQ(SHORT1FROMMR(range), 0);
    EXPECT_EQ(SHORT2FROMMR(range), 20);
    WinSendMsg(sb, SBM_SETPOS, MPFROMSHORT(5), MPVOID);
    WinSendMsg(sb, SBM_SETTHUMBSIZE, MPFROM2SHORT(10, 30), MPVOID);
    // record the WM_VSCROLL commands through a subclass of the client
    static std::vector<USHORT> cmds;
    static PFNWP old = nullptr;
    cmds.clear();
    old = WinSubclassWindow(win->client(), [](HWND h, ULONG m, MPARAM p1, MPARAM p2) -> MRESULT {
        if (m == WM_VSCROLL) cmds.push_back(SHORT2FROMMP(p2));
        return old(h, m, p1, p2);
    });
    ctltest::Click(sb, 8, 195);  // the upper arrow
    ctltest::Click(sb, 8, 4);    // the lower arrow
    ctltest::Click(sb, 8, 20);   // below the slider
    EXPECT_EQ(cmds, (std::vector<USHORT>{SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEDOWN,
                                         SB_ENDSCROLL}));
    // the slider (position 5 of 0..20, from 44 to 100 pixels down the bar) dragged to the end
    cmds.clear();
    static std::vector<USHORT> positions;
    positions.clear();
    WinSubclassWindow(win->client(), [](HWND h, ULONG m, MPARAM p1, MPARAM p2) -> MRESULT {
        if (m == WM_VSCROLL) {
            cmds.push_back(SHORT2FROMMP(p2));
            positions.push_back(SHORT1FROMMP(p2));
        }
        return old(h, m, p1, p2);
    });
    ctltest::ButtonDown(sb, 8, 200 - 60);
    ctltest::MouseMove(sb, 8, 200 - 90);
    ctltest::MouseMove(sb, 8, 5);
    ctltest::ButtonUp(sb, 8, 5);
    WinSubclassWindow(win->client(), old);
    ASSERT_GE(cmds.size(), 3u);
    EXPECT_EQ(cmds.front(), SB_SLIDERTRACK);
    EXPECT_EQ(cmds[cmds.size() - 2], SB_SLIDERPOSITION);
    EXPECT_EQ(positions[positions.size() - 2], 20);
    EXPECT_EQ(cmds.back(), SB_ENDSCROLL);
    // the position is the owner's to set
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(sb, SBM_QUERYPOS, MPVOID, MPVOID)), 5);
}

TEST_F(ControlsTest, MleCountsLinesWithTheirBreaks) {
    HWND mle = Make(WC_MLE, MLS_READONLY | MLS_VSCROLL | MLS_HSCROLL | MLS_BORDER, 70, "", 10, 10, 300, 200);
    ASSERT_NE(WinWindowFromID(mle, MLE_VSCROLL_ID), NULLHANDLE);
    WinSendMsg(mle, MLM_SETWRAP, MPFROMSHORT(FALSE), MPVOID);
    WinSendMsg(mle, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(0));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_INSERT, MPFROMP("first\nsecond line\n\rthird\r\n"), MPVOID)),
              24u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYTEXTLENGTH, MPVOID, MPVOID)), 24u);
    struct Line {
        LONG start;
        LONG length;
    };
    const Line lines[] = {{0, 6}, {6, 12}, {18, 6}};
    for (LONG i = 0; i < 3; ++i) {
        LONG start = static_cast<LONG>(
            LONGFROMMR(WinSendMsg(mle, MLM_CHARFROMLINE, MPFROMLONG(static_cast<ULONG>(i)), MPVOID)));
        EXPECT_EQ(start, lines[i].start);
        EXPECT_EQ(static_cast<LONG>(LONGFROMMR(
                      WinSendMsg(mle, MLM_QUERYLINELENGTH, MPFROMLONG(static_cast<ULONG>(start)), MPVOID))),
                  lines[i].length);
        EXPECT_EQ(static_cast<LONG>(LONGFROMMR(
                      WinSendMsg(mle, MLM_LINEFROMCHAR, MPFROMLONG(static_cast<ULONG>(start + 1)), MPVOID))),
                  i);
    }
    // delete the first line, as a viewer scrolling up does
    LONG n = static_cast<LONG>(LONGFROMMR(WinSendMsg(mle, MLM_QUERYLINELENGTH, MPFROMLONG(0), MPVOID)));
    WinSendMsg(mle, MLM_DELETE, MPFROMLONG(0), MPFROMLONG(static_cast<ULONG>(n)));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_CHARFROMLINE, MPFROMLONG(1), MPVOID)), 12u);
    // replace line 1 through a selection
    WinSendMsg(mle, MLM_SETSEL, MPFROMLONG(12), MPFROMLONG(18));
    WinSendMsg(mle, MLM_INSERT, MPFROMP("THIRD!\n"), MPVOID);
    char buf[64] = {};
    WinQueryWindowText(mle, sizeof buf, buf);
    EXPECT_STREQ(buf, "second line\nTHIRD!\n");
    // the selection keeps its anchor and cursor apart
    WinSendMsg(mle, MLM_SETSEL, MPFROMLONG(9), MPFROMLONG(3));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYSEL, MPFROMLONG(MLFQS_ANCHORSEL), MPVOID)), 9u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL), MPVOID)), 3u);
    ctltest::VirtualKey(mle, VK_RIGHT, KC_SHIFT);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL), MPVOID)), 4u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYSEL, MPFROMLONG(MLFQS_ANCHORSEL), MPVOID)), 9u);
    ctltest::VirtualKey(mle, VK_DOWN);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_LINEFROMCHAR, MPFROMLONG(0xFFFFFFFF), MPVOID)), 1u);
    // read-only: typing changes nothing
    ctltest::Char(mle, 'q');
    EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYTEXTLENGTH, MPVOID, MPVOID)), 19u);
    // MLM_COPY puts the selection on the clipboard with CR LF breaks
    WinSendMsg(mle, MLM_SETSEL, MPFROMLONG(7), MPFROMLONG(14));
    WinSendMsg(mle, MLM_COPY, MPVOID, MPVOID);
    WinOpenClipbrd(ctltest::Hab());
    const char* clip = reinterpret_cast<const char*>(WinQueryClipbrdData(ctltest::Hab(), CF_TEXT));
    EXPECT_STREQ(clip ? clip : "", "line\r\nTH");
    WinCloseClipbrd(ctltest::Hab());
}

TEST_F(ControlsTest, MleWrapsLongLinesOnlyWhenAsked) {
    HWND mle = Make(WC_MLE, MLS_READONLY | MLS_BORDER, 72, "", 10, 10, 120, 100);
    std::string words;
    for (int i = 0; i < 30; ++i) words += "word ";
    WinSendMsg(mle, MLM_INSERT, MPFROMP((words + "\nend").c_str()), MPVOID);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYLINECOUNT, MPVOID, MPVOID)), 2u);
    WinSendMsg(mle, MLM_SETWRAP, MPFROMSHORT(TRUE), MPVOID);
    ULONG wrapped = LONGFROMMR(WinSendMsg(mle, MLM_QUERYLINECOUNT, MPVOID, MPVOID));
    EXPECT_GT(wrapped, 3u);
    // every wrapped line but the last of the paragraph ends after a blank
    for (ULONG line = 0; line + 2 < wrapped; ++line) {
        ULONG next = LONGFROMMR(WinSendMsg(mle, MLM_CHARFROMLINE, MPFROMLONG(line + 1), MPVOID));
        EXPECT_EQ(words[next - 1], ' ') << line;
    }
    WinSendMsg(mle, MLM_SETWRAP, MPFROMSHORT(FALSE), MPVOID);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYLINECOUNT, MPVOID, MPVOID)), 2u);
}

TEST_F(ControlsTest, MleScrollBarReportsToTheMlesSubclass) {
    HWND mle = Make(WC_MLE, MLS_READONLY | MLS_VSCROLL | MLS_BORDER, 71, "", 10, 10, 300, 120);
    static std::vector<USHORT> seen;
    static PFNWP old = nullptr;
    seen.clear();
    old = WinSubclassWindow(mle, [](HWND h, ULONG m, MPARAM p1, MPARAM p2) -> MRESULT {
        if (m == WM_VSCROLL) seen.push_back(SHORT2FROMMP(p2));
        return old(h, m, p1, p2);
    });
    std::string text;
    for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\n";
    WinSendMsg(mle, MLM_INSERT, MPFROMP(text.c_str()), MPVOID);
    HWND sb = WinWindowFromID(mle, MLE_VSCROLL_ID);
    RECTL r{};
    WinQueryWindowRect(sb, &r);
    ctltest::Click(sb, r.xRight / 2, 2);
    EXPECT_EQ(seen, (std::vector<USHORT>{SB_LINEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(mle, MLM_QUERYFIRSTCHAR, MPVOID, MPVOID)), 7u);  // one line down
}

// With its list closed, a drop-down list moves its selection on the arrow
// keys and typed letters without choosing (CBN_LBSELECT only); Enter
// chooses what it shows (CBN_ENTER).
TEST_F(ControlsTest, ClosedDropDownListChoosesOnlyOnEnter) {
    HWND cb = Make(WC_COMBOBOX, CBS_DROPDOWNLIST, 81, "", 10, 100, 150, 120);
    for (const char* d : {"A:\\", "C:\\WORK", "D:\\"})
        WinSendMsg(cb, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(d));
    WinSendMsg(cb, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    WinSetFocus(HWND_DESKTOP, cb);
    win->clear();
    ctltest::VirtualKey(cb, VK_DOWN);
    ctltest::Char(cb, 'd');
    ctltest::VirtualKey(cb, VK_UP);
    std::vector<USHORT> codes = Codes(81);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_ENTER), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_LBSELECT), 3);
    EXPECT_EQ(Text(cb), "C:\\WORK");
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(cb, CBM_ISLISTSHOWING, MPVOID, MPVOID)));
    win->clear();
    ctltest::VirtualKey(cb, VK_NEWLINE);
    EXPECT_EQ(Codes(81), (std::vector<USHORT>{CBN_ENTER}));
}

TEST_F(ControlsTest, DropDownListTellsShowListThenEnter) {
    HWND cb = Make(WC_COMBOBOX, CBS_DROPDOWNLIST, 80, "", 10, 100, 150, 120);
    const char* drives[] = {"A:\\", "C:\\WORK", "D:\\"};
    for (const char* d : drives)
        WinSendMsg(cb, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(d));
    WinSendMsg(cb, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    EXPECT_EQ(Text(cb), "C:\\WORK");
    WinSetFocus(HWND_DESKTOP, cb);
    win->clear();
    ctltest::VirtualKey(cb, VK_DOWN, KC_ALT);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(cb, CBM_ISLISTSHOWING, MPVOID, MPVOID)));
    ctltest::VirtualKey(cb, VK_DOWN);
    ctltest::VirtualKey(cb, VK_NEWLINE);
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(cb, CBM_ISLISTSHOWING, MPVOID, MPVOID)));
    std::vector<USHORT> codes = Codes(80);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), CBN_SHOWLIST);
    EXPECT_EQ(codes.back(), CBN_ENTER);
    EXPECT_EQ(
        SHORT1FROMMR(WinSendMsg(cb, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), MPVOID)),
        2);
    EXPECT_EQ(Text(cb), "D:\\");
    // Esc closes the list without choosing
    ctltest::VirtualKey(cb, VK_DOWN, KC_ALT);
    win->clear();
    ctltest::VirtualKey(cb, VK_ESC);
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(cb, CBM_ISLISTSHOWING, MPVOID, MPVOID)));
    EXPECT_TRUE(Codes(80).empty());
}

TEST_F(ControlsTest, ADroppedListCoversWhatLiesBelowOnlyWhileItIsDown) {
    HWND cb = Make(WC_COMBOBOX, CBS_DROPDOWNLIST, 82, "", 10, 100, 150, 120);
    HWND below =
        Make(WC_LISTBOX, 0, 83, "", 10, 20, 150, 150);  // above the box in the order, as a pane's list
    for (const char* d : {"A:\\", "C:\\", "D:\\"})
        WinSendMsg(cb, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(d));
    // A point of the client where the dropped list and the list below meet:
    // the pointer finds the window that shows there.
    auto shownAt = [&] {
        POINTL pt{50, 130};
        return WinWindowFromPoint(win->client(), &pt, TRUE);
    };
    EXPECT_EQ(shownAt(), below);
    SWP closed{};
    WinQueryWindowPos(cb, &closed);
    EXPECT_LT(closed.cy, 60);
    EXPECT_EQ(closed.y + closed.cy, 220);  // the top edge stays
    WinSendMsg(cb, CBM_SHOWLIST, MPFROMSHORT(TRUE), MPVOID);
    SWP open{};
    WinQueryWindowPos(cb, &open);
    EXPECT_EQ(open.cy, 120);
    EXPECT_EQ(open.y + open.cy, 220);
    // a click on a row of the dropped list chooses it
    HWND list = WinWindowFromID(cb, CBID_LIST);
    ASSERT_NE(list, NULLHANDLE);
    // While it is down, the dropped list covers the list below.
    EXPECT_EQ(shownAt(), list);
    RECTL lr{};
    WinQueryWindowRect(list, &lr);
    win->clear();
    ctltest::Click(list, 20, lr.yTop - 3);
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(cb, CBM_ISLISTSHOWING, MPVOID, MPVOID)));
    // Closed, it shows the list below there again.
    EXPECT_EQ(shownAt(), below);
    std::vector<USHORT> codes = Codes(82);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), CBN_ENTER);
    EXPECT_EQ(Text(cb), "A:\\");
    SWP after{};
    WinQueryWindowPos(cb, &after);
    EXPECT_EQ(after.cy, closed.cy);
    // the program lays the box out again at its whole height
    WinSetWindowPos(cb, HWND_TOP, 10, 90, 150, 130, SWP_MOVE | SWP_SIZE);
    WinQueryWindowPos(cb, &after);
    EXPECT_EQ(after.cy, closed.cy);
    EXPECT_EQ(after.y + after.cy, 220);
    EXPECT_EQ(shownAt(), below);
}

TEST_F(ControlsTest, DropDownComboEditsItsEntryField) {
    HWND cb = Make(WC_COMBOBOX, CBS_DROPDOWN, 81, "", 10, 100, 150, 120);
    WinSendMsg(cb, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP("one"));
    WinSendMsg(cb, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP("two"));
    WinSetFocus(HWND_DESKTOP, cb);
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    EXPECT_TRUE(WinIsChild(focus, cb));
    win->clear();
    ctltest::Char(focus, 'x');
    EXPECT_EQ(Text(cb), "x");
    std::vector<USHORT> codes = Codes(81);
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_EFCHANGE), codes.end());
    WinSendMsg(cb, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    EXPECT_EQ(Text(cb), "two");
}

TEST_F(ControlsTest, DropDownComboSelectsARowsTextAndEnterTakesWhatWasTyped) {
    HWND cb = Make(WC_COMBOBOX, CBS_DROPDOWN, 84, "", 10, 100, 150, 120);
    for (const char* line : {"make all", "ls -l", "cmd"})
        WinSendMsg(cb, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(line));
    HWND entry = WinWindowFromID(cb, CBID_EDIT);
    ASSERT_NE(entry, NULLHANDLE);
    auto selection = [&] {
        MRESULT r = WinSendMsg(entry, EM_QUERYSEL, MPVOID, MPVOID);
        return std::make_pair(SHORT1FROMMR(r), SHORT2FROMMR(r));
    };
    // A row set by the program stands in the field all selected: typing
    // replaces it.
    WinSendMsg(cb, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    WinSetFocus(HWND_DESKTOP, cb);
    EXPECT_EQ(Text(cb), "make all");
    EXPECT_EQ(selection(), std::make_pair(USHORT{0}, USHORT{8}));
    ctltest::Char(entry, 'x');
    EXPECT_EQ(Text(cb), "x");
    // A row the arrows move to, the list closed or dropped: the same.
    ctltest::VirtualKey(entry, VK_DOWN);
    EXPECT_EQ(Text(cb), "ls -l");
    EXPECT_EQ(selection(), std::make_pair(USHORT{0}, USHORT{5}));
    ctltest::VirtualKey(entry, VK_DOWN, KC_ALT);
    ASSERT_TRUE(LONGFROMMR(WinSendMsg(cb, CBM_ISLISTSHOWING, MPVOID, MPVOID)));
    ctltest::VirtualKey(entry, VK_DOWN);
    EXPECT_EQ(Text(cb), "cmd");
    EXPECT_EQ(selection(), std::make_pair(USHORT{0}, USHORT{3}));
    // Typed over, then Enter with the list still down: the typed text is
    // what the box holds, not the row under the list's cursor.
    for (char c : std::string("top")) ctltest::Char(entry, c);
    win->clear();
    ctltest::VirtualKey(entry, VK_NEWLINE);
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(cb, CBM_ISLISTSHOWING, MPVOID, MPVOID)));
    EXPECT_EQ(Text(cb), "top");
    EXPECT_EQ(Codes(84), (std::vector<USHORT>{CBN_ENTER}));
    // A click on a row of the dropped list takes the row.
    WinSendMsg(cb, CBM_SHOWLIST, MPFROMSHORT(TRUE), MPVOID);
    HWND list = WinWindowFromID(cb, CBID_LIST);
    RECTL lr{};
    WinQueryWindowRect(list, &lr);
    ctltest::Click(list, 20, lr.yTop - 3);
    EXPECT_EQ(Text(cb), "make all");
}

}  // namespace
