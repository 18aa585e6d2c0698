// The progress windows and question boxes with real windows: titles and
// lines, Cancel noticed by polling (a click on Cancel, or Enter, Esc or
// space typed to it) while every other message stays queued, the switches
// that answer without a box, the texts and owners of the boxes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dirlist/reader.h"
#include "records/records.h"
#include "navigation/navigation.h"
#include "dos/dos_host.h"
#include "fileops/fileops.h"
#include "support/temp_drives.h"
#include "fileops/progress.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "testing/driver.h"

// Opening entries starts programs; nothing here opens one.
LONG StartProgram(ULONG, PCSZ, PCSZ, PCSZ, ULONG) {
    return -1;
}
LONG OpenDataFile(PCSZ) {
    return -1;
}

namespace {

std::string ItemText(HWND dialog, ULONG id) {
    char text[600] = "";
    WinQueryDlgItemText(dialog, id, sizeof text, text);
    return text;
}

class Windows : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        anchorBlock = WinInitialize(0);
        static HMQ queue = WinCreateMsgQueue(anchorBlock, 0);
        (void)queue;
        RegisterProgramResources();
    }
    void SetUp() override {
        configRecord.confirmDelete = configRecord.confirmReplace = configRecord.confirmSubtreeDelete = 1;
        configRecord.confirmMouseOperation = configRecord.confirmExit = 1;
        activePane = nullptr;
    }
    void TearDown() override {
        ProgressClose();
        ScanClose();
        EXPECT_TRUE(DriverRunUntilIdle(60000)) << "the windows never went idle";
    }
    static HWND Cancel(HWND window) { return WinWindowFromID(window, DID_CANCEL); }
    static void PostChar(HWND to, USHORT character, USHORT flags) {
        WinPostMsg(to, WM_CHAR, MPFROMSH2CH(static_cast<SHORT>(flags | KC_CHAR), 1, 0),
                   MPFROM2SHORT(character, 0));
    }
};

// Updates as an operation makes them, until the window in *slot has gone
// (its Cancel noticed at a poll): false when it never went.
template <typename UPDATE>
bool UpdateUntilCancelled(UPDATE update, HWND* slot) {
    const ULONG start = WinGetCurrentTime(anchorBlock);
    while (*slot != NULLHANDLE) {
        if (WinGetCurrentTime(anchorBlock) - start > 20000) return false;
        if (update() == 0) return false;  // answers 1 for the update that noticed it
    }
    return true;
}

TEST_F(Windows, LinesAreSetAtEveryUpdateWhilePollsComeByTime) {
    ProgressOpen(PROGRESS_COPYING);
    const HWND window = hwndProgressWindow;
    EXPECT_EQ(ProgressUpdate("C:\\FIRST", "D:\\FIRST"), 1u) << "the first update polls";
    WinPostMsg(Cancel(window), WM_BUTTON1DOWN, MPFROM2SHORT(5, 5), nullptr);
    // Within one poll interval the click stays queued, yet every update
    // names its item.
    int updates = 0;
    const ULONG start = WinGetCurrentTime(anchorBlock);
    while (hwndProgressWindow == window) {
        const std::string name = "C:\\F" + std::to_string(updates);
        ASSERT_EQ(ProgressUpdate(name.c_str(), "D:\\"), 1u);
        ++updates;
        if (hwndProgressWindow != window) break;
        ASSERT_EQ(ItemText(window, IDC_PROGRESS_FROM), name);
        ASSERT_LT(WinGetCurrentTime(anchorBlock) - start, 20000u) << "the click was never noticed";
    }
    EXPECT_GE(updates, 1);
    EXPECT_FALSE(WinIsWindow(anchorBlock, window));
}

