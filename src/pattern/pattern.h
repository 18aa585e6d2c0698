#pragma once
// Patterns that the user types: wildcards, character classes and character
// types, compiled into a small element code and matched against one name,
// anchored at both ends, without regard to letter case.
#include "os2def.h"

// Element codes of the compiled pattern; each is followed by its operands.
constexpr BYTE PAT_LITERAL = 1;        // code, character
constexpr BYTE PAT_ANY = 4;            // code
constexpr BYTE PAT_CLASS = 5;          // code, count, members (count = 1 + member bytes)
constexpr BYTE PAT_NOT_CLASS = 6;      // code, count, members
constexpr BYTE PAT_STAR = 7;           // code, any, end: its body
constexpr BYTE PAT_LETTER = 10;        // code
constexpr BYTE PAT_DIGIT = 11;         // code
constexpr BYTE PAT_LETTER_DIGIT = 12;  // code
constexpr BYTE PAT_RANGE = 14;         // code, low, high (a class member only)
constexpr BYTE PAT_END = 15;           // code

// The compiled pattern, its final end element and zero byte included.
constexpr ULONG COMPILED_PATTERN_BYTES = 256;
// The copy of the name under test (the name, an added dot, the NUL).
constexpr ULONG PATTERN_NAME_BYTES = 264;
constexpr ULONG SELECTION_PATTERN_BYTES = 256;

// Shared by Select Files and Deselect Files; "*.*" until the user types one.
extern char selectionPattern[SELECTION_PATTERN_BYTES];

// 1 when the whole name fits the pattern, else 0. The name is not changed;
// the pattern text is upper-cased in place (except the pattern "*.*", which
// fits every name at once). A name without a dot is tested as if it ended
// in one, so "*." fits exactly the names without an extension.
ULONG NameMatchesPattern(PCSZ name, PSZ pattern);

// Compiles the pattern (already upper-cased) into the compiled-pattern
// buffer and answers the bytes used. Faults in the pattern are reported to
// a silent fault report and have fixed outcomes; a pattern whose compiled
// form would not fit is refused: it compiles to a form that fits no name.
ULONG CompilePattern(PCSZ pattern);
// The compiled-pattern buffer, for inspection.
const BYTE* CompiledPattern();
// The last fault the compiler met ("Unterminated class", "Pattern too
// complex\n" ...), or "" when the last compilation met none.
PCSZ LastPatternFault();

// Matches the compiled pattern from element `element` against the name
// text from `name`. Answers the position in the name at which the end
// element of that sequence was reached, or null for none.
PCSZ MatchCompiled(PCSZ name, const BYTE* element);
