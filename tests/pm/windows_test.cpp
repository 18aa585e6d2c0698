// Windows, classes and frames: creation and destruction order, window
// words and texts, relations, positions and sizes, frames and their
// client, presentation parameters inherited by children, subclassing.
#include <cstring>

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include "backend/backend_qt.h"
#include "pm/pm_fixture.h"
#include "pm/pm_internal.h"

namespace pm_test {
namespace {

using WindowsTest = PmTest;

// Pairs are kept in arrival order. A test clears the log right before the step it checks, since
// creating windows logs messages too.
std::vector<std::pair<HWND, ULONG>> g_log;

// The message is logged before it is passed on, so the log keeps the order in which windows were
// told even if the default handling sends more messages.
MRESULT EXPENTRY LoggingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE || msg == WM_DESTROY || msg == WM_SIZE) g_log.push_back({hwnd, msg});
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowsTest, DestroyTellsTheParentBeforeItsChildren) {
    // Parent and child share this class, so one log shows the order between them.
    WinRegisterClass(Hab(), "PmTestLogging", LoggingProc, 0, 4);
    Frame f = Make();
    HWND parent = WinCreateWindow(f.client, "PmTestLogging", nullptr, WS_VISIBLE, 0, 0, 50, 50, f.client,
                                  HWND_TOP, 1, nullptr, nullptr);
    HWND child = WinCreateWindow(parent, "PmTestLogging", nullptr, WS_VISIBLE, 0, 0, 10, 10, parent, HWND_TOP,
                                 2, nullptr, nullptr);
    // Dropping the creation messages here is what makes the exact count of two below possible.
    g_log.clear();
    WinDestroyWindow(parent);
    // The exact count also rules out a WM_SIZE or a second WM_DESTROY during destruction. It is an
    // ASSERT because the next lines index the log.
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_EQ(g_log[0], (std::pair<HWND, ULONG>{parent, WM_DESTROY}));
    EXPECT_EQ(g_log[1], (std::pair<HWND, ULONG>{child, WM_DESTROY}));
    EXPECT_FALSE(WinIsWindow(Hab(), child));
    EXPECT_FALSE(WinIsWindow(Hab(), parent));
}

TEST_F(WindowsTest, WindowWordsTextsAndIds) {
    Frame f = Make();
    int data = 7;
    EXPECT_TRUE(WinSetWindowPtr(f.client, QWL_USER, &data));
    EXPECT_EQ(WinQueryWindowPtr(f.client, QWL_USER), &data);
    EXPECT_FALSE(WinSetWindowULong(f.client, 8, 1));  // beyond the class's 8 bytes
    EXPECT_EQ(WinQueryWindowUShort(f.client, QWS_ID), FID_CLIENT);
    EXPECT_EQ(WinWindowFromID(f.frame, FID_CLIENT), f.client);
    EXPECT_EQ(WinQueryWindow(f.client, QW_PARENT), f.frame);
    EXPECT_EQ(WinQueryWindow(f.frame, QW_PARENT), HWND_DESKTOP);
    EXPECT_EQ(WinQueryWindow(f.client, QW_OWNER), f.frame);

    EXPECT_TRUE(WinSetWindowText(f.frame, "The Panthel"));
    char buf[64];
    // The result counts characters without the closing zero: "The" is 3, the space 1 and "Panthel"
    // 7, which makes 11.
    EXPECT_EQ(WinQueryWindowText(f.frame, sizeof buf, buf), 11);
    EXPECT_STREQ(buf, "The Panthel");
    EXPECT_EQ(WinQueryWindowTextLength(f.frame), 11);
    // Five bytes hold four characters and the closing zero, so the text is cut after the space and
    // is still terminated.
    char small[5];
    WinQueryWindowText(f.frame, sizeof small, small);
    EXPECT_STREQ(small, "The ");
    EXPECT_EQ(DriverWindowText(f.frame), "The Panthel");

    ULONG style = WinQueryWindowULong(f.client, QWL_STYLE);
    EXPECT_TRUE(style & WS_VISIBLE);
    // The last argument is the mask of bits that may change and the one before it gives their
    // values. Bits outside the mask, such as WS_VISIBLE, must survive, which the comparison with
    // the saved style checks.
    WinSetWindowBits(f.client, QWL_STYLE, 0x0004, 0x0004);
    EXPECT_EQ(WinQueryWindowULong(f.client, QWL_STYLE), style | 0x0004);
}

