// The feed optimisation sheet's material page: an override of every cutting feed, taken from
// the machine definition's material table when it has one (the entry chosen sets it), else
// given directly. It counts only while the feeds are calculated or an override, so the
// page is greyed while they are given.
#pragma once
#include <string>
#include <vector>

#include "gui_types.h"
#include "property_sheet.h"

constexpr UINT IDD_OPTIM_MATERIAL = 346;

class COptimMaterialSetting : public TxDynamic<COptimMaterialSetting, CTxPropertyPage, "COptimMaterialSetting"> {
public:
    static constexpr UINT kOn = 1252, kModeLabel = 1004, kMaterial = 1255, kOverride = 1022, kUnit = 1005;
    static constexpr size_t kMaxEntries = 16;

    COptimMaterialSetting();

    // Kind 16 of the engine's settings: flags[1] on, dbls[0] the table's override as a
    // fraction, dbls[1] the direct override (%), ints[0] the number of material entries with
    // their values in dbls[2..] and names in texts[2..]. Only the switch and the two
    // overrides go back.
    void LoadFromBlock(const tagGUIPackParams& block);
    void StoreToBlock(tagGUIPackParams& block) const;
    void SetMode(int16_t mode);

    BOOL OnInitDialog() override;
    void FormClicked(UINT id) override;
    void FormSelected(UINT id, int index) override;
    BOOL WriteValues() override;

private:
    void EnableByMode();
    void Enable(bool on);
    bool HasTable() const { return !m_names.empty(); }

    bool m_bCreated = false;
    int16_t m_nMode = 0;
    int16_t m_bOn = 0;
    double m_tableOverride = 0; // in % while the page holds it
    double m_directOverride = 0;
    std::vector<std::wstring> m_names;
    std::vector<double> m_entryValues;
};
