// The milling tool editor as a form; the kind table decides which dimension fields show.
#include "tooldlg/tool_mill_dlg.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>

#include "foundation/shell_status.h"
#include "gui_tools.h"
#include "gui_tools_views.h"
#include "gui_view.h"
#include "gui_work.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "toolparts/tool_facemill_prim.h"
#include "foundation/tool_kinds.h"
#include "toolparts/tool_select_holder.h"
#include "tooldlg/tool_holder_dlg.h"
#include "tooldlg/tool_setting_dlg.h"

namespace {

using M = CToolMill;
// Edits one milling tool in a modal form, for a channel's tool list or for the tool library.
// DoModalEdit first fills the members from a kind's defaults, a list tool or a library entry;
// OnInitDialog then creates the parameter part for the kind, binds the condition pages and draws
// the preview. Most changes to the shape run UpdatePreview and then UpdateLengths: the form is
// read into the members, the engine's preview tool is rebuilt from them, and the lengths are added
// up again. The engine's dimension check takes no arguments, so saving refreshes the preview
// before it asks for the check. Save then either writes a library entry or adds the tool to the
// list and writes its fields, dimensions and pages to it.
constexpr UINT kTextTitle = 531, kTextNumber = 20199, kTextNumberIsText = 2238, kTextName = 20149,
               kTextKind = 20213, kTextHolder = 20200, kTextOptionB = 20217, kTextWithIndex = 20218,
               kTextHolderLength = 20219, kTextTotalLength = 20089, kTextOptionC = 1752, kTextCutColour = 20202,
               kTextFit = 20204, kTextSave = 20208, kTextClose = 20209, kTextContinuous = 2310,
               kTextNumberRange = 40031, kTextLibraryRange = 29503, kTextInUse = 40002, kTextStored = 40003, kTextAskParams = 40066,
               kTextNoHolder = 40041, kTextEditHolder = 20795, kTextNoHolderToEdit = 40036, kTextPresets = 558, kTextReportPage = 20005, kTextCutPage = 20006,
               kTextHolePage = 20007, kTextOptPage = 20008, kNoText = 0;
using P = CToolMillParam;
using U = CToolMillParamUdefEx;
constexpr UINT kKindLabel = 1006;
constexpr UINT kTextFaceTip = 2604, kTextFaceShank = 2605, kTextFaceShankZ = 20943, kTextFaceTipX = 20944,
               kTextFaceRamp = 20707, kTextFaceCheckRamp = 20708;
// every part's controls: hidden until the kind's part shows its own
constexpr UINT kPartControls[] = {U::kTip,    U::kShank, U::kShankZLabel, U::kShankZ,          U::kTipXLabel,
                                  U::kTipX,   U::kCheckRamp, U::kRampLabel, U::kRamp,          TxProfileTable::kList,
                                  TxProfileTable::kDxf};

// The tabs stand in row 12, so the pages start in row 13 and the buttons follow in row 12 + 9 =
// 21.
constexpr int kPageRow = 12, kPageRows = 9, kButtonRow = kPageRow + kPageRows;
#include "tooldlg/tool_mill_dlg.txres.inc"

// the editor's own fields, then the pages' below the row of tabs
std::vector<TxFormItem> buildItems()
{
    std::vector<TxFormItem> items(std::begin(kFixedItems), std::end(kFixedItems));
    // All four pages start in the same row and are told apart by their page index.
    CToolReport::AddItems(items, M::kReportPage, kPageRow + 1);
    CToolCut::AddItems(items, M::kCutPage, kPageRow + 1);
    CToolHole::AddItems(items, M::kHolePage, kPageRow + 1);
    CToolOpt::AddItems(items, M::kOptPage, kPageRow + 1);
    return items;
}
// Must stay above g_tables, which is built from it: objects of one source file are initialized in
// the order they are defined.
const std::vector<TxFormItem> kItems = buildItems();
const TxFormTables g_tables{{}, {{M::IDD, kTextTitle, kItems}}};

constexpr long kHighestToolNumber = 99999999, kHighestLibraryNumber = 9999;
constexpr int kCutColours = 120;
// The one negative result of guiCheckMillParams that is a question to the user and not an error.
constexpr long kAskParams = -1100;
// The preview group is the main group without the bits 0x200 and 0x4. The number has its own bit
// because it is read on loading but not written with the main fields; on saving it goes through
// guiAddToollist.
constexpr uint32_t kMainFields = 0x78E, kNumberField = 0x1, kPreviewFields = 0x58A;
// the exchange groups of the pages: report (get only), cutting, hole and feed model
constexpr uint32_t kReportGroup = 0x20, kCutGroup = 0x40, kHoleGroup = 0x800, kOptGroup = 0x1000,
                   kPageGroups = kReportGroup | kCutGroup | kHoleGroup | kOptGroup;
constexpr int32_t kMillFlatKind = 90001, kMillBallKind = 90002, kMillBullnoseKind = 90003;
// Masked out of the edition flags: 0x20 leaves 0 and hides the feed model, 0x21 leaves 1 and
// offers it.
constexpr DWORD kEditionWithoutFeedModel = 0x30;

// wcsncpy sets no terminator when the text fills the field, so the last character is zeroed by
// hand. With chars = 4, "ABCDE" becomes "ABC". chars must be at least 1.
void copyText(wchar_t* into, const std::wstring& from, size_t chars = kGuiTextChars)
{
    std::wcsncpy(into, from.c_str(), chars - 1);
    into[chars - 1] = 0;
}

} // namespace

