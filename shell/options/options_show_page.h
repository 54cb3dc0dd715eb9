// The options sheet's display page: what the simulation view shows (the engine's show word,
// handed over by the frame after OK) and what every new 3D view starts with (kept in the
// option record and the settings file, written by the page itself at OK).
#pragma once
#include "gui_engine.h"
#include "gui_types.h"
#include "property_sheet.h"

constexpr UINT IDD_OPTIONS_DISPLAY = 335;

class CShowSetting : public TxDynamic<CShowSetting, CTxPropertyPage, "CShowSetting"> {
public:
    static constexpr UINT kFineArcs = 1150, kFinestArcs = 1951, kWorks = 1151, kJigs = 2408, kFirstToolForm = 2412,
                          kNewViewShaded = 2500, kNewViewRevolved = 2501, kNewViewFine = 2744;
    // Bits the page never shows: carried through as loaded.
    static constexpr DWORD kHiddenBits = kDrawHiddenOption;

    // edition: the application's edition bits; machineModel: whether one is loaded.
    CShowSetting(DWORD edition, bool machineModel);

    // Kind 5 of the engine's settings: ints[0] the show word; SaveParams adds the bits the
    // engine is to apply to ints[1].
    void LoadParams(const tagGUIPackParams& block);
    void SaveParams(tagGUIPackParams& block) const;

    BOOL OnInitDialog() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    // The new views' word to the option record and the settings file.
    BOOL WriteValues() override;
    void FormClicked(UINT id) override;

    // Whether OK wrote the page (the user changed it).
    bool Written() const { return m_bWritten; }
    DWORD ShowWord() const { return m_dwShow; }
    DWORD ValidMask() const { return m_dwValid; }

private:
    bool Pelmor() const;
    bool Qor() const;
    bool QorOrRx5() const;
    void FinestArcsRule();
    // The show word as the boxes give it.
    DWORD TickedWord();

    DWORD m_dwEdition;
    bool m_bMachineModel;
    DWORD m_dwShow = 0;
    DWORD m_dwValid = 0xFFFFFFFF;
    bool m_bWritten = false;
};
