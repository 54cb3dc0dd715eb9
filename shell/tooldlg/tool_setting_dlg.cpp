// The tool setting dialog as a form over the engine's tool views.
#include "tooldlg/tool_setting_dlg.h"
#include "tooldlg/tool_setting_lib.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "gui_files_views.h"
#include "gui_tools_views.h"
#include "gui_files.h"
#include "gui_work.h"
#include "string_table.h"
#include "textinput/text_input.h"
#include "foundation/tool_kinds.h"
#include "tooldlg/tool_launchers.h"
#include "toolparts/tool_pictures.h"
#include "view.h"

namespace {

using S = CToolSetting;
// Lists a channel's tools, holders, attachments and offsets from the engine's view of that
// channel, and runs the actions on its rows. The view is a linked list with hidden items in it:
// RowItem turns a list row into an item, and CellText and PictureOf draw from that item. The row
// cursor and the ticks are plain pointers into the view, so code that makes a view again or
// changes what it shows must end in Refresh, which drops them. Actions change the engine's data
// first, then refresh the list and tell the services. OnInitDialog makes the views and loads the
// libraries; Close asks about unsaved libraries and then frees both.
constexpr UINT kTextTitle = 704, kTextChannel = 1666, kTextOpen = 20658, kTextSave = 20659, kTextPath = 1022,
               kTextDelete = 1101, kTextDeleteAll = 20193, kTextClose = 20209, kTextListLabel = 20060,
               kTextShowTools = 2233, kTextShowHolders = 2234, kTextShowAttachments = 2444, kTextShowD = 2235,
               kTextShowH = 2236, kTextShowP = 2237, kTextMillPage = 20114, kTextNewD = 20090, kTextNewH = 20091,
               kTextNewP = 20198, kTextDerive = 20207, kTextNumber = 20148, kTextKind = 20081, kTextName = 20149,
               kTextSize = 20150, kTextProjection = 20089, kTextHolder = 20118,
               kTextTurningPage = 20083,
               kTextAskDelete = 40012, kTextAskDeleteAll = 40063, kTextSwap = 2440, kTextSwapNeedsTwo = 20636,
               kTextAskSwap = 40105, kTextExportNamed = 2289, kTextExported = 20526, kTextNothingExported = 20666,
               kTextMount = 20192, kTextMountNeedsTool = 40037, kTextDefaultHolderStays = 20961,
               kTextDefaultHolderNote = 20962;
// (the export button takes its own id as its text: 20324 and 20325 name other things)
constexpr UINT kTextAskSaveLibrary[] = {40102, 40103, 40104};
// The library kinds run from 1 to 3 without a gap, because the code loops over them and uses kind
// - 1 as the index of the question texts and of m_wLibModified. kNothingExported is a result of
// the export call that is not an error.
constexpr long kToolLibrary = 1, kHolderLibrary = 2, kAttachmentLibrary = 3, kNothingExported = 2;
constexpr UINT kListLabel = 1966;

#include "tooldlg/tool_setting_dlg.txres.inc"

using K = TxFormKind;
constexpr int kPageRow = 12, kMillPage = 0, kTurningPage = 1;

// The items are put together at run time because each tab page appends its own. Both pages start
// at the same row, one below the tab, and are told apart by their page index.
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
        {S::kList, K::List, 0, 4, 0, 6, 6},
        {S::kSwap, K::PushButton, kTextSwap, 10, 0},
        {S::kExportNamed, K::PushButton, kTextExportNamed, 10, 1, 1, 2},
        {S::kMount, K::PushButton, kTextMount, 10, 3},
        {S::kReadOffsets, K::PushButton, S::kReadOffsets, 10, 4, 1, 2},
        {S::kDelete, K::PushButton, kTextDelete, 11, 0},
        {S::kDeleteAll, K::PushButton, kTextDeleteAll, 11, 1},
        {S::kNewD, K::PushButton, kTextNewD, 11, 2},
        {S::kNewH, K::PushButton, kTextNewH, 11, 3},
        {S::kNewP, K::PushButton, kTextNewP, 11, 4},
        {S::kDerive, K::MenuButton, kTextDerive, 11, 5},
        {S::kPages, K::Tab, 0, kPageRow, 0, 15, 6},
    };
    CToolSettingTabMill::AddItems(items, kMillPage, kPageRow + 1);
    CToolSettingTabBite::AddItems(items, kTurningPage, kPageRow + 1);
    return items;
}
// Must stay above g_tables, which is initialised from it: objects of one source file are
// initialised in the order they are defined.
const std::vector<TxFormItem> kItems = buildItems();
const TxFormTables g_tables{{}, {{S::IDD, kTextTitle, kItems}}};