TEST_F(WindowsTest, FrameSizesItsClientAndReportsSizes) {
    WinRegisterClass(Hab(), "PmTestLogging", LoggingProc, 0, 4);
    ULONG fl = FCF_NOBYTEALIGN | FCF_BORDER;
    Frame main = Make(10, 10, 500, 400);
    HWND client = 0;
    // The pane is created without WS_VISIBLE and without a size of its own. Its client has the
    // logging class, so the sizing below shows up in the log.
    HWND pane = WinCreateStdWindow(main.client, 0, &fl, "PmTestLogging", nullptr, 0, 0, 1, &client);
    ASSERT_NE(client, 0u);
    g_log.clear();
    WinSetWindowPos(pane, HWND_TOP, 5, 6, 200, 100, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    SWP swp = DriverWindowPos(client);
    // A frame inside a window with a border draws it: the client sits inside.
    EXPECT_EQ(swp.x, 1);
    EXPECT_EQ(swp.y, 1);
    // The border takes 1 on each side: 200 - 2 = 198 wide and 100 - 2 = 98 high.
    EXPECT_EQ(swp.cx, 198);
    EXPECT_EQ(swp.cy, 98);
    ASSERT_FALSE(g_log.empty());
    EXPECT_EQ(g_log.back(), (std::pair<HWND, ULONG>{client, WM_SIZE}));
    RECTL r{0, 0, 200, 100};
    // TRUE turns a frame rectangle into its client's: 0,0,200,100 shrinks by 1 on each side to
    // 1,1,199,99.
    WinCalcFrameRect(pane, &r, TRUE);
    EXPECT_EQ(r.xLeft, 1);
    EXPECT_EQ(r.yTop, 99);
    // FALSE goes the other way on the same rectangle, so xRight returns from 199 to 200. The two
    // directions must stay exact inverses.
    WinCalcFrameRect(pane, &r, FALSE);
    EXPECT_EQ(r.xRight, 200);
    // Points map between windows through the desktop.
    POINTL p{0, 0};
    // The client's origin is 1,1 in the pane and the pane stands at 5,6 in main.client, which
    // gives 6,7.
    WinMapWindowPoints(client, main.client, &p, 1);
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 7);
    POINTL d{0, 0};
    WinMapWindowPoints(client, HWND_DESKTOP, &d, 1);
    // Main's position 10,10 is added to the 6,7 from above, giving 16,17. This holds only while
    // the client of a frame from Make starts at the frame's own lower left corner.
    EXPECT_EQ(d.x, 10 + 6);
    EXPECT_EQ(d.y, 10 + 7);
    EXPECT_EQ(DriverWindowPos(main.frame).cx, 500);
}

TEST_F(WindowsTest, TopLevelFrameIsAHostWindowWithItsTitle) {
    Frame f = Make(30, 40, 320, 240);
    WinSetWindowText(f.frame, "Host title");
    EXPECT_TRUE(WinIsWindowShowing(f.frame));
    // Only the frame is shown and hidden in this test; the client's visibility has to follow from
    // its parent's.
    EXPECT_TRUE(DriverIsVisible(f.client));
    SWP swp = DriverWindowPos(f.frame);
    EXPECT_EQ(swp.x, 30);
    EXPECT_EQ(swp.y, 40);
    WinShowWindow(f.frame, FALSE);
    EXPECT_FALSE(DriverIsVisible(f.client));
    WinShowWindow(f.frame, TRUE);
    EXPECT_TRUE(DriverIsVisible(f.client));
}

