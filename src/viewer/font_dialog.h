#pragma once
// The font selection of the Options menu and of the viewer.
#include "os2def.h"

// A font text is a presentation-parameter font: the point size in decimal,
// a dot and the face name ("10.Courier"), in a buffer of this size.
constexpr ULONG FONT_TEXT_BYTES = 40;

// Runs the font dialog owned by hwndOwner, starting from fontText; when the
// user chose a font with OK, rewrites fontText. Answers non-zero when the
// dialog ran.
ULONG ChooseFont(HWND hwndOwner, PCHAR fontText);
