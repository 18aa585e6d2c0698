// The program's entry point: everything happens in the shell's start-up.
#include "shell/shell.h"

int main(int argc, char** argv) {
    return ShellMain(argc, argv);
}
