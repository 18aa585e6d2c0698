// The standard font dialog with the program's template 300: the classic
// families and sizes offered, the sample following the choice, the family
// and point size returned on OK and left alone on Cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

#include "launch/modal_script.h"
#include "pm/pm.h"
#include "resources/resources.h"
#include "stddlg/stddlg.h"
#include "testing/driver.h"

using panthel_test::ModalScript;

namespace {

class FontDialog : public ::testing::Test {
protected:
    void SetUp() override {
        hab = WinInitialize(0);
        WinCreateMsgQueue(hab, 0);
        RegisterProgramResources();
        std::strcpy(family, "Helv");
        dialog = {};
        dialog.cbSize = sizeof dialog;
        dialog.fl = FNTS_CENTER | FNTS_CUSTOM | FNTS_HELPBUTTON | FNTS_BITMAPONLY;
        dialog.usDlgId = DLG_FONT;
        dialog.pszFamilyname = family;
        dialog.usFamilyBufLen = sizeof family;
        dialog.fxPointSize = MAKEFIXED(8, 0);
        dialog.clrFore = SYSCLR_WINDOWTEXT;
        dialog.clrBack = SYSCLR_DIALOGBACKGROUND;
    }

    static std::vector<std::string> Rows(HWND dlg, USHORT id) {
        std::vector<std::string> rows;
        LONG n = LONGFROMMR(WinSendDlgItemMsg(dlg, id, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
        for (LONG i = 0; i < n; ++i) {
            char text[64] = "";
            WinSendDlgItemMsg(dlg, id, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), sizeof text),
                              MPFROMP(text));
            rows.emplace_back(text);
        }
        return rows;
    }
    static void Choose(HWND dlg, USHORT id, const std::string& text) {
        std::vector<std::string> rows = Rows(dlg, id);
        auto it = std::find(rows.begin(), rows.end(), text);
        ASSERT_NE(it, rows.end()) << text;
        WinSendDlgItemMsg(dlg, id, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(it - rows.begin())),
                          MPFROMSHORT(TRUE));
    }
    static std::string SampleFont(HWND dlg) {
        char font[64] = "";
        WinQueryPresParam(WinWindowFromID(dlg, DID_SAMPLE), PP_FONTNAMESIZE, 0, nullptr, sizeof font, font,
                          QPF_NOINHERIT);
        return font;
    }
    static bool Contains(const std::vector<std::string>& rows, const std::vector<std::string>& wanted) {
        for (const auto& w : wanted)
            if (std::find(rows.begin(), rows.end(), w) == rows.end()) return false;
        return true;
    }

    HAB hab = NULLHANDLE;
    char family[50] = "";
    FONTDLG dialog{};
};

TEST_F(FontDialog, ReturnsTheFamilyAndPointSizeChosen) {
    std::vector<std::string> names, sizes;
    std::string startFamily, startSize, startSample, liveSample, title;
    bool help = false;
    ModalScript script;
    script.Then(DLG_FONT, [&](HWND dlg) {
        char text[32] = "";
        WinQueryWindowText(dlg, sizeof text, text);
        title = text;
        names = Rows(dlg, DID_NAME);
        sizes = Rows(dlg, DID_SIZE);
        startFamily = ModalScript::Text(dlg, DID_NAME);
        startSize = ModalScript::Text(dlg, DID_SIZE);
        startSample = SampleFont(dlg);
        help = WinIsWindowVisible(WinWindowFromID(dlg, DID_HELP_BUTTON));
        Choose(dlg, DID_NAME, "Courier");
        Choose(dlg, DID_SIZE, "10");
        liveSample = SampleFont(dlg);
        ModalScript::Press(dlg, DID_OK);
    });
    ASSERT_NE(WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, &dialog), NULLHANDLE);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(title, "Font");
    EXPECT_TRUE(Contains(names, {"Helv", "Courier", "System Proportional", "System VIO", "Tms Rmn"}));
    EXPECT_TRUE(Contains(sizes, {"8", "9", "10", "11", "12", "14", "18"}));
    EXPECT_GT(sizes.size(), 7u);
    EXPECT_EQ(startFamily, "Helv");
    EXPECT_EQ(startSize, "8");
    EXPECT_EQ(startSample, "8.Helv");
    EXPECT_EQ(liveSample, "10.Courier");
    EXPECT_TRUE(help);
    EXPECT_EQ(dialog.lReturn, DID_OK);
    EXPECT_STREQ(family, "Courier");
    EXPECT_EQ(dialog.pszFamilyname, family);
    EXPECT_EQ(dialog.fxPointSize, MAKEFIXED(10, 0));
    EXPECT_EQ(dialog.sNominalPointSize, 100);
    EXPECT_STREQ(dialog.fAttrs.szFacename, "Courier");
}

