// The macro recorder window and its two pages, over one snapshot of the engine's records.
#include "mdbg/mdbg_recorder.h"

#include <filesystem>

#include "panes/message_wnd.h"
#include "tx_edit.h"

#include "string_table.h"
#include "plat_text.h"
#include "tx_format.h"

namespace {

constexpr UINT kTextStores = 30114, kTextReferences = 30115, kTextRefresh = 30116, kTextOutput = 30117,
               kTextClearBreak = 30118, kTextBreakBlock = 30119, kTextTitle = 30120, kTextOutputDone = 30122,
               kTextBreakHere = 31000;

using V = CMdbgRecorderVar;
using C = CMdbgRecorderCall;
using R = CMdbgRecorder;
#include "mdbg/mdbg_recorder.txres.inc"

// Takes long to fit the "%ld" formats used here, so an int argument such as a block number widens
// on the way in.
std::wstring Format(const wchar_t* format, long value) { return TxFormatString(format, value); }

} // namespace

// ---- variable page

CMdbgRecorderVar::CMdbgRecorderVar(std::shared_ptr<MDBGRecords> records, CTxListCtrlEx& vars,
                                   CTxListCtrlEx& records_, CTxFormDialog& form)
    : CMdbgRecorderBase(std::move(records), IDD_MDBG_RECORDER_VAR), m_wndVars(vars), m_wndRecords(records_),
      m_form(form)
{
}

void CMdbgRecorderVar::Init()
{
    // Both boxes are ticked before Refresh below, because UpdateRecords reads them: with neither
    // ticked the kind would be 0 and the record list would stay empty.
    m_form.Control(kStores).checked = true;
    m_form.Control(kReferences).checked = true;
    m_wndRecords.m_bDblClkNotify = TRUE;
    // Insertion order fixes the column indexes that RecordCell switches on: 0 the block number, 1
    // its call level, 2 the value, 3 the block text. A new or moved title needs the matching case
    // there.
    for (const wchar_t* title : {L"ibn", L"nest", L"value", L"ncblock"})
        m_wndRecords.InsertColumn(m_wndRecords.GetColumnCount(), title);
    for (const wchar_t* title : {L"var", L"attr"})
        m_wndVars.InsertColumn(m_wndVars.GetColumnCount(), title);
    Refresh();
}

// Rebuilds the variable list from the shared snapshot. The selection is dropped because m_nVar is
// an index into m_aVars, and after a new snapshot the same index may name another variable.
void CMdbgRecorderVar::Refresh()
{
    m_aVars = m_pRecords->GetVarAttrs();
    m_nVar = -1;
    m_wndVars.SetItemCountEx(static_cast<int>(m_aVars.size()));
    m_wndVars.SetColumnWidthRatio({2, 1});
    UpdateRecords();
}

// Works out which accesses the two boxes ask for and resizes the record list to match. Only the
// row count is set here; RecordCell supplies each cell's text on request.
void CMdbgRecorderVar::UpdateRecords()
{
    const bool stores = m_form.Control(kStores).checked, references = m_form.Control(kReferences).checked;
    // Bit 1 stands for stores and bit 2 for references: stores alone give 1, references alone 2,
    // both 3, neither 0.
    m_nRecordKind = (stores ? 1 : 0) | (references ? 2 : 0);
    const auto* records = SelectedRecords();
    m_wndRecords.SetItemCountEx(records ? static_cast<int>(records->size()) : 0);
    m_wndRecords.SetColumnWidthRatio({1, 1, 2, 2});
}

void CMdbgRecorderVar::SelectVar(int row)
{
    // A row outside the list becomes -1, which makes SelectedRecords return null and so empties
    // the record list.
    m_nVar = row >= 0 && row < static_cast<int>(m_aVars.size()) ? row : -1;
    UpdateRecords();
}

// Finds the records for the selected variable and kind, or null when no variable is selected, both
// boxes are off, or the variable has no such access. The pointer leads into the shared snapshot,
// so fetch it anew for each use and don't keep it across RefreshRecords, which clears that
// snapshot.
const std::vector<MacroVarRecord>* CMdbgRecorderVar::SelectedRecords() const
{
    // Kind 0 here means that neither box is ticked, while 0 passed to GetRecord selects the map of
    // all accesses. This test keeps the two meanings apart and must stay ahead of the lookup.
    if (m_nRecordKind == 0 || m_nVar < 0)
        return nullptr;
    // kind 3 is every access: the map of kind 0
    const MDBGRecords::VarRecords& map = m_pRecords->GetRecord(m_nRecordKind == 3 ? 0 : m_nRecordKind);
    const auto found = map.find(m_aVars[static_cast<size_t>(m_nVar)].first);
    return found == map.end() ? nullptr : &found->second;
}

