// Menus and accelerator tables: item attributes found in submenus,
// choosing by mnemonic, disabled items, F10, an accelerator that wins over
// the focus window, and a frame's menu replaced at run time.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "controls/controls_fixture.h"
#include "backend/backend.h"
#include "pm/pm_internal.h"
#include "pm/resource.h"
#include "testing/driver.h"

namespace {

constexpr USHORT kMenuId = 61;
constexpr USHORT kOtherMenuId = 62;

constexpr MTITEM kFileItems[] = {
    {201, "~View\tF3"},
    {203, "~Copy...\tF5"},
    {0, nullptr, MIS_SEPARATOR},
    {205, "~Delete\tF8", MIS_TEXT, MIA_DISABLED},
    {213, "E~xit"},
};
constexpr MENUTEMPLATE kFileMenu = {0, kFileItems, std::size(kFileItems)};
constexpr MTITEM kSortItems[] = {{104, "Sort by ~Name", MIS_TEXT, MIA_CHECKED}, {105, "Sort by ~Ext"}};
constexpr MENUTEMPLATE kSortMenu = {0, kSortItems, std::size(kSortItems)};
constexpr MTITEM kLeftItems[] = {{102, "~File List"}, {150, "~Sort", MIS_SUBMENU, 0, &kSortMenu}};
constexpr MENUTEMPLATE kLeftMenu = {0, kLeftItems, std::size(kLeftItems)};
constexpr MTITEM kBar[] = {{100, "~Left", MIS_SUBMENU, 0, &kLeftMenu},
                           {200, "~File", MIS_SUBMENU, 0, &kFileMenu}};
constexpr MENUTEMPLATE kMenu = {kMenuId, kBar, std::size(kBar)};

constexpr MTITEM kOtherBar[] = {{700, "~View", MIS_SUBMENU, 0, &kSortMenu}};
constexpr MENUTEMPLATE kOtherMenu = {kOtherMenuId, kOtherBar, std::size(kOtherBar)};

constexpr ACCEL kKeys[] = {
    {AF_VIRTUALKEY, VK_F5, 203},
    {AF_VIRTUALKEY | AF_SHIFT, VK_F5, 206},
    {AF_VIRTUALKEY, VK_F8, 205},
    {AF_CHAR | AF_CONTROL, 'r', 214},
};
constexpr ACCELTABLE kAccel = {kMenuId, kKeys, std::size(kKeys)};

const RESOURCEENTRY kResources[] = {
    {RT_MENU, kMenuId, &kMenu}, {RT_MENU, kOtherMenuId, &kOtherMenu}, {RT_ACCELTABLE, kMenuId, &kAccel}};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctltest::Hab();
        PlatformRegisterResources(kResources, std::size(kResources));
        win = std::make_unique<ctltest::Window>(
            500, 350, FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_ACCELTABLE, kMenuId);
        menu = WinWindowFromID(win->frame(), FID_MENU);
        ASSERT_NE(menu, NULLHANDLE);
        // a child of the client with the focus, which records the keys it gets
        field = WinCreateWindow(win->client(), WC_ENTRYFIELD, "", WS_VISIBLE | ES_MARGIN, 10, 10, 200, 22,
                                win->client(), HWND_TOP, 300, nullptr, nullptr);
        WinSetFocus(HWND_DESKTOP, field);
        win->clear();
    }
    void TearDown() override { win.reset(); }
    USHORT Attr(USHORT id, USHORT mask) {
        return SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(mask)));
    }
    std::vector<USHORT> Commands() {
        std::vector<USHORT> ids;
        for (const ctltest::Event& e : win->only(WM_COMMAND)) ids.push_back(e.id);
        return ids;
    }
    std::unique_ptr<ctltest::Window> win;
    HWND menu = NULLHANDLE;
    HWND field = NULLHANDLE;
};

TEST_F(MenuTest, ItemAttributesAreFoundInSubmenus) {
    EXPECT_EQ(Attr(104, MIA_CHECKED), MIA_CHECKED);
    EXPECT_EQ(Attr(205, MIA_DISABLED), MIA_DISABLED);
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(104, TRUE), MPFROM2SHORT(MIA_CHECKED, 0));
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(105, TRUE), MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED));
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(205, TRUE), MPFROM2SHORT(MIA_DISABLED, 0));
    EXPECT_EQ(Attr(104, MIA_CHECKED), 0);
    EXPECT_EQ(Attr(105, MIA_CHECKED | MIA_DISABLED), MIA_CHECKED);
    EXPECT_EQ(Attr(205, MIA_DISABLED), 0);
    // without the submenu search only the bar's own items answer
    EXPECT_EQ(
        SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(105, FALSE), MPFROMSHORT(MIA_CHECKED))),
        0);
    // an id the menu does not hold changes nothing
    EXPECT_FALSE(
        WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(999, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED)));
    char text[32];
    WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(203, sizeof text), MPFROMP(text));
    EXPECT_STREQ(text, "~Copy...\tF5");
}

