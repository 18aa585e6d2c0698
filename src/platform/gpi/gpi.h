#pragma once
// Graphics: presentation spaces, fonts and metrics, text, lines, bitmaps.
//
// A presentation space draws into the backing image of a top-level window
// (WinGetPS, WinBeginPaint) in the window's coordinates: pixels, origin at
// the lower left of the window, y upwards. Colours are CLR_* / SYSCLR_*
// indices unless the PS is in RGB mode (GpiCreateLogColorTable LCOLF_RGB).
#include <string>
#include <string_view>

#include "os2def.h"

using PCH = char*;
using PCCH = const char*;

// A bitmap or pointer resource (RT_BITMAP, RT_POINTER): cx by cy pixels,
// 0xAARRGGBB, rows from the top down.
struct BITMAPRES {
    ULONG cx;
    ULONG cy;
    const ULONG* pixels;
};

// ---------------------------------------------------------------------------
// Colours

constexpr LONG CLR_ERROR = -255;
constexpr LONG CLR_FALSE = -5;
constexpr LONG CLR_TRUE = -4;
constexpr LONG CLR_DEFAULT = -3;
constexpr LONG CLR_WHITE = -2;
constexpr LONG CLR_BLACK = -1;
constexpr LONG CLR_BACKGROUND = 0;
constexpr LONG CLR_BLUE = 1;
constexpr LONG CLR_RED = 2;
constexpr LONG CLR_PINK = 3;
constexpr LONG CLR_GREEN = 4;
constexpr LONG CLR_CYAN = 5;
constexpr LONG CLR_YELLOW = 6;
constexpr LONG CLR_NEUTRAL = 7;
constexpr LONG CLR_DARKGRAY = 8;
constexpr LONG CLR_DARKBLUE = 9;
constexpr LONG CLR_DARKRED = 10;
constexpr LONG CLR_DARKPINK = 11;
constexpr LONG CLR_DARKGREEN = 12;
constexpr LONG CLR_DARKCYAN = 13;
constexpr LONG CLR_BROWN = 14;
constexpr LONG CLR_PALEGRAY = 15;

// Colour table modes (GpiCreateLogColorTable).
constexpr ULONG LCOL_RESET = 0x0001;
constexpr ULONG LCOL_PURECOLOR = 0x0004;
constexpr LONG LCOLF_DEFAULT = 0;
constexpr LONG LCOLF_INDRGB = 1;
constexpr LONG LCOLF_CONSECRGB = 2;
constexpr LONG LCOLF_RGB = 3;  // colours are 0x00RRGGBB from now on

// Background mix modes (GpiSetBackMix) and foreground mix modes (GpiSetMix).
constexpr LONG BM_DEFAULT = 0;
constexpr LONG BM_OR = 1;
constexpr LONG BM_OVERPAINT = 2;
constexpr LONG BM_LEAVEALONE = 5;
constexpr LONG FM_DEFAULT = 0;
constexpr LONG FM_OR = 1;
constexpr LONG FM_OVERPAINT = 2;
constexpr LONG FM_XOR = 4;
constexpr LONG FM_LEAVEALONE = 5;
constexpr LONG FM_INVERT = 6;

// Line types (GpiSetLineType).
constexpr LONG LINETYPE_DEFAULT = 0;
constexpr LONG LINETYPE_DOT = 1;
constexpr LONG LINETYPE_SHORTDASH = 2;
constexpr LONG LINETYPE_DASHDOT = 3;
constexpr LONG LINETYPE_DOUBLEDOT = 4;
constexpr LONG LINETYPE_LONGDASH = 5;
constexpr LONG LINETYPE_DASHDOUBLEDOT = 6;
constexpr LONG LINETYPE_SOLID = 7;
constexpr LONG LINETYPE_INVISIBLE = 8;
constexpr LONG LINETYPE_ALTERNATE = 9;

// Results of drawing calls.
constexpr LONG GPI_ERROR = 0;
constexpr LONG GPI_OK = 1;
constexpr LONG GPI_ALTERROR = -1;

// GpiBox.
constexpr LONG DRO_FILL = 1;
constexpr LONG DRO_OUTLINE = 2;
constexpr LONG DRO_OUTLINEFILL = 3;

// ---------------------------------------------------------------------------
// Fonts

struct PANOSE {
    BYTE bFamilyType, bSerifStyle, bWeight, bProportion, bContrast, bStrokeVariation, bArmStyle, bLetterform,
        bMidline, bXHeight, fbPassedISO, fbFailedISO;
};

