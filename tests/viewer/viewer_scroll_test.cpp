// Scrolling by lines and pages, Home, End, go to, find, opening and
// reloading, very small surfaces and a file larger than 4 GiB.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "viewer_fixture.h"

using Lines = std::vector<std::string>;

static std::string NumberedLines(int count) {
    std::string s;
    for (int i = 1; i <= count; i++) s += "line " + std::to_string(i) + "\r\n";
    return s;
}

// Both ends are included, so a surface of five rows is compared with Numbers(n, n + 4).
static Lines Numbers(int first, int last) {
    Lines lines;
    for (int i = first; i <= last; i++) lines.push_back("line " + std::to_string(i));
    return lines;
}

// Text of words of varied lengths, some lines far wider than the surface.
static std::string WrappedText() {
    std::string s;
    // The fixed seed gives the same text on every run, and unsigned overflow wraps by definition.
    // Lines get 0 to 16 words of 1 to 9 letters, with one or two spaces between them, so breaks
    // fall on single and on double spaces.
    unsigned seed = 7;
    for (int line = 0; line < 40; line++) {
        int words = int(seed % 17);
        for (int w = 0; w < words; w++) {
            seed = seed * 1103515245u + 12345u;
            s += std::string(1 + (seed >> 16) % 9, char('a' + (seed >> 8) % 26));
            s += (seed & 0x100) ? " " : "  ";
        }
        // Every fifth line, from the first on, is followed by an empty one, so stepping up also
        // has to cross blank lines.
        s += (line % 5 == 0) ? "\n\n" : "\r\n";
        seed = seed * 1103515245u + 12345u;
    }
    return s;
}

// WordStar wraps a paragraph's lines with soft returns (0x8D 0x8A) and
// ends the paragraph with CR LF.
static std::string WordStarParagraphs() {
    // The explicit length 5 keeps the three zero bytes of the literal. With 123 more zeros the
    // header has 128 bytes.
    std::string s = std::string("\x1D\0\0\0\x50", 5) + std::string(123, '\0');
    for (int p = 1; p <= 4; p++) {
        for (int l = 1; l <= 3; l++)
            s += "paragraph " + std::to_string(p) + " line " + std::to_string(l) + "\x8D\x8A";
        s += "last line\r\n";
    }
    return s;
}

// WordPerfect ends a line with one byte: hard returns 0x0A, soft ones 0x0D.
static std::string WordPerfectLines() {
    // An extended character (C0 ... C0) and a variable-length function
    // (D4 ... D4, whose length word stands at both ends) on some lines.
    const std::string extended("\xC0\x29\x01\xC0", 4);
    // The length words contain zero bytes, so the literal needs its explicit length of 11. Reading
    // backwards meets the closing D4 first and reading forwards the opening one.
    const std::string function("\xD4\x02\x09\x00XYZ\x09\x00\x02\xD4", 11);
    std::string s;
    for (int i = 1; i <= 12; i++) {
        s += "wp line " + std::to_string(i);
        if (i % 3 == 0) s += extended;
        if (i % 4 == 0) s += function + "after";
        s += i % 2 ? "\n" : "\r";
    }
    return s;
}

// Without wrap, 700 letters give rows of 255, 255 and 190, and 300 give 255 and 45. The short
// "end" lines between them make the steps up pass from one physical line into another.
static std::string LongLines() {
    std::string s;
    for (int i = 0; i < 3; i++)
        s += std::string(700, char('a' + i)) + "\n" + std::string(300, 'y') + "\nend\n";
    return s;
}

// Minified documents and long log lines: lines of 10,000 bytes and more,
// with and without spaces, between short ones, tabs and UTF-8 among them.
static std::string VeryLongLines() {
    std::string s;
    unsigned seed = 99;
    for (int line = 0; line < 6; line++) {
        // The lengths run through 10,000, 13,000 and 16,000 bytes. Odd lines have no spaces and
        // can be broken only at the width, while even ones mix spaces, tabs and two-byte
        // characters.
        size_t length = 10000 + 3000 * static_cast<size_t>(line % 3);
        std::string text;
        while (text.size() < length) {
            seed = seed * 1103515245u + 12345u;
            if (line % 2)
                text += "{\"k\":" + std::to_string(seed % 1000) + "}";  // no spaces at all
            else
                text += std::string(1 + (seed >> 16) % 11, char('a' + (seed >> 8) % 26)) +
                        ((seed & 0x300) == 0       ? "\t"
                         : (seed & 0x300) == 0x100 ? " \u00e9 "
                                                   : " ");
        }
        s += text + (line % 3 ? "\r\n" : "\n") + "short " + std::to_string(line) + "\n";
    }
    return s;
}

