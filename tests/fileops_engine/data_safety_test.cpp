// No byte lost: links inside targets, files written under temporary names,
// sources that are not what their size says, moves that cannot rename,
// typed roots and invalid typed names. Every case checks the files on disk
// after the operation: nothing outside the target changed, no partial file
// under a final name (nor a temporary one left behind), and every source
// still present unless its complete copy is.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "dos/dos.h"
#include "dos/dos_host.h"
#include "engine_fixture.h"
#include "fileops/fileops.h"
#include "fileops/progress.h"
#include "resources/resources.h"
#include "settings/config.h"

namespace engine_test {
namespace {

namespace fs = std::filesystem;
using panthel_test::ReadHostFile;

// Every entry below a host directory, links not followed: relative path ->
// "dir", "link -> target" or "file <mode> <content>".
std::map<std::string, std::string> Snapshot(const std::string& root) {
    std::map<std::string, std::string> entries;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), root).string();
        struct stat st {};
        lstat(it->path().c_str(), &st);
        if (S_ISLNK(st.st_mode)) {
            entries[rel] = "link -> " + fs::read_symlink(it->path()).string();
        } else if (S_ISDIR(st.st_mode)) {
            entries[rel] = "dir";
        } else {
            char mode[16];
            std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(st.st_mode & 07777));
            entries[rel] = std::string("file ") + mode + " " + ReadHostFile(it->path());
        }
    }
    return entries;
}

// No temporary copy is left anywhere below the directory.
void ExpectNoTemporaryFiles(const std::string& root) {
    for (const auto& [rel, what] : Snapshot(root))
        EXPECT_EQ(rel.find(".panthel-"), std::string::npos) << "left behind: " << rel;
}

// Every file of the source snapshot is still in the source unchanged, or
// has its complete copy at the same place below the target.
void ExpectEverySourceKept(const std::map<std::string, std::string>& before, const std::string& sourceRoot,
                           const std::string& targetRoot) {
    const auto source = Snapshot(sourceRoot);
    const auto target = Snapshot(targetRoot);
    for (const auto& [rel, what] : before) {
        if (what.rfind("file", 0) != 0) continue;
        const std::string content = what.substr(what.find(' ', 5) + 1);
        auto s = source.find(rel);
        auto t = target.find(rel);
        const bool kept = s != source.end() && s->second == what;
        const bool copied = t != target.end() && t->second.rfind("file", 0) == 0 &&
                            t->second.substr(t->second.find(' ', 5) + 1) == content;
        EXPECT_TRUE(kept || copied) << rel << " is lost";
    }
}

using DataSafety = Engine;

// A link inside the target tree is never entered: the directory it stands
// for is reported, its entries stay in the source, and what it points at
// is untouched.
TEST_F(DataSafety, ALinkInsideTheTargetTreeIsNeverWrittenThrough) {
    for (bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copy" : "move");
        fs::remove_all(C("SRC"));
        fs::remove_all(C("OUTSIDE"));
        fs::remove_all(D("T"));
        c.write("OUTSIDE/PRECIOUS.TXT", "years of work");
        c.write("SRC/FOO/TOP.TXT", "top");
        c.write("SRC/FOO/SUB/PRECIOUS.TXT", "new");
        c.write("SRC/FOO/SUB/OTHER.TXT", "other");
        d.mkdir("T/FOO");
        ASSERT_EQ(symlink(C("OUTSIDE").c_str(), D("T/FOO/SUB").c_str()), 0);
        const auto outside = Snapshot(C("OUTSIDE"));
        const auto sources = Snapshot(C("SRC/FOO"));
        configRecord.confirmReplace = 0;
        engineLog = ENGINELOG{};
        Show(leftView, "C:\\SRC");
        PutCursor(leftView, "FOO");
        SetRequest("", "D:\\T", 1, 0);
        if (copy) {
            CopyCommand("FOO", leftView);
        } else {
            MoveCommand("FOO", leftView);
        }
        EXPECT_EQ(Snapshot(C("OUTSIDE")), outside);
        EXPECT_TRUE(HostIsLink(D("T/FOO/SUB")));
        EXPECT_EQ(engineLog.errorBoxes, std::vector<ULONG>{IDMSG_ACCESS_DENIED});
        EXPECT_EQ(ReadHostFile(D("T/FOO/TOP.TXT")), "top");
        EXPECT_EQ(ReadHostFile(C("SRC/FOO/SUB/PRECIOUS.TXT")), "new");
        EXPECT_EQ(ReadHostFile(C("SRC/FOO/SUB/OTHER.TXT")), "other");
        ExpectEverySourceKept(sources, C("SRC/FOO"), D("T/FOO"));
        ExpectNoTemporaryFiles(d.path());
    }
}

