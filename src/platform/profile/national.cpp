// The national settings of "PM_National", answered from the host locale:
// the date order from the order of the locale's date format, the date and
// time separators from those formats, the thousands and decimal separators
// from its numeric conventions. The C/POSIX locale gives month-day-year,
// "/", ":", "," and ".".
#include <langinfo.h>
#include <locale.h>

#include <cstring>
#include <mutex>
#include <string>

#include "profile/prf_host.h"

namespace {

// Expands the composite conversions a format may use.
std::string Expand(const char* fmt) {
    std::string out;
    for (const char* p = fmt; *p; ++p) {
        if (p[0] == '%' && p[1]) {
            char c = p[1];
            // Modifiers (E, O) and flags (-, _, 0, ^, #) before the conversion.
            const char* q = p + 1;
            while (*q && strchr("EO-_0^#", *q)) ++q;
            c = *q;
            if (!c) break;
            if (c == 'D')
                out += "%m/%d/%y";
            else if (c == 'F')
                out += "%Y-%m-%d";
            else if (c == 'T')
                out += "%H:%M:%S";
            else if (c == 'R')
                out += "%H:%M";
            else if (c == 'r')
                out += "%I:%M:%S %p";
            else {
                out += '%';
                out += c;
            }
            p = q;
        } else {
            out += *p;
        }
    }
    return out;
}

// The first separator between two conversions of `fmt`.
char Separator(const std::string& fmt, char fallback) {
    bool afterField = false;
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] == '%' && i + 1 < fmt.size()) {
            if (afterField) return fallback;  // two fields without a separator
            afterField = true;
            ++i;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(fmt[i]);
        if (afterField && c < 0x80 && c > ' ') return fmt[i];
        if (afterField && c == ' ') return ' ';
        if (afterField) return fallback;
    }
    return fallback;
}

void OneChar(char* out, const char* sep, char fallback) {
    if (sep && sep[0] && !sep[1] && static_cast<unsigned char>(sep[0]) < 0x80) {
        out[0] = sep[0];
    } else {
        out[0] = fallback;
    }
    out[1] = 0;
}

const PRFNATIONAL& FromHost() {
    static PRFNATIONAL n;
    static std::once_flag once;
    std::call_once(once, [] {
        locale_t loc = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
        if (!loc) loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        const char* d = nl_langinfo_l(D_FMT, loc);
        const char* t = nl_langinfo_l(T_FMT, loc);
        const char* th = nl_langinfo_l(THOUSEP, loc);
        const char* dec = nl_langinfo_l(RADIXCHAR, loc);
        PrfHostNationalFromLocale(d, t, th, dec, n);
        freelocale(loc);
    });
    return n;
}

}  // namespace

void PrfHostNationalFromLocale(const char* dateFormat, const char* timeFormat, const char* thousands,
                               const char* decimal, PRFNATIONAL& out) {
    std::string d = Expand(dateFormat ? dateFormat : "%m/%d/%y");
    std::string t = Expand(timeFormat ? timeFormat : "%H:%M:%S");
    size_t pd = std::string::npos, pm = std::string::npos, py = std::string::npos;
    for (size_t i = 0; i + 1 < d.size(); ++i) {
        if (d[i] != '%') continue;
        char c = d[i + 1];
        if ((c == 'd' || c == 'e') && pd == std::string::npos) pd = i;
        if ((c == 'm' || c == 'b' || c == 'B' || c == 'h') && pm == std::string::npos) pm = i;
        if ((c == 'y' || c == 'Y' || c == 'C' || c == 'G') && py == std::string::npos) py = i;
        ++i;
    }
    char order = '0';
    if (py != std::string::npos && (pm == std::string::npos || py < pm) &&
        (pd == std::string::npos || py < pd)) {
        order = '2';
    } else if (pd != std::string::npos && pm != std::string::npos && pd < pm) {
        order = '1';
    }
    out.iDate[0] = order;
    out.iDate[1] = 0;
    out.sDate[0] = Separator(d, '/');
    out.sDate[1] = 0;
    out.sTime[0] = Separator(t, ':');
    out.sTime[1] = 0;
    // The C locale has no thousands separator; a separator of more than one
    // byte (a narrow no-break space) becomes a blank.
    if (!thousands || !*thousands) {
        OneChar(out.sThousand, ",", ',');
    } else {
        OneChar(out.sThousand, thousands, ' ');
    }
    OneChar(out.sDecimal, decimal, '.');
}

bool PrfHostNationalItem(const char* app, const char* key, std::string& out) {
    if (!app || !key || strcmp(app, "PM_National") != 0) return false;
    const PRFNATIONAL& n = FromHost();
    const char* v = nullptr;
    if (strcmp(key, "iDate") == 0)
        v = n.iDate;
    else if (strcmp(key, "sDate") == 0)
        v = n.sDate;
    else if (strcmp(key, "sTime") == 0)
        v = n.sTime;
    else if (strcmp(key, "sThousand") == 0)
        v = n.sThousand;
    else if (strcmp(key, "sDecimal") == 0)
        v = n.sDecimal;
    if (!v) return false;
    out.assign(v, strlen(v) + 1);
    return true;
}
