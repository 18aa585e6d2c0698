// Copying and moving: the same-place test, the overwrite and read-only
// questions with their Yes to All lifetime, moves within and across drives,
// targets given as a drive, wildcard targets, directories under the cursor,
// marked "..", Cancel in the operation window, and names too long to join.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "navigation/navigation.h"
#include "dos/dos.h"
#include "engine_fixture.h"
#include "fileops/fileops.h"
#include "fileops/progress.h"
#include "resources/resources.h"
#include "settings/config.h"

namespace engine_test {
namespace {

using panthel_test::ReadHostFile;

// Identifies a file across a move: a rename keeps the inode, while a copy beside the still
// existing source gets another. The struct starts zeroed, so a failed lstat does not return
// leftover stack contents.
ino_t InodeOf(const std::string& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return st.st_ino;
}

using CopyMove = Engine;

// "Cannot copy a file to itself." comes in the OK and Cancel box: OK skips
// the item, Cancel ends the command.
TEST_F(CopyMove, CopyOntoItselfIsRefusedForEverySpellingOfThePlace) {
    c.write("SRC/A.TXT", "original");
    c.mkdir("SRC/SUB");
    // The same file spelled exactly, in lower case, and by way of SUB and back. SUB is created
    // above so that the third path runs through a real directory.
    for (const char* target : {"C:\\SRC\\A.TXT", "C:\\src\\a.txt", "C:\\SRC\\SUB\\..\\A.TXT"}) {
        for (ULONG answer : {1u, 2u}) {
            // The log is emptied in each round so that the boxes counted below belong to this call
            // alone. The answers must be queued after that, or the reset would discard them.
            engineLog = ENGINELOG{};
            engineLog.okCancelAnswers = {answer};
            ProgressOpen(PROGRESS_COPYING);
            EXPECT_EQ(CopyFileItem("C:\\SRC\\A.TXT", target), answer == 2 ? ITEM_STOP : 1u) << target;
            EXPECT_EQ(engineLog.okCancelBoxes, std::vector<ULONG>{IDMSG_COPY_TO_ITSELF}) << target;
            EXPECT_TRUE(engineLog.cancelBoxes.empty()) << target;
            // The window named the file the box is about.
            EXPECT_EQ(engineLog.fromTexts, std::vector<std::string>{"C:\\SRC\\A.TXT"});
        }
    }
    // The refused copies left the data whole and no additional file behind.
    EXPECT_EQ(ReadHostFile(C("SRC/A.TXT")), "original");
    EXPECT_EQ(HostNames(C("SRC")), (std::vector<std::string>{"A.TXT", "SUB"}));

    // In a marked copy onto the same directory, OK goes on to the next file
    // and Cancel ends the loop there.
    c.write("SRC/B.TXT", "b");
    c.write("SRC/C.TXT", "c");
    for (ULONG answer : {1u, 2u}) {
        Show(leftView, "C:\\SRC");
        for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) Mark(leftView, name);
        SetRequest("", "C:\\SRC", 0, 0);
        engineLog = ENGINELOG{};
        // Three answers are ready in both rounds. With OK each marked file uses one, while Cancel
        // ends the command at the first, hence three boxes against one.
        engineLog.okCancelAnswers = {answer, answer, answer};
        // A null name makes the command work on the marked entries; the tests that act on the
        // entry under the cursor pass its name instead.
        CopyCommand(nullptr, leftView);
        EXPECT_EQ(engineLog.okCancelBoxes.size(), answer == 1 ? 3u : 1u) << answer;
    }
}

// A colon after the drive's own "X:" is a character of a name: such
// entries are entered, copied, moved and deleted like any other.
TEST_F(CopyMove, NamesWithAColonAreNamesLikeAnyOther) {
    c.write("SRC/a:b.txt", "colon file");
    // The directory name looks like a path on a drive X. Code that took any letter and colon for a
    // drive would leave C here.
    c.write("SRC/x:y/in.txt", "inside");
    c.write("SRC/m:n.txt", "moved");
    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "x:y");
    EnterDirectory(leftView);
    EXPECT_STREQ(leftView->path, "C:\\SRC\\x:y");
    GoToParent(leftView);
    EXPECT_STREQ(leftView->path, "C:\\SRC");

