// The launching subsystem's view of the operation request: the name last
// typed into a name dialog and the typed-source flag.
#include <cstring>

#include "launch/launch_internal.h"

namespace launch_internal {

namespace {

char sourceText[261];
ULONG typedSource;

}  // namespace

char* RequestSourceText() {
    return sourceText;
}

ULONG* RequestTypedSource() {
    return &typedSource;
}

void CopyText(char* destination, PCSZ source, ULONG size) {
    if (size == 0) return;
    const size_t length = source ? strnlen(source, size - 1) : 0;
    std::memmove(destination, source ? source : "", length);
    destination[length] = 0;
}

}  // namespace launch_internal
