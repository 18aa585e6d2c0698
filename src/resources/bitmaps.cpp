// The program's small pictures: the folder and file pictures of the file
// rows with their masks, and the icons of the main window and the viewer.
// Each is drawn as character art in the 16 colours of the platform's
// palette and turned into 0xAARRGGBB pixels, top row first, at start-up.
#include <array>

#include "gpi/gpi.h"
#include "resources/resource_tables.h"
#include "resources/resources.h"

namespace {

// One character per pixel. '.' is transparent in icons; in a bitmap it is
// the part outside the picture (black in the picture, white in its mask).
constexpr ULONG PaletteColor(char c) {
    switch (c) {
        case 'K': return 0xFF000000;  // black
        case 'B': return 0xFF000080;  // dark blue
        case 'G': return 0xFF008000;  // dark green
        case 'C': return 0xFF008080;  // dark cyan
        case 'R': return 0xFF800000;  // dark red
        case 'M': return 0xFF800080;  // dark pink
        case 'N': return 0xFF808000;  // brown
        case 'P': return 0xFFCCCCCC;  // pale grey
        case 'D': return 0xFF808080;  // dark grey
        case 'b': return 0xFF0000FF;  // blue
        case 'g': return 0xFF00FF00;  // green
        case 'c': return 0xFF00FFFF;  // cyan
        case 'r': return 0xFFFF0000;  // red
        case 'm': return 0xFFFF00FF;  // pink
        case 'y': return 0xFFFFFF00;  // yellow
        case 'W': return 0xFFFFFFFF;  // white
        default: return 0x00000000;   // '.': transparent
    }
}

enum class Ink { Picture, Mask, Icon };

// rows: cy strings of cx characters each.
template <ULONG cx, ULONG cy>
constexpr std::array<ULONG, cx * cy> Draw(const char* const (&rows)[cy], Ink ink) {
    std::array<ULONG, cx * cy> px{};
    for (ULONG y = 0; y < cy; ++y) {
        for (ULONG x = 0; x < cx; ++x) {
            char c = rows[y][x];
            ULONG v = PaletteColor(c);
            if (ink == Ink::Picture && c == '.') v = 0xFF000000;
            if (ink == Ink::Mask) v = c == '.' ? 0xFFFFFFFF : 0xFF000000;
            px[y * cx + x] = v;
        }
    }
    return px;
}

// Folder of the file rows and the tree: a yellow folder with its tab. It is
// drawn through its mask (AND, then XOR), so outside the folder the picture
// is black and the mask white.
constexpr const char* kFolderArt[10] = {
    ".KKKK.......",  //
    "KyyyyK......",  //
    "KKKKKKKKKKK.",  //
    "KyyyyyyyyyyK",  //
    "KyyWyyyyyyyK",  //
    "KyyyyyyyyyyK",  //
    "KyyyyyyyyyyK",  //
    "KyyyyyyyyyyK",  //
    "KNNNNNNNNNNK",  //
    "KKKKKKKKKKKK",  //
};
// File: a page with a folded corner and lines of text. Its mask is all
// black, so the picture is drawn opaque, white around the page.
constexpr const char* kFileArt[10] = {
    "WKKKKKKKWWWW",  //
    "WKWWWWWKKWWW",  //
    "WKWWWWWKWKWW",  //
    "WKWDDDWKKKKW",  //
    "WKWWWWWWWWKW",  //
    "WKWDDDDDDWKW",  //
    "WKWWWWWWWWKW",  //
    "WKWDDDDDDWKW",  //
    "WKWWWWWWWWKW",  //
    "WKKKKKKKKKKW",  //
};
// The program: a window with a title bar and two panes, a tree of folders
// on the left and a file list on the right.
constexpr const char* kProgramArt[32] = {
    "................................",  //
    "................................",  //
    "................................",  //
    ".KKKKKKKKKKKKKKKKKKKKKKKKKKKKKK.",  //
    ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.",  //
    ".KBPPBBWWWWWWWWWWWWWWBBBBBBBBBK.",  //
    ".KBPPBBWWWWWWWWWWWWWWBBBBBBBBBK.",  //
    ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.",  //
    ".KKKKKKKKKKKKKKKKKKKKKKKKKKKKKK.",  //
    ".KPPPPPPPPPPPPPPPPPPPPPPPPPPPPK.",  //
    ".KPDDDDDDDDDDDDDDDDDDDDDDDDDDPK.",  //
    ".KPDWWWWWWWWWWWDDWWWWWWWWWWWDPK.",  //
    ".KPDWNNNNWWWWWWDDWbbbWKKKKKKDPK.",  //
    ".KPDWNyyNWWWWWWDDWbbbWWWWWWWDPK.",  //
    ".KPDWNNNNWWWWWWDDWWWWWWWWWWWDPK.",  //
    ".KPDWWKWWWWWWWWDDWCCCWKKKKKWDPK.",  //
    ".KPDWWKNNNNWWWWDDWCCCWWWWWWWDPK.",  //
    ".KPDWWKNyyNWWWWDDWWWWWWWWWWWDPK.",  //
    ".KPDWWKNNNNWWWWDDWbbbWKKKKKKDPK.",  //
    ".KPDWWKWWWWWWWWDDWbbbWWWWWWWDPK.",  //
    ".KPDWWKNNNNWWWWDDWWWWWWWWWWWDPK.",  //
    ".KPDWWKNyyNWWWWDDWCCCWKKKKKWDPK.",  //
    ".KPDWWWNNNNWWWWDDWCCCWWWWWWWDPK.",  //
    ".KPDWWWWWWWWWWWDDWWWWWWWWWWWDPK.",  //
    ".KPDWWWWWNNNNWWDDWbbbWKKKKKKDPK.",  //
    ".KPDWWWWWNyyNWWDDWbbbWWWWWWWDPK.",  //
    ".KPDDDDDDNNNNDDDDDDDDDDDDDDDDPK.",  //
    ".KPPPPPPPPPPPPPPPPPPPPPPPPPPPPK.",  //
    ".KKKKKKKKKKKKKKKKKKKKKKKKKKKKKK.",  //
    "................................",  //
    "................................",  //
    "................................",  //
};
// The viewer: a page of text under a magnifying glass.
constexpr const char* kViewerArt[32] = {
    "................................",  //
    "................................",  //
    ".....KKKKKKKKKKKKKKKKKKK........",  //
    ".....KWWWWWWWWWWWWWWWWWK........",  //
    ".....KWWWWWWWWWWWWWWWWWK........",  //
    ".....KWWWWWWWWWWWWWWWWWK........",  //
    ".....KWWDDDDDDDDDDDWWWWK........",  //
    ".....KWWWWWWWWWWWWWWWWWK........",  //
    ".....KWWWWWWWWWWWWWWWWWK........",  //
    ".....KWWDDDDDDDDDDDDDWWK........",  //
    ".....KWWWWWWWWWWWWWWWWWK........",  //
    ".....KWWWWWWWWWWWWWWWWWK........",  //
    ".....KWWDDDDDDDDDKKKKKWK........",  //
    ".....KWWWWWWWWWKKKKKKKKK........",  //
    ".....KWWWWWWWWKKKcccccKKK.......",  //
    ".....KWWDDDDDDKKcccccccKK.......",  //
    ".....KWWWWWWWKKcccccccccKK......",  //
    ".....KWWWWWWWKKcccccccccKK......",  //
    ".....KWWDDDDDKKcccccccccKK......",  //
    ".....KWWWWWWWKKcccccccccKK......",  //
    ".....KWWWWWWWKKcccccccccKK......",  //
    ".....KWWDDDDDDKKcccccccKK.......",  //
    ".....KWWWWWWWWKKKcccccKNK.......",  //
    ".....KWWWWWWWWWKKKKKKKKNN.......",  //
    ".....KWWDDDDDDDDDKKKKKWKNNN.....",  //
    ".....KWWWWWWWWWWWWWWWWWK.NNN....",  //
    ".....KWWWWWWWWWWWWWWWWWK..NNN...",  //
    ".....KWWWWWWWWWWWWWWWWWK...NNN..",  //
    ".....KWWWWWWWWWWWWWWWWWK....NN..",  //
    ".....KKKKKKKKKKKKKKKKKKK........",  //
    "................................",  //
    "................................",  //
};
// The file picture's mask: only its lower-left 12 x 10 pixels are used.
constexpr std::array<ULONG, 32 * 32> AllBlack() {
    std::array<ULONG, 32 * 32> px{};
    for (ULONG& p : px) p = 0xFF000000;
    return px;
}

constexpr auto kFolderPixels = Draw<12, 10>(kFolderArt, Ink::Picture);
constexpr auto kFolderMaskPixels = Draw<12, 10>(kFolderArt, Ink::Mask);
constexpr auto kFilePixels = Draw<12, 10>(kFileArt, Ink::Picture);
constexpr auto kFileMaskPixels = AllBlack();
constexpr auto kProgramPixels = Draw<32, 32>(kProgramArt, Ink::Icon);
constexpr auto kViewerPixels = Draw<32, 32>(kViewerArt, Ink::Icon);

const BITMAPRES kFolder = {12, 10, kFolderPixels.data()};
const BITMAPRES kFolderMask = {12, 10, kFolderMaskPixels.data()};
const BITMAPRES kFile = {12, 10, kFilePixels.data()};
const BITMAPRES kFileMask = {32, 32, kFileMaskPixels.data()};
const BITMAPRES kProgramIcon = {32, 32, kProgramPixels.data()};
const BITMAPRES kViewerIcon = {32, 32, kViewerPixels.data()};

const RESOURCEENTRY kBitmaps[] = {
    {RT_BITMAP, BMP_FOLDER, &kFolder},          {RT_BITMAP, BMP_FILE, &kFile},
    {RT_BITMAP, BMP_FOLDER_MASK, &kFolderMask}, {RT_BITMAP, BMP_FILE_MASK, &kFileMask},
    {RT_POINTER, ICON_PROGRAM, &kProgramIcon},  {RT_POINTER, ICON_VIEWER, &kViewerIcon},
};

}  // namespace

RESOURCETABLE BitmapResources() {
    return {kBitmaps, sizeof kBitmaps / sizeof kBitmaps[0]};
}