TEST_F(WindowsTest, PresentationParametersAreInheritedUntilAChildHasItsOwn) {
    Frame f = Make();
    // The child is two levels below the frame, so a font set on the frame has to be found through
    // the client, which has none.
    HWND child = WinCreateWindow(f.client, "PmTestClient", nullptr, WS_VISIBLE, 0, 0, 10, 10, f.client,
                                 HWND_TOP, 3, nullptr, nullptr);
    // The length includes the closing zero: six characters of "8.Helv" and one more make 7.
    // Likewise "10.Courier" below takes 11.
    WinSetPresParam(f.frame, PP_FONTNAMESIZE, 7, const_cast<char*>("8.Helv"));
    LONG index = SYSCLR_ENTRYFIELD;
    WinSetPresParam(f.client, PP_BACKGROUNDCOLORINDEX, sizeof index, &index);
    char font[40] = {0};
    ULONG found = 0;
    EXPECT_GT(WinQueryPresParam(child, PP_FONTNAMESIZE, 0, &found, sizeof font, font, 0), 0u);
    EXPECT_STREQ(font, "8.Helv");
    EXPECT_EQ(found, PP_FONTNAMESIZE);
    // QPF_NOINHERIT limits the search to the child itself, which has no font yet, so the length
    // returned is 0.
    EXPECT_EQ(WinQueryPresParam(child, PP_FONTNAMESIZE, 0, &found, sizeof font, font, QPF_NOINHERIT), 0u);
    WinSetPresParam(child, PP_FONTNAMESIZE, 11, const_cast<char*>("10.Courier"));
    WinQueryPresParam(child, PP_FONTNAMESIZE, 0, &found, sizeof font, font, 0);
    EXPECT_STREQ(font, "10.Courier");
    // A colour index answered as RGB on request; the first id found wins.
    LONG rgb = 0;
    // The value was stored as an index under the second id, on the client. The flag has that index
    // converted, and the 4 bytes returned are one LONG; `found` names the id that matched.
    EXPECT_EQ(WinQueryPresParam(child, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, &found, sizeof rgb, &rgb,
                                QPF_ID2COLORINDEX),
              4u);
    EXPECT_EQ(found, PP_BACKGROUNDCOLORINDEX);
    EXPECT_EQ(rgb, WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0));
}

// Subclass calls through this pointer, so it must hold the previous procedure before a message
// reaches the client.
PFNWP g_old = nullptr;
int g_subclassed = 0;
MRESULT EXPENTRY Subclass(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Counting a single private message keeps other traffic out of the total; whatever arrives is
    // still handed to the old procedure.
    if (msg == WM_USER + 9) ++g_subclassed;
    return g_old(hwnd, msg, mp1, mp2);
}

TEST_F(WindowsTest, SubclassSeesMessagesFirstAndPassesThemOn) {
    Frame f = Make();
    g_old = WinSubclassWindow(f.client, Subclass);
    ASSERT_NE(g_old, nullptr);
    g_subclassed = 0;
    WinSendMsg(f.client, WM_USER + 9, nullptr, nullptr);
    // The sent message is handled before WinSendMsg returns, while the posted one waits in the
    // queue until the loop runs. Together they make the count of 2.
    WinPostMsg(f.client, WM_USER + 9, nullptr, nullptr);
    DriverRunUntilIdle();
    EXPECT_EQ(g_subclassed, 2);
    // Putting the old procedure back must return the one it replaces, here Subclass.
    EXPECT_EQ(WinSubclassWindow(f.client, g_old), Subclass);
}

TEST_F(WindowsTest, ZOrderAndEnumeration) {
    Frame f = Make();
    // Both children cover the same 10 by 10 area, so the hit test below can be decided by their
    // order alone. The one created last at HWND_TOP lies above the other.
    HWND a = WinCreateWindow(f.client, "PmTestClient", nullptr, WS_VISIBLE, 0, 0, 10, 10, f.client, HWND_TOP,
                             1, nullptr, nullptr);
    HWND b = WinCreateWindow(f.client, "PmTestClient", nullptr, WS_VISIBLE, 0, 0, 10, 10, f.client, HWND_TOP,
                             2, nullptr, nullptr);
    EXPECT_EQ(WinQueryWindow(f.client, QW_TOP), b);
    EXPECT_EQ(WinQueryWindow(b, QW_NEXT), a);
    // With SWP_ZORDER alone the four zeros are ignored; if they were applied, the window would
    // have no area left for the point 5,5 to hit.
    WinSetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    EXPECT_EQ(WinQueryWindow(f.client, QW_TOP), a);
    POINTL p{5, 5};
    EXPECT_EQ(WinWindowFromPoint(f.client, &p, TRUE), a);
    std::vector<HWND> seen;
    // The enumeration goes from the top down, so it gives a before b after the move. A null handle
    // ends the loop.
    HENUM e = WinBeginEnumWindows(f.client);
    while (HWND h = WinGetNextWindow(e)) seen.push_back(h);
    WinEndEnumWindows(e);
    EXPECT_EQ(seen, (std::vector<HWND>{a, b}));
    // The search starts at the frame although b is a child of the client, so it has to go deeper
    // than direct children.
    EXPECT_EQ(DriverFindWindow(f.frame, 2), b);
}

