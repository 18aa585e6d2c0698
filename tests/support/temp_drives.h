#pragma once
// Temporary directories for tests: created under $TMPDIR, removed with the
// object. Tests map them as drives through PANTHEL_DRIVES.
#include <string>
#include <string_view>

namespace panthel_test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // Host path of a name inside the directory ("a/b.txt").
    std::string operator/(std::string_view rel) const;
    // Writes a file (creating its directories) and returns its host path.
    std::string write(std::string_view rel, std::string_view data = {}) const;
    // Creates a directory chain and returns its host path.
    std::string mkdir(std::string_view rel) const;

private:
    std::string path_;
};

// Reads a whole host file; empty when it cannot be read.
std::string ReadHostFile(const std::string& path);

}  // namespace panthel_test
