// The user profile: PrfQueryProfileData, PrfWriteProfileData and their
// string and size forms.
//
// The profile is a text file, one section per application and one line per
// key, the data as hexadecimal bytes, so a user can read and diff it:
//
//   [The Panthel]
//   The Panthel=hex:01,00,00,00,...,
//     00,00,...
//
// Names are written as they are; a byte that would break the layout (a line
// break, "]" in an application name, "=" in a key, a backslash, a leading
// blank) is written as \xNN. Long data continues on lines that begin with two
// blanks. The file is written whole to a temporary file that is then renamed
// over the old one, so a crash mid-write leaves the old profile intact. A
// damaged line is skipped.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

#include "dos/dos_host.h"
#include "profile/prf.h"
#include "profile/prf_host.h"

namespace {

using Section = std::map<std::string, std::string>;
using Profile = std::map<std::string, Section>;

struct ProfileState {
    std::mutex lock;
    Profile data;
    std::string path;          // file the data was read from
    struct timespec mtime {};  // of that file, to notice changes from outside
    off_t size = -1;
    ino_t ino = 0;
    bool loaded = false;
};

ProfileState& State() {
    // Never destroyed: threads left running at exit may still call in.
    static ProfileState* s = new ProfileState;
    return *s;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Escape(const std::string& s, char special) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == '\\' || c == static_cast<unsigned char>(special) || c == 0x7f ||
            (i == 0 && (c == ' ' || c == '['))) {
            char buf[5];
            snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (i + 3 >= s.size() || s[i + 1] != 'x') return false;
        int h = HexValue(s[i + 2]);
        int l = HexValue(s[i + 3]);
        if (h < 0 || l < 0) return false;
        out += static_cast<char>(h * 16 + l);
        i += 3;
    }
    return true;
}

// Hex bytes "01,ff,..." appended to `out`; false on anything else.
bool ParseHex(std::string_view s, std::string& out) {
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == ',' || c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (i + 1 >= s.size()) return false;
        int h = HexValue(s[i]);
        int l = HexValue(s[i + 1]);
        if (h < 0 || l < 0) return false;
        out += static_cast<char>(h * 16 + l);
        i += 2;
    }
    return true;
}

Profile Parse(const std::string& text) {
    Profile p;
    std::string app;
    bool haveApp = false;
    // The item being read (its data may continue on following lines).
    std::string key;
    std::string data;
    bool open = false;
    bool damaged = false;
    auto finish = [&] {
        if (open && !damaged && haveApp) p[app][key] = data;
        open = false;
        damaged = false;
    };
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() >= 2 && line[0] == ' ' && line[1] == ' ') {
            if (open && !damaged && !ParseHex(std::string_view(line).substr(2), data)) damaged = true;
            continue;
        }
        finish();
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            size_t close = line.rfind(']');
            std::string name;
            if (close == std::string::npos || !Unescape(std::string_view(line).substr(1, close - 1), name)) {
                haveApp = false;  // a damaged heading: its items are skipped
                continue;
            }
            app = name;
            haveApp = true;
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (!Unescape(std::string_view(line).substr(0, eq), key)) continue;
        std::string_view value = std::string_view(line).substr(eq + 1);
        if (value.substr(0, 4) != "hex:") continue;
        data.clear();
        open = true;
        damaged = !ParseHex(value.substr(4), data);
    }
    finish();
    return p;
}

std::string Format(const Profile& p) {
    std::string out;
    constexpr size_t kPerLine = 32;
    for (const auto& [app, section] : p) {
        if (section.empty()) continue;
        out += "[" + Escape(app, ']') + "]\n";
        for (const auto& [key, data] : section) {
            out += Escape(key, '=') + "=hex:";
            for (size_t i = 0; i < data.size(); ++i) {
                if (i && i % kPerLine == 0) out += "\n  ";
                char buf[4];
                snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(data[i]));
                out += buf;
                if (i + 1 < data.size()) out += ',';
            }
            out += '\n';
        }
        out += '\n';
    }
    return out;
}

void RemoveStaleTemporaries(const std::string& path);

// Loads the file again when it is another one, or changed since it was read.
void Refresh(ProfileState& s) {
    std::string path = PrfHostProfilePath();
    struct stat st;
    bool exists = stat(path.c_str(), &st) == 0;
    if (s.loaded && path == s.path) {
        if (!exists && s.size < 0) return;
        if (exists && s.size == st.st_size && s.ino == st.st_ino && s.mtime.tv_sec == st.st_mtim.tv_sec &&
            s.mtime.tv_nsec == st.st_mtim.tv_nsec)
            return;
    }
    // A profile taken up for the first time: what killed writers left
    // beside it goes.
    if (!s.loaded || path != s.path) RemoveStaleTemporaries(path);
    s.loaded = true;
    s.path = path;
    s.data.clear();
    s.size = -1;
    // Only a regular file is read: a FIFO put in its place would hold the
    // program at start.
    if (!exists || !S_ISREG(st.st_mode)) return;
    std::ifstream f(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    s.data = Parse(text);
    s.size = st.st_size;
    s.ino = st.st_ino;
    s.mtime = st.st_mtim;
}

void MakeParents(const std::string& path) {
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] == '/') {
            std::string dir = path.substr(0, i);
            mkdir(dir.c_str(), 0700);
        }
    }
}

// The prefix of the temporaries the profile is written through.
std::string TemporaryPrefix(const std::string& path) {
    return path.substr(path.rfind('/') + 1) + ".tmp";
}