// The same when the link stands where the directory itself arrives.
TEST_F(DataSafety, ALinkWhereTheDirectoryArrivesIsNeverWrittenThrough) {
    for (bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copy" : "move");
        fs::remove_all(C("SRC"));
        fs::remove_all(C("OUTSIDE"));
        fs::remove_all(D("T"));
        c.write("OUTSIDE/PRECIOUS.TXT", "years of work");
        c.write("SRC/FOO/PRECIOUS.TXT", "new");
        d.mkdir("T");
        ASSERT_EQ(symlink(C("OUTSIDE").c_str(), D("T/FOO").c_str()), 0);
        const auto outside = Snapshot(C("OUTSIDE"));
        configRecord.confirmReplace = 0;
        engineLog = ENGINELOG{};
        Show(leftView, "C:\\SRC");
        Mark(leftView, "FOO");
        SetRequest("", "D:\\T", 1, 0);
        if (copy) {
            CopyCommand(nullptr, leftView);
        } else {
            MoveCommand(nullptr, leftView);
        }
        EXPECT_EQ(Snapshot(C("OUTSIDE")), outside);
        EXPECT_TRUE(HostIsLink(D("T/FOO")));
        EXPECT_EQ(engineLog.errorBoxes, std::vector<ULONG>{IDMSG_ACCESS_DENIED});
        EXPECT_EQ(ReadHostFile(C("SRC/FOO/PRECIOUS.TXT")), "new");
    }
    // A target directory the user names is taken as named, a linked
    // folder too: a tree pane's directory copied into it arrives there.
    c.mkdir("SHARED");
    ASSERT_EQ(symlink(C("SHARED").c_str(), D("LINKED").c_str()), 0);
    engineLog = ENGINELOG{};
    leftView->mode = VIEW_TREE;
    std::strcpy(leftView->path, "C:\\SRC\\FOO");
    SetRequest("", "D:\\LINKED", 1, 0);
    CopyCommand(nullptr, leftView);
    leftView->mode = VIEW_FILES;
    EXPECT_TRUE(engineLog.errorBoxes.empty());
    EXPECT_EQ(ReadHostFile(C("SHARED/PRECIOUS.TXT")), "new");
    EXPECT_TRUE(HostIsLink(D("LINKED")));
}

// A copy onto a link replaces the link with the copy (by a rename of the
// complete file); what the link pointed at keeps its bytes.
TEST_F(DataSafety, ACopyOntoALinkReplacesTheLinkNotWhatItPointsAt) {
    c.write("OUTSIDE/PRECIOUS.TXT", "years of work");
    c.write("SRC/A.TXT", "new data");
    ASSERT_EQ(symlink(C("OUTSIDE/PRECIOUS.TXT").c_str(), D("A.TXT").c_str()), 0);
    engineLog.answers = {ANSWER_YES};
    ProgressOpen(PROGRESS_COPYING);
    EXPECT_EQ(CopyFileItem("C:\\SRC\\A.TXT", "D:\\A.TXT"), ITEM_DONE);
    EXPECT_EQ(Kinds(), std::vector<LONG>{CONFIRM_OVERWRITE});
    EXPECT_FALSE(HostIsLink(D("A.TXT")));
    EXPECT_EQ(ReadHostFile(D("A.TXT")), "new data");
    EXPECT_EQ(ReadHostFile(C("OUTSIDE/PRECIOUS.TXT")), "years of work");
    ExpectNoTemporaryFiles(d.path());
}

