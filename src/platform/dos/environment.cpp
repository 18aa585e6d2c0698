// The process environment the layer hands on: the session bus address set
// only for ourselves, and the environment of the programs we start.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "dos/dos_host.h"

extern char** environ;

namespace {

constexpr const char* BUS_VARIABLE = "DBUS_SESSION_BUS_ADDRESS";

std::mutex g_lock;
bool g_busSetByUs = false;

}  // namespace

void DosHostQuietSessionBus() {
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_busSetByUs) return;
    const char* given = std::getenv(BUS_VARIABLE);
    if (given && *given) return;
    std::string dir;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        dir = runtime;
    else
        dir = "/run/user/" + std::to_string(static_cast<unsigned long>(getuid()));
    const std::string socket = dir + "/bus";
    struct stat st;
    // A bus listens there: the bus library finds it itself.
    if (stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return;
    // The address syntax escapes every byte outside a small set.
    std::string address = "unix:path=";
    for (unsigned char c : socket) {
        if (std::isalnum(c) || std::strchr("-_/.\\", c)) {
            address += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02x", c);
            address += hex;
        }
    }
    if (setenv(BUS_VARIABLE, address.c_str(), 1) == 0) g_busSetByUs = true;
}

std::vector<std::string> DosHostEnvironmentForPrograms() {
    std::lock_guard<std::mutex> lock(g_lock);
    std::vector<std::string> env;
    const size_t nameLength = std::strlen(BUS_VARIABLE);
    for (char** e = environ; e && *e; ++e) {
        if (g_busSetByUs && std::strncmp(*e, BUS_VARIABLE, nameLength) == 0 && (*e)[nameLength] == '=')
            continue;
        env.emplace_back(*e);
    }
    return env;
}