void CMdbgRecorderVar::VarCell(TXLISTCELLINFO& info) const
{
    if (info.nItem < 0 || info.nItem >= static_cast<int>(m_aVars.size()))
        return;
    const auto& [name, attrs] = m_aVars[static_cast<size_t>(info.nItem)];
    if (info.nSubItem == 0)
        info.strText = name;
    else {
        // The attribute column shows "A" for a variable that was stored, "R" for one that was read
        // and "AR" for both.
        info.strText = (attrs & kMdbgVarStored) ? L"A" : L"";
        if (attrs & kMdbgVarRead)
            info.strText += L"R";
    }
    if (attrs == kMdbgVarRead) // read but never assigned: worth a look
        info.clrBack = m_crMark;
}

// Returns the block behind a row of the record list, or -1 when the row or the selection is not
// valid. ShowBlock ignores a negative block and OnListRClick then opens no menu, so callers need
// no range check of their own.
int CMdbgRecorderVar::RecordBlock(int row) const
{
    const auto* records = SelectedRecords();
    return records && row >= 0 && row < static_cast<int>(records->size()) ? (*records)[static_cast<size_t>(row)].block
                                                                            : -1;
}

void CMdbgRecorderVar::RecordCell(TXLISTCELLINFO& info) const
{
    const auto* records = SelectedRecords();
    if (!records || info.nItem < 0 || info.nItem >= static_cast<int>(records->size()))
        return;
    const MacroVarRecord& record = (*records)[static_cast<size_t>(info.nItem)];
    // a block the block map lacks is taken as empty, at depth 0
    MDBGBlockRecord& block = m_pRecords->blocks[record.block];
    switch (info.nSubItem) {
    case 0: info.strText = Format(L"%ld", record.block); break;
    case 1: info.strText = Format(L"%ld", block.callLevel); break;
    case 2: info.strText = TxFormatString(L"%.4lf", record.value); break;
    default: info.strText = block.text; break;
    }
    // The switch has filled one cell, but the mark depends on the record alone, so it colours the
    // whole row.
    if (record.flag == 0)
        info.clrBack = m_crMark;
}

// ---- call page

CMdbgRecorderCall::CMdbgRecorderCall(std::shared_ptr<MDBGRecords> records, CTxTreeCtrlEx& tree,
                                     CTxListCtrlEx& counts)
    : CMdbgRecorderBase(std::move(records), IDD_MDBG_RECORDER_CALL), m_wndTree(tree), m_wndCounts(counts)
{
}

void CMdbgRecorderCall::Init()
{
    m_wndTree.m_bCheckBoxes = FALSE;
    for (const wchar_t* title : {L"name", L"count"})
        m_wndCounts.InsertColumn(m_wndCounts.GetColumnCount(), title);
    Refresh();
}

// Turns the flat sequence of call and return records into a tree. The vector open is a stack of
// the calls not yet returned from, and its last entry is the parent of the next call. For example,
// call A, call B, return, call C places both B and C under A.
void CMdbgRecorderCall::Refresh()
{
    m_wndTree.DeleteAllItems();
    std::vector<HTREEITEM> open;
    for (const MDBGCallRecord& call : m_pRecords->calls) {
        if (!call.call) {
            // A return with no open call is skipped, so a sequence that starts in the middle of a
            // call still builds a tree.
            if (!open.empty()) {
                // Expanding waits for the return because a tree item without children can't be
                // expanded; by now all the calls made inside it have been inserted.
                m_wndTree.Expand(open.back(), TVE_EXPAND);
                open.pop_back();
            }
            continue;
        }
        std::wstring text = call.program;
        // Only a call with a block number of 1 or more gets a suffix, as in "P < [12] text". A
        // block the map lacks still shows its number, with no text after it.
        if (call.block >= 1) {
            const auto found = m_pRecords->blocks.find(call.block);
            text += L" < [" + std::to_wstring(call.block) + L"] " +
                    (found == m_pRecords->blocks.end() ? std::wstring() : found->second.text);
        }
        HTREEITEM item = m_wndTree.InsertItem(text.c_str(), 0, 0, open.empty() ? TVI_ROOT : open.back(), TVI_LAST);
        // The tree's double-click and right-click handlers read the calling block back from the
        // item data; a negative number survives the cast there and back.
        m_wndTree.SetItemData(item, static_cast<DWORD_PTR>(call.block));
        open.push_back(item);
    }
    // Calls that never returned are still on the stack at the end. Only the outermost of them is
    // expanded here.
    if (!open.empty())
        m_wndTree.Expand(open.front(), TVE_EXPAND);
    // The counts are copied into a vector because CountCell is asked for cells by row index.
    m_aCounts.assign(m_pRecords->callCounts.begin(), m_pRecords->callCounts.end());
    m_wndCounts.SetItemCountEx(static_cast<int>(m_aCounts.size()));
    m_wndCounts.SetColumnWidthRatio({1, 1});
}

