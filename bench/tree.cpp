// The tree: walking a drive of 20,020 directories against the same walk in
// this process on the host (readdir and a stat of every entry, as our
// search does), and as a second line against `find -type d` (which uses the
// entry type and never stats); and loading the cache file of that tree, in
// both layouts. The walk runs with the Scanning window open, as in the
// program. Every walk and load is checked after the timing.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_util.h"
#include "records/records.h"
#include "dos/dos.h"
#include "dos/dos_host.h"
#include "pm/pm.h"
#include "resources/resources.h"
#include "tree/tree.h"

namespace {

// 20 top-level directories, 10 below each, `leaves` below each of those.
void BuildTree(const std::string& root, int leaves) {
    char name[64];
    for (int a = 0; a < 20; ++a) {
        for (int b = 0; b < 10; ++b) {
            for (int c = 0; c < leaves; ++c) {
                std::snprintf(name, sizeof name, "/TOP%02d/MID%d/LEAF%02d", a, b, c);
                std::filesystem::create_directories(root + name);
            }
        }
    }
}

void MapDrive(const std::string& root, const char* fs) {
    std::string drives = "C=" + root + ":" + fs;
    setenv("PANTHEL_DRIVES", drives.c_str(), 1);
    DosHostReset();
    DosSetDefaultDisk(3);
}

// The scan on the tree at root, and the load of the cache file of the tree
// at loadRoot (the same tree, or a smaller one where the large one's names
// do not fit the layout's cache file).
bool BenchLayout(const std::string& root, const std::string& loadRoot, const char* fs,
                 const char* cacheFile) {
    MapDrive(root, fs);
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
    const LONG expected = tree.count;
    int wrongScans = 0;
    double ours = panthel_bench::MedianSeconds(
        5,
        [&] {
            if (scan() != 1 || tree.count != expected) ++wrongScans;
        },
        [&] { load(); });
    // The host walk finds every directory below the root; the tree holds
    // the root too.
    int wrongWalks = 0;
    double reference = panthel_bench::MedianSeconds(5, [&] {
        if (panthel_bench::HostWalkDirectories(root) != expected - 1) ++wrongWalks;
    });
    std::string find = "find '" + root + "' -type d > /dev/null";
    int findFailures = 0;
    double findTime = panthel_bench::MedianSeconds(5, [&] {
        if (panthel_bench::RunCommand(find) != 0) ++findFailures;
    });
    const std::string name = std::string("tree_scan_") + fs;
    if (wrongScans != 0 || wrongWalks != 0) {
        panthel_bench::NotMeasured(name, std::to_string(wrongScans) + " scans and " +
                                             std::to_string(wrongWalks) + " host walks missed directories");
        return false;
    }
    panthel_bench::Report(name, ours, reference);
    if (findFailures == 0)
        panthel_bench::Report(name + "_against_find_without_stat", ours, findTime);
    else
        panthel_bench::NotMeasured(name + "_against_find_without_stat", "find failed");

    if (loadRoot != root) {
        MapDrive(loadRoot, fs);
        load();
    }
    scan();
    if (hpfs) {
        HpfsTreeSaveCache();
    } else {
        TreeSaveCache();
    }
    LONG count = tree.count;
    const std::string loadName =
        std::string("tree_load_") + fs + (loadRoot != root ? "_" + std::to_string(count) + "_dirs" : "");
    if (hpfs && tree.nameCursor - tree.nameArea > static_cast<long>(TREE_HPFS_FILE_NAME_MAX)) {
        // The file's 16-bit name-area length cannot announce these names:
        // such a tree is shown but not cached.
        panthel_bench::NotMeasured(loadName, "the names need " +
                                                 std::to_string(tree.nameCursor - tree.nameArea) +
                                                 " bytes, more than a cache file holds");
        return false;
    }
    int wrongLoads = 0;
    double loading = panthel_bench::MedianSeconds(21, [&] {
        if (load() != 1 || tree.count != count) ++wrongLoads;
    });
    if (wrongLoads != 0) {
        panthel_bench::NotMeasured(loadName, "the cache file did not load");
        return false;
    }
    panthel_bench::ReportMs(loadName, loading);
    return true;
}

}  // namespace

int main() {
    std::string root = panthel_bench::MakeTempDir("tree");
    BuildTree(root, 99);
    // The names of 20,020 directories need more than the 16-bit name area
    // of the HPFS layout's cache file: its load is timed on 6,221.
    std::string small = panthel_bench::MakeTempDir("tree-small");
    BuildTree(small, 30);
    // The Scanning window is a dialog of the program's resources.
    anchorBlock = WinInitialize(0);
    HMQ queue = WinCreateMsgQueue(anchorBlock, 0);
    RegisterProgramResources();
    bool ok = BenchLayout(root, root, "FAT", "treeinfo.trx");
    ok = BenchLayout(root, small, "HPFS", "hpfstree.trx") && ok;
    WinDestroyMsgQueue(queue);
    WinTerminate(anchorBlock);
    panthel_bench::RemoveTree(root);
    panthel_bench::RemoveTree(small);
    return ok ? 0 : 1;
}