struct Column {
    UINT text;
    int width;
};
// The order is that of the cases in CellText; a column moved here has to move there too.
constexpr Column kColumns[] = {{kTextNumber, 90}, {kTextKind, 120}, {kTextName, 140}, {kTextSize, 220},
                               {kTextProjection, 130}, {kTextHolder, 55}};

constexpr UINT kFilterButtons[] = {S::kShowTools, S::kShowHolders, S::kShowAttachments, S::kShowD, S::kShowH, S::kShowP};
// Runs parallel to kFilterButtons: the same index gives a check box and the view flag it switches.
constexpr uint32_t kFilterBits[] = {kViewTools, kViewHolder, kViewAttachments, kViewD, kViewH, kViewP};
constexpr long kDRow = 4, kHRow = 5; // list types of the engine's list calls
constexpr uint32_t kReadLetterAndMill = 0x2800000;
constexpr COLORREF kUnavailableBack = RGB(100, 100, 100), kWhite = RGB(255, 255, 255);

// Takes three values whatever the pattern uses; the surplus ones are ignored, as with the holder
// pattern, which prints only two.
std::wstring format(const wchar_t* pattern, double a, double b, double c)
{
    wchar_t buffer[160];
    std::swprintf(buffer, 160, pattern, a, b, c);
    return buffer;
}

// Copies unit by unit up to the terminating zero, since char16_t and wchar_t are different types
// and may differ in size. The text must not be null.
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
    // The read below names no holder and works on the one this call makes current, so a failed
    // search has to leave here.
    if (guiSetNextHolderItem(channel, 3, holder) != 0)
        return 0.0;
    tagGUIPackParams block{};
    const GuiHolderEntry entry{block};
    guiGetCurHolderlistData(0x20, &block, nullptr);
    return entry.length();
}

} // namespace

CToolSetting::CToolSetting(CWnd* parent, const TxToolServices& services)
    : TxDynamic(IDD, parent), m_bAllowMount(services.mountAllowed && services.mountAllowed()), m_services(services)
{
    // -1 with a null item means that no row has been looked up yet.
    m_nCursorRow.fill(-1);
}

const TxMessageMap* CToolSetting::GetThisMessageMap()
{
    return msgmap::Chain<CToolSetting, CTxFormDialog>({
        msgmap::OnMessage<&CToolSetting::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CToolSetting::OnDoubleClick>(UM_LIST_DBLCLK),
        msgmap::OnMessage<&CToolSetting::OnClick>(UM_LIST_CLICK),
        msgmap::OnMessage<&CToolSetting::OnItemStored>(UM_ITEM_STORED),
    });
}

std::wstring CToolSetting::FormOkText() { return TxLoadString(kTextClose); }

bool CToolSetting::FormSize(int& width, int& height)
{
    width = 860;
    height = 860;
    return true;
}

