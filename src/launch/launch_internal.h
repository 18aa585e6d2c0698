#pragma once
// Shared inside the launching subsystem.
#include "os2def.h"

namespace launch_internal {

// The operation request's source text (the name last typed into a name
// dialog, 261 bytes) and its typed-source flag.
char* RequestSourceText();
ULONG* RequestTypedSource();

// Copies at most size - 1 bytes of the source and a NUL.
void CopyText(char* destination, PCSZ source, ULONG size);

}  // namespace launch_internal
