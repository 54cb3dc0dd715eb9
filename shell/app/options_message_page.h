// The options sheet's message page: which messages the engine leaves out and what a
// message line tells besides its text. The frame loads the switches from the engine and
// hands them back after OK; the page stores the line's extras in the settings file itself.
#pragma once
#include "gui_types.h"
#include "mfc/property_sheet.h"

constexpr UINT IDD_OPTIONS_MESSAGES = 578;

class CMessSetting : public TxDynamic<CMessSetting, CTxPropertyPage, "CMessSetting"> {
public:
    static constexpr UINT kNoFreeTexts = 1131, kNoWarnings = 1132, kToolNumber = 2554, kProgramName = 2555,
                          kSequenceName = 2556;
    // The switches the page edits.
    static constexpr DWORD kMask = 0x1F;

    CMessSetting();
    // Kind 24 of the engine's settings: ints[0] the switches, ints[1] the mask.
    void LoadParams(const tagGUIPackParams& block) { m_dwOptions = static_cast<DWORD>(block.ints[0]) & kMask; }
    void SaveParams(tagGUIPackParams& block) const;
    void DoDataExchange(TxFormExchange& exchange) override;
    // The line's extras to the settings file.
    BOOL WriteValues() override;

private:
    DWORD m_dwOptions = 0;
};