TEST_F(Windows, TheShareOfALargeFileFollowsItsName) {
    ProgressOpen(PROGRESS_COPYING);
    const HWND window = hwndProgressWindow;
    ProgressUpdate("C:\\BIG.DAT", "D:\\BIG.DAT");
    EXPECT_EQ(ProgressFilePercent(42), 1u);
    EXPECT_EQ(ItemText(window, IDC_PROGRESS_FROM), "C:\\BIG.DAT 42%");
    EXPECT_EQ(ItemText(window, IDC_PROGRESS_TO), "D:\\BIG.DAT");
    EXPECT_EQ(ProgressFilePercent(-1), 1u) << "a small file: polled, nothing shown";
    EXPECT_EQ(ItemText(window, IDC_PROGRESS_FROM), "C:\\BIG.DAT 42%");
    ProgressUpdate("C:\\NEXT.DAT", "D:\\NEXT.DAT");
    EXPECT_EQ(ItemText(window, IDC_PROGRESS_FROM), "C:\\NEXT.DAT") << "the next file starts without a share";
    // A long name is shortened so that the share still shows.
    std::string path = "C:";
    for (int i = 0; i < 30; ++i) path += "\\DIRECTORY" + std::to_string(i);
    path += "\\LAST.DAT";
    ProgressUpdate(path.c_str(), "D:\\");
    // Between refreshes the line holds the text whole; the next refresh
    // shortens it.
    std::string shown;
    const ULONG start = WinGetCurrentTime(anchorBlock);
    do {
        ProgressFilePercent(7);
        shown = ItemText(window, IDC_PROGRESS_FROM);
    } while (shown.size() > path.size() && WinGetCurrentTime(anchorBlock) - start < 20000);
    EXPECT_EQ(shown.rfind("C:\\...", 0), 0u) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 12), "\\LAST.DAT 7%") << shown;
    ProgressClose();
    EXPECT_EQ(ProgressFilePercent(50), 0u) << "after the window went";
}

TEST_F(Windows, OperationWindowTitlesAndLines) {
    struct CASE {
        LONG kind;
        const char* title;
        bool toShown;
    };
    for (const CASE& k : {CASE{PROGRESS_COPYING, "Copying", true}, CASE{PROGRESS_MOVING, "Moving", true},
                          CASE{PROGRESS_DELETING, "Deleting", false}}) {
        ProgressOpen(k.kind);
        ASSERT_NE(hwndProgressWindow, NULLHANDLE);
        const HWND window = hwndProgressWindow;
        EXPECT_EQ(ItemText(window, IDC_PROGRESS_TITLE), k.title);
        EXPECT_EQ(ProgressUpdate("C:\\A.TXT", "D:\\A.TXT"), 1u);
        ASSERT_TRUE(DriverRunUntilIdle(60000)) << "the operation window never went idle";
        EXPECT_EQ(ItemText(window, IDC_PROGRESS_FROM), "C:\\A.TXT");
        EXPECT_EQ(DriverIsVisible(WinWindowFromID(window, IDC_PROGRESS_TO)), k.toShown) << k.title;
        EXPECT_EQ(DriverIsVisible(WinWindowFromID(window, IDC_PROGRESS_TOLABEL)), k.toShown) << k.title;
        ProgressClose();
        EXPECT_EQ(hwndProgressWindow, NULLHANDLE);
        EXPECT_EQ(ProgressUpdate("C:\\B.TXT", "D:\\B.TXT"), 0u) << "after ProgressClose";
    }
}

TEST_F(Windows, LongPathsAreShortenedFromTheFront) {
    ProgressOpen(PROGRESS_COPYING);
    std::string path = "C:";
    for (int i = 0; i < 30; ++i) path += "\\DIRECTORY" + std::to_string(i);
    path += "\\LAST.TXT";
    ProgressUpdate(path.c_str(), "D:\\");
    const std::string shown = ItemText(hwndProgressWindow, IDC_PROGRESS_FROM);
    EXPECT_LT(shown.size(), path.size());
    // The path shortening of the pane lines: the drive, "\..." and as much
    // of the end as fits, cut where the width ends.
    EXPECT_EQ(shown.rfind("C:\\...", 0), 0u) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 9), "\\LAST.TXT");
}

