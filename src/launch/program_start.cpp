// Finding program files and starting them as sessions: the Run command's
// splitting, Run DOS, Run OS/2, Edit and the program browse dialog.
#include <cstring>

#include "dirlist/dirlist.h"
#include "dos/dos.h"
#include "fileops/fileops.h"
#include "launch/launch.h"
#include "pathutil/pathutil.h"
#include "pm/pm.h"
#include "resources/resources.h"
#include "session/session.h"
#include "shell/config.h"
#include "msgbox/msgbox.h"
#include "stddlg/stddlg.h"

ULONG runStyle = RUN_STYLE_NORMAL;
ULONG runProgramType = PROG_DEFAULT;
char browseDirectory[PROGRAM_PATH_BYTES];

namespace {

// Current directory first, then the directories of PATH, network errors
// ignored.
constexpr ULONG SEARCH_FLAGS_PROGRAM = SEARCH_ENVIRONMENT | SEARCH_CUR_DIRECTORY | SEARCH_IGNORENETERRS;
// The command processor is looked for with the current directory and the
// PATH list (the search service takes a bare variable name as one).
constexpr ULONG SEARCH_FLAGS_CMD = SEARCH_CUR_DIRECTORY | SEARCH_IGNORENETERRS;

constexpr PCSZ OS2_COMMAND_PROCESSOR = "CMD.EXE";

bool SearchPath(ULONG flags, PCSZ name, PSZ found, ULONG cbFound) {
    char buffer[PROGRAM_PATH_BYTES];
    if (DosSearchPath(flags, "PATH", name, reinterpret_cast<PBYTE>(buffer), sizeof buffer) != NO_ERROR)
        return false;
    CopyText(found, buffer, cbFound);
    return true;
}

// One search: the current directory (flags SEARCH_CUR_DIRECTORY, an empty
// list) or the directories of a variable.
bool SearchIn(ULONG flags, PCSZ list, PCSZ name, char (&found)[PROGRAM_PATH_BYTES]) {
    return DosSearchPath(flags, list, name, reinterpret_cast<PBYTE>(found), sizeof found) == NO_ERROR;
}

// A file the host can start.
bool IsProgramFile(PCSZ path) {
    ULONG flags = 0;
    return DosQueryAppType(path, &flags) == NO_ERROR;
}

// A candidate with a path part that names an existing file.
bool Exists(PCSZ candidate, PSZ found, ULONG cbFound) {
    if (!FileExists(candidate)) return false;
    CopyText(found, candidate, cbFound);
    return true;
}

// Fills the details as the shell expects them and starts the session.
HAPP StartSession(ULONG type, PSZ executable, PCSZ parameters, PCSZ workingDirectory, ULONG windowFlags) {
    PROGDETAILS details{};
    details.Length = sizeof details;
    details.progt.progc = type;
    details.progt.fbVisible = SHE_VISIBLE;
    details.pszTitle = nullptr;
    details.pszExecutable = executable;
    details.pszParameters = const_cast<PSZ>(parameters);
    details.pszStartupDir = const_cast<PSZ>(workingDirectory);
    details.pszIcon = nullptr;
    details.pszEnvironment = nullptr;
    details.swpInitial.fl = windowFlags | SWP_ACTIVATE | SWP_FOCUSACTIVATE;
    details.swpInitial.cy = details.swpInitial.cx = details.swpInitial.y = details.swpInitial.x = 0;
    details.swpInitial.hwndInsertBehind = HWND_TOP;
    details.swpInitial.hwnd = mainFrame;
    return WinStartApp(mainFrame, &details, nullptr, nullptr, SAF_INSTALLEDCMDLINE);
}

LONG ApplicationNotFound() {
    ErrorBox(IDMSG_APP_NOT_FOUND);
    return -1;
}

}  // namespace

LONG FindProgramFile(PCSZ programName, PSZ found, ULONG cbFound) {
    if (!programName || !*programName || !found || cbFound == 0) return -1;
    const bool hasPath = HasPathPart(programName);
    if (!HasDot(programName)) {
        const size_t length = std::strlen(programName);
        for (PCSZ extension : PROGRAM_EXTENSIONS) {
            char candidate[PROGRAM_PATH_BYTES];
            if (length + std::strlen(extension) >= sizeof candidate) break;
            std::memcpy(candidate, programName, length);
            std::strcpy(candidate + length, extension);
            if (hasPath ? Exists(candidate, found, cbFound)
                        : SearchPath(SEARCH_FLAGS_PROGRAM, candidate, found, cbFound))
                return 0;
        }
        // Host programs carry no extension: the name itself is the program
        // when it is a file the host can execute, in the current directory
        // or else on the PATH (a data file of that name is passed over).
        if (length >= PROGRAM_PATH_BYTES) return -1;
        if (hasPath) return IsProgramFile(programName) && Exists(programName, found, cbFound) ? 0 : -1;
        char candidate[PROGRAM_PATH_BYTES];
        if ((SearchIn(SEARCH_CUR_DIRECTORY, "", programName, candidate) && IsProgramFile(candidate)) ||
            (SearchIn(SEARCH_ENVIRONMENT | SEARCH_IGNORENETERRS, "PATH", programName, candidate) &&
             IsProgramFile(candidate))) {
            CopyText(found, candidate, cbFound);
            return 0;
        }
        return -1;
    }
    if (!hasPath) return SearchPath(SEARCH_FLAGS_PROGRAM, programName, found, cbFound) ? 0 : -1;
    // A dot and a path part: taken as it stands.
    CopyText(found, programName, cbFound);
    return 0;
}

