// The holder editor as a form: the common fields, then the fields of both shape parts, of
// which the kind's part shows its own.
#include "tooldlg/tool_holder_dlg.h"

#include <cstring>

#include "foundation/shell_status.h"
#include "gui_tools_views.h"
#include "gui_tools.h"
#include "gui_work.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "foundation/tool_kinds.h"
#include "tooldlg/tool_setting_dlg.h"

namespace {

using H = CToolHolder;
using P = CToolHolderParam;
using C = CToolHolderCombParam;
using T = TxProfileTable;
constexpr UINT kTextTitle = 533, kTextNumber = 20214, kTextName = 20149, kTextKind = 20213, kTextFit = 20204,
               kTextSave = 20208, kTextClose = 20209, kTextContinuous = 2310, kTextNumberRange = 40035, kTextLibraryRange = 29503,
               kTextInUse = 40002, kTextStored = 40003, kTextCandidates = 20223, kTextPieces = 20215,
               kTextAdd = 20225, kTextRemove = 1101, kTextUp = 20233, kTextDown = 20235, kTextTotalLength = 20219,
               kTextLargestDiameter = 1915, kTextColumnNumber = 20148, kTextColumnKind = 20081,
               kTextHolderPrefix = 20963, kTextLibraryHolderPrefix = 20964;
constexpr UINT kKindLabel = 1010, kCandidatesLabel = 1177, kPiecesLabel = 1178, kTotalLengthLabel = 1004,
               kLargestDiameterLabel = 1005;

#include "tooldlg/tool_holder_dlg.txres.inc"

// OnInitDialog sets the visibility of both tables from one flag, so a control added to the form
// for one shape part must be listed here or it stays as the form defines it for the other part
// too.
constexpr UINT kSingleControls[] = {P::kFirstLabel, P::kFirstLabel + 1, P::kFirstLabel + 2, P::kFirstLabel + 3,
                                    P::kFirstLabel + 4, P::kFirstValue, P::kFirstValue + 1, P::kFirstValue + 2,
                                    P::kFirstValue + 3, P::kFirstValue + 4};
constexpr UINT kCombinedControls[] = {kCandidatesLabel, C::kCandidates, C::kAdd, kPiecesLabel, C::kPieces, C::kRemove,
                                      C::kUp, C::kDown, kTotalLengthLabel, C::kTotalLength, kLargestDiameterLabel,
                                      C::kLargestDiameter};

constexpr long kHighestHolderNumber = 99999999, kHighestLibraryNumber = 9999;
constexpr int32_t kCombinedHolder = 100006;
constexpr uint32_t kReadHolder = 0xB, kWriteKindAndName = 0xA;

} // namespace

// Cell info and clicks have handlers of their own because the candidate and piece lists need them
// as well. The three edit messages concern only the profile list and share one template, which
// passes the message id on.
const TxMessageMap* CToolHolder::GetThisMessageMap()
{
    return msgmap::Chain<CToolHolder, CTxFormDialog>({
        msgmap::OnMessage<&CToolHolder::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CToolHolder::OnClick>(UM_LIST_CLICK),
        msgmap::OnMessage<&CToolHolder::OnProfileMessage<UM_LIST_BEGINEDIT>>(UM_LIST_BEGINEDIT),
        msgmap::OnMessage<&CToolHolder::OnProfileMessage<UM_LIST_ENDEDIT>>(UM_LIST_ENDEDIT),
        msgmap::OnMessage<&CToolHolder::OnProfileMessage<UM_LIST_RCLICK>>(UM_LIST_RCLICK),
    });
}

// The parent is also kept as the window that is told about stored holders; it may be null, in
// which case the channel's Save tells nobody.
CToolHolder::CToolHolder(long channel, bool numberEditable, CWnd* parent, const TxToolServices& services)
    : TxDynamic(IDD, parent), m_pNotifyWnd(parent), m_services(services), m_nChannel(channel),
      m_bNumberEditable(numberEditable), m_preview(*this, kPreview, kPreviewKind, services)
{
}

CToolHolder::~CToolHolder() = default;

