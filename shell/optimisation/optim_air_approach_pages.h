// The feed optimisation sheet's air-cut and approach pages. The air-cut page: the feed of
// moves that cut nothing, and of those within a distance of the stock. The approach page:
// the slow-down of a cut entering the stock, as a feed (mm/min) when the feeds are given,
// else as a rate (%), over a distance; the other form is kept as it was.
#pragma once
#include "optimisation/optim_switched_page.h"

constexpr UINT IDD_OPTIM_AIR = 344, IDD_OPTIM_APPROACH = 345;

class COptimAirSetting : public TxDynamic<COptimAirSetting, COptimSwitchedPage, "COptimAirSetting"> {
public:
    static constexpr UINT kPicture = 1240;
    static constexpr UINT kOn = 1239, kModeLabel = 1004, kSpeed = 1022, kNearSpeed = 1023, kDistance = 1024;
    static constexpr UINT kUnits[] = {1005, 1006, 1007};

    COptimAirSetting();

    // Only the mode's name is shown here.
    void SetMode(int16_t mode);

    BOOL OnInitDialog() override;
    BOOL WriteValues() override;

private:
    std::span<const double> Values() const override { return m_values; }

    // Kind 14 of the engine's settings: the feed, the feed near the stock and the distance
    // counted as near.
    double m_values[3] = {};
};

class COptimApproachSetting : public TxDynamic<COptimApproachSetting, COptimSwitchedPage, "COptimApproachSetting"> {
public:
    static constexpr UINT kPicture = 1251;
    static constexpr UINT kOn = 1248, kModeLabel = 1004, kValue = 1022, kDistance = 1023, kValueUnit = 1005,
                          kDistanceUnit = 1006;

    COptimApproachSetting();

    // The mode taken and, once shown, its name, unit and value shown; what was typed in the
    // old mode's value is dropped.
    void ShowModeValue(int16_t mode);

    BOOL OnInitDialog() override;
    BOOL WriteValues() override;

private:
    std::span<const double> Values() const override { return m_values; }

    // Kind 15 of the engine's settings: the feed (mm/min), the rate (%), the distance.
    double m_values[3] = {};
};