TEST_F(Windows, AClickOnCancelIsNoticedAtTheUpdateAndTheWindowGoes) {
    ProgressOpen(PROGRESS_COPYING);
    const HWND window = hwndProgressWindow;
    WinPostMsg(Cancel(window), WM_BUTTON1DOWN, MPFROM2SHORT(5, 5), nullptr);
    EXPECT_EQ(ProgressUpdate("C:\\A", "D:\\A"), 1u) << "the item in progress is finished first";
    EXPECT_EQ(hwndProgressWindow, NULLHANDLE);
    EXPECT_FALSE(WinIsWindow(anchorBlock, window));
    EXPECT_EQ(ProgressUpdate("C:\\B", "D:\\B"), 0u);
}

TEST_F(Windows, OnlyEnterEscOrSpaceTypedToCancelCancel) {
    struct CASE {
        USHORT character;
        USHORT flags;
        bool toCancel;
        bool cancels;
    };
    const CASE cases[] = {
        {27, 0, true, true},         {13, 0, true, true},   {32, 0, true, true},
        {27, KC_KEYUP, true, false}, {'a', 0, true, false}, {27, 0, false, false},
    };
    for (const CASE& k : cases) {
        ProgressOpen(PROGRESS_DELETING);
        const HWND window = hwndProgressWindow;
        const HWND to = k.toCancel ? Cancel(window) : WinWindowFromID(window, IDC_PROGRESS_FROM);
        PostChar(to, k.character, k.flags);
        ProgressUpdate("C:\\A", "");
        EXPECT_EQ(hwndProgressWindow == NULLHANDLE, k.cancels)
            << k.character << " " << k.flags << " " << k.toCancel;
        QMSG qmsg;
        if (WinIsWindow(anchorBlock, window)) {
            EXPECT_FALSE(WinPeekMsg(anchorBlock, &qmsg, window, WM_CHAR, WM_CHAR, PM_NOREMOVE))
                << "the character was taken from the queue";
        }
        ProgressClose();
    }
}

TEST_F(Windows, PollingTakesOnlyButtonDownsAndCharactersAimedAtTheWindow) {
    ProgressOpen(PROGRESS_COPYING);
    const HWND window = hwndProgressWindow;
    const HWND fromLine = WinWindowFromID(window, IDC_PROGRESS_FROM);
    constexpr ULONG WM_MARKER = WM_USER + 77;
    WinPostMsg(fromLine, WM_BUTTON1DOWN, MPFROM2SHORT(1, 1), nullptr);  // elsewhere in the window
    WinPostMsg(window, WM_MARKER, nullptr, nullptr);
    WinPostMsg(fromLine, WM_MARKER + 1, nullptr, nullptr);
    ProgressUpdate("C:\\A", "D:\\A");
    EXPECT_EQ(hwndProgressWindow, window) << "a click elsewhere does nothing";
    QMSG qmsg;
    EXPECT_FALSE(WinPeekMsg(anchorBlock, &qmsg, window, WM_BUTTON1DOWN, WM_BUTTON1DOWN, PM_NOREMOVE));
    EXPECT_TRUE(WinPeekMsg(anchorBlock, &qmsg, window, WM_MARKER, WM_MARKER, PM_REMOVE));
    EXPECT_TRUE(WinPeekMsg(anchorBlock, &qmsg, fromLine, WM_MARKER + 1, WM_MARKER + 1, PM_REMOVE));
}