// What key means depends on the mode: the kind for a new holder, the number of a list holder, or
// the id of a library entry. Failed lookups and an unknown mode return IDCANCEL before a window
// opens. The number, kind and name must be set before DoModal, since OnInitDialog builds the form
// from them.
INT_PTR CToolHolder::DoModalEdit(int mode, long key)
{
    if (mode == kNewHolder) {
        m_nKind = static_cast<int32_t>(key);
        // -1 stands for no holder yet. No number in range equals it, so OverwriteAccepted asks
        // about every number that is taken. In library mode a free id replaces it at once.
        m_nHolderNo = -1;
        m_strNumber = L"0";
        m_strName.clear();
        if (m_bLibMode) {
            const long free = guiGetToolLibListEmptyID(2);
            if (free < 0) {
                m_services.showErrors();
                return IDCANCEL;
            }
            m_nHolderNo = free;
            m_strNumber = std::to_wstring(free);
        }
    } else if (mode == kListHolder) {
        if (guiSetNextHolderItem(m_nChannel, 3, key) != 0)
            return IDCANCEL;
        tagGUIPackParams block{};
        // The entry object is a view of the block, not a copy: it is made while the block is still
        // zero, and kind() and name() give what the read below puts there.
        const GuiHolderEntry holder{block};
        guiGetCurHolderlistData(kReadHolder, &block, nullptr);
        m_nHolderNo = key;
        m_strNumber = std::to_wstring(key);
        m_nKind = holder.kind();
        m_strName = holder.name();
    } else if (mode == kLibraryHolder) {
        // a new holder of the channel with the entry's kind, name and shape
        constexpr long kHolderLibrary = 2, kOutlineValues = 3 * CToolHolderParam::kOutlineRows;
        // Outline and entry are members because OnInitDialog hands them to the page after this
        // method has gone on to DoModal. Three values are reserved per row, and both are cleared
        // so that nothing remains from an earlier call.
        m_libraryOutline.assign(kOutlineValues, 0.0);
        m_libraryEntry = {};
        const GuiHolderEntry entry{m_libraryEntry};
        // An entry that can be read is still refused when its kind has no name id, so no page is
        // ever built here for an unknown kind.
        if (guiGetToolLibList(kHolderLibrary, key, &m_libraryEntry, m_libraryOutline.data()) != 0 ||
            !TxHolderKindNameId(entry.kind()))
            return IDCANCEL;
        m_nKind = entry.kind();
        // the library's own entry keeps its number; a new holder of the channel chooses one
        m_nHolderNo = m_bLibMode ? key : -1;
        m_strNumber = m_bLibMode ? std::to_wstring(key) : L"0";
        m_strName = entry.name();
    } else {
        return IDCANCEL;
    }
    m_nMode = mode;
    return DoModal();
}

BOOL CToolHolder::OnInitDialog()
{
    std::wstring kindName;
    GetHolderKindName(m_nKind, kindName);
    Control(kKindName).text = kindName;
    Control(kContinuous).checked = m_services.continuousInput();
    // a library entry is saved once, then the editor closes; a combined holder has no
    // library entry of its own
    Control(kContinuous).visible = !m_bLibMode;
    Control(kSaveAsNew).visible = m_bLibMode;
    Control(kAlsoLibrary).visible = !m_bLibMode && m_nKind != kCombinedHolder;
    const bool combined = m_nKind == kCombinedHolder;
    for (UINT id : kSingleControls)
        Control(id).visible = !combined;
    for (UINT id : kCombinedControls)
        Control(id).visible = combined;
    for (UINT id : {CToolHolderCombParam::kCandidates, CToolHolderCombParam::kPieces}) {
        CTxListCtrlEx& list = List(id);
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list.InsertColumn(0, TxLoadString(kTextColumnNumber).c_str(), 60);
        list.InsertColumn(1, TxLoadString(kTextColumnKind).c_str(), 140);
    }
    List(CToolHolderCombParam::kCandidates).InsertColumn(2, TxLoadString(kTextName).c_str(), 140);
    // The profile list and its button start hidden before the page is created, as CreateParam
    // receives this dialog and can still change its controls.
    Control(T::kList).visible = Control(T::kDxf).visible = false;
    m_pParamPage = TxMakeHolderParam(m_nKind, m_services);
    // The page's values come from one of three sources: the list holder when it is found again,
    // the library entry when LoadLibrary accepts it, and the defaults otherwise. A new holder, or
    // a load that fails, therefore starts from InitDefault.
    if (m_pParamPage->CreateParam(m_nChannel, m_nKind, *this)) {
        if (m_nMode == kListHolder && guiSetNextHolderItem(m_nChannel, 3, m_nHolderNo) == 0)
            m_pParamPage->LoadCurrent(m_nHolderNo);
        else if (!(m_nMode == kLibraryHolder && m_pParamPage->LoadLibrary(m_libraryEntry, m_libraryOutline.data())))
            m_pParamPage->InitDefault();
    }
    m_preview.Open();
    const BOOL shown = CTxFormDialog::OnInitDialog();
    UpdatePreview();
    // With a fixed number the title becomes a slash and the number, such as "/12", and the
    // continuous choice is hidden because kSave then closes after one store. FALSE tells the
    // dialog manager not to set the default focus.
    if (!m_bNumberEditable) {
        Control(kNumber).readOnly = true;
        Control(kContinuous).visible = false;
        SetWindowText((L"/" + m_strNumber).c_str());
        return FALSE;
    }
    return shown;
}

