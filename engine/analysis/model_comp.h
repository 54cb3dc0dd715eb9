// The engine's model-comparison state: settings that live until the engine ends, and the
// result of the last comparison (the compared copy of the stock, the design on its grid
// and the graded records) that lives until a setting changes or the comparison ends.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "analysis/model_comp_design.h"
#include "sl_types.h"

class CBassModelCompInfo;

constexpr int kCompClasses = 3;

struct ModelCompSettings {
    std::wstring designPath;
    DesignKind designKind = DesignKind::kNone;
    long referenceKind = 0; // 0 as loaded, 1 at the stock's position, 2 at referencePoint
    txpos referencePoint{0, 0, 0};
    txpos rotation{0, 0, 0};
    std::array<double, kCompClasses> gouge{0.1, 0.5, 1.0}, uncut{0.1, 0.5, 1.0};
    std::array<double, 3 * kCompClasses> gougeColours{}, uncutColours{};
    bool area = false;
    long divisions = 10;
    txpos corner1{0, 0, 0}, corner2{0, 0, 0};
    long targetWork = 0;
    long showMask = 1;
};

// The compared region divided into divisions^3 areas (the comparison area when one is set,
// else the design's box), with the highest class each kind of deviation reaches in each
// area, -1 where none lies.
struct ModelCompAreas {
    txpos min{0, 0, 0}, max{0, 0, 0};
    long divisions = 0;
    std::vector<int8_t> gouge, uncut;
};

struct ModelCompState {
    ModelCompSettings settings;
    FacetsPtr design, placed;
    BassPtr compared, target;
    std::unique_ptr<CBassModelCompInfo> info;
    ModelCompAreas areas;
    bool result = false;
};

ModelCompState& compState();
// Drops the result (and the compared stock); the design stays.
void compDiscardResult();
// Frees everything but the settings (engine end and guiTermModelComp).
void compFreeModelComp();
// Frees everything and restores the default settings (engine end).
void compResetModelComp();
// The finest deviation the compared work's tile stock resolves, from its tile size: a
// thousandth of it cut to two decimals, at least 0.01 (0.001 for tiles of 0.05 and less).
// Nothing is written without a stock. The caller holds the engine lock.
void compPickPrecision(double* precision);
// Per class the records of the result whose magnitude reaches that class's threshold and
// not the next used one's; the total number of records, 0 without a result.
long compGetResultCounts(long gouge[kCompClasses], long uncut[kCompClasses]);
// The highest used class that a deviation of that magnitude reaches, or -1.
long compReachedClass(const std::array<double, kCompClasses>& levels, double magnitude);