void CMdbgRecorderCall::CountCell(TXLISTCELLINFO& info) const
{
    if (info.nItem < 0 || info.nItem >= static_cast<int>(m_aCounts.size()))
        return;
    const auto& [name, count] = m_aCounts[static_cast<size_t>(info.nItem)];
    if (info.nSubItem == 0)
        info.strText = name;
    else {
        info.strText = std::to_wstring(count);
        info.nFormat = 2;
    }
}

// ---- the window

const TxMessageMap* CMdbgRecorder::GetThisMessageMap()
{
    // UM_RECORDER_SHOW and UM_RECORDER_BREAK arrive here as messages, but OnMenuCommand also calls
    // their handlers directly, so both routes share the same checks.
    return msgmap::Chain<CMdbgRecorder, CTxFormDialog>({
        msgmap::OnMessage<&CMdbgRecorder::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CMdbgRecorder::OnListClick>(UM_LIST_CLICK),
        msgmap::OnMessage<&CMdbgRecorder::OnListDblClk>(UM_LIST_DBLCLK),
        msgmap::OnMessage<&CMdbgRecorder::OnListRClick>(UM_LIST_RCLICK),
        msgmap::OnMessage<&CMdbgRecorder::OnTreeDblClk>(UM_TREE_DBLCLK),
        msgmap::OnMessage<&CMdbgRecorder::OnTreeRClick>(UM_TREE_RCLICK),
        msgmap::OnMessage<&CMdbgRecorder::OnShow>(UM_RECORDER_SHOW),
        msgmap::OnMessage<&CMdbgRecorder::OnBreak>(UM_RECORDER_BREAK),
    });
}

// The snapshot object is made once and stays empty until OnInitDialog fills it. Both pages share
// it, so a refresh must refill this object; putting a new one in m_pRecords would leave the pages
// on the old data.
CMdbgRecorder::CMdbgRecorder(CWnd* main, std::wstring folder)
    : TxDynamic<CMdbgRecorder, CTxFormDialog, "CMdbgRecorder">(IDD_MDBG_RECORDER, main), m_pMain(main),
      m_strFolder(std::move(folder)), m_pRecords(std::make_shared<MDBGRecords>())
{
}

BOOL CMdbgRecorder::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    {
        CMdbgEngineLock lock; // a run may add records meanwhile
        guiGetMDBGRecords(*m_pRecords);
    }
    SetItems(kTab, {L"var", L"call"});
    Control(kTab).selection = 0;
    Control(kBreakBlock).readOnly = true;
    // Both pages are constructed before either Init runs, since Init sets row counts and may bring
    // cell requests that OnCellInfo passes to either page.
    m_pVar = std::make_unique<CMdbgRecorderVar>(m_pRecords, List(V::kVarList), List(V::kRecordList), *this);
    m_pCall = std::make_unique<CMdbgRecorderCall>(m_pRecords, Tree(C::kTree), List(C::kCountList));
    m_pVar->Init();
    m_pCall->Init();
    return TRUE;
}

// Refills the snapshot and then has both pages rebuild what they derived from it. Between Clear
// and the two Refresh calls the pages still hold row counts and names from the old records, so
// nothing that shows cells belongs in between.
void CMdbgRecorder::RefreshRecords()
{
    m_pRecords->Clear();
    {
        CMdbgEngineLock lock; // a run may add records meanwhile
        guiGetMDBGRecords(*m_pRecords);
    }
    m_pVar->Refresh();
    m_pCall->Refresh();
    ShowStatesAgain();
}

