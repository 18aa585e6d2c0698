// The help manager: the library markup, the help table lookup, instances
// created from a library on a drive, the index, panels and F1.
#include <gtest/gtest.h>

#include <string>

#include <cstdlib>

#include "dos/dos_host.h"
#include "help/help.h"
#include "help/help_library.h"
#include "pm/dlg_template.h"
#include "pm/resource.h"
#include "testing/driver.h"
#include "support/temp_drives.h"

using panthel_test::TempDir;

namespace {

constexpr char kLibrary[] =
    ":h1 res=100.First panel\n"
    ":p.Some text\nacross lines.\n"
    ":p.See :link res=200.the second:elink. panel.\n"
    "\n"
    ":h1 res=200.Second panel\n"
    ":p.Only: a colon.\n"
    ":h1 res=bad.Skipped\n"
    ":p.Never seen.\n"
    ":h1 res=300.Third\n";

const HELPSUBTABLE_ENTRY kMainSub[] = {{101, 100}, {102, 200}, {0, 0}};
const HELPSUBTABLE_ENTRY kDlgSub[] = {{1, 300}, {0, 0}};
const HELPSUBTABLE_ENTRY kFieldsSub[] = {{1, 200}, {61, 100}, {0, 0}};
const HELPTABLE kTable[] = {{1, kMainSub, 100}, {50, kDlgSub, 300}, {60, kFieldsSub, 200}, {0, nullptr, 0}};

// A dialog with two entry fields and a Help button that keeps the focus
// where it is.
const DLGTITEM kFieldItems[] = {
    {WC_ENTRYFIELD, "", 61, 10, 40, 80, 10, 0, DIF_TABSTOP},
    {WC_ENTRYFIELD, "", 62, 10, 25, 80, 10, 0, DIF_TABSTOP},
    {WC_BUTTON, "Help", 63, 10, 5, 40, 14, BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS, DIF_TABSTOP},
};
const DLGTEMPLATE kFieldDialog = {60, "Fields", 10, 10, 120, 60, kFieldItems, 3};

}  // namespace

TEST(HelpLibrary, ParsesPanelsParagraphsAndLinks) {
    help::Library lib;
    ASSERT_TRUE(help::ParseLibrary(kLibrary, lib));
    ASSERT_EQ(lib.panels.size(), 3u);
    const help::Panel& first = lib.panels.at(100);
    EXPECT_EQ(first.title, "First panel");
    ASSERT_EQ(first.paragraphs.size(), 2u);
    ASSERT_EQ(first.paragraphs[0].size(), 1u);
    EXPECT_EQ(first.paragraphs[0][0].text, "Some text across lines. ");
    const auto& p2 = first.paragraphs[1];
    ASSERT_EQ(p2.size(), 3u);
    EXPECT_EQ(p2[0].text, "See ");
    EXPECT_EQ(p2[1].text, "the second");
    EXPECT_EQ(p2[1].link, 200);
    EXPECT_EQ(p2[2].text, " panel. ");
    EXPECT_EQ(lib.panels.at(200).paragraphs.at(0).at(0).text, "Only: a colon. ");
    EXPECT_TRUE(lib.panels.at(300).paragraphs.empty());
    EXPECT_FALSE(help::ParseLibrary("no panels here", lib));
}

