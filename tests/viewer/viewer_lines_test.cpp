// Display lines: line ends, tabs, word wrap, the hexadecimal line, and what
// each document kind shows.
#include <cstdint>

#include "viewer_fixture.h"

using Lines = std::vector<std::string>;

// Taking ints lets a list hold values such as 0xFF without a narrowing error. Zero bytes are kept
// too, which a plain C string literal would cut short.
static std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// Writes the least significant byte first, so 16 becomes 10 00 00 00. The shift binds tighter than
// the mask, so each term is (v >> n) & 0xFF.
static std::string LittleLong(uint32_t v) {
    return Bytes({int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24 & 0xFF)});
}

// ---------------------------------------------------------------------------
// Line ends and tabs
// ---------------------------------------------------------------------------

TEST_F(ViewerTest, LineEndsGiveOneRowPerPhysicalLine) {
    struct Case {
        const char* name;
        std::string data;
        Lines lines;
    };
    // In the NUL case the explicit length 5 keeps the zero byte in the string. The literal is
    // split after \xFF because a hexadecimal escape would otherwise take the following c as one
    // more digit.
    const Case cases[] = {
        {"CR LF with a blank line", "one\r\ntwo\r\n\r\nfour\r\n", {"one", "two", "", "four"}},
        {"LF with a blank line", "a\n\nb\n", {"a", "", "b"}},
        {"CR alone", "a\rb\r", {"a", "b"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"VT ends a line", "a\vb", {"a", "b"}},
        {"last line without a line end", "first\nlast", {"first", "last"}},
        {"one byte", "x", {"x"}},
        {"NUL shows as a space, 0xFF too",
         std::string("a\0b\xFF"
                     "c",
                     5),
         {"a b c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.data);
        EXPECT_EQ(viewFile.kind, DOC_TEXT);
        EXPECT_EQ(AllLines(), c.lines);
        for (size_t i = 0; i < c.lines.size(); i++) EXPECT_EQ(Row(LONG(i) + 1), c.lines[i]);
        // Row counts from 1, so this is the row just below the last line. It must be blank: a
        // final line end closes its line and does not open another one.
        EXPECT_EQ(Row(LONG(c.lines.size()) + 1), "");
        ViewClose();
    }
}

TEST_F(ViewerTest, TabsExpandToTheNextMultipleOfEight) {
    Open("abcde\tX\nabcdefgh\tY\n\tZ\n");
    EXPECT_EQ(Row(1), "abcde   X");          // column 5: 3 spaces
    EXPECT_EQ(Row(2), "abcdefgh        Y");  // column 8: 8 spaces
    EXPECT_EQ(Row(3), "        Z");
}

// ---------------------------------------------------------------------------
// Width and word wrap
// ---------------------------------------------------------------------------

TEST_F(ViewerTest, WordWrapBreaksAtTheLastSpaceWithinTheWidth) {
    // The first four words take 19 columns and the space after them is the 20th, so the break
    // falls there and that space is not part of the expected row.
    Open("aaaa bbbb cccc dddd eeee ffff\r\n" + std::string(30, 'x') + "\r\n", 10, 20, true);
    EXPECT_EQ(viewFile.width, 20);
    EXPECT_EQ(Rows()[0], "aaaa bbbb cccc dddd");
    EXPECT_EQ(Rows()[1], "eeee ffff");
    EXPECT_EQ(Rows()[2], std::string(20, 'x'));  // no space: cut after exactly 20
    EXPECT_EQ(Rows()[3], std::string(10, 'x'));
    EXPECT_EQ(Rows()[4], "");
}

TEST_F(ViewerTest, ALineThatFillsTheWidthExactlyIsOneRow) {
    // When a line uses up the width, the line end behind it must be consumed along with it.
    // Otherwise an empty row would stand between the x row and "next". The 255 letters y repeat
    // the check for the width without wrap, and with a bare LF.
    Open(std::string(20, 'x') + "\r\nnext\r\n" + std::string(255, 'y') + "\nlast", 10, 20, true);
    EXPECT_EQ(Row(1), std::string(20, 'x'));
    EXPECT_EQ(Row(2), "next");
    ViewCommand(VIEW_TOGGLE_WRAP);  // off: W = 255
    EXPECT_EQ(viewFile.width, VIEW_WIDTH_NO_WRAP);
    EXPECT_EQ(Row(3), std::string(255, 'y'));
    EXPECT_EQ(Row(4), "last");
}

TEST_F(ViewerTest, WithoutWrapALongLineSplitsAt255) {
    // Without wrap the width does not depend on the surface: 300 letters split into 255 and 45
    // although the surface has 80 columns.
    Open(std::string(300, 'q') + "\n", 5, 80, false);
    EXPECT_EQ(Row(1), std::string(255, 'q'));
    EXPECT_EQ(Row(2), std::string(45, 'q'));
    EXPECT_EQ(Row(3), "");
}

TEST_F(ViewerTest, ToggleWrapFollowsTheConfigurationRecord) {
    // The line has 24 characters. At width 10, "aaaa bbbb" and its space fill the row exactly, and
    // so do "cccc dddd" and its space, which leaves "eeee" for a third row. Toggling back must
    // give the single row again.
    Open("aaaa bbbb cccc dddd eeee\n", 5, 10, false);
    EXPECT_EQ(Row(1), "aaaa bbbb cccc dddd eeee");
    ViewCommand(VIEW_TOGGLE_WRAP);
    EXPECT_EQ(ULONG{configRecord.viewerWordWrap}, 1u);  // a copy: the record is packed
    EXPECT_EQ(Rows(), (Lines{"aaaa bbbb", "cccc dddd", "eeee", "", ""}));
    ViewCommand(VIEW_TOGGLE_WRAP);
    EXPECT_EQ(ULONG{configRecord.viewerWordWrap}, 0u);  // a copy: the record is packed
    EXPECT_EQ(Row(1), "aaaa bbbb cccc dddd eeee");
}

// ---------------------------------------------------------------------------
// Hexadecimal lines
// ---------------------------------------------------------------------------

TEST_F(ViewerTest, HexLineOfSixteenBytes) {
    std::string data;
    for (int b = 0x41; b <= 0x50; b++) data.push_back(char(b));
    Open(data +
             "\r\n\x1A"
             "z",
         4, 80);
    ViewCommand(VIEW_TOGGLE_HEX);
    const std::string bar = "\xB3 ";
    // The layout is fixed: 7 columns of offset, 16 bytes of 3 columns each, three bars of 2
    // columns and 2 more spaces put the text at column 63. Its 16 characters end the row at 79.
    EXPECT_EQ(Row(1), "0      41 42 43 44 " + bar + "45 46 47 48 " + bar + "49 4a 4b 4c " + bar +
                          "4d 4e 4f 50   ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Row(1).size(), 79u);
    // The last line ends early, with the file's last byte in it.
    EXPECT_EQ(Row(2), "10     0d 0a 1a 7a " + bar + std::string(63 - 7 - 14, ' ') + "...z");
    EXPECT_EQ(Row(3), "");
}

TEST_F(ViewerTest, HexLinesStartWhereverTheTopIs) {
    Open(std::string(40, 'a'), 3, 80);
    // Hex rows are not aligned to multiples of 16. They count on from the top, so offset 5 is
    // followed by 0x15 and 0x25.
    ViewGoTo(5);
    ViewCommand(VIEW_TOGGLE_HEX);
    EXPECT_EQ(Row(1).substr(0, 10), "5      61 ");
    EXPECT_EQ(Row(2).substr(0, 7), "15     ");
    EXPECT_EQ(Row(3).substr(0, 7), "25     ");
    // Back to text: the top moves to the start of the line holding byte 4.
    ViewCommand(VIEW_TOGGLE_HEX);
    EXPECT_EQ(viewFile.top, 0);
    EXPECT_EQ(Row(1), std::string(40, 'a'));
}

TEST_F(ViewerTest, TheLastByteOfAFileIsShownInTextAndHex) {
    Open("abc", 3, 80);
    // dataEnd is exclusive: it is one past the last byte, so a three-byte file has 3 here.
    EXPECT_EQ(viewFile.dataEnd, 3);
    EXPECT_EQ(Row(1), "abc");
    ViewCommand(VIEW_TOGGLE_HEX);
    // Three bytes fill 7 + 9 = 16 columns, and the padding carries on to column 63 where the text
    // starts. No bar is drawn, because the first group of four is not full.
    EXPECT_EQ(Row(1), "0      61 62 63 " + std::string(63 - 16, ' ') + "abc");
}

// ---------------------------------------------------------------------------
// Document kinds
// ---------------------------------------------------------------------------

TEST_F(ViewerTest, WordPerfectShowsTextWithoutFunctions) {
    // The four signature bytes are followed by the offset of the text as a little-endian long.
    // Eight zero bytes then pad the header to 4 + 4 + 8 = 16, the same value that dataStart must
    // take.
    std::string header = Bytes({0xFF, 0x57, 0x50, 0x43}) + LittleLong(16) + std::string(8, '\0');
    // A variable-length function D4: subfunction, length 9, body, trailer.
    std::string variable = Bytes({0xD4, 0x02, 9, 0, 'X', 'Y', 'Z', 9, 0, 0x02, 0xD4});
    // C0 41 1 C0 holds the number before the set and shows as e. A9 becomes a hyphen and A0 a
    // space, while the C3 group and the D4 function vanish. Both 0D and 0A end a line, and so does
    // the pair 01 90 before "end".
    std::string text = "Caf" + Bytes({0xC0, 41, 1, 0xC0}) + " au lait" + Bytes({0x0D}) + "a" + Bytes({0xA9}) +
                       "b" + Bytes({0xC3, 0x01, 0xC3}) + "c" + variable + "d" + Bytes({0x0A}) + "x" +
                       Bytes({0xA0}) + "y" + Bytes({0x01, 0x90}) + "end";
    Open(header + text);
    EXPECT_EQ(viewFile.kind, DOC_WORDPERFECT);
    EXPECT_EQ(viewFile.dataStart, 16);
    EXPECT_EQ(viewFile.dataEnd, LONGLONG(header.size() + text.size()));
    EXPECT_EQ(AllLines(), (Lines{"Cafe au lait", "a-bcd", "x y", "end"}));
}

TEST_F(ViewerTest, WordPerfectExtendedCharacters) {
    struct Case {
        LONG set, number;
        char shown;
    };
    // Accented letters are reduced to plain ones. Several entries sit on either side of a limit:
    // in set 1, 241 gives o and 242 a space; in set 3, 87 gives + and 88 a space. A number of -1
    // must give a space as well, not an access before a table.
    const Case cases[] = {
        {1, 41, 'e'},  {1, 40, 'E'},  {1, 23, 's'},  {1, 57, 'n'},  {1, 63, 'o'}, {1, 71, 'u'},
        {1, 153, 'l'}, {1, 177, 's'}, {1, 241, 'o'}, {1, 242, ' '}, {4, 9, '<'},  {4, 10, '>'},
        {4, 33, '-'},  {4, 8, '?'},   {4, 101, ' '}, {4, 102, ' '}, {3, 0, '+'},  {3, 87, '+'},
        {3, 88, ' '},  {2, 5, ' '},   {8, 1, ' '},   {1, -1, ' '},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ViewWordPerfectChar(c.set, c.number), c.shown) << c.set << "," << c.number;
}

TEST_F(ViewerTest, WordStarLettersEscapesAndTheEndMark) {
    // Five bytes and 123 zeros make the header 128 bytes long, which is where dataStart must
    // point.
    std::string header = Bytes({0x1D, 0, 0, 0, 0x50}) + std::string(123, '\0');
    // EF is the letter o with its high bit set, and 8D 8A are CR LF with theirs set, so they end
    // the first row. After 1B the next byte shows as it is, 1F shows as a hyphen, and a pair of 1D
    // bytes hides what lies between them. That turns the second line into "AQB-CD".
    std::string text = "Hell" + Bytes({0xEF}) + " w" + Bytes({0xEF}) + "rld" + Bytes({0x8D, 0x8A}) + "A" +
                       Bytes({0x1B}) + "Q" + "B" + Bytes({0x1F}) + "C" + Bytes({0x1D}) + "hidden" +
                       Bytes({0x1D}) + "D\r\nend" + Bytes({0x1A}) + "junk after the end\r\nmore junk\r\n";
    Open(header + text);
    EXPECT_EQ(viewFile.kind, DOC_WORDSTAR);
    EXPECT_EQ(viewFile.dataStart, 128);
    EXPECT_EQ(Rows()[0], "Hello world");
    EXPECT_EQ(Rows()[1], "AQB-CD");
    EXPECT_EQ(Rows()[2], "end");  // 0x1A ends the data; the text before it shows
    EXPECT_EQ(Rows()[3], "");
    EXPECT_EQ(viewFile.dataEnd, LONGLONG(header.size() + text.find('\x1A')));
    // End works back from dataEnd. Were it to start from the size of the file, the junk behind the
    // 1A mark would come into view.
    ViewCommand(VIEW_END);
    EXPECT_EQ(Rows()[2], "end");
    EXPECT_EQ(Rows()[3], "");
}

// An escaped byte that fills the last column ends the row; the byte after
// it starts the next row instead of being read and cut off.
TEST_F(ViewerTest, WordStarEscapeInTheLastColumnLosesNoByte) {
    struct Case {
        const char* name;
        LONG columns;
        bool wrap;
        size_t before;  // letters ahead of the escape: one less than the width
    };
    // The 1B byte takes no column itself, so 254 letters and the escaped X make 255, and 19
    // letters and X make 20. The row is full exactly when the escape has been handled.
    const Case cases[] = {
        {"wrap off, width 255", 40, false, 254},
        {"wrap on, width 20, no space", 20, true, 19},
    };
    std::string header = Bytes({0x1D, 0, 0, 0, 0x50}) + std::string(123, '\0');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(header + std::string(c.before, 'b') + Bytes({0x1B}) + "XYZ\r\nnext\r\n", 10, c.columns, c.wrap);
        ASSERT_EQ(viewFile.kind, DOC_WORDSTAR);
        EXPECT_EQ(Row(1), std::string(c.before, 'b') + "X");
        EXPECT_EQ(Row(2), "YZ");
        EXPECT_EQ(Row(3), "next");
        ViewClose();
    }
}

TEST_F(ViewerTest, WordStarRecognisedByItsMarkedWordEnds) {
    // There is no header here, so the kind can come only from the contents: twelve words whose
    // last letter is E4, a d with its high bit set. With no header to skip, the text starts at
    // byte 0.
    std::string text;
    for (int i = 0; i < 12; i++) text += "wor" + Bytes({0xE4}) + " ";
    Open(text + "\r\n");
    EXPECT_EQ(viewFile.kind, DOC_WORDSTAR);
    EXPECT_EQ(viewFile.dataStart, 0);
    EXPECT_EQ(Row(1).substr(0, 10), "word word ");
}

TEST_F(ViewerTest, HeaderedDocumentsShowOnlyTheirTextRange) {
    struct Case {
        int b0, b1;
        LONGLONG start;
        int endOffset;
    };
    // Each entry gives the two leading bytes, the offset where the text starts and the place in
    // the header of the four-byte field holding the end of the text.
    const Case cases[] = {
        {0x31, 0xBE, 128, 14}, {0xDB, 0xA5, 384, 28}, {0x9B, 0xA5, 384, 32}, {0x01, 0xFE, 256, 38}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b0);
        // 01 is dropped, FF shows as a space and 80 is kept as it is, which gives "visible
        // text\x80".
        std::string body = "visible" + Bytes({0x01, 0xFF}) + "text" + Bytes({0x80}) + "\r\nsecond";
        std::string header(static_cast<size_t>(c.start), '\0');
        header[0] = char(c.b0);
        header[1] = char(c.b1);
        // The field is overwritten with exactly four bytes, so the header keeps its length. The
        // end is the start plus the body, and " hidden tail" follows with no line end between: if
        // the end were ignored, the last line would read "second hidden tail".
        header.replace(static_cast<size_t>(c.endOffset), 4, LittleLong(uint32_t(c.start + body.size())));
        Open(header + body + " hidden tail\r\nmore\r\n");
        EXPECT_EQ(viewFile.kind, DOC_HEADERED);
        EXPECT_EQ(viewFile.dataStart, c.start);
        EXPECT_EQ(AllLines(), (Lines{"visible text\x80", "second"}));
        ViewClose();
    }
}

TEST_F(ViewerTest, ADamagedHeaderShowsLessNeverMore) {
    std::string header(128, '\0');
    header[0] = char(0x31);
    header[1] = char(0xBE);
    // The end is limited to the size of the file: 128 header bytes and the 6 bytes of "text\r\n"
    // give 134.
    header.replace(14, 4, LittleLong(0xFFFFFFF0u));  // far past the end of the file
    Open(header + "text\r\n");
    EXPECT_EQ(viewFile.dataEnd, 134);
    EXPECT_EQ(AllLines(), (Lines{"text"}));
    ViewClose();
    // Here the start lies far past the end of the file. The range must collapse to nothing, with
    // start equal to end, and the ten rows stay blank.
    std::string wp = Bytes({0xFF, 0x57, 0x50, 0x43}) + LittleLong(0x7FFFFFFF);
    Open(wp + "abc");
    EXPECT_EQ(viewFile.dataStart, viewFile.dataEnd);
    EXPECT_EQ(Rows(), Lines(10, ""));
}

TEST_F(ViewerTest, BracketedCommandsAreHiddenNestedOnesToo) {
    // The brackets have to be counted. If the first AF ended the hiding, " more" would show in the
    // first line. The AE in the second line has no partner and hides everything up to the end of
    // the data.
    std::string text = "Text " + Bytes({0xAE}) + "cmd " + Bytes({0xAE}) + "nested" + Bytes({0xAF}) + " more" +
                       Bytes({0xAF}) + "visible\r\nnext " + Bytes({0xAE}) + "open to the end";
    Open(text);
    EXPECT_EQ(viewFile.kind, DOC_BRACKETED);
    EXPECT_EQ(AllLines(), (Lines{"Text visible", "next "}));
}

TEST_F(ViewerTest, ALongRunOfDroppedBytesEndsLinesInsteadOfReadingOn) {
    std::string header(128, '\0');
    header[0] = char(0x31);
    header[1] = char(0xBE);
    std::string body = std::string(1 << 20, '\x01') + "text";  // bytes below 32 are dropped
    header.replace(14, 4, LittleLong(uint32_t(128 + body.size())));
    Open(header + body);
    ASSERT_EQ(viewFile.kind, DOC_HEADERED);
    // Dropped bytes add no columns, so the width alone would never stop a read inside this run. A
    // line must also end after a bounded number of input bytes, which is why the run comes out as
    // empty lines with "text" on a line of its own after them.
    Lines lines = AllLines();
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "text");
    EXPECT_EQ(lines.front(), "");
    // The whole megabyte takes a few rows, so the first view reaches the end.
    EXPECT_EQ(viewFile.bottom, viewFile.dataEnd);
    EXPECT_EQ(Row(LONG(lines.size())), "text");
}

TEST_F(ViewerTest, BinaryFilesAreShownAsTheyAre) {
    std::string data;
    // The factor 37 is odd, so 256 steps run through every byte value, and 600 steps do so more
    // than twice. Bytes that end a line, expand or show as a space are replaced by Z, because they
    // could not be compared one to one. AE and AF stay in, and the kind must still be DOC_TEXT.
    for (int i = 0; i < 600; i++) {
        int b = (i * 37 + 11) % 256;
        if (b == 0 || b == 9 || b == 10 || b == 11 || b == 13 || b == 0xFF) b = 'Z';
        data.push_back(char(b));
    }
    Open(data, 5, 80);
    EXPECT_EQ(viewFile.kind, DOC_TEXT);
    // The lines are joined again because only the bytes matter here, not where the width splits
    // them.
    std::string shown;
    for (const std::string& line : AllLines()) shown += line;
    EXPECT_EQ(shown, data);
}

TEST_F(ViewerTest, EmptyFileShowsEmptyRowsAndNothingMoves) {
    Open("", 4, 20);
    EXPECT_EQ(viewFile.dataStart, 0);
    EXPECT_EQ(viewFile.dataEnd, 0);
    // The toggles come last and are not undone, so the empty file is also checked in hex and then
    // with the wrap setting changed.
    for (LONG c : {VIEW_LINE_DOWN, VIEW_PAGE_DOWN, VIEW_END, VIEW_LINE_UP, VIEW_PAGE_UP, VIEW_HOME,
                   VIEW_TOGGLE_HEX, VIEW_TOGGLE_WRAP}) {
        ViewCommand(c);
        EXPECT_EQ(Rows(), Lines(4, ""));
        EXPECT_EQ(viewFile.top, 0);
    }
}

// ---------------------------------------------------------------------------
// UTF-8 text
// ---------------------------------------------------------------------------

// UTF-8 is full of the bytes 0xAE and 0xAF (® is C2 AE, ů C5 AF, Я D0 AF):
// valid UTF-8 is plain text and shows whole; the same bytes without their
// lead bytes still make a bracketed document.
TEST_F(ViewerTest, Utf8TextIsPlainTextNotABracketedDocument) {
    struct Case {
        const char* name;
        std::string data;
        LONG kind;
        Lines lines;
    };
    const std::string longUtf8 = [] {
        std::string s;
        while (s.size() < 2500) s += "Привет ® мир ů, ";
        return s;
    }();
    // One invalid sequence is enough to lose the UTF-8 reading: E9 followed by a space makes the
    // last text bracketed, even though it ends with a valid C3 A9. Those two bytes still show
    // unchanged.
    const Case cases[] = {
        {"registered sign and Czech",
         "Firma® a.s., Brno, ulice Dlouhá 5, Růžena\n",
         DOC_TEXT,
         {"Firma® a.s., Brno, ulice Dlouhá 5, Růžena"}},
        {"Cyrillic", "Я знаю: ЯЯЯ\r\nвторая\n", DOC_TEXT, {"Я знаю: ЯЯЯ", "вторая"}},
        {"a character cut by the end of the first 2000 bytes", longUtf8 + "end\n", DOC_TEXT, {}},
        {"bare brackets",
         "Text " + Bytes({0xAE}) + "cmd" + Bytes({0xAF}) + "visible\n",
         DOC_BRACKETED,
         {"Text visible"}},
        {"invalid UTF-8 with brackets",
         "Caf" + Bytes({0xE9}) + " au lait " + Bytes({0xAE}) + "x" + Bytes({0xAF}) + "ok " +
             Bytes({0xC3, 0xA9}) + "\n",
         DOC_BRACKETED,
         {"Caf" + Bytes({0xE9}) + " au lait ok " + Bytes({0xC3, 0xA9})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.data, 5, 255);
        EXPECT_EQ(viewFile.kind, c.kind);
        // An entry without lines checks only the kind.
        if (!c.lines.empty()) {
            EXPECT_EQ(AllLines(), c.lines);
        }
        ViewClose();
    }
}

// A valid UTF-8 sequence is one character and takes one column, for the
// width, tabs and wrap; a byte that is not valid UTF-8 takes one column and
// is shown as it is (the window draws its code page 850 glyph). Hex shows
// the bytes.
TEST_F(ViewerTest, Utf8CharactersTakeOneColumnEach) {
    const std::string e = "\xC3\xA9";             // é
    const std::string clef = "\xF0\x9D\x84\x9E";  // a four-byte character
    struct Case {
        const char* name;
        std::string data;
        LONG columns;
        bool wrap;
        Lines lines;
    };
    // Each é is two bytes, so the line has 600 bytes but 300 columns. Splitting by bytes would cut
    // at 255, in the middle of a character; the expected rows hold 255 and 45 whole characters.
    std::string e300;
    for (int i = 0; i < 300; i++) e300 += e;
    std::string e255, e45;
    for (int i = 0; i < 255; i++) e255 += e;
    for (int i = 0; i < 45; i++) e45 += e;
    // With the tab, three characters take 3 columns and 5 spaces lead to column 8; counting their
    // 6 bytes would give 2 spaces. ED BF BF encodes a surrogate, which UTF-8 does not allow, so it
    // takes three columns and fills the row of 4 together with the bracket.
    const Case cases[] = {
        {"300 characters without wrap", e300 + "\n", 20, false, {e255, e45}},
        {"wrapped at 10", "Grüße aus Köln\n", 10, true, {"Grüße aus", "Köln"}},
        {"cut at 4 without spaces", "Ǆǅǆ" + clef + "xЯ\n", 4, true, {"Ǆǅǆ" + clef, "xЯ"}},
        {"tab after three characters", "äöü\tx\n", 40, false, {"äöü     x"}},
        {"invalid bytes one column each",
         "\xE9t\xE9\xC3(\xED\xBF\xBFz\n",
         4,
         true,
         {"\xE9t\xE9\xC3", "(\xED\xBF\xBF", "z"}},
        {"a sequence cut by the end of the file", "ab\xE2\x82", 40, false, {"ab\xE2\x82"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.data, 5, c.columns, c.wrap);
        EXPECT_EQ(AllLines(), c.lines);
        ViewClose();
    }
    Open("é\n", 5, 80);
    ViewCommand(VIEW_TOGGLE_HEX);
    EXPECT_EQ(Row(1).substr(0, 16), "0      c3 a9 0a ");
}