    Show(leftView, "C:\\SRC");
    Mark(leftView, "a:b.txt");
    Mark(leftView, "x:y");
    // The third argument includes subdirectories. The request only describes the operation, so the
    // target directory can still be created before the command runs.
    SetRequest("", "D:\\T", 1, 0);
    d.mkdir("T");
    EXPECT_EQ(CopyCommand(nullptr, leftView), 2);
    EXPECT_EQ(ReadHostFile(D("T/a:b.txt")), "colon file");
    EXPECT_EQ(ReadHostFile(D("T/x:y/in.txt")), "inside");
    EXPECT_EQ(HostNames(D("T")), (std::vector<std::string>{"a:b.txt", "x:y"}));

    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "m:n.txt");
    SetRequest("", "D:\\T", 0, 0);
    EXPECT_EQ(MoveCommand("m:n.txt", leftView), 1);
    EXPECT_EQ(ReadHostFile(D("T/m:n.txt")), "moved");
    EXPECT_FALSE(HostExists(C("SRC/m:n.txt")));

    // Both confirmations are off so that the deletion runs without questions. x:y still holds
    // IN.TXT's counterpart in.txt, so subdirectories are included for it to go as well.
    configRecord.confirmDelete = 0;
    configRecord.confirmSubtreeDelete = 0;
    Show(leftView, "C:\\SRC");
    Mark(leftView, "a:b.txt");
    Mark(leftView, "x:y");
    operationRequest.includeSubdirs = 1;
    DeleteCommand(leftView);
    EXPECT_TRUE(engineLog.errorBoxes.empty());
    EXPECT_TRUE(HostNames(C("SRC")).empty());
}

// Two paths that agree in their first 263 bytes are not one place: the
// item is refused as a name too long, never as a copy onto itself.
TEST_F(CopyMove, PathsTooLongToCompareAreRefusedAsTooLong) {
    // The head is 3 + 262 = 265 bytes long, so the two paths first differ at byte 267, after the
    // backslash. A comparison cut off at 263 bytes would take them for the same file.
    const std::string head = "C:\\" + std::string(262, 'L');
    for (bool copy : {true, false}) {
        engineLog = ENGINELOG{};
        ProgressOpen(copy ? PROGRESS_COPYING : PROGRESS_MOVING);
        const std::string a = head + "\\A.TXT", b = head + "\\B.TXT";
        ULONG result = copy ? CopyFileItem(a.c_str(), b.c_str()) : MoveFileItem(a.c_str(), b.c_str());
        // Neither file is created beforehand: the length alone must lead to the refusal, with its
        // one message, in the copy and in the move.
        EXPECT_NE(result, ITEM_DONE);
        EXPECT_EQ(engineLog.errorBoxes, std::vector<ULONG>{IDMSG_NAME_TOO_LONG}) << copy;
        ProgressClose();
    }
}

TEST_F(CopyMove, YesToAllLastsForOneCommand) {
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) c.write(std::string("SRC/") + name, "new");
    // A.TXT and C.TXT have targets to replace and B.TXT has none. The answer given for A.TXT must
    // therefore outlast an item without a question and still cover C.TXT.
    d.write("T/A.TXT", "old");
    d.write("T/C.TXT", "old");
    Show(leftView, "C:\\SRC");
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) Mark(leftView, name);
    SetRequest("", "D:\\T", 0, 0);
    engineLog.answers = {ANSWER_YES_TO_ALL};
    // The result counts the items that were copied; the second command below, with both items
    // declined, returns 0.
    EXPECT_EQ(CopyCommand(nullptr, leftView), 3);
    ASSERT_EQ(engineLog.questions.size(), 1u);
    EXPECT_EQ(engineLog.questions[0].kind, CONFIRM_OVERWRITE);
    EXPECT_EQ(engineLog.questions[0].path, "D:\\T\\A.TXT");
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"})
        EXPECT_EQ(ReadHostFile(D(std::string("T/") + name)), "new");

    // The next command asks again; No keeps the target.
    d.write("T/A.TXT", "old");
    Show(leftView, "C:\\SRC");
    Mark(leftView, "A.TXT");
    Mark(leftView, "B.TXT");
    engineLog = ENGINELOG{};
    // B.TXT exists in the target by now, put there by the first command, so both files ask. A Yes
    // to All that survived would leave no questions at all.
    engineLog.answers = {ANSWER_NO, ANSWER_NO};
    EXPECT_EQ(CopyCommand(nullptr, leftView), 0);
    EXPECT_EQ(Kinds(), (std::vector<LONG>{CONFIRM_OVERWRITE, CONFIRM_OVERWRITE}));
    EXPECT_EQ(ReadHostFile(D("T/A.TXT")), "old");
    EXPECT_TRUE(engineLog.errorBoxes.empty()) << "No skips without a message";
}