// Removes what writers of the profile that were killed left beside it:
// temporaries of the current form, and those of the earlier form, the
// profile's name, ".tmp" and the writer's process id, whose process is gone.
void RemoveStaleTemporaries(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    const std::string prefix = TemporaryPrefix(path);
    DosHostRemoveStaleTemporaries(dir, prefix.c_str());
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        const char* tail = e->d_name;
        if (std::strncmp(tail, prefix.c_str(), prefix.size()) != 0) continue;
        tail += prefix.size();
        if (!*tail || std::strspn(tail, "0123456789") != std::strlen(tail) || std::strlen(tail) > 9) continue;
        if (kill(static_cast<pid_t>(std::atol(tail)), 0) != 0 && errno == ESRCH)
            unlinkat(dirfd(d), e->d_name, 0);
    }
    closedir(d);
}

// Writes the whole profile beside the file and renames it over the old one.
bool Save(ProfileState& s, const Profile& p) {
    std::string text = Format(p);
    MakeParents(s.path);
    RemoveStaleTemporaries(s.path);
    std::string tmp = DosHostTemporaryBeside(s.path, TemporaryPrefix(s.path).c_str());
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t off = 0;
    bool ok = true;
    while (off < text.size()) {
        ssize_t n = write(fd, text.data() + off, text.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        off += static_cast<size_t>(n);
    }
    if (ok && fsync(fd) != 0) ok = false;
    if (close(fd) != 0) ok = false;
    if (ok && rename(tmp.c_str(), s.path.c_str()) != 0) ok = false;
    if (!ok) {
        unlink(tmp.c_str());
        return false;
    }
    s.data = p;
    struct stat st;
    if (stat(s.path.c_str(), &st) == 0) {
        s.size = st.st_size;
        s.ino = st.st_ino;
        s.mtime = st.st_mtim;
    }
    return true;
}

bool Readable(HINI hini) {
    return hini == HINI_USERPROFILE || hini == HINI_PROFILE;
}

// Looks an item up in the user profile; copies it into `out`.
bool Find(HINI hini, PCSZ app, PCSZ key, std::string& out) {
    if (!Readable(hini) || !app || !key) return false;
    ProfileState& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    Refresh(s);
    auto a = s.data.find(app);
    if (a == s.data.end()) return false;
    auto k = a->second.find(key);
    if (k == a->second.end()) return false;
    out = k->second;
    return true;
}

bool FindItem(HINI hini, PCSZ app, PCSZ key, std::string& out) {
    if (Find(hini, app, key, out)) return true;
    if (hini == HINI_SYSTEMPROFILE || Readable(hini)) return PrfHostNationalItem(app, key, out);
    return false;
}

}  // namespace

std::string PrfHostProfilePath() {
    if (const char* p = getenv("PANTHEL_PROFILE"); p && *p) return p;
    const char* xdg = getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + "/.config";
    }
    return base + "/panthel/user.ini";
}

BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferLength) {
    if (!pulBufferLength) return FALSE;
    std::string data;
    if (!FindItem(hini, pszApp, pszKey, data)) {
        *pulBufferLength = 0;
        return FALSE;
    }
    if (!pBuffer) {
        *pulBufferLength = static_cast<ULONG>(data.size());
        return TRUE;
    }
    ULONG n = *pulBufferLength < data.size() ? *pulBufferLength : static_cast<ULONG>(data.size());
    memcpy(pBuffer, data.data(), n);
    *pulBufferLength = n;
    return TRUE;
}

BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen) {
    if (!pulReqLen) return FALSE;
    std::string data;
    if (!FindItem(hini, pszApp, pszKey, data)) {
        *pulReqLen = 0;
        return FALSE;
    }
    *pulReqLen = static_cast<ULONG>(data.size());
    return TRUE;
}

BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG cbDataLen) {
    if (!Readable(hini) || !pszApp || !*pszApp) return FALSE;
    if (pData == nullptr && cbDataLen && pszKey) return FALSE;
    ProfileState& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    Refresh(s);
    Profile p = s.data;
    if (!pszKey) {
        p.erase(pszApp);
    } else if (!pData) {
        auto a = p.find(pszApp);
        if (a != p.end()) {
            a->second.erase(pszKey);
            if (a->second.empty()) p.erase(a);
        }
    } else {
        p[pszApp][pszKey] = std::string(static_cast<const char*>(pData), cbDataLen);
    }
    return Save(s, p) ? TRUE : FALSE;
}

ULONG PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer,
                            ULONG cbBufferMax) {
    if (!pBuffer || cbBufferMax == 0) return 0;
    std::string data;
    if (!FindItem(hini, pszApp, pszKey, data)) data = pszDefault ? pszDefault : "";
    size_t nul = data.find('\0');
    if (nul != std::string::npos) data.resize(nul);
    size_t n = data.size() < cbBufferMax - 1 ? data.size() : cbBufferMax - 1;
    auto* out = static_cast<char*>(pBuffer);
    memcpy(out, data.data(), n);
    out[n] = 0;
    return static_cast<ULONG>(n + 1);
}

BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData) {
    if (!pszData) return PrfWriteProfileData(hini, pszApp, pszKey, nullptr, 0);
    return PrfWriteProfileData(hini, pszApp, pszKey, pszData, static_cast<ULONG>(strlen(pszData) + 1));
}

LONG PrfQueryProfileInt(HINI hini, PCSZ pszApp, PCSZ pszKey, LONG sDefault) {
    char buf[32];
    std::string data;
    if (!FindItem(hini, pszApp, pszKey, data)) return sDefault;
    PrfQueryProfileString(hini, pszApp, pszKey, "", buf, sizeof buf);
    char* end = nullptr;
    long v = strtol(buf, &end, 10);
    return end == buf ? sDefault : static_cast<LONG>(v);
}
