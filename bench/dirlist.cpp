// Reading a directory into a pane's DIRVIEW (listing, drive figures and the
// sort by name) against the same work in this process on the host
// (readdir, a statx of each entry, a sort by name), in the same run; and,
// as a second line, against `ls -l` (a shell and a program start, three
// host calls per file and formatted output: not the same work).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "bench_util.h"
#include "dirlist/reader.h"
#include "records/records.h"
#include "dos/dos.h"
#include "dos/dos_host.h"

namespace {

void Compare(const std::string& root, int files) {
    const std::string dir = root + "/d" + std::to_string(files);
    const std::string name = "dirlist_read_" + std::to_string(files);
    if (panthel_bench::RunCommand("mkdir -p '" + dir + "'") != 0) {
        panthel_bench::NotMeasured(name, "the directory could not be made");
        return;
    }
    for (int i = 0; i < files; ++i)
        std::ofstream(dir + "/file_" + std::to_string(i * 7919 % files) + ".txt") << i;

    const std::string path = "C:\\D" + std::to_string(files);
    DIRVIEW* view = leftView;
    view->mode = VIEW_FILES;
    view->sortOrder = SORT_BY_NAME;
    std::strcpy(view->filterText, "*.*");
    // Each read is checked after the timing: every file and the parent.
    int miscounts = 0;
    LONG listed = 0;
    auto read = [&] {
        std::strcpy(view->path, path.c_str());
        ReadDirView(view);
        listed = view->count;
        if (listed != files + 1) ++miscounts;
    };
    long hostListed = 0;
    auto host = [&] {
        hostListed = panthel_bench::HostListSorted(dir);
        if (hostListed != files) ++miscounts;
    };
    const std::string ls = "ls -l '" + dir + "' >/dev/null";
    int lsFailures = 0;
    auto runLs = [&] {
        if (panthel_bench::RunCommand(ls) != 0) ++lsFailures;
    };
    read();  // warm the caches for all three alike
    host();
    runLs();
    miscounts = lsFailures = 0;

    const double ours = panthel_bench::MedianSeconds(7, read);
    const double reference = panthel_bench::MedianSeconds(7, host);
    const double lsTime = panthel_bench::MedianSeconds(7, runLs);
    if (miscounts != 0) {
        panthel_bench::NotMeasured(name, "listed " + std::to_string(listed) + " and the host " +
                                             std::to_string(hostListed) + " of " + std::to_string(files) +
                                             " files");
        return;
    }
    panthel_bench::Report(name, ours, reference);
    if (lsFailures == 0)
        panthel_bench::Report(name + "_against_ls_l_process", ours, lsTime);
    else
        panthel_bench::NotMeasured(name + "_against_ls_l_process", "ls -l failed");
}

}  // namespace

int main() {
    std::string root = panthel_bench::MakeTempDir("dirlist");
    setenv("PANTHEL_DRIVES", ("C=" + root).c_str(), 1);
    DosHostReset();
    if (SetUpMemoryPool() != NO_ERROR) return 1;
    leftView->pane = nullptr;
    Compare(root, 10000);
    Compare(root, 65000);
    panthel_bench::RemoveTree(root);
    return 0;
}