struct FONTMETRICS {
    CHAR szFamilyname[32];
    CHAR szFacename[32];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lEmHeight;
    LONG lXHeight;
    LONG lMaxAscender;
    LONG lMaxDescender;
    LONG lLowerCaseAscent;
    LONG lLowerCaseDescent;
    LONG lInternalLeading;
    LONG lExternalLeading;
    LONG lAveCharWidth;
    LONG lMaxCharInc;
    LONG lEmInc;
    LONG lMaxBaselineExt;
    SHORT sCharSlope;
    SHORT sInlineDir;
    SHORT sCharRot;
    USHORT usWeightClass;
    USHORT usWidthClass;
    SHORT sXDeviceRes;
    SHORT sYDeviceRes;
    SHORT sFirstChar;
    SHORT sLastChar;
    SHORT sDefaultChar;
    SHORT sBreakChar;
    SHORT sNominalPointSize;  // decipoints
    SHORT sMinimumPointSize;
    SHORT sMaximumPointSize;
    USHORT fsType;
    USHORT fsDefn;
    USHORT fsSelection;
    USHORT fsCapabilities;
    LONG lSubscriptXSize;
    LONG lSubscriptYSize;
    LONG lSubscriptXOffset;
    LONG lSubscriptYOffset;
    LONG lSuperscriptXSize;
    LONG lSuperscriptYSize;
    LONG lSuperscriptXOffset;
    LONG lSuperscriptYOffset;
    LONG lUnderscoreSize;
    LONG lUnderscorePosition;
    LONG lStrikeoutSize;
    LONG lStrikeoutPosition;
    SHORT sKerningPairs;
    SHORT sFamilyClass;
    LONG lMatch;
    LONG FamilyNameAtom;
    LONG FaceNameAtom;
    PANOSE panose;
};
using PFONTMETRICS = FONTMETRICS*;

constexpr USHORT FM_TYPE_FIXED = 0x0001;  // fsType: every character has the same width
constexpr USHORT FM_DEFN_OUTLINE = 0x0001;
constexpr USHORT FM_SEL_ITALIC = 0x0001;
constexpr USHORT FM_SEL_BOLD = 0x0020;

// A logical font (GpiCreateLogFont).
struct FATTRS {
    USHORT usRecordLength;
    USHORT fsSelection;
    LONG lMatch;
    CHAR szFacename[32];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lMaxBaselineExt;  // height in pixels (0: from the point size of the face text)
    LONG lAveCharWidth;
    USHORT fsType;
    USHORT fsFontUse;
};
using PFATTRS = FATTRS*;
constexpr USHORT FATTR_SEL_ITALIC = 0x0001;
constexpr USHORT FATTR_SEL_UNDERSCORE = 0x0002;
constexpr USHORT FATTR_SEL_STRIKEOUT = 0x0010;
constexpr USHORT FATTR_SEL_BOLD = 0x0020;
constexpr USHORT FATTR_FONTUSE_OUTLINE = 0x0010;
constexpr LONG LCID_DEFAULT = 0;

struct STR8 {
    CHAR str[8];
};

// GpiCharStringPos / GpiQueryCharStringPos options.
constexpr ULONG CHS_OPAQUE = 0x0001;
constexpr ULONG CHS_VECTOR = 0x0002;
constexpr ULONG CHS_LEAVEPOS = 0x0008;
constexpr ULONG CHS_CLIP = 0x0010;
constexpr ULONG CHS_UNDERSCORE = 0x0200;
constexpr ULONG CHS_STRIKEOUT = 0x0400;

// GpiQueryTextBox points.
constexpr LONG TXTBOX_TOPLEFT = 0;
constexpr LONG TXTBOX_BOTTOMLEFT = 1;
constexpr LONG TXTBOX_TOPRIGHT = 2;
constexpr LONG TXTBOX_BOTTOMRIGHT = 3;
constexpr LONG TXTBOX_CONCAT = 4;
constexpr LONG TXTBOX_COUNT = 5;

// ---------------------------------------------------------------------------
// Bitmaps and bit-block transfer

constexpr LONG ROP_SRCCOPY = 0x00CC;
constexpr LONG ROP_SRCPAINT = 0x00EE;
constexpr LONG ROP_SRCAND = 0x0088;
constexpr LONG ROP_SRCINVERT = 0x0066;
constexpr LONG ROP_SRCERASE = 0x0044;
constexpr LONG ROP_NOTSRCCOPY = 0x0033;
constexpr LONG ROP_NOTSRCERASE = 0x0011;
constexpr LONG ROP_MERGECOPY = 0x00C0;
constexpr LONG ROP_MERGEPAINT = 0x00BB;
constexpr LONG ROP_PATCOPY = 0x00F0;
constexpr LONG ROP_PATPAINT = 0x00FB;
constexpr LONG ROP_PATINVERT = 0x005A;
constexpr LONG ROP_DSTINVERT = 0x0055;
constexpr LONG ROP_ZERO = 0x0000;
constexpr LONG ROP_ONE = 0x00FF;

constexpr ULONG BBO_OR = 0;
constexpr ULONG BBO_AND = 1;
constexpr ULONG BBO_IGNORE = 2;

struct BITMAPINFOHEADER2 {
    ULONG cbFix;
    ULONG cx;
    ULONG cy;
    USHORT cPlanes;
    USHORT cBitCount;
};
using PBITMAPINFOHEADER2 = BITMAPINFOHEADER2*;

// ---------------------------------------------------------------------------
// Calls