BOOL CToolSetting::OnInitDialog()
{
    for (UINT id : kFilterButtons)
        Control(id).checked = true;
    std::vector<std::wstring> channels;
    // The views are made for all channels up to the limit at once, so choosing another channel
    // later needs only a Refresh.
    for (long i = 0; i < guiGetTUDCnt() && i < kMaxChannels; ++i) {
        channels.push_back(L"TUD " + std::to_wstring(i + 1));
        guiSortToollist(i);
        guiTool_CreateView(i);
        guiTool_SetViewShowMode(i, m_dwShowMode);
    }
    SetItems(kChannel, channels);
    Control(kChannel).selection = static_cast<int>(m_nChannel);
    ShowPages();
    m_tabMill.Bind(*this, m_services.edition());
    m_tabBite.Bind(*this);
    // The position in this menu comes back as the item number that OnMenu and DeriveOffsets
    // compare with the kDerive constants, so the order of the four texts matters.
    SetItems(kDerive, {TxLoadString(33285), TxLoadString(33286), TxLoadString(33287), TxLoadString(33288)});
    Control(kPath).readOnly = true;
    Control(kMount).enabled = m_bAllowMount;
    // reading offsets from a text file needs a format the user defined for it
    const CTextInputManager* textInput = TxTextInputManager();
    Control(kReadOffsets).visible = textInput && !textInput->Formats(kTextInputOffset).empty();
    m_arKindNames.clear();
    GetToolKindNames(m_arKindNames);
    // InsertText uses the item's angleClass as the index into these names. With a rotation of 90
    // degrees class 0 reads +X and class 1 +Z; with another rotation they read +Z and -X.
    m_arDirectionNames = std::fabs(guiGetToolSettingCoordRotY(m_nChannel) - 90.0) <= 1e-10
                             ? std::vector<std::wstring>{L"+X", L"+Z", L"-X", L"-Z"}
                             : std::vector<std::wstring>{L"+Z", L"-X", L"-Z", L"+X"};
    m_arHandNames.clear();
    GetToolHandNames(m_arHandNames);
    m_arCodeNames.clear();
    GetBiteCodeNames(m_arCodeNames);
    m_kindPictures.CreateFromBitmapGrid(TxToolPictures().KindStrip(), kPictureRows, kPictureColumns);
    CTxListCtrlEx& list = List(kList);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.m_bDblClkNotify = TRUE; // a double click opens the row's editor
    for (size_t c = 0; c < std::size(kColumns); ++c)
        list.InsertColumn(static_cast<int>(c), TxLoadString(kColumns[c].text).c_str(), kColumns[c].width);
    Refresh();
    guiCheckDefaultHolder(m_nChannel);
    LoadLibraries();
    return CTxFormDialog::OnInitDialog();
}

void CToolSetting::ShowPages()
{
    const DWORD edition = m_services.edition();
    // the milling-only edition has no turning page; the turning edition opens on it
    if (edition & kEditionMillingOnly) {
        SetItems(kPages, {TxLoadString(kTextMillPage)});
        Control(kNewP).visible = false;
        return;
    }
    SetItems(kPages, {TxLoadString(kTextMillPage), TxLoadString(kTextTurningPage)});
    Control(kPages).selection = (edition & kEditionTurningFirst) ? kTurningPage : kMillPage;
}

void CToolSetting::ResetCursor()
{
    // Only the shown channel's cursor is dropped. Another channel's cursor may be out of date
    // until that channel is shown, which goes through Refresh and so through here.
    m_nCursorRow[static_cast<size_t>(m_nChannel)] = -1;
    m_pCursorItem[static_cast<size_t>(m_nChannel)] = nullptr;
}

void CToolSetting::Refresh()
{
    // the kind pages create their items on the channel shown
    m_tabMill.m_nChannel = m_tabBite.m_nChannel = m_nChannel;
    tagGUIPackParams block{};
    const GuiRegisteredPath path{block};
    // The block carries the request and the answer: kind and index go in, and the path is read
    // from the same block after the call.
    path.kind() = 3;
    path.index() = static_cast<int32_t>(m_nChannel);
    guiGetPathName(&block);
    Control(kPath).text = path.path();
    ResetCursor();
    // Ticks are item pointers, so they do not outlive a refresh; changing a filter or the channel
    // therefore unticks every row.
    m_checked.clear();
    const tagToolView* view = guiTool_GetView(m_nChannel);
    List(kList).SetItemCountEx(view ? view->shownCount : 0);
}

void CToolSetting::ApplyShowMode()
{
    // The mode is one for all channels, so a channel chosen later already shows the same kinds.
    for (long i = 0; i < kMaxChannels; ++i)
        guiTool_SetViewShowMode(i, m_dwShowMode);
    Refresh();
}

