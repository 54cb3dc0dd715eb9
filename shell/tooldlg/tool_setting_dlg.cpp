// The tool setting dialog as a form over the engine's tool views.
#include "tooldlg/tool_setting_dlg.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "gui_files.h"
#include "gui_work.h"
#include "mfc/string_table.h"
#include "tooldlg/tool_kinds.h"
#include "tooldlg/tool_launchers.h"

namespace {

using S = CToolSetting;
constexpr UINT kTextTitle = 704, kTextChannel = 1666, kTextOpen = 20658, kTextSave = 20659, kTextPath = 1022,
               kTextDelete = 1101, kTextDeleteAll = 20193, kTextClose = 20209, kTextListLabel = 20060,
               kTextShowTools = 2233, kTextShowHolders = 2234, kTextShowAttachments = 2444, kTextShowD = 2235,
               kTextShowH = 2236, kTextShowP = 2237, kTextMillPage = 20114, kTextNewD = 20090, kTextNewH = 20091,
               kTextNewP = 20198, kTextDerive = 20207, kTextNumber = 20148, kTextKind = 20081, kTextName = 20149,
               kTextSize = 20150, kTextProjection = 20089, kTextHolder = 20118, kTextNewLabel = 20117,
               kTextAskDelete = 40012, kTextAskDeleteAll = 40063;
constexpr UINT kListLabel = 1966, kNewLabel = 1703;

constexpr TxStringEntry kStrings[] = {
    {kTextTitle, L"Tool setting"}, {kTextChannel, L"Tool data"}, {kTextOpen, L"Open tool file..."},
    {kTextSave, L"Save tool file as..."}, {kTextPath, L"Tool file"}, {kTextDelete, L"Delete"},
    {kTextDeleteAll, L"Delete all"}, {kTextListLabel, L"Tools, holders and offsets of the tool data"},
    {kTextShowTools, L"Tools"}, {kTextShowHolders, L"Holders"}, {kTextShowAttachments, L"Attachments"},
    {kTextShowD, L"D offsets"}, {kTextShowH, L"H offsets"}, {kTextShowP, L"P offsets"},
    {kTextMillPage, L"Milling"}, {kTextDerive, L"Offsets from the tools"},
    {kTextProjection, L"Length with holder"}, {kTextHolder, L"Holder"}, {kTextNewLabel, L"New tool:"},
    {kTextAskDelete, L"Delete the selected row?"}, {kTextAskDeleteAll, L"Delete every tool, holder and offset of the tool data?"},
    {33285, L"D offsets from the tool radii"}, {33286, L"D offsets from the tool radii, existing ones only"},
    {33287, L"H offsets from the tool lengths"}, {33288, L"H offsets from the tool lengths, existing ones only"},
};
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

// The kinds of the kind page, each with a button that starts a new tool of it.
const std::vector<int32_t> kMillButtonKinds = {90001, 90002, 90003, 90004, 90005, 90013, 90014,
                                               90006, 90007, 90008, 90009, 90010, 90016, 90017};

using K = TxFormKind;
constexpr int kPageRow = 12;
std::vector<TxFormItem> buildItems()
{
    std::vector<TxFormItem> items = {
        {S::kChannel, K::ComboDropList, kTextChannel, 0, 0},
        {S::kOpenFile, K::PushButton, kTextOpen, 0, 2},
        {S::kSaveFile, K::PushButton, kTextSave, 0, 3},
        {S::kPath, K::Edit, kTextPath, 1, 0, 1, 4},
        {S::kShowTools, K::CheckBox, kTextShowTools, 2, 0},
        {S::kShowHolders, K::CheckBox, kTextShowHolders, 2, 1},
        {S::kShowAttachments, K::CheckBox, kTextShowAttachments, 2, 2},
        {S::kShowD, K::CheckBox, kTextShowD, 2, 3},
        {S::kShowH, K::CheckBox, kTextShowH, 2, 4},
        {S::kShowP, K::CheckBox, kTextShowP, 2, 5},
        {kListLabel, K::Label, kTextListLabel, 3, 0, 1, 6},
        {S::kList, K::List, 0, 4, 0, 7, 6},
        {S::kDelete, K::PushButton, kTextDelete, 11, 0},
        {S::kDeleteAll, K::PushButton, kTextDeleteAll, 11, 1},
        {S::kNewD, K::PushButton, kTextNewD, 11, 2},
        {S::kNewH, K::PushButton, kTextNewH, 11, 3},
        {S::kNewP, K::PushButton, kTextNewP, 11, 4},
        {S::kDerive, K::MenuButton, kTextDerive, 11, 5},
        {S::kPages, K::Tab, 0, kPageRow, 0, 5, 6},
        {kNewLabel, K::Label, kTextNewLabel, kPageRow + 1, 0, 1, 6, 0},
    };
    for (size_t i = 0; i < kMillButtonKinds.size(); ++i) {
        const TxMillKind* kind = TxFindMillKind(kMillButtonKinds[i]);
        items.push_back({S::kFirstMillKind + static_cast<UINT>(i), K::PushButton, kind->nameId,
                         kPageRow + 2 + static_cast<int>(i / 5), static_cast<int>(i % 5), 1, 1, 0});
    }
    return items;
}
const std::vector<TxFormItem> kItems = buildItems();
[[maybe_unused]] const bool g_layoutAdded = (AfxAddFormLayout({S::IDD, kTextTitle, kItems}), true);

struct Column {
    UINT text;
    int width;
};
constexpr Column kColumns[] = {{kTextNumber, 55}, {kTextKind, 120}, {kTextName, 140}, {kTextSize, 220},
                               {kTextProjection, 130}, {kTextHolder, 55}};

constexpr UINT kFilterButtons[] = {S::kShowTools, S::kShowHolders, S::kShowAttachments, S::kShowD, S::kShowH, S::kShowP};
constexpr uint32_t kFilterBits[] = {kViewTools, kViewHolder, kViewAttachments, kViewD, kViewH, kViewP};
constexpr long kDRow = 4, kHRow = 5; // list types of the engine's list calls
constexpr uint32_t kReadLetterAndMill = 0x2800000;
constexpr COLORREF kUnavailableBack = RGB(100, 100, 100), kWhite = RGB(255, 255, 255);

std::wstring text(UINT id)
{
    std::wstring value;
    AfxLoadString(id, value);
    return value;
}

std::wstring format(const wchar_t* pattern, double a, double b, double c)
{
    wchar_t buffer[160];
    std::swprintf(buffer, 160, pattern, a, b, c);
    return buffer;
}

std::wstring wide(const char16_t* from)
{
    std::wstring to;
    for (; *from; ++from)
        to += static_cast<wchar_t>(*from);
    return to;
}

// The holder's length for a milling tool's projection; 0 for a holder the channel lacks.
double holderLength(long channel, long holder)
{
    if (guiSetNextHolderItem(channel, 3, holder) != 0)
        return 0.0;
    tagGUIPackParams block{};
    guiGetCurHolderlistData(0x20, &block, nullptr);
    return block.dbls[6];
}

} // namespace

