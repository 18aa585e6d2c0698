// The pattern compiler and the anchored matcher.
//
// A pattern is compiled afresh for every name into one static buffer of
// element codes, then matched against a static copy of the name. Both are
// single buffers: main thread only.
#include "pattern/pattern.h"

#include <cstring>

#include "dos/dos.h"
#include "pathutil/pathutil.h"

char selectionPattern[SELECTION_PATTERN_BYTES] = "*.*";

namespace {

BYTE compiledPattern[COMPILED_PATTERN_BYTES];
ULONG writePosition;
bool compiledOverflow;  // the elements did not fit: the pattern is refused
char nameBuffer[PATTERN_NAME_BYTES];
PCSZ lastFault = "";

// Room for the elements; the closing end element and zero byte always fit.
constexpr ULONG ELEMENT_BYTES = COMPILED_PATTERN_BYTES - 2;

// Stars that fit the buffer (three bytes each), and the positions of a name
// that the matcher remembers for each of them.
constexpr ULONG MAX_STARS = COMPILED_PATTERN_BYTES / 3 + 1;
constexpr ULONG MEMO_POSITIONS = PATTERN_NAME_BYTES + 1;
BYTE starNumberAt[COMPILED_PATTERN_BYTES];  // star number of the star element at an offset

// A fault in the pattern never stops the compilation and is never shown:
// each has a fixed outcome. The text is kept for inspection only.
void PatternFault(PCSZ text, PCSZ pattern, size_t position) {
    (void)pattern;
    (void)position;
    lastFault = text;
}

void EmitByte(BYTE b) {
    if (writePosition >= ELEMENT_BYTES) {
        compiledOverflow = true;
        return;
    }
    compiledPattern[writePosition++] = b;
}

// What the class member emitted last was, for the "-" of a range.
enum class LastMember { None, Single, RangeHigh, EscapedCode };

// Compiles the class that starts after the "[" at text[i]; answers the
// position after the class.
size_t CompileClass(PCSZ pattern, size_t i, size_t length) {
    const auto* text = reinterpret_cast<const unsigned char*>(pattern);
    BYTE code = PAT_CLASS;
    if (i < length && text[i] == '^') {
        ++i;
        code = PAT_NOT_CLASS;
    }
    EmitByte(code);
    const ULONG countPosition = writePosition;
    EmitByte(0);

    ULONG memberBytes = 0;
    LastMember last = LastMember::None;
    bool closed = false;
    auto emitMember = [&](BYTE c) {
        if (c == PAT_RANGE) {
            // A member byte equal to the range code would be read back as a
            // range; a range of that one byte says the same unambiguously.
            EmitByte(PAT_RANGE);
            EmitByte(c);
            EmitByte(c);
            memberBytes += 3;
            last = LastMember::EscapedCode;
        } else {
            EmitByte(c);
            memberBytes += 1;
            last = LastMember::Single;
        }
    };

    while (i < length) {
        const BYTE c = text[i++];
        if (c == ']') {
            closed = true;
            break;
        }
        if (c == '\\') {
            if (i < length) {
                emitMember(text[i++]);
            } else {
                PatternFault("Class terminates badly", pattern, i);
            }
            continue;
        }
        if (c == '-' && memberBytes > 0 && i < length && text[i] != ']' && !compiledOverflow) {
            if (last == LastMember::Single) {
                // The member emitted last becomes the low bound of a range.
                const BYTE low = compiledPattern[writePosition - 1];
                compiledPattern[writePosition - 1] = PAT_RANGE;
                EmitByte(low);
                EmitByte(text[i++]);
                memberBytes += 2;
                last = LastMember::RangeHigh;
                continue;
            }
            if (last == LastMember::EscapedCode) {
                compiledPattern[writePosition - 1] = text[i++];
                last = LastMember::RangeHigh;
                continue;
            }
            // After a range the "-" is an ordinary member: "[A-C-E]" is A to
            // C, "-" and E, not a range whose bound is overwritten.
        }
        emitMember(c);
    }

    if (!closed) PatternFault("Unterminated class", pattern, i);
    const ULONG count = memberBytes + 1;
    if (count >= 256) PatternFault("Class too large", pattern, i);
    if (memberBytes == 0) PatternFault("Empty class", pattern, i);
    if (countPosition < ELEMENT_BYTES) compiledPattern[countPosition] = static_cast<BYTE>(count);
    return closed ? i : length;
}

// --- Matching --------------------------------------------------------------
//
// A star tries the longest run first and then ever shorter ones; without
// memory a pattern of many stars would retry the same rest of the pattern
// at the same name position over and over (exponential time). The answer
// of "star k at name position p" depends on nothing else, so it is
// remembered for the duration of one match: every (star, position) pair is
// worked out once, and the answers are those of the plain search.

struct MatchState {
    const unsigned char* base;  // the name text
    ULONG length;               // its length
    bool memo;                  // positions and stars within the tables
};
MatchState state;
ULONG generation;
ULONG memoStamp[MAX_STARS][MEMO_POSITIONS];
SHORT memoAnswer[MAX_STARS][MEMO_POSITIONS];  // -1: none, else a name offset

const unsigned char* MatchSequence(const unsigned char* name, const BYTE* element);

inline bool IsLetter(unsigned char c) {
    // Plain A-to-Z lowering: national letters are not letters here.
    const unsigned char lower = (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
    return lower >= 'a' && lower <= 'z';
}
inline bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

const unsigned char* MatchStarPlain(const unsigned char* name, const BYTE* rest) {
    const unsigned char* q = name + std::strlen(reinterpret_cast<const char*>(name));
    for (;;) {
        const unsigned char* r = MatchSequence(q, rest);
        if (r) return r;
        if (q == name) return nullptr;
        --q;
    }
}

const unsigned char* MatchStar(const unsigned char* name, const BYTE* element) {
    const BYTE* rest = element + 3;  // past star, any, end
    if (!state.memo) return MatchStarPlain(name, rest);
    const ULONG star = starNumberAt[element - compiledPattern];
    const ULONG start = static_cast<ULONG>(name - state.base);
    ULONG* stamps = memoStamp[star];
    SHORT* answers = memoAnswer[star];
    if (stamps[start] == generation) return answers[start] < 0 ? nullptr : state.base + answers[start];

    // Positions above `start` already worked out answer for the longer runs.
    ULONG known = start;
    while (known <= state.length && stamps[known] != generation) ++known;
    SHORT answer = (known <= state.length) ? answers[known] : SHORT(-1);
    for (ULONG q = known; q-- > start;) {
        if (answer < 0) {
            const unsigned char* r = MatchSequence(state.base + q, rest);
            if (r) answer = static_cast<SHORT>(r - state.base);
        }
        stamps[q] = generation;
        answers[q] = answer;
    }
    return answer < 0 ? nullptr : state.base + answer;
}

const unsigned char* MatchSequence(const unsigned char* name, const BYTE* element) {
    for (;;) {
        const unsigned char c = *name;
        switch (*element) {
            case PAT_LITERAL:
                if (c != element[1]) return nullptr;
                ++name;
                element += 2;
                break;
            case PAT_ANY:
                if (c == 0) return nullptr;
                ++name;
                element += 1;
                break;
            case PAT_CLASS:
            case PAT_NOT_CLASS: {
                const BYTE* member = element + 2;
                const BYTE* end = element + 1 + element[1];
                bool hit = false;
                while (member < end) {
                    if (*member == PAT_RANGE && member + 2 < end) {
                        if (c >= member[1] && c <= member[2]) {
                            hit = true;
                            break;
                        }
                        member += 3;
                    } else {
                        if (c == *member) {
                            hit = true;
                            break;
                        }
                        ++member;
                    }
                }
                // An empty class, negated or not, fits no character.
                const bool empty = element[1] <= 1;
                if (*element == PAT_CLASS ? !hit : (c == 0 || hit || empty)) return nullptr;
                ++name;
                element = end;
                break;
            }
            case PAT_LETTER:
                if (!IsLetter(c)) return nullptr;
                ++name;
                ++element;
                break;
            case PAT_DIGIT:
                if (!IsDigit(c)) return nullptr;
                ++name;
                ++element;
                break;
            case PAT_LETTER_DIGIT:
                if (!IsLetter(c) && !IsDigit(c)) return nullptr;
                ++name;
                ++element;
                break;
            case PAT_STAR: return MatchStar(name, element);
            case PAT_END: return name;
            default: return nullptr;
        }
    }
}

}  // namespace

ULONG CompilePattern(PCSZ pattern) {
    writePosition = 0;
    compiledOverflow = false;
    lastFault = "";
    ULONG stars = 0;
    const size_t length = std::strlen(pattern);
    const auto* text = reinterpret_cast<const unsigned char*>(pattern);
    size_t i = 0;
    while (i < length) {
        const BYTE c = text[i++];
        switch (c) {
            case '*':
                if (writePosition + 3 <= ELEMENT_BYTES)
                    starNumberAt[writePosition] = static_cast<BYTE>(stars++);
                EmitByte(PAT_STAR);
                EmitByte(PAT_ANY);
                EmitByte(PAT_END);
                break;
            case '?': EmitByte(PAT_ANY); break;
            case '[': i = CompileClass(pattern, i, length); break;
            case ':':
                if (i >= length) {
                    PatternFault("No : type", pattern, i);
                    EmitByte(PAT_LITERAL);
                    EmitByte(':');
                    break;
                }
                switch (text[i++]) {
                    case 'a':
                    case 'A': EmitByte(PAT_LETTER); break;
                    case 'd':
                    case 'D': EmitByte(PAT_DIGIT); break;
                    case 'n':
                    case 'N': EmitByte(PAT_LETTER_DIGIT); break;
                    default: PatternFault("Unknown : type", pattern, i); break;
                }
                break;
            case '\\':
                EmitByte(PAT_LITERAL);
                EmitByte(i < length ? text[i++] : BYTE('\\'));
                break;
            default:
                EmitByte(PAT_LITERAL);
                EmitByte(c);
                break;
        }
    }
    if (compiledOverflow) {
        // Too large for the buffer: refused. An empty class fits no name.
        PatternFault("Pattern too complex\n", pattern, i);
        writePosition = 0;
        compiledPattern[writePosition++] = PAT_CLASS;
        compiledPattern[writePosition++] = 1;
    }
    compiledPattern[writePosition++] = PAT_END;
    compiledPattern[writePosition++] = 0;
    return writePosition;
}

const BYTE* CompiledPattern() {
    return compiledPattern;
}

PCSZ LastPatternFault() {
    return lastFault;
}

PCSZ MatchCompiled(PCSZ name, const BYTE* element) {
    state.base = reinterpret_cast<const unsigned char*>(name);
    state.length = static_cast<ULONG>(std::strlen(name));
    state.memo = state.length < MEMO_POSITIONS && element >= compiledPattern &&
                 element < compiledPattern + COMPILED_PATTERN_BYTES;
    if (++generation == 0) {
        std::memset(memoStamp, 0, sizeof memoStamp);
        generation = 1;
    }
    return reinterpret_cast<PCSZ>(MatchSequence(state.base, element));
}

ULONG NameMatchesPattern(PCSZ name, PSZ pattern) {
    if (!name || !pattern) return 0;
    if (std::strcmp(pattern, "*.*") == 0) return 1;
    const COUNTRYCODE country{0, 0};
    DosMapCase(static_cast<ULONG>(std::strlen(pattern)), &country, pattern);
    CompilePattern(pattern);

    // The copy keeps room for the dot and the NUL.
    size_t length = strnlen(name, PATTERN_NAME_BYTES - 2);
    std::memcpy(nameBuffer, name, length);
    nameBuffer[length] = 0;
    if (!HasDot(nameBuffer)) nameBuffer[length++] = '.';
    nameBuffer[length] = 0;
    DosMapCase(static_cast<ULONG>(length), &country, nameBuffer);

    PCSZ reached = MatchCompiled(nameBuffer, compiledPattern);
    return (reached && *reached == 0) ? 1 : 0;
}