// Files created or replaced by name never write through a link standing at
// that name (the tree cache is saved this way).
TEST_F(DataSafety, CreatingAFileWhereALinkStandsReplacesTheLink) {
    c.write("OTHER.TXT", "years of work");
    ASSERT_EQ(symlink(C("OTHER.TXT").c_str(), C("treeinfo.trx").c_str()), 0);
    HFILE file = 0;
    ULONG action = 0;
    // Opening it to write into what it points at is refused.
    EXPECT_EQ(DosOpen("C:\\treeinfo.trx", &file, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS,
                      OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosOpen("C:\\treeinfo.trx", &file, &action, 0, FILE_NORMAL,
                      OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW,
                      OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, nullptr),
              ERROR_OPEN_FAILED);
    // Replacing it replaces the link as an entry.
    ASSERT_EQ(DosOpen("C:\\treeinfo.trx", &file, &action, 0, FILE_NORMAL,
                      OPEN_ACTION_REPLACE_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW,
                      OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYWRITE, nullptr),
              NO_ERROR);
    ULONG written = 0;
    EXPECT_EQ(DosWrite(file, "TRXF", 4, &written), NO_ERROR);
    EXPECT_EQ(DosClose(file), NO_ERROR);
    EXPECT_FALSE(HostIsLink(C("treeinfo.trx")));
    EXPECT_EQ(ReadHostFile(C("treeinfo.trx")), "TRXF");
    EXPECT_EQ(ReadHostFile(C("OTHER.TXT")), "years of work");
    // Reading still follows a link.
    ASSERT_EQ(symlink(C("OTHER.TXT").c_str(), C("READ.LNK").c_str()), 0);
    ASSERT_EQ(DosOpen("C:\\READ.LNK", &file, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS,
                      OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, nullptr),
              NO_ERROR);
    char buffer[32] = {};
    ULONG got = 0;
    EXPECT_EQ(DosRead(file, buffer, sizeof buffer, &got), NO_ERROR);
    EXPECT_EQ(std::string(buffer, got), "years of work");
    DosClose(file);
}

// Over the host's file-size limit, in a child process that does nothing
// about SIGXFSZ itself: the copy fails as Disk Full instead of ending the
// program, no partial file stands under a final name or a temporary one,
// the source stays, an old target and a link at the target survive.
TEST_F(DataSafety, AFileSizeLimitIsAnErrorAndLeavesNoPartialFile) {
    const std::string big(400 * 1024, 'b');
    c.write("SRC/NEW.DAT", big);
    c.write("OUTSIDE/KEEP.TXT", "keep");
    d.write("OLD.DAT", "the old one");
    ASSERT_EQ(symlink(C("OUTSIDE/KEEP.TXT").c_str(), D("LINK.DAT").c_str()), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        ProgressOpen(PROGRESS_COPYING);
        int failures = 0;
        if (CopyFileItem("C:\\SRC\\NEW.DAT", "D:\\NEW.DAT") != 1) ++failures;
        overwriteAnswer = 1;
        if (CopyFileItem("C:\\SRC\\NEW.DAT", "D:\\OLD.DAT") != 1) ++failures;
        if (CopyFileItem("C:\\SRC\\NEW.DAT", "D:\\LINK.DAT") != 1) ++failures;
        if (MoveFileItem("C:\\SRC\\NEW.DAT", "D:\\MOVED.DAT") != 1) ++failures;
        if (engineLog.errorBoxes != std::vector<ULONG>(4, IDMSG_DISK_FULL)) failures += 10;
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1s: an item did not fail with a box; 10s: not four Disk Full boxes";
    EXPECT_EQ(ReadHostFile(C("SRC/NEW.DAT")), big);
    EXPECT_EQ(HostNames(d.path()), (std::vector<std::string>{"LINK.DAT", "OLD.DAT"}));
    EXPECT_EQ(ReadHostFile(D("OLD.DAT")), "the old one");
    EXPECT_TRUE(HostIsLink(D("LINK.DAT")));
    EXPECT_EQ(ReadHostFile(C("OUTSIDE/KEEP.TXT")), "keep");
}

// A file whose size reads 0 but that holds data (as under /proc) is copied
// whole.
TEST_F(DataSafety, AFileWhoseSizeReadsZeroIsCopiedToTheEndOfItsData) {
    struct stat st {};
    if (stat("/proc/self/status", &st) != 0 || st.st_size != 0) GTEST_SKIP() << "no /proc here";
    const std::string table = "C=" + c.path() + ";D=" + d.path() + ";P=/proc/self";
    setenv("PANTHEL_DRIVES", table.c_str(), 1);
    DosHostReset();
    ProgressOpen(PROGRESS_COPYING);
    EXPECT_EQ(CopyFileItem("P:\\status", "D:\\STATUS.TXT"), ITEM_DONE);
    const std::string copied = ReadHostFile(D("STATUS.TXT"));
    EXPECT_EQ(copied.rfind("Name:", 0), 0u) << copied.substr(0, 40);
    EXPECT_GT(copied.size(), 100u);
    ExpectNoTemporaryFiles(d.path());
}

// A file that grows while it is copied is copied to its new end: a move
// then deletes it only with all of its bytes in the copy.
TEST_F(DataSafety, AFileThatGrowsDuringItsCopyIsCopiedWhole) {
    const std::string source = C("SRC/GROWING.DAT");
    c.mkdir("SRC");
    {
        std::ofstream out(source, std::ios::binary);
        const std::string block(1 << 20, 'g');
        for (int i = 0; i < 48; ++i) out << block;
    }
    // Once the copy has begun (a file being written in D, under whatever
    // name or none) and while it is still short, the source grows by a tail.
    const uintmax_t full = 48u << 20;
    std::atomic<bool> appended{false}, stop{false};
    std::thread writer([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!stop && std::chrono::steady_clock::now() < deadline) {
            // The file being written, named or not, is open in this process.
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
                const std::string where = fs::read_symlink(entry.path(), ec).string();
                if (ec || where.rfind(d.path() + "/", 0) != 0) continue;
                struct stat st {};
                if (stat(entry.path().c_str(), &st) != 0 || static_cast<uintmax_t>(st.st_size) >= full / 2)
                    continue;
                std::ofstream(source, std::ios::binary | std::ios::app) << "TAIL";
                appended = true;
                return;
            }
        }
    });
    ProgressOpen(PROGRESS_MOVING);
    const ULONG result = MoveFileItem("C:\\SRC\\GROWING.DAT", "D:\\GROWING.DAT");
    stop = true;
    writer.join();
    if (!appended) GTEST_SKIP() << "the copy ended before the source could grow";
    EXPECT_EQ(result, ITEM_DONE);
    const auto size = fs::file_size(D("GROWING.DAT"));
    EXPECT_EQ(size, full + 4) << "the copy stopped at the size read before";
    EXPECT_FALSE(HostExists(source)) << "moved whole, the source goes";
    ExpectNoTemporaryFiles(d.path());
}

