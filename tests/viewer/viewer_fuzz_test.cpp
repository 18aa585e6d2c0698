// Whatever a file holds, the viewer shows it without hanging or crashing:
// a seeded corpus of random files, each under a recognised header or none,
// driven through random commands on random surfaces.
#include <cctype>
#include <random>

#include "viewer_fixture.h"

namespace {

// The header bytes of every kind the viewer recognises, and none.
const std::vector<std::string> kHeads = {
    "",
    std::string("\xFF\x57\x50\x43", 4),
    std::string("\x1D\x00\x00\x00\x50", 5),
    std::string("\x31\xBE", 2),
    std::string("\xDB\xA5", 2),
    std::string("\x9B\xA5", 2),
    std::string("\x01\xFE", 2),
};

std::string RandomFile(std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> pick(0, 99);
    size_t length = std::uniform_int_distribution<size_t>(0, 9000)(random);
    int flavour = pick(random) % 4;
    std::string data = kHeads[static_cast<size_t>(pick(random)) % kHeads.size()];
    // Offsets a header names: small, inside the file, or anything.
    if (data.size() >= 2) {
        data.resize(64, '\0');
        for (size_t i = 2; i < 64; i++) data[i] = char(pick(random) < 70 ? byte(random) % 8 : byte(random));
    }
    static const char kSpecial[] = {'\r',       '\n',       '\t',       '\v',       0x1A,
                                    0x1B,       0x1D,       0x1F,       char(0xAE), char(0xAF),
                                    char(0xC0), char(0xC3), char(0xD4), char(0xFF), char(0x8A),
                                    char(0x8D), char(0xE5), ' ',        0};
    while (data.size() < length) {
        int r = pick(random);
        switch (flavour) {
            case 0: data.push_back(char(byte(random))); break;  // noise
            case 1:                                             // text with the bytes the rules look at
                data.push_back(r < 80 ? char('a' + r % 26) : kSpecial[r % sizeof kSpecial]);
                break;
            case 2:  // long lines, few line ends
                data.push_back(r < 97 ? char('A' + r % 26) : '\n');
                break;
            default:  // mostly the special bytes
                data.push_back(r < 30 ? char('x') : kSpecial[r % sizeof kSpecial]);
                break;
        }
    }
    data.resize(length);
    return data;
}

// The columns a row takes as the window system draws it: a valid UTF-8
// sequence is one, every other byte one.
size_t Columns(const std::string& row) {
    size_t columns = 0;
    for (size_t i = 0; i < row.size(); columns++) {
        unsigned char c = static_cast<unsigned char>(row[i]);
        size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 1;
        bool valid = n > 1 && i + n <= row.size();
        for (size_t k = 1; valid && k < n; k++)
            valid = (static_cast<unsigned char>(row[i + k]) & 0xC0) == 0x80;
        i += valid ? n : 1;
    }
    return columns;
}

}  // namespace

TEST_F(ViewerTest, RandomFilesNeverHangOrCrash) {
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int file = 0; file < 150; file++) {
        SCOPED_TRACE(file);
        std::string data = RandomFile(random);
        LONG rows = std::uniform_int_distribution<LONG>(-1, 9)(random);
        LONG columns = std::uniform_int_distribution<LONG>(-1, 30)(random);
        Open(data, rows, columns, percent(random) < 50, "fuzz" + std::to_string(file % 3) + ".bin");
        snprintf(viewerRecord.searchText, sizeof viewerRecord.searchText, "%c%c", 'a' + percent(random) % 26,
                 'a' + percent(random) % 26);
        for (int step = 0; step < 60; step++) {
            int command = percent(random);
            if (command < 90)
                ViewCommand(VIEW_LINE_UP + command % (VIEW_FIND_NEXT - VIEW_LINE_UP + 1));
            else
                ViewGoTo(std::uniform_int_distribution<LONGLONG>(-5, LONGLONG(data.size()) + 5)(random));
            // Whatever was done, the view stays inside the data.
            ASSERT_GE(viewFile.dataStart, 0);
            ASSERT_LE(viewFile.dataStart, viewFile.dataEnd);
            ASSERT_LE(viewFile.dataEnd, LONGLONG(data.size()));
            if (viewFile.rows > 0) {
                ASSERT_GE(viewFile.top, viewFile.dataStart);
                ASSERT_LE(viewFile.top, viewFile.dataEnd);
                ASSERT_GE(viewFile.bottom, viewFile.top);
                const size_t longest = viewFile.hex ? 79 : size_t(viewFile.width + VIEW_TAB_WIDTH);
                for (const std::string& row : Rows()) ASSERT_LE(Columns(row), longest);
            }
            ASSERT_EQ(MemoryRowsState()->batchDepth, 0);
        }
        ViewClose();
    }
}