// The notify window starts as the parent; a caller that wants another one replaces it before
// opening the editor.
CToolMill::CToolMill(long channel, bool numberEditable, CWnd* parent, const TxToolServices& services)
    : TxDynamic(IDD, parent), m_pNotifyWnd(parent), m_services(services), m_nChannel(channel),
      m_bNumberEditable(numberEditable), m_preview(*this, kPreview, kPreviewKind, services)
{
}

CToolMill::~CToolMill() = default;

const TxMessageMap* CToolMill::GetThisMessageMap()
{
    return msgmap::Chain<CToolMill, CTxFormDialog>({
        msgmap::OnMessage<&CToolMill::OnProfileMessage<UM_LIST_CELLINFO>>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CToolMill::OnProfileMessage<UM_LIST_CLICK>>(UM_LIST_CLICK),
        msgmap::OnMessage<&CToolMill::OnProfileMessage<UM_LIST_BEGINEDIT>>(UM_LIST_BEGINEDIT),
        msgmap::OnMessage<&CToolMill::OnProfileMessage<UM_LIST_ENDEDIT>>(UM_LIST_ENDEDIT),
        msgmap::OnMessage<&CToolMill::OnProfileMessage<UM_LIST_RCLICK>>(UM_LIST_RCLICK),
        msgmap::OnMessage<&CToolMill::OnHolderChosen>(UM_HOLDER_CHOSEN),
    });
}

template <UINT Message> LRESULT CToolMill::OnProfileMessage(WPARAM list, LPARAM lParam)
{
    // The messages can come before a part exists, from a part without a profile, or from another
    // list; all of these are answered with 0.
    TxProfileTable* profile = m_pParamDlg ? m_pParamDlg->Profile() : nullptr;
    if (!profile || reinterpret_cast<CTxListCtrlEx*>(list) != &List(TxProfileTable::kList))
        return 0;
    bool changed = false;
    // changed is an output: the table sets it when the outline is different afterwards, and only
    // then are preview and lengths rebuilt.
    const LRESULT answer = profile->OnListMessage(Message, lParam, m_services.busy && m_services.busy(), changed);
    if (changed) {
        UpdatePreview();
        UpdateLengths();
        if (TxProfileTable::TypedALine(Message, lParam))
            CheckTypedLine();
    }
    return answer;
}

// The members have to be filled before DoModal, since OnInitDialog builds the form from them. An
// unknown mode, a failed load or a library without a free number returns IDCANCEL and no window
// opens.
INT_PTR CToolMill::DoModalEdit(int mode, long key, const wchar_t* textNumber)
{
    m_nEditMode = mode;
    m_nEditKey = key;
    // Kept apart from the text itself, because an empty text number and no text number are
    // different cases for LoadCurrent.
    m_bEditText = textNumber != nullptr;
    m_pszEditText = textNumber ? textNumber : L"";
    if (mode == kNewTool) {
        InitDefaults(key);
        if (m_bLibMode) {
            m_nToolNo = guiGetToolLibListEmptyID(1);
            if (m_nToolNo < 0) {
                m_services.showErrors();
                return IDCANCEL;
            }
        }
    } else if (mode == kListTool) {
        if (!LoadListTool(key, textNumber))
            return IDCANCEL;
    } else if (mode == kLibraryTool) {
        if (!LoadLibraryTool(key))
            return IDCANCEL;
        // the library's own entry keeps its number; a new tool of the channel chooses one
        if (m_bLibMode)
            m_nToolNo = key;
    } else {
        return IDCANCEL;
    }
    return DoModal();
}

