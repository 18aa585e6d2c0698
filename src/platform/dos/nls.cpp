// National language support and the hard-error switch: DosMapCase,
// DosQueryCollate, DosQueryCp, DosError.
//
// Names are bytes (UTF-8 on today's hosts), so the case map and the
// collating table touch the ASCII letters only: every other byte keeps its
// value and its weight.
#include <atomic>
#include <cstring>

#include "dos/dos.h"
#include "dos/dos_host.h"

namespace {

std::atomic<bool> g_hardErrors{true};

}  // namespace

APIRET DosMapCase(ULONG cb, const COUNTRYCODE* pcc, PCHAR pch) {
    (void)pcc;
    if (!pch && cb) return ERROR_INVALID_PARAMETER;
    for (ULONG i = 0; i < cb; ++i) {
        if (pch[i] >= 'a' && pch[i] <= 'z') pch[i] = static_cast<char>(pch[i] - 32);
    }
    return NO_ERROR;
}

APIRET DosQueryCollate(ULONG cb, const COUNTRYCODE* pcc, PCHAR pch, PULONG pcch) {
    (void)pcc;
    if (!pch && cb) return ERROR_INVALID_PARAMETER;
    ULONG n = cb < 256 ? cb : 256;
    for (ULONG i = 0; i < n; ++i) {
        ULONG w = (i >= 'a' && i <= 'z') ? i - 32 : i;
        pch[i] = static_cast<char>(w);
    }
    if (pcch) *pcch = n;
    return NO_ERROR;
}

APIRET DosQueryCp(ULONG cb, PULONG arCP, PULONG pcCP) {
    if (!arCP || cb < sizeof(ULONG)) return ERROR_BUFFER_OVERFLOW;
    ULONG n = 0;
    arCP[n++] = CP_UTF8;                               // the current code page
    if (cb >= 2 * sizeof(ULONG)) arCP[n++] = CP_UTF8;  // the one prepared
    if (pcCP) *pcCP = n * static_cast<ULONG>(sizeof(ULONG));
    return NO_ERROR;
}

APIRET DosError(ULONG error) {
    g_hardErrors = (error & FERR_ENABLEHARDERR) != 0;
    return NO_ERROR;
}

bool DosHostHardErrorsEnabled() {
    return g_hardErrors;
}