// One line that runs across the first segment boundary of the text kinds,
// with a line end that follows it; with accents, a two-byte character right
// before the boundary and one across it.
static std::string LineAcrossASegment(bool spaces, bool accents = true) {
    std::string s = "first\n";
    while (s.size() < static_cast<size_t>(VIEW_SEGMENT_BYTES) - 3) s += spaces ? "word " : "wxyz";
    // The loop may run past the mark, so the text is trimmed to exactly three bytes before the
    // boundary. The first é then takes the bytes at -3 and -2, and the second takes -1 and 0,
    // across the boundary. "abcd" is also four bytes long and keeps the same positions without
    // accents.
    s.resize(static_cast<size_t>(VIEW_SEGMENT_BYTES) - 3);
    s += accents ? "\u00e9\u00e9" : "abcd";  // the second one straddles the boundary
    // Adds 8,000 or 10,000 more bytes, so many display lines of the same physical line lie beyond
    // the boundary.
    for (int i = 0; i < 2000; i++) s += spaces ? "more " : "mxyz";
    return s + "\r\nlast\n";
}

// ---------------------------------------------------------------------------
// Down and back up
// ---------------------------------------------------------------------------

TEST_F(ViewerTest, ScrollingDownAndBackUpShowsTheSameRows) {
    struct Case {
        const char* name;
        std::string data;
        LONG columns;
        bool wrap;
    };
    const Case cases[] = {
        {"words wrapped at 20", WrappedText(), 20, true},
        {"words without wrap", WrappedText(), 20, false},
        {"long lines without wrap", LongLines(), 20, false},
        {"WordStar lines", std::string("\x1D\0\0\0\x50", 5) + std::string(123, '\0') + NumberedLines(12), 20,
         false},
        {"WordPerfect lines", std::string("\xFF\x57\x50\x43\x08\0\0\0", 8) + WordPerfectLines(), 20, false},
        {"one column", "ab\tc d\r\nxyz\n", 1, true},
        {"mixed line ends",
         "a\r\r\nb\n\x1A"
         "c\r\n\n\rd\ve\n\nf\r\ng\rh\n\ni\x8Aj\r\n\x1A\x1Ak\n",
         20, false},
        {"WordStar soft returns", WordStarParagraphs(), 30, false},
        {"lines of 10,000 bytes wrapped", VeryLongLines(), 37, true},
        {"lines of 10,000 bytes without wrap", VeryLongLines(), 37, false},
        {"UTF-8 words wrapped at 9", "Grüße aus Köln, Добрый день! ®ůЯ ħĳ € 𝄞x\n\xE9t\xE9 ok\n", 9, true},
        {"a line across a segment boundary", LineAcrossASegment(false), 40, false},
        {"a line of words across a segment boundary, wrapped", LineAcrossASegment(true), 40, true},
        {"a line of letters across a segment boundary", LineAcrossASegment(false, false), 40, false},
        {"a line of words across a segment boundary", LineAcrossASegment(true, false), 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.data, 5, c.columns, c.wrap);
        // The opening view is stored before the first step, so seen[i] is the view after i steps
        // down.
        std::vector<Lines> seen{Rows()};
        while (viewFile.bottom < viewFile.dataEnd) {
            ViewCommand(VIEW_LINE_DOWN);
            seen.push_back(Rows());
        }
        // Guards against a case that fits the surface and would pass without having scrolled.
        ASSERT_GT(seen.size(), 3u);
        // The view on screen is the last one stored, so the comparison starts with the one before
        // it. Testing before the decrement lets the unsigned index reach 0 without wrapping round.
        for (size_t i = seen.size() - 1; i-- > 0;) {
            ViewCommand(VIEW_LINE_UP);
            // Going up, the start of the previous display line has to be worked out from the bytes
            // before the top, while going down it simply follows from the last read. Both must
            // agree, or rows would shift by a few characters on the way back.
            ASSERT_EQ(Rows(), seen[i]) << "after stepping up to view " << i;
        }
        EXPECT_EQ(viewFile.top, viewFile.dataStart);
        ViewClose();
    }
}

TEST_F(ViewerTest, ScrollingInHexModeMovesBySixteenBytes) {
    std::string data;
    for (int i = 0; i < 200; i++) data.push_back(char('A' + i % 26));
    Open(data, 4, 80);
    ViewCommand(VIEW_TOGGLE_HEX);
    ViewCommand(VIEW_LINE_DOWN);
    EXPECT_EQ(viewFile.top, 16);
    EXPECT_EQ(Row(1).substr(0, 7), "10     ");
    // End lines the rows up with the end of the data, not with multiples of 16. Four rows cover 64
    // bytes, so the top is 200 - 64 = 136, or 0x88, and the rows start at 88, 98, a8 and b8. One
    // line up then brings 78 to the top.
    ViewCommand(VIEW_END);
    EXPECT_EQ(viewFile.bottom, 200);
    EXPECT_EQ(Row(4).substr(0, 7), "b8     ");  // the last 16 bytes
    ViewCommand(VIEW_LINE_UP);
    EXPECT_EQ(Row(1).substr(0, 7), "78     ");
}