TEST_F(WindowsTest, DisabledWindowsGetNoClicks) {
    Frame f = Make();
    // The frame is disabled, not the client that gets clicked: disabling a window must also keep
    // input from the windows inside it.
    WinEnableWindow(f.frame, FALSE);
    EXPECT_FALSE(DriverIsEnabled(f.frame));
    DriverRecordMessages({f.client});
    DriverClick(f.client, 10, 10);
    DriverRunUntilIdle();
    EXPECT_TRUE(DriverMessagesOf(DriverTakeMessages(), f.client, {WM_BUTTON1DOWN}).empty());
    // The same click has to arrive once the frame is enabled, which shows that the empty result
    // above came from disabling and not from a click that missed. The recording started earlier is
    // still running.
    WinEnableWindow(f.frame, TRUE);
    DriverClick(f.client, 10, 10);
    DriverRunUntilIdle();
    EXPECT_FALSE(DriverMessagesOf(DriverTakeMessages(), f.client, {WM_BUTTON1DOWN}).empty());
}

TEST_F(WindowsTest, CloseOfATopLevelFrameReachesTheClientAndEndsTheLoop) {
    Frame f = Make();
    WinPostMsg(f.frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    QMSG q;
    // The guard stops the loop after 99 dispatched messages, so a close that never ends in WM_QUIT
    // fails the test instead of dispatching on and on.
    int guard = 0;
    while (WinGetMsg(Hab(), &q, 0, 0, 0) && ++guard < 100) WinDispatchMsg(Hab(), &q);
    // WinGetMsg returns FALSE for WM_QUIT but still fills in the message, so this tells a real end
    // from a stop by the guard.
    EXPECT_EQ(q.msg, WM_QUIT);
}

TEST_F(WindowsTest, HidingTheActiveWindowGivesTheActivationToItsOwner) {
    Frame main = Make(10, 10, 400, 300);
    Frame other = Make(500, 10, 200, 200);
    Frame dlg = Make(50, 50, 200, 100, FCF_TITLEBAR | FCF_DLGBORDER);
    WinSetOwner(dlg.frame, main.frame);
    // `other` is made active just before the dialog, so going back to the previously active window
    // would give `other`; only following the owner gives `main`.
    WinSetActiveWindow(HWND_DESKTOP, other.frame);
    WinSetActiveWindow(HWND_DESKTOP, dlg.frame);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), dlg.frame);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), dlg.client);
    WinShowWindow(dlg.frame, FALSE);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), main.frame);
    EXPECT_TRUE(WinIsChild(WinQueryFocus(HWND_DESKTOP), main.frame));
    // Activation comes back to where the focus was in a frame.
    WinSetActiveWindow(HWND_DESKTOP, other.frame);
    WinSetActiveWindow(HWND_DESKTOP, main.frame);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), main.client);
}

TEST_F(WindowsTest, SystemValuesAndPointers) {
    EXPECT_GT(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 0);
    EXPECT_GT(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 0);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER), 1);
    EXPECT_GT(WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL), 0);
    for (LONG p : {SPTR_ARROW, SPTR_WAIT, SPTR_SIZEWE, SPTR_ICONWARNING, SPTR_ICONINFORMATION,
                   SPTR_ICONQUESTION, SPTR_FILE, SPTR_MULTFILE}) {
        HPOINTER h = WinQuerySysPointer(HWND_DESKTOP, p, FALSE);
        EXPECT_NE(h, 0u) << p;
        // Asking again without a copy must give the same handle, not a new pointer for each call.
        EXPECT_EQ(h, WinQuerySysPointer(HWND_DESKTOP, p, FALSE)) << p;
    }
    HPOINTER wait = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    WinSetPointer(HWND_DESKTOP, wait);
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), wait);
}