TEST_F(CopyMove, ReplaceSwitchOffStillAsksAboutReadOnlyTargets) {
    configRecord.confirmReplace = 0;
    c.write("SRC/A.TXT", "new");
    c.write("SRC/B.TXT", "new");
    d.write("T/A.TXT", "old");
    d.write("T/B.TXT", "old");
    MakeReadOnly(D("T/B.TXT"));
    Show(leftView, "C:\\SRC");
    Mark(leftView, "A.TXT");
    Mark(leftView, "B.TXT");
    SetRequest("", "D:\\T", 0, 0);
    // Only one answer is queued, for B.TXT. A.TXT is an ordinary file and has to be replaced
    // without asking, since the switch is off.
    engineLog.answers = {ANSWER_NO};
    CopyCommand(nullptr, leftView);
    ASSERT_EQ(engineLog.questions.size(), 1u);
    EXPECT_EQ(engineLog.questions[0].kind, CONFIRM_OVERWRITE_READONLY);
    EXPECT_EQ(engineLog.questions[0].path, "D:\\T\\B.TXT");
    EXPECT_EQ(ReadHostFile(D("T/A.TXT")), "new");
    EXPECT_EQ(ReadHostFile(D("T/B.TXT")), "old");
    EXPECT_TRUE(IsReadOnly(D("T/B.TXT"))) << "a target kept keeps its attributes";

    // Yes replaces it.
    Show(leftView, "C:\\SRC");
    // B.TXT is marked first this time, but the read-only question must still be the only one. No
    // answers are queued after the log is reset, and the replaced file shows that such a question
    // counts as Yes.
    Mark(leftView, "B.TXT");
    Mark(leftView, "A.TXT");
    engineLog = ENGINELOG{};
    CopyCommand(nullptr, leftView);
    EXPECT_EQ(Kinds(), std::vector<LONG>{CONFIRM_OVERWRITE_READONLY});
    EXPECT_EQ(ReadHostFile(D("T/B.TXT")), "new");
}

TEST_F(CopyMove, MoveWithinADriveRenamesAWholeDirectory) {
    c.write("SRC/FOO/F1.TXT", "one");
    c.write("SRC/FOO/SUB/S1.TXT", "two");
    // Taken before the move, from a file deep in the tree, to tell a rename of the whole directory
    // from a copy made file by file.
    const ino_t before = InodeOf(C("SRC/FOO/SUB/S1.TXT"));
    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "FOO");
    // C:\NEW does not exist, so it becomes the new name of FOO: F1.TXT ends up in NEW itself, not
    // in NEW\FOO.
    SetRequest("", "C:\\NEW", 0, 0);  // include subdirectories plays no part
    EXPECT_EQ(MoveCommand("FOO", leftView), 1);
    EXPECT_FALSE(HostExists(C("SRC/FOO")));
    EXPECT_EQ(ReadHostFile(C("NEW/F1.TXT")), "one");
    EXPECT_EQ(InodeOf(C("NEW/SUB/S1.TXT")), before) << "renamed, not copied";
    EXPECT_TRUE(engineLog.questions.empty());
}