LONG StartProgram(ULONG type, PCSZ program, PCSZ parameters, PCSZ workingDirectory, ULONG windowFlags) {
    char executable[PROGRAM_PATH_BYTES];
    if (FindProgramFile(program, executable, sizeof executable) != 0) return ApplicationNotFound();
    if (StartSession(type, executable, parameters, workingDirectory, windowFlags) == NULLHANDLE)
        return ApplicationNotFound();
    return 0;
}

LONG RunProgramFile(PCSZ programPath, ULONG windowFlags, ULONG type) {
    char directory[PATH_BUFFER_BYTES];
    PathDirOf(directory, programPath);
    return StartProgram(type, programPath, nullptr, directory, windowFlags);
}

LONG RunCommandLine(DIRVIEW* view, ULONG style, ULONG programType) {
    char program[RUN_HISTORY_LINE_BYTES];
    char parameters[RUN_HISTORY_LINE_BYTES] = "";
    CopyText(program, configRecord.runHistory[0], sizeof program);
    if (!program[0]) return 0;
    char* cut = nullptr;
    if (char* open = std::strchr(program, '"')) {
        // The program runs to the closing quote; without one, the rest of
        // the text is the program.
        if (char* close = std::strchr(open + 1, '"')) cut = close + 1;
    } else if (char* space = std::strchr(program, ' ')) {
        cut = space;  // the parameters begin with the space
    } else if (char* slash = std::strchr(program, '/')) {
        cut = slash;  // and here with the slash
    }
    if (cut) {
        CopyText(parameters, cut, sizeof parameters);
        *cut = 0;
    }
    StripQuotes(program);
    return StartProgram(programType, program, parameters, view->path, style);
}

LONG RunDos(DIRVIEW* view) {
    char program[DOS_COMMAND_BYTES];
    char parameters[DOS_COMMAND_BYTES] = "";
    CopyText(program, configRecord.dosCommandLine, sizeof program);
    if (char* space = std::strchr(program, ' ')) {
        CopyText(parameters, space, sizeof parameters);
        *space = 0;
    }
    return StartProgram(PROG_WINDOWEDVDM, program, parameters, view->path, 0);
}

namespace {

LONG RunCommandProcessor(DIRVIEW* view, ULONG type) {
    char found[PROGRAM_PATH_BYTES];
    if (!SearchPath(SEARCH_FLAGS_CMD, OS2_COMMAND_PROCESSOR, found, sizeof found))
        return ApplicationNotFound();
    return StartProgram(type, found, nullptr, view->path, 0);
}

}  // namespace

LONG RunOs2(DIRVIEW* view) {
    return RunCommandProcessor(view, PROG_DEFAULT);
}

LONG RunOs2FullScreen(DIRVIEW* view) {
    return RunCommandProcessor(view, PROG_FULLSCREEN);
}

LONG EditFile(DIRVIEW* view) {
    char file[PATH_BUFFER_BYTES];
    if (operationRequest.typedSource) {
        // Quotes typed round a name only group it; no DOS name holds one.
        char typed[PATH_BUFFER_BYTES];
        CopyText(typed, operationRequest.sourceText, sizeof typed);
        StripQuotes(typed);
        if (!typed[0]) return 0;
        if (HasPathPart(typed)) {
            CopyText(file, typed, sizeof file);
        } else {
            CopyText(file, view->path, sizeof file);
            if (!PathAppend(file, typed)) return 0;
        }
    } else {
        const FILEENTRY* entry = CurrentEntry(view);
        if (view->mode != VIEW_FILES || !entry || EntryIsDirectory(entry)) return 0;
        CopyText(file, view->path, sizeof file);
        // A name that does not fit is not edited: the unjoined path would
        // name the directory.
        if (!PathAppend(file, entry->name)) return 0;
    }
    // The file travels as one quoted argument; a double quote inside the
    // name would end that argument early and hand the editor other names.
    if (std::strchr(file, '"')) {
        ErrorBox(IDMSG_INVALID_NAME);
        return -1;
    }
    char parameters[PATH_BUFFER_BYTES + 2];
    parameters[0] = '"';
    std::strcpy(parameters + 1, file);
    std::strcat(parameters, "\"");
    return StartProgram(PROG_DEFAULT, configRecord.editor, parameters, view->path, 0);
}

LONG BrowseProgram(HWND owner, PSZ result) {
    FILEDLG dialog{};
    dialog.cbSize = sizeof dialog;
    dialog.fl = FDS_OPEN_DIALOG | FDS_CENTER | FDS_HELPBUTTON | FDS_CUSTOM;
    dialog.usDlgId = DLG_BROWSE;
    dialog.hMod = NULLHANDLE;
    char specification[PATH_BUFFER_BYTES];
    CopyText(specification, browseDirectory, sizeof specification);
    if (!PathAppend(specification, "*.exe")) CopyText(specification, "*.exe", sizeof specification);
    CopyText(dialog.szFullFile, specification, sizeof dialog.szFullFile);
    if (!WinFileDlg(HWND_DESKTOP, owner, &dialog) || dialog.lReturn != DID_OK) return -1;
    CopyText(result, dialog.szFullFile, PROGRAM_PATH_BYTES);
    CopyText(browseDirectory, dialog.szFullFile, sizeof browseDirectory);
    PathCutToDir(browseDirectory);
    return 0;
}
