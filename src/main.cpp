// The program's entry point: everything happens in the shell's start-up.
// As on the desktop the program was written for, its first argument is the
// full DOS path of its own file (the program directory is derived from it).
#include "dos/dos.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
    static char self[CCHMAXPATH + 1];
    if (argc > 0 && DosQueryModuleName(NULLHANDLE, sizeof self, self) == NO_ERROR) argv[0] = self;
    return ShellMain(argc, argv);
}
