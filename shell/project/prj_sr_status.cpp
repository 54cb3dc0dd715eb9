// The project's status panel section: items, macro-variable entries and display texts, kept
// by index so a save writes each back where it was.
#include "project/prj_sr_status.h"

#include "foundation/shell_status.h"
#include "gui_status.h"
#include "tx_format.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t kIdItem = 897;
constexpr int32_t kIdMacro = 898;
constexpr int32_t kIdFirstType1Item = 899;
constexpr int32_t kIdFirstRelative = 1269;
constexpr int32_t kIdRotation = 1276;
constexpr int32_t kIdFirstType1Macro = 1239;
// Type-1 files named 68 items, once for each of five channels; the ids of one channel
// follow those of the one before.
constexpr int kType1Items = 68;
constexpr const wchar_t* kChannelSuffixes[] = {L"", L"_CH2", L"_CH3", L"_CH4", L"_CH5"};
constexpr const wchar_t* kRelativeKeys[CTxPrjSrStatus::kRelativeTexts] = {
    L".statuspanel.xrelative", L".statuspanel.yrelative", L".statuspanel.zrelative", L".statuspanel.xyztype",
    L".statuspanel.xrelwork",  L".statuspanel.yrelwork",  L".statuspanel.zrelwork",
};
// The rotation display a load starts from: all three rotary axes off.
constexpr const wchar_t* kNoRotation = L"000";

} // namespace

void CTxPrjSrStatus::RegisterItems()
{
    for (int text = 0; text < kRelativeTexts; ++text)
        RegisterText(kRelativeKeys[text], kIdFirstRelative + text, &m_relative[text]);
    RegisterText(L".statuspanel.rotshow", kIdRotation, &m_rotation);
    SetCommandAttributes(AddCommand(L".statuspanel.item", kIdItem), kPrjLevelVersion20, kPrjLevelNewest, 1, -1, 0);
    SetCommandAttributes(AddCommand(L".statuspanel.macro", kIdMacro), kPrjLevelVersion20, kPrjLevelNewest, 1, -1, 0);
    RegisterType1Items();
}

void CTxPrjSrStatus::RegisterType1Items()
{
    for (int channel = 0; channel < static_cast<int>(std::size(kChannelSuffixes)); ++channel) {
        for (int item = 0; item < kType1Items; ++item) {
            const std::wstring key = TxFormatString(L".statuspanel.item_%d%ls", item + 1, kChannelSuffixes[channel]);
            const int32_t id = kIdFirstType1Item + kType1Items * channel + item;
            SetWindow(RegisterText(key.c_str(), id, &m_items[item]), kPrjLevelType1, kPrjLevelType1);
        }
    }
    for (int macro = 0; macro < kMacros; ++macro) {
        const std::wstring key = TxFormatString(L".statuspanel.macro_%02d", macro);
        SetWindow(RegisterText(key.c_str(), kIdFirstType1Macro + macro, &m_macros[macro]), kPrjLevelType1, kPrjLevelType1);
    }
}

// A load starts from an empty panel: only the file's items reach it.
void CTxPrjSrStatus::GetFromEngine()
{
    if (!m_bLoading) {
        CollectItemNames();
        return;
    }
    std::fill(std::begin(m_items), std::end(m_items), std::wstring());
    std::fill(std::begin(m_macros), std::end(m_macros), std::wstring());
    std::fill(std::begin(m_relative), std::end(m_relative), std::wstring());
    m_rotation = kNoRotation;
    m_unknownNames.clear();
    m_readItemLine = false;
}

// The slots go to the engine with their empty places, so that the next save writes every
// item back at the index it was read from. A file without item lines leaves the panel's
// items as they are.
void CTxPrjSrStatus::SetToEngine()
{
    std::vector<std::wstring> items;
    if (m_readItemLine)
        items.assign(std::begin(m_items), std::end(m_items));
    guiSetStatItemPrj(items, {std::begin(m_macros), std::end(m_macros)}, {std::begin(m_relative), std::end(m_relative)},
                      m_rotation);
}

// The panel's items in order, each kept item put back at its index: into its place when
// the panel left that place free, else before it, or at the end beyond the list. Without a
// status panel the items are the slots a load filled.
void CTxPrjSrStatus::CollectItemNames()
{
    std::vector<std::wstring> macros, relative;
    if (guiGetStatItemPrj(&m_itemNames, &macros, &relative, &m_rotation) == 0) {
        for (int i = 0; i < kMacros; ++i)
            m_macros[i] = static_cast<size_t>(i) < macros.size() ? macros[static_cast<size_t>(i)] : std::wstring();
        for (int i = 0; i < kRelativeTexts; ++i)
            m_relative[i] = static_cast<size_t>(i) < relative.size() ? relative[static_cast<size_t>(i)] : std::wstring();
    } else {
        m_itemNames.assign(std::begin(m_items), std::end(m_items));
    }
    for (const UnKnownStatName& unknown : m_unknownNames) {
        const size_t at = static_cast<size_t>(unknown.index);
        if (at < m_itemNames.size() && m_itemNames[at].empty())
            m_itemNames[at] = unknown.name;
        else if (at < m_itemNames.size())
            m_itemNames.insert(m_itemNames.begin() + unknown.index, unknown.name);
        else
            m_itemNames.push_back(unknown.name);
    }
}

int32_t CTxPrjSrStatus::GetItemCount(int32_t id)
{
    if (id == kIdItem)
        return static_cast<int32_t>(m_unknownNames.size()) + kItems;
    return id == kIdMacro ? kMacros : 0;
}

long CTxPrjSrStatus::WriteItem(int32_t id)
{
    int32_t index = m_nItemRepeat;
    std::wstring* text = nullptr;
    if (id == kIdItem && static_cast<size_t>(index) < m_itemNames.size())
        text = &m_itemNames[static_cast<size_t>(index)];
    else if (id == kIdMacro && index < kMacros)
        text = &m_macros[index];
    if (!text)
        return kShellFailed;
    ExchangeLong(0, index);
    ExchangeString(1, *text);
    return 0;
}

bool CTxPrjSrStatus::ReadIndexed(int32_t* index, std::wstring* text)
{
    if (GetValueCount() < 2)
        return false;
    ExchangeLong(0, *index);
    ExchangeString(1, *text);
    return !text->empty();
}

// A negative index names no place: the line is dropped.
long CTxPrjSrStatus::ReadItem(int32_t id)
{
    if (id != kIdItem && id != kIdMacro)
        return kShellFailed;
    int32_t index = -1;
    std::wstring text;
    if (!ReadIndexed(&index, &text) || index < 0)
        return 0;
    if (id == kIdMacro) {
        if (index < kMacros)
            m_macros[index] = text;
        return 0;
    }
    m_readItemLine = true;
    if (!guiIsStatName(text.c_str()))
        m_unknownNames.push_back({index, text}); // written back at its index by the next save
    else if (index < kItems)
        m_items[index] = text;
    return 0;
}

bool CTxPrjSrStatus::IsWriteItem(int32_t id)
{
    const size_t at = static_cast<size_t>(m_nItemRepeat);
    if (id == kIdItem)
        return at < m_itemNames.size() && !m_itemNames[at].empty();
    if (id == kIdMacro)
        return at < static_cast<size_t>(kMacros) && !m_macros[at].empty();
    return true;
}
