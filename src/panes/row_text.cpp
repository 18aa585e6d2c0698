// The texts of a file row's detail columns in the national formats.
#include <cstdio>

#include "dos/dos.h"
#include "panes/panes.h"
#include "settings/config.h"

void FormatEntryDate(const FILEENTRY* entry, char* text, ULONG cb) {
    unsigned day = entry->date & 0x1F;
    unsigned month = (entry->date >> 5) & 0x0F;
    unsigned year = EntryShortYear(entry);
    const char* sep = nationalSettings.dateSeparator;
    switch (nationalSettings.dateOrder[0]) {
        case DATE_ORDER_MDY: std::snprintf(text, cb, "%u%s%02u%s%02u", month, sep, day, sep, year); break;
        case DATE_ORDER_DMY: std::snprintf(text, cb, "%u%s%02u%s%02u", day, sep, month, sep, year); break;
        default:  // year-month-day, also when the national settings name no order
            std::snprintf(text, cb, "%02u%s%02u%s%02u", year, sep, month, sep, day);
            break;
    }
}

void FormatEntryTime(const FILEENTRY* entry, char* text, ULONG cb) {
    unsigned hours = (entry->time >> 11) & 0x1F;
    unsigned minutes = (entry->time >> 5) & 0x3F;
    std::snprintf(text, cb, "%2u%s%02u", hours, nationalSettings.timeSeparator, minutes);
}

void FormatEntryAttributes(const FILEENTRY* entry, char* text, ULONG cb) {
    if (cb < 5) {
        if (cb) text[0] = '\0';
        return;
    }
    text[0] = (entry->attributes & FILE_READONLY) ? 'r' : '-';
    text[1] = (entry->attributes & FILE_SYSTEM) ? 's' : '-';
    text[2] = (entry->attributes & FILE_HIDDEN) ? 'h' : '-';
    text[3] = (entry->attributes & FILE_ARCHIVED) ? 'a' : '-';
    text[4] = '\0';
}
