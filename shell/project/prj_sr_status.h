// The status panel section of a project: the items the panel shows, its macro-variable
// entries and its relative and rotation display texts, exchanged with the engine's status
// panel. Items are kept by their index, so that a save writes each back at the place it was
// read from; names the panel does not know are kept for the next save.
#pragma once
#include "project/prj_sr_forms.h"

#include <string>
#include <vector>

class CTxPrjSrStatus : public CTxPrjSrForms {
public:
    static constexpr int kItems = 70;
    static constexpr int kMacros = 30;
    static constexpr int kRelativeTexts = 7;

    // An item the panel cannot place: beyond its slots, kept for the next save.
    struct UnKnownStatName {
        int32_t index = 0;
        std::wstring name;
    };

    TX_PROJECT_SECTION_OVERRIDES();
    int32_t GetItemCount(int32_t id) override;
    TX_PROJECT_ITEM_OVERRIDES();

private:
    void RegisterType1Items();
    void CollectItemNames();
    // The index and text of an item or macro line; false when the line has no text.
    bool ReadIndexed(int32_t* index, std::wstring* text);

    std::wstring m_items[kItems];
    std::wstring m_macros[kMacros];
    std::wstring m_relative[kRelativeTexts];
    std::wstring m_rotation;
    std::vector<std::wstring> m_itemNames; // what a save writes, in panel order
    std::vector<UnKnownStatName> m_unknownNames;
    bool m_readItemLine = false; // the loaded file named items
};