TEST_F(Windows, CancelPressedAsAButtonClosesTheWindowToo) {
    ProgressOpen(PROGRESS_MOVING);
    const HWND window = hwndProgressWindow;
    WinSendMsg(window, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    EXPECT_EQ(hwndProgressWindow, NULLHANDLE);
    EXPECT_EQ(ProgressUpdate("C:\\A", "D:\\A"), 0u);
}

TEST_F(Windows, ScanningAndSearchingWindowsPollTheSameWay) {
    ScanOpen();
    ASSERT_NE(hwndScanWindow, NULLHANDLE);
    EXPECT_EQ(ItemText(hwndScanWindow, IDC_PROGRESS_TITLE), "Scanning");
    EXPECT_EQ(ScanUpdate("C:\\DIR"), 1u);
    EXPECT_EQ(ItemText(hwndScanWindow, IDC_SCANNING_TEXT), "C:\\DIR");
    PostChar(Cancel(hwndScanWindow), 27, 0);
    EXPECT_TRUE(UpdateUntilCancelled([] { return ScanUpdate("C:\\DIR\\SUB"); }, &hwndScanWindow));
    EXPECT_EQ(ScanUpdate("C:\\X"), 0u);

    SearchOpen(HWND_DESKTOP);
    ASSERT_NE(hwndSearchWindow, NULLHANDLE);
    EXPECT_EQ(SearchUpdate(42), 1u);
    EXPECT_EQ(ItemText(hwndSearchWindow, IDC_SEARCHING_PERCENT), "42%");
    SearchClose();
    EXPECT_EQ(hwndSearchWindow, NULLHANDLE);
    EXPECT_EQ(SearchUpdate(50), 0u);
}

// Answers the question box that comes up, from a timer of the test's own
// window, and records what it showed.
struct SEENBOX {
    ULONG templateId = 0;
    std::string text;
    HWND owner = NULLHANDLE;
    ULONG ownerTemplateId = 0;
    std::string progressFrom;        // the operation window's from line under the box
    bool progressAboveMain = false;  // and whether that window stands above the main window
    bool clearOfProgress = false;    // whether the box leaves that window in view
};
SEENBOX seen;
std::vector<SEENBOX> failureBoxes;  // every error box with OK and Cancel, in order

bool Above(HWND upper, HWND lower) {
    for (HWND h = WinQueryWindow(HWND_DESKTOP, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) {
        if (h == upper) return true;
        if (h == lower) return false;
    }
    return false;
}
ULONG answerWith = ANSWER_NO;

MRESULT EXPENTRY AnswerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_TIMER) {
        const HWND box = DriverTopmostDialog();
        if (box && WinQueryDialogTemplateId(box) != DLG_PROGRESS) {
            seen.templateId = WinQueryDialogTemplateId(box);
            seen.text = ItemText(box, IDC_BOX_TEXT);
            seen.owner = WinQueryWindow(box, QW_OWNER);
            seen.ownerTemplateId = seen.owner ? WinQueryDialogTemplateId(seen.owner) : 0;
            seen.progressFrom = hwndProgressWindow ? ItemText(hwndProgressWindow, IDC_PROGRESS_FROM) : "";
            seen.progressAboveMain = hwndProgressWindow && WinIsWindowVisible(hwndProgressWindow) &&
                                     Above(hwndProgressWindow, mainFrame);
            SWP b{}, p{};
            WinQueryWindowPos(box, &b);
            if (hwndProgressWindow) WinQueryWindowPos(hwndProgressWindow, &p);
            seen.clearOfProgress = hwndProgressWindow && (b.y + b.cy <= p.y || b.y >= p.y + p.cy ||
                                                          b.x + b.cx <= p.x || b.x >= p.x + p.cx);
            if (seen.templateId == DLG_ERRORBOX_OKCANCEL) failureBoxes.push_back(seen);
            WinPostMsg(box, WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(answerWith)),
                       MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
        }
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class Questions : public Windows {
protected:
    void SetUp() override {
        Windows::SetUp();
        static bool registered = WinRegisterClass(anchorBlock, "FileopsAnswer", AnswerProc, 0, 0);
        (void)registered;
        answerer_ = WinCreateWindow(HWND_OBJECT, "FileopsAnswer", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1,
                                    nullptr, nullptr);
        WinStartTimer(anchorBlock, answerer_, 1, 50);
        seen = SEENBOX{};
    }
    void TearDown() override {
        WinDestroyWindow(answerer_);
        Windows::TearDown();
    }
    HWND answerer_ = NULLHANDLE;
};

TEST_F(Questions, SwitchedOffKindsAnswerWithoutABoxAndReadOnlyKindsAlwaysAsk) {
    configRecord.confirmDelete = configRecord.confirmReplace = configRecord.confirmSubtreeDelete = 0;
    for (LONG kind : {CONFIRM_DELETE, CONFIRM_OVERWRITE, CONFIRM_REMOVE_DIR}) {
        EXPECT_EQ(ConfirmAction("C:\\X", kind), ANSWER_NOT_ASKED) << kind;
    }
    EXPECT_EQ(seen.templateId, 0u);
    struct CASE {
        LONG kind;
        const char* text;
    };
    for (const CASE& k : {CASE{CONFIRM_DELETE_READONLY,
                               "The file C:\\R%s.TXT is read only.  Do you still want "
                               "to delete it?"},
                          CASE{CONFIRM_OVERWRITE_READONLY,
                               "The file C:\\R%s.TXT  is read only.  Do you want to "
                               "overwrite it?"}}) {
        seen = SEENBOX{};
        answerWith = ANSWER_YES_TO_ALL;
        EXPECT_EQ(ConfirmAction("C:\\R%s.TXT", k.kind), ANSWER_YES_TO_ALL);
        EXPECT_EQ(seen.templateId, DLG_CONFIRM_ACTION);
        EXPECT_EQ(seen.text, k.text) << "the path is put in as it is, per cent signs included";
    }
}

TEST_F(Questions, QuestionsAreOwnedByTheOperationWindowWhileItIsOpen) {
    ProgressOpen(PROGRESS_DELETING);
    answerWith = ANSWER_CANCEL;
    EXPECT_EQ(ConfirmAction("C:\\DIR", CONFIRM_REMOVE_DIR), ANSWER_CANCEL);
    EXPECT_EQ(seen.text, "Are you sure you want to remove the directory C:\\DIR?");
    EXPECT_EQ(seen.owner, hwndProgressWindow);
    ProgressClose();

    ScanOpen();
    seen = SEENBOX{};
    answerWith = ANSWER_NO;
    EXPECT_EQ(ConfirmAction("C:\\A.TXT", CONFIRM_OVERWRITE), ANSWER_NO);
    EXPECT_EQ(seen.text, "A file named C:\\A.TXT already exists.  Do you want to overwrite it?");
    EXPECT_EQ(seen.owner, hwndScanWindow);
}

TEST_F(Questions, DropAndExitQuestions) {
    answerWith = ANSWER_YES;
    EXPECT_EQ(ConfirmDrop("D:\\TARGET", DROP_MOVE), ANSWER_YES);
    EXPECT_EQ(seen.templateId, DLG_CONFIRM_YESNO);
    EXPECT_EQ(seen.text, "Are you sure you want to move the selected files to D:\\TARGET?");
    answerWith = ANSWER_NO;
    EXPECT_EQ(ConfirmDrop("D:\\TARGET", 2), ANSWER_NO);
    EXPECT_EQ(seen.text, "Are you sure you want to copy the selected files to D:\\TARGET?");
    EXPECT_EQ(ConfirmExit(), ANSWER_NO);
    EXPECT_EQ(seen.text, "Exit The Panthel?");

    configRecord.confirmMouseOperation = configRecord.confirmExit = 0;
    seen = SEENBOX{};
    EXPECT_EQ(ConfirmDrop("D:\\TARGET", DROP_MOVE), ANSWER_YES);
    EXPECT_EQ(ConfirmExit(), ANSWER_YES);
    EXPECT_EQ(seen.templateId, 0u);
}

// The engine with the real operation window and question boxes.
class EngineWithWindows : public Questions {
protected:
    void SetUp() override {
        Questions::SetUp();
        setenv("PANTHEL_DRIVES", ("C=" + c_.path() + ";D=" + d_.path()).c_str(), 1);
        DosHostReset();
        static bool pool = SetUpMemoryPool() == NO_ERROR;
        ASSERT_TRUE(pool);
        for (DIRVIEW* view : {leftView, rightView}) {
            view->mode = VIEW_FILES;
            view->pane = nullptr;
            std::strcpy(view->path, "C:\\");
            std::strcpy(view->filterText, "*.*");
        }
        std::memset(&operationRequest, 0, sizeof operationRequest);
    }
    void TearDown() override {
        DosSetCurrentDir("C:\\");
        Questions::TearDown();
        setenv("PANTHEL_DRIVES", ("C=" + std::string(getenv("HOME"))).c_str(), 1);
        DosHostReset();
    }
    panthel_test::TempDir c_;
    panthel_test::TempDir d_;
};

TEST_F(EngineWithWindows, OverwriteQuestionDuringACopyIsOwnedByTheCopyingWindow) {
    c_.write("SRC/A.TXT", "new");
    d_.write("A.TXT", "old");
    std::strcpy(leftView->path, "C:\\SRC");
    DosSetCurrentDir("C:\\SRC");
    ListDirectory(leftView->path, LIST_ATTRIBUTE_MASK, leftView);
    for (LONG i = 0; i < leftView->count; ++i) {
        if (std::strcmp(leftView->indexArray[i]->name, "A.TXT") == 0) leftView->cursor = i;
    }
    std::strcpy(operationRequest.targetText, "D:\\");
    answerWith = ANSWER_YES;
    EXPECT_EQ(CopyCommand("A.TXT", leftView), 1);
    EXPECT_EQ(seen.templateId, DLG_CONFIRM_ACTION);
    EXPECT_EQ(seen.text, "A file named D:\\A.TXT already exists.  Do you want to overwrite it?");
    EXPECT_EQ(seen.ownerTemplateId, DLG_PROGRESS);
    EXPECT_EQ(panthel_test::ReadHostFile(d_ / "A.TXT"), "new");
    EXPECT_EQ(hwndProgressWindow, NULLHANDLE) << "closed when the panes were read again";
}

// Every update sets the lines: after a small file copied at once, the
// question about the next file shows over a window that names that file.
TEST_F(EngineWithWindows, TheQuestionAboutAFileShowsOverAWindowNamingThatFile) {
    c_.write("SRC/A.TXT", "small");
    c_.write("SRC/B.DAT", std::string(4096, 'b'));
    d_.write("B.DAT", "old");
    std::strcpy(leftView->path, "C:\\SRC");
    DosSetCurrentDir("C:\\SRC");
    ListDirectory(leftView->path, LIST_ATTRIBUTE_MASK, leftView);
    leftView->markedFiles = 0;
    for (LONG i = 0; i < leftView->count; ++i) {
        FILEENTRY* entry = leftView->indexArray[i];
        entry->marked = std::strcmp(entry->name, "A.TXT") == 0 || std::strcmp(entry->name, "B.DAT") == 0;
        leftView->markedFiles += entry->marked;
    }
    ASSERT_EQ(leftView->markedFiles, 2);
    std::strcpy(operationRequest.targetText, "D:\\");
    answerWith = ANSWER_YES;
    EXPECT_EQ(CopyCommand(nullptr, leftView), 2);
    EXPECT_EQ(seen.text, "A file named D:\\B.DAT already exists.  Do you want to overwrite it?");
    EXPECT_EQ(seen.progressFrom, "C:\\SRC\\B.DAT");
    EXPECT_EQ(panthel_test::ReadHostFile(d_ / "B.DAT"), std::string(4096, 'b'));
    EXPECT_EQ(panthel_test::ReadHostFile(d_ / "A.TXT"), "small");
}

// What may happen when a box goes away: the main window is brought to the
// front over the operation window.
void RaiseMainWhenABoxGoes(HWND hwnd, ULONG msg, MPARAM, MPARAM) {
    if (msg == WM_DESTROY && WinQueryDialogTemplateId(hwnd) == DLG_ERRORBOX_OKCANCEL)
        WinSetWindowPos(mainFrame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
}

int FailRenamesAsFull(const char*, const char*, unsigned) {
    errno = ENOSPC;
    return -1;
}

// "Disk Full." for each of several files: every box shows over the
// operation window naming that file, also when the main window came to the
// front when the box before went (the operation window stayed behind it).
TEST_F(EngineWithWindows, FailureBoxesShowOverTheWindowNamingTheFile) {
    const HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "main", WS_VISIBLE, 0, 0, 400, 300, NULLHANDLE,
                                       HWND_TOP, 1, nullptr, nullptr);
    ASSERT_TRUE(frame);
    mainFrame = frame;
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) {
        c_.write(std::string("SRC/") + name, "new");
        d_.write(name, "old");
    }
    std::strcpy(leftView->path, "C:\\SRC");
    DosSetCurrentDir("C:\\SRC");
    ListDirectory(leftView->path, LIST_ATTRIBUTE_MASK, leftView);
    leftView->markedFiles = 0;
    for (LONG i = 0; i < leftView->count; ++i) {
        FILEENTRY* entry = leftView->indexArray[i];
        entry->marked = entry->name[0] != '.';
        leftView->markedFiles += entry->marked;
    }
    configRecord.confirmReplace = 0;
    std::strcpy(operationRequest.targetText, "D:\\");
    answerWith = 1;  // OK: on with the next file
    failureBoxes.clear();
    DriverWatchMessages(RaiseMainWhenABoxGoes);
    DosHostSetRenameHook(FailRenamesAsFull);
    CopyCommand(nullptr, leftView);
    DosHostSetRenameHook(nullptr);
    DriverWatchMessages(nullptr);
    ASSERT_EQ(failureBoxes.size(), 3u);
    const char* names[] = {"C:\\SRC\\A.TXT", "C:\\SRC\\B.TXT", "C:\\SRC\\C.TXT"};
    for (size_t i = 0; i < failureBoxes.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(failureBoxes[i].progressFrom, names[i]);
        EXPECT_TRUE(failureBoxes[i].progressAboveMain);
        EXPECT_TRUE(failureBoxes[i].clearOfProgress);
    }
    EXPECT_EQ(seen.text, "Disk Full.");
    EXPECT_EQ(panthel_test::ReadHostFile(d_ / "B.TXT"), "old");
    mainFrame = NULLHANDLE;
    WinDestroyWindow(frame);
}

// A sparse file of 1 GiB with marks at its start and end; its size and
// marks read back.
constexpr off_t GIB = off_t{1} << 30;
void MakeSparse(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(ftruncate(fd, GIB), 0);
    ASSERT_EQ(pwrite(fd, "HEAD", 4, 0), 4);
    ASSERT_EQ(pwrite(fd, "TAIL", 4, GIB - 4), 4);
    close(fd);
}
std::string MarksOf(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return "missing";
    const int fd = open(path.c_str(), O_RDONLY);
    char head[5] = "", tail[5] = "";
    const bool read = pread(fd, head, 4, 0) == 4 && pread(fd, tail, 4, st.st_size - 4) == 4;
    close(fd);
    return std::to_string(st.st_size) + " " + (read ? std::string(head) + tail : "unreadable");
}

// The Cancel button of the operation window is clicked through the driver
// when the first share of the file copied comes in.
int percentReports = 0;
void ClickCancelAtTheFirstShare(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM) {
    constexpr ULONG WM_PROGRESS_PERCENT = 0x1000 + 9;
    if (msg != WM_PROGRESS_PERCENT || hwnd != hwndProgressWindow || static_cast<LONG>(LONGFROMMP(mp1)) < 0)
        return;
    if (++percentReports == 1) DriverClick(WinWindowFromID(hwnd, DID_CANCEL), 5, 5);
}

TEST_F(EngineWithWindows, CancelClickedInsideALargeFileLeavesNoTargetAndTheSource) {
    struct CASE {
        const char* what;
        bool copy;
    };
    for (const CASE& k : {CASE{"copy", true}, CASE{"move across drives", false}}) {
        MakeSparse(c_ / "BIG.DAT");
        const std::string before = MarksOf(c_ / "BIG.DAT");
        std::strcpy(leftView->path, "C:\\");
        DosSetCurrentDir("C:\\");
        ListDirectory(leftView->path, LIST_ATTRIBUTE_MASK, leftView);
        for (LONG i = 0; i < leftView->count; ++i) {
            if (std::strcmp(leftView->indexArray[i]->name, "BIG.DAT") == 0) leftView->cursor = i;
        }
        std::memset(&operationRequest, 0, sizeof operationRequest);
        std::strcpy(operationRequest.targetText, "D:\\");
        percentReports = 0;
        DriverWatchMessages(ClickCancelAtTheFirstShare);
        if (k.copy) {
            CopyCommand("BIG.DAT", leftView);
        } else {
            MoveCommand("BIG.DAT", leftView);
        }
        DriverWatchMessages(nullptr);
        EXPECT_GE(percentReports, 1) << k.what << ": the window heard no share of the file";
        EXPECT_LE(percentReports, 10) << k.what << ": the click was not noticed inside the file";
        EXPECT_TRUE(std::filesystem::is_empty(d_.path())) << k.what << ": a target or temporary file is left";
        EXPECT_EQ(MarksOf(c_ / "BIG.DAT"), before) << k.what << ": the source changed";
        EXPECT_EQ(seen.templateId, 0u) << k.what << ": a box came up";
        EXPECT_EQ(hwndProgressWindow, NULLHANDLE) << k.what;
    }
}

}  // namespace

