// The collision lists inside each unit's group, read from and sent to the machine model.
#include "vmpane/vm_set_col_detail.h"

#include <algorithm>
#include <iterator>

#include "tx_format.h"
#include "vmpane/vm_comp_select.h"
#include "vmpane/vm_strings.h"

namespace {

constexpr int kListIds = 32;
constexpr int kNoEntry = -1; // no unit chosen, no list of the kind and unit
constexpr int kWorkUnits = 4, kToolUnits = 12;

// The item kinds in the order of the kind box: its text, the model's kind code, the first
// entry of the kind's lists in the record and the number of units it has lists for.
struct ItemKind {
    UINT text;
    long code;
    int firstEntry;
    int units;
};
constexpr ItemKind kItemKinds[] = {
    {1274, 0x80000000L, 0, kWorkUnits},
    {20325, 0x40000000L, 4, kWorkUnits},
    {20117, 0x08000000L, 8, kToolUnits},
    {20118, 0x04000000L, 20, kToolUnits},
    {2314, 0x02000000L, 32, kToolUnits},
};
static_assert(32 + kToolUnits == kGuiVmSameGroupEntries);

const ItemKind* itemKindOf(long code)
{
    const auto found =
        std::find_if(std::begin(kItemKinds), std::end(kItemKinds), [code](const ItemKind& kind) { return kind.code == code; });
    return found == std::end(kItemKinds) ? nullptr : found;
}

std::wstring componentName(long id)
{
    wchar_t name[256] = {};
    if (guiGetVmCompName(id, name) != 0)
        return {};
    name[255] = 0;
    return name;
}

using D = CVmSetColDetail;
#include "vmpane/vm_set_col_detail.txres.inc"
// the texts are the pane's: the numbers name other texts in the program's table

constexpr int kListWidth = 300, kListHeight = 10 * CTxListCtrlEx::kRowHeight;

} // namespace

const TxMessageMap* CVmSetColDetail::GetThisMessageMap()
{
    return msgmap::Chain<CVmSetColDetail, CTxFormDialog>({
        msgmap::OnMessage<&CVmSetColDetail::OnCellInfo>(UM_LIST_CELLINFO),
    });
}

CVmSetColDetail::CVmSetColDetail()
    : TxDynamic<CVmSetColDetail, CTxFormDialog, "CVmSetColDetail">(IDD_VM_SET_COL_DETAIL)
{
}

BOOL CVmSetColDetail::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    SetWindowText(VmText(IDD_VM_SET_COL_DETAIL).c_str());
    Control(kLabel).text = VmText(kLabel);
    m_record = {};
    guiGetVmSameCol(&m_record);
    std::vector<std::wstring> kinds;
    for (const ItemKind& kind : kItemKinds)
        kinds.push_back(VmText(kind.text));
    SetItems(kKind, kinds);
    Control(kKind).selection = 0;
    CTxListCtrlEx& list = List(kList);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, VmText(20330).c_str(), 100);
    list.SetClientSize(kListWidth, kListHeight);
    list.SetColumnWidthRatio({100});
    FillUnits();
    ReloadList();
    return TRUE;
}

CTxListCtrlEx* CVmSetColDetail::FormList(UINT id) { return id == kList ? &List(kList) : nullptr; }

long CVmSetColDetail::KindCode()
{
    const int at = Control(kKind).selection;
    return at >= 0 && at < static_cast<int>(std::size(kItemKinds)) ? kItemKinds[at].code : kItemKinds[0].code;
}

long CVmSetColDetail::UnitKindOf(long kindCode)
{
    const ItemKind* kind = itemKindOf(kindCode);
    return kind && kind->units == kToolUnits ? kToolUnit : kWorkUnit;
}

long CVmSetColDetail::UnitIndex()
{
    const int at = Control(kUnit).selection;
    return at >= 0 && at < static_cast<int>(m_units.size()) ? m_units[static_cast<size_t>(at)] : kNoEntry;
}

int CVmSetColDetail::EntryOf(long kindCode, long unit) const
{
    const ItemKind* kind = itemKindOf(kindCode);
    if (!kind || unit < 0 || unit >= kind->units)
        return kNoEntry;
    return kind->firstEntry + static_cast<int>(unit);
}

// Only the units whose entry component exists are offered; each entry keeps its unit's
// index, so a missing unit does not shift the lists of those after it.
void CVmSetColDetail::FillUnits()
{
    const long unitKind = UnitKindOf(KindCode());
    const int units = unitKind == kToolUnit ? kToolUnits : kWorkUnits;
    m_units.clear();
    std::vector<std::wstring> texts;
    for (int n = 1; n <= units; ++n)
        if (guiGetVmGroupEntryCompID(unitKind, n - 1) > 0) {
            m_units.push_back(n - 1);
            texts.push_back(TxFormatString(unitKind == kToolUnit ? L"TUD %ld" : L"WUD %ld", static_cast<long>(n)));
        }
    SetItems(kUnit, texts);
    Control(kUnit).selection = texts.empty() ? -1 : 0;
    Control(kUnit).visible = unitKind == kToolUnit;
}

// Ids the engine has no name for are dropped from the list itself, so the list keeps
// exactly the components it shows.
void CVmSetColDetail::ReloadList()
{
    m_names.clear();
    const int entry = EntryOf(KindCode(), UnitIndex());
    if (entry >= 0) {
        int32_t* ids = m_record.entries[entry];
        int32_t& count = m_record.counts[entry];
        count = std::clamp(count, 0, kListIds);
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const std::wstring name = componentName(ids[i]);
            if (name.empty())
                continue;
            ids[kept++] = ids[i];
            m_names.push_back(name);
        }
        std::fill(ids + kept, ids + count, 0);
        count = kept;
    }
    List(kList).SetItemCountEx(static_cast<int>(m_names.size()));
}

LRESULT CVmSetColDetail::OnCellInfo(WPARAM, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (cell && cell->nSubItem == 0 && cell->nItem >= 0 && cell->nItem < static_cast<int>(m_names.size()))
        cell->strText = m_names[static_cast<size_t>(cell->nItem)];
    return 0;
}

void CVmSetColDetail::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    if (id == kKind)
        FillUnits();
    if (id == kKind || id == kUnit)
        ReloadList();
}

void CVmSetColDetail::OnButton(UINT id)
{
    if (id == kChoose)
        ChooseComponents();
}

// A choice of more components than a list holds keeps the first ones in display order.
void CVmSetColDetail::ChooseComponents()
{
    const long kindCode = KindCode();
    const int entry = EntryOf(kindCode, UnitIndex());
    const long top = entry < 0 ? 0 : guiGetVmGroupEntryCompID(UnitKindOf(kindCode), UnitIndex());
    if (top <= 0)
        return;
    int32_t* ids = m_record.entries[entry];
    CVmCompSelect chooser;
    chooser.m_bMultiSelect = 1;
    chooser.m_arrSelIds.assign(ids, ids + m_record.counts[entry]);
    if (chooser.DoModalSelect(top, top) != IDOK)
        return;
    const int count = std::min(static_cast<int>(chooser.m_arrSelIds.size()), kListIds);
    std::fill(ids, ids + kListIds, 0);
    std::copy_n(chooser.m_arrSelIds.begin(), count, ids);
    m_record.counts[entry] = count;
    ReloadList();
}

void CVmSetColDetail::OnOK()
{
    guiSetVmSameCol(&m_record);
    EndDialog(IDOK);
}
