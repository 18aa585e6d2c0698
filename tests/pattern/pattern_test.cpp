// The pattern compiler and matcher: the language's cases side by side with
// their answers, the compiled form, and patterns built to hurt.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "pattern/pattern.h"

namespace {

ULONG Matches(const std::string& name, std::string pattern) {
    std::vector<char> text(pattern.begin(), pattern.end());
    text.push_back(0);
    return NameMatchesPattern(name.c_str(), text.data());
}

std::vector<BYTE> Compiled(const std::string& pattern) {
    const ULONG n = CompilePattern(pattern.c_str());
    const BYTE* code = CompiledPattern();
    return std::vector<BYTE>(code, code + n);
}

struct MatchCase {
    const char* pattern;
    const char* name;
    ULONG fits;
};

TEST(NameMatchesPattern, TableOfCases) {
    const MatchCase cases[] = {
        // "*.*" fits everything, also names without a dot or with several.
        {"*.*", "README", 1},
        {"*.*", "A.B.C", 1},
        {"*.*", "x", 1},
        {"*", "README", 1},
        {"*", "a.b", 1},
        // A name without a dot is tested as if it ended in one.
        {"*.", "README", 1},
        {"*.", "READ.ME", 0},
        {"*.TXT", "Notes.Txt", 1},
        {"*.txt", "Notes.Txt", 1},
        {"README", "README", 0},
        {"README.", "README", 1},
        {"README*", "README", 1},
        {"?", "A", 0},
        {"??", "A", 1},
        {"?.TXT", "AB.TXT", 0},
        // Classes compare after the upper-casing of both sides.
        {"[A-C]*", "beta.txt", 1},
        {"[^A-C]*", "beta.txt", 0},
        {"[a-f]*", "Echo", 1},
        {"[a-f]*", "golf", 0},
        {"[ABC].TXT", "b.txt", 1},
        {"[-A].", "-", 1},
        {"[A-].", "-", 1},
        {"[\\]].", "]", 1},
        {"[\\-Z].", "M", 0},
        // After a range a "-" is a member of its own, not a new range.
        {"[A-C-E].", "B", 1},
        {"[A-C-E].", "-", 1},
        {"[A-C-E].", "E", 1},
        {"[A-C-E].", "D", 0},
        // Byte values above 0x7F compare unsigned.
        {"[\x80-\xFF]*", "\xC3\xA9t\xC3\xA9.txt", 1},
        {"[^\x80-\xFF]*", "\xC3\xA9t\xC3\xA9.txt", 0},
        // A member with the byte value of the range code is still a member.
        {"[\x0E].", "\x0E", 1},
        {"[\x0E"
         "A].",
         "A", 1},
        {"[\x0E"
         "A].",
         "B", 0},
        // Character types.
        {"*:d*", "REPORT2.TXT", 1},
        {"*:d*", "REPORT.TXT", 0},
        {":a*", "x1", 1},
        {":a*", "1x", 0},
        {":n:n.TXT", "A1.TXT", 1},
        {":n:n.TXT", "A_.TXT", 0},
        {":A:D.", "z9", 1},
        {"*:N", "A.", 0},
        // An unknown type letter is dropped together with its colon.
        {"A:xB.TXT", "AB.TXT", 1},
        // A national letter is no letter for :a.
        {":a.", "\xC3", 0},
        // A negated class needs a character.
        {"A.B[^X]", "A.B", 0},
        {"A[^X]", "A", 1},
        {"A[^.]", "A", 0},
        // Empty classes fit no name.
        {"[]", "A", 0},
        {"[^]", "A", 0},
        {"*[]*", "ANYTHING.TXT", 0},
        {"[^]*", "A", 0},
        {"*[^]*", "ANYTHING.TXT", 0},
        // Backslash makes a special character stand for itself.
        {"A\\*B.", "A*B", 1},
        {"A\\*B.", "AXB", 0},
        {"A\\?.", "A?", 1},
        {"A\\?.", "AB", 0},
        {"\\[A].", "[A]", 1},
        // An unterminated class closes the pattern where it ends.
        {"*.[TX", "A.T", 1},
        {"*.[TX", "A.Q", 0},
        {"[AB", "A", 0},
        // Stars: the whole name must be consumed.
        {"*A*B*C*", "xxAyyByyCzz", 1},
        {"*A*B*C*", "CBA", 0},
        {"*X", "AXB.", 0},
        {"*.*.*", "A.B", 0},
        {"*.*.*", "A.B.C", 1},
        {"*.TAR.GZ", "x.tar.gz", 1},
        {"**.TXT", "A.TXT", 1},
        {"", "A", 0},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(Matches(c.name, c.pattern), c.fits)
            << "pattern \"" << c.pattern << "\" name \"" << c.name << "\"";
    }
}

TEST(NameMatchesPattern, UpperCasesThePatternInPlaceButNeverTheName) {
    char pattern[] = "*.txt";
    char name[] = "notes.txt";
    EXPECT_EQ(NameMatchesPattern(name, pattern), 1u);
    EXPECT_STREQ(pattern, "*.TXT");
    EXPECT_STREQ(name, "notes.txt");

    // "*.*" is answered before anything is mapped or compiled.
    char all[] = "*.*";
    EXPECT_EQ(NameMatchesPattern("x", all), 1u);
    EXPECT_STREQ(all, "*.*");
}

TEST(CompilePattern, ElementCodes) {
    struct CompileCase {
        const char* pattern;
        std::vector<BYTE> code;
    };
    const CompileCase cases[] = {
        {"*", {PAT_STAR, PAT_ANY, PAT_END, PAT_END, 0}},
        {"?A", {PAT_ANY, PAT_LITERAL, 'A', PAT_END, 0}},
        {"[A-C]", {PAT_CLASS, 4, PAT_RANGE, 'A', 'C', PAT_END, 0}},
        {"[^X]", {PAT_NOT_CLASS, 2, 'X', PAT_END, 0}},
        {"[AB", {PAT_CLASS, 3, 'A', 'B', PAT_END, 0}},
        {"[]", {PAT_CLASS, 1, PAT_END, 0}},
        {":", {PAT_LITERAL, ':', PAT_END, 0}},
        {"\\", {PAT_LITERAL, '\\', PAT_END, 0}},
        {"\\*", {PAT_LITERAL, '*', PAT_END, 0}},
        {":x", {PAT_END, 0}},
        {":a:D:n", {PAT_LETTER, PAT_DIGIT, PAT_LETTER_DIGIT, PAT_END, 0}},
        {"[\x0E]", {PAT_CLASS, 4, PAT_RANGE, 0x0E, 0x0E, PAT_END, 0}},
    };
    for (const CompileCase& c : cases) EXPECT_EQ(Compiled(c.pattern), c.code) << c.pattern;
}

TEST(CompilePattern, FaultsAreReportedSilently) {
    struct FaultCase {
        const char* pattern;
        const char* fault;
    };
    const FaultCase cases[] = {
        {"A:", "No : type"},           {"A:q", "Unknown : type"}, {"[A\\", "Unterminated class"},
        {"[AB", "Unterminated class"}, {"[]", "Empty class"},     {"*.TXT", ""},
    };
    for (const FaultCase& c : cases) {
        CompilePattern(c.pattern);
        EXPECT_STREQ(LastPatternFault(), c.fault) << c.pattern;
    }
}

TEST(MatchCompiled, AnswersWhereTheEndElementWasReached) {
    CompilePattern("A");
    const char name[] = "AB";
    EXPECT_EQ(MatchCompiled(name, CompiledPattern()), name + 1);
    CompilePattern("B");
    EXPECT_EQ(MatchCompiled(name, CompiledPattern()), nullptr);
}

// The compiled buffer holds 256 bytes with its end element and zero byte:
// 127 literals fit exactly, 128 do not, and a refused pattern fits nothing.
TEST(CompilePattern, BufferLimitIsExactAndOverflowMatchesNothing) {
    const std::string fits = std::string(126, 'A') + ".";
    EXPECT_EQ(CompilePattern(fits.c_str()), 256u);
    EXPECT_EQ(Matches(std::string(126, 'A'), fits), 1u);

    const std::string tooLong = std::string(127, 'A') + ".";
    EXPECT_LE(CompilePattern(tooLong.c_str()), 256u);
    EXPECT_STREQ(LastPatternFault(), "Pattern too complex\n");
    EXPECT_EQ(Matches(std::string(127, 'A'), tooLong), 0u);
}

TEST(NameMatchesPattern, HostilePatternsAnswerWithoutHarm) {
    // 300 stars would need 900 bytes: refused, fits nothing.
    const std::string stars(300, '*');
    EXPECT_EQ(Matches("ANY.TXT", stars), 0u);
    EXPECT_STREQ(LastPatternFault(), "Pattern too complex\n");

    // A class of 300 members cannot fit either.
    std::string bigClass = "[";
    for (int i = 0; i < 300; ++i) bigClass += static_cast<char>('!' + i % 90);
    bigClass += "]";
    EXPECT_EQ(Matches("A", bigClass), 0u);
    EXPECT_EQ(Matches("A", "[" + bigClass.substr(1, 299)), 0u);  // and unterminated

    // As many stars as fit, against a long name that almost fits them: a
    // plain backtracking search would run for ages.
    std::string manyStars;
    for (int i = 0; i < 50; ++i) manyStars += "*A";
    manyStars += "B";
    ASSERT_LE(CompilePattern(manyStars.c_str()), 256u);
    EXPECT_EQ(Matches(std::string(250, 'A'), manyStars), 0u);
    EXPECT_EQ(Matches(std::string(250, 'A') + "B", manyStars + "."), 1u);

    std::string starsAndAnys;
    for (int i = 0; i < 60; ++i) starsAndAnys += "*?";
    EXPECT_EQ(Matches(std::string(200, 'Z'), starsAndAnys + "Q"), 0u);
    EXPECT_EQ(Matches(std::string(200, 'Z'), starsAndAnys), 1u);
}

// A plain anchored glob over the same elements, as a reference for the
// remembering matcher.
bool ReferenceMatch(const char* p, const char* n) {
    if (!*p) return !*n;
    if (*p == '*') return ReferenceMatch(p + 1, n) || (*n && ReferenceMatch(p, n + 1));
    if (!*n) return false;
    if (*p == '?') return ReferenceMatch(p + 1, n + 1);
    if (*p == '[') {  // "[AB]" only
        const bool hit = (*n == p[1] || *n == p[2]);
        return hit && ReferenceMatch(p + 4, n + 1);
    }
    return *p == *n && ReferenceMatch(p + 1, n + 1);
}

TEST(NameMatchesPattern, AgreesWithAPlainSearchOnRandomCases) {
    std::mt19937 random(12345);
    const char* pieces[] = {"A", "B", ".", "*", "?", "[AB]", "**"};
    const char letters[] = "AB.";
    for (int round = 0; round < 4000; ++round) {
        std::string pattern;
        const int n = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < n; ++i) pattern += pieces[random() % 7];
        std::string name;
        const int m = 1 + static_cast<int>(random() % 10);
        for (int i = 0; i < m; ++i) name += letters[random() % 3];
        const std::string tested = name.find('.') == std::string::npos ? name + "." : name;
        const ULONG expected = (pattern == "*.*") ? 1 : ReferenceMatch(pattern.c_str(), tested.c_str());
        ASSERT_EQ(Matches(name, pattern), expected)
            << "pattern \"" << pattern << "\" name \"" << name << "\"";
    }
}

}  // namespace
