// The real program run with a driver script, as a scenario runs it: the
// cursor moves, a directory is entered and left, an entry is marked and
// the drive is changed through the drive box; the files stay as they were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/temp_drives.h"

namespace {

std::string Program() {
    return std::string(std::getenv("PANTHEL_BUILD_DIR")) + "/panthel";
}

bool Has(const std::string& out, const std::string& line) {
    return out.find(line) != std::string::npos;
}

TEST(DriverScript, MovesMarksAndChangesDirectoryAndDrive) {
    panthel_test::TempDir driveC, driveD, work;
    driveC.write("WORK/A.TXT", "aaaa");
    driveC.write("WORK/B.TXT", "bb");
    driveC.write("WORK/SUB/inner.txt", "i");
    driveD.write("DATA/d.txt", "d");
    const std::string script = work.write("script.txt",
                                          "wait\n"
                                          "key Down\n"
                                          "key Enter\n"
                                          "dump\n"
                                          "key Enter\n"
                                          "key Down\n"
                                          "key Insert\n"
                                          "dump\n"
                                          "focus\n"
                                          "status\n"
                                          "menu 213\n"
                                          "items 259\n"
                                          "select 259 1\n"
                                          "wait\n"
                                          "dump\n"
                                          "key Tab\n"
                                          "focus\n"
                                          "exit\n");
    const std::string out = work / "out.txt";
    const std::string command = "PANTHEL_DRIVES='C=" + driveC.path() + ";D=" + driveD.path() +
                                "' PANTHEL_PROFILE='" + (work / "user.ini") + "' PANTHEL_DRIVER='" + script +
                                "' PANTHEL_DRIVER_OUT='" + out + "' '" + Program() + "' /F 'C:\\WORK' /XQ";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string text = panthel_test::ReadHostFile(out);

    // Into SUB and back: the cursor on the directory just left.
    EXPECT_TRUE(Has(text, "PANE left path=C:\\WORK\\SUB mode=1 sort=0 filter=0 count=2 cursor=0")) << text;
    EXPECT_TRUE(Has(text,
                    "PANE left path=C:\\WORK mode=1 sort=0 filter=0 count=4 cursor=3 marked_files=1 "
                    "marked_dirs=0 marked_bytes=4\n"))
        << text;
    EXPECT_TRUE(Has(text, " ---a 1 A.TXT\n")) << text;
    EXPECT_TRUE(Has(text, "FOCUS 257 ")) << text;
    EXPECT_TRUE(Has(text, "STATUS left drivebox=\"C:\\WORK\"")) << text;
    EXPECT_TRUE(Has(text, "STATUS right ")) << text;
    EXPECT_TRUE(Has(text, "MENU 213 checked=0 disabled=0 text=\"E~xit\"")) << text;
    EXPECT_TRUE(Has(text, "ITEM 0 1 C:\\WORK\nITEM 1 0 D:\\\n")) << text;
    // The drive box's choice: the left pane lists drive D.
    EXPECT_TRUE(Has(text, "PANE left path=D:\\ mode=1")) << text;
    EXPECT_TRUE(Has(text, "FOCUS 271 ")) << text;
    EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;

    EXPECT_EQ(panthel_test::ReadHostFile(driveC / "WORK/A.TXT"), "aaaa");
    EXPECT_EQ(panthel_test::ReadHostFile(driveC / "WORK/B.TXT"), "bb");
}

}  // namespace