// Sets everything but the dimensions, which come from the parameter part. It also clears the name,
// so a loader must call it before it stores a name of its own.
void CToolMill::InitDefaults(int32_t kind)
{
    m_nToolNo = 0;
    m_nKind = kind;
    m_strName.clear();
    const TxMillKind* row = TxFindMillKind(kind);
    m_nCutColor = row ? row->cutColour : 0;
    m_conditions = {};
    // The slots follow the order LoadListTool uses: 0 to 5 are the values kept as float bits, 6 to
    // 8 are optimF, optimW and optimV.
    m_dOptim = {5, 10, 200, 100, 50, 3000, 1000, 0, 0};
}

bool CToolMill::LoadListTool(long number, const wchar_t* textNumber)
{
    // Positions the engine on the tool; the guiGetCurToollistData calls below read from that
    // position.
    if (guiSetNextToolItem(m_nChannel, 3, number, textNumber) != 0)
        return false;
    tagGUIPackParams block{};
    const GuiToolEntry tool{block};
    guiGetCurToollistData(kMainFields | kNumberField, &block, nullptr, nullptr, nullptr);
    // -2 marks a tool with a text number. The text is then taken from the name field and m_nToolNo
    // is left alone.
    if (tool.number() == -2) {
        m_strToolNoText = TxToolShownTextNumber(tool.name());
        m_bToolNoText = true;
    } else {
        m_nToolNo = tool.number();
    }
    m_nKind = tool.kind();
    m_strName = tool.comment();
    m_nHolderNo = tool.holder();
    m_nCutColor = tool.cutColour();
    m_bOptionB = tool.bFlag() != 0;
    // The engine's value is the index plus 1, with 0 for no index head: 3 is read as index 2.
    // FieldsBlock adds the 1 again.
    m_bWithIndexNo = tool.attachment() > 0;
    m_nIndexNo = m_bWithIndexNo ? tool.attachment() - 1 : 0;
    m_dOptionC = tool.cValue();
    // the pages' values; a tool without feed-model inputs shows the engine's defaults
    m_conditions = {};
    const GuiToolEntry conditions{m_conditions};
    guiGetCurToollistData(kPageGroups, &m_conditions, nullptr, nullptr, nullptr);
    // The inputs count as missing when optimF and the six float values are all within 1e-10 of
    // zero; optimW and optimV are not asked. The defaults go into the same block the view looks
    // at, so the reads below pick them up.
    bool noOptimInputs = std::fabs(conditions.optimF()) < 1e-10;
    for (int i = 0; i < 6; ++i)
        noOptimInputs = noOptimInputs && std::fabs(TxToolFloat(conditions.optimBits(i))) < 1e-10;
    if (noOptimInputs)
        guiGetOptimParams(&m_conditions);
    for (int i = 0; i < 6; ++i)
        m_dOptim[static_cast<size_t>(i)] = TxToolFloat(conditions.optimBits(i));
    m_dOptim[6] = conditions.optimF();
    m_dOptim[7] = conditions.optimW();
    m_dOptim[8] = conditions.optimV();
    return true;
}

bool CToolMill::LoadLibraryTool(long id)
{
    constexpr long kToolLibrary = 1;
    tagGUIPackParams block{};
    const GuiToolEntry tool{block};
    // Room for three doubles per profile row, as the call may fill in an outline. Only the block
    // is used here; the parameter part loads the dimensions itself in LoadLibrary.
    std::vector<double> triples(3 * CToolMillParamUdef::kProfileRows, 0.0);
    if (guiGetToolLibList(kToolLibrary, id, &block, triples.data()) != 0 || !TxFindMillKind(tool.kind()))
        return false;
    // the library keeps the shape and the name; number, colour and conditions are a new tool's
    InitDefaults(tool.kind());
    m_strName = tool.comment();
    m_bOptionB = tool.bFlag() != 0;
    return true;
}