TEST(HelpLibrary, TheProgramsLibraryParses) {
    const char* build = getenv("PANTHEL_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    help::Library lib;
    ASSERT_TRUE(help::LoadLibraryFile(std::string(build) + "/dwpm.hlp", lib));
    EXPECT_TRUE(lib.panels.count(25000));
    for (auto& [id, panel] : lib.panels) EXPECT_FALSE(panel.title.empty()) << id;
}

TEST(HelpTable, ItemPanelThenExtendedPanel) {
    struct Case {
        USHORT window, item, panel;
    } cases[] = {
        {1, 101, 100}, {1, 102, 200}, {1, 999, 100}, {50, 1, 300}, {50, 7, 300}, {77, 1, 0},
    };
    for (auto c : cases)
        EXPECT_EQ(help::PanelForItem(kTable, c.window, c.item), c.panel) << c.window << "/" << c.item;
    EXPECT_EQ(help::PanelForItem(nullptr, 1, 1), 0);
}

class HelpInstance : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("PANTHEL_DRIVES", ("C=" + drive.path()).c_str(), 1);
        DosHostReset();
        drive.write("prog/test.hlp", kLibrary);
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        static const RESOURCEENTRY res[] = {{RT_HELPTABLE, 4242, kTable}};
        PlatformRegisterResources(res, 1);
    }
    void TearDown() override {
        if (hmq) WinDestroyMsgQueue(hmq);
    }
    HWND Create(const char* library, ULONG* rc) {
        HELPINIT hi{};
        hi.cb = sizeof hi;
        hi.phtHelpTable = PHELPTABLEFROMID(4242);
        hi.pszHelpWindowTitle = const_cast<PSZ>("Help for Test");
        hi.pszHelpLibraryName = const_cast<PSZ>(library);
        HWND h = WinCreateHelpInstance(hab, &hi);
        *rc = hi.ulReturnCode;
        return h;
    }
    TempDir drive;
    HAB hab = 0;
    HMQ hmq = 0;
};

TEST_F(HelpInstance, MissingLibraryGivesNoInstance) {
    ULONG rc = 0;
    EXPECT_EQ(Create("\"C:\\PROG\\NONE.HLP\"", &rc), NULLHANDLE);
    EXPECT_NE(rc, 0u);
}

TEST_F(HelpInstance, IndexPanelsAndF1) {
    ULONG rc = 1;
    HWND h = Create("\"C:\\PROG\\TEST.HLP\"", &rc);
    ASSERT_NE(h, NULLHANDLE);
    EXPECT_EQ(rc, 0u);
    help::InstanceState st;
    ASSERT_TRUE(help::QueryInstance(h, st));
    EXPECT_EQ(st.shownPanel, 0xFFFF);
    EXPECT_EQ(st.library->panels.size(), 3u);

    WinSendMsg(h, HM_HELP_INDEX, nullptr, nullptr);
    ASSERT_TRUE(help::QueryInstance(h, st));
    EXPECT_EQ(st.shownPanel, 0);
    ASSERT_NE(st.helpFrame, NULLHANDLE);
    EXPECT_TRUE(WinIsWindowVisible(st.helpFrame));

    WinSendMsg(h, HM_DISPLAY_HELP, MPFROMSHORT(200), MPFROMLONG(HM_RESOURCEID));
    ASSERT_TRUE(help::QueryInstance(h, st));
    EXPECT_EQ(st.shownPanel, 200);

    // Both parameters 0: help on using help, a panel of the help manager's
    // own that no library holds and the index does not list.
    WinSendMsg(h, HM_DISPLAY_HELP, MPVOID, MPVOID);
    ASSERT_TRUE(help::QueryInstance(h, st));
    EXPECT_NE(st.shownPanel, 0);
    EXPECT_EQ(st.library->panels.count(st.shownPanel), 0u);
    char title[128] = "";
    WinQueryWindowText(st.helpFrame, sizeof title, title);
    EXPECT_NE(std::string(title).find("Using Help"), std::string::npos) << title;
    EXPECT_EQ(st.library->panels.size(), 3u);

    // F1 on an item of a frame with id 1 associated with the instance.
    ULONG fcf = FCF_TITLEBAR;
    HWND client = NULLHANDLE;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, nullptr, "App", 0, NULLHANDLE, 1, &client);
    ASSERT_NE(frame, NULLHANDLE);
    WinSetWindowUShort(frame, QWS_ID, 1);
    HWND item = WinCreateWindow(frame, WC_FRAME, "", 0, 0, 0, 10, 10, frame, HWND_TOP, 101, nullptr, nullptr);
    ASSERT_TRUE(WinAssociateHelpInstance(h, frame));
    EXPECT_EQ(WinQueryHelpInstance(item), h);
    EXPECT_TRUE(help::ShowHelpForFocus(item));
    ASSERT_TRUE(help::QueryInstance(h, st));
    EXPECT_EQ(st.shownPanel, 100);

    EXPECT_TRUE(WinDestroyHelpInstance(h));
    EXPECT_FALSE(help::QueryInstance(h, st));
    WinDestroyWindow(frame);
}

