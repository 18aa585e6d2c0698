// The control-program services against the host's own tools, same run:
// listing a directory of 10,000 and 100,000 files through DosFindFirst and
// DosFindNext against readdir plus statx per entry (what `ls -l` does), and
// copying a 1 GiB file and a tree of 10,000 small files with DosCopy
// against `cp -a`. The listing targets (ratio at most 1.3) hold for the
// listings a file manager repeats; the first listing of a directory is
// reported on its own line.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_util.h"
#include "dos/dos.h"
#include "dos/dos_host.h"

namespace {

using panthel_bench::MedianSeconds;
using panthel_bench::Report;

void MakeFiles(const std::string& dir, int count, size_t bytes) {
    std::string data(bytes, 'd');
    for (int i = 0; i < count; ++i) {
        char name[32];
        snprintf(name, sizeof name, "/file%06d.dat", i);
        int fd = open((dir + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) continue;
        if (!data.empty() && write(fd, data.data(), data.size()) < 0) perror("write");
        close(fd);
    }
}

long ListOurs(const char* searchPattern) {
    long n = 0;
    HDIR h = HDIR_CREATE;
    FILEFINDBUF3 buf;
    ULONG count = 1;
    APIRET rc = DosFindFirst(searchPattern, &h, 0x37, &buf, sizeof buf, &count, FIL_STANDARD);
    while (rc == NO_ERROR) {
        n += static_cast<long>(buf.cbFile & 1) + 1;
        count = 1;
        rc = DosFindNext(h, &buf, sizeof buf, &count);
    }
    if (h != HDIR_CREATE) DosFindClose(h);
    return n;
}

long ListHost(const std::string& dir) {
    long n = 0;
    DIR* d = opendir(dir.c_str());
    if (!d) return 0;
    int dfd = dirfd(d);
    while (dirent* e = readdir(d)) {
        struct statx sx;
        if (statx(dfd, e->d_name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0) {
            n += static_cast<long>(sx.stx_size & 1) + 1;
        }
    }
    closedir(d);
    return n;
}

void BenchListing(const std::string& root, int files, int repeats) {
    std::string dir = root + "/list" + std::to_string(files);
    mkdir(dir.c_str(), 0755);
    MakeFiles(dir, files, 0);
    std::string searchPattern = "T:\\list" + std::to_string(files) + "\\*.*";
    volatile long sink = 0;
    // One untimed pass each, so both start from a warm cache.
    sink = sink + ListOurs(searchPattern.c_str()) + ListHost(dir);
    double ours = MedianSeconds(repeats, [&] { sink = sink + ListOurs(searchPattern.c_str()); });
    double host = MedianSeconds(repeats, [&] { sink = sink + ListHost(dir); });
    Report("dos_find_" + std::to_string(files) + "_files", ours, host);
    panthel_bench::RemoveTree(dir);
}

// The first listing of a directory: the stored attributes of every entry
// are read from the host (later listings remember them while an entry's
// ctime stays the same). One run each on three fresh directories, the
// host's caches warm for both; the medians are reported.
void BenchFirstListing(const std::string& root, int files) {
    std::vector<double> ours;
    std::vector<double> host;
    for (int round = 0; round < 3; ++round) {
        std::string name = "first" + std::to_string(round);
        std::string dir = root + "/" + name;
        mkdir(dir.c_str(), 0755);
        MakeFiles(dir, files, 0);
        usleep(200 * 1000);  // past the moment in which fresh changes are not remembered
        std::string searchPattern = "T:\\" + name + "\\*.*";
        volatile long sink = ListHost(dir);
        ours.push_back(MedianSeconds(1, [&] { sink = sink + ListOurs(searchPattern.c_str()); }));
        host.push_back(MedianSeconds(1, [&] { sink = sink + ListHost(dir); }));
        panthel_bench::RemoveTree(dir);
    }
    std::sort(ours.begin(), ours.end());
    std::sort(host.begin(), host.end());
    Report("dos_find_" + std::to_string(files) + "_files_first_listing", ours[1], host[1]);
}

void BenchBigCopy(const std::string& root) {
    std::string src = root + "/big.bin";
    {
        int fd = open(src.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char> block(1 << 20);
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31);
        for (int i = 0; i < 1024; ++i) {
            if (write(fd, block.data(), block.size()) < 0) break;
        }
        fsync(fd);
        close(fd);
    }
    std::string dstOurs = root + "/big.ours";
    std::string dstCp = root + "/big.cp";
    double ours = MedianSeconds(
        3, [&] { DosCopy("T:\\big.bin", "T:\\big.ours", 0); }, [&] { unlink(dstOurs.c_str()); });
    double cp = MedianSeconds(
        3, [&] { panthel_bench::RunCommand("cp -a '" + src + "' '" + dstCp + "'"); },
        [&] { unlink(dstCp.c_str()); });
    Report("dos_copy_1gib_file", ours, cp);
    unlink(src.c_str());
    unlink(dstOurs.c_str());
    unlink(dstCp.c_str());
}

void BenchTreeCopy(const std::string& root) {
    std::string tree = root + "/tree";
    mkdir(tree.c_str(), 0755);
    for (int d = 0; d < 100; ++d) {
        std::string sub = tree + "/dir" + std::to_string(d);
        mkdir(sub.c_str(), 0755);
        MakeFiles(sub, 100, 512);
    }
    std::string dstOurs = root + "/tree.ours";
    std::string dstCp = root + "/tree.cp";
    double ours = MedianSeconds(
        3, [&] { DosCopy("T:\\tree", "T:\\tree.ours", 0); }, [&] { panthel_bench::RemoveTree(dstOurs); });
    double cp = MedianSeconds(
        3, [&] { panthel_bench::RunCommand("cp -a '" + tree + "' '" + dstCp + "'"); },
        [&] { panthel_bench::RemoveTree(dstCp); });
    Report("dos_copy_tree_10000_files", ours, cp);
    panthel_bench::RemoveTree(tree);
    panthel_bench::RemoveTree(dstOurs);
    panthel_bench::RemoveTree(dstCp);
}

}  // namespace

int main() {
    std::string root = panthel_bench::MakeTempDir("dos");
    if (root.empty()) return 1;
    setenv("PANTHEL_DRIVES", ("C=" + root + ";T=" + root).c_str(), 1);
    DosHostReset();
    BenchListing(root, 10000, 7);
    BenchListing(root, 100000, 3);
    BenchFirstListing(root, 10000);
    BenchBigCopy(root);
    BenchTreeCopy(root);
    panthel_bench::RemoveTree(root);
    return 0;
}