BOOL CToolMill::OnInitDialog()
{
    // A text number is shown as text; otherwise the number is shown, which is 0 for a new tool of
    // the channel.
    m_strNumber = m_bToolNoText ? m_strToolNoText : std::to_wstring(m_nToolNo);
    m_strHolder = std::to_wstring(m_nHolderNo);
    m_strIndex = std::to_wstring(m_nIndexNo);
    SetRange(kCutColour, 0, kCutColours - 1);
    Control(kContinuous).checked = m_services.continuousInput();
    Control(kHolderLength).readOnly = Control(kTotalLength).readOnly = true;
    // a library entry keeps the kind, name, option B and dimensions: no conditions pages,
    // holder, index head, cut colour or option C; it is saved once, then the editor closes
    Control(kSaveAsNew).visible = m_bLibMode;
    // a face mill, chamfer or back-boring tool has no library entry of its own
    Control(kAlsoLibrary).visible = !m_bLibMode && m_bNumberEditable;
    Control(kAlsoLibrary).enabled = m_nKind != 90015 && m_nKind != 90016 && m_nKind != 90017;
    if (m_bLibMode)
        for (UINT id : {kPages, kPresets, kNumberIsText, kHolder, kEditHolder, kWithIndex, kIndex, kHolderLength, kTotalLength,
                        kCutColour, kOptionC, kContinuous})
            Control(id).visible = false;
    // ShowKind hides every dimension field and part control first, so that the part created next
    // can show the ones its kind needs.
    ShowKind();
    CreateParamDlg();
    BindPages();
    m_preview.Open();
    const BOOL shown = CTxFormDialog::OnInitDialog();
    Control(kIndex).enabled = m_bWithIndexNo;
    // Needs the form to be set up, because it begins by reading the controls back into the
    // members.
    UpdatePreview();
    UpdateLengths();
    // With a fixed number the title shows the tool, such as T12, in place of the usual text.
    if (!m_bNumberEditable) {
        Control(kNumber).readOnly = true;
        Control(kNumberIsText).visible = Control(kContinuous).visible = false;
        SetWindowText((L"T" + m_strNumber).c_str());
        return FALSE;
    }
    return shown;
}

void CToolMill::ShowKind()
{
    std::wstring name;
    GetToolKindName(m_nKind, name);
    Control(kKindName).text = name;
    for (int i = 0; i < P::kValues; ++i)
        Control(P::kFirstLabel + static_cast<UINT>(i)).visible = Control(P::kFirstValue + static_cast<UINT>(i)).visible =
            false;
    for (UINT id : kPartControls)
        Control(id).visible = false;
    // these kinds take no option B
    const bool noOptionB = m_nKind == 90009 || m_nKind == 90010 || m_nKind == 90015 || m_nKind == 90016 || m_nKind == 90017;
    Control(kOptionB).enabled = !noOptionB;
}

void CToolMill::CreateParamDlg()
{
    m_pParamDlg = TxMakeMillParam(m_nKind, this, m_services);
    if (!m_pParamDlg->CreateParam(m_nChannel, m_nKind, !m_bNumberEditable, m_bLibMode, *this))
        return;
    // The part loads from the same source as the tool itself, by the key given to DoModalEdit and
    // not by the number now shown.
    if (m_nEditMode == kListTool)
        m_pParamDlg->LoadCurrent(m_nEditKey, m_bEditText ? m_pszEditText.c_str() : nullptr);
    else if (m_nEditMode == kLibraryTool)
        m_pParamDlg->LoadLibrary(m_nEditKey);
    else
        m_pParamDlg->InitDefault();
}

// Runs in both directions. The numeric holder, index and option C values are derived from their
// texts when saving, so they are out of date until UpdateData(true) has run.
void CToolMill::DoDataExchange(TxFormExchange& dx)
{
    dx.Text(kNumber, m_strNumber);
    dx.Check(kNumberIsText, m_bToolNoText);
    dx.Text(kName, m_strName);
    dx.Text(kHolder, m_strHolder);
    dx.Check(kOptionB, m_bOptionB);
    dx.Check(kWithIndex, m_bWithIndexNo);
    dx.Text(kIndex, m_strIndex);
    dx.Position(kCutColour, m_nCutColor);
    std::wstring optionC = TxToolNumberText(m_dOptionC);
    dx.Text(kOptionC, optionC);
    if (dx.Saving()) {
        m_dOptionC = TxToolNumber(optionC);
        m_nHolderNo = TxToolInteger(m_strHolder);
        m_nIndexNo = TxToolInteger(m_strIndex);
    }
}

// Reads m_strHolder, so the form must have been saved to the members before. A holder that is not
// in the list brings up a message, sets the field to 0 and returns 0, which means a preview
// refresh can change the form.
long CToolMill::CheckedHolder()
{
    const long number = TxToolInteger(m_strHolder);
    if (guiExistHolderlist(m_nChannel, number) != 0)
        return number;
    TxToolBox(kTextNoHolder, MB_ICONINFORMATION);
    m_strHolder = L"0";
    Control(kHolder).text = m_strHolder;
    return 0;
}

// The number is not part of the block; it goes through guiAddToollist. The holder is a parameter
// so that callers pass the checked one and not m_nHolderNo.
tagGUIPackParams CToolMill::FieldsBlock(long holder) const
{
    tagGUIPackParams fields{};
    const GuiToolEntry tool{fields};
    tool.kind() = m_nKind;
    copyText(tool.comment(), m_strName);
    tool.holder() = static_cast<int32_t>(holder);
    tool.cutColour() = m_nCutColor;
    tool.bFlag() = m_bOptionB ? 1 : 0;
    // Index 2 is stored as 3 and index 0 as 1, which leaves 0 free to mean no index head. An empty
    // field counts as none too.
    tool.attachment() = m_bWithIndexNo && !m_strIndex.empty() ? static_cast<int32_t>(m_nIndexNo + 1) : 0;
    tool.cValue() = m_dOptionC;
    return fields;
}

