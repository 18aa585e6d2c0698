#pragma once
// Internal to the sessions service: the DOS command-line rules and the host
// side of starting a program.
#include <string>
#include <string_view>
#include <vector>

namespace session {

// Splits a parameter string as a DOS command line is split: blanks (spaces
// and tabs) separate arguments, double quotes group (they may start or end in
// the middle of an argument and are removed), "" is an empty argument. No
// other character is special: nothing is expanded or interpreted.
std::vector<std::string> SplitDosCommandLine(std::string_view text);

// An argument that is a full DOS path on a mapped drive ("C:\WORK\A.TXT") is
// replaced by its host path; every other argument is left as it is.
std::string HostArgument(const std::string& arg);

// A regular file the host will execute.
bool IsExecutableFile(const std::string& path);

// The terminal emulator that text-mode sessions run in: PANTHEL_TERMINAL,
// else x-terminal-emulator, else xterm, each looked up on PATH. Empty when
// none is found.
std::string FindTerminal();

// The exec helper a terminal is started on: followed by the program and its
// arguments, it executes the program with exactly those words. Its script
// is a constant; the words behind it are never read as shell text (the
// program's path, always absolute, arrives as $0, the arguments as "$@").
inline constexpr const char* EXEC_HELPER[] = {"/bin/sh", "-c", "exec \"$0\" \"$@\""};

// Starts argv[0] with the arguments argv[1..] detached, in its own session and
// process group, in the host directory `dir`. Answers the process id, or 0
// when the program could not be executed.
long SpawnDetached(const std::vector<std::string>& argv, const std::string& dir);

}  // namespace session
