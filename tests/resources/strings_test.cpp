// Every string and message the program loads, with the buffer it loads it
// into: the text must come back whole and exactly as written.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "os2.h"
#include "resources/resources.h"

namespace {

struct TextCase {
    ULONG id;
    const char* text;
    LONG buffer;  // the buffer size the program loads it into
};

const TextCase kStrings[] = {
    {5000, "The Panthel", 40},
    {5001, "TarvinFileManager", 20},
    {5002, "View", 20},
    {5003, "Edit", 20},
    {5004, "Copy", 20},
    {5005, "Move", 20},
    {5006, "Mkdir", 20},
    {5007, "By Name", 20},
    {5008, "By Ext", 20},
    {5009, "Menu", 20},
    {5010, "Filter", 20},
    {5011, "Delete", 20},
    {5012, "TarvinDrvWin", 20},
    {5013, "Copying", 20},
    {5014, "Moving", 20},
    {5015, "Deleting", 20},
    {5016, "file", 20},
    {5017, "files", 20},
    {5020, "and", 20},
    {5021, "e.exe", 261},
    {5022, "Search:  ", 20},
    {5023, "SUB-DIR", 20},
    {5024, "selected", 20},
    {5025, " bytes in ", 20},
    {5026, "Are you sure you want to copy the selected files to %s?", 512},
    {5027, "Are you sure you want to move the selected files to %s?", 512},
    {5028, "Are you sure you want to delete %s?", 512},
    {5029, "A file named %s already exists.  Do you want to overwrite it?", 512},
    {5031, "Are you sure you want to remove the directory %s?", 512},
    {5032, "Exit The Panthel?", 512},
    {5033, "The file %s is read only.  Do you still want to delete it?", 512},
    {5034, "The file %s  is read only.  Do you want to overwrite it?", 512},
    {5036, "%s bytes free", 120},
    {5037, "Drive %s volume label %s", 120},
    {5038, "%s total bytes", 120},
    {5039, "%s bytes free", 120},
    {5040, "%s bytes used", 120},
    {5041, "%s files use %s bytes in", 120},
    {5042, "%s bytes in %s files", 120},
    {5043, "%s bytes in 1 file", 120},
    {5045, "TarvinObject", 120},
    {5046, "Find", 20},
    {5047, "Stop", 20},
    {5048, "File system type: %s", 120},
    {5049, "c:\\os2\\mdos\\command.com /p /e:2048", 128},
    {5052, "dir", 20},
    {5053, "dirs", 20},
    {5054, "Help for The Panthel", 100},
    {5055, "dwpm.hlp", 100},
    {5056, "<Programs>", 20},
};

const char* const kMessages[] = {
    "Failed to create main window.",
    "Fatal Error",
    "String not found.",
    "Unable to delete directory %s because it is not empty.",
    "Find files finished.",
    "An unknown error has occured.",
    "File not found or in use.",
    "Path not found.",
    "Access Denied.",
    "Sharing Violation.",
    "File name is too long.",
    "Cannot delete current directory.",
    "The drive is locked.",
    "Invalid Parameter.",
    "No more file handles.",
    "Disk Full.",
    "This is not a DOS disk.",
    "The disk is write protected.",
    "The disk is not in the drive or the drive is not ready.",
    "The disk is not formatted.",
    "An invalid drive was specified.",
    "Seek Error.",
    "Sector not found.",
    "A read error occured.",
    "A write error occured.",
    "A General Failure occured.",
    "Cannot copy a file to itself.",
    "The name specified is invalid.",
    "The menu programs was not found. Please check to see that it is in the same directory as the Panthel.",
    "The application was not found. Please check the path name and try again.",
    "Error Loading Help",
    "Cannot move a directory to one of it's subdirectories.",
    "Could not create directory for the copy.",
};

class ResourceTexts : public ::testing::Test {
protected:
    void SetUp() override { RegisterProgramResources(); }
};

TEST_F(ResourceTexts, EveryStringLoadsWholeIntoItsBuffer) {
    for (const TextCase& c : kStrings) {
        char buf[512];
        std::memset(buf, 'x', sizeof buf);
        LONG n = WinLoadString(0, 0, c.id, c.buffer, buf);
        EXPECT_EQ(std::string(buf), c.text) << "string " << c.id;
        EXPECT_EQ(n, static_cast<LONG>(std::strlen(c.text))) << "string " << c.id << " cut by its buffer";
    }
}

TEST_F(ResourceTexts, EveryMessageLoadsIntoA512ByteBuffer) {
    for (ULONG id = IDMSG_FIRST; id <= IDMSG_LAST; ++id) {
        char buf[512];
        LONG n = WinLoadMessage(0, 0, id, sizeof buf, buf);
        EXPECT_EQ(std::string(buf), kMessages[id - 1]) << "message " << id;
        EXPECT_EQ(n, static_cast<LONG>(std::strlen(kMessages[id - 1]))) << "message " << id;
    }
    char buf[16];
    EXPECT_EQ(WinLoadMessage(0, 0, IDMSG_LAST + 1, sizeof buf, buf), 0) << "no message beyond the table";
}

// The named constants stand for the ids the callers load.
TEST_F(ResourceTexts, NamedIdsLoadTheirTexts) {
    struct Named {
        ULONG id;
        const char* text;
    };
    const Named named[] = {
        {IDS_APPNAME, "The Panthel"},
        {IDS_SEARCH, "Search:  "},
        {IDS_HELP_LIBRARY, "dwpm.hlp"},
        {IDS_ASK_REPLACE_RO, "The file %s  is read only.  Do you want to overwrite it?"},
        {IDS_DEFAULT_DOSCMD, "c:\\os2\\mdos\\command.com /p /e:2048"},
        {IDS_FIND, "Find"},
        {IDS_STOP, "Stop"},
        {IDS_PROGRAMS, "<Programs>"},
    };
    for (const Named& c : named) {
        char buf[128];
        WinLoadString(0, 0, c.id, sizeof buf, buf);
        EXPECT_STREQ(buf, c.text);
    }
    char buf[128];
    WinLoadMessage(0, 0, IDMSG_MOVE_INTO_SUBDIR, sizeof buf, buf);
    EXPECT_STREQ(buf, "Cannot move a directory to one of it's subdirectories.");
}

}  // namespace