TEST_F(HelpInstance, F1AndTheHelpButtonInADialog) {
    ULONG rc = 1;
    HWND h = Create("\"C:\\PROG\\TEST.HLP\"", &rc);
    ASSERT_NE(h, NULLHANDLE);
    ULONG fcf = FCF_TITLEBAR;
    HWND client = NULLHANDLE;
    HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, nullptr, "App", 0, NULLHANDLE, 1, &client);
    ASSERT_TRUE(WinAssociateHelpInstance(h, frame));
    HWND dlg = WinCreateDlg(HWND_DESKTOP, frame, WinDefDlgProc, &kFieldDialog, nullptr);
    ASSERT_NE(dlg, NULLHANDLE);
    WinShowWindow(dlg, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, dlg);
    DriverRunUntilIdle();
    help::InstanceState st;

    // F1 on field 61: the subtable's panel for that item.
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, 61));
    ASSERT_TRUE(DriverKey("F1"));
    DriverRunUntilIdle();
    ASSERT_TRUE(help::QueryInstance(h, st));
    EXPECT_EQ(st.shownPanel, 100);

    // The Help button with the focus on field 62 (not in the subtable): the
    // dialog's extended help panel.
    WinSendMsg(h, HM_DISMISS_WINDOW, nullptr, nullptr);
    WinSetActiveWindow(HWND_DESKTOP, dlg);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, 62));
    WinSendDlgItemMsg(dlg, 63, BM_CLICK, MPFROMSHORT(FALSE), nullptr);
    DriverRunUntilIdle();
    ASSERT_TRUE(help::QueryInstance(h, st));
    EXPECT_EQ(st.shownPanel, 200);

    WinDestroyWindow(dlg);
    WinDestroyHelpInstance(h);
    WinDestroyWindow(frame);
}

namespace {

// A library of sixty panels (an index far longer than the window) whose
// first panel holds one link of three words and nothing else.
std::string LongLibrary() {
    std::string lib = ":h1 res=100.\n:p.:link res=101.aa bb cc:elink.\n";
    for (int id = 101; id < 160; ++id)
        lib += ":h1 res=" + std::to_string(id) + ".Topic " + std::to_string(id) + "\n:p.Text.\n";
    return lib;
}

// The help window's scroll bar (the client's only child).
HWND ScrollBarOf(HWND client) {
    HENUM e = WinBeginEnumWindows(client);
    HWND sb = WinGetNextWindow(e);
    WinEndEnumWindows(e);
    return sb;
}

LONG Pos(HWND sb) {
    return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(sb, SBM_QUERYPOS, MPVOID, MPVOID)));
}
LONG Last(HWND sb) {
    return static_cast<SHORT>(SHORT2FROMMR(WinSendMsg(sb, SBM_QUERYRANGE, MPVOID, MPVOID)));
}

}  // namespace

