// The feed optimisation sheet's corner page: the feed slowed down at corners sharper than an
// angle, over a distance before and after the corner, by one value or by a table of five
// angle ranges. The slow-down values are kept both as a rate (%) and as a feed (mm/min); the
// page shows and edits those of the sheet's feed mode and keeps the others.
#pragma once
#include "gui_types.h"
#include "property_sheet.h"

constexpr UINT IDD_OPTIM_CORNER = 343;

class COptimCornerSetting : public TxDynamic<COptimCornerSetting, CTxPropertyPage, "COptimCornerSetting"> {
public:
    static constexpr UINT kPicture = 1231, kTablePicture = 1232;
    static constexpr UINT kOn = 1230, kOneValue = 1237, kByTable = 1238, kAngle = 1024, kBefore = 1022,
                          kAfter = 1023, kValue = 1025, kModeLabel = 1004, kValueUnit = 1008, kFirstBoundary = 1009,
                          kLastBoundary = 1010, kTableUnit = 1011;
    static constexpr UINT kBoundaries[] = {1031, 1032, 1033};        // boundaries 1 to 3
    static constexpr UINT kTableValues[] = {1030, 1029, 1028, 1027, 1026}; // values 0 to 4

    COptimCornerSetting();

    // Kind 13 of the engine's settings: flags[0..2] and dbls[0..19].
    void LoadFromBlock(const tagGUIPackParams& block);
    void StoreToBlock(tagGUIPackParams& block) const;
    // The sheet's feed mode changed (0 calculated, 1 given, 2 override): the values of the
    // new mode are shown, what was typed in the old one's is dropped.
    void SetMode(int16_t mode);

    BOOL OnInitDialog() override;
    void FormClicked(UINT id) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    BOOL WriteValues() override;

private:
    void ShowMode();
    void ShowModeValues();
    void Enable();

    bool m_bCreated = false;
    int16_t m_flags[3] = {};
    double m_values[20] = {};
};
