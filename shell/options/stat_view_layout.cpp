// The status views' layout.
#include "options/stat_view_layout.h"

#include <algorithm>
#include <cwchar>

namespace {

// Edits a copy of the channels' item records in which an item keeps its array index for good, and
// its order field alone tells whether and where it is shown, -1 meaning hidden. The queries scan
// the records and return item indices, while the edits change order through Entry and use Renumber
// where gaps could remain. Kinds 100 to 129 take a path of their own: MacroAddable offers them,
// AddMacro shows them with a number in their label, and MacroNumbers reads those numbers back for
// TxCheckMacroNumber.
constexpr int kFirstMacroKind = 100, kLastMacroKind = 129;
constexpr size_t kLabelChars = 16;
// A variable number of 15 characters or more is refused.
constexpr size_t kLongestNumber = 14;

// Stops at the first zero or after 16 characters, so a label that fills the whole array without a
// terminator is still read within its bounds.
std::wstring labelText(const char16_t (&label)[kLabelChars])
{
    std::wstring text;
    for (size_t i = 0; i < kLabelChars && label[i]; ++i)
        text += static_cast<wchar_t>(label[i]);
    return text;
}

// Copies at most 15 characters and zeroes the rest, so the label stays terminated and nothing of a
// longer earlier text remains.
void setLabel(char16_t (&label)[kLabelChars], const std::wstring& text)
{
    size_t i = 0;
    for (; i + 1 < kLabelChars && i < text.size(); ++i)
        label[i] = static_cast<char16_t>(text[i]);
    std::fill(label + i, label + kLabelChars, u'\0');
}

// Macro-variable kinds are left out because they need a number as well, which only AddMacro
// supplies.
bool addable(const tagStatSettingItem& entry) { return entry.order == -1 && entry.available && entry.kind < kFirstMacroKind; }

// Clearing the label with the order means a macro-variable item needs its number again when it
// comes back.
void hide(tagStatSettingItem& entry)
{
    entry.order = -1;
    setLabel(entry.label, L"");
}

} // namespace

bool TxIsMacroStatKind(int kind) { return kind >= kFirstMacroKind && kind <= kLastMacroKind; }

TxStatViewLayout::TxStatViewLayout(std::vector<tagStatSettingItems> channels) : m_channels(std::move(channels))
{
    // Incoming orders may have gaps or repeats; shown items with 2, 5 and 5 become 0, 1 and 2.
    for (int channel = 0; channel < Channels(); ++channel)
        Renumber(channel);
}

tagStatSettingItem& TxStatViewLayout::Entry(int channel, int item)
{
    return m_channels[static_cast<size_t>(channel)].items[item];
}

std::vector<int> TxStatViewLayout::Addable(int channel) const
{
    std::vector<int> items;
    for (int j = 0; j < kStatSettingEntries; ++j)
        if (addable(Record(channel).items[j]))
            items.push_back(j);
    return items;
}

std::vector<int> TxStatViewLayout::Shown(int channel) const
{
    std::vector<int> items;
    for (int j = 0; j < kStatSettingEntries; ++j)
        if (Record(channel).items[j].order != -1 && Record(channel).items[j].available)
            items.push_back(j);
    const tagStatSettingItem* entries = Record(channel).items;
    // The sort is stable, so items with equal orders keep their array order and the result is the
    // same on each call.
    std::stable_sort(items.begin(), items.end(), [entries](int a, int b) { return entries[a].order < entries[b].order; });
    return items;
}

// An index is taken to mean the same item in every channel's record. The channel itself is
// searched too, so an item it already shows is not offered again.
std::vector<int> TxStatViewLayout::MacroAddable(int channel) const
{
    std::vector<int> items;
    for (int j = 0; j < kStatSettingEntries; ++j) {
        if (!TxIsMacroStatKind(Record(channel).items[j].kind))
            continue;
        // one channel at a time shows a macro-variable item
        const bool shownSomewhere = std::any_of(m_channels.begin(), m_channels.end(), [j](const tagStatSettingItems& record) {
            return record.items[j].order != -1 && record.items[j].available;
        });
        if (!shownSomewhere)
            items.push_back(j);
    }
    return items;
}

std::wstring TxStatViewLayout::Name(int channel, int item) const
{
    const wchar_t* name = Record(channel).items[item].name;
    return name ? name : L"";
}

std::wstring TxStatViewLayout::ShownText(int channel, int item) const
{
    const tagStatSettingItems& record = Record(channel);
    if (!TxIsMacroStatKind(record.items[item].kind))
        return Name(channel, item);
    std::wstring prefix;
    for (size_t i = 0; i < std::size(record.prefix) && record.prefix[i]; ++i)
        prefix += static_cast<wchar_t>(record.prefix[i]);
    return prefix + labelText(record.items[item].label);
}

