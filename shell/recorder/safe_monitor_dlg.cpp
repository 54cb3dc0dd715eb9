// The safe monitor's list over the engine's record chain, which the dialog reads in place and
// never frees: the engine rebuilds it on every read.
#include "recorder/safe_monitor_dlg.h"

#include "string_table.h"
#include "tx_format.h"

namespace {

constexpr UINT kTextTitle = 26010, kTextTickAll = 1047, kTextRemove = 1101, kTextLoad = 20554, kTextPrograms = 20568,
               kTextBlock = 20557, kTextError = 26012, kTextItem = 20464, kTextValue = 26011, kTextFree = 20559,
               kTextRecordSize = 20560, kTextFit = 20561, kTextNoRecords = 40046, kTextNotRecording = 40047;

using D = CSafeMonitor;
#include "recorder/safe_monitor_dlg.txres.inc"

constexpr int kLoadButtonWidth = 50;

std::wstring grouped(uint64_t value)
{
    std::wstring digits = std::to_wstring(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), L",");
    return digits;
}

} // namespace

const TxMessageMap* CSafeMonitor::GetThisMessageMap()
{
    return msgmap::Chain<CSafeMonitor, CTxFormDialog>({
        msgmap::OnMessage<&CSafeMonitor::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CSafeMonitor::OnListClick>(UM_LIST_CLICK),
    });
}

CSafeMonitor::CSafeMonitor(CWnd* parent, bool sizeMode) : TxDynamic(IDD_SAFE_MONITOR, parent), m_bSizeMode(sizeMode) {}

CTxListCtrlEx* CSafeMonitor::FormList(UINT id) { return id == kRecords || id == kNotices ? &List(id) : nullptr; }

std::wstring CSafeMonitor::SizeText(uint64_t bytes)
{
    const uint64_t megabytes = bytes / 1048576;
    std::wstring shown;
    if (megabytes > 1024)
        shown = std::to_wstring(megabytes / 1024) + L"GB ";
    else if (megabytes >= 1)
        shown = std::to_wstring(megabytes) + L"MB ";
    else
        shown = std::to_wstring(bytes / 1024) + L"KB ";
    return shown + L"(" + grouped(bytes) + L"Byte)";
}

BOOL CSafeMonitor::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    if (m_bSizeMode)
        InitSizes();
    else
        InitRecords();
    return TRUE;
}

void CSafeMonitor::ShowNotice(UINT textId)
{
    CTxListCtrlEx& notices = List(kNotices);
    if (notices.GetColumnCount() == 0)
        notices.InsertColumn(0, L"", 500);
    m_lines = {{TxLoadString(textId), L""}};
    notices.SetItemCountEx(1);
}

void CSafeMonitor::InitSizes()
{
    for (UINT id : {kTickAll, kRemove})
        Control(id).visible = false;
    Control(kRecords).visible = false;
    CTxListCtrlEx& lines = List(kNotices);
    lines.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    uint64_t freeBytes = 0, used = 0;
    const long record = guiSafeMon_GetSizeInfo(freeBytes, used);
    if (record <= 0) {
        ShowNotice(kTextNotRecording);
        return;
    }
    lines.InsertColumn(0, TxLoadString(kTextItem).c_str(), 150);
    lines.InsertColumn(1, TxLoadString(kTextValue).c_str(), 200);
    // two files a record, and a fifth of the disk left free
    const double fit = freeBytes > used ? static_cast<double>(freeBytes - used) / (2.0 * record) * 0.8 : 0.0;
    m_lines = {{TxLoadString(kTextFree), SizeText(freeBytes)},
               {TxLoadString(kTextRecordSize), SizeText(static_cast<uint64_t>(record))},
               {TxLoadString(kTextFit), TxFormatString(L"%ld", static_cast<long>(fit))}};
    lines.SetItemCountEx(static_cast<int>(m_lines.size()));
}

void CSafeMonitor::InitRecords()
{
    ShowNotice(kTextNoRecords);
    m_pInfo = guiSafeMon_GetInfo();
    m_pListCount = guiSafeMon_GetListCount();
    CTxListCtrlEx& records = List(kRecords);
    records.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    records.InsertColumn(0, L"", 19);
    records.InsertColumn(1, L"", 52);
    records.InsertColumn(2, TxLoadString(kTextPrograms).c_str(), 100);
    records.InsertColumn(3, TxLoadString(kTextBlock).c_str(), 120);
    records.InsertColumn(4, TxLoadString(kTextError).c_str(), 200);
    Control(kTickAll).checked = false;
    Refresh();
}

