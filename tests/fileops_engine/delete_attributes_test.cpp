// Deleting: the questions and their switches, the depth-first order of a
// subtree, include subdirectories off, typed patterns, No and Cancel, the
// directory of a tree pane; and the attribute operations.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstring>
#include <string>

#include "dos/dos.h"
#include "engine_fixture.h"
#include "fileops/fileops.h"
#include "fileops/progress.h"
#include "resources/resources.h"
#include "settings/config.h"

namespace engine_test {
namespace {

using Delete = Engine;

TEST_F(Delete, FileUnderTheCursorAsksWithItsFullPathOnlyWhenConfirmationIsOn) {
    c.write("SRC/A.TXT", "a");
    c.write("SRC/B.TXT", "b");
    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "A.TXT");
    DeleteCommand(leftView);
    ASSERT_EQ(engineLog.questions.size(), 1u);
    EXPECT_EQ(engineLog.questions[0].kind, CONFIRM_DELETE);
    EXPECT_EQ(engineLog.questions[0].path, "C:\\SRC\\A.TXT");
    EXPECT_FALSE(HostExists(C("SRC/A.TXT")));

    configRecord.confirmDelete = 0;
    engineLog = ENGINELOG{};
    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "B.TXT");
    DeleteCommand(leftView);
    EXPECT_TRUE(engineLog.questions.empty());
    EXPECT_FALSE(HostExists(C("SRC/B.TXT")));
}

TEST_F(Delete, ReadOnlyFileIsAskedAboutEvenWithConfirmationOff) {
    configRecord.confirmDelete = 0;
    c.write("SRC/RO.TXT", "a");
    MakeReadOnly(C("SRC/RO.TXT"));
    for (ULONG answer : {ANSWER_NO, ANSWER_YES}) {
        engineLog = ENGINELOG{};
        engineLog.answers = {answer};
        Show(leftView, "C:\\SRC");
        PutCursor(leftView, "RO.TXT");
        DeleteCommand(leftView);
        EXPECT_EQ(Kinds(), std::vector<LONG>{CONFIRM_DELETE_READONLY});
        EXPECT_EQ(HostExists(C("SRC/RO.TXT")), answer == ANSWER_NO);
        EXPECT_TRUE(engineLog.errorBoxes.empty());
    }
}

TEST_F(Delete, SubtreeGoesDepthFirstWithTheDirectoryAskedFirstAndRemovedLast) {
    c.write("SRC/T/A.TXT");
    c.write("SRC/T/S/C.TXT");
    c.write("SRC/T/S/D.TXT");
    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "T");
    operationRequest.includeSubdirs = 1;
    DeleteCommand(leftView);
    EXPECT_FALSE(HostExists(C("SRC/T")));
    const auto& q = engineLog.questions;
    ASSERT_EQ(q.size(), 5u);
    EXPECT_EQ(q[0].kind, CONFIRM_REMOVE_DIR);
    EXPECT_EQ(q[0].path, "C:\\SRC\\T");
    // The subdirectory's question comes after its files'; A.TXT is asked
    // about before or after S as the file system lists them.
    size_t s = 0, c1 = 0, d1 = 0, a = 0;
    for (size_t i = 0; i < q.size(); ++i) {
        if (q[i].path == "C:\\SRC\\T\\S") s = i;
        if (q[i].path == "C:\\SRC\\T\\S\\C.TXT") c1 = i;
        if (q[i].path == "C:\\SRC\\T\\S\\D.TXT") d1 = i;
        if (q[i].path == "C:\\SRC\\T\\A.TXT") a = i;
    }
    EXPECT_EQ(q[s].kind, CONFIRM_REMOVE_DIR);
    EXPECT_LT(c1, s);
    EXPECT_LT(d1, s);
    EXPECT_GT(a, 0u);
    EXPECT_TRUE(a < c1 || a > s) << "a directory's own files are not interleaved with a subtree";
}

