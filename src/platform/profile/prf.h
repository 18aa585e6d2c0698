#pragma once
// The profile services: named items (application, key) of binary data in
// the user profile, and the national settings ("PM_National") answered
// from the host locale.
//
// The user profile is the text file $XDG_CONFIG_HOME/panthel/user.ini (or
// the file PANTHEL_PROFILE names). It is rewritten whole and atomically on
// every change, so a crash mid-write leaves the old profile intact.
#include "os2def.h"

constexpr HINI HINI_PROFILE = 0;                          // user and system profile together
constexpr HINI HINI_USERPROFILE = static_cast<HINI>(-1);  // the user profile
constexpr HINI HINI_SYSTEMPROFILE = static_cast<HINI>(-2);
constexpr HINI HINI_USER = HINI_USERPROFILE;
constexpr HINI HINI_SYSTEM = HINI_SYSTEMPROFILE;

// Copies at most *pulBufferLength bytes of the item into pBuffer and
// answers in *pulBufferLength the bytes copied. TRUE when the item exists.
// With a null pBuffer only the item's size is answered.
BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferLength);
// The item's size in *pulReqLen; FALSE when it does not exist.
BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen);
// Writes the item (replacing it). A null pData removes the item; a null
// pszKey removes the whole application. Only the user profile is written.
BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG cbDataLen);

// The item as text: copies it, or pszDefault when it does not exist (an
// empty text when that is null too), into pBuffer of cbBufferMax bytes,
// cut to fit and always ended with a NUL. Answers the bytes written, NUL
// included (0 when cbBufferMax is 0).
// "PM_National" in HINI_PROFILE answers "iDate" (0 month-day-year, 1
// day-month-year, 2 year-month-day), "sDate", "sTime", "sThousand",
// "sDecimal" from the host locale.
ULONG PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer,
                            ULONG cbBufferMax);
// Writes the text with its NUL; a null pszData removes the item.
BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData);
// The item read as a decimal number, or sDefault.
LONG PrfQueryProfileInt(HINI hini, PCSZ pszApp, PCSZ pszKey, LONG sDefault);
