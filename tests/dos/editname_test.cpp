// Wildcard name editing as a table of source, edit string and result.
#include <gtest/gtest.h>

#include <cstring>

#include "dos/dos.h"

namespace {

struct EditCase {
    const char* source;
    const char* edit;
    const char* result;
};

const EditCase kCases[] = {
    {"A.TXT", "*.BAK", "A.BAK"},
    {"NOTES.TXT", "*.BAK", "NOTES.BAK"},
    {"file.txt", "*E.TMP", "filE.TMP"},
    {"file.txt", "*.*", "file.txt"},
    {"file.txt", "*", "file.txt"},
    {"AB.TXT", "???.X", "AB.X"},  // `?` at the dot copies nothing
    {"ABCDEF.TXT", "???.*", "ABC.TXT"},
    {"A", "???", "A"},                  // `?` past the end copies nothing
    {"README", "*.BAK", "README.BAK"},  // a name without a dot
    {"README", "*.*", "README"},        // no dot left dangling
    {"README", "?????X", "READMX"},
    {"a.b.c", "*.*.X", "a.b.X"},  // several dots, counted from the left
    {"a.b.c", "*.*", "a.b.c"},
    {"a.b.c", "*.Z", "a.Z"},
    {"a.b.c", "X*", "X.b.c"},
    {"x.tar.gz", "*.*.BZ2", "x.tar.BZ2"},
    {"report.doc", "NEW_*", "NEW_rt.doc"},
    {"report.doc", "copy.*", "copy.doc"},
    {"report.doc", "?????2.*", "repor2.doc"},
    {"C:\\WORK\\A.TXT", "D:\\OUT\\*.BAK", "A.BAK"},  // only the name parts are edited
};

}  // namespace

TEST(EditName, Table) {
    for (const EditCase& k : kCases) {
        BYTE out[CCHMAXPATH];
        ASSERT_EQ(DosEditName(1, k.source, k.edit, out, sizeof out), NO_ERROR) << k.source << " " << k.edit;
        EXPECT_STREQ(reinterpret_cast<char*>(out), k.result) << k.source << " with " << k.edit;
    }
}

TEST(EditName, BufferAndLevel) {
    BYTE out[8];
    memset(out, 0x33, sizeof out);
    EXPECT_EQ(DosEditName(1, "LONGNAME.TXT", "*.*", out, 4), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(out[0], 0x33);
    EXPECT_EQ(DosEditName(1, "A.TXT", "*.BAK", out, 6), NO_ERROR);
    EXPECT_STREQ(reinterpret_cast<char*>(out), "A.BAK");
    EXPECT_EQ(DosEditName(2, "A.TXT", "*.BAK", out, sizeof out), ERROR_INVALID_PARAMETER);
}
