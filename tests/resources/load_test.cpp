// The resources as the window system loads them: every dialog template
// becomes a dialog with all its controls, every menu a menu with its items,
// every accelerator table a table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "os2.h"
#include "pm/dlg_template.h"
#include "pm/menu_template.h"
#include "pm/resource.h"
#include "resources/resources.h"
#include "testing/driver.h"

namespace {

const ULONG kDialogIds[] = {100,  500,  600,  700,  9070, 9000, 9010, 7400, 9040, 1300, 6000, 6010,
                            6020, 6030, 6040, 6050, 6100, 6200, 6300, 8100, 9030, 7000, 300,  1100,
                            8000, 8050, 400,  8300, 8060, 9060, 9400, 800,  1000, 256,  1200};

// Where the pictures of the dialogs are kept for people to look at.
std::filesystem::path ArtefactDir() {
    const char* build = std::getenv("PANTHEL_BUILD_DIR");
#ifdef RESOURCES_TEST_BUILD_DIR
    if (!build) build = RESOURCES_TEST_BUILD_DIR;
#endif
    std::filesystem::path dir = std::filesystem::path(build ? build : ".") / "artefacts" / "dialogs";
    std::filesystem::create_directories(dir);
    return dir;
}

// Sample contents for the fields the program fills, so that the pictures
// show the layout as a user sees it.
void FillSamples(HWND dlg, const DLGTEMPLATE* t) {
    for (size_t i = 0; i < t->cItems; ++i) {
        const DLGTITEM& it = t->aItems[i];
        if (it.id == IDC_STATIC || (it.pszText && *it.pszText)) continue;
        const char* sample = nullptr;
        if (std::strcmp(it.pszClass, WC_MLE) == 0)
            sample = "The disk is not in the drive or the drive is not ready.";
        else if (std::strcmp(it.pszClass, WC_STATIC) == 0 || std::strcmp(it.pszClass, WC_ENTRYFIELD) == 0)
            sample = "C:\\WORK\\REPORTS\\1993";
        if (sample) WinSetWindowText(WinWindowFromID(dlg, it.id), sample);
    }
}

class Loading : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProgramResources();
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
    }
    void TearDown() override {
        if (hmq) WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }
    HAB hab = 0;
    HMQ hmq = 0;
};

TEST_F(Loading, EveryDialogLoadsWithAllItsControls) {
    for (ULONG id : kDialogIds) {
        SCOPED_TRACE("dialog " + std::to_string(id));
        auto* t = static_cast<const DLGTEMPLATE*>(PlatformFindResource(RT_DIALOG, id));
        ASSERT_NE(t, nullptr);
        HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, 0, id, nullptr);
        ASSERT_NE(dlg, NULLHANDLE);
        char title[128] = "";
        WinQueryWindowText(dlg, sizeof title, title);
        EXPECT_STREQ(title, t->pszTitle ? t->pszTitle : "");
        RECTL frame{};
        WinQueryWindowRect(dlg, &frame);
        for (size_t i = 0; i < t->cItems; ++i) {
            const DLGTITEM& it = t->aItems[i];
            if (it.id == IDC_STATIC) continue;
            HWND h = WinWindowFromID(dlg, it.id);
            ASSERT_NE(h, NULLHANDLE) << "control " << it.id << " was not made";
            char text[256] = "";
            WinQueryWindowText(h, sizeof text, text);
            if (it.pszText && std::strcmp(it.pszClass, WC_COMBOBOX) != 0) {
                EXPECT_STREQ(text, it.pszText) << "control " << it.id;
            }
            EXPECT_EQ(WinIsWindowVisible(h) != FALSE, !(it.fsItem & DIF_HIDDEN)) << "control " << it.id;
            // Inside the dialog's window.
            SWP swp{};
            WinQueryWindowPos(h, &swp);
            EXPECT_GE(swp.x, 0) << "control " << it.id;
            EXPECT_GE(swp.y, 0) << "control " << it.id;
            EXPECT_LE(swp.x + swp.cx, frame.xRight) << "control " << it.id;
            EXPECT_LE(swp.y + swp.cy, frame.yTop) << "control " << it.id;
        }
        FillSamples(dlg, t);
        ASSERT_TRUE(DriverRunUntilIdle(60000)) << "dialog " << id << " never went idle";
        std::filesystem::path shot = ArtefactDir() / ("dialog_" + std::to_string(id) + ".png");
        EXPECT_TRUE(DriverScreenshot(dlg, shot.string()));
        EXPECT_TRUE(std::filesystem::exists(shot) && std::filesystem::file_size(shot) > 0) << shot;
        WinDestroyWindow(dlg);
    }
}

