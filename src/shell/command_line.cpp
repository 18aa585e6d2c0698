// The command line, the drive probe and the linking of the pane records.
#include <cstring>

#include "records/records.h"
#include "dos/dos.h"
#include "shell/shell.h"

namespace {

char ToUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Option F: the start directory of the left pane.
void StartDirectoryOption(const char* path) {
    size_t n = std::strlen(path);
    if (n > DIRVIEW_PATH_BYTES - 1) n = DIRVIEW_PATH_BYTES - 1;
    std::memcpy(leftView->path, path, n);
    leftView->path[n] = '\0';
    COUNTRYCODE country = {0, 0};
    DosMapCase(static_cast<ULONG>(n), &country, leftView->path);
    DosSetCurrentDir(leftView->path);
    char letter = leftView->path[0];
    if (n >= 2 && leftView->path[1] == ':' && letter >= 'A' && letter <= 'Z')
        DosSetDefaultDisk(static_cast<ULONG>(letter - 'A' + 1));
}

// Option X: the drives to leave alone.
void ExcludeDrivesOption(const char* letters) {
    for (const char* p = letters; *p; ++p) {
        char c = ToUpper(*p);
        if (c >= 'A' && c <= 'Z') driveTable[c - 'A'] = DRIVE_EXCLUDED;
    }
}

}  // namespace

void ReadCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (argument[0] != '/' && argument[0] != '-') continue;
        char option = ToUpper(argument[1]);
        const char* rest = argument[1] ? argument + 2 : argument + 1;
        if (option == 'F') {
            // "/F path": the path is the next argument, which is then seen
            // again as an ordinary argument.
            const char* path = *rest ? rest : (i + 1 < argc ? argv[i + 1] : nullptr);
            if (path) StartDirectoryOption(path);
        } else if (option == 'X') {
            // "/X letters": the next argument is taken up by the option.
            if (*rest) {
                ExcludeDrivesOption(rest);
            } else if (i + 1 < argc) {
                ExcludeDrivesOption(argv[++i]);
            }
        }
    }
}

void ProbeDrives() {
    ULONG remembered = 0, logical = 0;
    DosQueryCurrentDisk(&remembered, &logical);
    for (ULONG drive = 0; drive < DRIVE_COUNT; ++drive) {
        if (driveTable[drive] == DRIVE_EXCLUDED) continue;
        driveTable[drive] = DRIVE_MISSING;
        if (DosSetDefaultDisk(drive + 1) == NO_ERROR) driveTable[drive] = DRIVE_PRESENT;
    }
    DosSetDefaultDisk(remembered);
}

void LinkPaneRecords() {
    leftView->pane = &leftPane;
    rightView->pane = &rightPane;
    leftPane.dirview = leftView;
    rightPane.dirview = rightView;
    leftPane.paneId = LEFT_PANE_ID;
    rightPane.paneId = RIGHT_PANE_ID;
    leftPane.otherPane = &rightPane;
    rightPane.otherPane = &leftPane;
}
