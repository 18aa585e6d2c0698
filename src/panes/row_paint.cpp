// Painting the rows of a pane's list window and its summary and status
// lines.
//
// A file row: the picture, the name and the detail columns (size, date,
// time, attributes), laid out from the right edge by the font's average
// character width, or from the left when the name would get narrower than
// 18 characters. A tree row: the tree lines of its depth, the folder
// picture and the name, of which only the name is highlighted.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dirlist/sort_marks.h"
#include "gpi/gpi.h"
#include "panes/pane_paint.h"
#include "panes/panes.h"
#include "fileops/fileops.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "tree/tree.h"

namespace {

// The lowest two pixels of a list window are never painted.
constexpr LONG kLowestPaintedY = 2;
// The picture column and the picture inside it.
constexpr LONG kPictureColumn = 16;
constexpr LONG kPictureInset = 2;
constexpr LONG kPictureWidth = 12;
constexpr LONG kPictureHeight = 10;
// Column widths in average characters.
constexpr LONG kSizeChars = 11;
constexpr LONG kDateChars = 9;
constexpr LONG kTimeChars = 6;
constexpr LONG kAttributeChars = 4;
constexpr LONG kMinNameChars = 18;
constexpr LONG kTreeIndentChars = 4;

// Loaded on first use and kept for the run.
HBITMAP folderPicture, folderMask, filePicture, fileMask;

void LoadPictures(HPS hps) {
    if (!folderPicture) folderPicture = GpiLoadBitmap(hps, NULLHANDLE, BMP_FOLDER, 0, 0);
    if (!folderMask) folderMask = GpiLoadBitmap(hps, NULLHANDLE, BMP_FOLDER_MASK, 0, 0);
    if (!filePicture) filePicture = GpiLoadBitmap(hps, NULLHANDLE, BMP_FILE, 0, 0);
    if (!fileMask) fileMask = GpiLoadBitmap(hps, NULLHANDLE, BMP_FILE_MASK, 0, 0);
}

// Draws a picture through its mask into the 16-pixel column starting at x:
// inset by 2 pixels, 10 pixels high, centred in the row from bottom to top.
// A row cut at the list's bottom (clipBottom) keeps the picture's upper part.
void DrawPicture(HPS hps, HBITMAP picture, HBITMAP mask, LONG x, LONG bottom, LONG top, LONG clipBottom) {
    if (!picture || !mask) return;
    LONG y = bottom + (top - bottom - kPictureHeight) / 2;
    LONG cut = clipBottom > y ? clipBottom - y : 0;
    if (cut >= kPictureHeight) return;
    // Target corners inclusive; source corners from the picture's lower left.
    POINTL points[4] = {{x + kPictureInset, y + cut},
                        {x + kPictureInset + kPictureWidth - 1, y + kPictureHeight - 1},
                        {0, cut},
                        {kPictureWidth, kPictureHeight}};
    GpiWCBitBlt(hps, mask, 4, points, ROP_SRCAND, BBO_IGNORE);
    GpiWCBitBlt(hps, picture, 4, points, ROP_SRCINVERT, BBO_IGNORE);
}

LONG TextWidth(HPS hps, const char* text) {
    POINTL box[TXTBOX_COUNT] = {};
    GpiQueryTextBox(hps, static_cast<LONG>(std::strlen(text)), text, TXTBOX_COUNT, box);
    return box[TXTBOX_CONCAT].x;
}

// Draws text in the column from left to right, cut off at the row's right
// edge. A right-aligned text keeps its place at the column's right edge
// when that edge lies beyond the row's; one wider than its column (a date
// after 1999 in a font whose digits are wider than its average character)
// starts at the column's left edge and reaches into the gap after it, so
// that neither its first digits nor the gap before it are lost.
// A width the caller measured already is passed on (-1: not measured).
void DrawColumn(HPS hps, const char* text, LONG left, LONG right, LONG rowRight, LONG bottom, LONG top,
                LONG fore, LONG back, ULONG flags, LONG width = -1) {
    if (flags & DT_RIGHT) {
        if (width < 0) width = TextWidth(hps, text);
        left = std::max(left, right - width);
        right = left + width;
        flags = (flags & ~DT_RIGHT) | DT_LEFT;
    }
    right = std::min(right, rowRight);
    if (left >= right) return;
    RECTL r{left, bottom, right, top};
    WinDrawText(hps, -1, text, &r, fore, back, flags);
}

// The bottom of the whole row: the list box hands a row that its bottom
// edge cuts in its visible part, and the picture keeps its place in the
// whole row.
LONG FullRowBottom(const OWNERITEM* item, const PANE* pane) {
    const LONG top = item->rclItem.yTop;
    if (pane && pane->rowHeight > 0 && top - item->rclItem.yBottom < pane->rowHeight)
        return top - pane->rowHeight;
    return item->rclItem.yBottom;
}

// A change of the row's selection becomes the entry's mark.
void UpdateMark(DIRVIEW* view, FILEENTRY* entry, const OWNERITEM* item) {
    if (item->fsState == item->fsStateOld) return;
    const bool extended = configRecord.extendedSelection != 0;
    if (!extended) view->cursor = item->idItem;
    if (!item->fsState) {
        if (entry->marked) SetMark(view, entry, 0);
        return;
    }
    if (extended) view->cursor = item->idItem;
    if (!entry->marked) SetMark(view, entry, 1);
}

// The row's PANE: its item handle, else the list window's pane (rows the
// list box cannot address by index carry no handle).
PANE* PaneOfItem(POWNERITEM item) {
    auto* pane = reinterpret_cast<PANE*>(item->hItem);
    return pane ? pane : PaneOfList(item->hwnd);
}

// The row's end: the list box neither inverts it nor needs to, and the marks
// may have changed.
MRESULT FinishRow(POWNERITEM item, PANE* pane) {
    item->fsState = 0;
    item->fsStateOld = 0;
    if (pane) PaneUpdateStatus(pane);
    return MRFROMLONG(1);
}

}  // namespace