TEST_F(CopyMove, MoveAcrossDrivesCopiesDeletesAndRemovesEmptiedDirectories) {
    c.write("SRC/FOO/F1.TXT", "one");
    c.write("SRC/FOO/SUB/S1.TXT", "two");
    c.write("SRC/KEEP.TXT", "stays");
    Show(leftView, "C:\\SRC");
    Mark(leftView, "FOO");
    SetRequest("", "D:\\", 1, 0);
    EXPECT_EQ(MoveCommand(nullptr, leftView), 1);
    EXPECT_EQ(ReadHostFile(D("FOO/F1.TXT")), "one");
    EXPECT_EQ(ReadHostFile(D("FOO/SUB/S1.TXT")), "two");
    EXPECT_FALSE(HostExists(C("SRC/FOO")));
    EXPECT_EQ(HostNames(C("SRC")), std::vector<std::string>{"KEEP.TXT"});
    EXPECT_TRUE(engineLog.questions.empty());
}

TEST_F(CopyMove, MoveOfAReadOnlyFileAcrossDrivesAsksBeforeDeletingIt) {
    c.write("SRC/RO.TXT", "data");
    MakeReadOnly(C("SRC/RO.TXT"));
    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "RO.TXT");
    SetRequest("", "D:\\", 0, 0);
    // The question concerns the deletion, which comes after the copy. With No the file therefore
    // ends up in both places, and its data must be intact in each.
    engineLog.answers = {ANSWER_NO};
    MoveCommand("RO.TXT", leftView);
    ASSERT_EQ(engineLog.questions.size(), 1u);
    EXPECT_EQ(engineLog.questions[0].kind, CONFIRM_DELETE_READONLY);
    EXPECT_EQ(engineLog.questions[0].path, "C:\\SRC\\RO.TXT");
    EXPECT_EQ(ReadHostFile(C("SRC/RO.TXT")), "data");
    EXPECT_EQ(ReadHostFile(D("RO.TXT")), "data");

    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "RO.TXT");
    // The copy left by the first move is removed, or this move would meet an existing target. The
    // request is still the one set above, and the unanswered question counts as Yes, so this time
    // the source goes.
    std::remove(D("RO.TXT").c_str());
    engineLog = ENGINELOG{};
    MoveCommand("RO.TXT", leftView);
    EXPECT_FALSE(HostExists(C("SRC/RO.TXT")));
    EXPECT_EQ(ReadHostFile(D("RO.TXT")), "data");
}

TEST_F(CopyMove, TargetDriveMeansItsCurrentDirectoryAndDriveRootItsRoot) {
    c.write("SRC/A.TXT", "a");
    d.mkdir("CUR");
    // Gives drive D a current directory other than its root, so that "D:" and "D:\" lead to
    // different places.
    ASSERT_EQ(DosSetCurrentDir("D:\\CUR"), NO_ERROR);
    struct CASE {
        const char* target;
        const char* expected;
    };
    // "D:" leads to CUR and "D:\" to the root. The third target shows that the quotes and the
    // closing backslash are removed before the path is used.
    for (const CASE& k :
         {CASE{"D:", "CUR/A.TXT"}, CASE{"D:\\", "A.TXT"}, CASE{"\"D:\\CUR\\\"", "CUR/A.TXT"}}) {
        // Both possible places are cleared in each round. Otherwise the CUR\A.TXT of the first
        // round would satisfy the third, and an existing target would raise a question.
        std::remove(D("CUR/A.TXT").c_str());
        std::remove(D("A.TXT").c_str());
        Show(leftView, "C:\\SRC");
        PutCursor(leftView, "A.TXT");
        SetRequest("", k.target, 0, 0);
        CopyCommand("A.TXT", leftView);
        EXPECT_EQ(ReadHostFile(D(k.expected)), "a") << k.target;
    }
    // The root also when the other pane shows it and this pane is elsewhere
    // on the same drive.
    d.write("SUB/B.TXT", "b");
    Show(rightView, "D:\\");
    Show(leftView, "D:\\SUB");
    PutCursor(leftView, "B.TXT");
    SetRequest("", "D:\\", 0, 0);
    CopyCommand("B.TXT", leftView);
    EXPECT_EQ(ReadHostFile(D("B.TXT")), "b");
}

