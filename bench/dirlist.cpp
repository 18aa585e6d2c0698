// Reading a directory into a pane's DIRVIEW (listing, drive figures and the
// sort by name) against `ls -l` of the same directory, in the same run.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "bench_util.h"
#include "dirlist/dirlist.h"
#include "dos/dos.h"
#include "dos/dos_host.h"

namespace {

void Compare(const std::string& root, int files) {
    std::string dir = root + "/d" + std::to_string(files);
    std::string mkdir = "mkdir -p '" + dir + "'";
    panthel_bench::RunCommand(mkdir);
    for (int i = 0; i < files; ++i)
        std::ofstream(dir + "/file_" + std::to_string(i * 7919 % files) + ".txt") << i;

    std::string path = "C:\\D" + std::to_string(files);
    DIRVIEW* view = leftView;
    view->mode = VIEW_FILES;
    view->sortOrder = SORT_BY_NAME;
    std::strcpy(view->filterText, "*.*");
    auto read = [&] {
        std::strcpy(view->path, path.c_str());
        ReadDirView(view);
    };
    read();  // warm the caches for both sides alike
    if (view->count != files + 1)
        std::fprintf(stderr, "listed %d of %d and the parent\n", view->count, files);
    std::string ls = "ls -l '" + dir + "' >/dev/null";
    panthel_bench::RunCommand(ls);

    double ours = panthel_bench::MedianSeconds(7, read);
    double reference = panthel_bench::MedianSeconds(7, [&] { panthel_bench::RunCommand(ls); });
    panthel_bench::Report("dirlist_read_" + std::to_string(files), ours, reference);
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