// The byte scan that plain text is searched with finds exactly what reading
// every display line and looking into it finds: the same line, the same
// column, also for runs cut by a line's width or split across blocks.
TEST_F(ViewerTest, SearchAgreesWithReadingEveryLine) {
    std::mt19937 random(4242);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int file = 0; file < 40; file++) {
        SCOPED_TRACE(file);
        std::string data;
        size_t length = std::uniform_int_distribution<size_t>(1, 20000)(random);
        static const char kBytes[] = "abcABC \t\r\n\x1A\x8A\x00\xFFxyz";
        while (data.size() < length) data.push_back(kBytes[percent(random) % (sizeof kBytes - 1)]);
        LONG columns = std::uniform_int_distribution<LONG>(1, 40)(random);
        bool wrap = percent(random) < 50;
        Open(data, 4, columns, wrap, "search" + std::to_string(file % 2) + ".txt");
        ASSERT_EQ(viewFile.kind, DOC_TEXT);
        for (int query = 0; query < 12; query++) {
            // A run of the file's own letters, so that most queries are found.
            std::string text;
            size_t at = std::uniform_int_distribution<size_t>(0, data.size() - 1)(random);
            size_t n = std::uniform_int_distribution<size_t>(1, 4)(random);
            for (size_t i = at; i < data.size() && text.size() < n; i++)
                if (std::isalpha(static_cast<unsigned char>(data[i]))) text.push_back(data[i]);
            if (text.empty()) text = "b";
            std::string upper = text;
            for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));

            if (percent(random) < 30)
                ViewGoTo(std::uniform_int_distribution<LONGLONG>(0, LONGLONG(data.size()))(random));
            // From a column of the top row on (0: the whole top row), then
            // every line below it.
            LONG fromColumn = percent(random) < 50 ? 0 : std::uniform_int_distribution<LONG>(1, 8)(random);
            LONGLONG expectedStart = -1;
            LONG expectedColumn = -1;
            ViewSeek(viewFile.top);
            for (size_t from = size_t(fromColumn);; from = 0) {
                LONGLONG start = ViewPosition();
                LONG n2 = ViewReadLine();
                if (n2 < 0) break;
                std::string line(viewFile.line, static_cast<size_t>(n2));
                for (char& c : line) c = char(std::toupper(static_cast<unsigned char>(c)));
                size_t found = from <= line.size() ? line.find(upper, from) : std::string::npos;
                if (found != std::string::npos) {
                    expectedStart = start;
                    expectedColumn = LONG(found);
                    break;
                }
            }
            LONGLONG lineStart = -1;
            LONG column = -1;
            LONG result = ViewSearch(text.c_str(), fromColumn, nullptr, &lineStart, &column);
            ASSERT_EQ(result, expectedStart >= 0 ? 1 : 0) << text;
            if (result == 1) {
                ASSERT_EQ(lineStart, expectedStart) << text;
                ASSERT_EQ(column, expectedColumn) << text;
            }
        }
        ViewClose();
    }
}