// ---------------------------------------------------------------------------
// Pages, Home and End
// ---------------------------------------------------------------------------

TEST_F(ViewerTest, PageDownNearTheEndScrollsOnlyByTheLinesLeft) {
    Open(NumberedLines(12), 5, 40);
    EXPECT_EQ(Rows(), Numbers(1, 5));
    ViewCommand(VIEW_PAGE_DOWN);  // N - 2 = 3 lines
    EXPECT_EQ(Rows(), Numbers(4, 8));
    ViewCommand(VIEW_PAGE_DOWN);
    EXPECT_EQ(Rows(), Numbers(7, 11));
    ViewCommand(VIEW_PAGE_DOWN);  // one line left
    EXPECT_EQ(Rows(), Numbers(8, 12));
    ViewCommand(VIEW_PAGE_DOWN);
    EXPECT_EQ(Rows(), Numbers(8, 12));
    ViewCommand(VIEW_LINE_DOWN);
    EXPECT_EQ(Rows(), Numbers(8, 12));
}

TEST_F(ViewerTest, PageUpNearTheStartLandsOnTheStart) {
    struct Case {
        int top;  // first line shown before PageUp
    };
    for (Case c : {Case{2}, Case{3}, Case{4}, Case{5}}) {
        SCOPED_TRACE(c.top);
        Open(NumberedLines(20), 5, 40);
        for (int i = 1; i < c.top; i++) ViewCommand(VIEW_LINE_DOWN);
        EXPECT_EQ(Rows(), Numbers(c.top, c.top + 4));
        ViewCommand(VIEW_PAGE_UP);
        int expected = c.top - 3 < 1 ? 1 : c.top - 3;
        EXPECT_EQ(Rows(), Numbers(expected, expected + 4));
        ViewClose();
    }
}

TEST_F(ViewerTest, PagesDownAndUpShowConsecutiveDisplayLines) {
    Open(WrappedText(), 6, 20, true);
    const Lines all = AllLines();
    ViewCommand(VIEW_HOME);
    // A model of the surface: six consecutive display lines from the given index, with blanks past
    // the end. It is built from AllLines and so does not depend on the paging under test.
    auto view = [&](size_t first) {
        Lines rows;
        for (size_t i = first; i < first + 6; i++) rows.push_back(i < all.size() ? all[i] : "");
        return rows;
    };
    size_t first = 0;
    ViewSeek(0);
    ViewRedrawFromPosition();
    ASSERT_EQ(Rows(), view(0));
    while (viewFile.bottom < viewFile.dataEnd) {
        ViewCommand(VIEW_PAGE_DOWN);  // N - 2 = 4 lines, fewer at the end
        // The loop runs only while data remains below the last row, so first + 6 is less than the
        // number of lines and the unsigned subtraction cannot wrap.
        size_t moved = std::min<size_t>(4, all.size() - (first + 6));
        first += moved;
        ASSERT_EQ(Rows(), view(first)) << first;
    }
    // Makes sure that more than three pages went down, so the way back is worth checking.
    ASSERT_GT(first, 12u);
    while (first > 0) {
        ViewCommand(VIEW_PAGE_UP);
        first = first > 4 ? first - 4 : 0;
        ASSERT_EQ(Rows(), view(first)) << first;
    }
}

TEST_F(ViewerTest, HomeAndEnd) {
    Open(NumberedLines(30), 6, 40);
    ViewCommand(VIEW_END);
    EXPECT_EQ(Rows(), Numbers(25, 30));
    EXPECT_EQ(viewFile.bottom, viewFile.dataEnd);
    ViewCommand(VIEW_HOME);
    EXPECT_EQ(Rows(), Numbers(1, 6));
    EXPECT_EQ(viewFile.top, 0);
    // End of a file without a final line end shows its last line whole.
    ViewClose();
    Open("first\nsecond\nthird", 2, 40);
    ViewCommand(VIEW_END);
    EXPECT_EQ(Rows(), (Lines{"second", "third"}));
    // A file shorter than the surface: End changes nothing.
    ViewClose();
    Open("a\nb\n", 5, 40);
    ViewCommand(VIEW_END);
    EXPECT_EQ(Rows(), (Lines{"a", "b", "", "", ""}));
}

