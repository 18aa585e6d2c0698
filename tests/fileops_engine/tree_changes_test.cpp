// Trees that another process changes while an operation walks them: a
// directory swapped for a link to somewhere else, a listed name that goes
// while a question is shown, folders that cannot be listed. Nothing outside
// the tree is ever reached, nothing is lost, and what cannot be done is said.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "fileops/fileops.h"
#include "fileops/progress.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "support/hostile.h"

namespace engine_test {
namespace {

namespace fs = std::filesystem;
using panthel_test::ReadHostFile;

constexpr int kVictimFiles = 200;

class TreeChanges : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        configRecord.confirmDelete = configRecord.confirmSubtreeDelete = 0;
        configRecord.confirmReplace = 0;
        operationRequest.includeSubdirs = 1;
        MakeVictim();
    }
    // A directory outside every tree the tests work on.
    void MakeVictim() {
        fs::remove_all(C("VICTIM"));
        for (int i = 0; i < kVictimFiles; ++i)
            c.write("VICTIM/v" + std::to_string(i), "victim " + std::to_string(i));
    }
    void ExpectVictimUntouched() {
        std::vector<std::string> names = HostNames(C("VICTIM"));
        ASSERT_EQ(names.size(), static_cast<size_t>(kVictimFiles)) << "files were added to or taken from it";
        for (int i = 0; i < kVictimFiles; ++i) {
            EXPECT_EQ(ReadHostFile(C("VICTIM/v" + std::to_string(i))), "victim " + std::to_string(i));
        }
    }
    // The descriptors this process holds open: a walk, whatever became of
    // it, leaves as many as it found once the layer has made its own.
    static size_t OpenDescriptors() {
        std::error_code ec;
        size_t n = 0;
        for (auto it = fs::directory_iterator("/proc/self/fd", ec); !ec && it != fs::directory_iterator();
             it.increment(ec))
            ++n;
        return n;
    }
    // Files of unique content in a directory of the tree: the names those
    // of VICTIM (v0, v1 ...), the contents "<tag> <i>".
    void Fill(const std::string& dir, const std::string& tag, int count) {
        for (int i = 0; i < count; ++i)
            c.write(dir + "/v" + std::to_string(i), tag + " " + std::to_string(i));
    }
    // The contents of every regular file below the host directories, links
    // not followed.
    static std::multimap<std::string, std::string> Contents(const std::vector<std::string>& roots) {
        std::multimap<std::string, std::string> all;
        for (const std::string& root : roots) {
            std::error_code ec;
            for (auto it = fs::recursive_directory_iterator(root, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                if (it->is_regular_file() && !it->is_symlink())
                    all.emplace(ReadHostFile(it->path()), it->path());
            }
        }
        return all;
    }
};

// F8 on JUNK; while the question about SUB\important.txt is shown, SUB is
// moved away and a link to VICTIM put in its place; Yes to All. The files
// deleted are those of SUB, wherever it went; VICTIM stays as it was.
TEST_F(TreeChanges, ALinkPutInPlaceOfAWalkedDirectoryWhileAskedIsNeverFollowed) {
    configRecord.confirmDelete = 1;
    c.write("SHARED/JUNK/SUB/important.txt", "junk");
    Fill("SHARED/JUNK/SUB", "j", 5);
    c.mkdir("ELSEWHERE");
    bool swapped = false;
    engineLog.whileAsked = [&](const QUESTION& q) {
        if (swapped || q.path.find("SUB\\important.txt") == std::string::npos) return;
        swapped = true;
        ASSERT_EQ(rename(C("SHARED/JUNK/SUB").c_str(), C("ELSEWHERE/SUB").c_str()), 0);
        ASSERT_EQ(symlink(C("VICTIM").c_str(), C("SHARED/JUNK/SUB").c_str()), 0);
        engineLog.answers.push_back(ANSWER_YES_TO_ALL);
    };
    // Every question before that one is answered Yes.
    Show(leftView, "C:\\SHARED");
    PutCursor(leftView, "JUNK");
    DeleteCommand(leftView);
    ASSERT_TRUE(swapped);
    ExpectVictimUntouched();
    EXPECT_EQ(HostNames(C("ELSEWHERE/SUB")), std::vector<std::string>{})
        << "the walked directory was emptied";
    EXPECT_TRUE(HostIsLink(C("SHARED/JUNK/SUB")));
}

// A name taken from the pane's listing that has gone since is not found,
// although another spelling of it stands beside it.
TEST_F(TreeChanges, AListedNameIsTakenExactlyAndAVanishedOneIsNotFound) {
    configRecord.confirmDelete = 1;
    struct CASE {
        const char* what;
        bool duringQuestion;  // removed while the delete question is shown
        void (*run)(DIRVIEW*);
    };
    const CASE cases[] = {
        {"delete under the cursor", true, [](DIRVIEW* v) { DeleteCommand(v); }},
        {"copy under the cursor", false,
         [](DIRVIEW* v) {
             std::strcpy(operationRequest.targetText, "D:\\");
             CopyCommand("foo", v);
         }},
        {"move within the drive", false,
         [](DIRVIEW* v) {
             std::strcpy(operationRequest.targetText, "C:\\X");
             MoveCommand("foo", v);
         }},
        {"move to another drive", false,
         [](DIRVIEW* v) {
             std::strcpy(operationRequest.targetText, "D:\\");
             MoveCommand("foo", v);
         }},
    };
    for (const CASE& k : cases) {
        SCOPED_TRACE(k.what);
        fs::remove_all(C("W"));
        fs::remove_all(C("X"));
        for (const std::string& name : HostNames(d.path())) fs::remove_all(D(name));
        c.write("W/foo", "lower");
        c.write("W/FOO", "upper");
        c.mkdir("X");
        engineLog = ENGINELOG{};
        Show(leftView, "C:\\W");
        PutCursor(leftView, "foo");
        if (k.duringQuestion) {
            engineLog.whileAsked = [&](const QUESTION&) { ASSERT_EQ(unlink(C("W/foo").c_str()), 0); };
        } else {
            ASSERT_EQ(unlink(C("W/foo").c_str()), 0);
        }
        k.run(leftView);
        EXPECT_EQ(ReadHostFile(C("W/FOO")), "upper");
        EXPECT_EQ(HostNames(C("X")), std::vector<std::string>{});
        EXPECT_EQ(HostNames(d.path()), std::vector<std::string>{});
        EXPECT_EQ(engineLog.errorBoxes, std::vector<ULONG>{IDMSG_FILE_NOT_FOUND});
    }
}

// As an ordinary user, a folder that cannot be listed (no permission at
// all, reading without searching, searching and writing without reading)
// is an error of that folder, named in the window when the box comes; a
// move leaves it where it is with all it holds, and so does a delete.
TEST_F(TreeChanges, AFolderThatCannotBeListedIsReportedAndKept) {
    RUN_AS_ORDINARY_USER();
    struct OPERATION {
        const char* what;
        void (*run)(DIRVIEW*);
        bool sourceStays;
    };
    const OPERATION operations[] = {
        {"F5", [](DIRVIEW* v) { CopyCommand("SRC", v); }, true},
        {"F6 to another drive", [](DIRVIEW* v) { MoveCommand("SRC", v); }, true},
        {"F8", [](DIRVIEW* v) { DeleteCommand(v); }, true},
    };
    size_t descriptors = 0;
    for (mode_t mode : {mode_t{0000}, mode_t{0600}, mode_t{0300}}) {
        for (const OPERATION& op : operations) {
            SCOPED_TRACE(std::string(op.what) + " with mode " + std::to_string(mode));
            if (HostExists(C("SRC/LOCKED"))) chmod(C("SRC/LOCKED").c_str(), 0700);
            fs::remove_all(C("SRC"));
            for (const std::string& name : HostNames(d.path())) fs::remove_all(D(name));
            c.write("SRC/OK.TXT", "ok");
            c.write("SRC/LOCKED/SECRET.TXT", "secret");
            ASSERT_EQ(chmod(C("SRC/LOCKED").c_str(), mode), 0);
            engineLog = ENGINELOG{};
            Show(leftView, "C:\\");
            PutCursor(leftView, "SRC");
            SetRequest("", "D:\\", 1, 0);
            op.run(leftView);
            EXPECT_EQ(engineLog.errorBoxes, std::vector<ULONG>{IDMSG_ACCESS_DENIED});
            ASSERT_FALSE(engineLog.fromTexts.empty());
            EXPECT_EQ(engineLog.fromTexts.back(), "C:\\SRC\\LOCKED") << "the window names the folder";
            ASSERT_EQ(chmod(C("SRC/LOCKED").c_str(), 0700), 0);
            EXPECT_EQ(ReadHostFile(C("SRC/LOCKED/SECRET.TXT")), "secret");
            EXPECT_FALSE(HostExists(D("SRC/LOCKED/SECRET.TXT")));
            if (!descriptors) descriptors = OpenDescriptors();
            EXPECT_EQ(OpenDescriptors(), descriptors) << "a walk that met the folder left descriptors open";
        }
    }
}

// The same without any question: another process swaps a directory of the
// tree with a link to VICTIM parked outside it, again and again, while the
// whole tree is deleted, moved to another drive, or copied into a tree that
// holds the directory. VICTIM's names are those of the tree's files. Bounded: a few rounds of a few hundred
// files, the swaps from as fast as they go to a millisecond apart (a walk of a few hundred files takes some
// milliseconds).
constexpr long kSwapPauses[] = {0, 20, 100, 300, 1000, 3000};
constexpr int kRounds = sizeof kSwapPauses / sizeof kSwapPauses[0];
constexpr int kTreeFiles = 300;

TEST_F(TreeChanges, DeletingATreeWhileADirectoryIsSwappedForALinkDeletesNothingOutside) {
    engineLog.errorAnswer = 1;
    size_t descriptors = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(C("SHARED"));
        Fill("SHARED/TREE/SUB", "t", kTreeFiles);
        ASSERT_EQ(symlink(C("VICTIM").c_str(), C("SHARED/PARKED").c_str()), 0);
        Show(leftView, "C:\\SHARED");
        PutCursor(leftView, "TREE");
        {
            panthel_test::Swapper swapper(C("SHARED/TREE/SUB"), C("SHARED/PARKED"), kSwapPauses[round]);
            ASSERT_TRUE(swapper.Started());
            DeleteCommand(leftView);
        }
        ExpectVictimUntouched();
        if (round == 0) descriptors = OpenDescriptors();
    }
    EXPECT_EQ(OpenDescriptors(), descriptors) << "walks over the changing tree left descriptors open";
}

