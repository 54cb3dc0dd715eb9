// The coordinate watch: the user's named points the views mark (the engine's watch-point
// set, at most 15). CCoordWatch mirrors the set in three arrays; a scratch one that is
// never shown serves CoordWatchEditPoint, with which the pick pane's point items add a
// picked point to the set.
#pragma once
#include <string>
#include <vector>

#include "gui_types.h"
#include "win_types.h"

constexpr int kMostWatchPoints = 15;
constexpr UINT IDS_WATCH_POINTS_FULL = 21010;

class CCoordWatch {
public:
    virtual ~CCoordWatch() = default;
    // The set as the engine keeps it (empty names become defaultPointName).
    void ReadFromPack(const tagGUIPackParams& pack);
    // The count, the switch, the flags, the points and the names into the pack.
    virtual void WriteToPack(tagGUIPackParams* pack) const;

    std::vector<int16_t> shown;
    std::vector<txpos> points;
    std::vector<std::wstring> names;
    int showPoints = 0;
    std::wstring defaultPointName = L"Point";
};

// Adds the point, shown, to the engine's set through the scratch pane and redraws the
// views: 0, or -1 (after the message that the set is full) when it holds 15 points.
long CoordWatchEditPoint(const std::wstring& name, double x, double y, double z, CCoordWatch& scratch);
