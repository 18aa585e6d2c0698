// The directory reader: what a read puts into a DIRVIEW's entry store,
// index array and name heap, its fall-backs, and its capacity limits.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dirlist/reader.h"
#include "records/records.h"
#include "dos/dos.h"
#include "dos/dos_host.h"
#include "panes/panes.h"
#include "resources/resources.h"
#include "support/permissions.h"
#include "support/program_fixture.h"
#include "support/temp_drives.h"

namespace {

namespace fs = std::filesystem;

// Maps two temporary host directories to drives C and D through PANTHEL_DRIVES, reads directories
// with ReadDirView and checks what the view then holds. SetUp builds a small tree on drive C,
// resets the host layer so that it works with the new drive table, and ties the left view to the
// left pane. Read stores the path in the view and starts the read; Names and Find then walk the
// index array up to the view's count. The PaneRefresh test at the end goes through the started
// program instead and compares the rows its list window shows.
class DirectoryReader : public ::testing::Test {
protected:
    void SetUp() override {
        driveC.mkdir("work/sub");
        driveC.write("work/b.txt", "0123456789");
        driveC.write("work/a.dat", "x");
        driveC.write("top.txt", "t");
        driveC.mkdir("empty");
        // Drive D's entry carries a file system and a label, C's carries neither. DriveFigures
        // reads FAT and DATA back from D, while C reports HPFS, so the fall-back tests can tell by
        // the file system whose figures a view holds.
        setenv("PANTHEL_DRIVES", ("C=" + driveC.path() + ";D=" + driveD.path() + ":FAT:DATA").c_str(), 1);
        DosHostReset();
        ASSERT_EQ(SetUpMemoryPool(), NO_ERROR);
        view = leftView;
        view->mode = VIEW_FILES;
        view->pane = &leftPane;
        leftPane.dirview = leftView;
        std::strcpy(view->filterText, "*.*");
    }
    void TearDown() override {
        // The environment outlives the fixture, and driveC is destroyed right after TearDown. Left
        // alone, the table would name a directory of a finished test.
        setenv("PANTHEL_DRIVES", ("C=" + std::string(getenv("HOME"))).c_str(), 1);  // the test main's drive
        DosHostReset();
    }

    void Read(const char* path) {
        std::strcpy(view->path, path);
        ReadDirView(view);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // Names come out in index array order, the order of display, which may differ from that of
        // the entry store.
        for (LONG i = 0; i < view->count; ++i) names.emplace_back(view->indexArray[i]->name);
        return names;
    }
    const FILEENTRY* Find(const std::string& name) const {
        // The comparison is exact, case included, so a test must spell a name as the reader shows
        // it.
        for (LONG i = 0; i < view->count; ++i)
            if (name == view->indexArray[i]->name) return view->indexArray[i];
        return nullptr;
    }