// Finds the item shown at a list row, or null for a row outside the list. The channel's cursor
// remembers the last row found, which keeps drawing the list from walking the whole view for each
// cell.
const tagToolViewItem* CToolSetting::RowItem(int row)
{
    const tagToolView* view = guiTool_GetView(m_nChannel);
    if (!view || row < 0)
        return nullptr;
    int& cursorRow = m_nCursorRow[static_cast<size_t>(m_nChannel)];
    const tagToolViewItem*& cursor = m_pCursorItem[static_cast<size_t>(m_nChannel)];
    if (row == cursorRow && cursor)
        return cursor;
    // The items are followed forwards only, so a row above the cursor starts again from the first
    // item.
    if (row < cursorRow || !cursor) {
        cursorRow = -1;
        cursor = nullptr;
    }
    // rows are asked in ascending order: each walk goes on from the last row found
    const tagToolViewItem* item = cursor ? cursor->next : view->first;
    // r counts shown items only. With the cursor on row 4 and row 6 asked, the walk starts behind
    // the cursor's item, passes hidden items without counting, takes the next shown one as 5 and
    // stops at the one after it as 6.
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
        // The number -2 marks a tool that has a text in place of a number. The cell shows the name
        // from its dollar sign on, so T$ABC reads $ABC.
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
        // The size column has a different meaning for each kind, so the flags choose the text; a
        // row that matches none of them shows dashes.
        if (f & kViewMill)
            return format(L"D:%.4f  L:%.4f  E:%.4f", item->size1, item->size2, item->size3);
        if (f & kViewInsert)
            return InsertText(*item);
        if (f & kViewHolder)
            return format(L"D:%.4f  L:%.4f", item->size1, item->size2, 0);
        if (f & (kViewD | kViewH))
            return TxToolNumberText(item->offsetValue);
        if (f & kViewP) {
            wchar_t buffer[160];
            // The first P value is a plain integer, the direction. The others hold the bits of a
            // float in an integer and need TxToolFloat before they can be printed.
            std::swprintf(buffer, 160, L"X:%.4f  Z:%.4f  R:%.4f  [ %d ]", TxToolFloat(item->pValues[1]),
                          TxToolFloat(item->pValues[2]), TxToolFloat(item->pValues[3]), item->pValues[0]);
            return buffer;
        }
        return L"--";
    case 4:
        // The projection is the tool's length plus its holder's: 80 in a holder of 60 gives 140. A
        // holder that the channel lacks adds 0.
        return (f & kViewMill) ? TxToolNumberText(item->size2 + holderLength(m_nChannel, item->holderNumber)) : L"--";
    case 5: return (f & kViewMill) ? std::to_wstring(item->holderNumber) : L"--";
    default: return {};
    }
}

void CToolSetting::PictureOf(const tagToolViewItem& item, int& row, int& column)
{
    // tools in their cut colour; holders, offsets and attachments in their own rows
    const int kind = item.kindCode;
    // -1 in both stands for no picture and stays for an item that matches none of the groups.
    row = column = -1;
    if (item.flags & kViewTools) {
        // A colour outside the strip's range falls back to the first row, so the tool still gets a
        // picture.
        row = item.colour >= 0 && item.colour < kPictureCutColours ? item.colour : 0;
        column = kind;
    } else if (item.flags & kViewHolder) {
        row = kPictureRowHolders;
        // Each group's kind codes are moved to start at column 0: holders count from 30, offsets
        // from 36 and attachments from 39. An offset of kind 37 thus takes column 1 of the offsets
        // row.
        column = kind - 30;
    } else if (item.flags & (kViewD | kViewH | kViewP)) {
        row = kPictureRowOffsets;
        column = kind - 36;
    } else if (item.flags & kViewAttachments) {
        row = kPictureRowAttachments;
        column = kind - 39;
    }
    // Catches a kind code below its group's start or past the strip's last column, for which row
    // and column are both reset.
    if (column < 0 || column >= kPictureColumns)
        row = column = -1;
}

