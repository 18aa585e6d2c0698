// A tree that holds a symbolic link to a directory outside it: deleting,
// copying and moving the tree handle the link as a link and never touch
// what it points at.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine_fixture.h"
#include "fileops/fileops.h"
#include "fileops/progress.h"
#include "settings/config.h"

namespace engine_test {
namespace {

class Links : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        c.write("OUTSIDE/PRECIOUS.TXT", "keep me");
        c.write("SRC/T/A.TXT", "a");
        ASSERT_EQ(symlink(C("OUTSIDE").c_str(), C("SRC/T/LINK").c_str()), 0);
        configRecord.confirmDelete = configRecord.confirmSubtreeDelete = 0;
        operationRequest.includeSubdirs = 1;
    }
    void ExpectOutsideUntouched() {
        EXPECT_EQ(HostNames(C("OUTSIDE")), std::vector<std::string>{"PRECIOUS.TXT"});
        EXPECT_EQ(panthel_test::ReadHostFile(C("OUTSIDE/PRECIOUS.TXT")), "keep me");
    }
};

TEST_F(Links, DeletingTheTreeRemovesTheLinkOnly) {
    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "T");
    DeleteCommand(leftView);
    EXPECT_FALSE(HostExists(C("SRC/T")));
    EXPECT_TRUE(engineLog.errorBoxes.empty());
    ExpectOutsideUntouched();
}

TEST_F(Links, DeletingTheLinkItselfUnderTheCursor) {
    Show(leftView, "C:\\SRC\\T");
    PutCursor(leftView, "LINK");
    DeleteCommand(leftView);
    EXPECT_FALSE(HostExists(C("SRC/T/LINK")));
    ExpectOutsideUntouched();
}

TEST_F(Links, CopyingTheTreeCopiesTheLinkAsALink) {
    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "T");
    SetRequest("", "D:\\", 1, 0);
    CopyCommand("T", leftView);
    EXPECT_TRUE(HostIsLink(D("T/LINK")));
    EXPECT_EQ(panthel_test::ReadHostFile(D("T/A.TXT")), "a");
    EXPECT_TRUE(HostIsLink(C("SRC/T/LINK")));
    ExpectOutsideUntouched();
}

TEST_F(Links, MovingTheTreeAcrossDrivesMovesTheLink) {
    Show(leftView, "C:\\SRC");
    PutCursor(leftView, "T");
    SetRequest("", "D:\\", 1, 0);
    MoveCommand("T", leftView);
    EXPECT_TRUE(HostIsLink(D("T/LINK")));
    EXPECT_FALSE(HostExists(C("SRC/T")));
    EXPECT_TRUE(engineLog.errorBoxes.empty());
    ExpectOutsideUntouched();
}

TEST_F(Links, MovingTheTreeWithinTheDriveMovesTheLink) {
    Show(leftView, "C:\\SRC");
    Mark(leftView, "T");
    SetRequest("", "C:\\X", 1, 0);
    MoveCommand(nullptr, leftView);
    EXPECT_TRUE(HostIsLink(C("X/T/LINK")));
    EXPECT_FALSE(HostExists(C("SRC/T")));
    ExpectOutsideUntouched();
}

}  // namespace
}  // namespace engine_test
