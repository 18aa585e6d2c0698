// The national settings from a locale with day-month-year dates and other
// separators. The host locale is read once per process, so this program
// holds this test alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "settings/config.h"
#include "support/temp_drives.h"

namespace {

TEST(NationalSettings, DayMonthYearLocale) {
    panthel_test::TempDir locales;
    std::string command = "localedef -i de_DE -f UTF-8 '" + locales.path() + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot build de_DE here";
    setenv("LOCPATH", locales.path().c_str(), 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    LoadNationalSettings();
    EXPECT_STREQ(nationalSettings.dateOrder, "1");
    EXPECT_STREQ(nationalSettings.dateSeparator, ".");
    EXPECT_STREQ(nationalSettings.timeSeparator, ":");
    EXPECT_STREQ(nationalSettings.thousandsSeparator, ".");
    EXPECT_STREQ(nationalSettings.decimalSeparator, ",");
}

}  // namespace
