#pragma once
// What the files of the tree share among themselves: the walks that are the
// same in both layouts (they differ only in where an entry's depth byte and
// name are), the little-endian fields of the cache files, and the scan.
#include "tree/tree.h"

// Depth, first and more flag of entry i lie one after the other in both
// layouts: the answer points at the depth byte.
BYTE* TreeLinkBytes(ULONG variant, LONG i);
PCSZ TreeNameIn(ULONG variant, LONG i);

LONG TreeFindPathIn(ULONG variant, PSZ path);
LONG TreeFindDepthIn(ULONG variant, LONG start, LONG depth, LONG step);
void TreeComputeLinksIn(ULONG variant);
LONG TreeLocateCurrentIn(ULONG variant);
LONG TreeRemoveEntryIn(ULONG variant, LONG index);
// Removes n entries from index on (index 1 or more). 0, or -1.
LONG TreeRemoveRangeIn(ULONG variant, LONG index, LONG n);
// Makes room for a new first child of parent and answers its index, with
// depth set, or -1 when the tree is full or the parent is not an entry.
LONG TreeOpenChildSlot(ULONG variant, LONG parent);
// Load, scan and save as the layout asks, then locate the current directory.
LONG TreeLoadOrScanIn(ULONG variant, LONG rescan);
// The layout a drive's file system asks for (FAT for any but HPFS).
ULONG TreeVariantOfDrive(ULONG drive);

// Walks the current drive from the root into the entry block of the
// layout, entry 0 already written. 1 complete, 2 cancelled, -1 full.
LONG TreeScanWalk(ULONG variant);

// Header count and the cache files' 16-bit fields.
inline USHORT TreeGet16(const BYTE* p) {
    return static_cast<USHORT>(p[0] | (p[1] << 8));
}
inline void TreePut16(BYTE* p, ULONG v) {
    p[0] = static_cast<BYTE>(v & 0xFF);
    p[1] = static_cast<BYTE>((v >> 8) & 0xFF);
}
inline ULONG TreeGet32(const BYTE* p) {
    return static_cast<ULONG>(p[0]) | (static_cast<ULONG>(p[1]) << 8) | (static_cast<ULONG>(p[2]) << 16) |
           (static_cast<ULONG>(p[3]) << 24);
}
inline void TreePut32(BYTE* p, ULONG v) {
    for (int k = 0; k < 4; ++k) p[k] = static_cast<BYTE>((v >> (8 * k)) & 0xFF);
}
inline LONG TreeHeaderCount() {
    return TreeGet16(tree.header.abCount);
}
inline void TreeSetHeaderCount(LONG n) {
    TreePut16(tree.header.abCount, static_cast<ULONG>(n));
}

// The entries of a loaded file keep the invariants every walk relies on:
// entry 0 has depth 0, every later one a depth of 1 to one more than the
// entry before it.
bool TreeDepthsSound(ULONG variant, LONG n);

// Whether a loaded name can stand for entry `i`: the root's is "\\" (or
// empty), every other one a single plain name: not empty, not "." or "..",
// with no separator and no control character. The path of an entry is
// built from these names, so one that is not would name another directory.
bool TreeNameSound(LONG i, PCSZ name);

// Set while a cache file is being written: the directory the writer may
// make reaches the upkeep hooks, which then only enter it into the tree
// being written.
extern bool treeSaving;