TEST_F(CopyMove, TypedPatternToPatternEditsEachName) {
    c.write("SRC/A.TXT", "a");
    c.write("SRC/B.TXT", "b");
    c.write("SRC/C.DOC", "c");
    Show(leftView, "C:\\SRC");
    // The last argument says that the source was typed, so the pattern picks the files and nothing
    // needs to be marked. "*.BAK" has no directory, so the copies land beside their sources: A.TXT
    // gives A.BAK, and C.DOC does not fit.
    SetRequest("*.TXT", "*.BAK", 0, 1);
    CopyCommand(nullptr, leftView);
    EXPECT_EQ(HostNames(C("SRC")), (std::vector<std::string>{"A.BAK", "A.TXT", "B.BAK", "B.TXT", "C.DOC"}));
    EXPECT_EQ(ReadHostFile(C("SRC/B.BAK")), "b");

    // The same as a move renames only the fitting files and leaves the rest.
    Show(leftView, "C:\\SRC");
    SetRequest("*.DOC", "*.OLD", 0, 1);
    MoveCommand(nullptr, leftView);
    EXPECT_EQ(HostNames(C("SRC")), (std::vector<std::string>{"A.BAK", "A.TXT", "B.BAK", "B.TXT", "C.OLD"}));
}

TEST_F(CopyMove, TypedPatternMovedIntoADirectoryOnTheSameDriveTakesOnlyFittingFiles) {
    c.write("SRC/A.TXT", "a");
    c.write("SRC/B.DOC", "b");
    c.mkdir("X");
    Show(leftView, "C:\\SRC");
    // The target is on the same drive, where a move can rename. The pattern must still choose file
    // by file, so B.DOC stays behind.
    SetRequest("*.TXT", "C:\\X", 0, 1);
    MoveCommand(nullptr, leftView);
    EXPECT_EQ(HostNames(C("X")), std::vector<std::string>{"A.TXT"});
    EXPECT_EQ(HostNames(C("SRC")), std::vector<std::string>{"B.DOC"});
}

TEST_F(CopyMove, DirectoryUnderTheCursorGoesIntoAnExistingDirectory) {
    c.write("SRC/FOO/F1.TXT", "one");
    c.write("SRC/FOO/SUB/S1.TXT", "two");
    for (ULONG include : {1u, 0u}) {
        // The target is made anew for each round, since the SUB copied with subdirectories
        // included would spoil the check of the round without them.
        std::filesystem::remove_all(D("X"));
        d.mkdir("X");
        Show(leftView, "C:\\SRC");
        PutCursor(leftView, "FOO");
        SetRequest("", "D:\\X", include, 0);
        CopyCommand("FOO", leftView);
        EXPECT_EQ(ReadHostFile(D("X/FOO/F1.TXT")), "one") << include;
        EXPECT_EQ(HostExists(D("X/FOO/SUB/S1.TXT")), include == 1) << include;
        // Without subdirectories SUB is not even created empty, while the files directly in FOO
        // are copied in both rounds.
        EXPECT_EQ(HostExists(D("X/FOO/SUB")), include == 1) << include;
    }
    EXPECT_EQ(ReadHostFile(C("SRC/FOO/SUB/S1.TXT")), "two");
}

TEST_F(CopyMove, MarkedDotDotIsPassedOver) {
    c.write("SRC/A.TXT", "a");
    c.write("SRC/B.TXT", "b");
    Show(leftView, "C:\\SRC");
    Mark(leftView, "..");
    Mark(leftView, "B.TXT");
    // Subdirectories are included on purpose: if ".." were taken as a directory to copy, the
    // parent's contents would turn up on D. The root must hold B.TXT alone, and the count must be
    // 1.
    SetRequest("", "D:\\", 1, 0);
    EXPECT_EQ(CopyCommand(nullptr, leftView), 1);
    EXPECT_EQ(HostNames(d.path()), std::vector<std::string>{"B.TXT"});
}

