// Path and name operations on fixed caller buffers.
#include "pathutil/pathutil.h"

#include <array>
#include <cstring>

#include "dos/dos.h"

namespace {

constexpr std::array<UCHAR, 256> DefaultCollatingTable() {
    std::array<UCHAR, 256> table{};
    for (int i = 0; i < 256; ++i) table[i] = static_cast<UCHAR>(i);
    for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<UCHAR>(c - 'a' + 'A');
    return table;
}

// A backslash, or the colon of a drive prefix. A colon anywhere else is a
// character of a name: the host allows it, and "C:\\A:B" names A:B.
bool IsSeparatorAt(const char* path, size_t pos) {
    return path[pos] == '\\' || (pos == 1 && path[1] == ':');
}

bool HasDrivePrefix(const char* path) {
    return path[0] != '\0' && path[1] == ':';
}

// Copies the source into a buffer of cb bytes, cut to fit.
void CopyCut(char* destination, const char* source, size_t cb) {
    size_t n = std::strlen(source);
    if (n > cb - 1) n = cb - 1;
    std::memmove(destination, source, n);
    destination[n] = '\0';
}

// Removes count bytes at p (the rest of the string moves up).
void CutOut(char* p, size_t count) {
    std::memmove(p, p + count, std::strlen(p + count) + 1);
}

// A ".." component begins at p when it is followed by a backslash or the
// end. Names that merely begin with dots (".profile", "...") are names.
bool IsDotDotComponent(const char* p) {
    return p[0] == '.' && p[1] == '.' && (p[2] == '\\' || p[2] == '\0');
}

// The current directory of a drive (0 = A), without drive and leading
// backslash, into cb bytes. False when it cannot be read.
bool QueryCurrentDir(int driveIndex, char* buffer, ULONG cb) {
    if (driveIndex < 0 || driveIndex >= 26) return false;
    ULONG length = cb;
    return DosQueryCurrentDir(static_cast<ULONG>(driveIndex) + 1, reinterpret_cast<PBYTE>(buffer), &length) ==
           NO_ERROR;
}

}  // namespace

UCHAR collatingTable[256] = {};

namespace {
// The table starts as the platform's default, before the configuration
// loader asks the platform for it.
struct CollatingTableInit {
    CollatingTableInit() {
        constexpr auto table = DefaultCollatingTable();
        std::memcpy(collatingTable, table.data(), table.size());
    }
} collatingTableInit;
}  // namespace

char* PathCutToDir(char* path) {
    size_t length = std::strlen(path);
    size_t pos = length;
    // The last colon or backslash, or the first byte when there is none.
    while (pos > 0) {
        --pos;
        if (IsSeparatorAt(path, pos)) break;
    }
    if (pos == 1 && path[pos] == ':') {
        ++pos;  // the drive prefix stays
    } else if (pos == 0 && path[0] == '\\') {
        ++pos;  // the root backslash stays
    } else if (pos > 0 && path[pos] == '\\' && path[pos - 1] == ':') {
        ++pos;  // the root of a drive stays
    }
    path[pos] = '\0';
    return path + pos;
}

char* PathDirOf(char* destination, const char* source) {
    CopyCut(destination, source, PATH_BUFFER_BYTES);
    return PathCutToDir(destination);
}

char* PathNameOf(char* destination, const char* source, ULONG size) {
    if (size == 0) return destination;
    const char* name = source;
    for (size_t pos = 0; source[pos]; ++pos)
        if (IsSeparatorAt(source, pos)) name = source + pos + 1;
    size_t n = std::strlen(name);
    if (n > size - 1) n = size - 1;
    std::memmove(destination, name, n);
    std::memset(destination + n, 0, size - n);
    return destination;
}

int HasWildcard(const char* text) {
    return std::strpbrk(text, "*?") != nullptr;
}
int HasPathPart(const char* text) {
    return std::strchr(text, '\\') != nullptr || HasDrivePrefix(text);
}
int IsHostFormPath(const char* text) {
    return text[0] == '/' || (text[0] == '~' && (text[1] == '/' || text[1] == '\0'));
}

