// The real program, started as its own process with a driver script on
// temporary drives: the function keys of both styles reach their dialogs,
// the dialogs take what the script types, the questions are answered, and
// the files on disk show the copy, the move, the deletion and the new
// directory.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "dirlist/dirlist.h"
#include "profile/prf.h"
#include "shell/config.h"
#include "support/temp_drives.h"

extern char** environ;

namespace {

using panthel_test::ReadHostFile;
using panthel_test::TempDir;

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

class RealProgram : public ::testing::Test {
protected:
    void SetUp() override {
        c.write("SRC/A.TXT", "alpha");
        c.write("SRC/B.TXT", "bravo");
        c.write("SRC/C.TXT", "charlie");
    }

    // The stored record of the given style, in the program's profile.
    void StoreStyle(USHORT style) {
        const std::string profile = dir.path() + "/user.ini";
        setenv("PANTHEL_PROFILE", profile.c_str(), 1);
        CONFIGRECORD record{};
        record.style = style;
        record.confirmExit = 0;
        record.confirmDelete = 1;
        record.confirmReplace = 1;
        record.leftMode = VIEW_FILES;
        record.rightMode = VIEW_FILES;
        std::strcpy(record.leftPath, "C:\\SRC");
        std::strcpy(record.rightPath, "D:\\");
        std::strcpy(record.font, "8.Helv");
        record.windowRight = 640;
        record.windowTop = 480;
        ASSERT_TRUE(
            PrfWriteProfileData(HINI_USERPROFILE, "The Panthel", "The Panthel", &record, sizeof record));
    }

    // Runs the program with the script; its driver output.
    std::string Run(const std::string& script) {
        const std::string scriptPath = dir.path() + "/script.txt", outPath = dir.path() + "/out.txt";
        std::ofstream(scriptPath) << script << "exit\n";
        const std::string program = std::string(getenv("PANTHEL_BUILD_DIR")) + "/panthel";
        std::vector<std::string> env = {
            "PANTHEL_DRIVES=C=" + c.path() + ";D=" + d.path(),
            "PANTHEL_PROFILE=" + dir.path() + "/user.ini",
            "PANTHEL_DRIVER=" + scriptPath,
            "PANTHEL_DRIVER_OUT=" + outPath,
            "QT_QPA_PLATFORM=offscreen",
            "HOME=" + dir.path(),
            "XDG_CONFIG_HOME=" + dir.path(),
            "XDG_RUNTIME_DIR=" + dir.path(),
            "PATH=/usr/bin:/bin",
        };
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string arg0 = program;
        std::vector<char*> argv = {arg0.data(), nullptr};
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0)
            << program;
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << "the program ended by a signal";
        return ReadHostFile(outPath);
    }

    TempDir c, d, dir;
};

// Each key opens the dialog for a typed source (the cursor starts on
// ".."), the script types the name, and the operation runs.
struct KEYS {
    USHORT style;
    const char* copy;
    const char* move;
    const char* remove;
    const char* mkdir;  // null: no key for it in the style
};

TEST_F(RealProgram, FunctionKeysOfBothStylesCopyMoveDeleteAndMakeDirectories) {
    const KEYS styles[] = {
        {STYLE_FIRST, "F5", "F6", "F8", "F7"},
        {STYLE_SECOND, "F8", "F7", "Delete", nullptr},
    };
    for (const KEYS& k : styles) {
        SCOPED_TRACE(k.style);
        StoreStyle(k.style);
        std::string script = std::string("key ") + k.copy + "\ndialog\ntype A.TXT\nbutton 1\n" + "key " +
                             k.move + "\ndialog\ntype B.TXT\nbutton 1\n" + "key " + k.remove +
                             "\ndialog\ntype C.TXT\nbutton 1\ndialog\nbutton 6\n";
        if (k.mkdir) script += std::string("key ") + k.mkdir + "\ndialog\ntype MADE\nbutton 1\n";
        const std::string out = Run(script);
        EXPECT_NE(out.find("DIALOG 6020 Copy"), std::string::npos) << out;
        EXPECT_NE(out.find("DIALOG 6030 Move"), std::string::npos) << out;
        EXPECT_NE(out.find("DIALOG 6040 Delete"), std::string::npos) << out;
        EXPECT_NE(out.find("DIALOG 9000 Warning"), std::string::npos) << out;
        EXPECT_EQ(ReadHostFile(d / "A.TXT"), "alpha");
        EXPECT_EQ(ReadHostFile(c / "SRC/A.TXT"), "alpha");
        EXPECT_EQ(ReadHostFile(d / "B.TXT"), "bravo");
        EXPECT_FALSE(Exists(c / "SRC/B.TXT"));
        EXPECT_FALSE(Exists(c / "SRC/C.TXT"));
        if (k.mkdir) {
            EXPECT_NE(out.find("DIALOG 6050 Make Directory"), std::string::npos) << out;
            EXPECT_TRUE(Exists(c / "SRC/MADE"));
        }
        // The next style starts from the same files.
        std::remove((d / "A.TXT").c_str());
        std::rename((d / "B.TXT").c_str(), (c / "SRC/B.TXT").c_str());
        c.write("SRC/C.TXT", "charlie");
    }
}

}  // namespace