MRESULT PaintFileRow(POWNERITEM item) {
    PANE* pane = PaneOfItem(item);
    DIRVIEW* view = pane ? pane->dirview : nullptr;
    if (view && view->mode == VIEW_TREE) return PaintTreeRow(item);
    HPS hps = item->hps;
    const bool selected = item->fsState != 0;
    const LONG fore = selected ? SYSCLR_HILITEFOREGROUND : SYSCLR_WINDOWTEXT;
    const LONG back = selected ? SYSCLR_HILITEBACKGROUND : SYSCLR_ENTRYFIELD;
    FILEENTRY* entry = nullptr;
    if (view && item->idItem >= 0 && item->idItem < view->count) entry = view->indexArray[item->idItem];
    if (entry) UpdateMark(view, entry, item);

    RECTL row = item->rclItem;
    if (row.yBottom < kLowestPaintedY) row.yBottom = kLowestPaintedY;
    if (row.yTop <= row.yBottom) return FinishRow(item, pane);
    WinFillRect(hps, &row, back);
    if (!entry) return FinishRow(item, pane);

    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    const LONG a = fm.lAveCharWidth > 0 ? fm.lAveCharWidth : 1;
    const LONG L = row.xLeft;
    const LONG W = row.xRight - row.xLeft;
    const ULONG details = pane->details;

    // Columns from the right; the name column ends at p.
    LONG attributesX = 0, timeX = 0, dateX = 0, sizeX = 0;
    LONG p = W - a;
    if (details & DETAIL_ATTRIBUTES) {
        attributesX = p - kAttributeChars * a;
        p = attributesX - a;
    }
    if (details & DETAIL_TIME) {
        timeX = p - kTimeChars * a;
        p = timeX - a;
    }
    if (details & DETAIL_DATE) {
        dateX = p - kDateChars * a;
        p = dateX - a / 2;
    }
    if (details & DETAIL_SIZE) {
        sizeX = p - kSizeChars * a;
        p = sizeX - a / 2;
    }
    const LONG nameBase = (details & DETAIL_ICON) ? kPictureColumn - a / 2 : 0;
    if (p - nameBase < kMinNameChars * a) {
        // Too narrow: the name keeps its 18 characters and the columns
        // follow it from the left, cut off at the row's right edge.
        p = nameBase + kMinNameChars * a;
        LONG x = p;
        if (details & DETAIL_SIZE) {
            sizeX = x;
            x += kSizeChars * a + a / 2;
        }
        if (details & DETAIL_DATE) {
            dateX = x;
            x += kDateChars * a + a / 2;
        }
        if (details & DETAIL_TIME) {
            timeX = x;
            x += kTimeChars * a + a;
        }
        if (details & DETAIL_ATTRIBUTES) attributesX = x;
    }

    const LONG B = row.yBottom, T = row.yTop, right = row.xRight;
    if (details & DETAIL_ICON) {
        LoadPictures(hps);
        const bool directory = EntryIsDirectory(entry);
        DrawPicture(hps, directory ? folderPicture : filePicture, directory ? folderMask : fileMask, L,
                    FullRowBottom(item, pane), T, kLowestPaintedY);
    }
    // A size wider than its column (many gigabytes) is shown whole: it
    // reaches left over the gap, and the name column ends before it.
    char text[40];
    LONG nameEnd = L + p;
    LONG sizeLeft = L + sizeX;
    const LONG sizeRight = L + sizeX + kSizeChars * a;
    LONG sizeWidth = 0;
    if (details & DETAIL_SIZE) {
        if (EntryIsDirectory(entry))
            std::snprintf(text, sizeof text, "%s", textSubDir);
        else
            FormatThousands(EntryByteSize(entry), text, sizeof text);
        sizeWidth = TextWidth(hps, text);
        if (sizeRight - sizeWidth < sizeLeft) {
            sizeLeft = sizeRight - sizeWidth;
            const LONG nameStart = L + nameBase + a;
            if (nameEnd > sizeLeft - a / 2) nameEnd = std::max(sizeLeft - a / 2, nameStart);
        }
    }
    DrawColumn(hps, entry->name, L + nameBase + a, nameEnd, right, B, T, fore, back, DT_LEFT | DT_TOP);
    if (details & DETAIL_SIZE)
        DrawColumn(hps, text, sizeLeft, sizeRight, right, B, T, fore, back, DT_RIGHT, sizeWidth);
    if (details & DETAIL_DATE) {
        FormatEntryDate(entry, text, sizeof text);
        DrawColumn(hps, text, L + dateX, L + dateX + kDateChars * a, right, B, T, fore, back, DT_RIGHT);
    }
    if (details & DETAIL_TIME) {
        FormatEntryTime(entry, text, sizeof text);
        DrawColumn(hps, text, L + timeX, L + timeX + kTimeChars * a, right, B, T, fore, back, DT_RIGHT);
    }
    if (details & DETAIL_ATTRIBUTES) {
        char letters[8];
        FormatEntryAttributes(entry, letters, sizeof letters);
        // One letter after another: r, then s at a - 2, h at a, a at a + 1
        // further on each.
        const LONG steps[4] = {0, a - 2, a, a + 1};
        LONG x = L + attributesX;
        const LONG columnEnd = L + attributesX + kAttributeChars * a;
        for (int i = 0; i < 4; ++i) {
            x += steps[i];
            char letter[2] = {letters[i], '\0'};
            DrawColumn(hps, letter, x, columnEnd, right, B, T, fore, back, DT_LEFT | DT_TOP);
        }
    }
    return FinishRow(item, pane);
}