namespace {

TEST(SelectionStyle, TreeSingleFileListMultipleAndExtendedWhenConfigured) {
    anchorBlock = WinInitialize(0);
    static HMQ queue = WinCreateMsgQueue(anchorBlock, 0);
    (void)queue;
    const HWND list =
        WinCreateWindow(HWND_OBJECT, WC_LISTBOX, "", LS_MULTIPLESEL | LS_EXTENDEDSEL | LS_OWNERDRAW, 0, 0,
                        100, 100, NULLHANDLE, HWND_TOP, 5, nullptr, nullptr);
    ASSERT_NE(list, NULLHANDLE);
    struct CASE {
        BOOL single;
        ULONG extended;
        ULONG expected;
    };
    for (const CASE& k : {CASE{TRUE, 1, 0}, CASE{FALSE, 0, LS_MULTIPLESEL},
                          CASE{FALSE, 1, LS_MULTIPLESEL | LS_EXTENDEDSEL}, CASE{TRUE, 0, 0}}) {
        configRecord.extendedSelection = k.extended;
        SetListSelectionStyle(list, k.single);
        const ULONG style = WinQueryWindowULong(list, QWL_STYLE);
        EXPECT_EQ(style & (LS_MULTIPLESEL | LS_EXTENDEDSEL), k.expected) << k.single << " " << k.extended;
        EXPECT_TRUE(style & LS_OWNERDRAW) << "the other style bits stay";
    }
    configRecord.extendedSelection = 0;
    WinDestroyWindow(list);
}

}  // namespace
