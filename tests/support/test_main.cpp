// The main of every test program: windows run on Qt's offscreen backend, and
// nothing a test does may reach the real home directory or profile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/temp_drives.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Where the program's files (the help library, the shims) and the
    // sources are, for tests that read them.
    setenv("PANTHEL_BUILD_DIR", PANTHEL_BUILD_DIR_DEFAULT, 0);
    setenv("PANTHEL_SOURCE_DIR", PANTHEL_SOURCE_DIR_DEFAULT, 0);
    // Only the fonts setup installs, also when a test program is run by
    // hand rather than through ctest.
    setenv("FONTCONFIG_FILE", PANTHEL_TEST_FONTCONFIG_DEFAULT, 0);
    // A profile and a drive table of our own until a test maps its own.
    static panthel_test::TempDir home;
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/.config").c_str(), 1);
    setenv("PANTHEL_PROFILE", (home.path() + "/user.ini").c_str(), 1);
    if (!getenv("PANTHEL_DRIVES")) setenv("PANTHEL_DRIVES", ("C=" + home.path()).c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