void CToolHolder::DoDataExchange(TxFormExchange& dx)
{
    dx.Text(kNumber, m_strNumber);
    dx.Text(kName, m_strName);
}

// Also called by events that can arrive before the page exists, hence the early return. The page
// brings its profile up to date first, then the lines are drawn from it and fitted.
void CToolHolder::UpdatePreview()
{
    if (!m_pParamPage)
        return;
    m_pParamPage->UpdatePreview();
    m_preview.ShowLines(m_pParamPage->Profile());
    m_preview.Fit();
}

void CToolHolder::RestoreTitle(const std::wstring& suffix)
{
    SetWindowText((TxLoadString(kTextTitle) + suffix).c_str());
}

// Both ends are valid: 0 and 99999999 pass. Save turns an empty field into -1, so it is refused
// here with the same message as a number that is too high.
bool CToolHolder::NumberInRange(long number)
{
    if (number >= 0 && number <= kHighestHolderNumber)
        return true;
    TxToolBox(kTextNumberRange, MB_ICONERROR);
    return false;
}

// No question is asked for the holder's own number. With holder 12 open, saving as 12 goes
// through, while saving as 15 asks first if 15 is taken. Any answer but Yes refuses.
bool CToolHolder::OverwriteAccepted(long number, bool taken, UINT prefix)
{
    return number == m_nHolderNo || !taken ||
           TxToolBox(kTextInUse, MB_YESNO | MB_ICONQUESTION, TxLoadString(prefix) + std::to_wstring(number)) == IDYES;
}

// Library ids run from 1 to 9999, so unlike in the channel 0 is refused. On success m_nHolderNo
// becomes the id, and the next save to it asks nothing. AlsoStoreInLibrary passes false for
// tellOwner, as the channel's list has not changed.
int CToolHolder::SaveToLibrary(long number, bool tellOwner)
{
    constexpr long kHolderLibrary = 2;
    if (number < 1 || number > kHighestLibraryNumber) {
        TxToolBox(kTextLibraryRange, MB_ICONERROR);
        return static_cast<int>(kShellFailed);
    }
    // a holder the check refuses asks nothing about the entry it would have replaced
    if (!m_pParamPage->CheckParam(number)) {
        m_services.showErrors();
        return static_cast<int>(kShellFailed);
    }
    tagGUIPackParams existing{};
    const bool taken = guiGetToolLibList(kHolderLibrary, number, &existing, nullptr) == 0;
    if (!OverwriteAccepted(number, taken, kTextLibraryHolderPrefix))
        return static_cast<int>(kShellFailed);
    if (m_pParamPage->SaveLibrary(number, m_strName) != 0) {
        m_services.showErrors();
        return static_cast<int>(kShellFailed);
    }
    m_nHolderNo = number;
    RestoreTitle(L" / " + std::to_wstring(number) + TxLoadString(kTextStored));
    if (tellOwner)
        TxTellItemStored(m_pNotifyWnd, number, kViewHolder);
    return 0;
}