    panthel_test::TempDir driveC, driveD;
    DIRVIEW* view = nullptr;
};

TEST_F(DirectoryReader, RootListsNoDotEntries) {
    Read("C:\\");
    EXPECT_EQ(Find("."), nullptr);
    EXPECT_EQ(Find(".."), nullptr);
    EXPECT_NE(Find("top.txt"), nullptr);
    EXPECT_NE(Find("work"), nullptr);
    // One slot past the last entry holds a null pointer, so the array can be walked without the
    // count.
    EXPECT_EQ(view->indexArray[view->count], nullptr);
}

TEST_F(DirectoryReader, SubdirectoryListsDotDotFirstAndNoDot) {
    Read("C:\\WORK");
    std::vector<std::string> names = Names();
    // "..", sub, a.dat and b.txt.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "..");
    EXPECT_EQ(Find("."), nullptr);
    EXPECT_TRUE(EntryIsDirectory(Find("..")));
    EXPECT_TRUE(EntryIsDirectory(Find("sub")));
    EXPECT_EQ(view->indexArray[4], nullptr);
}

TEST_F(DirectoryReader, SizesTotalsAndMarks) {
    Read("C:\\WORK");
    const FILEENTRY* b = Find("b.txt");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(EntryIsDirectory(b));
    EXPECT_EQ(EntryByteSize(b), 10u);
    EXPECT_EQ(b->marked, 0u);
    // b.txt has 10 bytes and a.dat has 1.
    EXPECT_EQ(view->totalBytes, 11u);  // directories count nothing
    EXPECT_EQ(view->markedFiles, 0);
    EXPECT_EQ(view->markedBytes, 0u);
}

TEST_F(DirectoryReader, HiddenEntriesStandOutAndKeepTheirSize) {
    driveC.write("work/secret.txt", "0123456789");
    driveC.mkdir("work/hiddendir");
    driveC.write("work/.profile", "abc");
    FILESTATUS3 status;
    // The present status is read first, so that writing it back changes the attribute bits and
    // leaves the dates as they were.
    ASSERT_EQ(DosQueryPathInfo("C:\\WORK\\SECRET.TXT", FIL_STANDARD, &status, sizeof status), NO_ERROR);
    status.attrFile |= FILE_HIDDEN;
    APIRET rc = DosSetPathInfo("C:\\WORK\\SECRET.TXT", FIL_STANDARD, &status, sizeof status, 0);
    ASSERT_EQ(DosQueryPathInfo("C:\\WORK\\HIDDENDIR", FIL_STANDARD, &status, sizeof status), NO_ERROR);
    status.attrFile |= FILE_HIDDEN;
    DosSetPathInfo("C:\\WORK\\HIDDENDIR", FIL_STANDARD, &status, sizeof status, 0);

    Read("C:\\WORK");
    // A name beginning with a dot is hidden; its first byte is no letter.
    const FILEENTRY* dotted = Find(".profile");
    ASSERT_NE(dotted, nullptr);
    EXPECT_TRUE(EntryIsHidden(dotted));
    EXPECT_EQ(EntryByteSize(dotted), 3u);
    // Hidden files count towards the total: 11 for a.dat and b.txt, 10 for secret.txt and 3 for
    // .profile make 24.
    EXPECT_EQ(view->totalBytes, 11u + 10u + 3u);

    ASSERT_EQ(DosQueryPathInfo("C:\\WORK\\SECRET.TXT", FIL_STANDARD, &status, sizeof status), NO_ERROR);
    // The checks above hold on hosts that cannot store attributes too, since the dot alone hides
    // .profile. Those below need the hidden bit to have been kept, which the status queried again
    // shows.
    if (rc != NO_ERROR || !(status.attrFile & FILE_HIDDEN)) GTEST_SKIP() << "no stored attributes here";
    const FILEENTRY* secret = Find("Secret.txt");  // first letter upper-cased, the rest as stored
    ASSERT_NE(secret, nullptr);
    EXPECT_TRUE(EntryIsHidden(secret));
    EXPECT_FALSE(EntryIsDirectory(secret));
    EXPECT_EQ(EntryByteSize(secret), 10u);
    const FILEENTRY* dir = Find("Hiddendir");
    ASSERT_NE(dir, nullptr);
    EXPECT_TRUE(EntryIsDirectory(dir));
    EXPECT_TRUE(EntryIsHidden(dir));
}

TEST_F(DirectoryReader, FilterNeverHidesDirectories) {
    view->filterMode = FILTER_PATTERN;
    std::strcpy(view->filterText, "*.TXT");
    Read("C:\\WORK");
    // The pattern is in upper case and the file name in lower case, so matching disregards case.
    EXPECT_NE(Find("b.txt"), nullptr);
    EXPECT_EQ(Find("a.dat"), nullptr);
    EXPECT_NE(Find("sub"), nullptr);
    EXPECT_NE(Find(".."), nullptr);

    // The text "*.TXT" stays in the view. b.txt passed under the pattern and is now left out, so
    // the mode decides and not the leftover text.
    view->filterMode = FILTER_PROGRAMS;
    Read("C:\\WORK");
    EXPECT_EQ(Find("b.txt"), nullptr);
    EXPECT_NE(Find("sub"), nullptr);
}

// A directory that is gone gives way to drive C's current directory, which
// is listed at once with drive C's figures: the pane never shows a path
// above a list that is not its listing.
TEST_F(DirectoryReader, MissingDirectoryFallsBackToDriveC) {
    ASSERT_EQ(DosSetCurrentDir("C:\\WORK"), NO_ERROR);
    Read("C:\\GONE");
    // The path takes the spelling stored on the host, "work", although the current directory was
    // set as "WORK".
    EXPECT_STREQ(view->path, "C:\\work");
    EXPECT_NE(Find("b.txt"), nullptr);
    EXPECT_EQ(view->indexArray[view->count], nullptr);

    // Gone on another drive: the figures are drive C's too.
    Read("D:\\GONE");
    EXPECT_STREQ(view->path, "C:\\work");
    // D would report FAT here, so HPFS shows that the figures were read again for the drive fallen
    // back to.
    EXPECT_STREQ(view->fileSystem, "HPFS");
    EXPECT_NE(Find("b.txt"), nullptr);
}

TEST_F(DirectoryReader, InvalidDriveFallsBackToDriveC) {
    // A value no drive reports, so that figures left from before the read would be noticed.
    std::strcpy(view->fileSystem, "old");
    Read("Q:\\X");
    // No current directory was set in this test, so drive C's is the root.
    EXPECT_STREQ(view->path, "C:\\");
    EXPECT_STREQ(view->fileSystem, "HPFS");  // drive C's
    EXPECT_NE(Find("top.txt"), nullptr);
}

TEST_F(DirectoryReader, DriveFigures) {
    Read("D:\\");
    EXPECT_STREQ(view->fileSystem, "FAT");
    EXPECT_STREQ(view->volumeLabel, "DATA");
    EXPECT_GT(view->driveTotal, 0u);
    EXPECT_EQ(view->driveUsed, view->driveTotal - view->driveFree);
    // The directory behind D is empty, and a root has no ".." entry to list.
    EXPECT_EQ(view->count, 0);
}

TEST_F(DirectoryReader, DriveNotReadyGivesAnEmptyListSilently) {
    // E points to a host directory that does not exist, which makes the drive known but not ready.
    setenv("PANTHEL_DRIVES", ("C=" + driveC.path() + ";E=" + driveD.path() + "/not-there").c_str(), 1);
    DosHostReset();
    Read("E:\\");
    EXPECT_EQ(view->count, 0);
    // Even an empty list ends in its null pointer, here in the first slot.
    EXPECT_EQ(view->indexArray[0], nullptr);
    EXPECT_STREQ(view->path, "E:\\");  // kept: only a missing directory or drive falls back
    EXPECT_EQ(view->driveTotal, 0u);
    // Hard-error pop-ups are off during the read and on again after it.
    EXPECT_TRUE(DosHostHardErrorsEnabled());
}

TEST_F(DirectoryReader, AThousandRereadsNeverExhaustTheHeap) {
    for (int i = 0; i < 50; ++i) driveC.write("work/file" + std::to_string(i) + ".txt");
    Read("C:\\WORK");
    LONG count = view->count;
    // The cursor after the first read is the mark to hold. A read that appended to the heap
    // instead of starting it afresh would move the cursor each time; both RereadDirView and
    // ReadDirView are tried.
    char* cursor = view->heapCursor;
    for (int i = 0; i < 1000; ++i) RereadDirView(view);
    EXPECT_EQ(view->count, count);
    EXPECT_EQ(view->heapCursor, cursor);
    for (int i = 0; i < 1000; ++i) ReadDirView(view);
    EXPECT_EQ(view->heapCursor, cursor);
}

TEST_F(DirectoryReader, LongestNameAndTheNameAfterIt) {
    std::string longName(255, 'n');
    driveC.mkdir("long");
    driveC.write("long/" + longName, "L");
    driveC.write("long/z.txt", "z");
    Read("C:\\LONG");
    ASSERT_EQ(view->count, 3);  // "..", the long name, z.txt
    // Entries sit in the store in the order of the file system; in the heap
    // each name has its two header bytes and its NUL.
    for (LONG i = 0; i < view->count; ++i) {
        const char* name = view->entryStore[i].name;
        size_t length = std::strlen(name);
        EXPECT_EQ(name[-2], 1);
        // The second header byte is the low byte of the length with its NUL: 3 for "..", 6 for
        // z.txt, and 0 for the 255-byte name, where 256 no longer fits a byte. Code that walks the
        // heap by this byte has to allow for that 0.
        EXPECT_EQ(static_cast<UCHAR>(name[-1]), (length + 1) & 0xFF);
    }
    const FILEENTRY* l = Find(longName);
    const FILEENTRY* z = Find("z.txt");
    ASSERT_NE(l, nullptr);
    ASSERT_NE(z, nullptr);
    // Each name costs 3 bytes beyond its length, so the three take 5 + 258 + 8 = 271 bytes.
    EXPECT_EQ(static_cast<size_t>(view->heapCursor - view->nameHeap), (2u + 3) + (255u + 3) + (5u + 3));
    EXPECT_EQ(std::string(z->name), "z.txt");
    EXPECT_EQ(EntryByteSize(z), 1u);
}

TEST_F(DirectoryReader, FiveGibibyteFileIsAFile) {
    std::string path = driveC.write("work/big.img");
    // The file grows without its bytes being written. 5 GiB does not fit in 32 bits: a size cut to
    // 32 bits would read as 1 GiB.
    fs::resize_file(path, 5ull << 30);
    Read("C:\\WORK");
    const FILEENTRY* big = Find("big.img");
    ASSERT_NE(big, nullptr);
    EXPECT_FALSE(EntryIsDirectory(big));
    EXPECT_EQ(EntryByteSize(big), 5ull << 30);
    EXPECT_EQ(view->totalBytes, (5ull << 30) + 11u);
}

TEST_F(DirectoryReader, StopsCleanlyAtTheEntryCapacity) {
    std::string dir = driveC.mkdir("many");
    // The number of files must stay above DIRVIEW_MAX_ENTRIES, or the limit is not reached. Each
    // stream is a temporary that closes at the end of its statement, so no descriptors pile up.
    for (int i = 0; i < 70000; ++i) std::ofstream(dir + "/f" + std::to_string(i));
    Read("C:\\MANY");
    EXPECT_EQ(static_cast<ULONG>(view->count), DIRVIEW_MAX_ENTRIES);
    // The view may be full to its last entry, so the index array needs one slot more than the
    // capacity for the null pointer.
    EXPECT_EQ(view->indexArray[DIRVIEW_MAX_ENTRIES], nullptr);
    EXPECT_LE(view->heapCursor, view->nameHeap + DIRVIEW_HEAP_BYTES);
    // The other pane's arrays are untouched.
    EXPECT_EQ(rightView->heapCursor, rightView->nameHeap);
    EXPECT_EQ(rightView->indexArray[0], nullptr);
}

TEST_F(DirectoryReader, StopsCleanlyWhenTheNameHeapIsFull) {
    std::string dir = driveC.mkdir("names");
    // With names this long the heap runs out before the entry store does.
    const size_t length = 250;
    // ".." comes first and takes 5 bytes; then as many long names as fit.
    const size_t fit = (DIRVIEW_HEAP_BYTES - 5) / (length + NAME_HEAP_OVERHEAD);
    for (size_t i = 0; i < fit + 100; ++i) {
        // The padding gives every name the same length whatever its number: file 7 gets 249 times
        // "x" and then "7". The number of names that fit can then be worked out exactly.
        std::string number = std::to_string(i);
        std::ofstream(dir + "/" + std::string(length - number.size(), 'x') + number);
    }
    Read("C:\\NAMES");
    // One more than fit, for the ".." entry.
    EXPECT_EQ(static_cast<size_t>(view->count), fit + 1);
    EXPECT_EQ(view->indexArray[view->count], nullptr);
    EXPECT_LE(view->heapCursor, view->nameHeap + DIRVIEW_HEAP_BYTES);
    EXPECT_STREQ(view->indexArray[0]->name, "..");
    // A name that no longer fits is left out whole; none is stored cut short.
    for (LONG i = 1; i < view->count; ++i) ASSERT_EQ(std::strlen(view->indexArray[i]->name), length);
}

TEST_F(DirectoryReader, HeapAppendNameRefusesWhatDoesNotFit) {
    // "abc" needs 3 bytes and 3 of overhead, just the 6 left here.
    view->heapCursor = view->nameHeap + DIRVIEW_HEAP_BYTES - 6;
    EXPECT_NE(HeapAppendName(view, "abc"), nullptr);  // exactly fills the heap
    EXPECT_EQ(view->heapCursor, view->nameHeap + DIRVIEW_HEAP_BYTES);
    // Even an empty name needs its overhead bytes, and none are left.
    EXPECT_EQ(HeapAppendName(view, ""), nullptr);
}

// A refresh reads the directory again and the pane's list window shows
// what was read.
class PaneRefresh : public panthel_test::ProgramFixture {};

TEST_F(PaneRefresh, RefreshRedisplaysThePane) {
    driveC.write("work/b.txt", "0123456789");
    driveC.write("work/a.dat", "x");
    driveC.mkdir("work/sub");
    StartProgram({"/F", "C:\\"});
    ASSERT_EQ(leftPane.dirview, leftView);
    // The path is changed directly in the view, so the refresh has to read a directory other than
    // the one the program started with.
    std::strcpy(leftView->path, "C:\\WORK");
    RefreshView(leftView);
    DriverRunUntilIdle();
    EXPECT_EQ(leftView->count, 4);
    EXPECT_EQ(RowTexts(leftPane), (std::vector<std::string>{"..", "sub", "a.dat", "b.txt"}));

    // Added on the host behind the program's back: the new row can come only from a second read of
    // the directory.
    driveC.write("work/c.txt", "c");
    RefreshView(leftView);
    DriverRunUntilIdle();
    EXPECT_EQ(RowTexts(leftPane), (std::vector<std::string>{"..", "sub", "a.dat", "b.txt", "c.txt"}));
}

// A directory the user may enter but not list (mode 300) showed an empty
// list, without "..", and said nothing; one that cannot be entered (mode
// 000) did nothing at all. Now the first says "Access Denied." over a list
// that holds "..", and the second says it and the pane stays.
TEST_F(PaneRefresh, UnreadableDirectoriesSayAccessDenied) {
    driveC.write("LOCKED/secret.txt", "s");
    driveC.mkdir("SHUT");
    driveC.mkdir("OPEN");
    ASSERT_EQ(chmod((driveC / "LOCKED").c_str(), 0300), 0);
    ASSERT_EQ(chmod((driveC / "SHUT").c_str(), 0000), 0);
    panthel_test::WithoutPermissionOverride asUser;
    StartProgram({"/F", "C:\\"});
    auto enter = [&](const char* name) {
        LONG index = -1;
        for (LONG i = 0; i < leftView->count; ++i)
            if (std::strcmp(leftView->indexArray[i]->name, name) == 0) index = i;
        EXPECT_GE(index, 0) << name;
        PaneSetCursorOwn(leftView, index);
        DriverRunUntilIdle();
        std::string out;
        EXPECT_TRUE(DriverRunScriptText(
            "key Enter\ndialog\ntext " + std::to_string(IDC_BOX_TEXT) + "\nkey Enter\nwait\n", out));
        return out;
    };
    std::string out = enter("LOCKED");
    EXPECT_NE(out.find("Access Denied."), std::string::npos) << out;
    EXPECT_STREQ(leftView->path, "C:\\LOCKED");
    EXPECT_EQ(RowTexts(leftPane), std::vector<std::string>{".."});
    EXPECT_NE(leftView->indexArray[0]->date, 0) << "the date of the parent, as \"..\" has it";
    // Read again while the pane stays there, it is not said again; ".."
    // leads back.
    RefreshView(leftView);
    DriverRunUntilIdle();
    EXPECT_EQ(RowTexts(leftPane), std::vector<std::string>{".."});
    ASSERT_TRUE(DriverRunScriptText("key Enter\nwait\n", out));
    EXPECT_STREQ(leftView->path, "C:\\");

    out = enter("SHUT");
    EXPECT_NE(out.find("Access Denied."), std::string::npos) << out;
    EXPECT_STREQ(leftView->path, "C:\\");
    EXPECT_EQ(RowTexts(leftPane), (std::vector<std::string>{"LOCKED", "OPEN", "SHUT"}));
    chmod((driveC / "LOCKED").c_str(), 0755);
    chmod((driveC / "SHUT").c_str(), 0755);
}

}  // namespace