// The Name and Size lists drop down over the Sample box; once closed,
// nothing of them is left there: the dialog shows what it showed before.
TEST_F(FontDialog, AClosedListLeavesNothingOverTheSample) {
    struct Look {
        std::vector<LONG> pixels;
        bool listUp = false;
    };
    // The pixels of the dialog below the boxes (where their lists drop).
    auto lookOf = [](HWND dlg, USHORT box) {
        Look look;
        SWP sample = DriverWindowPos(WinWindowFromID(dlg, DID_SAMPLE_GROUPBOX));
        for (LONG y = sample.y; y < sample.y + sample.cy; ++y)
            for (LONG x = sample.x; x < sample.x + sample.cx; ++x)
                look.pixels.push_back(DriverPixel(dlg, x, y));
        look.listUp = DriverIsVisible(WinWindowFromID(WinWindowFromID(dlg, box), CBID_LIST));
        return look;
    };
    std::vector<std::string> faults;
    Look before;
    ModalScript script;
    for (USHORT box : {DID_NAME, DID_SIZE}) {
        for (const char* closeKey : {"Esc", "Enter"}) {
            const std::string what =
                std::string(box == DID_NAME ? "Name" : "Size") + " closed by " + closeKey;
            script.Then(DLG_FONT, [&, box](HWND dlg) {
                before = lookOf(dlg, box);
                WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, box));
                DriverKey("Alt+Down");
            });
            script.Then(DLG_FONT, [&, box, closeKey, what](HWND dlg) {
                if (!lookOf(dlg, box).listUp) faults.push_back(what + ": the list did not drop");
                DriverKey(closeKey);
            });
            script.Then(DLG_FONT, [&, box, what](HWND dlg) {
                Look after = lookOf(dlg, box);
                if (after.listUp) faults.push_back(what + ": the list is still up");
                if (after.pixels != before.pixels) faults.push_back(what + ": pieces of the list are left");
            });
        }
    }
    // And the Sample box's own frame is there, over the dialog's background.
    script.Then(DLG_FONT, [&](HWND dlg) {
        SWP box = DriverWindowPos(WinWindowFromID(dlg, DID_SAMPLE_GROUPBOX));
        const LONG y = box.y + box.cy / 2;
        if (DriverPixel(dlg, box.x, y) == DriverPixel(dlg, box.x + 3, y))
            faults.push_back("the Sample box has no frame");
        ModalScript::Press(dlg, DID_CANCEL);
    });
    ASSERT_NE(WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, &dialog), NULLHANDLE);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST_F(FontDialog, TypedSizesAndCancel) {
    ModalScript script;
    std::string typedSample;
    script
        .Then(DLG_FONT,
              [&](HWND dlg) {
                  // A size that is no number keeps the dialog open.
                  WinSetDlgItemText(dlg, DID_SIZE, "big");
                  WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
                  WinSetDlgItemText(dlg, DID_SIZE, "13");
                  typedSample = SampleFont(dlg);
                  ModalScript::Press(dlg, DID_OK);
              })
        .Then(DLG_FONT, [&](HWND dlg) {
            Choose(dlg, DID_NAME, "Tms Rmn");
            WinSetDlgItemText(dlg, DID_SIZE, "24");
            ModalScript::Press(dlg, DID_CANCEL);
        });
    ASSERT_NE(WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, &dialog), NULLHANDLE);
    EXPECT_EQ(dialog.lReturn, DID_OK);
    EXPECT_EQ(dialog.fxPointSize, MAKEFIXED(13, 0));
    EXPECT_STREQ(family, "Helv");
    EXPECT_EQ(typedSample, "13.Helv");
    ASSERT_NE(WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, &dialog), NULLHANDLE);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(dialog.lReturn, DID_CANCEL);
    EXPECT_EQ(dialog.fxPointSize, MAKEFIXED(13, 0));
    EXPECT_STREQ(family, "Helv");
}

// Every test runs under the font configuration of the test set-up, which
// lists only the fonts setup installs: what else the machine has changes
// no metric and no list a test sees.
TEST_F(FontDialog, TestsSeeOnlyTheFontsSetupInstalls) {
    static CHAR host[512][32];
    const ULONG n = PlatformHostFontFamilies(host, 512);
    std::vector<std::string> families(host, host + n);
    // (The host's generic names come with any set of fonts.)
    EXPECT_EQ(families, (std::vector<std::string>{"Liberation Mono", "Liberation Sans", "Liberation Serif",
                                                  "Monospace", "Sans Serif", "Serif"}));
}

// A desktop's worth of host families: names before, among and after the
// classic ones in the alphabet, one a classic name spelt otherwise.
ULONG ManyFamilies(CHAR (*families)[32], ULONG max) {
    std::vector<std::string> names;
    for (int i = 0; i < 499; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%c%c Family %03d", 'A' + i % 26, 'a' + i / 26, i);
        names.emplace_back(name);
    }
    names.emplace_back("HELV");
    std::sort(names.begin(), names.end());
    ULONG n = 0;
    for (const std::string& name : names) {
        if (n >= max) break;
        std::snprintf(families[n++], 32, "%s", name.c_str());
    }
    return n;
}

