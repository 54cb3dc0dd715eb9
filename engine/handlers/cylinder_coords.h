// Cylindrical interpolation: a contour on a cylinder turning about C, programmed as if the
// surface were rolled out flat (axial coordinate, arc length, radial coordinate). The words
// of each move are converted into the developed frame, and each developed point or arc
// goes out as C angles.
#pragma once
#include <array>
#include <cstdint>

#include "ncdata/block_words.h"

struct CylinderState {
    double radius = 0.0;
    double savedX = 0.0, savedY = 0.0;
    int32_t savedPlane = 0;
    double lastAxial = 0.0, lastArc = 0.0, lastRadial = 0.0;
    int16_t outerSide = 1;
};
CylinderState& ncCylinderState();

constexpr long kMsgCylinderOption = -2080;
constexpr long kMsgCylinderWithoutC = -2081;
constexpr long kLocationCylinder = 138;

// The spare word records that keep the converted C word and the programmed Y word.
constexpr wchar_t kCylinderSpareC = L'0';
constexpr wchar_t kCylinderSpareY = L'1';

// The word conversion of a move in the cylindrical modes; outerSide after a conversion
// (arcs then turn the other way), 0 when the block has none of X, Y, Z, C.
int16_t cylConvertWords(int32_t mode, const BlockWord& x, const BlockWord& y, const BlockWord& z, const BlockWord& c);

using CylinderExtraA = std::array<double, 3>;
using CylinderExtraB = std::array<double, 6>;
// One developed point out as a multi-axis record with its C angle.
// incremental: the move was put in incremental mode (the records' header flag).
void cylPutPoint(const BlockWords& words, int16_t motionType, int32_t lineKind, bool incremental, double axial, double arc,
                 double radial, const CylinderExtraA& extraA, const CylinderExtraB& extraB);
// A developed arc from the last point, divided into pieces of at most step radians.
void cylPutArcCw(const BlockWords& words, int16_t motionType, int32_t lineKind, bool incremental, double endAxial,
                 double endArc, double endRadial, double centreAxial, double centreArc, double step,
                 const CylinderExtraB& extraB);
void cylPutArcCcw(const BlockWords& words, int16_t motionType, int32_t lineKind, bool incremental, double endAxial,
                  double endArc, double endRadial, double centreAxial, double centreArc, double step,
                  const CylinderExtraB& extraB);

// A word record takes another's contents; its own occurrence link and diameter mode stay.
void wordCopyContent(BlockWord& destination, const BlockWord& source);