// A view lists like another only with the same path, file-list mode, sort
// order and filter (the pattern counts only under the pattern filter); the
// copy of a listing is the listing a read gives, in the view's own arrays.
TEST_F(DirectoryReader, ACopiedListingIsTheListingAReadGives) {
    DIRVIEW* other = rightView;
    auto like = [&](auto change) {
        other->mode = VIEW_FILES;
        other->sortOrder = view->sortOrder = SORT_BY_NAME;
        other->filterMode = view->filterMode = FILTER_ALL;
        std::strcpy(other->filterText, "*.*");
        std::strcpy(view->filterText, "*.*");
        std::strcpy(other->path, "C:\\WORK");
        std::strcpy(view->path, "C:\\WORK");
        change();
        return ListsLike(other, view);
    };
    EXPECT_TRUE(like([] {}));
    EXPECT_FALSE(like([&] { std::strcpy(other->path, "C:\\WORK\\SUB"); }));
    EXPECT_FALSE(like([&] { other->mode = VIEW_TREE; }));
    EXPECT_FALSE(like([&] { other->sortOrder = SORT_BY_SIZE; }));
    EXPECT_FALSE(like([&] { other->filterMode = FILTER_PROGRAMS; }));
    EXPECT_TRUE(like([&] { std::strcpy(other->filterText, "*.TXT"); }));
    EXPECT_FALSE(like([&] {
        other->filterMode = view->filterMode = FILTER_PATTERN;
        std::strcpy(other->filterText, "*.TXT");
    }));
    EXPECT_FALSE(ListsLike(view, view));

    for (LONG order : {SORT_BY_NAME, SORT_BY_SIZE}) {
        like([&] { other->sortOrder = view->sortOrder = order; });
        ReadDirView(view);
        ReadDirView(other);  // what a read of its own gives, to compare with the copy
        std::vector<std::string> readNames, copiedNames;
        for (LONG i = 0; i < other->count; ++i) readNames.push_back(other->indexArray[i]->name);
        CopyDirView(other, view);
        ASSERT_EQ(other->count, view->count);
        for (LONG i = 0; i < other->count; ++i) {
            const FILEENTRY* a = view->indexArray[i];
            const FILEENTRY* b = other->indexArray[i];
            EXPECT_GE(b, other->entryStore);
            EXPECT_LT(b, other->entryStore + DIRVIEW_MAX_ENTRIES);
            EXPECT_GE(b->name, other->nameHeap);
            EXPECT_LT(b->name, other->heapCursor);
            EXPECT_STREQ(a->name, b->name);
            EXPECT_EQ(a->size, b->size);
            EXPECT_EQ(a->date, b->date);
            EXPECT_EQ(a->attributes, b->attributes);
            copiedNames.push_back(b->name);
        }
        EXPECT_EQ(copiedNames, readNames);
        EXPECT_EQ(other->indexArray[other->count], nullptr);
        EXPECT_EQ(other->totalBytes, view->totalBytes);
        EXPECT_EQ(other->driveFree, view->driveFree);
        EXPECT_STREQ(other->fileSystem, view->fileSystem);
        EXPECT_STREQ(other->path, view->path);
    }
}