// Writes the four report files from the snapshot, not from the engine's current records, so they
// match what the window shows. They go into the folder MdbgRec, and its path is returned with a
// closing slash for the message to the user.
std::wstring CMdbgRecorder::OutputFiles()
{
    std::filesystem::path folder = std::filesystem::path(platToUtf8(m_strFolder)) / "MdbgRec";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const auto file = [&folder](const char* name) { return platFromUtf8((folder / name).string()); };
    m_pRecords->OutputAssigns(file("mdbg-storevar.csv"));
    m_pRecords->OutputVariablesList(file("mdbg-var-list.csv"));
    m_pRecords->OutputCalls(file("mdbg-callsub.txt"), false);
    m_pRecords->OutputCallsList(file("mdbg-callsub-list.txt"));
    return platFromUtf8(folder.string() + "/");
}

void CMdbgRecorder::OnButton(UINT id)
{
    switch (id) {
    case kRefresh: RefreshRecords(); break;
    case kOutput: {
        const std::wstring folder = OutputFiles();
        std::wstring format;
        AfxLoadString(kTextOutputDone, format);
        AfxMessageBox(TxFormatString(format.c_str(), folder.c_str()).c_str(), MB_ICONINFORMATION, kTextOutputDone);
        break;
    }
    case kClearBreak: SetBreakBlock(-1); break;
    default: break;
    }
}

// The base class handles the click first, because UpdateRecords reads the boxes' checked state
// from the form.
void CMdbgRecorder::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    if (id == V::kStores || id == V::kReferences) {
        m_pVar->UpdateRecords();
        ShowStatesAgain();
    }
}

// Runs for both OK and Cancel, ahead of the base class handler, so that the main window is told to
// drop the break block however the recorder is closed.
void CMdbgRecorder::Closing()
{
    SetBreakBlock(-1);
    // the views may show a block the recorder pointed at
    if (auto* host = dynamic_cast<CMessageWndHost*>(m_pMain))
        host->RedrawViews();
}

void CMdbgRecorder::OnOK()
{
    Closing();
    CTxFormDialog::OnOK();
}

void CMdbgRecorder::OnCancel()
{
    Closing();
    CTxFormDialog::OnCancel();
}

// Returns the chosen command, or 0 when the menu was left without a choice. The two watch commands
// are removed when the caller has no variable to offer or none is selected.
UINT CMdbgRecorder::TrackMenu(bool withWatches, int x, int y)
{
    TxPopupMenu menu = MdbgLoadSubMenu(kMdbgRecorderMenu);
    if (!withWatches || !m_pVar || m_pVar->m_nVar < 0) {
        TxRemoveMenuCommand(menu, ID_MDBG_TO_WATCH_FIRST);
        TxRemoveMenuCommand(menu, ID_MDBG_TO_WATCH_SECOND);
    }
    return TxTrackPopupMenu(menu, x, y);
}

// Carries out a menu choice. menuBlock refers to the page's own m_nMenuBlock, which the
// right-click handler set just before.
void CMdbgRecorder::OnMenuCommand(UINT id, int& menuBlock)
{
    if (id == ID_MDBG_TO_WATCH_FIRST || id == ID_MDBG_TO_WATCH_SECOND) {
        if (!m_pVar || m_pVar->m_nVar < 0)
            return;
        // The two command ids are consecutive, so 33319 gives watch 0 and 33320 gives watch 1.
        const int watch = static_cast<int>(id - ID_MDBG_TO_WATCH_FIRST);
        {
            CMdbgEngineLock lock;
            guiSetValueMacroWatch(watch, -1, m_pVar->m_aVars[static_cast<size_t>(m_pVar->m_nVar)].first);
        }
        // Posted after the engine lock is released, so the main window handles the new watch later
        // and not inside this call.
        if (m_pMain)
            m_pMain->PostMessage(UM_MDBG_WATCH_ADDED, static_cast<WPARAM>(watch), 0);
        return;
    }
    if (id != ID_MDBG_RECORDER_SHOW && id != ID_MDBG_RECORDER_BREAK)
        return;
    // The block is copied and the page's field reset before acting, so one right-click serves one
    // command.
    const int block = menuBlock;
    menuBlock = -1;
    if (block >= 0 && id == ID_MDBG_RECORDER_SHOW)
        OnShow(static_cast<WPARAM>(block), 0);
    else if (block >= 0)
        OnBreak(static_cast<WPARAM>(block), 0);
}

