// Copying whole trees through CopyCommand (questions off, the Copying
// window open and polled between files) against `cp -a` of the same trees:
// 10,000 small files in 100 directories, and ten files of 100 MiB. And the
// running program as a user has it, from F5 to the copy done and both
// panes shown again, on a directory of 10,000 files of 4 KiB.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include <algorithm>

#include "bench_util.h"
#include "dirlist/reader.h"
#include "records/records.h"
#include "dos/dos.h"
#include "dos/dos_host.h"
#include "fileops/fileops.h"
#include "pm/pm.h"
#include "resources/resources.h"
#include "settings/config.h"

namespace {

void WriteFile(const std::string& path, size_t bytes, unsigned seed) {
    std::string data(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<char>((i * 131 + seed * 7) & 0xFF);
    std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
}

void WriteLargeFile(const std::string& path, size_t mebibytes, unsigned seed) {
    std::string block(1 << 20, '\0');
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 131 + seed * 7) & 0xFF);
    std::ofstream out(path, std::ios::binary);
    for (size_t m = 0; m < mebibytes; ++m) {
        block[0] = static_cast<char>(m);
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
}

// Copies C:\<tree> into C:\OUT through the copy command of a file pane.
// Answers what the command answers: 0 when it did nothing.
LONG CopyTreeThroughCommand(const char* tree) {
    std::strcpy(leftView->path, "C:\\");
    DosSetDefaultDisk(3);
    DosSetCurrentDir("C:\\");
    ListDirectory(leftView->path, LIST_ATTRIBUTE_MASK, leftView);
    for (LONG i = 0; i < leftView->count; ++i) {
        if (std::strcmp(leftView->indexArray[i]->name, tree) == 0) leftView->cursor = i;
    }
    std::memset(&operationRequest, 0, sizeof operationRequest);
    std::strcpy(operationRequest.targetText, "C:\\OUT");
    operationRequest.includeSubdirs = 1;
    return CopyCommand(tree, leftView);
}

// The program (PANTHEL_PROGRAM) on the offscreen backend with a driver
// script: once it is idle, F5 on the directory under the cursor, the
// target D:\ typed, OK; the time from the key to the program idle again
// with both panes read and painted anew. The driver prints a line after
// each step it is asked for, read here as it comes. -1 when the program
// did not do that.
double ProgramCopySeconds(const std::string& work) {
    const std::string script = work + "/script.txt";
    std::ofstream(script) << "wait\ndialog\nkey F5\nsettext 6022 D:\\\nbutton 1\nwait\ndialog\nexit\n";
    std::vector<std::string> env = {
        "PANTHEL_DRIVES=C=" + work + "/c;D=" + work + "/d",
        "PANTHEL_PROFILE=" + work + "/home/user.ini",
        "PANTHEL_DRIVER=" + script,
        "QT_QPA_PLATFORM=offscreen",
        "HOME=" + work + "/home",
        "XDG_CONFIG_HOME=" + work + "/home/.config",
        "XDG_RUNTIME_DIR=" + work + "/home",
        "PATH=/usr/bin:/bin",
    };
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = PANTHEL_PROGRAM;
    std::string start = "/F";
    std::string left = "C:\\";
    std::vector<char*> argv = {program.data(), start.data(), left.data(), nullptr};
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    FILE* lines = fdopen(out[0], "r");
    using Clock = std::chrono::steady_clock;
    std::vector<Clock::time_point> idle;
    char line[512];
    while (lines && std::fgets(line, sizeof line, lines)) {
        if (std::strncmp(line, "DIALOG none", 11) == 0) idle.push_back(Clock::now());
    }
    if (lines) std::fclose(lines);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || idle.size() != 2) return -1;
    return std::chrono::duration<double>(idle[1] - idle[0]).count();
}

}  // namespace

