// Scrolling a window: the pixels that stay in the area move, and only the
// strip the move uncovers is painted again; where the pixels are not the
// window's own, the whole area is painted.
#include "pm/pm_fixture.h"

namespace pm_test {
namespace {

// Bands of 10 rows, each a colour of its own, counted from the bottom.
LONG g_firstBand = 0;
std::vector<RECTL> g_painted;

LONG BandColour(LONG band) {
    return 0x010203 * ((band % 60) + 1);
}

MRESULT EXPENTRY BandsProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, 0, &r);
        g_painted.push_back(r);
        GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
        for (LONG y = r.yBottom / 10 * 10; y < r.yTop; y += 10) {
            RECTL band{r.xLeft, y, r.xRight, y + 10};
            WinFillRect(hps, &band, BandColour(g_firstBand + y / 10));
        }
        WinEndPaint(hps);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class ScrollTest : public PmTest {
protected:
    void SetUp() override {
        PmTest::SetUp();
        g_firstBand = 0;
        g_painted.clear();
        g_clientBehaviour = BandsProc;
    }
    void TearDown() override {
        g_clientBehaviour = nullptr;
        PmTest::TearDown();
    }
};

TEST_F(ScrollTest, PixelsMoveAndOnlyTheUncoveredStripIsPainted) {
    Frame f = Make(100, 100, 200, 150);
    DriverRunUntilIdle();
    RECTL client;
    WinQueryWindowRect(f.client, &client);
    ASSERT_GE(client.yTop, 100);
    struct CASE {
        LONG dy;
        RECTL strip;  // in client coordinates, from the client's height
    };
    const LONG cy = client.yTop;
    const CASE cases[] = {
        {10, {0, 0, client.xRight, 10}},         // content up: new rows at the bottom
        {-20, {0, cy - 20, client.xRight, cy}},  // content down: new rows at the top
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.dy);
        const LONG before = DriverPixel(f.client, 5, 35);
        g_painted.clear();
        // The content scrolls as a list does: the bands follow the pixels.
        g_firstBand -= c.dy / 10;
        RECTL update;
        ASSERT_TRUE(
            WinScrollWindow(f.client, 0, c.dy, nullptr, nullptr, NULLHANDLE, &update, SW_INVALIDATERGN));
        EXPECT_EQ(update.yBottom, c.strip.yBottom);
        EXPECT_EQ(update.yTop, c.strip.yTop);
        // The row that was at y 35 is now at 35 + dy, before any painting.
        EXPECT_EQ(DriverPixel(f.client, 5, 35 + c.dy), before);
        DriverRunUntilIdle();
        ASSERT_EQ(g_painted.size(), 1u);
        EXPECT_EQ(g_painted[0].yBottom, c.strip.yBottom);
        EXPECT_EQ(g_painted[0].yTop, c.strip.yTop);
        // Every band shows the colour the content gives it.
        for (LONG y = 5; y < cy; y += 10) {
            ASSERT_EQ(DriverPixel(f.client, 5, y), BandColour(g_firstBand + y / 10)) << "y " << y;
        }
    }
}

TEST_F(ScrollTest, AChildOverTheAreaMakesTheWholeAreaPaintedAgain) {
    Frame f = Make(100, 100, 200, 150);
    WinCreateWindow(f.client, "PmTestClient", nullptr, WS_VISIBLE, 50, 30, 40, 20, f.client, HWND_TOP, 5,
                    nullptr, nullptr);
    DriverRunUntilIdle();
    g_painted.clear();
    RECTL client, update;
    WinQueryWindowRect(f.client, &client);
    ASSERT_TRUE(WinScrollWindow(f.client, 0, 10, nullptr, nullptr, NULLHANDLE, &update, SW_INVALIDATERGN));
    EXPECT_EQ(update.yBottom, 0);
    EXPECT_EQ(update.yTop, client.yTop);
    DriverRunUntilIdle();
    ASSERT_FALSE(g_painted.empty());
    EXPECT_EQ(g_painted[0].yTop - g_painted[0].yBottom, client.yTop);
}

TEST_F(ScrollTest, APendingUpdateMovesWithThePixels) {
    Frame f = Make(100, 100, 200, 150);
    DriverRunUntilIdle();
    RECTL client;
    WinQueryWindowRect(f.client, &client);
    RECTL pending{0, 40, client.xRight, 50};
    WinInvalidateRect(f.client, &pending, FALSE);
    g_painted.clear();
    RECTL update;
    ASSERT_TRUE(WinScrollWindow(f.client, 0, 20, nullptr, nullptr, NULLHANDLE, &update, SW_INVALIDATERGN));
    RECTL waiting;
    ASSERT_TRUE(WinQueryUpdateRect(f.client, &waiting));
    // The rows 40 to 50 that were still to be painted now stand at 60 to 70.
    EXPECT_LE(waiting.yBottom, 60);
    EXPECT_GE(waiting.yTop, 70);
}

}  // namespace
}  // namespace pm_test
