// Stand-ins for what the viewer model reports to: message boxes, the
// Searching window, the wait pointer; path completion of rooted paths; the
// configuration record.
#include <cstring>
#include <vector>

#include "fileops/progress.h"
#include "pathutil/pathutil.h"
#include "settings/config.h"
#include "msgbox/msgbox.h"
#include "viewer_fixture.h"

CONFIGRECORD configRecord = {};

namespace viewer_fakes {
std::vector<ULONG> messages;
int searchOpens = 0;
int searchUpdates = 0;
int cancelAfterUpdates = -1;
void Reset() {
    messages.clear();
    searchOpens = 0;
    searchUpdates = 0;
    cancelAfterUpdates = -1;
}
}  // namespace viewer_fakes

ULONG ErrorBoxOwned(HWND, ULONG messageId) {
    viewer_fakes::messages.push_back(messageId);
    return 2;
}

void SearchOpen(HWND) {
    viewer_fakes::searchOpens++;
}

ULONG SearchUpdate(LONG) {
    viewer_fakes::searchUpdates++;
    if (viewer_fakes::cancelAfterUpdates >= 0 &&
        viewer_fakes::searchUpdates > viewer_fakes::cancelAfterUpdates)
        return 0;
    return 1;
}

void SearchClose() {}
void WaitPointerOn() {}
void WaitPointerOff() {}

// The tests name their files by full paths only.
int PathMakeFull(char* destination, char* path) {
    if (std::strlen(path) < 3 || path[1] != ':' || path[2] != '\\') return -1;
    std::strncpy(destination, path, PATH_BUFFER_BYTES - 1);
    destination[PATH_BUFFER_BYTES - 1] = 0;
    return 1;
}