int main() {
    const std::string root = panthel_bench::MakeTempDir("fileops");
    const std::string table = "C=" + root;
    setenv("PANTHEL_DRIVES", table.c_str(), 1);
    DosHostReset();

    HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    anchorBlock = hab;
    RegisterProgramResources();
    if (SetUpMemoryPool() != NO_ERROR) return 1;
    for (DIRVIEW* view : {leftView, rightView}) {
        view->mode = VIEW_FILES;
        std::strcpy(view->path, "C:\\");
        std::strcpy(view->filterText, "*.*");
    }
    configRecord.confirmDelete = configRecord.confirmReplace = configRecord.confirmSubtreeDelete = 0;

    // 10,000 small files (1 to 8 KiB) in 100 directories.
    panthel_bench::RunCommand("mkdir -p '" + root + "/SMALL'");
    for (int d = 0; d < 100; ++d) {
        const std::string dir = root + "/SMALL/D" + std::to_string(d);
        panthel_bench::RunCommand("mkdir -p '" + dir + "'");
        for (int f = 0; f < 100; ++f) {
            WriteFile(dir + "/F" + std::to_string(f) + ".DAT", 1024u * (1 + (d * 100 + f) % 8),
                      static_cast<unsigned>(d * 100 + f));
        }
    }
    // Ten files of 100 MiB.
    panthel_bench::RunCommand("mkdir -p '" + root + "/LARGE'");
    for (int f = 0; f < 10; ++f) WriteLargeFile(root + "/LARGE/L" + std::to_string(f) + ".DAT", 100, f);
    // The trees must hold what the lines name, or their figures mean nothing.
    const panthel_bench::TreeFigures small = panthel_bench::FiguresOf(root + "/SMALL");
    const panthel_bench::TreeFigures large = panthel_bench::FiguresOf(root + "/LARGE");
    if (small.files != 10000 || small.directories != 100 || large.files != 10 ||
        large.bytes != 10ull * 100 * 1024 * 1024) {
        std::printf("BENCH fileops: not measured: the source trees hold %s and %s\n",
                    panthel_bench::Describe(small).c_str(), panthel_bench::Describe(large).c_str());
        panthel_bench::RemoveTree(root);
        return 1;
    }

    const std::string out = root + "/OUT";
    // Each copy is checked between the samples (not timed), before the
    // target goes: the call's answer, then the copy's files, directories
    // and bytes against the source's.
    int failures = 0;
    std::string why;
    bool pending = false;
    panthel_bench::TreeFigures expected;
    auto fail = [&](const std::string& reason) {
        ++failures;
        if (why.empty()) why = reason;
    };
    auto check = [&] {
        if (pending) {
            const panthel_bench::TreeFigures got = panthel_bench::FiguresOf(out);
            if (!(got == expected))
                fail("the copy holds " + panthel_bench::Describe(got) + " of " +
                     panthel_bench::Describe(expected));
        }
        pending = false;
    };
    auto clean = [&] {
        check();
        panthel_bench::RemoveTree(out);
        panthel_bench::RunCommand("sync");
    };
    // What OUT holds after a copy of C:\<tree>: the tree's own directory and
    // everything in it.
    auto expect = [&](const char* tree) {
        expected = panthel_bench::FiguresOf(root + "/" + tree);
        expected.directories += 1;
        failures = 0;
        why.clear();
    };
    auto report = [&](const std::string& name, double ours, double reference, bool pair) {
        if (failures != 0)
            panthel_bench::NotMeasured(name, why);
        else if (pair)
            panthel_bench::Report(name, ours, reference);
        else
            panthel_bench::ReportMs(name, ours);
    };

    // The floor under the small-file copy: the platform's DosCopy of the same
    // files, one call each, without the engine around it.
    auto platformCopies = [&] {
        DosCreateDir("C:\\OUT", nullptr);
        DosCreateDir("C:\\OUT\\SMALL", nullptr);
        for (int d = 0; d < 100; ++d) {
            const std::string dir = "C:\\OUT\\SMALL\\D" + std::to_string(d);
            DosCreateDir(dir.c_str(), nullptr);
            for (int f = 0; f < 100; ++f) {
                const std::string name = "\\D" + std::to_string(d) + "\\F" + std::to_string(f) + ".DAT";
                if (DosCopy(("C:\\SMALL" + name).c_str(), ("C:\\OUT\\SMALL" + name).c_str(), 0) != NO_ERROR)
                    fail("a DosCopy failed");
            }
        }
        pending = true;
    };
    expect("SMALL");
    const double floor = panthel_bench::MedianSeconds(3, platformCopies, clean);
    clean();
    report("fileops_10000_small_files_platform_copies_only", floor, 0, false);

    for (const char* tree : {"SMALL", "LARGE"}) {
        const int repeats = std::strcmp(tree, "SMALL") == 0 ? 5 : 3;
        expect(tree);
        const double ours = panthel_bench::MedianSeconds(
            repeats,
            [&] {
                if (CopyTreeThroughCommand(tree) == 0) fail("the copy command did nothing");
                pending = true;
            },
            clean);
        clean();
        const double reference = panthel_bench::MedianSeconds(
            repeats,
            [&] {
                if (panthel_bench::RunCommand("mkdir -p '" + out + "' && cp -a '" + root + "/" + tree +
                                              "' '" + out + "/'") != 0)
                    fail("cp failed");
                pending = true;
            },
            clean);
        clean();
        report(std::string("fileops_copy_") +
                   (std::strcmp(tree, "SMALL") == 0 ? "10000_small_files" : "ten_100MiB_files"),
               ours, reference, true);
    }
    DosSetCurrentDir("C:\\");
    panthel_bench::RemoveTree(root);

    // The running program: 10,000 files of 4 KiB in C:\SRC, copied into D:\.
    const std::string work = panthel_bench::MakeTempDir("fileops-program");
    panthel_bench::RunCommand("mkdir -p '" + work + "/c/SRC' '" + work + "/d' '" + work + "/home'");
    for (int f = 0; f < 10000; ++f) WriteFile(work + "/c/SRC/F" + std::to_string(f) + ".DAT", 4096, f);
    const std::string programOut = work + "/d/SRC";
    expected = panthel_bench::FiguresOf(work + "/c/SRC");
    failures = 0;
    why.clear();
    bool programPending = false;
    auto programClean = [&] {
        if (programPending) {
            const panthel_bench::TreeFigures got = panthel_bench::FiguresOf(programOut);
            if (!(got == expected))
                fail("the copy holds " + panthel_bench::Describe(got) + " of " +
                     panthel_bench::Describe(expected));
        }
        programPending = false;
        panthel_bench::RemoveTree(programOut);
        panthel_bench::RunCommand("sync");
    };
    // From the key to done, without the program's start and end, in turns
    // with `cp -a` of the same directory; each copy checked before it goes.
    // The same steps on an empty directory give what the steps cost by
    // themselves (the dialog, and the driver waiting for the program to
    // settle after each step).
    const std::string emptyWork = panthel_bench::MakeTempDir("fileops-program-empty");
    panthel_bench::RunCommand("mkdir -p '" + emptyWork + "/c/SRC' '" + emptyWork + "/d' '" + emptyWork +
                              "/home'");
    std::vector<double> ours, reference, steps;
    for (int i = 0; i < 5; ++i) {
        const double t = ProgramCopySeconds(work);
        if (t < 0) fail("the program did not copy through its driver");
        ours.push_back(t);
        programPending = true;
        programClean();
        const auto start = std::chrono::steady_clock::now();
        if (panthel_bench::RunCommand("cp -a '" + work + "/c/SRC' '" + work + "/d/'") != 0) fail("cp failed");
        reference.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        programPending = true;
        programClean();
        const double e = ProgramCopySeconds(emptyWork);
        if (e < 0) fail("the program did not copy an empty directory through its driver");
        steps.push_back(e);
        panthel_bench::RemoveTree(emptyWork + "/d/SRC");
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    report("fileops_program_F5_to_done_10000_files_of_4KiB", median(ours), median(reference), true);
    report("fileops_program_F5_to_done_empty_directory", median(steps), 0, false);
    panthel_bench::RemoveTree(emptyWork);
    panthel_bench::RemoveTree(work);
    return 0;
}