TEST_F(WindowsTest, IconsAreDrawnByUs) {
    Frame f = Make();
    HPS hps = WinGetPS(f.client);
    RECTL all;
    WinQueryWindowRect(f.client, &all);
    // On a white ground, a pixel of another colour can only come from the icon.
    WinFillRect(hps, &all, CLR_WHITE);
    EXPECT_TRUE(
        WinDrawPointer(hps, 10, 10, WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONWARNING, FALSE), DP_NORMAL));
    WinReleasePS(hps);
    int coloured = 0;
    // The loops cover 10 to 41 both ways, 32 by 32 or 1024 pixels. More than 100 must be coloured,
    // while 50,50 outside that square must stay white.
    for (LONG y = 10; y < 42; ++y) {
        for (LONG x = 10; x < 42; ++x) {
            if (DriverPixel(f.client, x, y) != 0xFFFFFF) ++coloured;
        }
    }
    EXPECT_GT(coloured, 100);
    EXPECT_EQ(DriverPixel(f.client, 50, 50), 0xFFFFFF);
}

// Frames inside a client (a two-pane window's panes): the active one among
// the client's children is the one the focus went into last; the desktop's
// active window stays the top-level frame.
TEST_F(WindowsTest, ActiveWindowAmongTheChildrenOfAParent) {
    Frame main = Make(10, 10, 400, 300);
    HWND clients[2] = {0, 0};
    HWND frames[2];
    for (int i = 0; i < 2; ++i) {
        ULONG flags = FCF_NOBYTEALIGN;
        frames[i] = WinCreateStdWindow(main.client, WS_VISIBLE, &flags, "PmTestClient", "", 0, NULLHANDLE, 1,
                                       &clients[i]);
        ASSERT_NE(frames[i], NULLHANDLE);
        // The panes stand side by side: the first covers x from 0 to 199 and the second from 200
        // to 399.
        WinSetWindowPos(frames[i], HWND_TOP, 200 * i, 0, 200, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    }
    // Creating and showing the panes is not enough to make one active, as the focus has not been
    // in either yet.
    EXPECT_EQ(WinQueryActiveWindow(main.client), NULLHANDLE);
    WinSetFocus(HWND_DESKTOP, clients[0]);
    EXPECT_EQ(WinQueryActiveWindow(main.client), frames[0]);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), main.frame);
    WinSetFocus(HWND_DESKTOP, clients[1]);
    EXPECT_EQ(WinQueryActiveWindow(main.client), frames[1]);
    // The focus leaving the client keeps its active child.
    WinSetFocus(HWND_DESKTOP, main.client);
    EXPECT_EQ(WinQueryActiveWindow(main.client), frames[1]);
    // Destroying the active pane leaves none active; the remaining pane does not take its place.
    WinDestroyWindow(frames[1]);
    EXPECT_EQ(WinQueryActiveWindow(main.client), NULLHANDLE);
}

// Drawing through a parent's presentation space covers its children unless
// the parent clips them (WS_CLIPCHILDREN); painting never does.
TEST_F(WindowsTest, AParentsPresentationSpaceCoversChildrenWithoutClipChildren) {
    Frame main = Make(10, 10, 300, 200);
    HWND child = WinCreateWindow(main.client, WC_STATIC, "", WS_VISIBLE | SS_TEXT, 50, 50, 100, 50,
                                 main.client, HWND_TOP, 5, nullptr, nullptr);
    // The child must have painted itself before its pixel is read, as `before` is the reference
    // for the rest of the test.
    DriverRunUntilIdle();
    const LONG before = DriverPixel(child, 20, 20);
    RECTL all{0, 0, 300, 200};
    HPS hps = WinGetPS(main.client);
    WinFillRect(hps, &all, CLR_RED);
    WinReleasePS(hps);
    // The child's point 20,20 is 70,70 in the parent, well inside the filled rectangle.
    EXPECT_EQ(DriverPixel(child, 20, 20), 0xFF0000);
    EXPECT_EQ(DriverPixel(main.client, 10, 10), 0xFF0000);

    // Only the child is invalidated, so it paints its own look over the red again.
    WinInvalidateRect(child, nullptr, FALSE);
    DriverRunUntilIdle();
    EXPECT_EQ(DriverPixel(child, 20, 20), before);
    WinSetWindowBits(main.client, QWL_STYLE, WS_CLIPCHILDREN, WS_CLIPCHILDREN);
    // A new presentation space is taken after the style change, so that it is set up with the
    // children clipped out.
    hps = WinGetPS(main.client);
    WinFillRect(hps, &all, CLR_BLUE);
    WinReleasePS(hps);
    EXPECT_EQ(DriverPixel(child, 20, 20), before);
    EXPECT_EQ(DriverPixel(main.client, 10, 10), 0x0000FF);
}