// A rename that fails as one across host file systems (EXDEV), through the
// seam for the host call: the directory moves entry by entry, and Include
// Subdirectories decides for the copy and the deletion alike.
int (*failSourceRenames)(const char*, const char*, unsigned) = [](const char* from, const char* to,
                                                                  unsigned flags) {
    if (std::strstr(from, "/SRC/")) {
        errno = EXDEV;
        return -1;
    }
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
};

TEST_F(DataSafety, AMoveThatCannotRenameCopiesAndDeletesTheSameEntries) {
    for (ULONG subdirs : {0u, 1u}) {
        SCOPED_TRACE(subdirs ? "with subdirectories" : "without subdirectories");
        fs::remove_all(C("SRC"));
        fs::remove_all(C("NEW"));
        c.write("SRC/FOO/F1.TXT", "one");
        c.write("SRC/FOO/SUB/S1.TXT", "two");
        const auto sources = Snapshot(C("SRC/FOO"));
        engineLog = ENGINELOG{};
        Show(leftView, "C:\\SRC");
        PutCursor(leftView, "FOO");
        SetRequest("", "C:\\NEW", subdirs, 0);
        DosHostSetRenameHook(failSourceRenames);
        MoveCommand("FOO", leftView);
        DosHostSetRenameHook(nullptr);
        EXPECT_TRUE(engineLog.errorBoxes.empty());
        EXPECT_EQ(ReadHostFile(C("NEW/F1.TXT")), "one");
        EXPECT_FALSE(HostExists(C("SRC/FOO/F1.TXT")));
        // A subdirectory is in exactly one of the two places.
        EXPECT_NE(HostExists(C("NEW/SUB/S1.TXT")), HostExists(C("SRC/FOO/SUB/S1.TXT")));
        EXPECT_EQ(HostExists(C("NEW/SUB")), subdirs == 1);
        EXPECT_EQ(HostExists(C("SRC/FOO")), subdirs == 0);
        ExpectEverySourceKept(sources, C("SRC/FOO"), C("NEW"));
        ExpectNoTemporaryFiles(c.path());
    }
}

