// What the feed optimisation sheet's switched detail pages share: a check box that turns the
// page's rule on, the controls it enables, the sheet's feed mode the page shows its values
// for, and the engine's settings kind of the page (flags[0] the mode, flags[1] on, dbls the
// values).
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "gui_types.h"
#include "property_sheet.h"

class COptimSwitchedPage : public CTxPropertyPage {
public:
    void FormClicked(UINT id) override;

protected:
    // onId: the check box; switched: the controls enabled while it is checked.
    COptimSwitchedPage(UINT idd, UINT onId, std::initializer_list<UINT> switched);

    // The mode, the switch and count values from the kind's block.
    void LoadSwitched(const tagGUIPackParams& block, double* values, size_t count);
    // The switch and the values back; the mode is the feed page's to store.
    void StoreSwitched(tagGUIPackParams& block, const double* values, size_t count) const;
    void Enable();

    bool m_bCreated = false;
    int16_t m_nMode = 0;
    int16_t m_bOn = 0;

private:
    UINT m_onId;
    std::vector<UINT> m_switched;
};
