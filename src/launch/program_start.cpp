// Finding program files and starting them as sessions: the Run command's
// splitting, Run DOS, Run OS/2, Edit and the program browse dialog.
#include <cstring>

#include "records/records.h"
#include "dos/dos.h"
#include "fileops/fileops.h"
#include "launch/launch.h"
#include "pathutil/pathutil.h"
#include "pm/pm.h"
#include "resources/resources.h"
#include "session/session.h"
#include "settings/config.h"
#include "msgbox/msgbox.h"
#include "stddlg/stddlg.h"

ULONG runStyle = RUN_STYLE_NORMAL;
ULONG runProgramType = PROG_DEFAULT;
char browseDirectory[PROGRAM_PATH_BYTES];

namespace {

constexpr ULONG SEARCH_FLAGS_PATH = SEARCH_ENVIRONMENT | SEARCH_IGNORENETERRS;

constexpr PCSZ OS2_COMMAND_PROCESSOR = "CMD.EXE";

// Where a bare program name is looked for. A name the user gives is looked
// for in the current directory first; the configured editor and the
// command processors are looked for in the program's own directory instead,
// never in the current one: entering a folder that holds a file of their
// name must not make it run in their place.
enum class Lookup { CurrentDirectoryFirst, OwnDirectoryFirst };

bool SearchIn(ULONG flags, PCSZ list, PCSZ name, char (&found)[PROGRAM_PATH_BYTES]) {
    return DosSearchPath(flags, list, name, reinterpret_cast<PBYTE>(found), sizeof found) == NO_ERROR;
}

// The directory of the program's own file, empty when it lies on no drive.
bool OwnDirectory(char (&directory)[PROGRAM_PATH_BYTES]) {
    char self[PROGRAM_PATH_BYTES];
    if (DosQueryModuleName(NULLHANDLE, sizeof self, self) != NO_ERROR) return false;
    PathDirOf(directory, self);
    return directory[0] != 0;
}

// One bare name, first where `lookup` says, then along PATH; `accept`
// passes over files that do not qualify.
template <typename Accept>
bool SearchProgram(Lookup lookup, PCSZ name, PSZ found, ULONG cbFound, Accept accept) {
    char candidate[PROGRAM_PATH_BYTES];
    bool ok = false;
    if (lookup == Lookup::CurrentDirectoryFirst) {
        ok = SearchIn(SEARCH_CUR_DIRECTORY, "", name, candidate) && accept(candidate);
    } else {
        char own[PROGRAM_PATH_BYTES];
        ok = OwnDirectory(own) && SearchIn(0, own, name, candidate) && accept(candidate);
    }
    if (!ok) ok = SearchIn(SEARCH_FLAGS_PATH, "PATH", name, candidate) && accept(candidate);
    if (ok) CopyText(found, candidate, cbFound);
    return ok;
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

// The box names what was looked for, as the user gave it.
LONG ApplicationNotFound(PCSZ name) {
    ErrorBoxNaming(IDMSG_APP_NOT_FOUND, name);
    return -1;
}

}  // namespace

namespace {

LONG FindProgram(Lookup lookup, PCSZ programName, PSZ found, ULONG cbFound) {
    if (!programName || !*programName || !found || cbFound == 0) return -1;
    const bool hasPath = HasPathPart(programName);
    auto any = [](PCSZ) { return true; };
    if (!HasDot(programName)) {
        const size_t length = std::strlen(programName);
        for (PCSZ extension : PROGRAM_EXTENSIONS) {
            char candidate[PROGRAM_PATH_BYTES];
            if (length + std::strlen(extension) >= sizeof candidate) break;
            std::memcpy(candidate, programName, length);
            std::strcpy(candidate + length, extension);
            if (hasPath ? Exists(candidate, found, cbFound)
                        : SearchProgram(lookup, candidate, found, cbFound, any))
                return 0;
        }
        // Host programs carry no extension: the name itself is the program
        // when it is a file the host can execute, looked for in the same
        // places (a data file of that name is passed over).
        if (length >= PROGRAM_PATH_BYTES) return -1;
        if (hasPath) return IsProgramFile(programName) && Exists(programName, found, cbFound) ? 0 : -1;
        return SearchProgram(lookup, programName, found, cbFound, IsProgramFile) ? 0 : -1;
    }
    if (!hasPath) return SearchProgram(lookup, programName, found, cbFound, any) ? 0 : -1;
    // A dot and a path part: taken as it stands.
    CopyText(found, programName, cbFound);
    return 0;
}

LONG StartFound(ULONG type, PSZ executable, PCSZ parameters, PCSZ workingDirectory, ULONG windowFlags) {
    if (StartSession(type, executable, parameters, workingDirectory, windowFlags) == NULLHANDLE)
        return ApplicationNotFound(executable);
    return 0;
}

// The configured editor or command processor, never from the current
// directory.
LONG StartConfiguredProgram(ULONG type, PCSZ program, PCSZ parameters, PCSZ workingDirectory) {
    char executable[PROGRAM_PATH_BYTES];
    if (FindProgram(Lookup::OwnDirectoryFirst, program, executable, sizeof executable) != 0)
        return ApplicationNotFound(program);
    return StartFound(type, executable, parameters, workingDirectory, 0);
}

}  // namespace

LONG FindProgramFile(PCSZ programName, PSZ found, ULONG cbFound) {
    return FindProgram(Lookup::CurrentDirectoryFirst, programName, found, cbFound);
}

namespace {

// A program the user named; `typed` is the name as given, for the box.
LONG StartNamedProgram(ULONG type, PCSZ program, PCSZ typed, PCSZ parameters, PCSZ workingDirectory,
                       ULONG windowFlags) {
    char executable[PROGRAM_PATH_BYTES];
    if (FindProgramFile(program, executable, sizeof executable) != 0) return ApplicationNotFound(typed);
    return StartFound(type, executable, parameters, workingDirectory, windowFlags);
}

}  // namespace

LONG StartProgram(ULONG type, PCSZ program, PCSZ parameters, PCSZ workingDirectory, ULONG windowFlags) {
    return StartNamedProgram(type, program, program, parameters, workingDirectory, windowFlags);
}

// No application of the desktop takes the file: the box names the file.
LONG OpenDataFile(PCSZ filePath) {
    if (!filePath || !*filePath) return -1;
    if (!WinOpenDocument(filePath)) return ApplicationNotFound(filePath);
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
    } else if (char* slash = std::strchr(program, '/'); slash && !IsHostFormPath(program)) {
        cut = slash;  // and here with the slash (in a host path it parts directories)
    }
    if (cut) {
        CopyText(parameters, cut, sizeof parameters);
        *cut = 0;
    }
    StripQuotes(program);
    // A program typed as the host writes it ("/usr/bin/tool", "~/bin/tool")
    // runs from the drive that holds it; on none it cannot run.
    char mapped[PATH_BUFFER_BYTES];
    if (IsHostFormPath(program)) {
        if (!HostFormToDosPath(program, mapped)) return ApplicationNotFound(program);
        return StartNamedProgram(programType, mapped, program, parameters, view->path, style);
    }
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
    return StartConfiguredProgram(PROG_WINDOWEDVDM, program, parameters, view->path);
}

namespace {

LONG RunCommandProcessor(DIRVIEW* view, ULONG type) {
    return StartConfiguredProgram(type, OS2_COMMAND_PROCESSOR, nullptr, view->path);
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
        if (IsHostFormPath(typed)) {
            if (!HostFormToDosPath(typed, file)) {
                ErrorBoxNaming(IDMSG_PATH_NOT_FOUND, typed);
                return -1;
            }
        } else if (HasPathPart(typed)) {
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
    return StartConfiguredProgram(PROG_DEFAULT, configRecord.editor, parameters, view->path);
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
