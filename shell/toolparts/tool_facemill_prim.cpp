// The face mill's primitive dialogs as forms over a table of named sizes.
#include "toolparts/tool_facemill_prim.h"

#include "gui_tools.h"
#include "list_ctrl_ex.h"
#include "string_table.h"

namespace {

using F = CToolFacemillPrim;
constexpr UINT kTextTip = 815, kTextShank = 813, kTextOneCylinder = 2647, kTextTwoCylinders = 2648,
               kTextItem = 20941, kTextSize = 20942, kTextRefused = 40113;

#include "toolparts/tool_facemill_prim.txres.inc"

constexpr size_t kTipSizeCount = 5, kShankSizeCount = 4;

} // namespace

// Copies no more than its own width: a tip has 5 entries and a shank 4, missing ones stay 0 and
// surplus ones are dropped. The services are kept by reference, so they must outlive the dialog.
CToolFacemillPrim::CToolFacemillPrim(bool tip, int32_t kind, const std::vector<double>& sizes, CWnd* parent,
                                     const TxToolServices& services)
    : TxDynamic(tip ? kTipIDD : kShankIDD, parent), m_nKind(kind), m_sizes(tip ? kTipSizeCount : kShankSizeCount, 0.0),
      m_bTip(tip), m_services(services)
{
    for (size_t i = 0; i < sizes.size() && i < m_sizes.size(); ++i)
        m_sizes[i] = sizes[i];
}

const TxMessageMap* CToolFacemillPrim::GetThisMessageMap()
{
    return msgmap::Chain<CToolFacemillPrim, CTxFormDialog>({
        msgmap::OnMessage<&CToolFacemillPrim::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CToolFacemillPrim::OnBeginEdit>(UM_LIST_BEGINEDIT),
        msgmap::OnMessage<&CToolFacemillPrim::OnEndEdit>(UM_LIST_ENDEDIT),
    });
}

BOOL CToolFacemillPrim::OnInitDialog()
{
    // No rows are inserted here: SetKind only sets their count, and OnCellInfo supplies a cell's
    // text when the list asks for it.
    CTxListCtrlEx& list = List(ListId());
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, TxLoadString(kTextItem).c_str(), 80);
    list.InsertColumn(1, TxLoadString(kTextSize).c_str(), 120);
    SetKind(m_nKind);
    return CTxFormDialog::OnInitDialog();
}

// The names decide how many entries of m_sizes are rows, so there must never be more names than
// sizes. An unknown kind, or a tip other than the round one, empties the table and leaves the
// sizes alone.
void CToolFacemillPrim::SetKind(int32_t kind)
{
    m_nKind = kind;
    if (m_bTip)
        m_names = kind == kTipRound ? std::vector<std::wstring>{L"D"} : std::vector<std::wstring>{};
    else if (kind == kShankOneCylinder)
        m_names = {L"D1", L"L1"};
    else if (kind == kShankTwoCylinders)
        m_names = {L"D1", L"L1", L"D2", L"L2"};
    else
        m_names.clear();
    List(ListId()).SetItemCountEx(static_cast<int>(m_names.size()));
}

void CToolFacemillPrim::OnButton(UINT id)
{
    // a shank kind starts from its usual sizes
    if (m_bTip || (id != kOneCylinder && id != kTwoCylinders))
        return;
    // Sizes typed before are discarded. One cylinder starts as D1 20, L1 18; two cylinders add D2
    // 15, L2 25.
    m_sizes.assign(kShankSizeCount, 0.0);
    m_sizes[0] = 20, m_sizes[1] = 18;
    if (id == kTwoCylinders)
        m_sizes[2] = 15, m_sizes[3] = 25;
    SetKind(id == kOneCylinder ? kShankOneCylinder : kShankTwoCylinders);
}

LRESULT CToolFacemillPrim::OnCellInfo(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (reinterpret_cast<CTxListCtrlEx*>(list) != &List(ListId()) || !cell || cell->nItem < 0 ||
        static_cast<size_t>(cell->nItem) >= m_names.size())
        return 0;
    if (cell->nSubItem == 0) {
        cell->strText = m_names[static_cast<size_t>(cell->nItem)];
    } else {
        cell->strText = TxToolNumberText(m_sizes[static_cast<size_t>(cell->nItem)]);
        cell->nEditKind = kListEditText;
        cell->nFormat = 2;
    }
    return 0;
}

LRESULT CToolFacemillPrim::OnBeginEdit(WPARAM, LPARAM)
{
    // A missing busy callback counts as idle and is not called.
    return m_services.busy && m_services.busy() ? 0 : 1;
}

LRESULT CToolFacemillPrim::OnEndEdit(WPARAM list, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
    // A cancelled edit brings a null text and changes nothing. A typed number is turned into
    // display text and read back, so the stored size is the one the cell shows.
    if (reinterpret_cast<CTxListCtrlEx*>(list) == &List(ListId()) && info && info->item.pszText &&
        info->item.iSubItem == 1 && info->item.iItem >= 0 && static_cast<size_t>(info->item.iItem) < m_names.size())
        m_sizes[static_cast<size_t>(info->item.iItem)] = TxToolNumber(TxToolNumberText(TxToolNumber(info->item.pszText)));
    return 0;
}

void CToolFacemillPrim::OnOK()
{
    // Only the sizes that have a row go to the engine and on to the caller: {20, 18, 0, 0} of one
    // cylinder becomes {20, 18}.
    m_sizes.resize(m_names.size());
    if (guiCheckFacemillParam(m_bTip, m_nKind, m_sizes) == -1) {
        // The dialog stays open, so the table gets its full width back, padded with zeros.
        m_sizes.resize(m_bTip ? kTipSizeCount : kShankSizeCount, 0.0);
        TxToolBox(kTextRefused, MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}