void CSafeMonitor::Refresh()
{
    const int count = m_pInfo && m_pListCount ? static_cast<int>(*m_pListCount) : 0;
    List(kRecords).SetItemCountEx(count);
    Control(kRecords).visible = count > 0;
    Control(kNotices).visible = count == 0;
    for (UINT id : {kTickAll, kRemove})
        Control(id).enabled = m_pInfo != nullptr && count > 0;
}

safemoninfo* CSafeMonitor::RecordOfRow(int row) const
{
    if (row < 0 || !m_pListCount || row >= *m_pListCount)
        return nullptr;
    for (safemoninfo* record = m_pInfo; record; record = record->next)
        if (record->listIndex == row)
            return record;
    return nullptr;
}

LRESULT CSafeMonitor::OnCellInfo(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (!cell || cell->nItem < 0)
        return 0;
    if (reinterpret_cast<CTxListCtrlEx*>(list) == &List(kNotices)) {
        if (cell->nItem < static_cast<int>(m_lines.size())) {
            const auto& line = m_lines[static_cast<size_t>(cell->nItem)];
            cell->strText = cell->nSubItem == 0 ? line.first : line.second;
        }
        return 0;
    }
    const safemoninfo* record = RecordOfRow(cell->nItem);
    if (reinterpret_cast<CTxListCtrlEx*>(list) != &List(kRecords) || !record)
        return 0;
    switch (cell->nSubItem) {
    case 0:
        cell->bButton = TRUE;
        cell->nButtonState = record->marked ? DFCS_CHECKED : 0;
        break;
    case 1:
        cell->bButton = TRUE;
        cell->bPushButton = TRUE;
        cell->nButtonWidth = kLoadButtonWidth;
        cell->strText = TxLoadString(kTextLoad);
        cell->nButtonState = record->loadRequested ? DFCS_CHECKED : 0;
        break;
    case 2:
        for (const std::wstring& name : record->filenames)
            cell->strText += (cell->strText.empty() ? L"" : L" / ") + name;
        if (cell->strText.empty())
            cell->strText = record->nc;
        break;
    case 3: cell->strText = cell->strTip = record->block; break;
    case 4: cell->strText = cell->strTip = record->error; break;
    default: break;
    }
    if (record->groupParity == 1)
        cell->clrBack = kBand;
    return 0;
}

LRESULT CSafeMonitor::OnListClick(WPARAM list, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    if (m_bLoading || reinterpret_cast<CTxListCtrlEx*>(list) != &List(kRecords) || !click)
        return 0;
    safemoninfo* record = RecordOfRow(click->nItem);
    if (!record)
        return 0;
    if (click->nSubItem == 0) {
        record->marked = record->marked ? 0 : 1;
    } else if (click->nSubItem == 1) {
        record->loadRequested = 1;
        m_bLoading = true;
        const long failed = guiSafeMon_LoadFiles(record);
        record->loadRequested = 0;
        m_bLoading = false;
        if (failed == 0)
            EndDialog(kLoaded);
    }
    return 0;
}

void CSafeMonitor::FormClicked(UINT id)
{
    if (m_bLoading)
        return;
    CTxFormDialog::FormClicked(id);
    if (id != kTickAll || m_bSizeMode)
        return;
    for (safemoninfo* record = m_pInfo; record; record = record->next) {
        record->marked = Control(kTickAll).checked ? 1 : 0;
        record->loadRequested = 0;
    }
    Refresh();
}

void CSafeMonitor::OnButton(UINT id)
{
    if (id != kRemove || m_bLoading || !m_pInfo)
        return;
    guiSafeMon_FreeInfo(1, nullptr);
    m_pInfo = guiSafeMon_GetInfo();
    Control(kTickAll).checked = false;
    Refresh();
}

void CSafeMonitor::OnOK()
{
    if (!m_bLoading)
        EndDialog(IDOK);
}

void CSafeMonitor::OnCancel()
{
    if (!m_bLoading)
        CTxFormDialog::OnCancel();
}
