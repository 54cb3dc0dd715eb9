// Value records that every library passes to and from txsolid: points, transforms,
// boxes, packed normals, text items and keyword-table rows. Plain data, owned by the caller.
#pragma once
#include <cstdint>

// Marks a function or class that txsolid exports; everything else stays private to it.
#define SL_API __attribute__((visibility("default")))

// A point or vector.
struct txpos {
    double x, y, z;
};

// A 4x4 transform in row-vector convention: element (r, c) is m[4r + c]; a point p
// becomes p * m, and the translation is m[12], m[13], m[14].
struct tagSLm4x4s {
    double m[16];
};

// Closed axis-aligned box: minimum x, y, z, then maximum x, y, z.
struct tagMinMax3 {
    double minx, miny, minz, maxx, maxy, maxz;
};

// Unit normal packed into one 32-bit word: bytes 0..2 hold x, y, z as signed bytes
// (component times 127, truncated toward zero); byte 3 is spare.
struct tagNrm8s {
    int8_t x, y, z, spare;
};
static_assert(sizeof(tagNrm8s) == 4);

// Capacity of one text item and the number of items a line splits into.
constexpr int kSlItemChars = 260;
constexpr int kSlItemsPerLine = 128;

// One blank-separated text item of a line, zero-terminated.
struct tagSLitem {
    wchar_t text[kSlItemChars];
};
using tagSLNcitem = tagSLitem;

// One row of a keyword table; a row with a null keyword ends the table.
struct tagSLdeflang {
    const wchar_t* keyword;
    int32_t code;
    void* handler;  // called by the table's owner for the keyword; null in most tables
    uint32_t flags; // owner-defined mask; 0 in most tables
};

// A point, vector or colour in single precision.
struct tagfloatpos {
    float x, y, z;
};
