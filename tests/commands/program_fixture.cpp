#include "dirlist/reader.h"
#include "program_fixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "dirlist/sort_marks.h"
#include "dos/dos.h"
#include "dos/dos_host.h"
#include "pm/pm.h"
#include "settings/config.h"
#include "shell/shell.h"
#include "testing/driver.h"

namespace commands_test {

bool HostExists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

void Program::SetUp() {
    c.write("SRC/A.TXT", "alpha");
    c.write("SRC/B.TXT", "bravo!");
    c.write("SRC/SUB/INNER.TXT", "inner");
    d.mkdir("OUT");
    setenv("PANTHEL_DRIVES", ("C=" + c.path() + ";D=" + d.path() + ";F=" + f.path() + ":FAT").c_str(), 1);
    setenv("PANTHEL_PROFILE", (profile.path() + "/user.ini").c_str(), 1);
    DosHostReset();
    Start();
}

void Program::TearDown() {
    Stop();
    setenv("PANTHEL_DRIVES", ("C=" + std::string(getenv("HOME"))).c_str(), 1);  // the test main's drive
    DosHostReset();
}

void Program::Start() {
    std::vector<std::string> args = {"panthel", "/F", "C:\\SRC"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    ASSERT_EQ(ShellStartUp(static_cast<int>(argv.size()), argv.data()), 0);
    started = true;
    ASSERT_TRUE(DriverRunUntilIdle(20000));
    std::strcpy(rightView->path, "D:\\");
    Reread();
    ASSERT_STREQ(leftView->path, "C:\\SRC");
    // Keys reach the main window's accelerators through its client.
    WinSetFocus(HWND_DESKTOP, mainClient);
}

void Program::Stop() {
    if (!started) return;
    started = false;
    ShellShutDown();
}

void Program::Reread() {
    ReadDirView(leftView);
    ReadDirView(rightView);
}

void Program::Mark(DIRVIEW* view, const char* name) {
    const LONG i = FindEntryByName(view, 0, name);
    ASSERT_GE(i, 0) << name;
    if (!view->indexArray[i]->marked) SetMark(view, view->indexArray[i], 1);
}

void Program::PutCursor(DIRVIEW* view, const char* name) {
    const LONG i = FindEntryByName(view, 0, name);
    ASSERT_GE(i, 0) << name;
    view->cursor = i;
}

std::string Program::Script(const std::string& script) {
    std::string out;
    EXPECT_TRUE(DriverRunScriptText(script, out)) << out;
    return out;
}

}  // namespace commands_test
