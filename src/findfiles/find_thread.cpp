// The Find Files search thread: its message queue and object window, and
// the depth-first walk that sends each directory's hits to the dialog.
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "dos/dos.h"
#include "fscalls/fs_layer.h"
#include "findfiles/findfiles.h"
#include "pathutil/pathutil.h"
#include "pm/pm.h"
#include "navigation/navigation.h"
#include "resources/resources.h"

std::atomic<LONG> findSearching{0};
std::atomic<LONG> findCancelled{0};
std::atomic<HWND> findDialog{NULLHANDLE};
std::atomic<ULONG> findSerial{0};
std::atomic<HWND> findObjectWindow{NULLHANDLE};
TID findThreadId = 0;

namespace {

static_assert(offsetof(FINDREQUEST, pattern) == 0, "mp1 of FindRequest is the request itself");

constexpr ULONG FIND_STACK_BYTES = 24576;
constexpr ULONG CLASS_NAME_BYTES = 120;
// Read-only, hidden, system, directory and archived: every entry.
constexpr ULONG FIND_ATTRIBUTES = FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY | FILE_ARCHIVED;
// How long start-up waits for the object window, and shutdown for a
// running search to notice that it is to stop (it does so at its next
// directory entry, so this is only a bound).
constexpr ULONG START_WAIT_MS = 5000;
constexpr ULONG START_YIELDS = 2000;
constexpr ULONG STOP_WAIT_MS = 2000;

// Set while the thread is inside one search.
std::atomic<LONG> findBusy{0};

// One walk: the directory being searched (extended and cut back as the walk
// goes down and up) and the name pattern.
struct FINDWALK {
    ULONG serial;
    char directory[PATH_BUFFER_BYTES];
    char namePattern[NAME_BUFFER_BYTES];
    bool full;  // the dialog's list is full: the search ends as finished
};

bool GoOn(const FINDWALK& walk) {
    return findSearching.load() != 0 && findSerial.load() == walk.serial;
}

// The "." and ".." entries of a subdirectory. Other names that begin with a
// dot are hidden files and are searched like every other.
bool IsDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Sends one line to the dialog; false when the walk is to end here.
bool SendLine(FINDWALK& walk, ULONG msg, const char* text) {
    const HWND dialog = findDialog.load();
    if (!dialog) return true;
    const ULONG answer = LONGFROMMR(WinSendMsg(dialog, msg, MPFROMP(text), MPFROMLONG(walk.serial)));
    if (answer == FIND_LIST_FULL) {
        walk.full = true;
        return false;
    }
    return true;
}

// Searches walk.directory and, depth first, every directory below it.
// false when the search is to stop.
bool SearchDirectory(FINDWALK& walk) {
    FILEFINDBUF3 entry;
    char searchPath[PATH_BUFFER_BYTES];  // the directory and a name pattern

    // The hits of this directory, under one heading.
    CopyText(searchPath, walk.directory, sizeof searchPath);
    if (PathAppend(searchPath, walk.namePattern)) {
        HDIR hdir = HDIR_CREATE;
        bool heading = false;
        bool goOn = true;
        for (LONG found = FsFindFirst(searchPath, &hdir, FIND_ATTRIBUTES, &entry); found == 1;
             found = FsFindNext(hdir, &entry)) {
            if (!GoOn(walk)) {
                goOn = false;
                break;
            }
            if (IsDotEntry(entry.achName)) continue;
            // A directory that fits the pattern is no hit, but it makes the
            // heading of the directory that holds it.
            if (!heading) {
                heading = true;
                if (!SendLine(walk, FindAddDir, walk.directory)) {
                    goOn = false;
                    break;
                }
            }
            if (!(entry.attrFile & FILE_DIRECTORY) && !SendLine(walk, FindAddFile, entry.achName)) {
                goOn = false;
                break;
            }
        }
        if (hdir != HDIR_CREATE) FsFindClose(hdir);
        if (!goOn) return false;
    }

    // Then the subdirectories, in the order the file system lists them. A
    // link to a directory is never entered: its files are found where they
    // lie, and a link that leads back up cannot make the walk endless.
    CopyText(searchPath, walk.directory, sizeof searchPath);
    if (!PathAppend(searchPath, "*.*")) return true;
    HDIR hdir = HDIR_CREATE;
    bool goOn = true;
    for (LONG found = FsFindFirst(searchPath, &hdir, FIND_ATTRIBUTES | MUST_HAVE_DIRECTORY, &entry);
         found == 1; found = FsFindNext(hdir, &entry)) {
        if (!GoOn(walk)) {
            goOn = false;
            break;
        }
        if (!(entry.attrFile & FILE_DIRECTORY) || (entry.attrFile & FILE_LINK) || IsDotEntry(entry.achName))
            continue;
        const size_t length = std::strlen(walk.directory);
        // A name that does not fit the path buffer is left out.
        if (!PathAppend(walk.directory, entry.achName)) continue;
        goOn = SearchDirectory(walk);
        walk.directory[length] = '\0';
        if (!goOn) break;
    }
    if (hdir != HDIR_CREATE) FsFindClose(hdir);
    return goOn;
}

MRESULT EXPENTRY FindObjectProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == FindRequest) {
        auto* request = static_cast<FINDREQUEST*>(PVOIDFROMMP(mp1));
        if (!request) return MRFROMLONG(0);
        findBusy.store(1);
        const ULONG finished = FindRunSearch(request);
        const ULONG serial = request->serial;
        delete request;
        // The dialog ends the search on its own thread: it alone decides,
        // against its current search number, whether the completion message
        // is due and the button reads "Find" again.
        if (const HWND dialog = findDialog.load())
            WinSendMsg(dialog, FindEnded, MPFROMLONG(serial), MPFROMLONG(finished));
        findBusy.store(0);
        return MRFROMLONG(0);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Requests still queued when the thread ends are freed with it.
void DropQueuedRequests(HAB hab, HWND object) {
    QMSG msg;
    while (WinPeekMsg(hab, &msg, object, FindRequest, FindRequest, PM_REMOVE))
        delete static_cast<FINDREQUEST*>(PVOIDFROMMP(msg.mp1));
}

void FindThreadProc(ULONG) {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (hmq) {
        char className[CLASS_NAME_BYTES] = "";
        WinLoadString(hab, NULLHANDLE, IDS_OBJECTCLASS, sizeof className, className);
        WinRegisterClass(hab, className, FindObjectProc, 0, 0);
        HWND object = WinCreateWindow(HWND_OBJECT, className, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP,
                                      FIND_OBJECT_ID, nullptr, nullptr);
        if (object) {
            findObjectWindow.store(object);
            QMSG msg;
            while (WinGetMsg(hab, &msg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &msg);
            findObjectWindow.store(NULLHANDLE);
            DropQueuedRequests(hab, object);
            WinDestroyWindow(object);
        }
        WinDestroyMsgQueue(hmq);
    }
    WinTerminate(hab);
}

}  // namespace

ULONG FindRunSearch(const FINDREQUEST* request) {
    FINDWALK walk{};
    walk.serial = request->serial;
    const char* pattern = request->pattern;
    if (HasPathPart(pattern)) {
        // A pattern with a path searches that directory, whatever drive is
        // chosen.
        PathDirOf(walk.directory, pattern);
        PathNameOf(walk.namePattern, pattern, sizeof walk.namePattern);
    } else {
        std::snprintf(walk.directory, sizeof walk.directory, "%s", request->drive);
        const size_t length = std::strlen(walk.directory);
        if (length == 0 || walk.directory[length - 1] != '\\') {
            if (length + 1 < sizeof walk.directory) std::strcat(walk.directory, "\\");
        }
        // A bare word finds every name that begins with it.
        if (HasDot(pattern) || HasWildcard(pattern)) {
            std::snprintf(walk.namePattern, sizeof walk.namePattern, "%s", pattern);
        } else {
            std::snprintf(walk.namePattern, sizeof walk.namePattern, "%s*.*", pattern);
        }
    }
    // A directory part alone ("C:\TOOLS\") names every file in it.
    if (!walk.namePattern[0]) std::snprintf(walk.namePattern, sizeof walk.namePattern, "*.*");
    const bool stopped = !SearchDirectory(walk) && !walk.full;
    return stopped ? 0 : 1;
}

APIRET StartFindThread() {
    if (findThreadId) return NO_ERROR;
    findSearching.store(0);
    findCancelled.store(0);
    TID tid = 0;
    const APIRET rc = DosCreateThread(&tid, FindThreadProc, 0, CREATE_READY | STACK_SPARSE, FIND_STACK_BYTES);
    if (rc != NO_ERROR) return rc;
    findThreadId = tid;
    // A Find pressed at once must find the object window standing. The
    // thread makes it in much less than a millisecond: it is given the
    // processor first, and only a thread that takes longer is waited for
    // in steps of a millisecond (each of which held the start-up that long).
    for (ULONG tries = 0; !findObjectWindow.load() && tries < START_YIELDS; ++tries) DosSleep(0);
    for (ULONG waited = 0; !findObjectWindow.load() && waited < START_WAIT_MS; ++waited) DosSleep(1);
    return NO_ERROR;
}

void StopFindThread() {
    if (!findThreadId) return;
    // The search stops at its next entry and sends no completion: there is
    // no dialog any more.
    findDialog.store(NULLHANDLE);
    findCancelled.store(1);
    findSearching.store(0);
    ++findSerial;
    // A line it is sending this moment waits for this thread: take it.
    QMSG msg;
    for (ULONG waited = 0; findBusy.load() && waited < STOP_WAIT_MS; ++waited) {
        WinPeekMsg(anchorBlock, &msg, NULLHANDLE, 0, 0, PM_NOREMOVE);
        DosSleep(1);
    }
    // The object window's close ends the thread's message loop; the kill
    // then only waits for the thread to have ended.
    if (const HWND object = findObjectWindow.load()) WinPostMsg(object, WM_CLOSE, nullptr, nullptr);
    DosKillThread(findThreadId);
    findThreadId = 0;
}
