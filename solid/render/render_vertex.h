// The records the rasterising path of the renderer hands along: a vertex of the stock's
// outline with its height, its place on a board, the colours and normals of the two faces
// meeting there and its screen point, and the pair of vertices that one vertical run of an
// image column is drawn from.
#pragma once
#include "glview/bass_view.h"
#include "tilestock/bass_record.h"

#include <cstdint>

struct BassVertex {
    const BassBar* bar;    // the bar it came from (its comparison codes are read when shading)
    int32_t z;             // Z units
    int32_t position;      // 0..1025 on its board; 1024 for a full bar; -1 between two boards
    uint32_t colourAbove;  // the first face's colour code
    uint32_t colourBelow;  // the second face's
    txpos normalAbove;
    txpos normalBelow;
    int32_t row;           // whole screen row
    uint32_t interpolate;  // the bar asks for interpolated normals
    double rowFraction;    // signed offset of the exact row from `row` (board mode)
    txpos screen;          // column, exact row, window depth
    txpos world;           // filled in comparison passes
    uint8_t compareBelow, compareAbove;
};

struct BassVertexPair {
    BassVertex first, second; // the first with the smaller screen row
    txpos worldBase;          // the tile's reference corner in the grid frame (z: the stock's base)
    txpos screenBase;         // the same corner on the screen: column, row, depth
    int32_t tileColumn, tileRow, tileIndex;
    int32_t absColumn, absRow;
    int32_t pixelColumn;      // image column written
    int32_t boardCode;        // 1 or 16 in board mode
    int32_t faceCase;         // 0, 1 / 2 force the first / second face, 3 a side face
    int16_t highlight, onPlane, closedSide;
    uint32_t fold;            // the face turns at foldRow
    int32_t foldRow;
    double foldFraction;
    const BassBar* const* bars; // the board being drawn pair by pair (board mode)
    uint32_t barCount;
    uint32_t firstIndex, secondIndex;
    uint32_t sectionState;    // 0, 2 or 3 from the pass; 1 for a face of an X or Y section plane
    int32_t sectionNormal;    // board mode: give vertical-section faces the plane's normal
    int32_t capMode;          // 0 none, 1 vertical-section normal, 2 / 3 on a horizontal section
    int32_t presetRows;       // board mode: the vertices lie on row presetRow (the row walk)
    int32_t presetRow;
};

// Normal bytes (-127..127) as the three-decimal doubles the shading uses; -128 reads as 0.
double BassNormalComponent(int8_t b);
txpos BassDecodeNormal(const int8_t* bytes);
// A normal turned by the pass's posture when one is in force (row vector times the matrix).
txpos BassTurnNormal(const tagBassView* r, const txpos& n);

// (A x a + B x b) / (a + b); B when the sum or a is below 1e-10, A when b is. Colours, normals,
// comparison codes and the bar are left zero for the caller.
BassVertex BassLerpVertex(const BassVertex& a, const BassVertex& b, double weightA, double weightB);
// A and B interpolated at screen column x, keeping A's colours, normals and comparison codes.
BassVertex BassLerpVertexAtX(const BassVertex& a, double x, const BassVertex& b);
// One side's colour, normal and comparison code copied to the other (side 1: below to above).
void BassCopyVertexSide(BassVertex& v, int side);
// A length along a board as a position in 1/1024 of the tile; 0 for a tile size below 1e-10.
int32_t BassLengthToPosition(double length, double tileSize);