CToolSetting::CToolSetting(CWnd* parent, const TxToolServices& services) : TxDynamic(IDD, parent), m_services(services)
{
    m_nCursorRow.fill(-1);
}

const std::vector<int32_t>& CToolSetting::MillKindButtons() { return kMillButtonKinds; }

const TxMessageMap* CToolSetting::GetThisMessageMap()
{
    static constexpr TxMsgMapEntry entries[] = {
        msgmap::OnMessage<&CToolSetting::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CToolSetting::OnDoubleClick>(UM_LIST_DBLCLK),
        msgmap::OnMessage<&CToolSetting::OnItemStored>(UM_ITEM_STORED),
    };
    static constexpr TxMessageMap map{&CTxFormDialog::GetThisMessageMap, entries};
    return &map;
}

std::wstring CToolSetting::FormOkText() { return text(kTextClose); }

bool CToolSetting::FormSize(int& width, int& height)
{
    width = 860;
    height = 640;
    return true;
}

BOOL CToolSetting::OnInitDialog()
{
    for (UINT id : kFilterButtons)
        Control(id).checked = true;
    std::vector<std::wstring> channels;
    for (long i = 0; i < guiGetTUDCnt() && i < kMaxChannels; ++i) {
        channels.push_back(L"TUD " + std::to_wstring(i + 1));
        guiSortToollist(i);
        guiTool_CreateView(i);
        guiTool_SetViewShowMode(i, m_dwShowMode);
    }
    SetItems(kChannel, channels);
    Control(kChannel).selection = static_cast<int>(m_nChannel);
    SetItems(kPages, {text(kTextMillPage)});
    SetItems(kDerive, {text(33285), text(33286), text(33287), text(33288)});
    Control(kPath).readOnly = true;
    m_arKindNames.clear();
    GetToolKindNames(m_arKindNames);
    CTxListCtrlEx& list = List(kList);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.m_bDblClkNotify = TRUE; // a double click opens the row's editor
    for (size_t c = 0; c < std::size(kColumns); ++c)
        list.InsertColumn(static_cast<int>(c), text(kColumns[c].text).c_str(), kColumns[c].width);
    Refresh();
    guiCheckDefaultHolder(m_nChannel);
    return CTxFormDialog::OnInitDialog();
}

