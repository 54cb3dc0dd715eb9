// The hole list of a run: every hole-making pass recorded as a process of its hole,
// passes that machine the same hole merged, holes grouped by axis direction and found
// through a square grid of cells, and each pass checked against the tool's hole rules.
#pragma once
#include <vector>

#include "txl_tool.h"

constexpr int kHoleGroups = 7; // +Z, -Z, +X, -X, +Y, -Y, any other direction
constexpr int kHoleGroupFree = 6;
constexpr int kHoleMessages = 12;

// Check flags of a pass (the engine turns each into a run message).
constexpr long kHoleChkRequiredTool = 0x1;
constexpr long kHoleChkTapFirst = 0x10;
constexpr long kHoleChkThreadShort = 0x20;
constexpr long kHoleChkThreadDeep = 0x40;
constexpr long kHoleChkDirection = 0x1000;
constexpr long kHoleChkSameTool = 0x2000;
constexpr long kHoleChkBackNoHole = 0x4000;
constexpr long kHoleChkBackTooWide = 0x8000;
constexpr long kHoleChkBackRLevel = 0x10000;
constexpr long kHoleChkBackSmaller = 0x20000;

struct tagHoleDir {
    int32_t tiltAngle; // from +Z, ten-thousandths of a degree, 0 up to below 360
    int32_t azimuth;   // about Z, ten-thousandths of a degree
    tagSLm4x4s matrix; // turns the direction onto +Z
    txpos direction;
};

// Ten-thousandths, in the hole's direction frame.
struct tagHolePos {
    int32_t x, y, zMin, zMax;
};

struct tagHoleProc {
    tagHoleProc* next;
    wchar_t cycleText[8];
    txpos startPos, endPos;
    int32_t toolNo;
    const tagToolList* tool; // not owned
    float value1, value2;
    float rLevel, zLevel;
    double cycleValue1, cycleValue2;
    int32_t cycleValue3;
    int16_t cycleFlag;
    double cycleValue4;
    int16_t backBoring;
    tagSLm4x4s matrix;
    int32_t textPos;
    int32_t extra;
};

struct tagHoleOwnDir {
    tagHolePos pos;
    tagHoleDir dir;
};

struct tagHole {
    tagHole* next;
    tagHoleProc* processes;
    int32_t group;
    tagHoleOwnDir* ownDir; // group 6 only
    tagHolePos* pos;       // groups 0 to 5
    txpos firstPoint;
    txpos callerPoint;
    float maxToolDia;
    int32_t workCoord;
    int32_t state;
    int32_t checkFlags;
    int32_t messageCount;
    const void* messages[kHoleMessages];
    int32_t index;
    int32_t id;
};

struct tagHoleGroup {
    tagHole** cells;
    int32_t cellCount;
    int32_t gridSize;
    double cellSize[2];
    double cellOrigin[2];
    tagHoleDir dir;
    txpos axis;
};

struct tagHoleList {
    tagHoleGroup groups[kHoleGroups];
    txpos gridMax;
    txpos gridMin;
    int16_t modified;
    int32_t holeCounter;
};

TXL_API tagHoleList* txlCreateHoleList(long gridSize);
TXL_API long txlBuildHoleList(tagHoleList* list, txpos gridMin, txpos gridMax);
TXL_API void txlResetHoleList(tagHoleList* list);
TXL_API tagHoleList* txlFreeHoleList(tagHoleList* list);
// Records one pass and returns its check flags, or -1 (null list or tool, no memory).
TXL_API long txlAddHoleList(tagHoleList* list, txpos start, txpos end, const tagToolList* tool, tagSLm4x4s matrix,
                            long workCoord, double value1, double value2, const wchar_t* cycleText, double rLevel,
                            double zLevel, long textPos, long extra, tagHole** hole, double cycleValue1,
                            double cycleValue2, long cycleValue3, int16_t cycleFlag, double cycleValue4,
                            int16_t backBoring, double shift);
TXL_API void txlSetIndexHoleList(tagHoleList* list);
TXL_API tagHole* txlGetIndexHoleList(tagHoleList* list, long index);
TXL_API long txlCompareDirHole(const tagHole* a, const tagHole* b);
TXL_API long txlCompareProcessHole(const tagHole* a, const tagHole* b);
TXL_API tagHolePos* txlGetHolePos(tagHole* hole);
TXL_API tagHoleDir* txlGetHoleDir(tagHoleList* list, tagHole* hole);
TXL_API tagSLm4x4s* txlGetHoleMat(tagHoleList* list, tagHole* hole);
TXL_API txpos txlGetPointHole(tagHoleList* list, tagHole* hole, txpos p);
TXL_API txpos txlGetShowPointHole(const tagHole* hole);
TXL_API txpos txlGetDirectionHole(const tagHole* hole);
// 0 when p lies within the tolerance (0.05 when null) of the hole's axis, 1 when not.
TXL_API long txlCompareHolePos(tagHoleList* list, tagHole* hole, txpos p, const double* tolerance);
// Clears dirs and appends the frame of each axis group that holds a hole, then each
// distinct own frame of the free-direction holes. 0, or -1001 for a null list.
TXL_API long txlBuildHoleDirArray(std::vector<tagHoleDir>* dirs, tagHoleList* list);