TEST_F(ViewerTest, GoToShowsTheFileFromTheOffsetItself) {
    Open(NumberedLines(20), 3, 40);
    ViewGoTo(10);  // inside "line 2"
    EXPECT_EQ(viewFile.top, 10);
    EXPECT_EQ(Rows(), (Lines{"ne 2", "line 3", "line 4"}));
    // The twenty lines take 171 bytes in all. An offset far beyond them shows the last full view,
    // the same as End, and not an empty surface.
    ViewGoTo(1 << 20);
    EXPECT_EQ(Rows(), Numbers(18, 20));
    ViewGoTo(0);
    EXPECT_EQ(Rows(), Numbers(1, 3));
    // The same move made as a request returns 0 and must leave the same top as the direct call.
    EXPECT_EQ(ViewRequest(VIEW_REQUEST_GOTO, 10), 0);
    EXPECT_EQ(viewFile.top, 10);
}

// ---------------------------------------------------------------------------
// Find
// ---------------------------------------------------------------------------

TEST_F(ViewerTest, FindIgnoresCaseAndSelectsTheMatch) {
    Open("alpha\nbeta\nxx GaMMa ray\ndelta\n", 3, 40);
    snprintf(viewerRecord.searchText, sizeof viewerRecord.searchText, "gamma");
    ViewCommand(VIEW_FIND);
    EXPECT_TRUE(viewer_fakes::messages.empty());
    EXPECT_EQ(viewer_fakes::searchOpens, 1);
    // The matching line becomes the top row even when too little text follows to fill the surface,
    // so the third row is blank. End would have filled it.
    EXPECT_EQ(Rows(), (Lines{"xx GaMMa ray", "delta", ""}));
    // The selection is counted in columns from 0: "xx " takes 0 to 2, so the match starts at 3.
    EXPECT_EQ(MemoryRowsState()->selectColumn, 3);
    EXPECT_EQ(MemoryRowsState()->selectLength, 5);
}

// Where a search begins: with the top row, so that the first line of the
// file is searched too; after a find, just after the match shown as row 1
// (a new text from that match itself); after the view moved, with its top
// row again. Each step is a text and what it finds: row 1 and the column
// selected, or "String not found." with the view as it was.
TEST_F(ViewerTest, FindBeginsWithTheTopRowAndGoesOnAfterTheLastMatch) {
    struct STEP {
        const char* text;  // null: the command instead
        LONG command;
        const char* row1;
        LONG column;  // -1: not found
    };
    struct CASE {
        const char* name;
        std::string data;
        LONG rows;
        std::vector<STEP> steps;
    };
    const CASE cases[] = {
        {"a one-line file",
         "hello world\n",
         3,
         {{"world", 0, "hello world", 6}, {"world", 0, "hello world", -1}}},
        {"no line break at all",
         "hello world",
         3,
         {{"WORLD", 0, "hello world", 6}, {"d", 0, "hello world", 10}}},
        {"a match at the file's first byte",
         "needle on top\nhay\n",
         3,
         {{"NEEDLE", 0, "needle on top", 0}, {"needle", 0, "needle on top", -1}}},
        {"the last line, without a line break",
         "one\ntwo\nthree\nthe end",
         2,
         {{"the", 0, "the end", 0}, {"end", 0, "the end", 4}, {"the", 0, "the end", -1}}},
        {"case is ignored both ways",
         "xx GaMMa ray\n",
         2,
         {{"gamma", 0, "xx GaMMa ray", 3}, {"RAY", 0, "xx GaMMa ray", 9}}},
        {"Find Next goes on below a previous find",
         "needle\nx\nNeedle two\ny\nneedle three\n",
         2,
         {{"needle", 0, "needle", 0},
          {nullptr, VIEW_FIND_NEXT, "Needle two", 0},
          {nullptr, VIEW_FIND_NEXT, "needle three", 0},
          {nullptr, VIEW_FIND_NEXT, "needle three", -1}}},
        {"a second match on the line found",
         "ab ab\nzz ab\n",
         3,
         {{"ab", 0, "ab ab", 0}, {"AB", 0, "ab ab", 3}, {"ab", 0, "zz ab", 3}, {"ab", 0, "zz ab", -1}}},
        {"a match across the place the search goes on from",
         "aaaa\n",
         3,
         {{"aa", 0, "aaaa", 0}, {"aa", 0, "aaaa", 1}, {"aa", 0, "aaaa", 2}, {"aa", 0, "aaaa", -1}}},
        {"a new text is looked for from the match on",
         "hello world\nhello\n",
         3,
         {{"hello", 0, "hello world", 0},
          {"hello w", 0, "hello world", 0},
          {"hello", 0, "hello world", 0},
          {"hello", 0, "hello", 0}}},
        {"after the view moved, from its top row",
         "a\nb\nc\nd\n",
         2,
         {{"c", 0, "c", 0},
          {nullptr, VIEW_LINE_UP, "b", -2},
          {"c", 0, "c", 0},
          {nullptr, VIEW_HOME, "a", -2},
          {"A", 0, "a", 0}}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.data, c.rows, 40);
        for (const STEP& step : c.steps) {
            SCOPED_TRACE(step.text ? step.text : "a command");
            viewer_fakes::Reset();
            if (step.text) {
                snprintf(viewerRecord.searchText, sizeof viewerRecord.searchText, "%s", step.text);
                ViewCommand(VIEW_FIND);
            } else {
                ViewCommand(step.command);
            }
            EXPECT_EQ(Row(1), step.row1);
            if (step.column == -2) continue;  // a move, not a find
            if (step.column < 0) {
                EXPECT_EQ(viewer_fakes::messages, (std::vector<ULONG>{3}));  // "String not found."
            } else {
                EXPECT_TRUE(viewer_fakes::messages.empty());
                EXPECT_EQ(MemoryRowsState()->selectColumn, step.column);
                EXPECT_EQ(MemoryRowsState()->selectLength, LONG(std::strlen(viewFile.searchText)));
            }
        }
        ViewClose();
    }
}

