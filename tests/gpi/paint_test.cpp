// Painting read back from the backing image: fills, borders, lines,
// bitmaps through masks (also stretched), text placement, font metrics and
// the text decoding.
#include <cstring>

#include "gpi/gpi.h"
#include "gpi/gpi_internal.h"
#include "pm/pm_fixture.h"
#include "pm/resource.h"

namespace pm_test {
namespace {

using PaintTest = PmTest;

// Paints with the given function on the next WM_PAINT of the client.
void (*g_painter)(HPS hps, HWND hwnd) = nullptr;
MRESULT EXPENTRY PaintingClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        HPS hps = WinBeginPaint(hwnd, 0, nullptr);
        RECTL all;
        WinQueryWindowRect(hwnd, &all);
        WinFillRect(hps, &all, CLR_WHITE);
        if (g_painter) g_painter(hps, hwnd);
        WinEndPaint(hps);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void PaintWith(HWND client, void (*fn)(HPS, HWND)) {
    g_painter = fn;
    g_clientBehaviour = PaintingClient;
    WinInvalidateRect(client, nullptr, FALSE);
    DriverRunUntilIdle();
}

TEST_F(PaintTest, FilledRectangleCoversExactlyItsPixels) {
    Frame f = Make();
    PaintWith(f.client, [](HPS hps, HWND) {
        RECTL r{10, 20, 30, 25};
        WinFillRect(hps, &r, CLR_RED);
    });
    EXPECT_EQ(DriverPixel(f.client, 10, 20), 0xFF0000);
    EXPECT_EQ(DriverPixel(f.client, 29, 24), 0xFF0000);
    EXPECT_EQ(DriverPixel(f.client, 30, 24), 0xFFFFFF);  // xRight and yTop are outside
    EXPECT_EQ(DriverPixel(f.client, 29, 25), 0xFFFFFF);
    EXPECT_EQ(DriverPixel(f.client, 9, 20), 0xFFFFFF);
    EXPECT_EQ(DriverPixel(f.client, 10, 19), 0xFFFFFF);
}

TEST_F(PaintTest, SystemColoursComeFromTheFixedPalette) {
    Frame f = Make();
    PaintWith(f.client, [](HPS hps, HWND) {
        RECTL r{0, 0, 10, 10};
        WinFillRect(hps, &r, SYSCLR_ENTRYFIELD);
        RECTL s{10, 0, 20, 10};
        WinFillRect(hps, &s, SYSCLR_DIALOGBACKGROUND);
    });
    EXPECT_EQ(DriverPixel(f.client, 5, 5), WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0));
    EXPECT_EQ(DriverPixel(f.client, 5, 5), 0xFFFFFF);
    EXPECT_EQ(DriverPixel(f.client, 15, 5), WinQuerySysColor(HWND_DESKTOP, SYSCLR_DIALOGBACKGROUND, 0));
}

TEST_F(PaintTest, BorderPaintsTheEdgesAndLeavesTheInside) {
    Frame f = Make();
    PaintWith(f.client, [](HPS hps, HWND) {
        RECTL r{10, 10, 50, 40};
        WinDrawBorder(hps, &r, 3, 3, CLR_BLACK, CLR_WHITE, DB_STANDARD);
    });
    for (LONG x : {10, 12, 47, 49}) EXPECT_EQ(DriverPixel(f.client, x, 25), 0x000000) << x;
    for (LONG y : {10, 12, 37, 39}) EXPECT_EQ(DriverPixel(f.client, 30, y), 0x000000) << y;
    EXPECT_EQ(DriverPixel(f.client, 13, 25), 0xFFFFFF);
    EXPECT_EQ(DriverPixel(f.client, 30, 13), 0xFFFFFF);
    EXPECT_EQ(DriverPixel(f.client, 50, 25), 0xFFFFFF);
}

TEST_F(PaintTest, PatInvertBorderTwiceRestoresThePixels) {
    Frame f = Make();
    PaintWith(f.client, [](HPS hps, HWND) {
        RECTL r{10, 10, 50, 40};
        WinFillRect(hps, &r, CLR_BLUE);
        WinDrawBorder(hps, &r, 1, 1, CLR_BLACK, 0, DB_PATINVERT);
    });
    EXPECT_EQ(DriverPixel(f.client, 10, 20), 0xFFFF00);  // blue inverted
    EXPECT_EQ(DriverPixel(f.client, 20, 20), 0x0000FF);
    PaintWith(f.client, [](HPS hps, HWND) {
        RECTL r{10, 10, 50, 40};
        WinFillRect(hps, &r, CLR_BLUE);
        WinDrawBorder(hps, &r, 1, 1, CLR_BLACK, 0, DB_PATINVERT);
        WinDrawBorder(hps, &r, 1, 1, CLR_BLACK, 0, DB_PATINVERT);
    });
    EXPECT_EQ(DriverPixel(f.client, 10, 20), 0x0000FF);
}

TEST_F(PaintTest, LinesIncludeBothEndsInTheCurrentColour) {
    Frame f = Make();
    PaintWith(f.client, [](HPS hps, HWND) {
        GpiSetColor(hps, CLR_DARKGREEN);
        POINTL a{5, 5}, b{5, 15}, c{25, 15};
        GpiMove(hps, &a);
        GpiLine(hps, &b);
        GpiLine(hps, &c);
    });
    EXPECT_EQ(DriverPixel(f.client, 5, 5), 0x008000);
    EXPECT_EQ(DriverPixel(f.client, 5, 15), 0x008000);
    EXPECT_EQ(DriverPixel(f.client, 25, 15), 0x008000);
    EXPECT_EQ(DriverPixel(f.client, 26, 15), 0xFFFFFF);
    EXPECT_EQ(DriverPixel(f.client, 5, 16), 0xFFFFFF);
}

// A 4 x 2 picture and its mask: the mask is black where the picture shows
// and white where the background stays; the picture is black where the
// background stays (the PM way of a transparent bitmap).
constexpr ULONG W = 0xFFFFFFFF, K = 0xFF000000, R = 0xFFFF0000, G = 0xFF00FF00;
constexpr ULONG kMaskPixels[] = {K, K, W, W,   // top row
                                 K, K, W, W};  // bottom row
constexpr ULONG kImagePixels[] = {R, G, K, K,  //
                                  G, R, K, K};
constexpr BITMAPRES kMask{4, 2, kMaskPixels};
constexpr BITMAPRES kImage{4, 2, kImagePixels};
constexpr RESOURCEENTRY kBitmaps[] = {{RT_BITMAP, 9001, &kMask}, {RT_BITMAP, 9002, &kImage}};

TEST_F(PaintTest, BitmapThroughItsMaskKeepsTheBackground) {
    PlatformRegisterResources(kBitmaps, 2);
    Frame f = Make();
    PaintWith(f.client, [](HPS hps, HWND) {
        RECTL bg{0, 0, 40, 40};
        WinFillRect(hps, &bg, CLR_BLUE);
        HBITMAP mask = GpiLoadBitmap(hps, 0, 9001, 0, 0);
        HBITMAP image = GpiLoadBitmap(hps, 0, 9002, 0, 0);
        // Unstretched at 10,10; stretched twice as large at 20,20.
        POINTL one[4] = {{10, 10}, {13, 11}, {0, 0}, {4, 2}};
        GpiWCBitBlt(hps, mask, 4, one, ROP_SRCAND, BBO_IGNORE);
        GpiWCBitBlt(hps, image, 4, one, ROP_SRCINVERT, BBO_IGNORE);
        POINTL two[4] = {{20, 20}, {27, 23}, {0, 0}, {4, 2}};
        GpiWCBitBlt(hps, mask, 4, two, ROP_SRCAND, BBO_IGNORE);
        GpiWCBitBlt(hps, image, 4, two, ROP_SRCINVERT, BBO_IGNORE);
        GpiDeleteBitmap(mask);
        GpiDeleteBitmap(image);
    });
    // Bottom row of the bitmap at y 10: green, red; then the background.
    EXPECT_EQ(DriverPixel(f.client, 10, 10), 0x00FF00);
    EXPECT_EQ(DriverPixel(f.client, 11, 10), 0xFF0000);
    EXPECT_EQ(DriverPixel(f.client, 12, 10), 0x0000FF);
    EXPECT_EQ(DriverPixel(f.client, 10, 11), 0xFF0000);
    EXPECT_EQ(DriverPixel(f.client, 14, 10), 0x0000FF);
    // Stretched: each source pixel covers 2 x 2.
    EXPECT_EQ(DriverPixel(f.client, 20, 20), 0x00FF00);
    EXPECT_EQ(DriverPixel(f.client, 21, 21), 0x00FF00);
    EXPECT_EQ(DriverPixel(f.client, 22, 20), 0xFF0000);
    EXPECT_EQ(DriverPixel(f.client, 20, 22), 0xFF0000);
    EXPECT_EQ(DriverPixel(f.client, 24, 20), 0x0000FF);
    PlatformClearResources();
}

TEST_F(PaintTest, SourceCopyReplacesAndMissingBitmapIsRefused) {
    PlatformRegisterResources(kBitmaps, 2);
    Frame f = Make();
    PaintWith(f.client, [](HPS hps, HWND) {
        HBITMAP image = GpiLoadBitmap(hps, 0, 9002, 0, 0);
        POINTL p[4] = {{0, 0}, {3, 1}, {0, 0}, {4, 2}};
        GpiWCBitBlt(hps, image, 4, p, ROP_SRCCOPY, BBO_IGNORE);
        EXPECT_EQ(GpiLoadBitmap(hps, 0, 4242, 0, 0), 0u);
    });
    EXPECT_EQ(DriverPixel(f.client, 2, 0), 0x000000);
    EXPECT_EQ(DriverPixel(f.client, 0, 1), 0xFF0000);
    PlatformClearResources();
}

TEST_F(PaintTest, ChildWindowsAreCutOutOfTheirParentsPainting) {
    Frame f = Make();
    HWND child = WinCreateWindow(f.client, "PmTestClient", nullptr, WS_VISIBLE, 10, 10, 20, 20, f.client,
                                 HWND_TOP, 5, nullptr, nullptr);
    DriverRunUntilIdle();
    PaintWith(f.client, [](HPS hps, HWND hwnd) {
        RECTL all;
        WinQueryWindowRect(hwnd, &all);
        WinFillRect(hps, &all, CLR_RED);
    });
    EXPECT_EQ(DriverPixel(f.client, 5, 5), 0xFF0000);
    EXPECT_EQ(DriverPixel(child, 5, 5), 0xFFFFFF);
}

TEST_F(PaintTest, TextIsDrawnInsideItsRectangleWhereTheFlagsPlaceIt) {
    Frame f = Make();
    WinSetPresParam(f.client, PP_FONTNAMESIZE, 8, const_cast<char*>("10.Helv"));
    struct PLACE {
        ULONG fl;
        bool left, center, right, top, bottom;
    };
    static const PLACE places[] = {
        {DT_LEFT | DT_TOP, true, false, false, true, false},
        {DT_CENTER | DT_VCENTER, false, true, false, false, false},
        {DT_RIGHT | DT_BOTTOM, false, false, true, false, true},
    };
    for (const PLACE& p : places) {
        static ULONG fl;
        fl = p.fl;
        PaintWith(f.client, [](HPS hps, HWND) {
            RECTL r{20, 20, 220, 120};
            WinDrawText(hps, -1, "MMMM", &r, CLR_BLACK, CLR_WHITE, fl);
        });
        // Where the dark pixels are.
        LONG minX = 1000, maxX = -1, minY = 1000, maxY = -1;
        for (LONG y = 0; y < 150; ++y) {
            for (LONG x = 0; x < 250; ++x) {
                LONG px = DriverPixel(f.client, x, y);
                if (px >= 0 && (px & 0xFF) < 0x80) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        }
        ASSERT_GE(maxX, 0) << "no text drawn, flags " << p.fl;
        EXPECT_GE(minX, 20);
        EXPECT_LT(maxX, 220);
        EXPECT_GE(minY, 20);
        EXPECT_LT(maxY, 120);
        if (p.left) {
            EXPECT_LT(minX, 24);
        }
        if (p.right) {
            EXPECT_GT(maxX, 214);
        }
        if (p.center) {
            EXPECT_NEAR((minX + maxX) / 2, 120, 4);
        }
        if (p.top) {
            EXPECT_GT(maxY, 112);
        }
        if (p.bottom) {
            EXPECT_LT(minY, 26);
        }
        if (p.center) {
            EXPECT_NEAR((minY + maxY) / 2, 70, 6);
        }
    }
}

TEST_F(PaintTest, QueryExtentMeasuresWithoutDrawingAndMnemonicsTakeNoRoom) {
    Frame f = Make();
    HPS hps = WinGetPS(f.client);
    RECTL plain{0, 0, 500, 100}, marked{0, 0, 500, 100};
    WinDrawText(hps, -1, "Copy", &plain, 0, 0, DT_QUERYEXTENT);
    WinDrawText(hps, -1, "~Copy", &marked, 0, 0, DT_QUERYEXTENT | DT_MNEMONIC);
    EXPECT_GT(plain.xRight - plain.xLeft, 0);
    EXPECT_EQ(plain.xRight - plain.xLeft, marked.xRight - marked.xLeft);
    WinReleasePS(hps);
}

TEST_F(PaintTest, WordBreakAnswersHowMuchFitOnTheLine) {
    Frame f = Make();
    HPS hps = WinGetPS(f.client);
    const char* text = "one two three four five six seven eight";
    RECTL wide{0, 0, 2000, 50}, narrow{0, 0, 60, 50};
    EXPECT_EQ(WinDrawText(hps, -1, text, &wide, 0, 0, DT_WORDBREAK | DT_QUERYEXTENT),
              static_cast<LONG>(std::strlen(text)));
    LONG n = WinDrawText(hps, -1, text, &narrow, 0, 0, DT_WORDBREAK | DT_QUERYEXTENT);
    EXPECT_GT(n, 0);
    EXPECT_LT(n, static_cast<LONG>(std::strlen(text)));
    EXPECT_TRUE(text[n - 1] == ' ' || text[n] == ' ');
    WinReleasePS(hps);
}

TEST(Fonts, MetricsAreStableAndFitTheSize) {
    pm_test::Hab();
    struct {
        const char* font;
        bool fixed;
    } fonts[] = {{"8.Helv", false},       {"10.Helv", false},   {"10.Courier", true},
                 {"12.System VIO", true}, {"9.Tms Rmn", false}, {"8.Helvetica", false}};
    LONG lastHelv = 0;
    for (const auto& c : fonts) {
        FONTMETRICS a{}, b{};
        GpiMetricsOfFont(c.font, &a);
        GpiMetricsOfFont(c.font, &b);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << c.font;
        EXPECT_GT(a.lMaxAscender, 0) << c.font;
        EXPECT_GE(a.lMaxDescender, 0) << c.font;
        EXPECT_GT(a.lAveCharWidth, 0) << c.font;
        EXPECT_GE(a.lMaxCharInc, a.lAveCharWidth) << c.font;
        EXPECT_EQ((a.fsType & FM_TYPE_FIXED) != 0, c.fixed) << c.font;
        // Points at 96 dots per inch: the line is about 4/3 of the size in pixels or more.
        const int points = std::atoi(c.font);
        EXPECT_GE(a.lMaxAscender + a.lMaxDescender, points * 96 / 72) << c.font;
        EXPECT_LE(a.lMaxAscender + a.lMaxDescender, points * 96 / 72 * 2) << c.font;
        if (std::strstr(c.font, "Helv") && std::strstr(c.font, "Helvetica") == nullptr) {
            EXPECT_GT(a.lMaxAscender + a.lMaxDescender, lastHelv);
            lastHelv = a.lMaxAscender + a.lMaxDescender;
        }
    }
    FONTMETRICS helv{}, helvetica{};
    GpiMetricsOfFont("8.Helv", &helv);
    GpiMetricsOfFont("8.Helvetica", &helvetica);
    EXPECT_EQ(helv.lAveCharWidth, helvetica.lAveCharWidth);
}

TEST_F(PaintTest, PresentationSpaceTakesTheInheritedFont) {
    Frame f = Make();
    WinSetPresParam(f.frame, PP_FONTNAMESIZE, 11, const_cast<char*>("10.Courier"));
    HPS hps = WinGetPS(f.client);
    FONTMETRICS fm{}, want{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    GpiMetricsOfFont("10.Courier", &want);
    EXPECT_EQ(fm.lAveCharWidth, want.lAveCharWidth);
    EXPECT_TRUE(fm.fsType & FM_TYPE_FIXED);
    // Character positions: a monospaced font moves by the same step.
    POINTL pos[4];
    GpiQueryCharStringPos(hps, 0, 3, "abc", nullptr, pos);
    EXPECT_EQ(pos[1].x - pos[0].x, pos[3].x - pos[2].x);
    POINTL box[TXTBOX_COUNT];
    GpiQueryTextBox(hps, 3, "abc", TXTBOX_COUNT, box);
    EXPECT_EQ(box[TXTBOX_TOPRIGHT].x, pos[3].x - pos[0].x);
    EXPECT_EQ(box[TXTBOX_TOPLEFT].y, fm.lMaxAscender);
    WinReleasePS(hps);
}

TEST_F(PaintTest, LogicalFontIsChosenAndLeftAgain) {
    Frame f = Make();
    HPS hps = WinGetPS(f.client);
    FONTMETRICS before{}, logical{}, after{};
    GpiQueryFontMetrics(hps, sizeof before, &before);
    FATTRS fat{};
    fat.usRecordLength = sizeof fat;
    std::strcpy(fat.szFacename, "Courier");
    fat.lMaxBaselineExt = 20;
    EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 1, &fat), 2);
    EXPECT_TRUE(GpiSetCharSet(hps, 1));
    GpiQueryFontMetrics(hps, sizeof logical, &logical);
    EXPECT_TRUE(logical.fsType & FM_TYPE_FIXED);
    EXPECT_FALSE(before.fsType & FM_TYPE_FIXED);
    EXPECT_TRUE(GpiSetCharSet(hps, LCID_DEFAULT));
    GpiQueryFontMetrics(hps, sizeof after, &after);
    EXPECT_EQ(after.lAveCharWidth, before.lAveCharWidth);
    EXPECT_FALSE(GpiSetCharSet(hps, 5));
    GpiDeleteSetId(hps, 1);
    WinReleasePS(hps);
}

TEST_F(PaintTest, FrameInsideAWindowDrawsItsOwnBorder) {
    Frame main = Make(10, 10, 400, 300);
    g_painter = nullptr;
    ULONG fl = FCF_BORDER;
    HWND client = 0;
    HWND pane = WinCreateStdWindow(main.client, 0, &fl, "PmTestClient", nullptr, 0, 0, 1, &client);
    WinSetWindowPos(pane, HWND_TOP, 20, 20, 100, 80, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    DriverRunUntilIdle();
    EXPECT_EQ(DriverPixel(pane, 0, 40), WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWFRAME, 0));
    EXPECT_EQ(DriverPixel(pane, 99, 40), WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWFRAME, 0));
    EXPECT_EQ(DriverPixel(pane, 50, 79), WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWFRAME, 0));
    EXPECT_EQ(DriverPixel(pane, 50, 40), 0xFFFFFF);  // the client
}

TEST(TextBytes, Utf8WhereValidCodePage850Otherwise) {
    struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},  // valid UTF-8 stays
        {"a\xb3"
         "b",
         "a\xe2\x94\x82"
         "b"},                                         // 0xB3: the box-drawing vertical line
        {"\x84\x94\x81", "\xc3\xa4\xc3\xb6\xc3\xbc"},  // a, o, u umlauts of code page 850
        {"\xc3", "\xe2\x94\x9c"},                      // a lone lead byte is a glyph of its own
        {"\xe2\x82", "\xc3\x94\xc3\xa9"},              // a cut sequence: two glyphs
    };
    for (const auto& c : cases) EXPECT_EQ(GpiTextToUtf8(c.bytes), c.shown) << c.bytes;
}

}  // namespace
}  // namespace pm_test