TEST_F(Delete, YesToAllAnswersTheRestOfTheCommandOnly) {
    c.write("SRC/T/A.TXT");
    c.write("SRC/T/B.TXT");
    c.write("SRC/U.TXT");
    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "T");
    engineLog.answers = {ANSWER_YES, ANSWER_YES_TO_ALL};
    DeleteCommand(leftView);
    EXPECT_EQ(Kinds(), (std::vector<LONG>{CONFIRM_REMOVE_DIR, CONFIRM_DELETE}));
    EXPECT_FALSE(HostExists(C("SRC/T")));
    engineLog = ENGINELOG{};
    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "U.TXT");
    DeleteCommand(leftView);
    EXPECT_EQ(Kinds(), std::vector<LONG>{CONFIRM_DELETE});
}

TEST_F(Delete, IncludeSubdirectoriesOffKeepsThemAndSaysAccessDenied) {
    c.write("SRC/T/A.TXT");
    c.write("SRC/T/S/C.TXT");
    configRecord.confirmDelete = configRecord.confirmSubtreeDelete = 0;
    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "T");
    operationRequest.includeSubdirs = 0;
    DeleteCommand(leftView);
    EXPECT_EQ(engineLog.errorBoxes, std::vector<ULONG>{IDMSG_ACCESS_DENIED});
    EXPECT_EQ(HostNames(C("SRC/T")), std::vector<std::string>{"S"});
    EXPECT_TRUE(HostExists(C("SRC/T/S/C.TXT")));
}

TEST_F(Delete, TypedPatternDeletesFittingFilesAndLeavesTheDirectory) {
    c.write("SRC/A.TMP");
    c.write("SRC/B.TMP");
    c.write("SRC/C.TXT");
    c.write("SRC/.hidden.TMP");  // an ordinary hidden file here
    configRecord.confirmDelete = 0;
    Show(leftView, "C:\\SRC");
    SetRequest("*.TMP", "", 0, 1);
    DeleteCommand(leftView);
    EXPECT_EQ(HostNames(C("SRC")), std::vector<std::string>{"C.TXT"});
}

TEST_F(Delete, NoEndsOnlyThatSubtreeAndCancelEndsTheCommand) {
    c.write("SRC/A/F.TXT");
    c.write("SRC/B/G.TXT");
    c.write("SRC/C/H.TXT");
    configRecord.confirmDelete = 0;
    Show(leftView, "C:\\SRC");
    Mark(leftView, "A");
    Mark(leftView, "B");
    Mark(leftView, "C");
    // Listing order is the pane's sort; map the answers to what is asked.
    engineLog.answers = {ANSWER_NO, ANSWER_YES, ANSWER_CANCEL};
    DeleteCommand(leftView);
    ASSERT_EQ(engineLog.questions.size(), 3u);
    const std::string no = engineLog.questions[0].path.substr(7);
    const std::string yes = engineLog.questions[1].path.substr(7);
    const std::string cancelled = engineLog.questions[2].path.substr(7);
    EXPECT_TRUE(HostExists(C("SRC/" + no)));
    EXPECT_FALSE(HostExists(C("SRC/" + yes)));
    EXPECT_TRUE(HostExists(C("SRC/" + cancelled)));
}

TEST_F(Delete, TreePaneDirectoryLeavesBothPanesInItsParent) {
    c.write("SRC/FOO/F.TXT");
    c.write("SRC/FOO/S/G.TXT");
    configRecord.confirmDelete = configRecord.confirmSubtreeDelete = 0;
    operationRequest.includeSubdirs = 1;
    std::strcpy(leftView->path, "C:\\SRC\\FOO");
    leftView->mode = VIEW_TREE;
    DeleteTreePaneDir(leftView);
    EXPECT_FALSE(HostExists(C("SRC/FOO")));
    EXPECT_STREQ(leftView->path, "C:\\SRC");
    EXPECT_STREQ(rightView->path, "C:\\SRC");
    EXPECT_TRUE(engineLog.errorBoxes.empty());
}

TEST_F(Delete, TheCurrentDirectoryOfAnotherDriveIsNotRemoved) {
    c.write("SRC/FOO/F.TXT");
    configRecord.confirmDelete = configRecord.confirmSubtreeDelete = 0;
    ASSERT_EQ(DosSetCurrentDir("C:\\SRC\\FOO"), NO_ERROR);
    DosSetDefaultDisk(4);
    ProgressOpen(PROGRESS_DELETING);
    EXPECT_EQ(DeleteTree("C:\\SRC\\FOO", "*.*", DELETE_DIRECT), 1u);
    EXPECT_EQ(engineLog.errorBoxes, std::vector<ULONG>{IDMSG_CURRENT_DIRECTORY});
    EXPECT_TRUE(HostExists(C("SRC/FOO")));
}

