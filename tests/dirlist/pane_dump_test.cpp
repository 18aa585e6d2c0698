// The text the driver script's `dump` command prints for both panes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "dirlist/reader.h"
#include "records/records.h"
#include "dos/dos.h"
#include "dos/dos_host.h"
#include "panes/panes.h"
#include "settings/config.h"
#include "support/temp_drives.h"

namespace {

// Builds two small directories on a temporary drive C, reads them into the left and right panes
// and checks the text PaneDumpText returns for both. Dates, attributes, separators, cursor and
// marks are all set by hand, so the expected lines can be written out literally. The order
// matters: drive table, file stamps, memory pool, view setup, ReadDirView, then marks and dump.
void SetStamp(const char* path, unsigned year, unsigned month, unsigned day, unsigned hours, unsigned minutes,
              ULONG attributes) {
    FILESTATUS3 status;
    // A failed ASSERT here leaves only SetStamp; the calling test carries on. Querying first keeps
    // the fields that are not overwritten below.
    ASSERT_EQ(DosQueryPathInfo(path, FIL_STANDARD, &status, sizeof status), NO_ERROR);
    // Years count from 1980, so 1993 is stored as 13.
    status.fdateLastWrite.year = static_cast<USHORT>(year - 1980);
    status.fdateLastWrite.month = static_cast<USHORT>(month);
    status.fdateLastWrite.day = static_cast<USHORT>(day);
    status.ftimeLastWrite.hours = static_cast<USHORT>(hours);
    status.ftimeLastWrite.minutes = static_cast<USHORT>(minutes);
    status.ftimeLastWrite.twosecs = 0;
    status.attrFile = attributes;
    ASSERT_EQ(DosSetPathInfo(path, FIL_STANDARD, &status, sizeof status, 0), NO_ERROR);
}

TEST(PaneDump, BothPanesWithTheirEntries) {
    panthel_test::TempDir drive;
    drive.write("WORK/A.TXT", std::string(120, 'a'));
    drive.write("WORK/my notes.txt", "12345");
    drive.mkdir("WORK/SUB");
    drive.mkdir("RIGHT");
    // A name with a line break and a tab still takes one line.
    drive.write("RIGHT/two\nlines\t.txt", "xy");
    setenv("PANTHEL_DRIVES", ("C=" + drive.path()).c_str(), 1);
    DosHostReset();
    SetStamp("C:\\WORK\\A.TXT", 1993, 1, 5, 9, 5, FILE_ARCHIVED);
    // The upper-case path reaches the host's "my notes.txt", and the dump is expected to show the
    // host's spelling.
    SetStamp("C:\\WORK\\MY NOTES.TXT", 2003, 12, 21, 18, 2, FILE_READONLY | FILE_ARCHIVED);
    SetStamp("C:\\WORK\\SUB", 2026, 12, 21, 18, 2, FILE_DIRECTORY);

    ASSERT_EQ(SetUpMemoryPool(), NO_ERROR);
    leftPane.dirview = leftView;
    rightPane.dirview = rightView;
    leftView->pane = &leftPane;
    rightView->pane = &rightPane;
    for (DIRVIEW* view : {leftView, rightView}) {
        view->mode = VIEW_FILES;
        std::strcpy(view->filterText, "*.*");
    }
    // With these settings 5 January 1993, 9:05 is expected as "1/05/93 9:05", month first.
    std::strcpy(nationalSettings.dateOrder, "0");
    std::strcpy(nationalSettings.dateSeparator, "/");
    std::strcpy(nationalSettings.timeSeparator, ":");

    std::strcpy(leftView->path, "C:\\WORK");
    ReadDirView(leftView);
    std::strcpy(rightView->path, "C:\\RIGHT");
    ReadDirView(rightView);
    leftView->cursor = 1;
    // Marks need the entries ReadDirView has filled in. Index 2 is A.TXT, after ".." and SUB, so
    // the totals set by hand are one file and its 120 bytes.
    leftView->indexArray[2]->marked = 1;
    leftView->markedFiles = 1;
    leftView->markedBytes = 120;

    std::string dump = PaneDumpText();
    // Cut before the right pane, so its entries cannot satisfy the left pane's checks.
    std::string left = dump.substr(0, dump.find("PANE right"));
    EXPECT_EQ(left.substr(0, left.find('\n')),
              "PANE left path=C:\\WORK mode=1 sort=0 filter=0 count=4 cursor=1 marked_files=1 marked_dirs=0 "
              "marked_bytes=120");
    EXPECT_NE(left.find("ENTRY 1 dir 12/21/26 18:02 ---- 0 SUB\n"), std::string::npos) << left;
    EXPECT_NE(left.find("ENTRY 2 120 1/05/93 9:05 ---a 1 A.TXT\n"), std::string::npos) << left;
    EXPECT_NE(left.find("ENTRY 3 5 12/21/03 18:02 r--a 0 my notes.txt\n"), std::string::npos) << left;
    EXPECT_EQ(left.find("ENTRY 0 dir"), left.find('\n') + 1);  // ".." first
    EXPECT_NE(dump.find("PANE right path=C:\\RIGHT mode=1 sort=0 filter=0 count=2 cursor=0"),
              std::string::npos);
    // The line break and tab appear as \x0a and \x09, which keeps the entry on one line.
    EXPECT_NE(dump.find(" 0 two\\x0alines\\x09.txt\n"), std::string::npos) << dump;

    // Drive C is pointed away from the temporary directory before that object goes out of scope.
    setenv("PANTHEL_DRIVES", ("C=" + std::string(getenv("HOME"))).c_str(), 1);
    DosHostReset();
}

}  // namespace