TEST_F(CopyMove, CancelInTheOperationWindowStopsAfterTheFileInProgress) {
    for (int i = 0; i < 6; ++i) c.write("SRC/T/F" + std::to_string(i) + ".TXT", "x");
    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "T");
    SetRequest("", "D:\\", 1, 0);
    // The cancel arrives after the second file, so two of the six are on D and the source keeps
    // all six. A cancel by the user raises no error box.
    engineLog.cancelAfter = 2;
    CopyCommand("T", leftView);
    EXPECT_EQ(HostNames(D("T")).size(), 2u);
    EXPECT_EQ(HostNames(C("SRC/T")).size(), 6u);
    EXPECT_TRUE(engineLog.errorBoxes.empty());

    // Moving: what was done stays done, the rest stays where it was.
    engineLog = ENGINELOG{};
    engineLog.cancelAfter = 3;
    // The first command's files are removed so that the move meets no existing targets. The
    // request is not set again; the one from the copy still applies.
    std::filesystem::remove_all(D("T"));
    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "T");
    MoveCommand("T", leftView);
    EXPECT_EQ(HostNames(D("T")).size(), 3u);
    // Three files arrived and three stayed, six in all: each file moved before the cancel left the
    // source, and none of the others was touched.
    EXPECT_EQ(HostNames(C("SRC/T")).size(), 3u);
}

TEST_F(CopyMove, ANameThatDoesNotFitIsRefusedAndSkipped) {
    // A target directory whose path nearly fills a path buffer.
    std::string deep = "D:";
    std::string host;
    // Builds the same directory in two spellings, a DOS path for the request and a host path for
    // creating it. The loop ends at 240 bytes or a little more: "\SHORT" adds 6 and still fits,
    // while the long name adds 35 and brings the path to at least 275.
    while (deep.size() < 240) {
        deep += "\\DDDDDDDDDDDDDDDDDDD";
        host += "DDDDDDDDDDDDDDDDDDD/";
    }
    d.mkdir(host);
    c.write("SRC/SHORT", "s");
    c.write("SRC/A_NAME_LONG_ENOUGH_TO_OVERFLOW.TXT", "l");
    Show(leftView, "C:\\SRC");
    Mark(leftView, "SHORT");
    Mark(leftView, "A_NAME_LONG_ENOUGH_TO_OVERFLOW.TXT");
    SetRequest("", deep.c_str(), 0, 0);
    // The name that does not fit costs one message and is not counted, and it does not keep SHORT
    // from being copied.
    EXPECT_EQ(CopyCommand(nullptr, leftView), 1);
    EXPECT_EQ(engineLog.errorBoxes, std::vector<ULONG>{IDMSG_NAME_TOO_LONG});
    EXPECT_EQ(HostNames(D(host)), std::vector<std::string>{"SHORT"});
}

TEST_F(CopyMove, ADirectoryIsNotCopiedIntoItsOwnSubtree) {
    c.write("SRC/FOO/SUB/S.TXT", "s");
    c.write("SRC/FOO/F.TXT", "f");
    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "FOO");
    SetRequest("", "C:\\SRC\\FOO\\SUB", 1, 0);
    CopyCommand("FOO", leftView);
    // The copy is refused with the same message as a move would be. Without the check, the copy
    // would be writing into the tree it is still reading.
    EXPECT_EQ(engineLog.errorBoxes, std::vector<ULONG>{IDMSG_MOVE_INTO_SUBDIR});
    EXPECT_EQ(HostNames(C("SRC/FOO/SUB")), std::vector<std::string>{"S.TXT"});
    // Into a sibling whose name begins the same is fine.
    engineLog = ENGINELOG{};
    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "FOO");
    // "C:\SRC\FOOBAR" begins with "C:\SRC\FOO" but is not inside it, so the test has to compare
    // whole path components. FOOBAR does not exist yet, and the copy still places FOO below it,
    // unlike the rename to C:\NEW above.
    SetRequest("", "C:\\SRC\\FOOBAR", 1, 0);
    CopyCommand("FOO", leftView);
    EXPECT_TRUE(engineLog.errorBoxes.empty());
    EXPECT_EQ(panthel_test::ReadHostFile(C("SRC/FOOBAR/FOO/SUB/S.TXT")), "s");
}