LONG TreeLevelContinues(LONG row, LONG level) {
    for (LONG j = row + 1; j < tree.count; ++j) {
        LONG depth = TreeEntryDepth(j);
        if (depth < level) return 0;
        if (depth == level) return 1;
    }
    return 0;
}

MRESULT PaintTreeRow(POWNERITEM item) {
    PANE* pane = PaneOfItem(item);
    HPS hps = item->hps;
    const LONG i = item->idItem;
    const bool selected = item->fsState != 0;
    if (selected) tree.cursor = i;
    const LONG fore = selected ? SYSCLR_HILITEFOREGROUND : SYSCLR_WINDOWTEXT;
    const LONG back = selected ? SYSCLR_HILITEBACKGROUND : SYSCLR_ENTRYFIELD;

    RECTL row = item->rclItem;
    if (row.yBottom < kLowestPaintedY) row.yBottom = kLowestPaintedY;
    if (row.yTop <= row.yBottom) return FinishRow(item, pane);
    // In the tree only the name is highlighted.
    WinFillRect(hps, &row, SYSCLR_ENTRYFIELD);
    if (i < 0 || i >= tree.count) return FinishRow(item, pane);

    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    const LONG a = fm.lAveCharWidth > 0 ? fm.lAveCharWidth : 1;
    const LONG h = fm.lMaxAscender + fm.lMaxDescender;
    const LONG I = kTreeIndentChars * a;
    const LONG L = row.xLeft, B = row.yBottom, T = row.yTop;
    const LONG d = TreeEntryDepth(i);

    GpiSetColor(hps, SYSCLR_WINDOWTEXT);
    for (LONG k = 1; k < d; ++k) {
        if (!TreeLevelContinues(i, k)) continue;
        POINTL from{L + I / 2 + I * (k - 1), T - 1}, to{from.x, B};
        GpiMove(hps, &from);
        GpiLine(hps, &to);
    }
    if (d >= 1) {
        const LONG x = L + I / 2 + I * (d - 1);
        const LONG stub = T - h / 2;
        LONG lineEnd = TreeEntryMore(i) ? B : stub;
        if (lineEnd < kLowestPaintedY) lineEnd = kLowestPaintedY;
        POINTL from{x, T - 1}, to{x, lineEnd};
        GpiMove(hps, &from);
        GpiLine(hps, &to);
        if (stub > 1 && stub >= B) {
            POINTL start{x, stub}, end{L + I * d, stub};
            GpiMove(hps, &start);
            GpiLine(hps, &end);
        }
    }

    LONG nameX = L + I * d;
    if (pane && (pane->details & DETAIL_ICON)) {
        LoadPictures(hps);
        DrawPicture(hps, folderPicture, folderMask, nameX, FullRowBottom(item, pane), T, kLowestPaintedY);
        nameX += kPictureColumn + a / 2;
    }
    PCSZ name = TreeEntryName(i);
    const LONG length = static_cast<LONG>(std::strlen(name));
    const LONG width = TextWidth(hps, name);
    RECTL nameBox{nameX - 1, B, nameX + width + 1, T};
    WinFillRect(hps, &nameBox, back);
    RECTL nameRect{nameX, B, row.xRight, T};
    WinDrawText(hps, length, name, &nameRect, fore, back, DT_LEFT | DT_TOP);
    return FinishRow(item, pane);
}

void PaintTextLine(HPS hps, HWND hwnd) {
    char text[LINE_TEXT_CHARS + 1];
    WinQueryWindowText(hwnd, sizeof text, text);
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    WinFillRect(hps, &r, SYSCLR_ENTRYFIELD);
    WinDrawText(hps, -1, text, &r, SYSCLR_WINDOWTEXT, SYSCLR_ENTRYFIELD, DT_CENTER | DT_VCENTER);
}
