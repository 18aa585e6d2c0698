// Looking for a file along a search path (DosSearchPath).
//
// The host's PATH holds host directories separated by colons; each is
// tried through the drive that contains it (directories on no drive are
// skipped), and the answer is a DOS path. A list given directly holds DOS
// directories separated by semicolons.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_host.h"
#include "dos/dos_internal.h"

namespace {

using namespace dos_internal;

// The file `name` in DOS directory `dir`, when it exists and is not a
// directory; its full DOS path in `found`.
bool TryIn(const std::string& dir, const char* name, std::string& found) {
    std::string p = dir;
    if (!p.empty() && p.back() != '\\' && p.back() != ':') p += '\\';
    p += name;
    ResolvedPath r;
    if (ResolveDosPath(p.c_str(), r) != NO_ERROR || !r.exists()) return false;
    struct stat st;
    if (stat(r.host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    found = r.DosPath();
    return true;
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos <= s.size()) {
        size_t end = s.find(sep, pos);
        if (end == std::string::npos) end = s.size();
        if (end > pos) out.push_back(s.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

}  // namespace

APIRET DosSearchPath(ULONG flag, PCSZ pszPathOrName, PCSZ pszFilename, PBYTE pBuf, ULONG cbBuf) {
    EnsureStarted();
    if (!pszFilename || !*pszFilename || !pBuf) return ERROR_INVALID_PARAMETER;
    std::string found;
    bool ok = false;
    if (strpbrk(pszFilename, "\\/:")) {
        // A name with a path part is looked at where it says.
        std::string dir;
        std::string name;
        SplitDosPath(pszFilename, dir, name);
        ok = TryIn(dir, name.c_str(), found);
    } else {
        if (flag & SEARCH_CUR_DIRECTORY) ok = TryIn("", pszFilename, found);
        if (!ok && pszPathOrName) {
            // A bare word that names an environment variable is taken as
            // one even without SEARCH_ENVIRONMENT: callers look for "CMD.EXE"
            // along "PATH" that way.
            bool env = (flag & SEARCH_ENVIRONMENT) ||
                       (!strpbrk(pszPathOrName, "\\/:;.") && *pszPathOrName && getenv(pszPathOrName));
            if (env) {
                const char* value = getenv(pszPathOrName);
                for (const std::string& host : Split(value ? value : "", ':')) {
                    char dos[CCHMAXPATH + 1];
                    if (!DosHostFromHostPath(host, dos, sizeof dos)) continue;
                    if ((ok = TryIn(dos, pszFilename, found))) break;
                }
            } else {
                for (const std::string& dir : Split(pszPathOrName, ';')) {
                    if ((ok = TryIn(dir, pszFilename, found))) break;
                }
            }
        }
    }
    if (!ok) return ERROR_FILE_NOT_FOUND;
    if (found.size() + 1 > cbBuf) return ERROR_BUFFER_OVERFLOW;
    memcpy(pBuf, found.c_str(), found.size() + 1);
    return NO_ERROR;
}