void CToolSetting::ResetCursor()
{
    m_nCursorRow[static_cast<size_t>(m_nChannel)] = -1;
    m_pCursorItem[static_cast<size_t>(m_nChannel)] = nullptr;
}

void CToolSetting::Refresh()
{
    tagGUIPackParams block{};
    block.ints[0] = 3;
    block.ints[1] = static_cast<int32_t>(m_nChannel);
    guiGetPathName(&block);
    Control(kPath).text = block.paths[0];
    ResetCursor();
    const tagToolView* view = guiTool_GetView(m_nChannel);
    List(kList).SetItemCountEx(view ? view->shownCount : 0);
}

void CToolSetting::ApplyShowMode()
{
    for (long i = 0; i < kMaxChannels; ++i)
        guiTool_SetViewShowMode(i, m_dwShowMode);
    Refresh();
}

const tagToolViewItem* CToolSetting::RowItem(int row)
{
    const tagToolView* view = guiTool_GetView(m_nChannel);
    if (!view || row < 0)
        return nullptr;
    int& cursorRow = m_nCursorRow[static_cast<size_t>(m_nChannel)];
    const tagToolViewItem*& cursor = m_pCursorItem[static_cast<size_t>(m_nChannel)];
    if (row == cursorRow && cursor)
        return cursor;
    if (row < cursorRow || !cursor) {
        cursorRow = -1;
        cursor = nullptr;
    }
    // rows are asked in ascending order: each walk goes on from the last row found
    const tagToolViewItem* item = cursor ? cursor->next : view->first;
    for (int r = cursorRow; item; item = item->next) {
        if (!(item->flags & kViewShown))
            continue;
        if (++r == row) {
            cursorRow = row;
            cursor = item;
            return item;
        }
    }
    return nullptr;
}

std::wstring CToolSetting::CellText(int row, int column)
{
    const tagToolViewItem* item = RowItem(row);
    if (!item)
        return {};
    const uint32_t f = item->flags;
    switch (column) {
    case 0: {
        if (item->number != -2)
            return std::to_wstring(item->number);
        const std::wstring name = wide(item->name);
        const size_t dollar = name.find(L'$');
        return dollar == std::wstring::npos ? std::wstring() : name.substr(dollar);
    }
    case 1:
        return item->kindCode >= 0 && item->kindCode < static_cast<int>(m_arKindNames.size())
                   ? m_arKindNames[static_cast<size_t>(item->kindCode)]
                   : std::wstring();
    case 2: return wide(item->text);
    case 3:
        if (f & kViewMill)
            return format(L"D:%.4f  L:%.4f  E:%.4f", item->size1, item->size2, item->size3);
        if (f & kViewHolder)
            return format(L"D:%.4f  L:%.4f", item->size1, item->size2, 0);
        if (f & (kViewD | kViewH))
            return TxToolNumberText(item->offsetValue);
        if (f & kViewP) {
            wchar_t buffer[160];
            std::swprintf(buffer, 160, L"X:%.4f  Z:%.4f  R:%.4f  [ %d ]", TxToolFloat(item->pValues[1]),
                          TxToolFloat(item->pValues[2]), TxToolFloat(item->pValues[3]), item->pValues[0]);
            return buffer;
        }
        return L"--";
    case 4:
        return (f & kViewMill) ? TxToolNumberText(item->size2 + holderLength(m_nChannel, item->holderNumber)) : L"--";
    case 5: return (f & kViewMill) ? std::to_wstring(item->holderNumber) : L"--";
    default: return {};
    }
}

