// The feed optimisation sheet's Z-angle page: the feed of moves that go down or up at 90, 60
// and 30 degrees, kept both as feeds (mm/min) and as rates (%). The page edits the values of
// the sheet's feed mode; when the mode changes it first keeps what was typed as the old
// mode's values, so that switching there and back loses nothing.
#pragma once
#include "optimisation/optim_switched_page.h"

constexpr UINT IDD_OPTIM_ZANGLE = 342;

class COptimZangleSetting : public TxDynamic<COptimZangleSetting, COptimSwitchedPage, "COptimZangleSetting"> {
public:
    static constexpr UINT kOn = 1222, kModeLabel = 1004, kPicture = 1223;
    // down 90, 60, 30, then up 90, 60, 30
    static constexpr UINT kValues[] = {1022, 1023, 1024, 1025, 1026, 1027};
    static constexpr UINT kUnits[] = {1005, 1006, 1007, 1008, 1009, 1010};

    COptimZangleSetting();

    // The sheet's feed mode changed: the edits kept as the old mode's values, the new
    // mode's shown.
    void SetMode(int16_t mode);

    BOOL OnInitDialog() override;
    BOOL WriteValues() override;

private:
    std::span<const double> Values() const override { return m_values; }

    void ShowModeValues();
    void CollectModeValues();
    double* ModeValues();

    // Kind 12 of the engine's settings, whose mode the page keeps: the feeds, then the rates.
    double m_values[12] = {};
};