// With hundreds of host families every one is offered, the classic ones
// stay, and the caller's family is selected: one of the classic ones, one
// of the host's, and one no list holds (kept as the caller gave it).
TEST_F(FontDialog, ManyHostFamiliesKeepTheClassicOnesAndTheCallersChoice) {
    PlatformSetHostFamilySource(ManyFamilies);
    dialog.fl = FNTS_CENTER;
    struct {
        const char* caller;
        const char* selected;
    } cases[] = {
        {"tms rmn", "Tms Rmn"}, {"Qc Family 068", "Qc Family 068"}, {"Not Installed", "Not Installed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caller);
        std::strcpy(family, c.caller);
        std::vector<std::string> rows;
        std::string chosen;
        ModalScript script;
        script.Then(DID_FONT_DIALOG, [&](HWND dlg) {
            rows = Rows(dlg, DID_NAME);
            chosen = ModalScript::Text(dlg, DID_NAME);
            ModalScript::Press(dlg, DID_OK);
        });
        ASSERT_NE(WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, &dialog), NULLHANDLE);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(chosen, c.selected);
        EXPECT_STREQ(family, c.selected);
        const bool extra = std::string(c.caller) == "Not Installed";
        EXPECT_EQ(rows.size(), 499u + 9u + (extra ? 1u : 0u));  // "HELV" is Helv
        for (const char* classic : {"Courier", "Helv", "System Monospaced", "System Proportional",
                                    "System VIO", "Tms Rmn", "Courier New", "Helvetica", "Times New Roman"})
            EXPECT_NE(std::find(rows.begin(), rows.end(), classic), rows.end()) << classic;
        EXPECT_NE(std::find(rows.begin(), rows.end(), "Aa Family 000"), rows.end());
        EXPECT_NE(std::find(rows.begin(), rows.end(), "Et Family 498"), rows.end());
        EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) {
            return strcasecmp(a.c_str(), b.c_str()) < 0;
        }));
    }
    // A short list keeps every classic family and fills the rest with the
    // host's.
    CHAR few[12][32];
    ASSERT_EQ(PlatformFontFamilies(0, few, 12), 12u);
    std::vector<std::string> fewRows(few, few + 12);
    for (const char* classic : {"Courier", "Helv", "Tms Rmn", "Times New Roman"})
        EXPECT_NE(std::find(fewRows.begin(), fewRows.end(), classic), fewRows.end()) << classic;
    PlatformSetHostFamilySource(nullptr);
}

// The caller's procedure runs first and hands the rest to the default one.
ULONG seenInit;
MRESULT EXPENTRY CallerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG) {
        auto* fd = static_cast<FONTDLG*>(WinQueryWindowPtr(hwnd, QWL_USER));
        seenInit = fd ? fd->ulUser : 0;
        LONG background = SYSCLR_DIALOGBACKGROUND;
        WinSetPresParam(hwnd, PP_BACKGROUNDCOLORINDEX, sizeof background, &background);
    }
    return WinDefFontDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(FontDialog, OwnLayoutCallersProcedureAndFamilies) {
    dialog.fl = FNTS_CENTER;
    dialog.pfnDlgProc = CallerProc;
    dialog.ulUser = 77;
    std::strcpy(family, "tms rmn");  // families are matched without regard to case
    std::string chosen;
    bool help = true;
    ModalScript script;
    script.Then(DID_FONT_DIALOG, [&](HWND dlg) {
        chosen = ModalScript::Text(dlg, DID_NAME);
        help = WinIsWindowVisible(WinWindowFromID(dlg, DID_HELP_BUTTON));
        ModalScript::Press(dlg, DID_OK);
    });
    ASSERT_NE(WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, &dialog), NULLHANDLE);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(seenInit, 77u);
    EXPECT_EQ(chosen, "Tms Rmn");
    EXPECT_FALSE(help);
    EXPECT_STREQ(family, "Tms Rmn");

    CHAR bitmap[32][32], all[32][32];
    ULONG nBitmap = PlatformFontFamilies(FNTS_BITMAPONLY, bitmap, 32);
    ULONG nAll = PlatformFontFamilies(0, all, 32);
    EXPECT_GE(nBitmap, 5u);
    EXPECT_GT(nAll, nBitmap);
    EXPECT_EQ(PlatformFontFamilies(0, all, 2), 2u);

    // Without FNTS_BITMAPONLY the host's own families are offered too.
    static CHAR host[512][32], offered[600][32];
    const ULONG nHost = PlatformHostFontFamilies(host, 512);
    ASSERT_GT(nHost, 0u);
    const ULONG nOffered = PlatformFontFamilies(0, offered, 600);
    auto offers = [&](const char* name) {
        for (ULONG i = 0; i < nOffered; ++i)
            if (std::strcmp(offered[i], name) == 0) return true;
        return false;
    };
    EXPECT_TRUE(offers(host[0])) << host[0];
    EXPECT_TRUE(offers(host[nHost - 1])) << host[nHost - 1];
    EXPECT_TRUE(offers("Helv"));

    FONTDLG missing{};
    missing.cbSize = sizeof missing;
    missing.fl = FNTS_CUSTOM;
    missing.usDlgId = 4242;
    EXPECT_EQ(WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, &missing), NULLHANDLE);
    EXPECT_EQ(missing.lSRC, FNTS_ERR_DIALOG_LOAD_ERROR);
}

}  // namespace
