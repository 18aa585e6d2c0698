// The tree: walking a drive of 20,020 directories against `find -type d` of
// the same directories, and loading the cache file of that tree, in both
// layouts. The walk runs with the Scanning window open, as in the program.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_util.h"
#include "dirlist/dirlist.h"
#include "dos/dos.h"
#include "dos/dos_host.h"
#include "pm/pm.h"
#include "resources/resources.h"
#include "tree/tree.h"

namespace {

// 20 top-level directories, 10 below each, 99 below each of those.
void BuildTree(const std::string& root) {
    char name[64];
    for (int a = 0; a < 20; ++a) {
        for (int b = 0; b < 10; ++b) {
            for (int c = 0; c < 99; ++c) {
                std::snprintf(name, sizeof name, "/TOP%02d/MID%d/LEAF%02d", a, b, c);
                std::filesystem::create_directories(root + name);
            }
        }
    }
}

bool BenchLayout(const std::string& root, const char* fs, const char* cacheFile) {
    std::string drives = "C=" + root + ":" + fs;
    setenv("PANTHEL_DRIVES", drives.c_str(), 1);
    DosHostReset();
    DosSetDefaultDisk(3);
    bool hpfs = std::string(fs) == "HPFS";
    auto load = [hpfs] { return hpfs ? HpfsTreeLoadCache() : TreeLoadCache(); };
    auto scan = [hpfs] { return hpfs ? HpfsTreeScanDrive() : TreeScanDrive(); };

    std::filesystem::remove(root + "/" + cacheFile);
    load();
    if (scan() != 1 || tree.count != 20 * 10 * 99 + 20 * 10 + 20 + 1) {
        std::printf("BENCH tree_scan_%s: not measured: the walk did not complete (count %d)\n", fs,
                    tree.count);
        return false;
    }
    double ours = panthel_bench::MedianSeconds(
        5, [&] { scan(); }, [&] { load(); });
    std::string find = "find '" + root + "' -type d > /dev/null";
    double reference = panthel_bench::MedianSeconds(5, [&] { panthel_bench::RunCommand(find); });
    panthel_bench::Report(std::string("tree_scan_") + fs, ours, reference);

    scan();
    if (hpfs) {
        HpfsTreeSaveCache();
    } else {
        TreeSaveCache();
    }
    LONG count = tree.count;
    if (hpfs && tree.nameCursor - tree.nameArea > static_cast<long>(TREE_HPFS_FILE_NAME_MAX)) {
        // The file's 16-bit name-area length cannot announce these names:
        // such a tree is shown but not cached.
        std::printf(
            "BENCH tree_load_%s: not measured: the names need %ld bytes, more than a cache file holds\n", fs,
            static_cast<long>(tree.nameCursor - tree.nameArea));
        return true;
    }
    double loading = panthel_bench::MedianSeconds(21, [&] { load(); });
    if (load() != 1 || tree.count != count) {
        std::printf("BENCH tree_load_%s: not measured: the cache file did not load\n", fs);
        return false;
    }
    panthel_bench::ReportMs(std::string("tree_load_") + fs, loading);
    return true;
}

}  // namespace

int main() {
    std::string root = panthel_bench::MakeTempDir("tree");
    BuildTree(root);
    // The Scanning window is a dialog of the program's resources.
    anchorBlock = WinInitialize(0);
    HMQ queue = WinCreateMsgQueue(anchorBlock, 0);
    RegisterProgramResources();
    bool ok = BenchLayout(root, "FAT", "treeinfo.trx");
    ok = BenchLayout(root, "HPFS", "hpfstree.trx") && ok;
    WinDestroyMsgQueue(queue);
    WinTerminate(anchorBlock);
    panthel_bench::RemoveTree(root);
    return ok ? 0 : 1;
}