std::wstring CToolSetting::InsertText(const tagToolViewItem& item) const
{
    const auto nameAt = [](const std::vector<std::wstring>& names, int32_t index) {
        return index >= 0 && index < static_cast<int32_t>(names.size()) ? names[static_cast<size_t>(index)]
                                                                        : std::wstring();
    };
    return L"V:" + nameAt(m_arDirectionNames, item.angleClass) + L"  LR:" + nameAt(m_arHandNames, item.hand) +
           L"  C:" + nameAt(m_arCodeNames, item.letterClass);
}

LRESULT CToolSetting::OnCellInfo(WPARAM, LPARAM lParam)
{
    // The list asks for one cell at a time and reads the answer from this structure, which is
    // filled in place.
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    const tagToolViewItem* item = RowItem(cell->nItem);
    if (!item)
        return 0;
    cell->strText = CellText(cell->nItem, cell->nSubItem);
    if (cell->nSubItem == 0) {
        PictureOf(*item, cell->nImageRow, cell->nImage);
        cell->pImageList = &m_kindPictures;
        // the row's box: the rows ticked are the ones delete and swap act on
        cell->bButton = TRUE;
        cell->nButtonState = m_checked.count(item) ? DFCS_CHECKED : 0;
    }
    if (cell->nSubItem >= 1 && cell->nSubItem <= 3)
        cell->strTip = cell->strText;
    // Set for each cell of the row, so the whole row of an unsupported item is greyed.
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
    // Editors report a stored item to this window, which brings UM_ITEM_STORED to OnItemStored.
    target.notify = this;
    target.numberEditable = true;
    target.services = &m_services;
    return target;
}

LRESULT CToolSetting::OnClick(WPARAM, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    const tagToolViewItem* item = click && click->bOnButton ? RowItem(click->nItem) : nullptr;
    // erase returns how many entries it removed: 1 means the row was ticked and is now unticked, 0
    // means it was not and gets its tick here. A click beside the box gives no item and changes
    // nothing.
    if (item && !m_checked.erase(item))
        m_checked.insert(item);
    return 0;
}

// The ticked items, or the selected row when nothing is ticked. They come in the order of the view
// and not of the ticking, which decides the item that PickMountTool takes when several are ticked.
std::vector<const tagToolViewItem*> CToolSetting::ChosenItems()
{
    std::vector<const tagToolViewItem*> chosen;
    const tagToolView* view = guiTool_GetView(m_nChannel);
    for (const tagToolViewItem* item = view ? view->first : nullptr; item; item = item->next)
        if (m_checked.count(item))
            chosen.push_back(item);
    if (chosen.empty())
        if (const tagToolViewItem* item = RowItem(List(kList).GetSelectedItem()))
            chosen.push_back(item);
    return chosen;
}

void CToolSetting::PickMountTool()
{
    // a numbered tool or an attachment: a named tool has no number the machine could load
    const std::vector<const tagToolViewItem*> chosen = ChosenItems();
    const tagToolViewItem* item = chosen.empty() ? nullptr : chosen.front();
    if (!m_bAllowMount)
        return;
    // Only notes the choice in the members. An attachment is kept apart from a tool, and its
    // branch comes before the test that refuses whatever is not a numbered tool.
    if (item && (item->flags & kViewAttachments)) {
        m_nMountChannel = m_nChannel;
        m_nMountAttachment = item->number;
        return;
    }
    if (!item || !(item->flags & kViewTools) || item->number == -2) {
        TxToolBox(kTextMountNeedsTool, MB_ICONERROR);
        return;
    }
    m_nMountChannel = m_nChannel;
    m_nMountTool = item->number;
}