// The free id is fetched first, so a full library ends the call before the fields are read.
// SaveToLibrary then checks and stores the holder as it would in library mode.
void CToolHolder::AlsoStoreInLibrary()
{
    const long id = guiGetToolLibListEmptyID(2);
    if (id < 0) {
        m_services.showErrors();
        return;
    }
    UpdateData(true);
    UpdatePreview();
    // the item of the channel keeps its number and title; only the library gets an entry
    const long kept = m_nHolderNo;
    const bool stored = SaveToLibrary(id, false) == 0;
    // SaveToLibrary has put the library id here. Left in place, it would let a later Save
    // overwrite the channel's holder of that number without asking.
    m_nHolderNo = kept;
    RestoreTitle();
    // the tool setting dialog asks to save that library before it closes
    if (auto* owner = dynamic_cast<CToolSetting*>(m_pNotifyWnd); owner && stored)
        owner->m_wLibModified[1] = true;
}

// Returns 0 after storing and kShellFailed otherwise, and the callers close the dialog only on 0.
// The order matters: range, page check and overwrite question come before guiAddHolderlist, so a
// refusal up to there leaves the list untouched.
int CToolHolder::Save()
{
    // Removes the stored note of the previous save, so that a save refused below does not keep
    // showing it.
    RestoreTitle();
    UpdateData(true);
    UpdatePreview();
    if (m_bLibMode)
        return SaveToLibrary(TxToolInteger(m_strNumber));
    const std::wstring typed = m_strNumber;
    const long number = typed.empty() ? -1 : TxToolInteger(typed);
    if (!NumberInRange(number))
        return static_cast<int>(kShellFailed);
    if (!m_pParamPage->CheckParam(number)) {
        m_services.showErrors();
        return static_cast<int>(kShellFailed);
    }
    if (!OverwriteAccepted(number, guiExistHolderlist(m_nChannel, number) == -1, kTextHolderPrefix))
        return static_cast<int>(kShellFailed);
    if (guiAddHolderlist(m_nChannel, number) != 0) {
        m_services.showErrors();
        return static_cast<int>(kShellFailed);
    }
    // Set as soon as the entry is added: if SaveCurrent then fails, a second try with the same
    // number does not ask about the entry this call has made.
    m_nHolderNo = number;
    guiInitHolderShape(m_nChannel, number);
    tagGUIPackParams fields{};
    const GuiHolderEntry holder{fields};
    holder.kind() = m_nKind;
    // The copy stops one character short of the limit and the block starts as zeros, so a longer
    // name is cut and still ends in a null.
    std::wcsncpy(holder.name(), m_strName.c_str(), kGuiTextChars - 1);
    guiSetCurHolderlistData(m_nChannel, kWriteKindAndName, &fields, nullptr);
    if (m_pParamPage->SaveCurrent() != 0) {
        m_services.showErrors();
        return static_cast<int>(kShellFailed);
    }
    tagGUIPackParams commit{};
    GuiHolderEntry{commit}.channel() = static_cast<int32_t>(m_nChannel);
    // This last call carries the channel and no field bits. It comes after SaveCurrent, so it is
    // reached only when the page has stored its shape.
    guiSetCurHolderlistData(m_nChannel, 0, &commit, nullptr);
    RestoreTitle(L" / " + std::to_wstring(number) + TxLoadString(kTextStored));
    if (m_pNotifyWnd)
        TxTellItemStored(m_pNotifyWnd, number, kViewHolder);
    m_services.toolsChanged();
    guiSetMinToolDia();
    return 0;
}

void CToolHolder::OnButton(UINT id)
{
    switch (id) {
    case kFit: UpdatePreview(); break;
    case kAlsoLibrary: AlsoStoreInLibrary(); break;
    case kSaveAsNew: {
        const long id = guiGetToolLibListEmptyID(2);
        if (id < 0) {
            m_services.showErrors();
            break;
        }
        // The free id goes into the control, not into m_strNumber, because Save reads the fields
        // with UpdateData and would overwrite the member with the old text.
        Control(kNumber).text = std::to_wstring(id);
        Save();
        break;
    }
    case kClose: EndDialog(IDOK); break;
    case kSave:
        // Stays open only for a channel holder with an editable number while continuous input is
        // on. A failed save also leaves the dialog open, with the typed values in place.
        if (Save() == 0 && (m_bLibMode || !m_services.continuousInput() || !m_bNumberEditable))
            EndDialog(IDOK);
        break;
    default:
        // Ids unknown to the dialog belong to the page, which returns true when the preview has to
        // follow.
        if (m_pParamPage && m_pParamPage->OnButton(id))
            UpdatePreview();
        break;
    }
}

