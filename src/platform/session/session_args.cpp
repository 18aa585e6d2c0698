#include "session/session_args.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "dos/dos_host.h"

namespace session {

std::vector<std::string> SplitDosCommandLine(std::string_view text) {
    std::vector<std::string> args;
    std::string cur;
    bool inArg = false;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inArg = true;  // "" stands for an empty argument
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inArg) args.push_back(cur);
            cur.clear();
            inArg = false;
        } else {
            cur.push_back(c);
            inArg = true;
        }
    }
    if (inArg) args.push_back(cur);
    return args;
}

std::string HostArgument(const std::string& arg) {
    // Only a full path: a letter, a colon and a backslash.
    if (arg.size() < 3 || arg[1] != ':' || arg[2] != '\\') return arg;
    char l = arg[0];
    if (!((l >= 'A' && l <= 'Z') || (l >= 'a' && l <= 'z'))) return arg;
    std::string host;
    if (!DosHostToHostPath(arg.c_str(), host)) return arg;
    return host;
}

bool IsExecutableFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

namespace {

std::string FindOnPath(const std::string& name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
    const char* path = getenv("PATH");
    if (!path) return {};
    std::string_view rest(path);
    while (true) {
        size_t colon = rest.find(':');
        std::string dir(rest.substr(0, colon));
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            if (IsExecutableFile(candidate)) return candidate;
        }
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return {};
}

}  // namespace

std::string FindTerminal() {
    if (const char* t = getenv("PANTHEL_TERMINAL"); t && *t) {
        std::string found = FindOnPath(t);
        if (!found.empty()) return found;
    }
    for (const char* name : {"x-terminal-emulator", "xterm"}) {
        std::string found = FindOnPath(name);
        if (!found.empty()) return found;
    }
    return {};
}

long SpawnDetached(const std::vector<std::string>& argv, const std::string& dir) {
    if (argv.empty() || !IsExecutableFile(argv[0])) return 0;

    std::vector<char*> cargv;
    for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
    cargv.push_back(nullptr);
    // Made before the fork: the child of a threaded process only execs.
    std::vector<std::string> env = DosHostEnvironmentForPrograms();
    std::vector<char*> cenv;
    for (auto& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);

    // The grandchild reports a failed exec through a pipe that closes on a
    // successful one; the middle child ends at once so that the program is
    // never our child and leaves no zombie behind.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return 0;
    pid_t middle = fork();
    if (middle < 0) {
        close(report[0]);
        close(report[1]);
        return 0;
    }
    if (middle == 0) {
        close(report[0]);
        setsid();
        pid_t prog = fork();
        if (prog < 0) _exit(1);
        if (prog > 0) _exit(0);
        // The program's own pid first, then, only if exec fails, the error.
        pid_t self = getpid();
        ssize_t wp = write(report[1], &self, sizeof self);
        (void)wp;
        signal(SIGPIPE, SIG_DFL);
        signal(SIGXFSZ, SIG_DFL);  // the layer ignores it; the program started must not inherit that
        if (!dir.empty() && chdir(dir.c_str()) != 0) {
            int err = errno;
            ssize_t w = write(report[1], &err, sizeof err);
            (void)w;
            _exit(127);
        }
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) {
            dup2(devnull, 0);
            close(devnull);
        }
        execve(cargv[0], cargv.data(), cenv.data());
        int err = errno;
        ssize_t w = write(report[1], &err, sizeof err);
        (void)w;
        _exit(127);
    }
    close(report[1]);
    pid_t prog = 0;
    ssize_t got = read(report[0], &prog, sizeof prog);
    int status;
    waitpid(middle, &status, 0);
    long result = 0;
    if (got == static_cast<ssize_t>(sizeof prog) && prog > 0) {
        // Anything after the pid is the exec's error.
        int err;
        ssize_t more = read(report[0], &err, sizeof err);
        result = more > 0 ? 0 : static_cast<long>(prog);
    }
    close(report[0]);
    return result;
}

}  // namespace session
