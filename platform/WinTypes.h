#pragma once
// The fixed-width integer names the document code is written with. Their sizes
// are those of the 32- and 64-bit Windows programs that wrote the first
// documents, so record layouts keep their widths on LP64 Linux.

#include <cstddef>
#include <cstdint>

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef int BOOL;
typedef long long LONGLONG;
typedef unsigned long long ULONGLONG;
typedef std::ptrdiff_t INT_PTR;
typedef const char* LPCSTR;
typedef const char* LPCTSTR;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