// The texts fit their controls in the font the dialog really has: the text
// box of every label, check box, radio button and push button is narrower
// than the control (with room for a check box's box, a button's border).
TEST_F(Loading, TextsFitTheirControlsInTheDialogFont) {
    for (ULONG id : kDialogIds) {
        auto* t = static_cast<const DLGTEMPLATE*>(PlatformFindResource(RT_DIALOG, id));
        ASSERT_NE(t, nullptr);
        HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, 0, id, nullptr);
        ASSERT_NE(dlg, NULLHANDLE);
        // Children in template order: the first child with each id, or by
        // position for the unnamed labels.
        HWND child = WinQueryWindow(dlg, QW_TOP);
        std::vector<HWND> children;
        for (; child; child = WinQueryWindow(child, QW_NEXT)) children.push_back(child);
        int measured = 0;
        for (HWND h : children) {
            char cls[32] = "", text[256] = "";
            WinQueryClassName(h, sizeof cls, cls);
            WinQueryWindowText(h, sizeof text, text);
            bool button = std::strcmp(cls, WC_BUTTON) == 0, label = std::strcmp(cls, WC_STATIC) == 0;
            if (!(button || label) || !*text || text[0] == '#') continue;
            ULONG style = WinQueryWindowULong(h, QWL_STYLE);
            if (label && (style & DT_WORDBREAK)) continue;
            std::string shown;
            for (const char* p = text; *p; ++p)
                if (*p != '~') shown += *p;
            HPS hps = WinGetPS(h);
            POINTL box[TXTBOX_COUNT];
            GpiQueryTextBox(hps, static_cast<LONG>(shown.size()), shown.c_str(), TXTBOX_COUNT, box);
            FONTMETRICS fm{};
            GpiQueryFontMetrics(hps, sizeof fm, &fm);
            WinReleasePS(hps);
            LONG need = box[TXTBOX_CONCAT].x;
            ULONG kind = style & BS_PRIMARYSTYLES;
            if (button) need += kind == BS_PUSHBUTTON ? 6 : fm.lMaxAscender + fm.lMaxDescender + 4;
            SWP swp{};
            WinQueryWindowPos(h, &swp);
            ++measured;
            EXPECT_GT(box[TXTBOX_CONCAT].x, 0) << "dialog " << id << ": " << text;
            EXPECT_LE(need, swp.cx) << "dialog " << id << ": \"" << text << "\" needs " << need
                                    << " pixels of " << swp.cx;
        }
        WinDestroyWindow(dlg);
    }
}

TEST_F(Loading, MenusLoadWithTheirItemsAndTables) {
    struct Probe {
        ULONG menu;
        USHORT item;
        const char* text;
    };
    const Probe probes[] = {
        {MENU_PANTHEL, 111, "~Change Drive\tAlt+F1"},  {MENU_PANTHEL, 601, "~About..."},
        {MENU_PANTHEL, 521, "Drive ~Info..."},         {MENU_SORVANE, 205, "~Delete\tDel"},
        {MENU_SORVANE, 812, "Drive ~Info...\tCtrl+L"}, {MENU_SORVANE, 601, "~About"},
        {MENU_VIEWER, 1002, "Find ~Next\tShift+F7"},   {MENU_VIEWER, 402, "~Font..."},
    };
    for (const Probe& p : probes) {
        HWND menu = WinLoadMenu(HWND_OBJECT, 0, p.menu);
        ASSERT_NE(menu, NULLHANDLE) << "menu " << p.menu;
        char text[128] = "";
        WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(p.item, sizeof text), MPFROMP(text));
        EXPECT_STREQ(text, p.text) << "menu " << p.menu << " item " << p.item;
        EXPECT_TRUE(WinSendMsg(menu, MM_ISITEMVALID, MPFROM2SHORT(p.item, TRUE), MPVOID))
            << "menu " << p.menu << " item " << p.item;
        WinDestroyWindow(menu);
    }
    for (ULONG id : {ACCEL_PANTHEL, ACCEL_SORVANE, ACCEL_VIEWER}) {
        HACCEL a = WinLoadAccelTable(hab, 0, id);
        EXPECT_NE(a, NULLHANDLE) << "table " << id;
        if (a) WinDestroyAccelTable(a);
    }
}

}  // namespace
