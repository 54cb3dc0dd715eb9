// The item chooser: which items of a fixed list take part and in which order, with pinned and
// fixed items kept where they belong.
#include "foundation/select_item.h"
#include "foundation/shell_status.h"
#include "gui_report_views.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace {

constexpr int kMostItems = 64; // the block's integer array

int countOf(const tagGUIPackParams& block) { return std::clamp(GuiPackCounts{block}.ints(), 0, kMostItems); }

// The item count stands in the integer, text and flag counts.
void setCount(tagGUIPackParams& block, int count)
{
    const GuiPackCounts counts{block};
    counts.ints() = counts.texts() = counts.flags() = count;
}

} // namespace

CSelectItem::CSelectItem() : TxDynamic(IDD) {}

int CSelectItem::SetItems(const tagGUIPackParams* block)
{
    if (!block)
        return kShellFailed;
    const int count = countOf(*block);
    m_block = {};
    setCount(m_block, count);
    const GuiReportItems from{*block};
    const GuiReportItems items{m_block};
    for (int i = 0; i < count; ++i) {
        items.column(i) = from.column(i);
        items.kind(i) = from.kind(i);
        if (wchar_t* name = guiPackItemName(m_block, i))
            std::wcsncpy(name, guiPackItemName(*block, i), kGuiTextChars - 1);
    }
    m_available.clear();
    m_chosen.clear();
    m_availableSelected.clear();
    m_chosenSelected.clear();
    for (int i = 0; i < count; ++i)
        if (items.kind(i) == kListedKind && items.column(i) < 0)
            m_available.push_back(i);
    // by increasing order, until no listed item has that order or a later one
    for (int order = 0;; ++order) {
        bool later = false;
        for (int i = 0; i < count; ++i) {
            if (items.kind(i) != kListedKind)
                continue;
            if (items.column(i) == order)
                m_chosen.push_back(i);
            later = later || items.column(i) >= order;
        }
        if (!later)
            break;
    }
    const auto pinned = std::find(m_chosen.begin(), m_chosen.end(), m_nPinnedItem);
    if (m_nPinnedItem >= 0 && pinned != m_chosen.end() && items.column(m_nPinnedItem) > 0)
        std::rotate(m_chosen.begin(), pinned, pinned + 1);
    return 0;
}

int CSelectItem::GetItems(tagGUIPackParams* block) const
{
    if (!block)
        return kShellFailed;
    tagGUIPackParams items = m_block;
    const GuiReportItems from{items};
    const GuiReportItems to{*block};
    for (size_t row = 0; row < m_chosen.size(); ++row)
        from.column(m_chosen[row]) = static_cast<int32_t>(row);
    for (const int item : m_available)
        from.column(item) = -1;
    const int count = countOf(items);
    setCount(*block, count);
    for (int i = 0; i < count; ++i) {
        to.column(i) = from.column(i);
        to.kind(i) = from.kind(i);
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
