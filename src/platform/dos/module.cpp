// Program files: the program's own file as a DOS path, and whether a file is a program.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

APIRET DosQueryAppType(PCSZ pszName, PULONG pFlags) {
    if (!pszName || !pFlags) return ERROR_INVALID_PARAMETER;
    std::string host;
    if (!DosHostToHostPath(pszName, host)) return ERROR_PATH_NOT_FOUND;
    struct stat st;
    if (stat(host.c_str(), &st) != 0)
        return errno == ENOENT ? ERROR_FILE_NOT_FOUND : DosHostErrorFromErrno(errno);
    if (S_ISDIR(st.st_mode)) return ERROR_ACCESS_DENIED;
    if (!S_ISREG(st.st_mode) || access(host.c_str(), X_OK) != 0) return ERROR_BAD_EXE_FORMAT;
    *pFlags = FAPPTYP_NOTSPEC;
    return NO_ERROR;
}