TEST_F(CopyMove, TypedSourceWithoutWildcards) {
    struct CASE {
        const char* source;
        const char* target;
        const char* expected;  // host path on D that gets the data
    };
    const CASE cases[] = {
        {"A.TXT", "D:\\X", "X/A.TXT"},                 // into an existing directory
        {"C:\\SRC\\A.TXT", "D:\\X", "X/A.TXT"},        // a path: under its own name
        {"\"A.TXT\"", "D:\\X\\NEW.TXT", "X/NEW.TXT"},  // a new name, quotes removed
        {"DIR", "D:\\X", "X/IN.TXT"},                  // a directory's contents into the target itself
        {"..", "D:\\X", nullptr},                      // never the parent
    };
    for (const CASE& k : cases) {
        // An empty X for each case lets the count below prove that the expected file is the only
        // thing that arrived.
        std::filesystem::remove_all(D("X"));
        d.mkdir("X");
        c.write("SRC/A.TXT", "a");
        c.write("SRC/DIR/IN.TXT", "a");
        Show(leftView, "C:\\SRC");
        SetRequest(k.source, k.target, 1, 1);
        CopyCommand(nullptr, leftView);
        // A null expectation means that the source must be ignored, so the target has to stay
        // empty.
        if (k.expected) {
            EXPECT_EQ(panthel_test::ReadHostFile(D(k.expected)), "a") << k.source << " " << k.target;
            // For DIR this also shows that no directory DIR was made in the target: IN.TXT lies
            // directly in X.
            EXPECT_EQ(HostNames(D("X")).size(), 1u) << k.source << " " << k.target;
        } else {
            EXPECT_TRUE(HostNames(D("X")).empty()) << k.source;
        }
    }
    // A source pattern with a target that is not a directory: "Fatal Error".
    Show(leftView, "C:\\SRC");
    // A pattern can fit several files, so a missing target cannot serve as a new name here as it
    // does for the single A.TXT above. The command stops, and NOWHERE is not created.
    SetRequest("*.TXT", "D:\\NOWHERE", 0, 1);
    engineLog = ENGINELOG{};
    CopyCommand(nullptr, leftView);
    EXPECT_EQ(engineLog.errorBoxes, std::vector<ULONG>{IDMSG_FATAL});
    EXPECT_FALSE(HostExists(D("NOWHERE")));
}

TEST_F(CopyMove, DroppedItemsEachGetTheirOwnYesToAll) {
    c.write("SRC/A.TXT", "new");
    c.write("SRC/DIR/B.TXT", "new");
    d.write("A.TXT", "old");
    d.write("T/B.TXT", "old");
    // Yes to All answers the first item only. If it carried over to the second, the Yes would stay
    // unused and just one question would be logged.
    engineLog.answers = {ANSWER_YES_TO_ALL, ANSWER_YES};
    ProgressOpen(PROGRESS_COPYING);  // the drop handler's
    EXPECT_EQ(CopyDroppedItem("C:\\SRC\\A.TXT", "D:\\A.TXT"), ITEM_DONE);
    // The target is the item's full destination, not a directory to put it in: the contents of DIR
    // go straight into D:\T, where B.TXT meets the old file and asks again.
    EXPECT_EQ(CopyDroppedItem("C:\\SRC\\DIR", "D:\\T"), ITEM_DONE);
    EXPECT_EQ(Kinds(), (std::vector<LONG>{CONFIRM_OVERWRITE, CONFIRM_OVERWRITE}));
    EXPECT_EQ(ReadHostFile(D("A.TXT")), "new");
    EXPECT_EQ(ReadHostFile(D("T/B.TXT")), "new");
}

}  // namespace
}  // namespace engine_test
