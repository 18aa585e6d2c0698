// The records of the drag service: string handles, DRAGINFO blocks and
// their items, and which rendering mechanisms and formats an item offers.
#include <gtest/gtest.h>

#include <string>

#include "drag/drg.h"

namespace {

// Checks the drag records by direct calls, with no window or drag involved. An item holds string
// handles, not text, so the tests first add a string, store its handle in a DRAGITEM, then query,
// and delete the handle at the end. A DRAGINFO block goes through allocation, setting, querying
// and freeing in that order. Deleted handles and freed blocks are queried on purpose, to pin that
// they answer zero or FALSE.
TEST(DragStrings, HandlesKeepTheirTextUntilDeleted) {
    HSTR a = DrgAddStrHandle("C:\\WORK");
    HSTR b = DrgAddStrHandle("C:\\WORK");
    ASSERT_NE(a, 0u);
    EXPECT_NE(a, b) << "each add is a handle of its own";
    EXPECT_EQ(DrgAddStrHandle(nullptr), 0u);

    // Exactly the seven characters of the text and the NUL; the count returned leaves the NUL out.
    char buf[8];
    EXPECT_EQ(DrgQueryStrName(a, sizeof buf, buf), 7u);
    EXPECT_STREQ(buf, "C:\\WORK");
    char small[4];
    EXPECT_EQ(DrgQueryStrName(a, sizeof small, small), 3u) << "cut to the buffer, NUL ended";
    EXPECT_STREQ(small, "C:\\");
    EXPECT_EQ(DrgQueryStrNameLen(a), 7u);

    EXPECT_TRUE(DrgDeleteStrHandle(a));
    EXPECT_FALSE(DrgDeleteStrHandle(a));
    // buf still holds the text of the first query, so the empty string shows that a failed query
    // writes a NUL.
    EXPECT_EQ(DrgQueryStrName(a, sizeof buf, buf), 0u);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(DrgQueryStrNameLen(b), 7u) << "the other handle of the same text lives on";
    DrgDeleteStrHandle(b);
}

TEST(DragInfo, ItemsAreSetAndQueriedByIndex) {
    EXPECT_EQ(DrgAllocDraginfo(0), nullptr);
    PDRAGINFO info = DrgAllocDraginfo(2);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->cditem, 2);
    EXPECT_EQ(info->cbDragitem, sizeof(DRAGITEM));
    EXPECT_EQ(info->cbDraginfo, sizeof(DRAGINFO) + 2 * sizeof(DRAGITEM));
    EXPECT_EQ(info->usOperation, DO_DEFAULT);
    EXPECT_TRUE(DrgAccessDraginfo(info));
    EXPECT_EQ(DrgQueryDragitemCount(info), 2u);

    DRAGITEM item{};
    item.ulItemID = 7;
    item.hstrSourceName = DrgAddStrHandle("A.TXT");
    item.hstrTargetName = item.hstrSourceName;
    item.hstrContainerName = DrgAddStrHandle("C:\\");
    item.fsSupportedOps = DO_COPYABLE | DO_MOVEABLE;
    // Indexes start at 0, so with two items 1 is the last. Item 0 stays unset here, and deleting
    // the handles later has to cope with that.
    EXPECT_TRUE(DrgSetDragitem(info, &item, sizeof item, 1));
    EXPECT_FALSE(DrgSetDragitem(info, &item, sizeof item, 2)) << "past the last item";

    DRAGITEM back{};
    EXPECT_TRUE(DrgQueryDragitem(info, sizeof back, &back, 1));
    EXPECT_EQ(back.ulItemID, 7u);
    EXPECT_EQ(back.fsSupportedOps, DO_COPYABLE | DO_MOVEABLE);
    EXPECT_FALSE(DrgQueryDragitem(info, sizeof back, &back, 2));
    EXPECT_EQ(DrgQueryDragitemPtr(info, 1)->ulItemID, 7u);