int HostFormToDosPath(const char* text, char* dosPath) {
    return PlatformDosPathOfHostPath(text, dosPath, PATH_BUFFER_BYTES) == NO_ERROR;
}

int HasDot(const char* text) {
    return std::strchr(text, '.') != nullptr;
}

int PathIsRooted(const char* path) {
    if (path[0] == '\\') return 1;
    return path[0] != '\0' && path[1] == ':' && path[2] == '\\';
}

int PathIsBareName(const char* text) {
    return std::strchr(text, '\\') == nullptr;
}

void PathStripDrive(char* path) {
    if (HasDrivePrefix(path)) CutOut(path, 2);
}

int PathDriveIndex(const char* path) {
    if (HasDrivePrefix(path)) {
        int c = static_cast<UCHAR>(path[0]);
        return c < 'a' ? c - 'A' : c - 'a';
    }
    ULONG disk = 0, logical = 0;
    DosQueryCurrentDisk(&disk, &logical);
    return static_cast<int>(disk) - 1;
}

void PathNormalise(char* path) {
    char* rest = HasDrivePrefix(path) ? path + 2 : path;  // the drive prefix is never changed
    char* start = rest;
    char* pos = rest;
    while (*pos) {
        bool componentStart = pos == rest || pos[-1] == '\\';
        if (componentStart && pos[0] == '.' && pos[1] == '\\') {
            CutOut(pos, 2);  // ".\" goes, wherever it stands
            continue;
        }
        if (componentStart && IsDotDotComponent(pos)) {
            if (pos == start) {
                // A leading run of ".." stays whole for a join to resolve.
                pos += pos[2] == '\\' ? 3 : 2;
                start = pos;
                continue;
            }
            char* separator = pos - 1;  // the backslash before ".."
            char* end = pos + 2;        // just past ".."
            if (separator == rest) {
                // ".." right after the root: nothing above the root to remove.
                CutOut(pos, *end == '\\' ? 3 : 2);
                continue;
            }
            char* previous = separator;
            while (previous > rest && previous[-1] != '\\') --previous;
            if (previous > rest) {
                // "X\A\..\B" -> "X\B": from the backslash before A to the end of "..".
                char* cut = previous - 1;
                // "\A\.." names the root: its backslash stays.
                if (cut == rest && *end == '\0') cut = previous;
                CutOut(cut, static_cast<size_t>(end - cut));
                pos = cut;
            } else if (previous[0] == '\\') {
                CutOut(previous, static_cast<size_t>(end - previous));
                pos = previous;
            } else {
                // The first component of a relative path: its backslash goes
                // too, so the path stays relative ("A\..\B" -> "B").
                if (*end == '\\') ++end;
                CutOut(rest, static_cast<size_t>(end - rest));
                pos = rest;
            }
            continue;
        }
        ++pos;
    }
}

int PathJoin(char* base, char* relative) {
    PathNormalise(relative);
    PathNormalise(base);
    if (PathIsRooted(relative)) {
        if (std::strlen(relative) >= PATH_BUFFER_BYTES) return -1;
        std::memmove(base, relative, std::strlen(relative) + 1);
        return 0;
    }
    char work[PATH_BUFFER_BYTES];
    CopyCut(work, base, sizeof work);
    const char* p = HasDrivePrefix(relative) ? relative + 2 : relative;
    while (*p) {
        const char* end = std::strchr(p, '\\');
        size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (length == 1 && p[0] == '.') {
            // "." names the place itself
        } else if (length == 2 && p[0] == '.' && p[1] == '.') {
            PathCutToDir(work);
        } else if (length > 0) {
            size_t used = std::strlen(work);
            bool needSeparator = used > 0 && work[used - 1] != '\\';
            if (used + (needSeparator ? 1 : 0) + length >= sizeof work) return -1;
            if (needSeparator) work[used++] = '\\';
            std::memcpy(work + used, p, length);
            work[used + length] = '\0';
        }
        p += length;
        if (*p == '\\') ++p;
    }
    std::memcpy(base, work, std::strlen(work) + 1);
    return 0;
}

