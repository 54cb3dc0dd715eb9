// What the feed optimisation sheet's switched detail pages share: a check box that turns the
// page's rule on, the controls it enables, the sheet's feed mode the page shows its values
// for, and the engine's settings kind of the page (flags[0] the mode, flags[1] on, dbls the
// values).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "gui_types.h"
#include "property_sheet.h"

class COptimSwitchedPage : public CTxPropertyPage {
public:
    // The mode, the switch and the page's values from the kind's block.
    void LoadFromBlock(const tagGUIPackParams& block);
    // The switch and the values back; the mode only when the page keeps it, else it is the
    // feed page's to store.
    void StoreToBlock(tagGUIPackParams& block) const;

    void FormClicked(UINT id) override;

protected:
    // onId: the check box; switched: the controls enabled while it is checked.
    COptimSwitchedPage(UINT idd, UINT onId, std::initializer_list<UINT> switched, bool keepsMode = false);

    // The values the block carries, in its order.
    virtual std::span<const double> Values() const = 0;
    std::span<double> Values()
    {
        const std::span<const double> values = std::as_const(*this).Values();
        return {const_cast<double*>(values.data()), values.size()};
    }
    void Enable();

    bool m_bCreated = false;
    int16_t m_nMode = 0;
    int16_t m_bOn = 0;

private:
    UINT m_onId;
    std::vector<UINT> m_switched;
    bool m_bKeepsMode;
};