void CToolMill::UpdatePreview()
{
    UpdateData(true);
    // The order matters: the preview data is reset, then the general fields and the part's
    // dimensions are set, and guiSetPreviewTool comes last because it works on what was set
    // before.
    guiInitPreviewToolData();
    tagGUIPackParams fields = FieldsBlock(CheckedHolder());
    guiSetPreviewToolParam(kPreviewFields, &fields, nullptr, nullptr, nullptr);
    if (m_pParamDlg)
        m_pParamDlg->UpdatePreview();
    if (guiSetPreviewTool() == -1)
        m_services.showErrors();
    m_preview.ShowLines(m_pParamDlg ? m_pParamDlg->Profile() : nullptr);
    m_preview.Fit();
}

// Meant to follow UpdatePreview, so that the check sees the line just typed.
void CToolMill::CheckTypedLine()
{
    // a profile that does not suit the height grid is asked about when the tool is saved
    const long check = guiCheckMillParams();
    if (check < 0 && check != kAskParams)
        m_services.showErrors();
}

// The total is the tool's length from the part plus the holder's: 80 and 50 show 130. A holder
// that is not found adds 0, and so does a part that does not exist.
void CToolMill::UpdateLengths()
{
    double holderLength = 0.0;
    if (guiSetNextHolderItem(m_nChannel, 3, TxToolInteger(m_strHolder)) == 0) {
        tagGUIPackParams block{};
        const GuiHolderEntry holder{block};
        guiGetCurHolderlistData(0x20, &block, nullptr);
        holderLength = holder.length();
        Control(kHolderLength).text = TxToolNumberText(holderLength);
    }
    double length = 0.0;
    if (m_pParamDlg)
        m_pParamDlg->GetToolLength(&length);
    Control(kTotalLength).text = TxToolNumberText(length + holderLength);
}

void CToolMill::RestoreTitle(const std::wstring& suffix)
{
    SetWindowText((TxLoadString(kTextTitle) + suffix).c_str());
}