// The index is longer than the window: its scroll bar, the viewer's keys
// and the wheel reach all of it, and Tab brings the link it selects into
// view.
TEST_F(HelpInstance, TheIndexScrollsByScrollBarKeysAndWheel) {
    drive.write("prog/long.hlp", LongLibrary());
    ULONG rc = 1;
    HWND h = Create("\"C:\\PROG\\LONG.HLP\"", &rc);
    ASSERT_NE(h, NULLHANDLE);
    WinSendMsg(h, HM_HELP_INDEX, nullptr, nullptr);
    DriverRunUntilIdle();
    help::InstanceState st;
    ASSERT_TRUE(help::QueryInstance(h, st));
    HWND client = WinWindowFromID(st.helpFrame, FID_CLIENT);
    ASSERT_EQ(DriverFocus(), client);
    HWND sb = ScrollBarOf(client);
    ASSERT_NE(sb, NULLHANDLE);
    ASSERT_TRUE(DriverIsVisible(sb));
    EXPECT_TRUE(DriverIsEnabled(sb));
    const LONG last = Last(sb);
    ASSERT_GT(last, 20);  // sixty entries with blank lines between, in a window of a few dozen lines
    EXPECT_EQ(Pos(sb), 0);

    // A page is what the window shows: two pages down and one up come back
    // to the first page down.
    ASSERT_TRUE(DriverKey("PageDown"));
    DriverRunUntilIdle();
    const LONG page = Pos(sb);
    EXPECT_GT(page, 5);
    struct Step {
        const char* key;
        LONG pos;
    };
    const Step steps[] = {
        {"PageDown", std::min(last, 2 * page)},
        {"PageUp", std::min(last, 2 * page) - page},
        {"Down", std::min(last, 2 * page) - page + 1},
        {"Up", std::min(last, 2 * page) - page},
        {"End", last},
        {"PageDown", last},
        {"Home", 0},
        {"Up", 0},
        {"Ctrl+PageDown", last},
        {"Ctrl+PageUp", 0},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(DriverKey(s.key));
        DriverRunUntilIdle();
        EXPECT_EQ(Pos(sb), s.pos) << s.key;
    }
    // The wheel: three lines a notch; the scroll bar's own arrow: one.
    SWP swp = DriverWindowPos(client);
    ASSERT_TRUE(DriverWheel(client, swp.cx / 3, swp.cy / 2, -2));
    DriverRunUntilIdle();
    EXPECT_EQ(Pos(sb), 6);
    SWP bar = DriverWindowPos(sb);
    ASSERT_TRUE(DriverClick(sb, bar.cx / 2, 2));
    DriverRunUntilIdle();
    EXPECT_EQ(Pos(sb), 7);
    // Shift+Tab from nothing selected goes to the last link, at the end.
    ASSERT_TRUE(DriverKey("Home"));
    ASSERT_TRUE(DriverKey("Shift+Tab"));
    DriverRunUntilIdle();
    EXPECT_EQ(Pos(sb), last);
    // Tab goes round to the first link (the index's third line: the
    // untitled panel's entry holds no link), scrolled to the top.
    ASSERT_TRUE(DriverKey("Tab"));
    DriverRunUntilIdle();
    EXPECT_EQ(Pos(sb), 2);
    WinDestroyHelpInstance(h);
}

// A link of several words is underlined in one stroke from its first
// letter to its last, the blanks between the words included.
TEST_F(HelpInstance, ALinkIsUnderlinedAsOneStroke) {
    drive.write("prog/long.hlp", LongLibrary());
    ULONG rc = 1;
    HWND h = Create("\"C:\\PROG\\LONG.HLP\"", &rc);
    ASSERT_NE(h, NULLHANDLE);
    WinSendMsg(h, HM_DISPLAY_HELP, MPFROMSHORT(100), MPFROMLONG(HM_RESOURCEID));
    DriverRunUntilIdle();
    help::InstanceState st;
    ASSERT_TRUE(help::QueryInstance(h, st));
    HWND client = WinWindowFromID(st.helpFrame, FID_CLIENT);
    const SWP swp = DriverWindowPos(client);
    const LONG width = swp.cx - WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    const LONG background = DriverPixel(client, width - 2, 2);
    // The panel has no title and one link: the lowest row that holds ink
    // is the underline (the words have no descenders).
    LONG row = -1, left = width, right = -1;  // the ink's extent over the whole link
    for (LONG y = 0; y < swp.cy; ++y) {
        for (LONG x = 0; x < width; ++x) {
            if (DriverPixel(client, x, y) == background) continue;
            if (row < 0) row = y;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    ASSERT_GE(row, 0) << "nothing drawn";
    LONG gaps = 0, inkLeft = width, inkRight = -1;
    for (LONG x = 0; x < width; ++x) {
        if (DriverPixel(client, x, row) == background) continue;
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x);
    }
    for (LONG x = inkLeft; x <= inkRight; ++x) gaps += DriverPixel(client, x, row) == background ? 1 : 0;
    EXPECT_EQ(gaps, 0) << "the underline at " << row << " is broken";
    // It runs under the whole link (the letters may overhang it by a pixel).
    EXPECT_LE(inkLeft, left + 1);
    EXPECT_GE(inkRight, right - 1);
    EXPECT_GT(inkRight - inkLeft, 20);
    WinDestroyHelpInstance(h);
}