TEST_F(MenuTest, AltAndMnemonicsChooseAnItemButNotADisabledOne) {
    ctltest::PostChar(field, 'f', KC_ALT);
    ctltest::RunQueue();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), menu);  // the menu works now
    ctltest::PostChar(menu, 'c');
    ctltest::RunQueue();
    EXPECT_EQ(Commands(), (std::vector<USHORT>{203}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), field);  // and gave the focus back
    win->clear();
    ctltest::PostChar(field, 'f', KC_ALT);
    ctltest::RunQueue();
    ctltest::PostChar(menu, 'd');  // disabled
    ctltest::RunQueue();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), menu);
    ctltest::PostVirtualKey(menu, VK_ESC);  // closes the pull-down
    ctltest::RunQueue();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), menu);
    ctltest::PostVirtualKey(menu, VK_ESC);  // leaves the menu bar
    ctltest::RunQueue();
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), field);
}

TEST_F(MenuTest, KeyboardWalksTheBarAndItsPulldowns) {
    ctltest::PostVirtualKey(field, VK_F10);
    ctltest::RunQueue();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), menu);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYSELITEMID, MPVOID, MPVOID)), 100);
    // Right to File, Down opens it on View, Down to Copy, Enter
    for (USHORT vk : {VK_RIGHT, VK_DOWN, VK_DOWN, VK_NEWLINE}) ctltest::PostVirtualKey(menu, vk);
    ctltest::RunQueue();
    EXPECT_EQ(Commands(), (std::vector<USHORT>{203}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), field);
}

TEST_F(MenuTest, TheMouseOpensAPulldownAndChoosesFromIt) {
    RECTL bar{};
    WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(200, FALSE), MPFROMP(&bar));
    ctltest::Click(menu, (bar.xLeft + bar.xRight) / 2, (bar.yBottom + bar.yTop) / 2);
    MENUITEM mi{};
    WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(200, FALSE), MPFROMP(&mi));
    ASSERT_NE(mi.hwndSubMenu, NULLHANDLE);
    EXPECT_TRUE(WinIsWindowVisible(mi.hwndSubMenu));
    ctltest::RunQueue();
    WND* w = WndOf(win->frame());
    if (w && w->host) {
        EXPECT_TRUE(BackendSavePng(w->host, ctltest::ArtefactDir() + "/controls_menu.png"));
    }
    // a click on a disabled item does nothing, a click on Copy chooses it
    for (USHORT id : {USHORT(205), USHORT(203)}) {
        RECTL r{};
        WinSendMsg(mi.hwndSubMenu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
        POINTL p{(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2};
        WinMapWindowPoints(mi.hwndSubMenu, menu, &p, 1);
        ctltest::MouseMove(menu, p.x, p.y);
        ctltest::Click(menu, p.x, p.y);
    }
    ctltest::RunQueue();
    EXPECT_EQ(Commands(), (std::vector<USHORT>{203}));
    EXPECT_FALSE(WinIsWindowVisible(mi.hwndSubMenu));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), field);
}

TEST_F(MenuTest, AnAcceleratorWinsOverTheFocusWindow) {
    ctltest::PostVirtualKey(field, VK_F5);
    ctltest::PostVirtualKey(field, VK_F5, KC_SHIFT);
    ctltest::PostChar(field, 'r', KC_CTRL);
    ctltest::PostChar(field, 'R', KC_CTRL | KC_SHIFT);
    ctltest::RunQueue();
    EXPECT_EQ(Commands(), (std::vector<USHORT>{203, 206, 214, 214}));
    char text[8];
    WinQueryWindowText(field, sizeof text, text);
    EXPECT_STREQ(text, "");  // the field never saw the keys
    // the command of a disabled menu item is not given
    win->clear();
    ctltest::PostVirtualKey(field, VK_F8);
    ctltest::RunQueue();
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuTest, AFramesMenuIsReplacedAtRunTime) {
    WinDestroyWindow(menu);
    HWND other = WinLoadMenu(win->frame(), NULLHANDLE, kOtherMenuId);
    ASSERT_NE(other, NULLHANDLE);
    WinSendMsg(win->frame(), WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID);
    EXPECT_EQ(WinWindowFromID(win->frame(), FID_MENU), other);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(other, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), MPVOID)), 700);
    EXPECT_EQ(
        SHORT1FROMMR(WinSendMsg(other, MM_QUERYITEMATTR, MPFROM2SHORT(104, TRUE), MPFROMSHORT(MIA_CHECKED))),
        MIA_CHECKED);
    // the client lies below the new bar
    SWP bar{}, client{};
    WinQueryWindowPos(other, &bar);
    WinQueryWindowPos(win->client(), &client);
    EXPECT_GT(bar.cy, 0);
    EXPECT_LE(client.y + client.cy, bar.y);
}

