// Starting programs: the DOS command-line rules, no shell in between, the
// working directory, host paths for DOS paths, and refusals.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <thread>
#include <vector>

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

    // The program's record, once it is there (empty after `seconds`).
    std::string WaitForOutput(int seconds = 30) {
        std::string out = drive / "work/OUT.TXT";
        for (int i = 0; i < seconds * 100 && access(out.c_str(), F_OK) != 0; ++i)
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

// A stand-in terminal that behaves as xterm does with -e: it records every
// word it receives (one a line, in TERMINAL.ARGS of its working directory);
// with several words behind -e it executes them; a lone word that cannot be
// executed is run through a shell, as xterm falls back to $SHELL -c. When
// the session is over it leaves TERMINAL.DONE.
std::string StandInTerminal(TempDir& drive) {
    std::string term = drive.write("bin/term.sh",
                                   "#!/bin/sh\n"
                                   "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > TERMINAL.ARGS\n"
                                   "[ \"$1\" = -e ] || exit 2\n"
                                   "shift\n"
                                   "if [ $# -eq 1 ]; then \"$1\" || /bin/sh -c \"$1\"; else \"$@\"; fi\n"
                                   ": > TERMINAL.DONE\n");
    chmod(term.c_str(), 0755);
    setenv("PANTHEL_TERMINAL", term.c_str(), 1);
    return term;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

TEST_F(StartApp, TextModeProgramsRunInTheTerminalBehindTheExecHelper) {
    StandInTerminal(drive);
    HAPP h = Start(PROG_DEFAULT, "C:\\BIN\\SHOW.SH", "one \"two words\"", "C:\\WORK");
    unsetenv("PANTHEL_TERMINAL");
    ASSERT_NE(h, NULLHANDLE);
    EXPECT_EQ(WaitForOutput(), drive / "work" + "\none\ntwo words\n");
    // Every word the terminal received: -e, the helper, then the program
    // and each argument as a word of its own.
    std::vector<std::string> expected{"-e"};
    expected.insert(expected.end(), std::begin(session::EXEC_HELPER), std::end(session::EXEC_HELPER));
    expected.insert(expected.end(), {drive / "bin/show.sh", "one", "two words"});
    EXPECT_EQ(Lines(ReadHostFile(drive / "work/TERMINAL.ARGS")), expected);
}

TEST_F(StartApp, AProgramNameNeverReachesAShellThroughTheTerminal) {
    StandInTerminal(drive);
    // Its interpreter is missing, so executing it fails; its name is a
    // command line that a shell would run.
    std::string hostile = drive.write("work/x$(touch PWNED).exe", "#!/nonexistent\n");
    chmod(hostile.c_str(), 0755);
    // Started without parameters: the case where a lone word would follow -e.
    HAPP h = Start(PROG_WINDOWABLEVIO, "C:\\WORK\\x$(touch PWNED).exe", nullptr, "C:\\WORK");
    ASSERT_NE(h, NULLHANDLE);
    unsetenv("PANTHEL_TERMINAL");
    std::string done = drive / "work/TERMINAL.DONE";
    for (int i = 0; i < 1000 && access(done.c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(access(done.c_str(), F_OK), 0) << "the terminal session did not end";
    EXPECT_NE(access((drive / "work/PWNED").c_str(), F_OK), 0) << "the file name ran as a command";
}

// The same file under a real xterm on a virtual display, where both are
// installed: xterm's exec of the file fails, and it must not fall back to
// running the name through a shell.
TEST_F(StartApp, AProgramNameNeverReachesAShellThroughXterm) {
    if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xterm", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb or xterm";
    // A virtual display of its own, on a number no other server holds. On a
    // loaded machine a start can fail; another number is tried, and a
    // display is used only once its socket is there and its server runs.
    pid_t server = -1;
    std::string display;
    for (int n = 200 + getpid() % 300, tries = 0; tries < 20 && display.empty(); ++n, ++tries) {
        const std::string number = std::to_string(n);
        const std::string socket = "/tmp/.X11-unix/X" + number;
        if (access(socket.c_str(), F_OK) == 0 || access(("/tmp/.X" + number + "-lock").c_str(), F_OK) == 0)
            continue;
        server = fork();
        if (server == 0) {
            const std::string name = ":" + number;
            execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-nolisten", "tcp", "-screen", "0", "640x480x24",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        bool ready = false, ended = false;
        for (int i = 0; i < 3000 && !ready && !ended; ++i) {
            ended = waitpid(server, nullptr, WNOHANG) == server;
            ready = !ended && access(socket.c_str(), F_OK) == 0;
            if (!ready && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (ready) {
            display = ":" + number;
        } else if (!ended) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }
    if (display.empty()) GTEST_SKIP() << "no virtual display could be started";
    std::string savedDisplay = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    setenv("DISPLAY", display.c_str(), 1);
    setenv("PANTHEL_TERMINAL", "/usr/bin/xterm", 1);

    std::string hostile = drive.write("work/x$(touch PWNED).exe", "#!/nonexistent\n");
    chmod(hostile.c_str(), 0755);
    HAPP h = Start(PROG_WINDOWABLEVIO, "C:\\WORK\\x$(touch PWNED).exe", nullptr, "C:\\WORK");
    // A session after it that leaves its output: once it has run, so has the
    // first one's exec attempt (xterm tries the exec at once).
    HAPP after = Start(PROG_DEFAULT, "C:\\BIN\\SHOW.SH", nullptr, "C:\\WORK");
    std::string out = WaitForOutput(60);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    unsetenv("PANTHEL_TERMINAL");
    if (savedDisplay.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    ASSERT_NE(h, NULLHANDLE);
    ASSERT_NE(after, NULLHANDLE);
    EXPECT_EQ(out, drive / "work" + "\n") << "xterm did not run the second session";
    EXPECT_NE(access((drive / "work/PWNED").c_str(), F_OK), 0) << "the file name ran as a command";
}

TEST_F(StartApp, MissingOrNotExecutableGivesNoHandle) {
    drive.write("bin/plain.txt", "not a program");
    EXPECT_EQ(Start(PROG_PM, "C:\\BIN\\NOPE.EXE", nullptr, "C:\\WORK"), NULLHANDLE);
    EXPECT_EQ(Start(PROG_PM, "C:\\BIN\\PLAIN.TXT", nullptr, "C:\\WORK"), NULLHANDLE);
    EXPECT_EQ(Start(PROG_DEFAULT, "C:\\BIN\\PLAIN.TXT", nullptr, "C:\\WORK"), NULLHANDLE);
    EXPECT_EQ(Start(PROG_PM, "Q:\\X.EXE", nullptr, "C:\\WORK"), NULLHANDLE);
    EXPECT_EQ(Start(PROG_PM, "C:\\BIN", nullptr, "C:\\WORK"), NULLHANDLE);
}

// Without a session bus the toolkit is pointed at the per-user place, so
// that its bus library starts no process to look for one; an address given
// or a bus listening there is left alone, and the programs we start get the
// environment as it was.
TEST_F(StartApp, TheQuietedSessionBusIsOursAlone) {
    TempDir runtime;
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/given", 1);
    DosHostQuietSessionBus();
    EXPECT_STREQ(getenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/given");

    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string socketPath = runtime / "bus";
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    DosHostQuietSessionBus();
    EXPECT_EQ(getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "the bus library finds a bus there itself";
    close(listener);
    unlink(socketPath.c_str());

    DosHostQuietSessionBus();
    ASSERT_NE(getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);
    EXPECT_EQ(std::string(getenv("DBUS_SESSION_BUS_ADDRESS")), "unix:path=" + socketPath);
    for (const std::string& e : DosHostEnvironmentForPrograms())
        EXPECT_NE(e.rfind("DBUS_SESSION_BUS_ADDRESS=", 0), 0u) << e;

    std::string prog = drive.write("bin/bus.sh",
                                   "#!/bin/sh\n"
                                   "printf '%s\\n' \"${DBUS_SESSION_BUS_ADDRESS-none}\" > OUT.TMP\n"
                                   "mv OUT.TMP OUT.TXT\n");
    chmod(prog.c_str(), 0755);
    ASSERT_NE(Start(PROG_PM, "C:\\BIN\\BUS.SH", "", "C:\\WORK"), NULLHANDLE);
    EXPECT_EQ(WaitForOutput(), "none\n");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}
