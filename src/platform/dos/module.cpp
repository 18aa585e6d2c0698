// The program's own file as a DOS path.
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "dos/dos.h"
#include "dos/dos_host.h"

APIRET DosQueryModuleName(HMODULE hmod, ULONG cbName, PCHAR pch) {
    if (hmod != NULLHANDLE || !pch) return ERROR_INVALID_PARAMETER;
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return ERROR_PATH_NOT_FOUND;
    self[n] = '\0';
    char dosPath[CCHMAXPATH + 1];
    if (!DosHostFromHostPath(self, dosPath, sizeof dosPath)) return ERROR_PATH_NOT_FOUND;
    if (std::strlen(dosPath) + 1 > cbName) return ERROR_BUFFER_OVERFLOW;
    std::strcpy(pch, dosPath);
    return NO_ERROR;
}