// A new font on the bar (its own, or the frame's that it takes on) has the
// frame lay out again: the bar grows to hold its text and the client lies
// below it; the old font back, the bar is as high as before.
TEST_F(MenuTest, TheBarFollowsItsFontAndTheClientMovesBelowIt) {
    auto textHeight = [&] {
        FONTMETRICS fm{};
        HPS hps = WinGetPS(menu);
        GpiQueryFontMetrics(hps, sizeof fm, &fm);
        WinReleasePS(hps);
        return fm.lMaxAscender + fm.lMaxDescender;
    };
    auto expectClientBelowBar = [&] {
        SWP bar{}, client{};
        WinQueryWindowPos(menu, &bar);
        WinQueryWindowPos(win->client(), &client);
        EXPECT_EQ(client.y + client.cy, bar.y);
        RECTL item{};
        WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(200, FALSE), MPFROMP(&item));
        EXPECT_GE(item.yTop - item.yBottom, textHeight()) << "the item cannot hold its text";
        EXPECT_GE(item.yBottom, 0);
        EXPECT_LE(item.yTop, bar.cy);
        return bar.cy;
    };
    const LONG small = textHeight();
    const LONG before = expectClientBelowBar();
    EXPECT_GE(before, small);

    for (HWND target : {menu, win->frame()}) {
        SCOPED_TRACE(target == menu ? "the bar's own font" : "the frame's font");
        const char big[] = "24.Helv";
        ASSERT_TRUE(WinSetPresParam(target, PP_FONTNAMESIZE, sizeof big, const_cast<char*>(big)));
        ctltest::RunQueue();
        ASSERT_GT(textHeight(), small);
        const LONG grown = expectClientBelowBar();
        EXPECT_GE(grown, textHeight());
        EXPECT_GE(grown - before, textHeight() - small);
        ASSERT_TRUE(WinRemovePresParam(target, PP_FONTNAMESIZE));
        ctltest::RunQueue();
        EXPECT_EQ(expectClientBelowBar(), before);
    }
}

}  // namespace

// An item under the menu's cursor is drawn in the highlight; a disabled
// one too keeps its text readable there (in a colour of its own, not the
// highlight's).
TEST_F(MenuTest, ADisabledItemUnderTheCursorStaysReadable) {
    // F10, Right to File, Down opens it on View, Down to Copy, Down to the
    // disabled Delete.
    ctltest::PostVirtualKey(field, VK_F10);
    for (USHORT vk : {VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN}) ctltest::PostVirtualKey(menu, vk);
    ctltest::RunQueue();
    MENUITEM mi{};
    WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(200, FALSE), MPFROMP(&mi));
    ASSERT_NE(mi.hwndSubMenu, NULLHANDLE);
    ASSERT_TRUE(WinIsWindowVisible(mi.hwndSubMenu));
    ASSERT_EQ(SHORT1FROMMR(WinSendMsg(mi.hwndSubMenu, MM_QUERYSELITEMID, MPVOID, MPVOID)), 205);
    // The colours in the item's rectangle: the highlight and the text's.
    auto inkOf = [&](USHORT id) {
        RECTL r{};
        WinSendMsg(mi.hwndSubMenu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
        const LONG background = DriverPixel(mi.hwndSubMenu, r.xLeft + 1, r.yBottom + 1);
        LONG ink = 0;
        for (LONG y = r.yBottom; y < r.yTop; ++y)
            for (LONG x = r.xLeft; x < r.xRight; ++x) ink += DriverPixel(mi.hwndSubMenu, x, y) != background;
        return ink;
    };
    EXPECT_GT(inkOf(205), 20) << "the disabled item's text vanished in the highlight";
    // Off the cursor it is drawn as before, readable on the menu's colour.
    ctltest::PostVirtualKey(menu, VK_UP);
    ctltest::RunQueue();
    EXPECT_GT(inkOf(205), 20);
    ctltest::PostVirtualKey(menu, VK_ESC);
    ctltest::PostVirtualKey(menu, VK_ESC);
    ctltest::RunQueue();
}
