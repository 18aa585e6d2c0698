// The configuration record: its stored layout, defaults, the round trip
// through the profile, a shorter stored item, and the distribution to the
// pane records.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "records/records.h"
#include "dos/dos.h"
#include "dos/dos_host.h"
#include "panes/panes.h"
#include "pm/pm.h"
#include "profile/prf.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "shell/shell.h"
#include "support/temp_drives.h"

namespace {

// Builds the value byte by byte, lowest byte first, so the field may lie at an offset that is not
// a multiple of four, such as 1122. The top byte is widened to ULONG before its shift, because a
// byte of 0x80 or more shifted by 24 would not fit a signed int.
ULONG Le32(const BYTE* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<ULONG>(p[3]) << 24);
}
USHORT Le16(const BYTE* p) {
    return static_cast<USHORT>(p[0] | (p[1] << 8));
}

// Maps drive C to one temporary directory and puts the profile in another, so a test starts
// without a stored item and leaves the user's own files alone.
class Configuration : public ::testing::Test {
protected:
    void SetUp() override {
        driveC.mkdir("work/left");
        driveC.mkdir("right");
        setenv("PANTHEL_DRIVES", ("C=" + driveC.path()).c_str(), 1);
        setenv("PANTHEL_PROFILE", (profile.path() + "/user.ini").c_str(), 1);
        // Comes after the two setenv calls, so that the DOS layer works with the new drive map
        // when the current directory is set next.
        DosHostReset();
        // The defaults take both pane paths from the current directory; LayoutAndDefaults expects
        // this one at offsets 32 and 293.
        ASSERT_EQ(DosSetCurrentDir("C:\\WORK"), NO_ERROR);
        anchorBlock = WinInitialize(0);
        RegisterProgramResources();
        ASSERT_EQ(SetUpMemoryPool(), NO_ERROR);
        LoadTextBuffers();
    }
    // Runs before the members are destroyed, so drive C is mapped elsewhere by the time its
    // temporary directory goes away.
    void TearDown() override {
        setenv("PANTHEL_DRIVES", ("C=" + std::string(getenv("HOME"))).c_str(), 1);  // the test main's drive
        DosHostReset();
    }
    const BYTE* Bytes() const { return reinterpret_cast<const BYTE*>(&configRecord); }
    panthel_test::TempDir driveC, profile;
};

TEST_F(Configuration, LayoutAndDefaults) {
    SetConfigurationDefaults();
    // Numbers: offset, size, default.
    struct Number {
        // The offsets are written out as numbers instead of taken from the struct, so moving a
        // field in CONFIGRECORD fails the test. Profiles already stored depend on these positions.
        size_t offset, size;
        ULONG value;
    };
    const Number numbers[] = {
        {0, 4, 0},      {4, 4, 0},   {8, 4, 1},    {12, 4, 1},   {16, 4, 1},   {20, 4, 1},   {24, 4, 1},
        {28, 4, 0},     {816, 4, 0}, {836, 2, 0},  {838, 2, 0},  {840, 4, 1},  {844, 4, 1},  {848, 4, 0x17},
        {852, 4, 0x17}, {856, 4, 0}, {1122, 4, 0}, {1388, 4, 0}, {2374, 4, 0}, {2378, 4, 0}, {2510, 4, 0},
    };
    for (const Number& n : numbers) {
        ULONG value = n.size == 4 ? Le32(Bytes() + n.offset) : Le16(Bytes() + n.offset);
        EXPECT_EQ(value, n.value) << "offset " << n.offset;
    }
    // Texts: offset, size, default.
    struct Text {
        // The size is the whole field with its terminator. The strnlen check below fails if no
        // zero byte lies inside it, which would let a text run into the next field.
        size_t offset, size;
        const char* value;
    };
    const Text texts[] = {
        {32, 261, "C:\\work"}, {293, 261, "C:\\work"},
        {554, 261, "e.exe"},   {860, 262, "*.*"},
        {1126, 262, "*.*"},    {1392, 261, "*.*"},
        {1653, 40, "8.Helv"},  {1693, 40, "10.Courier"},
        {1733, 641, ""},       {2382, 128, "c:\\os2\\mdos\\command.com /p /e:2048"},
    };
    for (const Text& t : texts) {
        const char* field = reinterpret_cast<const char*>(Bytes() + t.offset);
        // Case is ignored because the directory was made as "work" but set current as "WORK".
        EXPECT_STRCASEEQ(field, t.value) << "offset " << t.offset;
        EXPECT_LT(strnlen(field, t.size), t.size) << "offset " << t.offset;
    }
    // The three 261-byte texts from offset 32 end at 32 + 3 * 261 = 815, and the next number
    // starts at 816, so this one byte lies between them and has to be zero.
    EXPECT_EQ(Bytes()[815], 0);
    // The last number takes the bytes 2510 to 2513; the rest of the record up to its full size has
    // to be zero.
    for (size_t i = 2514; i < CONFIG_RECORD_BYTES; ++i) EXPECT_EQ(Bytes()[i], 0) << i;
}

