#include "shell/shell.h"

#include <cstdio>

// Start-up and shutdown are filled in by the shell's own work; until then the
// program only says what it is.
int ShellMain(int, char**) {
    std::puts("The Panthel");
    return 0;
}
