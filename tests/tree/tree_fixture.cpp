#include "tree_fixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "records/records.h"
#include "dos/dos_host.h"
#include "fileops/progress.h"
#include "msgbox/msgbox.h"
#include "tree/tree.h"

namespace fs = std::filesystem;

namespace tree_test {

ScanWindowLog scanWindow;

}  // namespace tree_test

// The Scanning window of the tests.
void ScanOpen() {
    ++tree_test::scanWindow.opens;
}
ULONG ScanUpdate(PCSZ text) {
    auto& log = tree_test::scanWindow;
    ++log.updates;
    if (log.keepTexts) log.texts.emplace_back(text);
    return (log.cancelAt != 0 && log.updates >= log.cancelAt) ? 0 : 1;
}
void ScanClose() {
    ++tree_test::scanWindow.closes;
}

// The file-system layer's error box: the tree's file calls fail silently,
// so a box asked for here would be a fault; the tests link no window system.
ULONG ErrorBoxOkCancel(ULONG) {
    ADD_FAILURE() << "an error box was asked for";
    return 1;
}

namespace tree_test {

void ResetTree() {
    TREEENTRY* fat = tree.fatBlock;
    HPFSTREEENTRY* hpfs = tree.hpfsBlock;
    PCHAR names = tree.nameArea;
    std::memset(&tree, 0, sizeof tree);
    tree.fatBlock = fat;
    tree.hpfsBlock = hpfs;
    tree.nameArea = names;
    tree.nameCursor = names;
    leftView = nullptr;
    rightView = nullptr;
    scanWindow = ScanWindowLog{};
}

void MapDrives(const std::string& table) {
    setenv("PANTHEL_DRIVES", table.c_str(), 1);
    DosHostReset();
    DosSetDefaultDisk(3);
    ResetTree();
    // The hand-over of the program's start-up, to the test's Scanning window.
    TreeSetScanDisplay(ScanOpen, ScanUpdate, ScanClose);
}

std::vector<std::string> TreePaths() {
    std::vector<std::string> paths;
    char buffer[264];
    for (LONG i = 0; i < tree.count; ++i) {
        TreePathOfEntry(i, buffer);
        paths.emplace_back(buffer);
    }
    return paths;
}

static void Walk(const fs::path& dir, const std::string& dosPath, int depth, bool fatNames,
                 std::vector<std::string>& out) {
    if (depth > 40) return;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        if (name[0] == '.') continue;
        if (!entry.is_directory(ec)) continue;
        if (fatNames && name.size() > 12) continue;
        std::string path = dosPath + (dosPath.back() == '\\' ? "" : "\\") + name;
        if (path.size() - 2 > 260) continue;
        out.push_back(path);
        if (!entry.is_symlink(ec)) Walk(entry.path(), path, depth + 1, fatNames, out);
    }
}

std::vector<std::string> HostDirectories(const std::string& root, char drive, bool fatNames) {
    std::vector<std::string> out;
    std::string top = std::string(1, drive) + ":\\";
    out.push_back(top);
    Walk(root, top, 1, fatNames, out);
    return out;
}

static std::string ParentOf(const std::string& path) {
    size_t cut = path.rfind('\\');
    if (cut == 2) return path.substr(0, 3);
    return path.substr(0, cut);
}

bool IsPreOrder(const std::vector<std::string>& paths) {
    if (paths.empty() || paths[0].size() != 3) return false;
    for (size_t i = 1; i < paths.size(); ++i) {
        std::string parent = ParentOf(paths[i]);
        const std::string& before = paths[i - 1];
        bool ancestorOrSelf = before == parent || (before.compare(0, parent.size(), parent) == 0 &&
                                                   (parent.size() == 3 || before[parent.size()] == '\\'));
        if (!ancestorOrSelf) return false;
    }
    return true;
}

std::string ReadBytes(const std::string& hostPath) {
    return panthel_test::ReadHostFile(hostPath);
}

void WriteBytes(const std::string& hostPath, const std::string& bytes) {
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool HostExists(const std::string& hostPath) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(hostPath, ec));
}

uint16_t Sum16(const std::string& bytes, size_t from, size_t length) {
    uint32_t sum = 0;
    for (size_t k = 0; k < length; ++k) sum += static_cast<unsigned char>(bytes[from + k]);
    return static_cast<uint16_t>(sum);
}
uint16_t Get16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                 (static_cast<unsigned char>(bytes[at + 1]) << 8));
}
uint32_t Get32(const std::string& bytes, size_t at) {
    return static_cast<uint32_t>(Get16(bytes, at)) | (static_cast<uint32_t>(Get16(bytes, at + 2)) << 16);
}

static void Put16(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

std::string FatCacheFile(const std::vector<Dir>& dirs, const char* magic) {
    std::string file(magic, 4);
    file.push_back('\0');
    Put16(file, static_cast<uint32_t>(dirs.size()));
    Put16(file, Sum16(file, 0, 7));
    std::string body;
    for (const Dir& d : dirs) {
        std::string entry(16, '\0');
        std::memcpy(entry.data(), d.name.data(), std::min<size_t>(d.name.size(), 13));
        entry[13] = static_cast<char>(d.depth);
        body += entry;
    }
    file += body;
    Put16(file, Sum16(body, 0, body.size()));
    return file;
}

std::string HpfsCacheFile(const std::vector<Dir>& dirs, const char* magic) {
    std::string names;
    std::string entries;
    for (const Dir& d : dirs) {
        names.push_back('\1');
        names.push_back(static_cast<char>((d.name.size() + 1) & 0xFF));
        uint32_t ref = static_cast<uint32_t>(names.size());
        names += d.name;
        names.push_back('\0');
        std::string entry(7, '\0');
        for (int k = 0; k < 4; ++k) entry[k] = static_cast<char>((ref >> (8 * k)) & 0xFF);
        entry[4] = static_cast<char>(d.depth);
        entries += entry;
    }
    std::string file(magic, 4);
    file.push_back('\0');
    Put16(file, static_cast<uint32_t>(dirs.size()));
    Put16(file, static_cast<uint32_t>(names.size()));
    return file + entries + names;
}

}  // namespace tree_test