// Sets the block to break at, with -1 for none. The main window is told by a sent message and has
// handled it before the field on the form changes; a cleared break shows as "-1".
void CMdbgRecorder::SetBreakBlock(int block)
{
    m_nBreakBlock = block;
    if (m_pMain)
        m_pMain->SendMessage(UM_RECORDER_BREAK_BLOCK, 0, block);
    Control(kBreakBlock).text = Format(L"%ld", block);
    ShowStatesAgain();
}

// The engine has to accept the block first, because the message to the main window carries no
// block number, only the request to show the recorder's block. A negative or refused block leaves
// the views as they are.
void CMdbgRecorder::ShowBlock(int block)
{
    if (block < 0 || !guiSetMacroRecorderObj(block))
        return;
    if (m_pMain)
        m_pMain->SendMessage(UM_RECORDER_SHOW_SOURCE, 1, kRecorderShowBlock);
}

LRESULT CMdbgRecorder::OnCellInfo(WPARAM list, LPARAM lParam)
{
    auto* info = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    auto* wnd = reinterpret_cast<CWnd*>(list);
    // Cells can be asked for before OnInitDialog has made the pages. Testing m_pVar covers m_pCall
    // too, as no list gets rows until both exist.
    if (!info || !m_pVar)
        return 0;
    if (wnd == &List(V::kVarList))
        m_pVar->VarCell(*info);
    else if (wnd == &List(V::kRecordList))
        m_pVar->RecordCell(*info);
    else if (wnd == &List(C::kCountList))
        m_pCall->CountCell(*info);
    return 0;
}

LRESULT CMdbgRecorder::OnListClick(WPARAM list, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    if (click && m_pVar && reinterpret_cast<CWnd*>(list) == &List(V::kVarList)) {
        m_pVar->SelectVar(click->nItem);
        ShowStatesAgain();
    }
    return 0;
}

LRESULT CMdbgRecorder::OnListDblClk(WPARAM list, LPARAM row)
{
    // For this message lParam is the row number itself, unlike the click messages, where it points
    // to a TXLISTCLICK.
    if (m_pVar && reinterpret_cast<CWnd*>(list) == &List(V::kRecordList))
        ShowBlock(m_pVar->RecordBlock(static_cast<int>(row)));
    return 0;
}

LRESULT CMdbgRecorder::OnListRClick(WPARAM list, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    if (!click || !m_pVar || reinterpret_cast<CWnd*>(list) != &List(V::kRecordList) || click->nItem < 0)
        return 0;
    m_pVar->m_nMenuBlock = m_pVar->RecordBlock(click->nItem);
    if (m_pVar->m_nMenuBlock < 0)
        return 0;
    if (const UINT chosen = TrackMenu(true, click->x, click->y))
        OnMenuCommand(chosen, m_pVar->m_nMenuBlock);
    ShowStatesAgain();
    return 0;
}

LRESULT CMdbgRecorder::OnTreeDblClk(WPARAM, LPARAM lParam)
{
    const auto* hit = reinterpret_cast<const TVHITTESTINFO*>(lParam);
    if (hit && hit->hItem && m_pCall)
        ShowBlock(static_cast<int>(Tree(C::kTree).GetItemData(hit->hItem)));
    return 0;
}

LRESULT CMdbgRecorder::OnTreeRClick(WPARAM, LPARAM lParam)
{
    const auto* hit = reinterpret_cast<const TVHITTESTINFO*>(lParam);
    if (!hit || !hit->hItem || !m_pCall)
        return 0;
    m_pCall->m_nMenuBlock = static_cast<int>(Tree(C::kTree).GetItemData(hit->hItem));
    if (m_pCall->m_nMenuBlock < 0)
        return 0;
    // The tree's menu never offers the watch commands, since a call has no variable to add.
    if (const UINT chosen = TrackMenu(false, 0, 0))
        OnMenuCommand(chosen, m_pCall->m_nMenuBlock);
    ShowStatesAgain();
    return 0;
}

LRESULT CMdbgRecorder::OnShow(WPARAM block, LPARAM)
{
    ShowBlock(static_cast<int>(block));
    return 0;
}

LRESULT CMdbgRecorder::OnBreak(WPARAM block, LPARAM)
{
    const int n = static_cast<int>(block);
    // A negative block is ignored, so this message can't clear the break; that goes through
    // SetBreakBlock(-1), as the clear button and Closing do.
    if (n < 0)
        return 0;
    ShowBlock(n);
    SetBreakBlock(n);
    return 0;
}
