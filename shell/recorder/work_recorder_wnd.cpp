// The work recorder's pane over the engine's record list.
#include "recorder/work_recorder_wnd.h"

#include "gui_messages.h"
#include "string_table.h"
#include "tx_format.h"

namespace {

// The records' column ("Work"), the pane's title and its buttons' texts.
constexpr UINT kTextRecords = 1274, kTextPane = 26000, kTextRestore = 26001, kTextDelete = 26002,
               kTextDeleteAll = 26003, kTextFolder = 26004;
#include "recorder/work_recorder_wnd.txres.inc"

constexpr int kColumnWidth = 200;

} // namespace

const TxMessageMap* CWorkRecorderWnd::GetThisMessageMap()
{
    return msgmap::Chain<CWorkRecorderWnd, CTxDockablePane>({
        msgmap::OnWmCreate<&CWorkRecorderWnd::OnCreate>(),
        msgmap::OnMessage<&CWorkRecorderWnd::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CWorkRecorderWnd::OnDoubleClick>(UM_LIST_DBLCLK),
    });
}

int CWorkRecorderWnd::OnCreate(LPCREATESTRUCT)
{
    SetWindowText(TxLoadString(kTextPane).c_str());
    m_wndList.Create(this, IDC_WORK_RECORDER_LIST);
    m_wndList.SetExtendedStyle(m_wndList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_wndList.m_bDblClkNotify = TRUE;
    m_wndList.InsertColumn(0, L"", kColumnWidth);
    m_pWnd1 = &m_wndList;
    UpdateList();
    return 0;
}

std::vector<std::pair<UINT, std::wstring>> CWorkRecorderWnd::ToolBarCommands()
{
    return {{ID_WORK_RECORDER_RESTORE, TxLoadString(kTextRestore)},
            {ID_WORK_RECORDER_DELETE, TxLoadString(kTextDelete)},
            {ID_WORK_RECORDER_DELETE_ALL, TxLoadString(kTextDeleteAll)},
            {ID_WORK_RECORDER_FOLDER, TxLoadString(kTextFolder)}};
}

std::wstring CWorkRecorderWnd::ColumnTitle() const
{
    std::wstring title = TxLoadString(kTextRecords);
    while (!title.empty() && title.back() == L' ') // the text is shared with captions that run on
        title.pop_back();
    const long most = guiGetWorkRecorderCountMax();
    if (most < 0)
        return title;
    return TxFormatString(L"%ls (%d/%d)", title.c_str(), RecordCount(), static_cast<int>(most));
}

int CWorkRecorderWnd::UpdateList()
{
    m_records.clear();
    guiGetWorkRecorderRecords(m_records);
    m_wndList.SetItemCountEx(RecordCount());
    m_wndList.SetColumnHeading(0, ColumnTitle());
    return RecordCount();
}

bool CWorkRecorderWnd::LoadRecord(int row, long flags)
{
    if (row < 0 || row >= RecordCount())
        return false;
    const long count = guiWorkRecorderLoadWork(row, (flags & kWorkRecordLoadByCommand) != 0);
    bool loaded = false;
    if (count < 0 || guiGetErrorCount() > 0) {
        if (m_services.showErrors)
            m_services.showErrors();
    } else if (count > 0) {
        loaded = true;
        if ((flags & kWorkRecordLoadByDoubleClick) && m_services.refreshNcStatus)
            m_services.refreshNcStatus();
        if ((flags & kWorkRecordLoadByCommand) && m_services.refreshStock)
            m_services.refreshStock(count);
    }
    if (m_services.redrawViews)
        m_services.redrawViews();
    UpdateList();
    return loaded;
}

LRESULT CWorkRecorderWnd::OnCellInfo(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (reinterpret_cast<CTxListCtrlEx*>(list) != &m_wndList || !cell || cell->nItem < 0 || cell->nItem >= RecordCount())
        return 0;
    cell->strText = m_records[static_cast<size_t>(cell->nItem)].WorkFile;
    cell->strTip = cell->strText;
    return 0;
}

LRESULT CWorkRecorderWnd::OnDoubleClick(WPARAM list, LPARAM row)
{
    if (reinterpret_cast<CTxListCtrlEx*>(list) != &m_wndList || (m_services.busy && m_services.busy()))
        return 0;
    LoadRecord(static_cast<int>(row), kWorkRecordLoadByDoubleClick);
    return 0;
}
