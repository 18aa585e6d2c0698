// Wildcard name editing (DosEditName, edit level 1).
//
// The result is built from the source name and the edit string: `?` copies
// one source character (nothing at a dot or past the end); `*` copies source
// characters up to the one that matches the edit character after it (or to
// the end); a dot moves the source position past the corresponding dot of
// the source (counting from the left) and is copied; any other character is
// copied in place of one source character, so the edit string's case wins.
// Only the name parts are edited.
#include <cstring>
#include <string>
#include <string_view>

#include "dos/dos.h"

namespace {

std::string_view NamePart(std::string_view p) {
    size_t cut = p.find_last_of("\\/:");
    return cut == std::string_view::npos ? p : p.substr(cut + 1);
}

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

std::string EditName(std::string_view src, std::string_view edit) {
    std::string out;
    size_t s = 0;
    size_t dots = 0;
    for (size_t i = 0; i < edit.size(); ++i) {
        char e = edit[i];
        if (e == '?') {
            if (s < src.size() && src[s] != '.') out += src[s++];
        } else if (e == '*') {
            if (i + 1 >= edit.size()) {
                out.append(src.substr(s));
                s = src.size();
            } else {
                char stop = Upper(edit[i + 1]);
                while (s < src.size() && Upper(src[s]) != stop) out += src[s++];
            }
        } else if (e == '.') {
            ++dots;
            size_t pos = 0;
            size_t seen = 0;
            s = src.size();
            while ((pos = src.find('.', pos)) != std::string_view::npos) {
                if (++seen == dots) {
                    s = pos + 1;
                    break;
                }
                ++pos;
            }
            out += '.';
        } else {
            out += e;
            if (s < src.size() && src[s] != '.') ++s;
        }
    }
    // "README" edited with "*.*" is "README", not "README.".
    if (src.empty() || src.back() != '.') {
        while (!out.empty() && out.back() == '.') out.pop_back();
    }
    return out;
}

}  // namespace

APIRET DosEditName(ULONG metalevel, PCSZ pszSource, PCSZ pszEdit, PBYTE pszTarget, ULONG cbTarget) {
    if (metalevel != 1) return ERROR_INVALID_PARAMETER;
    if (!pszSource || !pszEdit || !pszTarget) return ERROR_INVALID_PARAMETER;
    std::string out = EditName(NamePart(pszSource), NamePart(pszEdit));
    if (out.size() + 1 > cbTarget) return ERROR_BUFFER_OVERFLOW;
    memcpy(pszTarget, out.c_str(), out.size() + 1);
    return NO_ERROR;
}
