// Starting programs: the DOS command-line rules, no shell in between, the
// working directory, host paths for DOS paths, and refusals.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "dos/dos_host.h"
#include "session/session.h"
#include "session/session_args.h"
#include "support/temp_drives.h"

using panthel_test::ReadHostFile;
using panthel_test::TempDir;

TEST(SplitDosCommandLine, Table) {
    struct Case {
        const char* text;
        std::vector<std::string> args;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"a b  c", {"a", "b", "c"}},
        {" /p /e:2048", {"/p", "/e:2048"}},
        {"\"two words\" x", {"two words", "x"}},
        {"pre\"fix mid\"post", {"prefix midpost"}},
        {"\"\" x", {"", "x"}},
        {"$HOME `id` a;b", {"$HOME", "`id`", "a;b"}},
        {"\"unclosed rest", {"unclosed rest"}},
        {"tab\there", {"tab", "here"}},
    };
    for (const auto& c : cases) EXPECT_EQ(session::SplitDosCommandLine(c.text), c.args) << c.text;
}

namespace {

// A fixture drive C: holding a program that writes its working directory and
// its arguments, one a line, to OUT.TXT in the directory it was given.
class StartApp : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("PANTHEL_DRIVES", ("C=" + drive.path()).c_str(), 1);
        DosHostReset();
        drive.mkdir("work");
        std::string prog = drive.write("bin/show.sh",
                                       "#!/bin/sh\n"
                                       "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > OUT.TMP\n"
                                       "mv OUT.TMP OUT.TXT\n");
        chmod(prog.c_str(), 0755);
    }

    HAPP Start(ULONG type, const char* exe, const char* params, const char* dir) {
        PROGDETAILS d{};
        d.Length = sizeof d;
        d.progt.progc = type;
        d.pszExecutable = const_cast<PSZ>(exe);
        d.pszParameters = const_cast<PSZ>(params);
        d.pszStartupDir = const_cast<PSZ>(dir);
        return WinStartApp(NULLHANDLE, &d, nullptr, nullptr, SAF_INSTALLEDCMDLINE);
    }

    std::string WaitForOutput() {
        std::string out = drive / "work/OUT.TXT";
        for (int i = 0; i < 500 && access(out.c_str(), F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ReadHostFile(out);
    }

    TempDir drive;
};

}  // namespace

TEST_F(StartApp, ArgumentsReachTheProgramExactlyWithoutAShell) {
    HAPP h = Start(PROG_PM, "C:\\BIN\\SHOW.SH", "\"a b\" $HOME `touch x` c;d 'q' C:\\WORK", "C:\\WORK");
    ASSERT_NE(h, NULLHANDLE);
    std::string expected = drive / "work" + "\na b\n$HOME\n`touch\nx`\nc;d\n'q'\n" + (drive / "work") + "\n";
    EXPECT_EQ(WaitForOutput(), expected);
    EXPECT_NE(access((drive / "work/x").c_str(), F_OK), 0) << "a shell ran the backquotes";
}

TEST_F(StartApp, TextModeProgramsRunInTheTerminal) {
    // A stand-in terminal: records that it ran, drops its -e and runs the rest.
    std::string term = drive.write("bin/term.sh", "#!/bin/sh\n: > TERMINAL.RAN\nshift\nexec \"$@\"\n");
    chmod(term.c_str(), 0755);
    setenv("PANTHEL_TERMINAL", term.c_str(), 1);
    HAPP h = Start(PROG_DEFAULT, "C:\\BIN\\SHOW.SH", "one", "C:\\WORK");
    unsetenv("PANTHEL_TERMINAL");
    ASSERT_NE(h, NULLHANDLE);
    EXPECT_EQ(WaitForOutput(), drive / "work" + "\none\n");
    EXPECT_EQ(access((drive / "work/TERMINAL.RAN").c_str(), F_OK), 0);
}

TEST_F(StartApp, MissingOrNotExecutableGivesNoHandle) {
    drive.write("bin/plain.txt", "not a program");
    EXPECT_EQ(Start(PROG_PM, "C:\\BIN\\NOPE.EXE", nullptr, "C:\\WORK"), NULLHANDLE);
    EXPECT_EQ(Start(PROG_PM, "C:\\BIN\\PLAIN.TXT", nullptr, "C:\\WORK"), NULLHANDLE);
    EXPECT_EQ(Start(PROG_DEFAULT, "C:\\BIN\\PLAIN.TXT", nullptr, "C:\\WORK"), NULLHANDLE);
    EXPECT_EQ(Start(PROG_PM, "Q:\\X.EXE", nullptr, "C:\\WORK"), NULLHANDLE);
    EXPECT_EQ(Start(PROG_PM, "C:\\BIN", nullptr, "C:\\WORK"), NULLHANDLE);
}