void CToolSetting::SwapTools()
{
    if (!guiTool_GetView(m_nChannel))
        return;
    const std::vector<const tagToolViewItem*> chosen = ChosenItems();
    // Exactly two items are needed; with nothing ticked, the selected row alone makes one and ends
    // here.
    if (chosen.size() != 2) {
        TxToolBox(kTextSwapNeedsTwo, MB_ICONINFORMATION);
        return;
    }
    if (TxToolBox(kTextAskSwap, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    if (!(chosen[0]->flags & kViewTools) || !(chosen[1]->flags & kViewTools))
        return;
    guiTool_Switch(m_nChannel, chosen[0]->number, chosen[1]->number);
    RebuildView();
    ToolsChanged();
}

void CToolSetting::RebuildView()
{
    // The cursor goes before the view is made again, since it points into the old one. The new
    // view then needs the show mode before Refresh reads its count of shown items.
    ResetCursor();
    if (guiTool_CreateView(m_nChannel))
        guiTool_SetViewShowMode(m_nChannel, m_dwShowMode);
    Refresh();
    List(kList).ClearSelection();
}

LRESULT CToolSetting::OnDoubleClick(WPARAM, LPARAM row)
{
    const tagToolViewItem* item = RowItem(static_cast<int>(row));
    if (!item)
        return 0;
    // Kept in a local so that the pointer handed to the editor stays valid for the whole call,
    // even when a save refreshes the list meanwhile.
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
    // Counts shown items only, so that it matches the list's rows; a stored item that the filters
    // hide is not selected.
    int row = 0;
    for (const tagToolViewItem* item = view ? view->first : nullptr; item; item = item->next) {
        if (!(item->flags & kViewShown))
            continue;
        // The number alone would not do, because a tool, a holder and a D offset can all be number
        // 5; the kind's flags must match too.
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

void CToolSetting::ReadOffsetsFromText()
{
    CTextInputManager* textInput = TxTextInputManager();
    if (!textInput)
        return;
    CTextInputOffset target(m_nChannel);
    // Only a positive result is followed by an update; 0 or a negative one leaves the list as it
    // is.
    if (textInput->InputFromFile(kTextInputOffset, target, this) > 0) {
        ToolsChanged();
        Refresh();
    }
}

void CToolSetting::DeleteRows(bool all)
{
    const tagToolView* view = guiTool_GetView(m_nChannel);
    const std::vector<const tagToolViewItem*> chosen = all ? std::vector<const tagToolViewItem*>() : ChosenItems();
    if (!view || (!all && chosen.empty()))
        return;
    // the channel's default holder stays: tools without a holder of their own fall back to it
    std::vector<const tagToolViewItem*> going;
    bool keepsDefault = false;
    const auto sort = [&](const tagToolViewItem* item) {
        // The default holder is number 0, and only among holders: an item of another kind with
        // that number is not held back.
        const bool isDefault = (item->flags & kViewHolder) && item->number == 0;
        keepsDefault = keepsDefault || isDefault;
        if (!isDefault)
            going.push_back(item);
    };
    if (all) {
        // Takes every item of the view, also those that the filters hide at the moment.
        for (const tagToolViewItem* item = view->first; item; item = item->next)
            sort(item);
    } else {
        for (const tagToolViewItem* item : chosen)
            sort(item);
    }
    // With the default holder as the only candidate there is nothing to ask about, so the user is
    // told that it stays.
    if (going.empty()) {
        if (keepsDefault)
            TxToolBox(kTextDefaultHolderStays, MB_ICONINFORMATION);
        return;
    }
    const std::wstring note = keepsDefault ? L"\n" + TxLoadString(kTextDefaultHolderNote) : std::wstring();
    if (TxToolBox(all ? kTextAskDeleteAll : kTextAskDelete, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {}, note) != IDYES)
        return;
    bool tools = false, attachments = false;
    for (const tagToolViewItem* item : going) {
        // Each item is marked here and one call below deletes them together. The flags are looked
        // at in the same loop, because the items must not be touched once they are deleted.
        guiTool_SetFlags(const_cast<tagToolViewItem*>(item), kViewMarked);
        tools = tools || (item->flags & (kViewTools | kViewHolder | kViewD | kViewH | kViewP));
        attachments = attachments || (item->flags & kViewAttachments);
    }
    guiTool_Delete(m_nChannel);
    RebuildView();
    if (tools)
        ToolsChanged();
    if (attachments)
        m_services.attachmentsChanged();
}

// Writes D offsets from the tools' radii or H offsets from their lengths, each under the tool's
// own number. The All entries also create missing offsets; the Existing ones only renew those
// already there. Existing values are replaced without a question.
void CToolSetting::DeriveOffsets(int item)
{
    const bool radii = item == kDeriveDAll || item == kDeriveDExisting;
    const bool createMissing = item == kDeriveDAll || item == kDeriveHAll;
    const long type = radii ? kDRow : kHRow;
    std::vector<std::pair<long, double>> found;
    // The first call uses step 1 and the later ones step 2, to start the walk and then go on.
    // Results are gathered first and stored afterwards, so no offset is added while the tool list
    // is being walked.
    for (int step = 1; guiSetNextToolItem(m_nChannel, step, 0, nullptr) == 0; step = 2) {
        tagGUIPackParams kindOf{};
        const GuiToolEntry kindView{kindOf};
        guiGetCurToollistData(kReadLetterAndMill, &kindOf, nullptr, nullptr, nullptr);
        if (kindView.letter() != L'T' || !kindView.isMill())
            continue;
        tagGUIPackParams tool{};
        const GuiToolEntry e{tool};
        guiGetCurToollistData(radii ? 0x08000001u : 0x01000101u, &tool, nullptr, nullptr, nullptr);
        const long n = e.number();
        // The tool's number becomes the offset's, so it must lie in the range that the offset
        // dialog accepts, from 1 to one below guiGetMaxOffset.
        if (n <= 0 || n >= static_cast<long>(guiGetMaxOffset()))
            continue;
        // A diameter of 10 gives a D value of 5. For H, a length of 80 in a holder of 60 gives
        // 140, the same sum as the projection column.
        double value = radii ? e.diameter() * 0.5 : e.length();
        found.push_back({n, value});
        if (!radii)
            found.back().second += holderLength(m_nChannel, e.holder());
    }
    for (const auto& [n, value] : found) {
        // -1 means that the offset exists; any other result skips the tool when only existing
        // offsets are to be renewed.
        if (!createMissing && guiExistToollist(m_nChannel, type, n, nullptr) != -1)
            continue;
        if (guiAddToollist(m_nChannel, type, n, nullptr) != 0)
            continue;
        tagGUIPackParams values{};
        const GuiToolEntry offset{values};
        offset.dOffset() = offset.hOffset() = value;
        guiSetCurToollistData(radii ? 0x100000u : 0x200000u, &values, nullptr, nullptr, nullptr);
        tagGUIPackParams commit{};
        const GuiToolEntry c{commit};
        c.channel() = static_cast<int32_t>(m_nChannel);
        guiSetCurToollistData(0, &commit, nullptr, nullptr, nullptr);
    }
    Refresh();
    ToolsChanged();
}

void CToolSetting::AfterToolFile(long channel)
{
    // A negative channel means that there is nothing to take over. Otherwise the dialog moves to
    // the channel returned, which need not be the one shown before.
    if (channel < 0)
        return;
    m_nChannel = channel;
    Control(kChannel).selection = static_cast<int>(channel);
    guiCheckDefaultHolder(channel);
    for (UINT id : kFilterButtons)
        Control(id).checked = true;
    // Goes with the ticks set above: all kinds are shown again, so that no filter hides what the
    // file brought.
    m_dwShowMode = kAllKinds;
    guiTool_CreateView(channel);
    ApplyShowMode();
}

void CToolSetting::OnButton(UINT id)
{
    const TxEditorTarget target = Target();
    switch (id) {
    // with Shift held the file's tools are added to the channel's
    case kOpenFile: AfterToolFile(m_services.openToolFile(m_nChannel, GetKeyState(VK_SHIFT) < 0)); break;
    case kSaveFile: AfterToolFile(m_services.saveToolFile(m_nChannel)); break;
    case kDelete: DeleteRows(false); break;
    case kDeleteAll: DeleteRows(true); break;
    case kSwap: SwapTools(); break;
    case kExportNamed: ExportNamedTools(); break;
    case kMount: PickMountTool(); break;
    case kReadOffsets: ReadOffsetsFromText(); break;
    case kNewD: NewOffset(target, L'D'); break;
    case kNewH: NewOffset(target, L'H'); break;
    case kNewP: NewOffset(target, L'P'); break;
    default:
        // Buttons not handled above belong to the tab pages; the turning page is asked only when
        // the milling page did not take the id.
        if (!m_tabMill.OnButton(id, target))
            m_tabBite.OnButton(id, target);
        break;
    }
}

void CToolSetting::OnMenu(UINT id, int item)
{
    if (id == kDerive && item >= kDeriveDAll && item <= kDeriveHExisting)
        DeriveOffsets(item);
    m_tabMill.OnMenu(id, item, Target());
}

void CToolSetting::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    for (size_t i = 0; i < std::size(kFilterButtons); ++i)
        if (id == kFilterButtons[i]) {
            // Flips the kind's bit and does not read the tick, so ticks and mode must agree
            // beforehand. This is why code that sets one of them sets the other as well.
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

void CToolSetting::LoadLibraries()
{
    guiInitToolLib();
    for (long kind = kToolLibrary; kind <= kAttachmentLibrary; ++kind) {
        const std::wstring path = m_services.libraryFile(kind);
        // A negative result is a failure. It is shown and the loop goes on, so one unreadable
        // library does not keep the others from loading.
        if (!path.empty() && guiLoadToolLib(kind, path.c_str(), 0) < 0)
            m_services.showErrors();
    }
}

void CToolSetting::ExportNamedTools()
{
    const long result = guiLibExportMasterTool(m_nChannel, 0);
    if (result == 0) {
        TxToolBox(kTextExported, MB_ICONINFORMATION);
        // The export changed the tool library in memory only; the flag makes Close offer to save
        // it.
        m_wLibModified[kToolLibrary - 1] = true;
    } else if (result == kNothingExported) {
        TxToolBox(kTextNothingExported, MB_ICONINFORMATION);
    } else {
        m_services.showErrors();
    }
}

int CToolSetting::QuerySaveLibrary(long kind, long viewFlag)
{
    // 1 lets the caller go on, here without a question, because the kind is unknown or its library
    // has no changes. Cancel gives kKeepOpen instead, and No goes on without saving.
    if (kind < kToolLibrary || kind > kAttachmentLibrary || !m_wLibModified[static_cast<size_t>(kind - 1)])
        return 1;
    const int answer = TxToolBox(kTextAskSaveLibrary[kind - 1], MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return kKeepOpen;
    if (answer == IDYES)
        SaveLibraryAs(kind, viewFlag);
    return 1;
}

void CToolSetting::SaveLibraryAs(long kind, long viewFlag)
{
    const std::wstring path = m_services.saveLibraryPath(kind);
    if (path.empty())
        return;
    if (guiSaveToolLib(kind, path.c_str()) != 0) {
        m_services.showErrors();
        return;
    }
    // The library is loaded again from the file just written. The flag below is reached only after
    // a successful save, so a failed one leaves the library marked as changed.
    if (guiLoadToolLib(kind, path.c_str(), viewFlag) < 0)
        m_services.showErrors();
    m_wLibModified[static_cast<size_t>(kind - 1)] = false;
}

bool CToolSetting::Close()
{
    // The questions come before anything is freed, so that Cancel leaves a working dialog. A
    // library saved before the Cancel is no longer marked and is not asked about again.
    for (long kind = kToolLibrary; kind <= kAttachmentLibrary; ++kind)
        if (QuerySaveLibrary(kind, 0) == kKeepOpen)
            return false;
    // Has to run while the views still exist, which guiTool_FreeView ends. What it finds is shown
    // but does not stop the closing.
    for (long i = 0; i < guiGetTUDCnt() && i < kMaxChannels; ++i)
        if (guiTool_CheckAllExistHolder(i) != 0)
            m_services.showErrors();
    guiTool_FreeView();
    guiTermToolLib();
    return true;
}

void CToolSetting::OnOK()
{
    if (Close())
        EndDialog(IDOK);
}

void CToolSetting::OnCancel()
{
    // Cancelling goes through the same questions and clean-up as OK; only the result differs.
    if (Close())
        EndDialog(IDCANCEL);
}
