// Copying whole trees through CopyCommand (questions off, the Copying
// window open and polled between files) against `cp -a` of the same trees:
// 10,000 small files in 100 directories, and ten files of 100 MiB.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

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
    return 0;
}