// A typed Delete of a drive's root (however it is spelt) changes nothing,
// not even the root's attributes; a trailing backslash names the directory.
TEST_F(DataSafety, ATypedRootIsNeverDeletedNorItsAttributesChanged) {
    c.write("SRC/A.TXT", "a");
    c.write("KEEP.TXT", "keep");
    setxattr(c.path().c_str(), "user.DOSATTRIB", "0x4", 3, 0);
    char stored[16] = {};
    const bool hasStored = getxattr(c.path().c_str(), "user.DOSATTRIB", stored, sizeof stored) > 0;
    ASSERT_EQ(chmod(c.path().c_str(), 0555), 0);
    const auto before = Snapshot(c.path());
    for (const char* typed : {"C:\\", "C:", "c:\\\\", "C:\\SRC\\..\\"}) {
        engineLog = ENGINELOG{};
        operationRequest.typedSource = 1;
        std::strcpy(operationRequest.sourceText, typed);
        DeleteCommand(leftView);
        EXPECT_TRUE(engineLog.questions.empty()) << typed;
        EXPECT_EQ(engineLog.errorBoxes, std::vector<ULONG>{IDMSG_ACCESS_DENIED}) << typed;
        struct stat st {};
        stat(c.path().c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, 0555u) << typed;
        char now[16] = {};
        if (hasStored) {
            EXPECT_GT(getxattr(c.path().c_str(), "user.DOSATTRIB", now, sizeof now), 0) << typed;
            EXPECT_STREQ(now, stored) << typed;
        }
        EXPECT_EQ(Snapshot(c.path()), before) << typed;
    }
    // Nor is the root shown in a tree pane deleted or emptied.
    engineLog = ENGINELOG{};
    operationRequest.typedSource = 0;
    leftView->mode = VIEW_TREE;
    std::strcpy(leftView->path, "C:\\");
    DeleteCommand(leftView);
    leftView->mode = VIEW_FILES;
    EXPECT_TRUE(engineLog.questions.empty());
    EXPECT_EQ(engineLog.errorBoxes, std::vector<ULONG>{IDMSG_ACCESS_DENIED});
    EXPECT_EQ(Snapshot(c.path()), before);
    chmod(c.path().c_str(), 0755);

    // "C:\SRC\" is the directory SRC: removed as a directory, no read-only
    // question about it.
    engineLog = ENGINELOG{};
    operationRequest.typedSource = 1;
    std::strcpy(operationRequest.sourceText, "C:\\SRC\\");
    DeleteCommand(leftView);
    EXPECT_EQ(Kinds(), (std::vector<LONG>{CONFIRM_REMOVE_DIR, CONFIRM_DELETE}));
    EXPECT_FALSE(HostExists(C("SRC")));
    EXPECT_EQ(ReadHostFile(C("KEEP.TXT")), "keep");
}