// Fonts. The PS starts with the font of its window's PP_FONTNAMESIZE
// (inherited), else "8.Helv". Metrics are those of the host font that the
// face text maps to, and the same for the same text in every run.
BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics);
LONG GpiCreateLogFont(HPS hps, STR8* pName, LONG lLcid, PFATTRS pfat);
BOOL GpiSetCharSet(HPS hps, LONG llcid);
LONG GpiQueryCharSet(HPS hps);
BOOL GpiDeleteSetId(HPS hps, LONG lLcid);
// Sets the PS's font from a "size.Face" text (our own; WinSetPresParam is
// the usual way).
BOOL GpiSetFontNameSize(HPS hps, PCSZ pszFontNameSize);
// The font families of the host, sorted, as zero-terminated names of at
// most 31 bytes; answers how many were written (at most cMax).
ULONG PlatformHostFontFamilies(CHAR (*aszFamilies)[32], ULONG cMax);

// Text. x positions of the lCount characters and of the end (lCount + 1
// points) from the current position.
BOOL GpiQueryCharStringPos(HPS hps, ULONG flOptions, LONG lCount, PCCH pchString, PLONG alXincrements,
                           PPOINTL aptlPositions);
// TXTBOX_COUNT points relative to the start of the text on its base line.
BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCCH pchString, LONG lCount2, PPOINTL aptlPoints);
LONG GpiCharStringAt(HPS hps, const POINTL* pptlPoint, LONG lCount, PCCH pchString);  // at the base line
LONG GpiCharString(HPS hps, LONG lCount, PCCH pchString);
LONG GpiCharStringPosAt(HPS hps, const POINTL* pptlStart, const RECTL* prclRect, ULONG flOptions, LONG lCount,
                        PCCH pchString, const LONG* alAdx);

// Lines, areas, colours, positions.
BOOL GpiMove(HPS hps, const POINTL* pptlPoint);
LONG GpiLine(HPS hps, const POINTL* pptlEndPoint);  // includes both end points
LONG GpiPolyLine(HPS hps, LONG lCount, const POINTL* aptlPoints);
LONG GpiBox(HPS hps, LONG lControl, const POINTL* pptlPoint, LONG lHRound, LONG lVRound);
BOOL GpiSetCurrentPosition(HPS hps, const POINTL* pptlPoint);
BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint);
BOOL GpiSetColor(HPS hps, LONG lColor);
LONG GpiQueryColor(HPS hps);
BOOL GpiSetBackColor(HPS hps, LONG lColor);
LONG GpiQueryBackColor(HPS hps);
BOOL GpiSetMix(HPS hps, LONG lMixMode);
BOOL GpiSetBackMix(HPS hps, LONG lMixMode);
BOOL GpiSetLineType(HPS hps, LONG lLineType);
BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart, LONG lCount, PLONG alTable);
LONG GpiQueryRGBColor(HPS hps, ULONG flOptions, LONG lColorIndex);  // 0x00RRGGBB of an index
BOOL GpiErase(HPS hps);  // fills the whole PS with the window's background (SYSCLR_WINDOW)
// Clipping to a rectangle (intersected with what the PS may already touch).
LONG GpiIntersectClipRectangle(HPS hps, const RECTL* prclRectangle);
LONG GpiQueryPel(HPS hps, const POINTL* pptlPoint);  // 0x00RRGGBB of one pixel
BOOL GpiSetPel(HPS hps, const POINTL* pptlPoint);

// Bitmaps. GpiLoadBitmap takes an RT_BITMAP resource (BITMAPRES); width
// and height 0 keep its size, others scale it.
HBITMAP GpiLoadBitmap(HPS hps, HMODULE hmod, ULONG idBitmap, LONG lWidth, LONG lHeight);
BOOL GpiDeleteBitmap(HBITMAP hbm);
BOOL GpiQueryBitmapInfoHeader(HBITMAP hbm, PBITMAPINFOHEADER2 pbmpData);
// A bitmap made from 0xAARRGGBB pixels, rows from the top down (our own).
HBITMAP GpiCreateBitmapFromPixels(LONG cx, LONG cy, const ULONG* pixels);
// aptlPoints: target lower left, target upper right (both inclusive, in
// the PS's coordinates), source lower left, source upper right (exclusive,
// bitmap pixels from the lower left). The source is stretched to the
// target. ROP_SRCCOPY, ROP_SRCAND, ROP_SRCINVERT, ROP_SRCPAINT,
// ROP_NOTSRCCOPY, ROP_DSTINVERT, ROP_ZERO and ROP_ONE are done.
LONG GpiWCBitBlt(HPS hpsTarget, HBITMAP hbmSource, LONG lCount, const POINTL* aptlPoints, LONG lRop,
                 ULONG flOptions);

// Text bytes as the system shows them: UTF-8 where the bytes are valid
// UTF-8, every other byte as its code page 850 glyph.
std::string GpiTextToUtf8(std::string_view bytes);
// The bytes of the character that text drawing makes of the bytes at pch
// (cch of them there): 2 to 4 for a valid UTF-8 sequence (no overlong form,
// no surrogate, nothing above U+10FFFF), else 1 (the byte is drawn alone as
// its code page 850 glyph); 0 when cch is 0.
LONG GpiCharLength(PCCH pch, LONG cch);
