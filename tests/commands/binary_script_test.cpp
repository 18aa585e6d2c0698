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
#include <iterator>
#include <string>
#include <vector>

#include "records/records.h"
#include "profile/prf.h"
#include "settings/config.h"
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

    // Runs the program with the script; its driver output. extraDrives is
    // appended to the drive table (";P=/dir").
    std::string Run(const std::string& script, const std::string& extraDrives = "") {
        const std::string scriptPath = dir.path() + "/script.txt", outPath = dir.path() + "/out.txt";
        std::ofstream(scriptPath) << script << "exit\n";
        const std::string program = std::string(getenv("PANTHEL_BUILD_DIR")) + "/panthel";
        std::vector<std::string> env = {
            "PANTHEL_DRIVES=C=" + c.path() + ";D=" + d.path() + extraDrives,
            "PANTHEL_PROFILE=" + dir.path() + "/user.ini",
            "PANTHEL_DRIVER=" + scriptPath,
            "PANTHEL_DRIVER_OUT=" + outPath,
            "QT_QPA_PLATFORM=offscreen",
            "HOME=" + dir.path(),
            "XDG_CONFIG_HOME=" + dir.path(),
            "XDG_RUNTIME_DIR=" + dir.path(),
            "PATH=/usr/bin:/bin",
        };
        // The fonts the tests see (the test main always sets them).
        if (const char* fonts = getenv("FONTCONFIG_FILE"))
            env.push_back(std::string("FONTCONFIG_FILE=") + fonts);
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

// The menu items, accelerators and function keys of both styles reach
// their actions on the real program; the check marks and disabled items
// follow. Dialogs are cancelled; nothing that starts a program is used.
TEST_F(RealProgram, MenusAndAcceleratorsOfBothStyles) {
    struct Step {
        const char* line;    // the script line
        const char* expect;  // what its output holds, or null
    };
    const Step first[] = {
        {"menu 102", "MENU 102 checked=0 disabled=1"},
        {"menu 104", "MENU 104 checked=1 disabled=0"},
        {"command 103", nullptr},
        {"menu 103", "MENU 103 checked=0 disabled=1"},
        {"menu 102", "MENU 102 checked=0 disabled=0"},
        {"menu 302", "MENU 302 checked=0 disabled=1"},
        {"menu 520", "MENU 520 checked=0 disabled=1"},
        {"dump", "PANE left path=C:\\SRC mode=3"},
        {"command 102", nullptr},
        {"dump", "PANE left path=C:\\SRC mode=1"},
        {"command 506", nullptr},
        {"menu 506", "MENU 506 checked=1 disabled=0"},
        {"menu 504", "MENU 504 checked=0 disabled=0"},
        {"dump", "PANE right path=D:\\ mode=1 sort=2"},
        {"key Shift+F5", nullptr},
        {"dialog", "DIALOG 6020 Copy"},
        {"button 2", nullptr},
        {"key Shift+F6", nullptr},
        {"dialog", "DIALOG 6030 Move"},
        {"button 2", nullptr},
        {"key Shift+Delete", nullptr},
        {"dialog", "DIALOG 6040 Delete"},
        {"button 2", nullptr},
        {"key Ctrl+R", nullptr},
        {"dialog", "DIALOG 9400"},
        {"button 2", nullptr},
        {"key Shift+F3", nullptr},
        {"dialog", "DIALOG 800"},
        {"button 2", nullptr},
        {"key Shift+F4", nullptr},
        {"dialog", "DIALOG 1000"},
        {"button 2", nullptr},
        {"key F2", nullptr},
        {"dialog", "DIALOG 100 Error"},
        {"button 2", nullptr},
        {"command 211", nullptr},
        {"dialog", "DIALOG 6000 Select Files"},
        {"button 2", nullptr},
        {"key Down", nullptr},
        {"key F3", nullptr},
        {"viewer", "VIEWER \"C:\\SRC\\A.TXT\""},
    };
    const Step second[] = {
        {"menu 802", "MENU 802 checked=0 disabled=1"},
        {"menu 803", "MENU 803 checked=0 disabled=0"},
        {"menu 804", "MENU 804 checked=1 disabled=0"},
        {"command 803", nullptr},
        {"menu 803", "MENU 803 checked=0 disabled=1"},
        {"menu 802", "MENU 802 checked=0 disabled=0"},
        {"command 806", nullptr},
        {"menu 806", "MENU 806 checked=1 disabled=0"},
        {"menu 804", "MENU 804 checked=0 disabled=0"},
        {"dump", "PANE right path=D:\\ mode=1 sort=2"},
        {"command 802", nullptr},
        {"dump", "PANE left path=C:\\SRC mode=1"},
        {"key Shift+F8", nullptr},
        {"dialog", "DIALOG 6020 Copy"},
        {"button 2", nullptr},
        {"key Shift+F7", nullptr},
        {"dialog", "DIALOG 6030 Move"},
        {"button 2", nullptr},
        {"key F5", nullptr},
        {"dialog", "DIALOG none"},
        {"key F10", nullptr},
        {"key Esc", nullptr},
        {"dialog", "DIALOG none"},
        {"command 212", nullptr},
        {"dialog", "DIALOG 6010 Deselect Files"},
        {"button 2", nullptr},
    };
    const struct {
        USHORT style;
        const Step* steps;
        size_t count;
    } styles[] = {{STYLE_FIRST, first, std::size(first)}, {STYLE_SECOND, second, std::size(second)}};
    for (const auto& style : styles) {
        SCOPED_TRACE(style.style);
        StoreStyle(style.style);
        std::string script;
        for (size_t i = 0; i < style.count; ++i) script += std::string(style.steps[i].line) + "\n";
        const std::string out = Run(script);
        size_t at = 0;
        for (size_t i = 0; i < style.count; ++i) {
            const char* expect = style.steps[i].expect;
            if (!expect) continue;
            const size_t found = out.find(expect, at);
            EXPECT_NE(found, std::string::npos) << style.steps[i].line << " should print " << expect << "\n"
                                                << out;
            if (found != std::string::npos) at = found;
        }
        EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    }
    EXPECT_EQ(ReadHostFile(c / "SRC/A.TXT"), "alpha");
    EXPECT_FALSE(Exists(d / "A.TXT"));
}

// The Help menu on the real program with its help library beside it (the
// build directory, mapped as a drive so that the program finds itself).
TEST_F(RealProgram, HelpCommandsShowTheirPanels) {
    StoreStyle(STYLE_FIRST);
    const std::string out =
        Run("command 604\nwindows\ncommand 605\nwindows\ncommand 603\nwindows\ncommand 602\nwindows\n",
            ";P=" + std::string(getenv("PANTHEL_BUILD_DIR")));
    size_t at = 0;
    for (const char* title :
         {"\"Help for The Panthel - Using Help\"", "\"Help for The Panthel - Keys help\"",
          "\"Help for The Panthel - The Panthel\"", "\"Help for The Panthel - Help Index\""}) {
        const size_t found = out.find(title, at);
        EXPECT_NE(found, std::string::npos) << title << "\n" << out;
        if (found != std::string::npos) at = found;
    }
}

}  // namespace