// A find made in another layout does not decide where the next one begins:
// after word wrap or hex was switched, the search begins with the top row.
TEST_F(ViewerTest, FindAfterTheLayoutChangedBeginsWithTheTopRow) {
    Open("needle one needle\nx\n", 3, 40);
    snprintf(viewerRecord.searchText, sizeof viewerRecord.searchText, "needle");
    ViewCommand(VIEW_FIND);
    EXPECT_EQ(MemoryRowsState()->selectColumn, 0);
    ViewCommand(VIEW_TOGGLE_WRAP);
    ViewCommand(VIEW_FIND_NEXT);
    EXPECT_TRUE(viewer_fakes::messages.empty());
    EXPECT_EQ(MemoryRowsState()->selectColumn, 0);
    ViewCommand(VIEW_FIND_NEXT);
    EXPECT_EQ(MemoryRowsState()->selectColumn, 11);
    ViewCommand(VIEW_TOGGLE_HEX);
    snprintf(viewerRecord.searchText, sizeof viewerRecord.searchText, "6e 65");
    ViewCommand(VIEW_FIND);
    EXPECT_TRUE(viewer_fakes::messages.empty());
    EXPECT_EQ(Row(1).substr(0, 7), "0      ");
    EXPECT_EQ(MemoryRowsState()->selectColumn, 7);
    ViewCommand(VIEW_TOGGLE_HEX);
    ViewCommand(VIEW_FIND_NEXT);  // no hex text in the text lines
    EXPECT_EQ(viewer_fakes::messages, (std::vector<ULONG>{3}));
}

TEST_F(ViewerTest, FindCancelledOrEmptyLeavesTheView) {
    std::string data;
    // The many rows keep the search busy long enough to report its progress several times, so it
    // can be cancelled before it gets to the target at the very end.
    for (int i = 0; i < 40000; i++) data += "row " + std::to_string(i) + "\n";
    Open(data + "target\n", 4, 40);
    ViewCommand(VIEW_PAGE_DOWN);
    Lines before = Rows();
    snprintf(viewerRecord.searchText, sizeof viewerRecord.searchText, "target");
    viewer_fakes::cancelAfterUpdates = 2;
    ViewCommand(VIEW_FIND);
    EXPECT_EQ(Rows(), before);
    EXPECT_TRUE(viewer_fakes::messages.empty());
    EXPECT_STREQ(viewFile.searchText, "");  // as it was before the cancelled search
    // Shows that the search really ran into the cancel point and did not finish or stop earlier.
    EXPECT_GT(viewer_fakes::searchUpdates, 2);

    viewer_fakes::Reset();
    viewerRecord.searchText[0] = 0;
    ViewCommand(VIEW_FIND_NEXT);
    // With an empty text no search is even opened, so the view has no reason to change.
    EXPECT_EQ(viewer_fakes::searchOpens, 0);
    EXPECT_EQ(Rows(), before);

    // The same search without a cancel finds the target. This shows that the earlier attempt left
    // the file open and usable.
    snprintf(viewerRecord.searchText, sizeof viewerRecord.searchText, "TARGET");
    ViewCommand(VIEW_FIND);
    EXPECT_EQ(Row(1), "target");
}

