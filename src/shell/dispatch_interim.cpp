// Stand-in for the command dispatcher until it is built: commands reach the
// main client and go nowhere yet.
#include "shell/shell.h"

void DispatchCommand(USHORT, DIRVIEW*) {}
