// The configuration record: defaults, loading from and writing to the user
// profile; the text buffers and the national settings read once at
// start-up.
#include "settings/config.h"

#include <cstring>

#include "dos/dos.h"
#include "pathutil/pathutil.h"
#include "pm/pm.h"
#include "profile/prf.h"
#include "resources/resources.h"

CONFIGRECORD configRecord;

ULONG RecordField(const CONFIGRECORD& record, size_t offset) {
    ULONG value = 0;
    if (offset + sizeof value <= sizeof record)
        std::memcpy(&value, reinterpret_cast<const char*>(&record) + offset, sizeof value);
    return value;
}

void SetRecordField(CONFIGRECORD& record, size_t offset, ULONG value) {
    if (offset + sizeof value <= sizeof record)
        std::memcpy(reinterpret_cast<char*>(&record) + offset, &value, sizeof value);
}
NATIONALSETTINGS nationalSettings;

char textTitle[40];
char textFile[20];
char textFiles[20];
char textAnd[20];
char textDir[20];
char textDirs[20];
char textSearch[20];
char textSubDir[20];
char textSelected[20];
char textBytesIn[20];
char textStatusBytesFree[120];
char textDriveLabel[120];
char textTotalBytes[120];
char textInfoBytesFree[120];
char textBytesUsed[120];
char textFilesUseBytes[120];
char textBytesInFiles[120];
char textBytesInOneFile[120];
char textFind[20];
char textStop[20];
char textFileSystemType[120];
char textPrograms[20];

namespace {

struct TEXTBUFFER {
    ULONG id;
    char* buffer;
    LONG size;
};

const TEXTBUFFER textBuffers[] = {
    {IDS_APPNAME, textTitle, sizeof textTitle},
    {IDS_FILE, textFile, sizeof textFile},
    {IDS_FILES, textFiles, sizeof textFiles},
    {IDS_AND, textAnd, sizeof textAnd},
    {IDS_DIR, textDir, sizeof textDir},
    {IDS_DIRS, textDirs, sizeof textDirs},
    {IDS_SEARCH, textSearch, sizeof textSearch},
    {IDS_SUBDIR, textSubDir, sizeof textSubDir},
    {IDS_SELECTED, textSelected, sizeof textSelected},
    {IDS_BYTES_IN, textBytesIn, sizeof textBytesIn},
    {IDS_BYTES_FREE, textStatusBytesFree, sizeof textStatusBytesFree},
    {IDS_INFO_VOLUME, textDriveLabel, sizeof textDriveLabel},
    {IDS_INFO_TOTAL, textTotalBytes, sizeof textTotalBytes},
    {IDS_INFO_FREE, textInfoBytesFree, sizeof textInfoBytesFree},
    {IDS_INFO_USED, textBytesUsed, sizeof textBytesUsed},
    {IDS_INFO_FILES, textFilesUseBytes, sizeof textFilesUseBytes},
    {IDS_TOTAL_FILES, textBytesInFiles, sizeof textBytesInFiles},
    {IDS_TOTAL_ONE, textBytesInOneFile, sizeof textBytesInOneFile},
    {IDS_FIND, textFind, sizeof textFind},
    {IDS_STOP, textStop, sizeof textStop},
    {IDS_INFO_FSTYPE, textFileSystemType, sizeof textFileSystemType},
    {IDS_PROGRAMS, textPrograms, sizeof textPrograms},
};

// A record read from the profile may come from anywhere: every text field
// is ended within its size before anyone reads it as a string.
void EndTextFields(CONFIGRECORD* record) {
    record->rightPath[sizeof record->rightPath - 1] = '\0';
    record->leftPath[sizeof record->leftPath - 1] = '\0';
    record->editor[sizeof record->editor - 1] = '\0';
    record->filterDialogPattern[sizeof record->filterDialogPattern - 1] = '\0';
    record->leftFilterText[sizeof record->leftFilterText - 1] = '\0';
    record->rightFilterText[sizeof record->rightFilterText - 1] = '\0';
    record->font[sizeof record->font - 1] = '\0';
    record->viewerFont[sizeof record->viewerFont - 1] = '\0';
    for (auto& line : record->runHistory) line[sizeof line - 1] = '\0';
    record->dosCommandLine[sizeof record->dosCommandLine - 1] = '\0';
}

void QueryNationalItem(const char* key, char* item) {
    item[0] = item[1] = '\0';
    PrfQueryProfileString(HINI_PROFILE, "PM_National", key, nullptr, item, 2);
}

}  // namespace

void LoadTextBuffers() {
    for (const TEXTBUFFER& text : textBuffers)
        WinLoadString(WinQueryAnchorBlock(HWND_DESKTOP), NULLHANDLE, text.id, text.size, text.buffer);
}

