#pragma once
// Platform-internal parts of the profile services, for tests.
#include <string>

// The national settings as answered for "PM_National".
struct PRFNATIONAL {
    char iDate[2];  // "0" month-day-year, "1" day-month-year, "2" year-month-day
    char sDate[2];
    char sTime[2];
    char sThousand[2];
    char sDecimal[2];
};

// Derives them from a locale's date format (nl_langinfo D_FMT), time format
// (T_FMT), thousands separator and decimal separator. Separators that are
// not one ASCII character become a blank (thousands) or the C locale's.
void PrfHostNationalFromLocale(const char* dateFormat, const char* timeFormat, const char* thousands,
                               const char* decimal, PRFNATIONAL& out);

// The file the user profile is read from and written to.
std::string PrfHostProfilePath();

// The "PM_National" item `key` from the host locale; false for any other
// application or an unknown key.
bool PrfHostNationalItem(const char* app, const char* key, std::string& out);
