// WinStartApp on the host: a detached process, never a shell.
#include <atomic>
#include <iterator>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "dos/dos_host.h"
#include "session/session.h"
#include "session/session_args.h"

namespace {

bool IsTextMode(ULONG progc) {
    switch (progc) {
        case PROG_DEFAULT:
        case PROG_FULLSCREEN:
        case PROG_WINDOWABLEVIO:
        case PROG_VDM:
        case PROG_WINDOWEDVDM: return true;
        default: return false;
    }
}

}  // namespace

HAPP WinStartApp(HWND, const PROGDETAILS* pDetails, PCSZ pszParams, PVOID, ULONG) {
    if (!pDetails || !pDetails->pszExecutable || !*pDetails->pszExecutable) return NULLHANDLE;

    std::string program;
    if (!DosHostToHostPath(pDetails->pszExecutable, program)) return NULLHANDLE;

    std::string dir;
    if (pDetails->pszStartupDir && *pDetails->pszStartupDir) {
        if (!DosHostToHostPath(pDetails->pszStartupDir, dir)) dir.clear();
    }
    if (dir.empty()) dir = DosHostCurrentDirectory();

    std::vector<std::string> args{program};
    for (PCSZ text : {static_cast<PCSZ>(pDetails->pszParameters), pszParams}) {
        if (!text) continue;
        for (auto& a : session::SplitDosCommandLine(text)) args.push_back(session::HostArgument(a));
    }

    // A text-mode program runs inside a terminal emulator; the program file
    // itself must still be executable, or nothing starts.
    if (!session::IsExecutableFile(program)) return NULLHANDLE;
    std::vector<std::string> argv = args;
    if (IsTextMode(pDetails->progt.progc)) {
        std::string terminal = session::FindTerminal();
        if (!terminal.empty()) {
            // Never a lone command word behind -e: a terminal whose exec of
            // a lone word fails runs that word through a shell, and a file
            // name is no command line. The exec helper takes the program and
            // each argument as words of their own and only executes them.
            argv = {terminal, "-e"};
            argv.insert(argv.end(), std::begin(session::EXEC_HELPER), std::end(session::EXEC_HELPER));
            argv.insert(argv.end(), args.begin(), args.end());
        }
    }
    if (session::SpawnDetached(argv, dir) <= 0) return NULLHANDLE;
    static std::atomic<HAPP> next{0x100};
    return next++;
}

BOOL WinOpenDocument(PCSZ pszDocument) {
    if (!pszDocument || !*pszDocument) return FALSE;
    std::string file;
    if (!DosHostToHostPath(pszDocument, file)) return FALSE;
    return BackendOpenDocument(file) ? TRUE : FALSE;
}