TEST_F(ViewerTest, AMatchNeverSpansTwoDisplayLines) {
    Open("top\nabcdefghijKLMNOP\n", 3, 10, true);
    EXPECT_EQ(Rows(), (Lines{"top", "abcdefghij", "KLMNOP"}));
    // j and K are neighbours in the file, and case is ignored, so only the break at width 10 keeps
    // them apart. A search over the raw bytes alone would report a match that no row can select.
    snprintf(viewerRecord.searchText, sizeof viewerRecord.searchText, "jk");
    ViewCommand(VIEW_FIND);
    EXPECT_EQ(viewer_fakes::messages, (std::vector<ULONG>{3}));
    snprintf(viewerRecord.searchText, sizeof viewerRecord.searchText, "mno");
    ViewCommand(VIEW_FIND);
    EXPECT_EQ(Row(1), "KLMNOP");
    // The column counts from the start of the display line, not of the physical line, where M
    // would be at 12.
    EXPECT_EQ(MemoryRowsState()->selectColumn, 2);
}

TEST_F(ViewerTest, AMatchIsFoundWhereverItLiesAgainstTheReadsOfTheSearch) {
    // The file is sifted in reads of several blocks that overlap by the
    // text's length less one: a match just before, across and just after
    // the places where one read ends and the next begins is found at its
    // line. Lines of 64 bytes; the search starts at the second line (byte
    // 64) and this file is read a block at a time: every start from a
    // little before the end of the first and second reads (less the
    // overlap) to a little after a whole block's is tried.
    const std::string needle = "Needle";
    // Reads that overlap by 5 bytes advance by 4096 - 5 = 4091, so this is the distance between
    // the starts of two neighbouring reads of one block.
    const long step = 4096 - static_cast<long>(needle.size()) + 1;
    std::vector<long> starts;
    // For n = 1 the starts run from 64 + 4091 - 8 = 4147 to 64 + 4096 + 2 = 4162, and for n = 2
    // from 8238 to 8258. That covers the seams with and without the overlap.
    for (long n = 1; n <= 2; ++n)
        for (long start = 64 + n * step - 8; start <= 64 + n * 4096 + 2; ++start) starts.push_back(start);
    for (long start : starts) {
        std::string data;
        while (data.size() < (64u << 10)) data += std::string(63, 'x') + "\n";
        data.replace(static_cast<size_t>(start), needle.size(), needle);
        Open(data, 3, 80);
        snprintf(viewerRecord.searchText, sizeof viewerRecord.searchText, "nEEDLE");
        ViewCommand(VIEW_FIND);
        // A needle that starts 58 to 63 bytes into a line overwrites its newline and joins it to
        // the next one. The expected row is therefore looked up in the changed data and not
        // derived from multiples of 64.
        const size_t lineStart = data.rfind('\n', static_cast<size_t>(start)) + 1;
        const size_t lineEnd = data.find('\n', static_cast<size_t>(start));
        ASSERT_EQ(Row(1), data.substr(lineStart, lineEnd - lineStart)) << "a match at byte " << start;
        ASSERT_TRUE(viewer_fakes::messages.empty()) << "a match at byte " << start;
        viewer_fakes::Reset();
    }
}

