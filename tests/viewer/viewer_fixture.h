#pragma once
// A file on a temporary drive V:, opened in the viewer on a memory surface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dos/dos_host.h"
#include "settings/config.h"
#include "support/temp_drives.h"
#include "viewer/viewer.h"

namespace viewer_fakes {
extern std::vector<ULONG> messages;  // ids shown by ErrorBoxOwned
extern int searchOpens;
extern int searchUpdates;
extern int cancelAfterUpdates;  // SearchUpdate answers 0 after this many; -1 never
void Reset();
}  // namespace viewer_fakes

class ViewerTest : public ::testing::Test {
protected:
    panthel_test::TempDir dir;

    void SetUp() override {
        setenv("PANTHEL_DRIVES", ("V=" + dir.path()).c_str(), 1);
        DosHostReset();
        viewer_fakes::Reset();
        configRecord.viewerWordWrap = 0;
        viewerRecord = {};
        viewFile.hex = 0;
        viewFile.searchText[0] = 0;
    }
    void TearDown() override { ViewClose(); }

    // Writes the file and opens it on a surface of rows x columns.
    void Open(const std::string& data, LONG rows = 10, LONG columns = 40, bool wrap = false,
              const std::string& name = "view.txt") {
        dir.write(name, data);
        MemoryRowsInstall(rows, columns);
        configRecord.viewerWordWrap = wrap ? 1 : 0;
        SetPath(name);
        ASSERT_EQ(ViewOpen(), 0);
    }
    void SetPath(const std::string& name) {
        std::string path = "V:\\" + name;
        snprintf(viewerRecord.filePath, sizeof viewerRecord.filePath, "%s", path.c_str());
    }

    static std::string Row(LONG r) {
        char buffer[4096];
        LONG n = MemoryRowsText(r, buffer, sizeof buffer);
        return std::string(buffer, static_cast<size_t>(n));
    }
    static std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (LONG r = 1; r <= RowsQueryRows(); r++) rows.push_back(Row(r));
        return rows;
    }
    // Every display line from the data start, read straight through.
    static std::vector<std::string> AllLines() {
        std::vector<std::string> lines;
        ViewSeek(viewFile.dataStart);
        for (LONG n; (n = ViewReadLine()) >= 0;) lines.emplace_back(viewFile.line, static_cast<size_t>(n));
        return lines;
    }
};