    // The source and target names share one handle: deleted once, no harm.
    EXPECT_TRUE(DrgDeleteDraginfoStrHandles(info));
    // The local item still has the old handle values, which is what lets the test ask for them
    // after the deletion.
    EXPECT_EQ(DrgQueryStrNameLen(item.hstrSourceName), 0u);
    EXPECT_EQ(DrgQueryStrNameLen(item.hstrContainerName), 0u);

    EXPECT_TRUE(DrgFreeDraginfo(info));
    // From here on info may only be handed to calls that refuse it, never read through.
    EXPECT_FALSE(DrgAccessDraginfo(info)) << "a freed DRAGINFO is no longer held";
    EXPECT_FALSE(DrgFreeDraginfo(info));
    EXPECT_EQ(DrgQueryDragitemCount(info), 0u);
}

TEST(DragRmf, MechanismsAndFormatsOfPairsAndCrossProducts) {
    // A null fmt asks for the mechanism alone, in whatever format.
    struct CASE {
        const char* rmf;
        const char* mech;
        const char* fmt;
        bool offered;
    };
    // Mechanism and format must come from the same pair or product: the product with only DRF_TEXT
    // does not offer DRF_UNKNOWN. Names match whole, so DRM_OS2FILEX is not DRM_OS2FILE.
    const CASE cases[] = {
        {"<DRM_OS2FILE,DRF_UNKNOWN>", "DRM_OS2FILE", nullptr, true},
        {"<DRM_OS2FILE,DRF_UNKNOWN>", "DRM_OS2FILE", "DRF_UNKNOWN", true},
        {"<DRM_OS2FILE,DRF_UNKNOWN>", "DRM_OS2FILE", "DRF_TEXT", false},
        {"<DRM_OS2FILE,DRF_UNKNOWN>", "DRM_PRINT", nullptr, false},
        {"<DRM_OS2FILE, DRF_TEXT>", "DRM_OS2FILE", "DRF_TEXT", true},
        {"<DRM_PRINT,DRF_UNKNOWN>,<DRM_OS2FILE,DRF_TEXT>", "DRM_OS2FILE", nullptr, true},
        {"(DRM_OS2FILE,DRM_PRINT)x(DRF_TEXT,DRF_UNKNOWN)", "DRM_PRINT", "DRF_UNKNOWN", true},
        {"(DRM_OS2FILE,DRM_PRINT)x(DRF_TEXT)", "DRM_OS2FILE", "DRF_UNKNOWN", false},
        {"(DRM_PRINT)x(DRF_TEXT),<DRM_OS2FILE,DRF_UNKNOWN>", "DRM_OS2FILE", nullptr, true},
        {"DRM_OS2FILE", "DRM_OS2FILE", nullptr, false},  // not a pair
        {"<DRM_OS2FILEX,DRF_UNKNOWN>", "DRM_OS2FILE", nullptr, false},
    };
    for (const CASE& c : cases) {
        DRAGITEM item{};
        item.hstrRMF = DrgAddStrHandle(c.rmf);
        EXPECT_EQ(DrgVerifyRMF(&item, c.mech, c.fmt) != 0, c.offered)
            << c.rmf << " / " << c.mech << " / " << (c.fmt ? c.fmt : "(any)");
        DrgDeleteStrHandle(item.hstrRMF);
    }
    DRAGITEM none{};
    EXPECT_FALSE(DrgVerifyRMF(&none, "DRM_OS2FILE", nullptr)) << "an item without RMF offers nothing";
}

TEST(DragRmf, TypesAreAList) {
    DRAGITEM item{};
    // Only the comma separates; the blank belongs to the name Plain Text.
    item.hstrType = DrgAddStrHandle("Plain Text,Unknown");
    EXPECT_TRUE(DrgVerifyType(&item, "Unknown"));
    EXPECT_TRUE(DrgVerifyType(&item, "Plain Text"));
    EXPECT_FALSE(DrgVerifyType(&item, "Bitmap"));
    DrgDeleteStrHandle(item.hstrType);
}

}  // namespace
