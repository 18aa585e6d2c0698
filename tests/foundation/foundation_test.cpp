// The message parameter packing every window procedure relies on.
#include <gtest/gtest.h>

#include "os2def.h"

TEST(MessageParams, PackAndUnpack) {
    MPARAM mp = MPFROM2SHORT(0x1234, 0xABCD);
    EXPECT_EQ(SHORT1FROMMP(mp), 0x1234);
    EXPECT_EQ(SHORT2FROMMP(mp), 0xABCD);
    EXPECT_EQ(LONGFROMMP(mp), 0xABCD1234u);
    MPARAM ch = MPFROMSH2CH(0x0010, 3, 0x4A);
    EXPECT_EQ(SHORT1FROMMP(ch), 0x0010);
    EXPECT_EQ(CHAR3FROMMP(ch), 3);
    EXPECT_EQ(CHAR4FROMMP(ch), 0x4A);
    EXPECT_EQ(SHORT1FROMMR(MRFROMSHORT(65535)), 65535);
    EXPECT_EQ(FIXEDINT(MAKEFIXED(12, 0)), 12);
}

TEST(TestSetup, NeverTouchesRealHome) {
    const char* profile = getenv("PANTHEL_PROFILE");
    const char* drives = getenv("PANTHEL_DRIVES");
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(drives, nullptr);
    EXPECT_NE(std::string(profile).find("panthel-test-"), std::string::npos);
    EXPECT_STREQ(getenv("QT_QPA_PLATFORM"), "offscreen");
}
