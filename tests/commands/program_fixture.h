#pragma once
// The whole program started in-process on two temporary drives (C and D)
// and a FAT drive F, and a temporary profile: the left pane in C:\SRC, the
// right one in D:\.
// Dialogs are answered from inside their modal loops (ModalScript) or by a
// driver script, and the tests check the records, the dialogs' fields and
// the files on disk.
#include <gtest/gtest.h>

#include <string>

#include "records/records.h"
#include "launch/modal_script.h"
#include "support/temp_drives.h"

namespace commands_test {

class Program : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program with the configuration as it stands in the profile.
    void Start();
    void Stop();
    // Both panes listed again from the disk.
    void Reread();
    // Marks the entry of that name in the view (as the list would).
    void Mark(DIRVIEW* view, const char* name);
    void PutCursor(DIRVIEW* view, const char* name);
    // Runs a driver script; its output.
    std::string Script(const std::string& script);

    std::string C(const std::string& rel) const { return c / rel; }
    std::string D(const std::string& rel) const { return d / rel; }

    panthel_test::TempDir c, d, f, profile;  // f is a FAT drive
    bool started = false;
};

bool HostExists(const std::string& path);
using panthel_test::ModalScript;

}  // namespace commands_test
