#pragma once
// Program launching: finding a program file and starting it as a session,
// the Run dialog with its command history, Run DOS, Run OS/2, Edit, the
// program browse dialog and the View and Edit name dialogs.
//
// Every operation that starts something answers 0, or -1 after the failure
// was shown to the user (message 30, "The application was not found...").
// Nothing of a command line or a file name is ever given to a shell: the
// sessions service splits the parameter string itself.
#include "records/records.h"
#include "os2def.h"

// Program extensions, tried in this order for a name without a dot.
inline constexpr PCSZ PROGRAM_EXTENSIONS[] = {".cmd", ".bat", ".com", ".exe", ".pif", ".btm"};

constexpr ULONG PROGRAM_PATH_BYTES = 261;  // what FindProgramFile answers into
constexpr ULONG RUN_COMMAND_CHARS = 127;   // the Run dialog keeps this much of its text
constexpr ULONG NAME_ENTRY_CHARS = 260;    // the name dialogs keep this much of their entry

// Window states of the Run dialog (run style) and its program type.
constexpr ULONG RUN_STYLE_NORMAL = 0;
constexpr ULONG RUN_STYLE_MINIMIZED = 0x0400;  // SWP_MINIMIZE
constexpr ULONG RUN_STYLE_MAXIMIZED = 0x0800;  // SWP_MAXIMIZE

// Chosen in the Run dialog, read by RunCommandLine: the window state
// (RUN_STYLE_*) and the program type (PROG_SEAMLESSVDM when "Seamless
// Windows" was checked, else PROG_DEFAULT).
extern ULONG runStyle;
extern ULONG runProgramType;
// Directory of the last file chosen in the browse dialog; empty at start
// (the dialog then starts in the current directory).
extern char browseDirectory[PROGRAM_PATH_BYTES];

// Finds the program file of a name: a name without a dot is tried with each
// program extension in order (with a path part: the file must exist;
// without: looked for in the current directory, then on PATH); when none
// is found, the name itself is accepted when it resolves in the same way to
// a file (a host program such as "ls" carries no extension). A name with a
// dot and no path part is looked for in the current directory and on PATH;
// one with a dot and a path part is taken as it stands. Answers 0 with the
// program file in `found` (cbFound bytes, at most PROGRAM_PATH_BYTES used),
// or -1 when nothing was found.
LONG FindProgramFile(PCSZ programName, PSZ found, ULONG cbFound);

// Finds the program and starts it: type (PROG_*), parameter string (may be
// null), working directory, window flags (SWP_MINIMIZE, SWP_MAXIMIZE or 0),
// with the main frame as the notify window.
LONG StartProgram(ULONG type, PCSZ program, PCSZ parameters, PCSZ workingDirectory, ULONG windowFlags);
// A data file (not a program) by its full path, handed to the application
// the desktop associates with its type; message 30 when there is none.
LONG OpenDataFile(PCSZ filePath);
// A program file by its path, without parameters, in its own directory.
LONG RunProgramFile(PCSZ programPath, ULONG windowFlags, ULONG type);
// The Run dialog's command (history entry 0), split into program and
// parameters, in the pane's directory. Nothing happens for an empty command.
LONG RunCommandLine(DIRVIEW* view, ULONG style, ULONG programType);
// The configured editor and the command processors are looked for as
// FindProgramFile does, except that a bare name is looked for in the
// program's own directory and then on PATH, never in the current directory
// (a folder the user enters must not supply them).
//
// The configured DOS command line as a windowed DOS session.
LONG RunDos(DIRVIEW* view);
// The OS/2 command processor "CMD.EXE", windowed or full screen.
LONG RunOs2(DIRVIEW* view);
LONG RunOs2FullScreen(DIRVIEW* view);
// The configured editor on a file: with the typed-source flag of the
// operation request set, the request's source text (joined to the pane's
// path unless it has a path part); otherwise the file under the cursor of a
// file list (nothing for a directory or a tree pane). The file's full path
// is passed in double quotes; double quotes typed round a name are dropped
// first, and a name that holds one itself is refused with message 28 ("The
// name specified is invalid."), since it could not reach the editor whole.
LONG EditFile(DIRVIEW* view);
// The standard file dialog with the Browse template, starting at the browse
// directory with "*.exe". Answers 0 with the chosen full path in `result`
// (PROGRAM_PATH_BYTES) and remembers its directory, else -1 with `result`
// untouched.
LONG BrowseProgram(HWND owner, PSZ result);

// ---------------------------------------------------------------------------
// Dialogs

// Run (9400): the history fills the command box, newest first. OK stores
// the run style and program type and puts the command at the top of the
// history (RecordRunCommand), then ends with 1; Cancel ends with 0.
MRESULT EXPENTRY RunDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Shows the Run dialog owned by `owner`; 1 after OK, else 0.
ULONG RunDialog(HWND owner);

// Puts a command at the top of the configuration's run history.
// `selected` is the history entry chosen in the dialog's list (-1 for
// none): when the command is that entry, the entries above it move down
// one place and it takes the top, so nothing is dropped; otherwise every
// entry moves down and the oldest is dropped.
void RecordRunCommand(PCSZ command, LONG selected);

// View by name (800) and Edit by name (1000); the creation parameter is the
// pane's DIRVIEW. The entry starts with the operation request's source
// text; OK stores the entry there and ends with 1 when it is not empty.
MRESULT EXPENTRY NameDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Shows dialog 800 or 1000 for the pane; 1 after OK with a name, else 0.
ULONG NameDialog(HWND owner, ULONG dialogId, DIRVIEW* view);