// Zero or more is accepted, -1100 is left to the user's yes or no, and any other negative value
// shows the error list and refuses.
bool CToolMill::DimensionsAccepted()
{
    const long check = guiCheckMillParams();
    if (check == kAskParams)
        return TxToolBox(kTextAskParams, MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (check < 0) {
        m_services.showErrors();
        return false;
    }
    return true;
}

int CToolMill::SaveToLibrary(long number, bool tellOwner)
{
    constexpr long kToolLibrary = 1;
    // Library numbers run from 1 to 9999, so an empty or zero number ends here with a message.
    if (number < 1 || number > kHighestLibraryNumber) {
        TxToolBox(kTextLibraryRange, MB_ICONERROR);
        return static_cast<int>(kShellFailed);
    }
    tagGUIPackParams existing{};
    // Saving an entry under its own number asks nothing; the question comes when the number
    // differs and the library already has an entry there. The block read here just proves that the
    // entry exists.
    if (number != m_nToolNo && guiGetToolLibList(kToolLibrary, number, &existing, nullptr) == 0 &&
        TxToolBox(kTextInUse, MB_YESNO | MB_ICONQUESTION, std::to_wstring(number)) != IDYES)
        return static_cast<int>(kShellFailed);
    if (!DimensionsAccepted())
        return static_cast<int>(kShellFailed);
    // an entry keeps the kind, the name, option B and the dimensions (a user tool's outline)
    tagGUIPackParams entry{};
    const GuiToolEntry tool{entry};
    tool.number() = static_cast<int32_t>(number);
    tool.kind() = m_nKind;
    tool.dimensionKind() = m_nKind;
    copyText(tool.comment(), m_strName);
    tool.bFlag() = m_bOptionB ? 1 : 0;
    // The part adds its dimensions to the entry and stores it, so everything else must be in the
    // block by now.
    if (!m_pParamDlg || m_pParamDlg->SaveLibrary(&entry) != 0) {
        m_services.showErrors();
        return static_cast<int>(kShellFailed);
    }
    // From here on the entry counts as its own, and another save under this number does not ask
    // about overwriting.
    m_nToolNo = number;
    RestoreTitle(L" / " + std::to_wstring(number) + TxLoadString(kTextStored));
    if (tellOwner)
        TxTellItemStored(m_pNotifyWnd, number, kViewMill);
    return 0;
}

void CToolMill::AlsoStoreInLibrary()
{
    const long id = guiGetToolLibListEmptyID(1);
    if (id < 0) {
        m_services.showErrors();
        return;
    }
    UpdateData(true);
    UpdatePreview();
    // the item of the channel keeps its number and title; only the library gets an entry
    const long kept = m_nToolNo;
    const bool stored = SaveToLibrary(id, false) == 0;
    m_nToolNo = kept;
    RestoreTitle();
    // the tool setting dialog asks to save that library before it closes
    if (auto* owner = dynamic_cast<CToolSetting*>(m_pNotifyWnd); owner && stored)
        owner->m_wLibModified[0] = true;
}

void CToolMill::SaveAsNewEntry()
{
    const long id = guiGetToolLibListEmptyID(1);
    if (id < 0) {
        m_services.showErrors();
        return;
    }
    // The number goes through the form field because Save reads it from there when UpdatePreview
    // fetches the form.
    Control(kNumber).text = std::to_wstring(id);
    Save();
}

// Returns 0 when the tool is stored. Every question and check comes before guiAddToollist, so an
// answer of No or a refused dimension leaves the list as it was.
int CToolMill::Save()
{
    // Removes the note of an earlier save from the title, so it does not stay there if this one
    // fails.
    RestoreTitle();
    // a value typed without leaving its field still carries the values that follow it
    if (m_pParamDlg)
        m_pParamDlg->UpdateDependent();
    // Brings the members and the engine's preview tool up to date; the number, the holder and the
    // dimension check below all depend on it.
    UpdatePreview();
    UpdateLengths();
    if (m_bLibMode)
        return SaveToLibrary(TxToolInteger(m_strNumber));
    long number = 0;
    std::wstring textNumber;
    if (m_bToolNoText) {
        // Text-numbered tools share the number -2 and are told apart by the text passed along with
        // it.
        number = -2;
        textNumber = TxToolStoredTextNumber(m_strNumber);
    } else {
        number = TxToolInteger(m_strNumber);
        if (number < 1 || number > kHighestToolNumber) {
            TxToolBox(kTextNumberRange, MB_ICONERROR);
            return static_cast<int>(kShellFailed);
        }
    }
    const wchar_t* named = m_bToolNoText ? textNumber.c_str() : nullptr;
    // A number equal to the one the tool already has is not asked about. For another one, -1 is
    // the answer that leads to the question whether to overwrite.
    if (number != m_nToolNo && guiExistToollist(m_nChannel, 3, number, named) == -1 &&
        TxToolBox(kTextInUse, MB_YESNO | MB_ICONQUESTION, m_bToolNoText ? textNumber : std::to_wstring(number)) != IDYES)
        return static_cast<int>(kShellFailed);
    const long holder = CheckedHolder();
    if (!DimensionsAccepted())
        return static_cast<int>(kShellFailed);
    // Has to succeed before any guiSetCurToollistData call, since those take no tool number and
    // write to the engine's current tool.
    if (guiAddToollist(m_nChannel, 3, number, named) != 0) {
        m_services.showErrors();
        return static_cast<int>(kShellFailed);
    }
    m_nToolNo = number;
    tagGUIPackParams fields = FieldsBlock(holder);
    guiSetCurToollistData(kMainFields, &fields, nullptr, nullptr, nullptr);
    if (m_pParamDlg)
        m_pParamDlg->SaveCurrent();
    SavePages();
    tagGUIPackParams commit{};
    const GuiToolEntry c{commit};
    c.channel() = static_cast<int32_t>(m_nChannel);
    // Comes after all the field groups: group 0 carries no field, just the channel.
    guiSetCurToollistData(0, &commit, nullptr, nullptr, nullptr);

    RestoreTitle(L" / " + (m_bToolNoText ? textNumber : std::to_wstring(number)) + TxLoadString(kTextStored));
    if (m_pNotifyWnd)
        TxTellItemStored(m_pNotifyWnd, number, kViewMill);
    m_services.toolsChanged();
    guiSetMinToolDia();
    // A text number cannot serve as a station, so this part is for numeric tools. Tool 12 gets
    // station 12.
    if (number != -2) {
        m_hole.AddTool(number, m_strName);
        tagGUIPackParams station{};
        const GuiNewStation s{station};
        s.station() = s.tool() = static_cast<int32_t>(number);
        guiAddStation(m_nChannel, &station);
    }
    return 0;
}

// Expects m_conditions and m_dOptim to be loaded already, as the pages take their first values
// from them.
void CToolMill::BindPages()
{
    m_report.Bind(*this);
    m_report.SetValues(m_conditions);
    m_cut.Bind(*this);
    m_cut.SetParams(m_conditions);
    m_hole.Bind(*this, m_nKind);
    m_hole.SetParams(m_conditions);
    // the feed model is made for the end mills, in the editions that offer it
    m_bOptPage = (m_services.edition() & ~kEditionWithoutFeedModel) != 0 &&
                 (m_nKind == kMillFlatKind || m_nKind == kMillBallKind || m_nKind == kMillBullnoseKind);
    std::vector<std::wstring> tabs = {TxLoadString(kTextReportPage), TxLoadString(kTextCutPage), TxLoadString(kTextHolePage)};
    // The feed model's tab is added last, so leaving it out does not shift the index of the other
    // pages.
    if (m_bOptPage) {
        tabs.push_back(TxLoadString(kTextOptPage));
        m_opt.Bind(*this);
        m_opt.SetValues(m_dOptim);
    }
    SetItems(kPages, std::move(tabs));
    Control(kPages).selection = kReportPage;
    // Stays off until a field with presets gets the focus, because the button needs to know whose
    // presets to edit.
    Control(kPresets).enabled = false;
}

void CToolMill::SavePages()
{
    // each block starts from the values the tool had: a group may carry slots no field shows
    tagGUIPackParams cut = m_conditions;
    m_cut.GetParams(cut);
    guiSetCurToollistData(kCutGroup, &cut, nullptr, nullptr, nullptr);
    tagGUIPackParams hole = m_conditions;
    m_hole.GetParams(hole);
    guiSetCurToollistData(kHoleGroup, &hole, nullptr, nullptr, nullptr);
    // Without the feed page m_opt was not bound to the form, so there are no values to fetch from
    // it.
    if (m_bOptPage) {
        tagGUIPackParams optim{};
        m_opt.GetParams(optim);
        guiSetCurToollistData(kOptGroup, &optim, nullptr, nullptr, nullptr);
    }
}

void CToolMill::OnDefinePresets()
{
    // A negative value means that no field with presets has had the focus yet.
    if (m_nFocusParam < 0)
        return;
    if (!TxEditPresets(m_nFocusParam, this, m_services))
        return;
    // Several fields can use the same parameter, so the flags are cleared for option C, the part
    // and all pages that have presets, not just for the field last focused.
    TxClearPresetFlags({&m_optionCPreset, 1}, m_nFocusParam);
    if (m_pParamDlg)
        m_pParamDlg->ResetPresetList(m_nFocusParam);
    m_cut.ClearPresetFlags(m_nFocusParam);
    TxClearPresetFlags(m_hole.Presets(), m_nFocusParam);
    TxClearPresetFlags(m_opt.Presets(), m_nFocusParam);
}

void CToolMill::CalculateFeedModel()
{
    if (!m_bOptPage)
        return;
    // Both stay 0 when there is no part to give the cutter's size.
    double diameter = 0.0, cornerRadius = 0.0;
    if (m_pParamDlg)
        m_pParamDlg->GetCutterSize(&diameter, &cornerRadius);
    m_opt.Calculate(diameter, cornerRadius, m_nKind);
}

void CToolMill::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    // A choice from a list can change a dimension just as typing does, so the dependent values are
    // updated before the preview reads them.
    if (id == kOptionC || (m_pParamDlg && m_pParamDlg->IsValueField(id))) {
        if (m_pParamDlg)
            m_pParamDlg->UpdateDependent();
        UpdatePreview();
        UpdateLengths();
    }
}

