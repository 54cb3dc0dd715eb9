// The kind filter, search and sort of a tool library list.
#include "tooldlg/lib_list_search.h"

#include <cwchar>

#include "string_table.h"
#include "foundation/tool_kinds.h"
#include "toolparts/tool_buttons.h"

namespace {

#include "tooldlg/lib_list_search.txres.inc"

constexpr uint32_t kSearchKind = 0x1, kSearchName = 0x2, kSearchLowD = 0x4, kSearchHighD = 0x8, kSearchLowL = 0x10,
                   kSearchHighL = 0x20;
constexpr long kSortByKind = 2, kSortByName = 4;
constexpr size_t kNameChars = 64;
constexpr int32_t kAllKinds = -1; // the kind filter's first entry

const std::vector<int32_t> kMillKinds = {90001, 90002, 90003, 90004, 90005, 90013, 90014,
                                         90006, 90007, 90008, 90009, 90010, 90012};
const std::vector<int32_t> kInsertKinds = {80000, 80001, 80002, 80003, 80004, 80005,
                                           80006, 80007, 80008, 80009, 80011, 80111};
const std::vector<int32_t> kHolderKinds = {100001, 100002, 100003, 100004, 100005};
const std::vector<int32_t> kMillAttachmentKinds = {1, 2, 4, 0x20000008, 0x20000010, 0x20000020};
const std::vector<int32_t> kTurnAttachmentKinds = {0x10000001, 0x10000002, 0x10000004};

std::wstring trimmed(const std::wstring& value)
{
    const size_t first = value.find_first_not_of(L" \t"), last = value.find_last_not_of(L" \t");
    return first == std::wstring::npos ? std::wstring() : value.substr(first, last - first + 1);
}

std::vector<int32_t> joined(const std::vector<int32_t>& milling, const std::vector<int32_t>& turning, int subset)
{
    if (subset == 1)
        return milling;
    if (subset == 0)
        return turning;
    std::vector<int32_t> both = milling;
    both.insert(both.end(), turning.begin(), turning.end());
    return both;
}

} // namespace

UINT TxLibKindCaptionId(int32_t kind)
{
    if (const TxMillKind* mill = TxFindMillKind(kind))
        return mill->nameId;
    if (const TxInsertKind* insert = TxFindInsertKind(kind))
        return insert->nameId;
    if (const UINT holder = TxHolderKindNameId(kind))
        return holder;
    return TxAttachmentCaptionId(kind);
}

std::vector<int32_t> TxLibFilterKinds(long type, int subset)
{
    if (type == 1)
        return joined(kMillKinds, kInsertKinds, subset);
    if (type == 2)
        return kHolderKinds;
    return joined(kMillAttachmentKinds, kTurnAttachmentKinds, subset);
}

std::wstring TxLibSizesText(const tagToolViewItem& item, const std::vector<std::wstring>& handNames,
                            const std::vector<std::wstring>& codeNames)
{
    wchar_t sizes[128];
    if (item.flags & kViewHolder) {
        std::swprintf(sizes, 128, L"D:%.4lf  L:%.4lf", item.size1, item.size2);
        return sizes;
    }
    if (item.flags & kViewMill) {
        std::swprintf(sizes, 128, L"D:%.4lf  L:%.4lf  E:%.4lf", item.size1, item.size2, item.size3);
        return sizes;
    }
    if (item.flags & kViewInsert) {
        const std::wstring shape = TxNameAt(codeNames, item.letterClass);
        return item.hand < 0 ? L"C:" + shape : L"LR:" + TxNameAt(handNames, item.hand) + L"  C:" + shape;
    }
    return {};
}

void TxLibListSearch::FillKinds(CTxFormDialog& form, const std::vector<int32_t>& kinds)
{
    std::vector<std::wstring> texts = {TxLoadString(kTextLibAllKinds)};
    m_filterData = {kAllKinds};
    for (int32_t kind : kinds) {
        texts.push_back(TxLoadString(TxLibKindCaptionId(kind)));
        m_filterData.push_back(kind);
    }
    form.SetItems(m_ids.kind, texts);
    form.Control(m_ids.kind).selection = 0;
}

int32_t TxLibListSearch::ChosenKind(CTxFormDialog& form) const
{
    const int chosen = form.Control(m_ids.kind).selection;
    return chosen >= 0 && chosen < static_cast<int>(m_filterData.size()) ? m_filterData[static_cast<size_t>(chosen)] : kAllKinds;
}

bool TxLibListSearch::SizesSearched(CTxFormDialog& form) const
{
    if (m_type == 2)
        return true;
    if (m_type != 1)
        return false;
    const int32_t kind = ChosenKind(form);
    return kind == kAllKinds || kind > 89999;
}

tagToolViewSearch TxLibListSearch::Record(CTxFormDialog& form, uint32_t flags) const
{
    tagToolViewSearch search{};
    search.flags = flags;
    if (const int32_t kind = ChosenKind(form); kind != kAllKinds) {
        search.flags |= kSearchKind;
        search.kind = kind;
    }
    const std::wstring name = trimmed(form.Control(m_ids.name).text);
    if (!name.empty()) {
        search.flags |= kSearchName;
        std::wcsncpy(search.text, name.substr(0, kNameChars - 1).c_str(), kNameChars - 1);
    }
    if (!SizesSearched(form))
        return search;
    const struct {
        UINT id;
        uint32_t flag;
        double* value;
    } ranges[] = {{m_ids.lowD, kSearchLowD, &search.min1},
                  {m_ids.highD, kSearchHighD, &search.max1},
                  {m_ids.lowL, kSearchLowL, &search.min2},
                  {m_ids.highL, kSearchHighL, &search.max2}};
    for (const auto& range : ranges) {
        const std::wstring typed = trimmed(form.Control(range.id).text);
        if (typed.empty())
            continue;
        search.flags |= range.flag;
        // the number the text begins with; 0 when it begins with none
        *range.value = std::wcstod(typed.c_str(), nullptr);
    }
    return search;
}

tagToolView* TxLibListSearch::SortByColumn(int column)
{
    // the sizes column sorts nothing
    if (column < 0 || column > 1)
        return nullptr;
    bool& ascending = m_ascending[static_cast<size_t>(column)];
    ascending = !ascending;
    return guiToolLib_SortView(m_type, column == 0 ? kSortByKind : kSortByName, ascending ? 1 : 0);
}
