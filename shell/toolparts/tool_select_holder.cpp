// The holder and attachment chooser over the channel's lists.
#include "toolparts/tool_select_holder.h"

#include <cstdio>

#include "gui_attach_views.h"
#include "gui_tools_views.h"
#include "gui_attach.h"
#include "gui_tools.h"
#include "string_table.h"
#include "foundation/tool_kinds.h"
#include "toolparts/tool_services.h"

namespace {

// Copies one channel's holders or attachments from the engine into m_rows when the dialog opens;
// the list then fetches its texts cell by cell through OnCellInfo. The row index is the only link
// between the list and m_rows, so the rows are read before the item count is set. OK turns the
// selected row back into a number in m_nSelected. The browse edit runs the chooser modally, seeds
// it from its field, writes the chosen number back and then tells the form.
constexpr UINT kTextHolders = 542, kTextAttachments = 20634, kTextNumber = 20148, kTextKind = 20081,
               kTextName = 20149, kTextSize = 20150, kTextNoneChosen = 40045;

#include "toolparts/tool_select_holder.txres.inc"

constexpr int32_t kTurningAttachmentBit = 0x10000000;

std::wstring sizeText(double diameter, double length)
{
    wchar_t buffer[96];
    std::swprintf(buffer, 96, L"D:%.4f  L:%.4f", diameter, length);
    return buffer;
}

// The attachment kind's name in the attachment part of the kind-name list.
std::wstring attachmentName(int32_t kind)
{
    // The order must match the attachment names at the end of the engine's list, since a key's
    // position is the offset of its name.
    static const int32_t keys[] = {1, 2, 4, 0x20000008, 0x20000010, 0x10000001, 0x10000002, 0x10000004, 0x20000020};
    std::vector<std::wstring> names;
    GetToolKindNames(names);
    // The nine keys stand for the last nine names: with 30 names, first is 21 and kind 4 (index 2)
    // reads names[23]. The list must hold at least nine names, as the unsigned subtraction would
    // wrap below that.
    const size_t first = names.size() - std::size(keys);
    for (size_t i = 0; i < std::size(keys); ++i)
        if (keys[i] == kind)
            return names[first + i];
    // A kind outside the table gives an empty cell; its row is still listed.
    return {};
}

} // namespace

CToolSelectHolder::CToolSelectHolder(CWnd* parent) : TxDynamic(IDD, parent) {}

const TxMessageMap* CToolSelectHolder::GetThisMessageMap()
{
    return msgmap::Chain<CToolSelectHolder, CTxFormDialog>({
        msgmap::OnMessage<&CToolSelectHolder::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CToolSelectHolder::OnDoubleClick>(UM_LIST_DBLCLK),
    });
}

BOOL CToolSelectHolder::OnInitDialog()
{
    // The holder flag wins: when it is set, the attachment bits are not looked at.
    const bool holders = (m_nSelectFlags & kHolders) != 0;
    CTxListCtrlEx& list = List(kList);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.m_bDblClkNotify = TRUE;
    const std::vector<std::pair<UINT, int>> columns =
        holders ? std::vector<std::pair<UINT, int>>{{kTextNumber, 50}, {kTextKind, 100}, {kTextName, 100}, {kTextSize, 180}}
                : std::vector<std::pair<UINT, int>>{{kTextNumber, 50}, {kTextKind, 160}, {kTextName, 220}};
    for (size_t c = 0; c < columns.size(); ++c)
        list.InsertColumn(static_cast<int>(c), TxLoadString(columns[c].first).c_str(), columns[c].second);
    if (holders)
        ReadHolders();
    else
        ReadAttachments();
    list.SetItemCountEx(static_cast<int>(m_rows.size()));
    for (size_t r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].number == m_nSelected)
            list.SelectItem(static_cast<int>(r));
    const BOOL shown = CTxFormDialog::OnInitDialog();
    SetWindowText(TxLoadString(holders ? kTextHolders : kTextAttachments).c_str());
    return shown;
}