void CToolMill::FormDroppedDown(UINT id)
{
    CTxFormDialog::FormDroppedDown(id);
    (void)(TxPresetDroppedDown(*this, {&m_optionCPreset, 1}, id) ||
        (m_pParamDlg && TxPresetDroppedDown(*this, m_pParamDlg->Presets(), id)) ||
        TxPresetDroppedDown(*this, m_cut.Presets(), id) ||
        TxPresetDroppedDown(*this, m_hole.Presets(), id) || TxPresetDroppedDown(*this, m_opt.Presets(), id));
}

void CToolMill::FormFocused(UINT id)
{
    CTxFormDialog::FormFocused(id);
    if (m_pParamDlg)
        m_pParamDlg->OnFocused(id);
    const TxPresetField* field = TxFindPresetField({&m_optionCPreset, 1}, id);
    const std::span<TxPresetField> part = m_pParamDlg ? m_pParamDlg->Presets() : std::span<TxPresetField>();
    // The groups are searched in order and the first match is kept; a field already found makes
    // the remaining rounds do nothing.
    for (std::span<TxPresetField> page : {part, m_cut.Presets(), m_hole.Presets(), m_opt.Presets()})
        if (!field)
            field = TxFindPresetField(page, id);
    if (!field)
        return;
    // the preset button edits the presets of the field last focused
    Control(kPresets).enabled = true;
    // Remembers the parameter, not the control, so it still holds after the focus has moved on to
    // the preset button.
    m_nFocusParam = field->parameter;
}