TEST_F(TreeChanges, MovingATreeAcrossDrivesWhileADirectoryIsSwappedLosesNothing) {
    engineLog.errorAnswer = 1;
    size_t descriptors = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(C("SRC"));
        for (const std::string& name : HostNames(d.path())) fs::remove_all(D(name));
        Fill("SRC/TREE/SUB", "m" + std::to_string(round) + "-", kTreeFiles);
        ASSERT_EQ(symlink(C("VICTIM").c_str(), C("SRC/PARKED").c_str()), 0);
        Show(leftView, "C:\\SRC");
        PutCursor(leftView, "TREE");
        SetRequest("", "D:\\", 1, 0);
        {
            panthel_test::Swapper swapper(C("SRC/TREE/SUB"), C("SRC/PARKED"), kSwapPauses[round]);
            ASSERT_TRUE(swapper.Started());
            MoveCommand("TREE", leftView);
        }
        ExpectVictimUntouched();
        // Every file of the tree is somewhere, on one drive or the other.
        const auto contents = Contents({C("SRC"), d.path()});
        for (int i = 0; i < kTreeFiles; ++i) {
            const std::string text = "m" + std::to_string(round) + "- " + std::to_string(i);
            EXPECT_EQ(contents.count(text), 1u) << text;
        }
        if (round == 0) descriptors = OpenDescriptors();
    }
    EXPECT_EQ(OpenDescriptors(), descriptors) << "walks over the changing tree left descriptors open";
}

TEST_F(TreeChanges, CopyingIntoATreeWhileADirectoryIsSwappedWritesNothingOutside) {
    engineLog.errorAnswer = 1;
    size_t descriptors = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(C("SRC"));
        for (const std::string& name : HostNames(d.path())) fs::remove_all(D(name));
        Fill("SRC/T/SUB", "n", kTreeFiles);
        ASSERT_EQ(::mkdir(D("T").c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(D("T/SUB").c_str(), 0755), 0);
        ASSERT_EQ(symlink(C("VICTIM").c_str(), D("PARKED").c_str()), 0);
        Show(leftView, "C:\\SRC");
        PutCursor(leftView, "T");
        SetRequest("", "D:\\", 1, 0);
        {
            panthel_test::Swapper swapper(D("T/SUB"), D("PARKED"), kSwapPauses[round]);
            ASSERT_TRUE(swapper.Started());
            CopyCommand("T", leftView);
        }
        ExpectVictimUntouched();
        if (round == 0) descriptors = OpenDescriptors();
    }
    EXPECT_EQ(OpenDescriptors(), descriptors) << "walks over the changing tree left descriptors open";
}

}  // namespace
}  // namespace engine_test
