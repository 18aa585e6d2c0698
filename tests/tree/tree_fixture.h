#pragma once
// Fixtures of the tree tests: temporary directories mapped as drives, a
// Scanning window stand-in that can cancel, the tree's entries as paths,
// and the cache files read and written as bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_drives.h"

namespace tree_test {

// The Scanning window: counts its updates, and answers "cancelled" from
// the update number cancelAt on (0: never).
struct ScanWindowLog {
    int opens = 0;
    int closes = 0;
    int updates = 0;
    int cancelAt = 0;
    std::vector<std::string> texts;
    bool keepTexts = false;
};
extern ScanWindowLog scanWindow;

// Maps the drives ("C=<dir>:FAT;D=<dir>:HPFS"), resets the tree and the
// panes, and makes drive C current at its root.
void MapDrives(const std::string& table);
// Resets the tree record (blocks are kept) and both pane views.
void ResetTree();

// Full DOS paths of every entry in tree order.
std::vector<std::string> TreePaths();
// The directories below a host directory as the tree would hold them
// ("X:\A\B"), without dot directories, not following links, depth at most
// maxDepth; entries whose name fails `keep` are left out with their subtree.
std::vector<std::string> HostDirectories(const std::string& root, char drive, bool fatNames);
// true when the paths form a pre-order walk: each path's parent is the
// previous path or one of its ancestors.
bool IsPreOrder(const std::vector<std::string>& paths);

std::string ReadBytes(const std::string& hostPath);
void WriteBytes(const std::string& hostPath, const std::string& bytes);
bool HostExists(const std::string& hostPath);

// Builders of cache files: entries given as (name, depth).
struct Dir {
    std::string name;
    int depth;
};
std::string FatCacheFile(const std::vector<Dir>& dirs, const char* magic = "TRXF");
std::string HpfsCacheFile(const std::vector<Dir>& dirs, const char* magic = "TRXF");
uint16_t Sum16(const std::string& bytes, size_t from, size_t length);
uint16_t Get16(const std::string& bytes, size_t at);
uint32_t Get32(const std::string& bytes, size_t at);

}  // namespace tree_test
