// The pictures of the file rows are drawn through their masks (AND with
// the mask, then XOR with the picture): that only works when the picture is
// black wherever the mask keeps the background.
#include <gtest/gtest.h>

#include "gpi/gpi.h"
#include "os2.h"
#include "pm/resource.h"
#include "resources/resources.h"

namespace {

const BITMAPRES* Find(ULONG type, ULONG id) {
    return static_cast<const BITMAPRES*>(PlatformFindResource(type, id));
}

constexpr ULONG kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

class Pictures : public ::testing::Test {
protected:
    void SetUp() override { RegisterProgramResources(); }
};

TEST_F(Pictures, SizesAreThoseThePaintingExpects) {
    struct Size {
        ULONG type, id, cx, cy;
    };
    const Size sizes[] = {
        {RT_BITMAP, BMP_FOLDER, 12, 10},    {RT_BITMAP, BMP_FOLDER_MASK, 12, 10},
        {RT_BITMAP, BMP_FILE, 12, 10},      {RT_BITMAP, BMP_FILE_MASK, 32, 32},
        {RT_POINTER, ICON_PROGRAM, 32, 32}, {RT_POINTER, ICON_VIEWER, 32, 32},
    };
    for (const Size& s : sizes) {
        const BITMAPRES* b = Find(s.type, s.id);
        ASSERT_NE(b, nullptr) << "resource " << s.id;
        EXPECT_EQ(b->cx, s.cx) << "resource " << s.id;
        EXPECT_EQ(b->cy, s.cy) << "resource " << s.id;
        ASSERT_NE(b->pixels, nullptr);
    }
}

TEST_F(Pictures, FolderPictureFitsItsMask) {
    const BITMAPRES* pic = Find(RT_BITMAP, BMP_FOLDER);
    const BITMAPRES* mask = Find(RT_BITMAP, BMP_FOLDER_MASK);
    ASSERT_TRUE(pic && mask);
    int kept = 0, covered = 0;
    for (ULONG i = 0; i < 12 * 10; ++i) {
        ULONG m = mask->pixels[i];
        ASSERT_TRUE(m == kBlack || m == kWhite) << "the mask is black and white only";
        if (m == kWhite) {
            EXPECT_EQ(pic->pixels[i], kBlack) << "pixel " << i << " would tint the background";
            ++kept;
        } else {
            ++covered;
        }
        EXPECT_EQ(pic->pixels[i] >> 24, 0xFFu) << "opaque";
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(covered, 60) << "a folder, not a speck";
}

TEST_F(Pictures, FileMaskIsAllBlackSoTheFilePictureIsOpaque) {
    const BITMAPRES* mask = Find(RT_BITMAP, BMP_FILE_MASK);
    ASSERT_NE(mask, nullptr);
    for (ULONG i = 0; i < 32 * 32; ++i) ASSERT_EQ(mask->pixels[i], kBlack) << "pixel " << i;
    const BITMAPRES* file = Find(RT_BITMAP, BMP_FILE);
    ASSERT_NE(file, nullptr);
    int dark = 0;
    for (ULONG i = 0; i < 12 * 10; ++i) dark += file->pixels[i] == kBlack;
    EXPECT_GT(dark, 20) << "the page has an outline";
}

TEST_F(Pictures, IconsHaveATransparentSurround) {
    for (ULONG id : {ICON_PROGRAM, ICON_VIEWER}) {
        const BITMAPRES* icon = Find(RT_POINTER, id);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->pixels[0] >> 24, 0u) << "icon " << id << ": the corner shows the background";
        int opaque = 0;
        for (ULONG i = 0; i < 32 * 32; ++i) opaque += (icon->pixels[i] >> 24) == 0xFF;
        EXPECT_GT(opaque, 300) << "icon " << id;
    }
}

}  // namespace
