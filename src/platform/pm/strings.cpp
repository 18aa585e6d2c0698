// String and message resources: texts registered as RT_STRING and RT_MESSAGE.
#include <cstring>

#include "pm/pm.h"
#include "pm/resource.h"

namespace {

LONG LoadTextResource(ULONG type, ULONG id, LONG cchBufferMax, PSZ pchBuffer) {
    if (pchBuffer == nullptr || cchBufferMax <= 0) return 0;
    const char* text = static_cast<const char*>(PlatformFindResource(type, id));
    if (text == nullptr) {
        pchBuffer[0] = '\0';
        return 0;
    }
    size_t n = std::strlen(text);
    if (n > static_cast<size_t>(cchBufferMax - 1)) n = static_cast<size_t>(cchBufferMax - 1);
    std::memcpy(pchBuffer, text, n);
    pchBuffer[n] = '\0';
    return static_cast<LONG>(n);
}

}  // namespace

LONG WinLoadString(HAB, HMODULE, ULONG id, LONG cchBufferMax, PSZ pchBuffer) {
    return LoadTextResource(RT_STRING, id, cchBufferMax, pchBuffer);
}

LONG WinLoadMessage(HAB, HMODULE, ULONG id, LONG cchBufferMax, PSZ pchBuffer) {
    return LoadTextResource(RT_MESSAGE, id, cchBufferMax, pchBuffer);
}