LRESULT CToolSetting::OnCellInfo(WPARAM, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    const tagToolViewItem* item = RowItem(cell->nItem);
    if (!item)
        return 0;
    cell->strText = CellText(cell->nItem, cell->nSubItem);
    if (cell->nSubItem >= 1 && cell->nSubItem <= 3)
        cell->strTip = cell->strText;
    if (item->unsupported) {
        cell->clrText = kWhite;
        cell->clrBack = kUnavailableBack;
    }
    return 0;
}

TxEditorTarget CToolSetting::Target()
{
    TxEditorTarget target;
    target.channel = m_nChannel;
    target.parent = this;
    target.notify = this;
    target.numberEditable = true;
    target.services = &m_services;
    return target;
}

LRESULT CToolSetting::OnDoubleClick(WPARAM, LPARAM row)
{
    const tagToolViewItem* item = RowItem(static_cast<int>(row));
    if (!item)
        return 0;
    const std::wstring textNumber = item->number == -2 ? wide(item->name) : std::wstring();
    EditListItem(Target(), item->flags, item->number, item->number == -2 ? textNumber.c_str() : nullptr);
    return 0;
}

LRESULT CToolSetting::OnItemStored(WPARAM number, LPARAM kind)
{
    Refresh();
    // the row of the stored item becomes the selected one
    const tagToolView* view = guiTool_GetView(m_nChannel);
    List(kList).ClearSelection();
    int row = 0;
    for (const tagToolViewItem* item = view ? view->first : nullptr; item; item = item->next) {
        if (!(item->flags & kViewShown))
            continue;
        if ((item->flags & static_cast<uint32_t>(kind)) && item->number == static_cast<int32_t>(number)) {
            List(kList).SelectItem(row);
            break;
        }
        ++row;
    }
    return 0;
}

void CToolSetting::ToolsChanged()
{
    m_services.toolsChanged();
    guiSetMinToolDia();
}

