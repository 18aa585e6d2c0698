#pragma once
// The copy, move and delete engines on temporary drives C and D. The
// question boxes, the error boxes and the operation window are stand-ins
// that record what was asked and answer as the test says (the boxes' own
// behaviour is tested with real windows elsewhere).
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "records/records.h"
#include "support/temp_drives.h"

namespace engine_test {

struct QUESTION {
    LONG kind;
    std::string path;
};

struct ENGINELOG {
    std::vector<QUESTION> questions;   // every box shown (switched-off kinds are not)
    std::deque<ULONG> answers;         // answers of the next boxes; ANSWER_YES when empty
    std::vector<ULONG> errorBoxes;     // message ids of the error boxes shown (both kinds)
    std::vector<ULONG> okCancelBoxes;  // those shown in the OK and Cancel box
    std::vector<ULONG> cancelBoxes;    // those shown in the box with Cancel only
    // What the OK and Cancel box answers (1 OK, 2 Cancel): the next of
    // okCancelAnswers, else errorAnswer. The Cancel-only box answers 2, as
    // the real one can only do.
    std::deque<ULONG> okCancelAnswers;
    ULONG errorAnswer = 1;
    int opens = 0;
    int closes = 0;
    int updates = 0;       // updates answered 1
    int cancelAfter = -1;  // the window goes after this many updates; -1 never
    bool windowOpen = false;
    std::vector<std::string> fromTexts;
    std::vector<LONG> percents;  // the reports from inside a file's copy
    int cancelAtReport = -1;     // the window goes at this report (1: the first); -1 never
    // Called while a question is shown, before it is answered: what another
    // process does meanwhile.
    std::function<void(const QUESTION&)> whileAsked;
};
extern ENGINELOG engineLog;

class Engine : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lists a directory (DOS path) into a view and makes it the current
    // directory of its drive and the current drive.
    void Show(DIRVIEW* view, const char* path);
    // Marks the entry of that name (counters kept as the pane keeps them).
    void Mark(DIRVIEW* view, const char* name);
    // Puts the cursor on the entry of that name.
    void PutCursor(DIRVIEW* view, const char* name);
    void SetRequest(const char* source, const char* target, ULONG includeSubdirs, ULONG typedSource);

    std::string C(const std::string& rel) const { return c / rel; }
    std::string D(const std::string& rel) const { return d / rel; }
    std::vector<LONG> Kinds() const;

    panthel_test::TempDir c;
    panthel_test::TempDir d;
};

bool HostExists(const std::string& path);
bool HostIsLink(const std::string& path);
void MakeReadOnly(const std::string& path);
bool IsReadOnly(const std::string& path);
// Names directly in a host directory, sorted.
std::vector<std::string> HostNames(const std::string& dir);

}  // namespace engine_test
