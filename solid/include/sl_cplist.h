// Colour-point lists of the turning comparison: crossing points of a stock outline with a
// target outline, each with a copy of the crossed element, the quick pre-test of element
// pairs, and the colour of an outline piece at a crossing by the side of the target it lies on.
#pragma once
#include <cstdint>

#include "sl_types.h"

struct tagWireframe;

struct tagCpList {
    tagCpList* next;
    double param;
    txpos point; // the crossing, x axial and y radius
    int32_t flag;
    tagWireframe* element; // copy of the crossed element; owned
};

constexpr long kCpMayCross = 100;
constexpr long kCpCannotCross = 101;

SL_API tagCpList* slCreateCpList();
SL_API tagCpList* slDestroyCpList(tagCpList* first);
// The destination gets a new empty element (its old one freed), no next, and the source's
// param, point and flag; 0 when the source's element was copied, -1 otherwise.
SL_API long slCopyOneCpList(tagCpList* destination, const tagCpList* source);
// kCpMayCross, kCpCannotCross, or -1 for null or a pair with a circle or another kind.
SL_API long slPreCrossCheck(const tagWireframe* a, const tagWireframe* b);
// The colour of outline piece w (x radius, z axial) at the crossing of node: colour or
// w's own; 0 for an arc turning neither way; -1 for null or a pair of other kinds. The
// two points are not used.
SL_API long slPutColor(const tagWireframe* w, const tagCpList* node, txpos unused1, txpos unused2, long side,
                       long colour, long endFlag);
