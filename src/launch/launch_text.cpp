// Text helpers of the launching subsystem.
#include <cstring>

#include "launch/launch_internal.h"

namespace launch_internal {

void CopyText(char* destination, PCSZ source, ULONG size) {
    if (size == 0) return;
    const size_t length = source ? strnlen(source, size - 1) : 0;
    std::memmove(destination, source ? source : "", length);
    destination[length] = 0;
}

}  // namespace launch_internal
