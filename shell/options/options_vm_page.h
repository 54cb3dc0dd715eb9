// The options sheet's machine-model page: how the machine model's files are saved and how
// its collisions are checked and replayed. It applies itself at the sheet's OK: the
// switches to the engine, the file options to the option record, both to the settings file.
#pragma once
#include <string>

#include "property_sheet.h"

constexpr UINT IDD_OPTIONS_MACHINE_MODEL = 717;

class CVmSetting : public TxDynamic<CVmSetting, CTxPropertyPage, "CVmSetting"> {
public:
    static constexpr UINT kCopyStl = 2337, kRelativePaths = 2338, kAllPairs = 2407, kReplay = 2578,
                          kReplayCount = 1022;
    CVmSetting();
    BOOL OnInitDialog() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    // A replay count typed below 1 becomes 1, one above the maximum the maximum.
    void FormTyped(UINT id, const std::wstring& text) override;
    // A typed replay count outside 1 to the maximum (a text that is no number) is refused and
    // the page stays open; the count the page showed, whatever it is, goes back unchanged.
    BOOL WriteValues() override;

private:
    long m_lMaxReplayCount = 0;
    bool m_bCopyStl = false, m_bRelativePaths = false, m_bAllPairs = false, m_bReplay = false;
    std::wstring m_strReplayCount;
    long m_lShownReplayCount = 0;
};
