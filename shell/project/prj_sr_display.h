// The display sections of a project: the drawing switches and tool display of the
// simulation view with the tool path's line colour mode, the tool colours, the saved 3D view
// postures and the process sheet items and options. The process sheet has no engine setting
// yet and keeps what a file held, so that a save writes it back; the rest reach the engine.
#pragma once
#include "project/prj_sr_forms.h"

#include <string>
#include <vector>

class CTxPrjSrDrawOption : public CTxPrjSrForms {
public:
    TX_PROJECT_SECTION_OVERRIDES();
    long WriteItem(int32_t id) override;
    long ReadItem(int32_t id) override;

private:
    uint32_t m_flags = 0; // the engine's draw option bits
    uint32_t m_changeMask = 0xB781; // the bits of the switch keys
    uint16_t m_partShow = 0; // held
    uint16_t m_shadeOperation = 0; // held
    uint16_t m_lineColourMode = 0; // the mode the views draw with
    uint16_t m_toolShow = 3; // a project without the key shows the tool and its holder
    uint8_t m_oldToolKeyRead = 0; // a type-1 tool or holder key set the tool bits
};

class CTxPrjSrToolColor : public CTxPrjSrForms {
public:
    TX_PROJECT_SECTION_OVERRIDES();
    TX_PROJECT_ITEM_OVERRIDES();

private:
    int32_t m_scheme = 0; // 0 defaults, 1 user-defined
    uint16_t m_edge = 0;
    uint16_t m_shank = 0;
    uint16_t m_holder = 0;
    int32_t m_backColour = 0; // held
};

class CTxPrjSrView : public CTxPrjSrForms {
public:
    static constexpr int kType1Views = 4;
    static constexpr int kPostureValues = 10;
    static constexpr long kMainViews = 6;

    TX_PROJECT_SECTION_OVERRIDES();
    int32_t GetItemCount(int32_t id) override;
    TX_PROJECT_ITEM_OVERRIDES();

private:
    void CollectPostures();

    std::vector<std::wstring> m_postures; // one per 3D view
    bool m_collected = false;
    // Held values of type-1 files.
    int32_t m_splitType = -1;
    std::wstring m_planeNames[4];
    int32_t m_postureValues[kType1Views][kPostureValues] = {};
};

class CTxPrjSrSheet : public CTxPrjSrForms {
public:
    // The custom sheet's items replace the standard ones when the program runs with it.
    // Without it the sheet always leaves out the tool-change lines: a load sets that
    // option whatever the file says, and the section starts with it set.
    explicit CTxPrjSrSheet(bool customSheet = false)
        : m_customSheet(customSheet), m_options(customSheet ? 0 : kNoToolChangeLinesBit)
    {
    }
    static constexpr uint32_t kNoToolChangeLinesBit = 64;

    // Moved with the engine's process sheet: the items of the process report and of the
    // cutting history, one text each, and the option bits.
    TX_PROJECT_SECTION_OVERRIDES();
    TX_PROJECT_ITEM_OVERRIDES();

private:
    std::wstring* ActiveItems() { return m_customSheet ? m_customItems : m_standardItems; }

    bool m_customSheet;
    uint32_t m_options;
    uint16_t m_lastSpecFeed = 0; // held
    std::wstring m_standardItems[2];
    std::wstring m_customItems[2];
};