void TxStatViewLayout::Renumber(int channel)
{
    int order = 0;
    // Shown returns its own vector, so changing the orders during the loop does not disturb the
    // sequence being walked.
    for (int item : Shown(channel))
        Entry(channel, item).order = order++;
}

void TxStatViewLayout::AddAll(int channel)
{
    // With three items shown as 0 to 2, the added ones get 3, 4 and so on, in array order.
    int order = static_cast<int>(Shown(channel).size());
    for (int item : Addable(channel))
        Entry(channel, item).order = order++;
}

void TxStatViewLayout::Add(int channel, int item)
{
    if (item < 0 || item >= kStatSettingEntries || !addable(Record(channel).items[item]))
        return;
    // The item still has order -1 while Shown counts, so the count is exactly the next free place.
    Entry(channel, item).order = static_cast<int>(Shown(channel).size());
}

void TxStatViewLayout::Remove(int channel, int item)
{
    if (item < 0 || item >= kStatSettingEntries)
        return;
    hide(Entry(channel, item));
    // Closes the gap: after removing the middle one of 0, 1, 2, the last item moves from 2 to 1.
    // Add relies on this when it uses the count as the next order.
    Renumber(channel);
}

void TxStatViewLayout::RemoveAll(int channel)
{
    for (int item : Shown(channel))
        hide(Entry(channel, item));
}

int TxStatViewLayout::MoveUp(int channel, int row)
{
    const std::vector<int> shown = Shown(channel);
    // The first row has no neighbour above and stays selected; a negative row, meaning no
    // selection, becomes 0.
    if (row < 1 || row >= static_cast<int>(shown.size()))
        return std::max(row, 0);
    std::swap(Entry(channel, shown[row - 1]).order, Entry(channel, shown[row]).order);
    return row - 1;
}

int TxStatViewLayout::MoveDown(int channel, int row)
{
    const std::vector<int> shown = Shown(channel);
    // Unlike MoveUp, this hands a negative row back unchanged.
    if (row < 0 || row + 1 >= static_cast<int>(shown.size()))
        return row;
    std::swap(Entry(channel, shown[row]).order, Entry(channel, shown[row + 1]).order);
    return row + 1;
}

void TxStatViewLayout::Defaults(int channel)
{
    // Hiding everything first drops the items that have no default order, and clears the labels of
    // the macro-variable items shown.
    RemoveAll(channel);
    for (tagStatSettingItem& entry : m_channels[static_cast<size_t>(channel)].items)
        if (entry.defaultOrder != -1)
            entry.order = entry.defaultOrder;
    // Default orders can leave holes where an item is not available: with defaults 0, 1, 2 and the
    // second unavailable, the shown ones end as 0 and 1.
    Renumber(channel);
}

void TxStatViewLayout::AddMacro(int channel, int item, const std::wstring& number)
{
    if (item < 0 || item >= kStatSettingEntries || !TxIsMacroStatKind(Record(channel).items[item].kind))
        return;
    // Asked again at the moment of adding, so an item that some channel already shows is refused
    // here whatever the caller's list said.
    const std::vector<int> free = MacroAddable(channel);
    if (std::find(free.begin(), free.end(), item) == free.end())
        return;
    tagStatSettingItem& entry = Entry(channel, item);
    entry.order = static_cast<int>(Shown(channel).size());
    setLabel(entry.label, number);
}

std::vector<long> TxStatViewLayout::MacroNumbers(int channel) const
{
    std::vector<long> numbers;
    // The numbers come in shown order; a label without leading digits gives 0, which no accepted
    // number can equal.
    for (int item : Shown(channel))
        if (TxIsMacroStatKind(Record(channel).items[item].kind))
            numbers.push_back(std::wcstol(labelText(Record(channel).items[item].label).c_str(), nullptr, 10));
    return numbers;
}

TxMacroNumber TxCheckMacroNumber(const std::wstring& text, const std::vector<long>& used, std::wstring& number)
{
    const long value = std::wcstol(text.c_str(), nullptr, 10); // digits followed by letters count as the digits
    // The length is that of the typed text, leading zeros and trailing letters included. Text
    // without leading digits converts to 0 and is refused here too.
    if (text.size() > kLongestNumber || value <= 0)
        return TxMacroNumber::Refused;
    // Values are compared, not texts, so "012" is a duplicate of 12. The output number is written
    // only on acceptance, where "007abc" gives "7".
    if (std::find(used.begin(), used.end(), value) != used.end())
        return TxMacroNumber::Duplicate;
    number = std::to_wstring(value);
    return TxMacroNumber::Accepted;
}