void CToolMill::OnButton(UINT id)
{
    // the part's buttons (a drawing's outline, a face mill's tip or shank) change the shape
    if (m_pParamDlg && m_pParamDlg->OnButton(id)) {
        // The part has handled the button, so the switch below is skipped.
        UpdatePreview();
        UpdateLengths();
        return;
    }
    switch (id) {
    case kPresets: OnDefinePresets(); break;
    case CToolOpt::kCalculate: CalculateFeedModel(); break;
    case kFit: UpdatePreview(); UpdateLengths(); break;
    case kSaveAsNew: SaveAsNewEntry(); break;
    case kAlsoLibrary: AlsoStoreInLibrary(); break;
    case kEditHolder: EditHolder(); break;
    case kClose: EndDialog(IDOK); break;
    case kSave:
        // A failed save leaves the editor open. After a good one it stays open just for continuous
        // input, and that does not apply to library entries or to a tool whose number is fixed.
        if (Save() == 0 && (m_bLibMode || !m_services.continuousInput() || !m_bNumberEditable))
            EndDialog(IDOK);
        break;
    default: break;
    }
}

void CToolMill::EditHolder()
{
    UpdateData(true);
    const long number = TxToolInteger(m_strHolder);
    // Also positions the engine, but its main use here is to find out whether the holder exists
    // before an editor is opened for it.
    if (guiSetNextHolderItem(m_nChannel, 3, number) != 0) {
        TxToolBox(kTextNoHolderToEdit, MB_ICONERROR);
        return;
    }
    // the holder keeps its number; the tool shows what its editor changed
    CToolHolder editor(m_nChannel, false, nullptr, m_services);
    editor.m_pNotifyWnd = m_pNotifyWnd;
    editor.DoModalEdit(CToolHolder::kListHolder, number);
    // Done whatever the holder's editor returned, because it may have stored changes before it was
    // closed.
    UpdatePreview();
    UpdateLengths();
}

void CToolMill::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CToolMill::OnOK()
{
    if (Save() == 0 && (m_bLibMode || !m_services.continuousInput()))
        EndDialog(IDOK);
}

void CToolMill::OnBrowse(UINT id)
{
    for (CToolSelectHolderBrowseEdit* edit : {&m_holderEdit, &m_indexEdit})
        if (edit->Id() == id) {
            // The holder and index fields browse the lists of a channel, so the channel is set
            // right before the call.
            edit->m_nChannel = m_nChannel;
            edit->OnBrowse(*this);
            return;
        }
    CTxFormDialog::OnBrowse(id);
}

// Arrives when a holder has been chosen, and refreshes the preview and the total length that
// depend on it.
LRESULT CToolMill::OnHolderChosen(WPARAM, LPARAM)
{
    UpdatePreview();
    UpdateLengths();
    return 0;
}

void CToolMill::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    // Any other click turns the preset button off; FormFocused turns it on again when the focus
    // goes to a field that has presets.
    if (id != kPresets)
        Control(kPresets).enabled = false;
    // The hole page and the part are asked first, and a click that one of them handles goes no
    // further.
    if (m_hole.Clicked(id) || (m_pParamDlg && m_pParamDlg->OnClicked(id)))
        return;
    if (id == kContinuous) {
        m_services.setContinuousInput(Control(kContinuous).checked);
    } else if (id == kWithIndex) {
        // The index can be typed only while the box is ticked; unticked, FieldsBlock stores 0
        // whatever the field still shows.
        Control(kIndex).enabled = Control(kWithIndex).checked;
        UpdatePreview();
    }
}

void CToolMill::FormTyped(UINT id, const std::wstring& typed)
{
    CTxFormDialog::FormTyped(id, typed);
    if (m_hole.Typed(id))
        return;
    // the preview follows the dimensions as they are typed
    if (m_pParamDlg && m_pParamDlg->IsValueField(id)) {
        // Dependent values come first, so the preview and the lengths are built from a complete
        // set of dimensions.
        m_pParamDlg->UpdateDependent();
        UpdatePreview();
        UpdateLengths();
    }
}

void CToolMill::OnPreviewPaint(UINT id, PlatDrawSurface& surface) { m_preview.Paint(id, surface); }

void CToolMill::FormSurface(UINT id, PlatDrawSurface* surface)
{
    CTxFormDialog::FormSurface(id, surface);
    // Draws again when the preview reports a change of its surface; other surfaces cause no redraw
    // here.
    if (m_preview.SurfaceChanged(id, surface))
        UpdatePreview();
}
