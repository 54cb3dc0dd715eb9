// The item chooser: which items of a fixed list take part and in which order, with pinned and
// fixed items kept where they belong.
#include "foundation/select_item.h"
#include "foundation/shell_status.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace {

// The item count stands in three of the block's leading integers.
constexpr int kCountFields[] = {0, 3, 5};
constexpr int kMostItems = 64; // the block's integer array

int countOf(const tagGUIPackParams& block) { return std::clamp(block.leadInts[0], 0, kMostItems); }

} // namespace

CSelectItem::CSelectItem() : TxDynamic(IDD) {}

int CSelectItem::SetItems(const tagGUIPackParams* block)
{
    if (!block)
        return kShellFailed;
    const int count = countOf(*block);
    m_block = {};
    for (const int field : kCountFields)
        m_block.leadInts[field] = count;
    for (int i = 0; i < count; ++i) {
        m_block.ints[i] = block->ints[i];
        m_block.flags[i] = block->flags[i];
        if (wchar_t* name = guiPackItemName(m_block, i))
            std::wcsncpy(name, guiPackItemName(*block, i), kGuiTextChars - 1);
    }
    m_available.clear();
    m_chosen.clear();
    m_availableSelected.clear();
    m_chosenSelected.clear();
    for (int i = 0; i < count; ++i)
        if (m_block.flags[i] == kListedKind && m_block.ints[i] < 0)
            m_available.push_back(i);
    // by increasing order, until no listed item has that order or a later one
    for (int order = 0;; ++order) {
        bool later = false;
        for (int i = 0; i < count; ++i) {
            if (m_block.flags[i] != kListedKind)
                continue;
            if (m_block.ints[i] == order)
                m_chosen.push_back(i);
            later = later || m_block.ints[i] >= order;
        }
        if (!later)
            break;
    }
    const auto pinned = std::find(m_chosen.begin(), m_chosen.end(), m_nPinnedItem);
    if (m_nPinnedItem >= 0 && pinned != m_chosen.end() && m_block.ints[m_nPinnedItem] > 0)
        std::rotate(m_chosen.begin(), pinned, pinned + 1);
    return 0;
}

int CSelectItem::GetItems(tagGUIPackParams* block) const
{
    if (!block)
        return kShellFailed;
    tagGUIPackParams items = m_block;
    for (size_t row = 0; row < m_chosen.size(); ++row)
        items.ints[m_chosen[row]] = static_cast<int32_t>(row);
    for (const int item : m_available)
        items.ints[item] = -1;
    const int count = countOf(items);
    for (const int field : kCountFields)
        block->leadInts[field] = count;
    for (int i = 0; i < count; ++i) {
        block->ints[i] = items.ints[i];
        block->flags[i] = items.flags[i];
        if (wchar_t* name = guiPackItemName(*block, i))
            std::wcsncpy(name, guiPackItemName(items, i), kGuiTextChars);
    }
    return 0;
}

void CSelectItem::Select(UINT list, std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    const int size = static_cast<int>(Rows(list).size());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [size](int row) { return row < 0 || row >= size; }), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    (list == kAvailable ? m_availableSelected : m_chosenSelected) = std::move(rows);
}

void CSelectItem::OnButton(UINT id)
{
    switch (id) {
    case kAddSelected: Move(kAvailable, false); break;
    case kAddAll: Move(kAvailable, true); break;
    case kRemoveSelected: Move(kChosen, false); break;
    case kRemoveAll: Move(kChosen, true); break;
    case kUp: Step(-1); break;
    case kDown: Step(1); break;
    default: break;
    }
}

void CSelectItem::Move(UINT from, bool all)
{
    std::vector<int>& source = from == kAvailable ? m_available : m_chosen;
    std::vector<int>& target = from == kAvailable ? m_chosen : m_available;
    const std::vector<int> selected = Selection(from);
    std::vector<int> kept;
    for (size_t row = 0; row < source.size(); ++row) {
        const int item = source[row];
        const bool moves = all || std::binary_search(selected.begin(), selected.end(), static_cast<int>(row));
        if (!moves || item == m_nFixedItem) {
            kept.push_back(item);
            continue;
        }
        if (item == m_nPinnedItem)
            target.insert(target.begin(), item);
        else
            target.push_back(item);
    }
    source = std::move(kept);
    if (&target == &m_available || m_bSortChosen == 1)
        std::sort(target.begin(), target.end());
    m_availableSelected.clear();
    m_chosenSelected.clear();
}

void CSelectItem::Step(int by)
{
    if (m_chosenSelected.size() != 1)
        return;
    const int row = m_chosenSelected.front();
    const int to = row + by;
    const bool blocked = to < 0 || to >= static_cast<int>(m_chosen.size()) || m_chosen[row] == m_nPinnedItem ||
                         (m_nPinnedItem >= 0 && m_chosen[to] == m_nPinnedItem);
    if (!blocked) {
        std::swap(m_chosen[row], m_chosen[to]);
        m_chosenSelected = {to};
    }
    m_nFocus = kChosen;
}