TEST_F(Configuration, RoundTripThroughTheProfile) {
    SetConfigurationDefaults();
    // Has to precede the edits: it copies the record into the pane records, and a later call would
    // overwrite the paths and modes set below with the defaults.
    DistributeConfiguration();
    std::strcpy(leftView->path, "C:\\WORK\\LEFT");
    std::strcpy(rightView->path, "C:\\RIGHT");
    leftView->mode = VIEW_TREE;
    rightPane.details = 0x0F;
    rightView->filterMode = FILTER_PATTERN;
    std::strcpy(rightView->filterText, "*.C");
    filterDialogMode = 2;
    std::strcpy(filterDialogPattern, "*.H");
    configRecord.saveOnExit = 1;
    // Negative values show that the signed fields keep their sign through the profile.
    configRecord.dividerPosition = -5;
    configRecord.windowLeft = -10;
    std::strcpy(configRecord.runHistory[1], "make all");
    SaveConfiguration();
    // Copied after the save, because SaveConfiguration first gathers the pane and filter values
    // into configRecord and also sets the written marker there.
    CONFIGRECORD written = configRecord;
    EXPECT_EQ(+written.writtenMarker, 1u);

    ULONG size = 0;
    ASSERT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, "The Panthel", "The Panthel", &size));
    EXPECT_EQ(size, CONFIG_RECORD_BYTES);

    // Puts the defaults back, so the equality below can come from nothing but the stored item.
    SetConfigurationDefaults();
    ASSERT_TRUE(ReadStoredConfiguration());
    EXPECT_EQ(std::memcmp(&configRecord, &written, sizeof written), 0);

    SetUpMemoryPool();
    DistributeConfiguration();
    EXPECT_STREQ(leftView->path, "C:\\WORK\\LEFT");
    EXPECT_STREQ(rightView->path, "C:\\RIGHT");
    EXPECT_EQ(leftView->mode, VIEW_TREE);
    EXPECT_EQ(rightPane.details, 0x0Fu);
    EXPECT_EQ(rightView->filterMode, FILTER_PATTERN);
    EXPECT_STREQ(rightView->filterText, "*.C");
    EXPECT_EQ(filterDialogMode, 2);
    EXPECT_STREQ(filterDialogPattern, "*.H");
}

// An item of 100 bytes covers the numbers before offset 32 and the start of the right path. Fields
// past its end have to keep what SetConfigurationDefaults gave them, so the defaults must be set
// before the read.
TEST_F(Configuration, ShorterStoredItemFillsTheStart) {
    BYTE item[100];
    std::memset(item, 0, sizeof item);
    // The default here is 1, so reading 0 shows that the item's value was taken.
    item[8] = 0;   // confirm exit off
    item[28] = 1;  // save on exit on
    std::strcpy(reinterpret_cast<char*>(item + 32), "C:\\RIGHT");
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "The Panthel", "The Panthel", item, sizeof item));
    SetConfigurationDefaults();
    ASSERT_TRUE(ReadStoredConfiguration());
    EXPECT_EQ(+configRecord.confirmExit, 0u);
    EXPECT_EQ(+configRecord.saveOnExit, 1u);
    // The right path was cut by the item's end: its first 68 bytes are stored.
    EXPECT_EQ(std::string(configRecord.rightPath), "C:\\RIGHT");
    EXPECT_STRCASEEQ(configRecord.leftPath, "C:\\work");  // beyond the item: defaults
    EXPECT_STREQ(configRecord.font, "8.Helv");
    EXPECT_EQ(+configRecord.leftDetails, 0x17u);
}

// With every byte an 'A' no text has a terminator. The read has to put one in the last byte of
// each field: 261 bytes leave 260 characters, 40 leave 39 and 128 leave 127.
TEST_F(Configuration, UnendedStoredTextsAreEnded) {
    BYTE item[CONFIG_RECORD_BYTES];
    std::memset(item, 'A', sizeof item);
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "The Panthel", "The Panthel", item, sizeof item));
    SetConfigurationDefaults();
    ASSERT_TRUE(ReadStoredConfiguration());
    EXPECT_EQ(std::strlen(configRecord.leftPath), 260u);
    EXPECT_EQ(std::strlen(configRecord.font), 39u);
    EXPECT_EQ(std::strlen(configRecord.dosCommandLine), 127u);
    DistributeConfiguration();
    EXPECT_EQ(std::strlen(leftView->path), 260u);
}

