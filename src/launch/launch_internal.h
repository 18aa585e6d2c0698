#pragma once
// Shared inside the launching subsystem.
#include "os2def.h"

namespace launch_internal {

// Copies at most size - 1 bytes of the source and a NUL.
void CopyText(char* destination, PCSZ source, ULONG size);

}  // namespace launch_internal
