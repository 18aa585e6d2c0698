#include "dirlist/reader.h"
#include "engine_fixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "navigation/navigation.h"
#include "dirlist/sort_marks.h"
#include "dos/dos_host.h"
#include "fileops/fileops.h"
#include "fileops/progress.h"
#include "settings/config.h"
#include "msgbox/msgbox.h"

namespace engine_test {
ENGINELOG engineLog;
}

using engine_test::engineLog;

// The question boxes as the engines see them: a switched-off kind answers
// "yes without asking" and shows nothing.
ULONG ConfirmAction(PCSZ path, LONG kind) {
    ULONG asks = 1;
    if (kind == CONFIRM_DELETE) asks = configRecord.confirmDelete;
    if (kind == CONFIRM_OVERWRITE) asks = configRecord.confirmReplace;
    if (kind == CONFIRM_REMOVE_DIR) asks = configRecord.confirmSubtreeDelete;
    if (!asks) return ANSWER_NOT_ASKED;
    engineLog.questions.push_back({kind, path});
    if (engineLog.whileAsked) engineLog.whileAsked(engineLog.questions.back());
    if (engineLog.answers.empty()) return ANSWER_YES;
    const ULONG answer = engineLog.answers.front();
    engineLog.answers.pop_front();
    return answer;
}

ULONG ErrorBox(ULONG messageId) {
    engineLog.errorBoxes.push_back(messageId);
    engineLog.cancelBoxes.push_back(messageId);
    return 2;  // the plain box has Cancel only
}
ULONG ErrorBoxOkCancel(ULONG messageId) {
    engineLog.errorBoxes.push_back(messageId);
    engineLog.okCancelBoxes.push_back(messageId);
    if (engineLog.okCancelAnswers.empty()) return engineLog.errorAnswer;
    const ULONG answer = engineLog.okCancelAnswers.front();
    engineLog.okCancelAnswers.pop_front();
    return answer;
}

void ProgressOpen(LONG) {
    ++engineLog.opens;
    engineLog.windowOpen = engineLog.cancelAfter != 0;
}
ULONG ProgressUpdate(PCSZ fromText, PCSZ) {
    if (!engineLog.windowOpen) return 0;
    if (engineLog.cancelAfter >= 0 && engineLog.updates >= engineLog.cancelAfter) {
        engineLog.windowOpen = false;  // cancelled during the previous item
        return 0;
    }
    ++engineLog.updates;
    engineLog.fromTexts.emplace_back(fromText);
    return 1;
}
ULONG ProgressFilePercent(LONG percent) {
    if (!engineLog.windowOpen) return 0;
    engineLog.percents.push_back(percent);
    if (engineLog.cancelAtReport > 0 &&
        static_cast<int>(engineLog.percents.size()) >= engineLog.cancelAtReport) {
        engineLog.windowOpen = false;  // Cancel pressed while the file is copied
        return 0;
    }
    return 1;
}
void ProgressClose() {
    ++engineLog.closes;
    engineLog.windowOpen = false;
}
void WaitPointerOn() {}
void WaitPointerOff() {}
// Opening entries starts programs; nothing here opens one.
LONG StartProgram(ULONG, PCSZ, PCSZ, PCSZ, ULONG) {
    ADD_FAILURE() << "a program was started";
    return -1;
}
LONG OpenDataFile(PCSZ) {
    ADD_FAILURE() << "a data file was opened";
    return -1;
}

namespace engine_test {

namespace fs = std::filesystem;

void Engine::SetUp() {
    const std::string table = "C=" + c.path() + ";D=" + d.path();
    setenv("PANTHEL_DRIVES", table.c_str(), 1);
    DosHostReset();
    DosSetDefaultDisk(3);
    static bool pool = false;
    if (!pool) {
        ASSERT_EQ(SetUpMemoryPool(), NO_ERROR);
        pool = true;
    }
    for (DIRVIEW* view : {leftView, rightView}) {
        view->mode = VIEW_FILES;
        view->pane = nullptr;
        view->filterMode = FILTER_ALL;
        std::strcpy(view->filterText, "*.*");
        std::strcpy(view->path, "C:\\");
        view->count = 0;
        view->cursor = 0;
        view->cursorName[0] = 0;
        view->markedFiles = view->markedDirs = 0;
    }
    configRecord.confirmDelete = 1;
    configRecord.confirmSubtreeDelete = 1;
    configRecord.confirmReplace = 1;
    configRecord.confirmMouseOperation = 1;
    configRecord.confirmExit = 1;
    std::memset(&operationRequest, 0, sizeof operationRequest);
    ClearTransferAnswers();
    deleteAnswer = removeDirAnswer = 0;
    engineLog = ENGINELOG{};
}

void Engine::TearDown() {
    // Leave the drives so that the temporary directories can go.
    DosSetDefaultDisk(3);
    DosSetCurrentDir("C:\\");
    DosSetCurrentDir("D:\\");
    for (const std::string& root : {c.path(), d.path()}) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (!it->is_symlink())
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
    }
}

void Engine::Show(DIRVIEW* view, const char* path) {
    std::strcpy(view->path, path);
    DosSetDefaultDisk(static_cast<ULONG>(path[0] - 'A') + 1);
    ASSERT_EQ(DosSetCurrentDir(path), NO_ERROR) << path;
    ListDirectory(view->path, LIST_ATTRIBUTE_MASK, view);
    view->markedFiles = view->markedDirs = 0;
    view->markedBytes = 0;
    for (LONG i = 0; i < view->count; ++i) view->indexArray[i]->marked = 0;
    view->cursor = 0;
}

void Engine::Mark(DIRVIEW* view, const char* name) {
    for (LONG i = 0; i < view->count; ++i) {
        FILEENTRY* entry = view->indexArray[i];
        if (std::strcmp(entry->name, name) != 0) continue;
        entry->marked = 1;
        if (EntryIsDirectory(entry)) {
            ++view->markedDirs;
        } else {
            ++view->markedFiles;
            view->markedBytes += EntryByteSize(entry);
        }
        return;
    }
    ADD_FAILURE() << "no entry " << name;
}

void Engine::PutCursor(DIRVIEW* view, const char* name) {
    for (LONG i = 0; i < view->count; ++i) {
        if (std::strcmp(view->indexArray[i]->name, name) == 0) {
            view->cursor = i;
            std::strcpy(view->cursorName, name);
            return;
        }
    }
    ADD_FAILURE() << "no entry " << name;
}

void Engine::SetRequest(const char* source, const char* target, ULONG includeSubdirs, ULONG typedSource) {
    std::strcpy(operationRequest.sourceText, source);
    std::strcpy(operationRequest.targetText, target);
    operationRequest.includeSubdirs = includeSubdirs;
    operationRequest.typedSource = typedSource;
}

std::vector<LONG> Engine::Kinds() const {
    std::vector<LONG> kinds;
    for (const QUESTION& q : engineLog.questions) kinds.push_back(q.kind);
    return kinds;
}

bool HostExists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool HostIsLink(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

void MakeReadOnly(const std::string& path) {
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
}

bool IsReadOnly(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !(st.st_mode & 0222);
}

std::vector<std::string> HostNames(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine_test