TEST_F(ViewerTest, FindInHexModeSearchesTheHexText) {
    Open("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 3, 80);
    ViewCommand(VIEW_TOGGLE_HEX);
    // These are the codes of U and V as the hex row prints them, with the space between. U is byte
    // 20, or 0x14, so it stands fifth in the row that starts at 0x10.
    snprintf(viewerRecord.searchText, sizeof viewerRecord.searchText, "55 56");
    ViewCommand(VIEW_FIND);
    EXPECT_EQ(viewer_fakes::messages.size(), 0u);
    EXPECT_EQ(Row(1).substr(0, 7), "10     ");
    // The 7 offset columns, four bytes of 3 columns and the bar of 2 put the match at column 21.
    EXPECT_EQ(MemoryRowsState()->selectColumn, 7 + 4 * 3 + 2);
}

// ---------------------------------------------------------------------------
// Opening, reloading, closing
// ---------------------------------------------------------------------------

TEST_F(ViewerTest, OpenFailureShowsMessageSevenAndKeepsTheRows) {
    Open("shown\n", 2, 20);
    SetPath("missing.txt");
    // The old file is given up even though the new one cannot be opened: its rows stay on the
    // surface, but nothing is open behind them. Commands that follow must therefore test for an
    // open file first.
    EXPECT_EQ(ViewReload(), -1);
    EXPECT_EQ(viewer_fakes::messages, (std::vector<ULONG>{7}));
    EXPECT_EQ(Row(1), "shown");
    EXPECT_EQ(viewFile.open, 0);
    ViewCommand(VIEW_LINE_DOWN);  // nothing open: nothing happens
    EXPECT_EQ(Row(1), "shown");
}

TEST_F(ViewerTest, ADirectoryIsNotOpened) {
    dir.mkdir("folder");
    // The surface is installed by hand because ViewOpen is called directly here, to see its return
    // value.
    MemoryRowsInstall(2, 20);
    SetPath("folder");
    EXPECT_EQ(ViewOpen(), -1);
    EXPECT_EQ(viewer_fakes::messages, (std::vector<ULONG>{7}));
    EXPECT_EQ(viewFile.open, 0);
}

TEST_F(ViewerTest, ReloadKeepsHexOpenClearsIt) {
    dir.write("second.txt", "other file\n");
    Open("first\n", 2, 80);
    ViewCommand(VIEW_TOGGLE_HEX);
    // Changing the path alone shows nothing new; the request does. Both requests read the same
    // second file, so hex mode is the only difference between reload and open. 6f is the code of
    // the o in "other".
    SetPath("second.txt");
    EXPECT_EQ(ViewRequest(VIEW_REQUEST_RELOAD, 0), 0);
    EXPECT_EQ(viewFile.hex, 1);
    EXPECT_EQ(Row(1).substr(0, 9), "0      6f");
    EXPECT_EQ(ViewRequest(VIEW_REQUEST_OPEN, 0), 0);
    EXPECT_EQ(viewFile.hex, 0);
    EXPECT_EQ(Row(1), "other file");
    ViewRequest(VIEW_REQUEST_CLOSE, 0);
    EXPECT_EQ(viewFile.open, 0);
    EXPECT_EQ(viewFile.dataEnd, 0);
    EXPECT_EQ(viewFile.width, 80);
}

TEST_F(ViewerTest, RelayoutTakesTheNewSizeAndKeepsTheTop) {
    Open(NumberedLines(10), 3, 40);
    ViewCommand(VIEW_LINE_DOWN);
    MemoryRowsInstall(5, 40);
    ViewRequest(VIEW_REQUEST_RELAYOUT, 0);
    EXPECT_EQ(viewFile.rows, 5);
    EXPECT_EQ(Rows(), Numbers(2, 6));
    // A depth of 0 means that each batch of row updates that was begun has also been ended.
    EXPECT_EQ(MemoryRowsState()->batchDepth, 0);
}

// ---------------------------------------------------------------------------
// Small surfaces
// ---------------------------------------------------------------------------

TEST_F(ViewerTest, SurfacesWithoutARowOrColumnShowNothing) {
    struct Case {
        LONG rows, columns;
    };
    for (Case c : {Case{0, 40}, Case{5, 0}, Case{-3, -3}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns));
        for (bool wrap : {false, true}) {
            Open(NumberedLines(50), c.rows, c.columns, wrap);
            // Rows must be 0 even when only the columns are missing, as with 5 x 0, and for
            // negative sizes. One test on the rows is then enough to keep the commands from
            // drawing.
            EXPECT_EQ(viewFile.rows, 0);
            // Relies on the command values being consecutive from VIEW_LINE_UP to VIEW_FIND_NEXT.
            // A command added outside this range would not be tried here.
            for (LONG command = VIEW_LINE_UP; command <= VIEW_FIND_NEXT; command++) ViewCommand(command);
            ViewGoTo(100);
            ViewRelayout();
            EXPECT_EQ(MemoryRowsState()->writes, 0);
            ViewClose();
        }
    }
}

TEST_F(ViewerTest, OneRowOneColumnStillScrolls) {
    // Every letter is a display line of its own. Rows less two would be -1 for a page, so a page
    // must still move by at least one line, and in the right direction.
    Open("ab\ncd\n", 1, 1, true);
    EXPECT_EQ(Rows(), (Lines{"a"}));
    ViewCommand(VIEW_LINE_DOWN);
    EXPECT_EQ(Rows(), (Lines{"b"}));
    ViewCommand(VIEW_PAGE_DOWN);
    EXPECT_EQ(Rows(), (Lines{"c"}));
    ViewCommand(VIEW_END);
    EXPECT_EQ(Rows(), (Lines{"d"}));
    ViewCommand(VIEW_PAGE_UP);
    EXPECT_EQ(Rows(), (Lines{"c"}));
    ViewCommand(VIEW_LINE_UP);
    EXPECT_EQ(Rows(), (Lines{"b"}));
}

// ---------------------------------------------------------------------------
// Long physical lines and large files
// ---------------------------------------------------------------------------

