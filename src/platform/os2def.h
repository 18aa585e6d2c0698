#pragma once
// Base types of the OS/2 programming interface as the program uses them:
// integer widths, handles, message parameters, points and rectangles.
// Every service header of the platform includes this one.
#include <cstddef>
#include <cstdint>

using CHAR = char;
using UCHAR = unsigned char;
using BYTE = unsigned char;
using SHORT = int16_t;
using USHORT = uint16_t;
using LONG = int32_t;
using ULONG = uint32_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using BOOL = ULONG;
using BOOL32 = ULONG;
using APIRET = ULONG;
using ERRORID = ULONG;
using FIXED = LONG;  // 16.16 fixed point
using COLOR = LONG;

using PCHAR = CHAR*;
using PSZ = char*;
using PCSZ = const char*;
using PBYTE = BYTE*;
using PVOID = void*;
using PULONG = ULONG*;
using PLONG = LONG*;
using PUSHORT = USHORT*;
using PSHORT = SHORT*;
using PBOOL = BOOL*;
using PLONGLONG = LONGLONG*;
using PULONGLONG = ULONGLONG*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Handles are opaque pointer-sized integers. 0 is never a valid handle.
using LHANDLE = uintptr_t;
using HWND = LHANDLE;
using HAB = LHANDLE;
using HMQ = LHANDLE;
using HPS = LHANDLE;
using HDC = LHANDLE;
using HBITMAP = LHANDLE;
using HPOINTER = LHANDLE;
using HACCEL = LHANDLE;
using HMODULE = LHANDLE;
using HINI = LHANDLE;
using HAPP = LHANDLE;
using HRGN = LHANDLE;
using HSTR = LHANDLE;
using HFILE = LHANDLE;
using HDIR = LHANDLE;
using TID = ULONG;
using PID = ULONG;
using PHWND = HWND*;
using PHFILE = HFILE*;
using PHDIR = HDIR*;
using PTID = TID*;

constexpr LHANDLE NULLHANDLE = 0;

// Message parameters and results: pointer-sized, built and taken apart with
// the macros below as PM programs do.
using MPARAM = void*;
using MRESULT = void*;
using PMPARAM = MPARAM*;

#define APIENTRY
#define EXPENTRY

constexpr MPARAM MPVOID = nullptr;

inline MPARAM MPFROMP(const void* p) { return const_cast<void*>(p); }
inline MPARAM MPFROMHWND(HWND h) { return reinterpret_cast<MPARAM>(h); }
inline MPARAM MPFROMCHAR(unsigned char c) { return reinterpret_cast<MPARAM>(static_cast<uintptr_t>(c)); }
inline MPARAM MPFROMSHORT(unsigned short s) { return reinterpret_cast<MPARAM>(static_cast<uintptr_t>(s)); }
inline MPARAM MPFROM2SHORT(unsigned short lo, unsigned short hi) {
    return reinterpret_cast<MPARAM>(static_cast<uintptr_t>(static_cast<ULONG>(lo) | (static_cast<ULONG>(hi) << 16)));
}
inline MPARAM MPFROMSH2CH(unsigned short s, unsigned char c1, unsigned char c2) {
    return reinterpret_cast<MPARAM>(static_cast<uintptr_t>(
        static_cast<ULONG>(s) | (static_cast<ULONG>(c1) << 16) | (static_cast<ULONG>(c2) << 24)));
}
inline MPARAM MPFROMLONG(ULONG l) { return reinterpret_cast<MPARAM>(static_cast<uintptr_t>(l)); }

inline PVOID PVOIDFROMMP(MPARAM mp) { return mp; }
inline HWND HWNDFROMMP(MPARAM mp) { return reinterpret_cast<HWND>(mp); }
inline UCHAR CHAR1FROMMP(MPARAM mp) { return static_cast<UCHAR>(reinterpret_cast<uintptr_t>(mp)); }
inline UCHAR CHAR2FROMMP(MPARAM mp) { return static_cast<UCHAR>(reinterpret_cast<uintptr_t>(mp) >> 8); }
inline UCHAR CHAR3FROMMP(MPARAM mp) { return static_cast<UCHAR>(reinterpret_cast<uintptr_t>(mp) >> 16); }
inline UCHAR CHAR4FROMMP(MPARAM mp) { return static_cast<UCHAR>(reinterpret_cast<uintptr_t>(mp) >> 24); }
inline USHORT SHORT1FROMMP(MPARAM mp) { return static_cast<USHORT>(reinterpret_cast<uintptr_t>(mp)); }
inline USHORT SHORT2FROMMP(MPARAM mp) { return static_cast<USHORT>(reinterpret_cast<uintptr_t>(mp) >> 16); }
inline ULONG LONGFROMMP(MPARAM mp) { return static_cast<ULONG>(reinterpret_cast<uintptr_t>(mp)); }

inline MRESULT MRFROMP(const void* p) { return const_cast<void*>(p); }
inline MRESULT MRFROMSHORT(unsigned short s) { return reinterpret_cast<MRESULT>(static_cast<uintptr_t>(s)); }
inline MRESULT MRFROM2SHORT(unsigned short lo, unsigned short hi) {
    return reinterpret_cast<MRESULT>(static_cast<uintptr_t>(static_cast<ULONG>(lo) | (static_cast<ULONG>(hi) << 16)));
}
inline MRESULT MRFROMLONG(ULONG l) { return reinterpret_cast<MRESULT>(static_cast<uintptr_t>(l)); }
inline PVOID PVOIDFROMMR(MRESULT mr) { return mr; }
inline USHORT SHORT1FROMMR(MRESULT mr) { return static_cast<USHORT>(reinterpret_cast<uintptr_t>(mr)); }
inline USHORT SHORT2FROMMR(MRESULT mr) { return static_cast<USHORT>(reinterpret_cast<uintptr_t>(mr) >> 16); }
inline ULONG LONGFROMMR(MRESULT mr) { return static_cast<ULONG>(reinterpret_cast<uintptr_t>(mr)); }

inline USHORT LOUSHORT(ULONG l) { return static_cast<USHORT>(l); }
inline USHORT HIUSHORT(ULONG l) { return static_cast<USHORT>(l >> 16); }
inline ULONG MAKEULONG(USHORT lo, USHORT hi) { return static_cast<ULONG>(lo) | (static_cast<ULONG>(hi) << 16); }
inline LONG MAKELONG(USHORT lo, USHORT hi) { return static_cast<LONG>(MAKEULONG(lo, hi)); }
inline USHORT MAKEUSHORT(UCHAR lo, UCHAR hi) { return static_cast<USHORT>(lo | (hi << 8)); }
inline FIXED MAKEFIXED(SHORT intpart, USHORT fractpart) {
    return static_cast<FIXED>((static_cast<ULONG>(static_cast<USHORT>(intpart)) << 16) | fractpart);
}
inline SHORT FIXEDINT(FIXED f) { return static_cast<SHORT>(f >> 16); }
inline USHORT FIXEDFRAC(FIXED f) { return static_cast<USHORT>(f & 0xFFFF); }

struct POINTL {
    LONG x;
    LONG y;
};
using PPOINTL = POINTL*;

struct RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
};
using PRECTL = RECTL*;

struct SIZEL {
    LONG cx;
    LONG cy;
};
using PSIZEL = SIZEL*;

// Maximum path length of the file system, terminating zero included.
constexpr ULONG CCHMAXPATH = 260;
constexpr ULONG CCHMAXPATHCOMP = 256;