int PathMakeFull(char* destination, char* path) {
    PathNormalise(path);
    if (PathIsRooted(path)) {
        if (std::strlen(path) >= PATH_BUFFER_BYTES) return -1;
        std::memmove(destination, path, std::strlen(path) + 1);
        return 1;
    }
    int drive = PathDriveIndex(path);
    if (drive < 0 || drive >= 26) return -1;
    destination[0] = static_cast<char>('A' + drive);
    destination[1] = ':';
    destination[2] = '\\';
    destination[3] = '\0';
    if (!QueryCurrentDir(drive, destination + 3, CURRENT_DIR_BYTES)) return -1;
    if (PathJoin(destination, path) != 0) return -1;
    return 0;
}

int PathSameLocation(const char* pathA, const char* pathB) {
    // A path longer than the buffers cannot be compared whole; comparing
    // its start would take two different places for one.
    if (std::strlen(pathA) >= PATH_BUFFER_BYTES || std::strlen(pathB) >= PATH_BUFFER_BYTES) return -1;
    int drive = PathDriveIndex(pathA);
    if (drive != PathDriveIndex(pathB)) return 0;
    char a[PATH_BUFFER_BYTES], b[PATH_BUFFER_BYTES];
    CopyCut(a, pathA, sizeof a);
    CopyCut(b, pathB, sizeof b);
    PathStripDrive(a);
    PathStripDrive(b);
    if ((PathIsRooted(a) && PathIsRooted(b)) || (PathIsBareName(a) && PathIsBareName(b)))
        return CollateCompare(a, b) == 0 ? 1 : 0;

    char fullA[PATH_BUFFER_BYTES], fullB[PATH_BUFFER_BYTES];
    fullA[0] = '\\';
    if (!QueryCurrentDir(drive, fullA + 1, CURRENT_DIR_BYTES)) return -1;
    std::memcpy(fullB, fullA, sizeof fullB);
    if (PathJoin(fullA, a) != 0 || PathJoin(fullB, b) != 0) return 0;
    PathStripDrive(fullA);
    PathStripDrive(fullB);
    return CollateCompare(fullA, fullB) == 0 ? 1 : 0;
}

int CollateCompare(const char* nameA, const char* nameB) {
    if (!nameA) return -1;
    if (!nameB) return 1;
    const UCHAR* a = reinterpret_cast<const UCHAR*>(nameA);
    const UCHAR* b = reinterpret_cast<const UCHAR*>(nameB);
    for (; *a && *b; ++a, ++b) {
        int weightA = collatingTable[*a], weightB = collatingTable[*b];
        if (weightA != weightB) return weightA - weightB;
    }
    if (!*a && !*b) return 0;
    return *a ? 1 : -1;
}

int FileExists(const char* fileSpec) {
    constexpr ULONG filesOnly = FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_ARCHIVED;
    FILEFINDBUF3 found;
    HDIR dir = HDIR_CREATE;
    ULONG count = 1;
    APIRET rc = DosFindFirst(fileSpec, &dir, filesOnly, &found, sizeof found, &count, FIL_STANDARD);
    if (dir != HDIR_CREATE) DosFindClose(dir);
    return rc == NO_ERROR ? 1 : 0;
}

void StripQuotes(char* text) {
    char* out = text;
    for (const char* in = text; *in; ++in)
        if (*in != '"') *out++ = *in;
    *out = '\0';
}

void CopyText(char* destination, const char* source, size_t size) {
    if (size == 0) return;
    const size_t length = source ? strnlen(source, size - 1) : 0;
    if (length) std::memmove(destination, source, length);
    destination[length] = 0;
}

ULONG PathAppend(PSZ path, PCSZ name) {
    if (!name || !name[0]) return 0;
    const size_t pathLength = std::strlen(path);
    const size_t nameLength = std::strlen(name);
    if (pathLength + nameLength >= 262) return 0;
    size_t end = pathLength;
    if (end > 0 && path[end - 1] != '\\') path[end++] = '\\';
    std::memcpy(path + end, name, nameLength + 1);
    return 1;
}