void CToolSetting::DeleteRows(bool all)
{
    const tagToolView* view = guiTool_GetView(m_nChannel);
    const int selected = List(kList).GetSelectedItem();
    if (!view || (!all && selected < 0))
        return;
    if (TxToolBox(all ? kTextAskDeleteAll : kTextAskDelete, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    bool marked = false, tools = false;
    const auto mark = [&](const tagToolViewItem* item) {
        // the channel's default holder stays
        if ((item->flags & kViewHolder) && item->number == 0)
            return;
        guiTool_SetFlags(const_cast<tagToolViewItem*>(item), kViewMarked);
        marked = true;
        tools = tools || (item->flags & (kViewTools | kViewHolder | kViewD | kViewH | kViewP));
    };
    if (all) {
        for (const tagToolViewItem* item = view->first; item; item = item->next)
            mark(item);
    } else if (const tagToolViewItem* item = RowItem(selected)) {
        mark(item);
    }
    if (!marked)
        return;
    guiTool_Delete(m_nChannel);
    ResetCursor();
    if (guiTool_CreateView(m_nChannel))
        guiTool_SetViewShowMode(m_nChannel, m_dwShowMode);
    Refresh();
    List(kList).ClearSelection();
    if (tools)
        ToolsChanged();
}

void CToolSetting::DeriveOffsets(int item)
{
    const bool radii = item == kDeriveDAll || item == kDeriveDExisting;
    const bool createMissing = item == kDeriveDAll || item == kDeriveHAll;
    const long type = radii ? kDRow : kHRow;
    std::vector<std::pair<long, double>> found;
    for (int step = 1; guiSetNextToolItem(m_nChannel, step, 0, nullptr) == 0; step = 2) {
        tagGUIPackParams kindOf{};
        guiGetCurToollistData(kReadLetterAndMill, &kindOf, nullptr, nullptr, nullptr);
        if (kindOf.flags[3] != L'T' || !kindOf.flags[4])
            continue;
        tagGUIPackParams tool{};
        guiGetCurToollistData(radii ? 0x08000001u : 0x01000101u, &tool, nullptr, nullptr, nullptr);
        const long n = tool.ints[1];
        if (n <= 0 || n >= static_cast<long>(guiGetMaxOffset()))
            continue;
        double value = radii ? tool.dbls[50] * 0.5 : tool.dbls[39];
        found.push_back({n, value});
        if (!radii)
            found.back().second += holderLength(m_nChannel, tool.ints[7]);
    }
    for (const auto& [n, value] : found) {
        if (!createMissing && guiExistToollist(m_nChannel, type, n, nullptr) != -1)
            continue;
        if (guiAddToollist(m_nChannel, type, n, nullptr) != 0)
            continue;
        tagGUIPackParams values{};
        values.dbls[37] = values.dbls[38] = value;
        guiSetCurToollistData(radii ? 0x100000u : 0x200000u, &values, nullptr, nullptr, nullptr);
        tagGUIPackParams commit{};
        commit.ints[0] = static_cast<int32_t>(m_nChannel);
        guiSetCurToollistData(0, &commit, nullptr, nullptr, nullptr);
    }
    Refresh();
    ToolsChanged();
}

void CToolSetting::AfterToolFile(long channel)
{
    if (channel < 0)
        return;
    m_nChannel = channel;
    Control(kChannel).selection = static_cast<int>(channel);
    guiCheckDefaultHolder(channel);
    for (UINT id : kFilterButtons)
        Control(id).checked = true;
    m_dwShowMode = kAllKinds;
    guiTool_CreateView(channel);
    ApplyShowMode();
}

void CToolSetting::OnButton(UINT id)
{
    const TxEditorTarget target = Target();
    switch (id) {
    case kOpenFile: AfterToolFile(m_services.openToolFile(m_nChannel, false)); break;
    case kSaveFile: AfterToolFile(m_services.saveToolFile(m_nChannel)); break;
    case kDelete: DeleteRows(false); break;
    case kDeleteAll: DeleteRows(true); break;
    case kNewD: NewOffset(target, L'D'); break;
    case kNewH: NewOffset(target, L'H'); break;
    case kNewP: NewOffset(target, L'P'); break;
    default:
        if (id >= kFirstMillKind && id < kFirstMillKind + kMillButtonKinds.size())
            NewMillTool(target, kMillButtonKinds[id - kFirstMillKind]);
        break;
    }
}

void CToolSetting::OnMenu(UINT id, int item)
{
    if (id == kDerive && item >= kDeriveDAll && item <= kDeriveHExisting)
        DeriveOffsets(item);
}

void CToolSetting::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    for (size_t i = 0; i < std::size(kFilterButtons); ++i)
        if (id == kFilterButtons[i]) {
            m_dwShowMode ^= kFilterBits[i];
            ApplyShowMode();
        }
}

void CToolSetting::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    if (id == kChannel && index >= 0 && index < guiGetTUDCnt()) {
        m_nChannel = index;
        Refresh();
    }
}

void CToolSetting::Close()
{
    for (long i = 0; i < guiGetTUDCnt() && i < kMaxChannels; ++i)
        if (guiTool_CheckAllExistHolder(i) != 0)
            m_services.showErrors();
    guiTool_FreeView();
}

void CToolSetting::OnOK()
{
    Close();
    EndDialog(IDOK);
}

void CToolSetting::OnCancel()
{
    Close();
    EndDialog(IDCANCEL);
}