void LoadNationalSettings() {
    COUNTRYCODE country = {0, 0};
    char table[256];
    ULONG length = 0;
    if (DosQueryCollate(sizeof table, &country, table, &length) == NO_ERROR && length == sizeof table)
        std::memcpy(collatingTable, table, sizeof table);
    QueryNationalItem("iDate", nationalSettings.dateOrder);
    QueryNationalItem("sDate", nationalSettings.dateSeparator);
    QueryNationalItem("sDecimal", nationalSettings.decimalSeparator);
    QueryNationalItem("sThousand", nationalSettings.thousandsSeparator);
    QueryNationalItem("sTime", nationalSettings.timeSeparator);
}

void SetConfigurationDefaults() {
    std::memset(&configRecord, 0, sizeof configRecord);

    // The default path: the current drive and its current directory.
    char path[CONFIG_PATH_BYTES] = "C:\\";
    ULONG disk = 0, logical = 0;
    if (DosQueryCurrentDisk(&disk, &logical) == NO_ERROR && disk >= 1 && disk <= 26)
        path[0] = static_cast<char>('A' + disk - 1);
    char directory[258] = "";
    ULONG length = sizeof directory;
    if (DosQueryCurrentDir(disk, reinterpret_cast<PBYTE>(directory), &length) != NO_ERROR)
        directory[0] = '\0';
    const char* rest = directory[0] == '\\' ? directory + 1 : directory;
    std::strncat(path, rest, sizeof path - std::strlen(path) - 1);
    CopyText(configRecord.rightPath, path, sizeof configRecord.rightPath);
    CopyText(configRecord.leftPath, path, sizeof configRecord.leftPath);

    configRecord.confirmExit = 1;
    configRecord.confirmDelete = 1;
    configRecord.confirmSubtreeDelete = 1;
    configRecord.confirmMouseOperation = 1;
    configRecord.confirmReplace = 1;
    configRecord.leftMode = VIEW_FILES;
    configRecord.rightMode = VIEW_FILES;
    configRecord.leftDetails = DETAILS_DEFAULT;
    configRecord.rightDetails = DETAILS_DEFAULT;
    WinLoadString(WinQueryAnchorBlock(HWND_DESKTOP), NULLHANDLE, IDS_DEFAULT_EDITOR,
                  sizeof configRecord.editor, configRecord.editor);
    WinLoadString(WinQueryAnchorBlock(HWND_DESKTOP), NULLHANDLE, IDS_DEFAULT_DOSCMD,
                  sizeof configRecord.dosCommandLine, configRecord.dosCommandLine);
    CopyText(configRecord.filterDialogPattern, "*.*", sizeof configRecord.filterDialogPattern);
    CopyText(configRecord.leftFilterText, "*.*", sizeof configRecord.leftFilterText);
    CopyText(configRecord.rightFilterText, "*.*", sizeof configRecord.rightFilterText);
    CopyText(configRecord.font, "8.Helv", sizeof configRecord.font);
    CopyText(configRecord.viewerFont, "10.Courier", sizeof configRecord.viewerFont);
}

BOOL ReadStoredConfiguration() {
    // Read into a copy, so that a shorter item fills only the start and the
    // rest keeps its defaults.
    CONFIGRECORD stored = configRecord;
    ULONG length = sizeof stored;
    if (!PrfQueryProfileData(HINI_USERPROFILE, textTitle, textTitle, &stored, &length) || length == 0)
        return FALSE;
    EndTextFields(&stored);
    // A damaged mode or style word is read as the file list and the first
    // style, so that the panes show something and the next save writes
    // sound values; a style word of 0 keeps its meaning (no record).
    // (The fields are read and set by name: in the packed record a field
    // may lie at any address, and no pointer to one is ever taken.)
    auto viewMode = [](LONG mode) { return mode == VIEW_FILES || mode == VIEW_TREE ? mode : VIEW_FILES; };
    stored.leftMode = viewMode(stored.leftMode);
    stored.rightMode = viewMode(stored.rightMode);
    // A filter mode of no known kind would hide all but the programs while
    // the status line and the Filter dialog show no filter: it reads as all.
    auto filterMode = [](LONG mode) {
        return mode < FILTER_ALL || mode > FILTER_PATTERN ? FILTER_ALL : mode;
    };
    stored.leftFilterMode = filterMode(stored.leftFilterMode);
    stored.rightFilterMode = filterMode(stored.rightFilterMode);
    stored.filterDialogMode = filterMode(stored.filterDialogMode);
    if (stored.style != STYLE_NONE && stored.style != STYLE_SECOND && stored.style != STYLE_FIRST)
        stored.style = STYLE_FIRST;
    configRecord = stored;
    return TRUE;
}

void WriteStoredConfiguration() {
    configRecord.writtenMarker = 1;
    configRecord.reserved1 = 0;
    PrfWriteProfileData(HINI_USERPROFILE, textTitle, textTitle, &configRecord, sizeof configRecord);
}