// A damaged pane mode or style word is read as the file list and the first
// style, and the next save writes those; sound values and a style of 0 (no
// record) stay as they are.
TEST_F(Configuration, DamagedModesAndStylesAreReadAsTheDefaults) {
    // The first three values are stored; the last three are what the views and the record hold
    // after the read, and what the next save writes.
    struct Case {
        LONG leftMode, rightMode;
        USHORT style;
        LONG readLeft, readRight;
        USHORT readStyle;
    } cases[] = {
        {VIEW_FILES, VIEW_TREE, STYLE_SECOND, VIEW_FILES, VIEW_TREE, STYLE_SECOND},
        {VIEW_TREE, VIEW_FILES, STYLE_FIRST, VIEW_TREE, VIEW_FILES, STYLE_FIRST},
        {0, 2, 3, VIEW_FILES, VIEW_FILES, STYLE_FIRST},
        {-1, 0x7FFFFFFF, 0xFFFF, VIEW_FILES, VIEW_FILES, STYLE_FIRST},
        {4, VIEW_TREE, STYLE_NONE, VIEW_FILES, VIEW_TREE, STYLE_NONE},
    };
    for (const Case& c : cases) {
        SetConfigurationDefaults();
        configRecord.leftMode = c.leftMode;
        configRecord.rightMode = c.rightMode;
        configRecord.style = c.style;
        // Written straight to the profile, since SaveConfiguration would take the modes from the
        // views and the damaged values would not get there.
        ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "The Panthel", "The Panthel", &configRecord,
                                        sizeof configRecord));
        SetConfigurationDefaults();
        ASSERT_TRUE(ReadStoredConfiguration());
        DistributeConfiguration();
        EXPECT_EQ(leftView->mode, c.readLeft) << c.leftMode;
        EXPECT_EQ(rightView->mode, c.readRight) << c.rightMode;
        EXPECT_EQ(+configRecord.style, c.readStyle) << c.style;
        SaveConfiguration();
        // Reads the item back into a separate record, so the check is on the stored bytes and not
        // on configRecord in memory.
        CONFIGRECORD written{};
        ULONG length = sizeof written;
        ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "The Panthel", "The Panthel", &written, &length));
        EXPECT_EQ(+written.leftMode, c.readLeft) << c.leftMode;
        EXPECT_EQ(+written.rightMode, c.readRight) << c.rightMode;
        EXPECT_EQ(+written.style, c.readStyle) << c.style;
    }
}

TEST_F(Configuration, NoStoredItemKeepsTheDefaults) {
    SetConfigurationDefaults();
    EXPECT_FALSE(ReadStoredConfiguration());
    EXPECT_EQ(+configRecord.confirmExit, 1u);
    EXPECT_EQ(+configRecord.style, STYLE_NONE);
}

TEST_F(Configuration, LoadSetsTheLeftPathCurrent) {
    SetConfigurationDefaults();
    std::strcpy(configRecord.leftPath, "C:\\WORK\\LEFT");
    std::strcpy(configRecord.rightPath, "C:\\RIGHT");
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "The Panthel", "The Panthel", &configRecord,
                                    sizeof configRecord));
    // Leaves the directory that SetUp chose, so that finding "work\left" current afterwards is the
    // work of LoadConfiguration.
    ASSERT_EQ(DosSetCurrentDir("C:\\"), NO_ERROR);
    LoadConfiguration();
    EXPECT_STREQ(leftView->path, "C:\\WORK\\LEFT");
    EXPECT_STREQ(rightView->path, "C:\\RIGHT");
    char dir[CCHMAXPATH];
    ULONG length = sizeof dir;
    // Drive numbers count from 1 for A, so 3 is C. The directory comes back without the drive and
    // the leading backslash.
    ASSERT_EQ(DosQueryCurrentDir(3, reinterpret_cast<PBYTE>(dir), &length), NO_ERROR);
    EXPECT_STRCASEEQ(dir, "work\\left");
    EXPECT_STREQ(textTitle, "The Panthel");
    EXPECT_STREQ(textDirs, "dirs");
    EXPECT_STREQ(textPrograms, "<Programs>");
}

}  // namespace