using Attributes = Engine;

ULONG AttributesOf(const char* path) {
    FILESTATUS3 status{};
    EXPECT_EQ(DosQueryPathInfo(path, FIL_STANDARD, &status, sizeof status), NO_ERROR);
    return status.attrFile & (FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_ARCHIVED);
}

bool StoredAttributesWork(const std::string& path) {
    return setxattr(path.c_str(), "user.probe", "1", 1, 0) == 0;
}

TEST_F(Attributes, MarkedEntriesGetSetAndClearedBitsAndKeepTheOthers) {
    c.write("SRC/A.TXT");
    c.write("SRC/B.TXT");
    c.mkdir("SRC/DIR");
    if (!StoredAttributesWork(C("SRC/A.TXT"))) GTEST_SKIP() << "no extended attributes here";
    ASSERT_EQ(DosSetDefaultDisk(3), NO_ERROR);
    FILESTATUS3 status{};
    DosQueryPathInfo("C:\\SRC\\A.TXT", FIL_STANDARD, &status, sizeof status);
    status.attrFile = FILE_HIDDEN | FILE_SYSTEM;
    ASSERT_EQ(DosSetPathInfo("C:\\SRC\\A.TXT", FIL_STANDARD, &status, sizeof status, 0), NO_ERROR);
    DosQueryPathInfo("C:\\SRC\\B.TXT", FIL_STANDARD, &status, sizeof status);
    status.attrFile = FILE_ARCHIVED;
    ASSERT_EQ(DosSetPathInfo("C:\\SRC\\B.TXT", FIL_STANDARD, &status, sizeof status, 0), NO_ERROR);

    Show(leftView, "C:\\SRC");
    Mark(leftView, "A.TXT");
    Mark(leftView, "B.TXT");
    Mark(leftView, "DIR");
    EXPECT_EQ(SetMarkedAttributes(leftView, FILE_READONLY, FILE_HIDDEN), 0u);
    EXPECT_EQ(AttributesOf("C:\\SRC\\A.TXT"), FILE_READONLY | FILE_SYSTEM);
    EXPECT_EQ(AttributesOf("C:\\SRC\\B.TXT"), FILE_READONLY | FILE_ARCHIVED);
    EXPECT_TRUE(IsReadOnly(C("SRC/DIR")));
    for (LONG i = 0; i < leftView->count; ++i) {
        const FILEENTRY* entry = leftView->indexArray[i];
        if (std::strcmp(entry->name, "DIR") == 0) {
            EXPECT_TRUE(entry->attributes & FILE_DIRECTORY);
        }
        if (std::strcmp(entry->name, "A.TXT") == 0) {
            EXPECT_EQ(entry->attributes, FILE_READONLY | FILE_SYSTEM);
        }
    }
}

TEST_F(Attributes, OneEntryGetsExactlyTheValue) {
    c.write("SRC/A.TXT");
    if (!StoredAttributesWork(C("SRC/A.TXT"))) GTEST_SKIP() << "no extended attributes here";
    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "A.TXT");
    FILEENTRY* entry = CurrentEntry(leftView);
    EXPECT_EQ(SetEntryAttributes(leftView, entry, FILE_READONLY | FILE_HIDDEN), 0u);
    EXPECT_EQ(AttributesOf("C:\\SRC\\A.TXT"), FILE_READONLY | FILE_HIDDEN);
    EXPECT_EQ(SetEntryAttributes(leftView, entry, 0), 0u);
    EXPECT_EQ(AttributesOf("C:\\SRC\\A.TXT"), 0u);
    EXPECT_EQ(entry->attributes, 0u);

    // A failure is shown and the entry keeps its attributes.
    std::remove(C("SRC/A.TXT").c_str());
    entry->attributes = FILE_ARCHIVED;
    EXPECT_EQ(SetEntryAttributes(leftView, entry, FILE_READONLY), 1u);
    EXPECT_EQ(engineLog.errorBoxes.size(), 1u);
    EXPECT_EQ(entry->attributes, FILE_ARCHIVED);
}

}  // namespace
}  // namespace engine_test