void CToolHolder::OnCancel() { EndDialog(IDCANCEL); }

void CToolHolder::OnOK()
{
    if (Save() == 0 && (m_bLibMode || !m_services.continuousInput()))
        EndDialog(IDOK);
}

void CToolHolder::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    // The choice goes to the services at once, not on Save: the save paths and the next dialog's
    // OnInitDialog read it from there.
    if (id == kContinuous)
        m_services.setContinuousInput(Control(kContinuous).checked);
}

void CToolHolder::FormTyped(UINT id, const std::wstring& typed)
{
    CTxFormDialog::FormTyped(id, typed);
    // the preview follows the dimensions as they are typed
    if (m_pParamPage && m_pParamPage->IsValueField(id))
        UpdatePreview();
}

// List messages carry the address of the list control, which is compared with the form's own
// lists. 0 means none of them, and callers use it as false.
UINT CToolHolder::ListId(WPARAM list)
{
    for (UINT id : {C::kCandidates, C::kPieces, T::kList})
        if (reinterpret_cast<CTxListCtrlEx*>(list) == &List(id))
            return id;
    return 0;
}

// Returns true when the message came from the profile list and has been dealt with, even if
// nothing changed. False leaves it to the caller, which may pass it to the page. Only a change
// redraws the preview.
bool CToolHolder::ProfileMessage(UINT message, WPARAM list, LPARAM lParam, LRESULT& answer)
{
    TxProfileTable* profile = m_pParamPage ? m_pParamPage->Profile() : nullptr;
    if (!profile || ListId(list) != T::kList)
        return false;
    bool changed = false;
    // The busy callback may be unset, which counts as not busy.
    answer = profile->OnListMessage(message, lParam, m_services.busy && m_services.busy(), changed);
    if (!changed)
        return true;
    UpdatePreview();
    // a typed line the engine's check refuses gives its message at once
    if (TxProfileTable::TypedALine(message, lParam) && !m_pParamPage->CheckParam(TxToolInteger(m_strNumber)))
        m_services.showErrors();
    return true;
}

LRESULT CToolHolder::OnCellInfo(WPARAM list, LPARAM lParam)
{
    LRESULT answer = 0;
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    // ProfileMessage has to come first: the page is asked only for the lists it does not claim, so
    // a cell is not filled twice.
    if (!ProfileMessage(UM_LIST_CELLINFO, list, lParam, answer) && ListId(list) && m_pParamPage && cell)
        m_pParamPage->OnCellInfo(ListId(list), *cell);
    return answer;
}

LRESULT CToolHolder::OnClick(WPARAM list, LPARAM lParam)
{
    LRESULT answer = 0;
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    if (!ProfileMessage(UM_LIST_CLICK, list, lParam, answer) && ListId(list) && m_pParamPage && click &&
        m_pParamPage->OnRowClicked(ListId(list), click->nItem))
        UpdatePreview();
    return answer;
}

// An edit or right click from another list is dropped here with the answer 0, since the page has
// no handler for these.
template <UINT Message> LRESULT CToolHolder::OnProfileMessage(WPARAM list, LPARAM lParam)
{
    LRESULT answer = 0;
    ProfileMessage(Message, list, lParam, answer);
    return answer;
}

void CToolHolder::OnPreviewPaint(UINT id, PlatDrawSurface& surface) { m_preview.Paint(id, surface); }

void CToolHolder::FormSurface(UINT id, PlatDrawSurface* surface)
{
    CTxFormDialog::FormSurface(id, surface);
    // The base class takes the surface first. The preview is built again only when the change
    // concerns it, so that a new surface does not stay empty.
    if (m_preview.SurfaceChanged(id, surface))
        UpdatePreview();
}