// Typed targets that name no place a name can be made: refused with "The
// name specified is invalid." before anything is written.
TEST_F(DataSafety, InvalidTypedTargetsAreRefusedBeforeAnythingIsWritten) {
    c.write("SRC/A.TXT", "a");
    c.write("SRC/DIR/B.TXT", "b");
    const auto beforeC = Snapshot(c.path());
    const auto beforeD = Snapshot(d.path());
    struct Case {
        const char* source;  // typed source, or "" for the marked entries
        const char* target;
    } cases[] = {
        {"", ":"},
        {"", "D:\\*.*\\*"},
        {"", "D:\\A:B"},
        {"C:\\SRC\\A.TXT", ":"},
        {"C:\\SRC\\*.TXT", "D:\\?\\*.*"},
        {"", "D:\\X\\:"},
    };
    for (bool copy : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(copy ? "copy " : "move ") + c.source + " to " + c.target);
            engineLog = ENGINELOG{};
            Show(leftView, "C:\\SRC");
            Mark(leftView, "A.TXT");
            Mark(leftView, "DIR");
            SetRequest(c.source, c.target, 1, c.source[0] ? 1 : 0);
            if (copy) {
                CopyCommand(nullptr, leftView);
            } else {
                MoveCommand(nullptr, leftView);
            }
            EXPECT_EQ(engineLog.errorBoxes, std::vector<ULONG>{IDMSG_INVALID_NAME});
            EXPECT_EQ(Snapshot(this->c.path()), beforeC);
            EXPECT_EQ(Snapshot(d.path()), beforeD);
        }
    }
}

// The file layer refuses to create a name with a wildcard on any drive,
// and on a FAT drive one with a character FAT refuses; a colon is a
// character of a name on other drives (such names exist on the host).
TEST_F(DataSafety, TheFileLayerRefusesNamesTheDriveCannotHold) {
    panthel_test::TempDir f;
    const std::string table = "C=" + c.path() + ";D=" + d.path() + ";F=" + f.path() + ":FAT";
    setenv("PANTHEL_DRIVES", table.c_str(), 1);
    DosHostReset();
    c.write("SRC.TXT", "s");
    struct Case {
        const char* path;
        APIRET rc;
    } cases[] = {
        {"C:\\A*B", ERROR_INVALID_NAME}, {"C:\\A?B", ERROR_INVALID_NAME}, {"C:\\*.*", ERROR_INVALID_NAME},
        {"F:\\A:B", ERROR_INVALID_NAME}, {"F:\\A|B", ERROR_INVALID_NAME}, {"F:\\A<B", ERROR_INVALID_NAME},
        {"C:\\A:B", NO_ERROR},           {"F:\\PLAIN.TXT", NO_ERROR},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        EXPECT_EQ(DosCreateDir(k.path, nullptr), k.rc);
        if (k.rc == NO_ERROR) DosDeleteDir(k.path);
        EXPECT_EQ(DosCopy("C:\\SRC.TXT", k.path, 0), k.rc);
        if (k.rc == NO_ERROR) DosDelete(k.path);
        HFILE file = 0;
        ULONG action = 0;
        APIRET rc = DosOpen(k.path, &file, &action, 0, FILE_NORMAL,
                            OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW,
                            OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, nullptr);
        EXPECT_EQ(rc, k.rc);
        if (rc == NO_ERROR) {
            DosClose(file);
            DosDelete(k.path);
        }
        EXPECT_EQ(DosMove("C:\\SRC.TXT", k.path), k.path[0] == 'F' ? ERROR_NOT_SAME_DEVICE : k.rc);
        if (k.rc == NO_ERROR && k.path[0] == 'C') DosMove(k.path, "C:\\SRC.TXT");
    }
    EXPECT_EQ(HostNames(c.path()), std::vector<std::string>{"SRC.TXT"});
    EXPECT_TRUE(HostNames(f.path()).empty());
}

}  // namespace
}  // namespace engine_test