TEST_F(ViewerTest, APhysicalLineOfManyDisplayLinesStepsUpCorrectly) {
    // 1000 characters at W = 2: 500 display lines in one physical line.
    std::string data = "head\n";
    for (int i = 0; i < 1000; i++) data.push_back(char('a' + i % 26));
    data += "\ntail\n";
    Open(data, 3, 2, true);
    Lines all = AllLines();
    ASSERT_EQ(all.size(), 504u);  // "head" and "tail" take two rows each
    ViewCommand(VIEW_END);
    EXPECT_EQ(Rows(), (Lines{all[501], all[502], all[503]}));
    // The first pass uses 500, one above the End view that starts at 501. Almost all steps stay
    // inside one physical line without spaces, where a step up has to land an exact multiple of 2
    // characters from its start.
    for (size_t first = 501; first-- > 0;) {
        ViewCommand(VIEW_LINE_UP);
        ASSERT_EQ(Rows(), (Lines{all[first], all[first + 1], all[first + 2]})) << first;
    }
}

TEST_F(ViewerTest, AFileOfFiveGiBOpensAndShowsItsEnd) {
    const long long size = 5LL << 30;
    const std::string tail = "\nsecond to last\r\nthe last line";
    std::string host = dir / "big.dat";
    int fd = ::open(host.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // Extending the file this way fills it with zeros without writing them, so on file systems
    // with sparse files the test needs little disk space. Only the first 6 bytes and the tail are
    // written.
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ASSERT_EQ(::pwrite(fd, "start\n", 6, 0), 6);
    // The tail is placed so that its last byte is the last of the file. It starts with a line end
    // that cuts it off from the zeros, and has none at its end.
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), size - static_cast<long long>(tail.size())),
              ssize_t(tail.size()));
    ::close(fd);

    MemoryRowsInstall(4, 60);
    SetPath("big.dat");
    ASSERT_EQ(ViewOpen(), 0);
    EXPECT_EQ(viewFile.fileSize, size);
    EXPECT_EQ(viewFile.dataEnd, size);
    EXPECT_EQ(Row(1), "start");
    ViewCommand(VIEW_END);
    EXPECT_EQ(Row(3), "second to last");
    EXPECT_EQ(Row(4), "the last line");
    EXPECT_EQ(viewFile.bottom, size);
    ViewCommand(VIEW_LINE_UP);
    EXPECT_EQ(Row(4), "second to last");
    ViewCommand(VIEW_TOGGLE_HEX);
    ViewCommand(VIEW_END);
    // The last hex row starts at 0x140000000 - 16. The offset needs nine digits here, more than
    // the usual seven columns, and must not be cut to 32 bits.
    EXPECT_EQ(Row(4).substr(0, 10), "13ffffff0 ");
    EXPECT_EQ(Row(4).substr(Row(4).size() - 4), "line");
    // Half the size is 0xa0000000, which no longer fits a signed 32-bit number, so the offset has
    // to stay 64 bits wide all the way from the request to the row.
    ViewGoTo(size / 2);
    EXPECT_EQ(viewFile.top, size / 2);
    EXPECT_EQ(Row(1).substr(0, 9), "a0000000 ");
}

// Find in a line of megabytes: the match is shown on the row that reading
// down from the top would have shown it on, however far the line began.
TEST_F(ViewerTest, FindInALineOfMegabytesShowsTheRowReadingDownShows) {
    std::string data;
    while (data.size() < (3u << 20)) data += data.size() % 7 ? "word " : "wordy  ";
    // The needle goes in at about 2.5 MiB. The data contains no line end at all, so the row it
    // falls on depends on every break since the start of the file.
    data.replace((5u << 19) + 11, 6, "NEEDLE");
    for (bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "wrapped" : "not wrapped");
        Open(data, 4, 37, wrap);
        snprintf(viewerRecord.searchText, sizeof viewerRecord.searchText, "needle");
        LONGLONG expected = -1;
        LONG column = -1;
        // The expected row is found by plain reading from the top. The first line is read and
        // ignored, because the search also starts below the top row.
        ViewSeek(viewFile.top);
        ViewReadLine();
        for (;;) {
            // The position must be taken before the read, which moves it on to the start of the
            // next display line.
            LONGLONG start = ViewPosition();
            LONG n = ViewReadLine();
            // A negative result would mean that the data ended without the needle. Stopping there
            // keeps the loop from running for ever.
            ASSERT_GE(n, 0);
            size_t at = std::string(viewFile.line, size_t(n)).find("NEEDLE");
            if (at != std::string::npos) {
                expected = start;
                column = LONG(at);
                break;
            }
        }
        ViewCommand(VIEW_FIND);
        EXPECT_EQ(viewFile.top, expected);
        EXPECT_EQ(MemoryRowsState()->selectColumn, column);
        EXPECT_EQ(Row(1).substr(size_t(column), 6), "NEEDLE");
        ViewClose();
    }
}
