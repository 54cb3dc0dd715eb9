// The item chooser: which items of a fixed list take part, and in which order. Available
// items on one side, chosen ones on the other; the selected or all rows move across, and one
// chosen row moves up or down. An item may be pinned (always first when chosen) or fixed (the
// move buttons leave it where it is). The owner fills it from an item block of the engine and
// reads the block back on OK.
#pragma once
#include <vector>

#include "gui_pack_views.h"
#include "gui_types.h"
#include "tx_dialog.h"

class CSelectItem : public TxDynamic<CSelectItem, CTxDialog, "CSelectItem"> {
public:
    static constexpr UINT IDD = 645;
    // Controls: the two lists and the six buttons.
    static constexpr UINT kAvailable = 1198, kChosen = 1204;
    static constexpr UINT kAddSelected = 1059, kAddAll = 1058, kRemoveSelected = 1060, kRemoveAll = 1061, kUp = 1062,
                          kDown = 1063;
    // The only kind of item listed.
    static constexpr int16_t kListedKind = 1;

    CSelectItem();

    // -1 for a null block, else 0. The block's count (leading integers 0, 3 and 5), each
    // item's order (ints, -1 not chosen), name (texts) and kind (flags) are taken.
    int SetItems(const tagGUIPackParams* block);
    // -1 for a null block, else 0: the chosen rows' positions become their orders, the
    // available rows -1, unlisted items keep theirs.
    int GetItems(tagGUIPackParams* block) const;

    // A button of the chooser.
    void OnButton(UINT id);

    // The rows of each list (item numbers, top first) and the rows selected there.
    const std::vector<int>& Rows(UINT list) const { return list == kAvailable ? m_available : m_chosen; }
    const std::vector<int>& Selection(UINT list) const { return list == kAvailable ? m_availableSelected : m_chosenSelected; }
    void Select(UINT list, std::vector<int> rows);
    // The list that has the focus (0: none).
    UINT Focus() const { return m_nFocus; }

    int m_nPinnedItem = -1;
    int m_nFixedItem = -1;
    int m_bSortChosen = 0;

private:
    int ItemCount() const { return GuiPackCounts{m_block}.ints(); }
    void Move(UINT from, bool all);
    void Step(int by);

    tagGUIPackParams m_block{};
    std::vector<int> m_available, m_chosen;
    std::vector<int> m_availableSelected, m_chosenSelected;
    UINT m_nFocus = 0;
};