// What a paint drew goes to the screen whole, also when the procedure
// narrowed its clip while drawing (a heading drawn first, then the text
// clipped below it): the screen is what the host window shows, read back
// from the host.
MRESULT EXPENTRY HeadingThenClippedText(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    RECTL all;
    WinQueryWindowRect(hwnd, &all);
    WinFillRect(hps, &all, CLR_RED);
    RECTL below{0, 0, all.xRight, all.yTop / 2};
    // The second fill is given the whole rectangle again, and only the clip keeps it to the lower
    // half. With a height of 200, y from 0 to 99 turns blue and the rest stays red.
    GpiIntersectClipRectangle(hps, &below);
    WinFillRect(hps, &all, CLR_BLUE);
    WinEndPaint(hps);
    return nullptr;
}

TEST_F(WindowsTest, APaintGoesToTheScreenWholeAlsoWhenItNarrowedItsClip) {
    g_clientBehaviour = HeadingThenClippedText;
    Frame main = Make(10, 10, 300, 200);
    WinInvalidateRect(main.client, nullptr, FALSE);
    DriverRunUntilIdle();
    QWindow* host = BackendQWindow(WndOf(main.frame)->host);
    ASSERT_NE(host, nullptr);
    QImage screen = host->screen()->grabWindow(host->winId()).toImage();
    ASSERT_FALSE(screen.isNull());
    const POINTL o = OriginInTop(WndOf(main.client));
    const SWP c = DriverWindowPos(main.client);
    // Window positions count up from the bottom and image rows down from the top, hence the
    // subtraction from the host's height. With a client of 200 filling a host of 200 at scale 1,
    // this gives row 10, and the line below gives row 190.
    const int top = screen.height() / host->height() * (host->height() - (o.y + c.cy - 10));
    const int bottom = screen.height() / host->height() * (host->height() - (o.y + 10));
    const int x = screen.width() / host->width() * (o.x + c.cx / 2);
    // The mask drops the alpha byte, leaving the colour to compare.
    EXPECT_EQ(screen.pixel(x, top) & 0xFFFFFF, 0xFF0000u) << "the part drawn before the clip";
    EXPECT_EQ(screen.pixel(x, bottom) & 0xFFFFFF, 0x0000FFu);
}

// A Shift or Ctrl key held down reaches the mouse messages (their KC_*
// flags) and WinGetKeyState until it is released.
std::vector<USHORT> g_clickFlags;
MRESULT EXPENTRY ClickFlags(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The upper half of mp2 holds the key flags of a mouse message; the lower half is the hit-test
    // result.
    if (msg == WM_BUTTON1DOWN) g_clickFlags.push_back(SHORT2FROMMP(mp2));
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowsTest, HeldModifierKeysReachMouseMessages) {
    g_clientBehaviour = ClickFlags;
    g_clickFlags.clear();
    Frame main = Make(10, 10, 300, 200);
    WinSetFocus(HWND_DESKTOP, main.client);
    struct Case {
        const char* key;
        USHORT flag;
        LONG vk;
    };
    for (const Case& c : {Case{"Shift", KC_SHIFT, VK_SHIFT}, Case{"Ctrl", KC_CTRL, VK_CTRL}}) {
        SCOPED_TRACE(c.key);
        g_clickFlags.clear();
        ASSERT_TRUE(DriverKeyDown(c.key));
        // The queue is emptied after each key event, so that the key's state has settled before
        // the click that depends on it.
        DriverRunUntilIdle();
        // The 0x8000 bit says that the key is down; the low bit is the toggle state and is not
        // looked at.
        EXPECT_TRUE(WinGetKeyState(HWND_DESKTOP, c.vk) & 0x8000);
        DriverClick(main.client, 30, 30);
        DriverRunUntilIdle();
        ASSERT_TRUE(DriverKeyUp(c.key));
        DriverRunUntilIdle();
        EXPECT_FALSE(WinGetKeyState(HWND_DESKTOP, c.vk) & 0x8000);
        DriverClick(main.client, 30, 30);
        DriverRunUntilIdle();
        // One click came with the key held and one after its release, so entry 0 must have the
        // flag and entry 1 must not.
        ASSERT_EQ(g_clickFlags.size(), 2u);
        EXPECT_TRUE(g_clickFlags[0] & c.flag);
        EXPECT_FALSE(g_clickFlags[1] & c.flag);
    }
}

}  // namespace
}  // namespace pm_test