void CToolSelectHolder::ReadHolders()
{
    m_rows.clear();
    // Step 1 starts the walk and step 2 continues it; the first nonzero answer ends it, so an
    // empty list gives no rows.
    for (int step = 1; guiSetNextHolderItem(m_nChannel, step, 0) == 0; step = 2) {
        tagGUIPackParams block{};
        // A view onto the block, so it can be made before the call below fills the block.
        const GuiHolderEntry holder{block};
        if (guiGetCurHolderlistData(0x3B, &block, nullptr) != 0)
            break;
        std::wstring kind;
        GetHolderKindName(holder.kind(), kind);
        m_rows.push_back({holder.number(), {std::to_wstring(holder.number()), kind, holder.name(), sizeText(holder.diameter(), holder.length())}});
    }
}

void CToolSelectHolder::ReadAttachments()
{
    m_rows.clear();
    for (int step = 1; guiSetNextAttachlistItem(m_nChannel, step, 0) == 0; step = 2) {
        tagGUIPackParams block{};
        const GuiAttachEntry entry{block};
        if (guiGetCurAttachlistData(7, &block) != 0)
            break;
        const int32_t kind = entry.kind();
        // Kind 0x10000002 has the bit and needs kTurnAttachments; 0x20000008 lacks it and needs
        // kMillAttachments. A skipped entry still moves the walk on.
        const bool turning = (kind & kTurningAttachmentBit) != 0;
        if (!(m_nSelectFlags & (turning ? kTurnAttachments : kMillAttachments)))
            continue;
        m_rows.push_back({entry.key(), {std::to_wstring(entry.key()), attachmentName(kind), entry.name()}});
    }
}

LRESULT CToolSelectHolder::OnCellInfo(WPARAM, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    // Holders have four cells and attachments three; a request outside them leaves the cell's text
    // as it came.
    if (cell->nItem >= 0 && cell->nItem < static_cast<int>(m_rows.size())) {
        const std::vector<std::wstring>& cells = m_rows[static_cast<size_t>(cell->nItem)].cells;
        if (cell->nSubItem >= 0 && cell->nSubItem < static_cast<int>(cells.size()))
            cell->strText = cells[static_cast<size_t>(cell->nSubItem)];
    }
    return 0;
}

LRESULT CToolSelectHolder::OnDoubleClick(WPARAM, LPARAM row)
{
    // The row only proves that an item was hit; OnOK takes the number from the list's selection.
    if (static_cast<int>(row) >= 0 && static_cast<int>(row) < static_cast<int>(m_rows.size()))
        OnOK();
    return 0;
}

void CToolSelectHolder::OnOK()
{
    const int row = List(kList).GetSelectedItem();
    // Without a selection the dialog stays open and m_nSelected keeps its value.
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        TxToolBox(kTextNoneChosen, MB_ICONERROR);
        return;
    }
    m_nSelected = m_rows[static_cast<size_t>(row)].number;
    EndDialog(IDOK);
}

bool CToolSelectHolderBrowseEdit::OnBrowse(CTxFormDialog& form)
{
    CToolSelectHolder chooser(&form);
    chooser.m_nChannel = m_nChannel;
    chooser.m_nSelectFlags = m_nSelectFlags;
    chooser.m_nSelected = TxToolInteger(form.Control(m_nId).text);
    if (chooser.DoModal() != IDOK)
        return false;
    // The field is written before the message goes out, so that the form's handler can read the
    // new number from it.
    form.Control(m_nId).text = std::to_wstring(chooser.m_nSelected);
    // a modal form has no window handle to send to: its message map takes it directly
    LRESULT result = 0;
    if (form.GetSafeHwnd())
        form.SendMessage(UM_HOLDER_CHOSEN, m_nId, 0);
    else
        form.OnWndMsg(UM_HOLDER_CHOSEN, m_nId, 0, &result);
    return true;
}
