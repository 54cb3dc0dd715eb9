// The turning insert editor as a form; the kind and shape tables decide which fields show.
#include "tooldlg/tool_bite_dlg.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <span>

#include "foundation/shell_status.h"
#include "gui_engine.h"
#include "gui_tools.h"
#include "gui_tools_views.h"
#include "gui_work.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "foundation/tool_kinds.h"
#include "toolparts/tool_params_dlg.h"
#include "tooldlg/tool_setting_dlg.h"

namespace {

using B = CToolBite;
constexpr UINT kTextTitle = 532, kTextReportPage = 20005, kTextCutPage = 20006, kTextNumber = 20199, kTextName = 20149, kTextKind = 20081, kTextShape = 20127,
               kTextHand = 20128, kTextNose = 20205, kTextCutColour = 20202, kTextSave = 20208, kTextClose = 20209,
               kTextContinuous = 2310, kTextNumberRange = 40031, kTextInUse = 40002, kTextStored = 40003,
               kTextLibraryRange = 29503;
constexpr UINT kKindLabel = 1010, kTextFit = 20204, kTextPresets = 558, kTextLoadPage = 20260, kTextOptimisation = 20061;
constexpr UINT kTextNumberIsText = 2238, kTextOrientation = 20791, kTextYDirection = 20792, kTextMillTurnAngle = 20703,
               kTextAngleRange = 20793, kTextWithAttachment = 20794, kTextUseSetPos = 20073, kTextSetPosX = 20705,
               kTextSetPosZ = 20704;

#include "tooldlg/tool_bite_dlg.txres.inc"

using K = TxFormKind;
// Rows 0 to 8 of the form's grid hold the fixed fields, so the dimension slots begin at row 9. The
// slots take seven rows, which puts the tab control at row 16 and the closing buttons at rows 22
// and 23. A new fixed row above means moving this number.
constexpr int kFirstSlotRow = 9;
// Builds the form's item list once at start-up. Each entry gives control id, kind, text id, row
// and column, then optionally the rows and columns it spans: the preview at 0, 4, 7, 3 starts in
// row 0, column 4 and covers seven rows and three columns.
std::vector<TxFormItem> buildItems()
{
    std::vector<TxFormItem> items = {
        {B::kNumber, K::Edit, kTextNumber, 0, 0},
        {B::kNumberIsText, K::CheckBox, kTextNumberIsText, 0, 2, 1, 2},
        {B::kName, K::Edit, kTextName, 1, 0, 1, 3},
        {kKindLabel, K::Label, kTextKind, 2, 0},
        {B::kKindName, K::Label, 0, 2, 1, 1, 3},
        {B::kShape, K::ComboDropList, kTextShape, 3, 0},
        {B::kHand, K::ComboDropList, kTextHand, 3, 2},
        {B::kNose, K::ComboDropList, kTextNose, 4, 0},
        {B::kCutColour, K::Spin, kTextCutColour, 4, 2},
        {B::kOrientation, K::ComboDropList, kTextOrientation, 5, 0},
        {B::kYDirection, K::ComboDropList, kTextYDirection, 5, 2},
        {B::kWithAttachment, K::CheckBox, kTextWithAttachment, 6, 0, 1, 2},
        {B::kAttachment, K::BrowseEdit, 0, 6, 2, 1, 2},
        {B::kUseSetPos, K::CheckBox, kTextUseSetPos, 7, 0, 1, 2},
        {B::kMillTurnLabel, K::Label, kTextMillTurnAngle, 7, 2},
        {B::kMillTurnAngle, K::Edit, 0, 7, 3},
        {B::kSetPosXLabel, K::Label, 0, 8, 0},
        {B::kSetPosX, K::Edit, 0, 8, 1},
        {B::kSetPosZLabel, K::Label, 0, 8, 2},
        {B::kSetPosZ, K::Edit, 0, 8, 3},
        // the preview beside the fields; the outline of the user-defined kinds below it
        {B::kPreview, K::Preview, 0, 0, 4, 7, 3},
        {TxProfileTable::kList, K::List, 0, 7, 4, 4, 3},
        {TxProfileTable::kDxf, K::PushButton, TxProfileTable::kTextDxf, 11, 4, 1, 2},
        {B::kFit, K::PushButton, kTextFit, 11, 6},
    };
    // the shape's three values and the kind's first three in the first column, the
    // kind's other seven beside them
    for (int slot = 0; slot < B::kValues; ++slot) {
        // With three shape values the split falls at slot 6. Slot 5 lands in row 14 of the first
        // column pair, slot 6 starts the second pair at row 9, and slot 12 ends it at row 15, just
        // above the tabs.
        const bool second = slot >= 2 * B::kShapeValues;
        const int row = kFirstSlotRow + (second ? slot - 2 * B::kShapeValues : slot);
        const UINT offset = static_cast<UINT>(slot);
        // Label and edit ids run in step with the slot number. LayOutSlots and the number exchange
        // find a slot's controls by adding the slot to the first id, so both id ranges must stay
        // without gaps.
        items.push_back({B::kFirstLabel + offset, K::Label, 0, row, second ? 2 : 0});
        items.push_back({B::kFirstValue + offset, K::Edit, 0, row, second ? 3 : 1});
    }
    // the report, the cutting conditions and, where they are offered, the cutting-load
    // pages, on the pages of the tab control below the values
    constexpr int kPageRow = kFirstSlotRow + 7, kPageRows = 6;
    // The tab control and its four pages share the same area: every page puts its items one row
    // below the tab strip, and the page constants passed here are the tab indexes that
    // OnInitDialog fills in the same order.
    items.push_back({B::kPages, K::Tab, 0, kPageRow, 0, kPageRows, 6});
    CToolReport::AddItems(items, B::kReportPage, kPageRow + 1);
    CToolCut::AddItems(items, B::kCutPage, kPageRow + 1);
    CToolLoad::AddItems(items, B::kLoadPage, kPageRow + 1);
    CToolLoadOpt::AddItems(items, B::kLoadOptPage, kPageRow + 1);
    const int last = kPageRow + kPageRows;
    items.push_back({B::kContinuous, K::CheckBox, kTextContinuous, last, 0, 1, 2});
    items.push_back({B::kPresets, K::PushButton, kTextPresets, last, 3});
    items.push_back({B::kAlsoLibrary, K::PushButton, B::kAlsoLibrary, last + 1, 0, 1, 2});
    items.push_back({B::kSave, K::PushButton, kTextSave, last + 1, 2});
    items.push_back({B::kClose, K::PushButton, kTextClose, last + 1, 3});
    items.push_back({B::kSaveAsNew, K::PushButton, B::kSaveAsNew, last + 1, 4, 1, 2});
    return items;
}
// The list has to be built before the form table below that takes it. Objects of one source file
// are initialised in the order they are written, so these two definitions must not change places.
const std::vector<TxFormItem> kItems = buildItems();
const TxFormTables g_tables{{}, {{B::IDD, kTextTitle, kItems}}};

// The highest list number has eight digits, the same as kNumberChars lets the user type, so the
// two limits belong together. Library entries have their own, much smaller range of 1 to 9999.
constexpr long kHighestToolNumber = 99999999, kToolList = 3, kToolLibrary = 1, kHighestLibraryNumber = 9999;
// the start-up switch that, in the editions with the load analysis, offers its pages
constexpr long kLoadPagesField = 41;
// Either bit is enough to qualify. The edition alone does not show the pages, since OnInitDialog
// also wants the start-up switch read in the constructor.
constexpr DWORD kEditionsWithLoadPages = 0x10 | 0x20;
constexpr int kCutColours = 120, kNosePositions = 10;
// the longest number, and the longest text number shown
constexpr int kNumberChars = 8, kTextNumberChars = 15;
// the shell's edition bit without turning attachments
constexpr DWORD kEditionWithoutAttachments = 0x1;
constexpr double kFullTurn = 360;
// the drawing's elements an insert's outline may take: one more without radii
constexpr long kDxfPoints = 45, kDxfPointsOnly = 46;

// The hand's bit in a slot's hand mask.
int handBit(int32_t hand) { return hand >= 0 && hand <= kHandNone ? 1 << hand : 0; }

} // namespace

// The parent is also kept as the window that is told about each stored insert. It may be null, as
// the saving code tests it before sending. The insert's own data arrives later through SetParams
// or LoadListTool, which must run before the dialog is shown.
CToolBite::CToolBite(long channel, bool numberEditable, CWnd* parent, const TxToolServices& services)
    : TxDynamic(IDD, parent), m_pNotifyWnd(parent), m_services(services), m_nChannel(channel),
      m_bNumberEditable(numberEditable), m_preview(*this, kPreview, kPreviewKind, services, kPreviewPlane)
{
    m_bLoadPages = guiGetParamFieldU(kLoadPagesField) != 0;
    m_aPoints.MarkOneRow();
    m_aPoints.ShowZFirst();
    m_aPoints.Mark(1);
}

const TxMessageMap* CToolBite::GetThisMessageMap()
{
    // The handler receives only the two message parameters, so each message gets its own instance
    // of the template, which carries the message id as a constant.
    return msgmap::Chain<CToolBite, CTxFormDialog>({
        msgmap::OnMessage<&CToolBite::OnPointsMessage<UM_LIST_CELLINFO>>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CToolBite::OnPointsMessage<UM_LIST_CLICK>>(UM_LIST_CLICK),
        msgmap::OnMessage<&CToolBite::OnPointsMessage<UM_LIST_BEGINEDIT>>(UM_LIST_BEGINEDIT),
        msgmap::OnMessage<&CToolBite::OnPointsMessage<UM_LIST_ENDEDIT>>(UM_LIST_ENDEDIT),
        msgmap::OnMessage<&CToolBite::OnPointsMessage<UM_LIST_RCLICK>>(UM_LIST_RCLICK),
    });
}

template <UINT Message> LRESULT CToolBite::OnPointsMessage(WPARAM list, LPARAM lParam)
{
    // The list pointer comes in the first message parameter. Messages from another list, or while
    // the insert is not of a user-defined kind, are answered with 0 and leave the points alone.
    if (!IsUserKind() || reinterpret_cast<CTxListCtrlEx*>(list) != &List(TxProfileTable::kList))
        return 0;
    bool changed = false;
    // An unset busy callback counts as not busy. The test before the call is needed because
    // calling an empty function object would throw.
    const LRESULT answer = m_aPoints.OnListMessage(Message, lParam, m_services.busy && m_services.busy(), changed);
    if (changed)
        UpdatePreview();
    return answer;
}

// Gives the outline in the engine's flat form, or null for kinds that have no drawn outline. The
// pointer leads into m_triples and the next call refills that buffer, so use it at once and do not
// keep it.
double* CToolBite::Points()
{
    if (!IsUserKind())
        return nullptr;
    // Each row takes three numbers in the order x, z, r, so row 2 sits at indexes 6, 7 and 8.
    // Every row is written, used or not, because the engine gets the whole table.
    m_triples.assign(3 * kPointRows, 0.0);
    for (size_t i = 0; i < kPointRows; ++i) {
        const TxProfilePoint& p = m_aPoints.m_rows[i];
        m_triples[3 * i] = p.x, m_triples[3 * i + 1] = p.z, m_triples[3 * i + 2] = p.r;
    }
    return m_triples.data();
}

// Takes an insert's block apart into the members the form edits. The block itself stays in m_kept,
// and EntryBlock starts from it, so fields the form does not show come back unchanged. Null points
// leave the point table as it is.
void CToolBite::SetParams(const tagGUIPackParams& block, const double* points)
{
    const GuiToolEntry tool{block};
    m_kept = block;
    m_nToolNo = tool.number();
    // The number -2 marks an insert that is identified by text. The text itself is then held in
    // the block's name field, and m_strToolNoText keeps it so that Save can tell whether the user
    // changed it.
    m_bToolNoText = m_nToolNo == -2;
    m_strToolNoText = m_bToolNoText ? TxToolShownTextNumber(tool.name()) : std::wstring();
    m_nAngle = static_cast<int>(tool.settingAngle());
    m_bHasAttachment = tool.attachment() > 0;
    // The attachment is stored one higher than its number, leaving 0 for none: a stored 5 means
    // attachment 4. PutPlacement adds the one again.
    m_nAttachmentNo = m_bHasAttachment ? tool.attachment() - 1 : 0;
    m_bUseToolSetPos = tool.cutterXyzOn() != 0;
    m_posToolSet = {tool.cutterXyz(0), tool.cutterXyz(1), tool.cutterXyz(2)};
    m_bMillTurn = guiGetMcLatheOnOff() != 0;
    m_dMillTurnAngle = m_bMillTurn ? tool.initialOrientation() : 0;
    m_nKind = tool.kind();
    m_nUdef = tool.userProfile();
    // the points-only kind is stored as the user kind with its flag
    if (m_nKind == kUserKind && m_nUdef == 1)
        m_nKind = kUserPointsKind;
    else if (m_nKind == kUserPointsKind)
        m_nUdef = 1;
    if (points) {
        m_aPoints.FromEngine(points);
        m_aPoints.Mark(tool.markedPoint() >= 0 && tool.markedPoint() < static_cast<int>(kPointRows) ? tool.markedPoint() : 0);
    }
    m_strName = tool.comment();
    m_nCutColor = tool.cutColour();
    // The block holds the nose as a code independent of the view, while the form shows its
    // position in the channel's tool-setting coordinates. EntryBlock applies the inverse call, so
    // the two must be changed together.
    m_nNosePos = static_cast<int>(guiGetToolSettingCoordNose(m_nChannel, tool.insertCode()));
    m_nShape = tool.insertLetter();
    m_nHand = tool.insertHand();
    // m_dValues holds the shape's values first and the kind's dimensions behind them. Slot
    // numbers, control ids and EntryBlock all rely on that order.
    for (int j = 0; j < kShapeValues; ++j)
        m_dValues[static_cast<size_t>(j)] = tool.insertExtra(j);
    for (int i = 0; i < kParams; ++i)
        m_dValues[static_cast<size_t>(kShapeValues + i)] = tool.dimension(i);
}

// Reads an insert of the channel's list in two steps, as the dimensions can only be read once kind
// and shape are known. It returns false before touching the insert's members when the entry cannot
// be selected or its fields cannot be read.
bool CToolBite::LoadListTool(long number, const wchar_t* textNumber)
{
    if (guiSetNextToolItem(m_nChannel, kToolList, number, textNumber) != 0)
        return false;
    tagGUIPackParams block{};
    GuiToolEntry tool{block};
    if (guiGetCurToollistData(kEntryFields, &block, nullptr, nullptr, nullptr) != 0)
        return false;
    // read apart: the report is never stored back
    constexpr uint32_t kReportFields = 0x20;
    // Cleared first so that the usage of a previously loaded insert does not remain if the read,
    // whose result is not checked, brings nothing.
    m_usage = {};
    guiGetCurToollistData(kReportFields, &m_usage, nullptr, nullptr, nullptr);
    // the dimensions are read by the kind and the shape just read
    tool.dimensionKind() = tool.kind();
    tool.extraLetter() = tool.insertLetter();
    std::vector<double> points(3 * kPointRows, 0.0);
    guiGetCurToollistData(kDimensions | kShapeDimensions, &block, points.data(), nullptr, nullptr);
    const bool user = tool.kind() == kUserKind || tool.kind() == kUserPointsKind;
    SetParams(block, user ? points.data() : nullptr);
    return true;
}

// Decides whether a dimension slot applies. The first slots ask the shape table, the others the
// kind table, where the hand counts too: a mask of 6 has bits 1 and 2 set, so the slot shows for
// hands 1 and 2 but not for hand 0. An unknown shape or kind shows nothing.
bool CToolBite::SlotShown(int slot) const
{
    if (slot < kShapeValues) {
        const TxInsertShape* shape = TxFindInsertShape(m_nShape);
        return shape && shape->parameter[slot] != 0;
    }
    const TxInsertKind* kind = TxFindInsertKind(m_nKind);
    const TxInsertSlot* s = kind ? &kind->slots[slot - kShapeValues] : nullptr;
    return s && s->parameter != 0 && (s->handMask & handBit(m_nHand)) != 0;
}

// Sets visibility and label of all slots from the current kind, shape and hand. It does not follow
// those members by itself, so whoever changes the shape or hand has to call it again.
void CToolBite::LayOutSlots()
{
    const TxInsertKind* kind = TxFindInsertKind(m_nKind);
    const TxInsertShape* shape = TxFindInsertShape(m_nShape);
    for (int slot = 0; slot < kValues; ++slot) {
        const int parameter = slot < kShapeValues ? (shape ? shape->parameter[slot] : 0)
                                                  : (kind ? kind->slots[slot - kShapeValues].parameter : 0);
        const bool shown = SlotShown(slot);
        const UINT offset = static_cast<UINT>(slot);
        Control(kFirstLabel + offset).visible = Control(kFirstValue + offset).visible = shown;
        Control(kFirstLabel + offset).text = shown ? TxToolParameterName(parameter) : std::wstring();
    }
}

void CToolBite::FillOrientation()
{
    struct Direction {
        int angle;
        const wchar_t* name;
    };
    // the names follow the channel's tool-setting coordinates: turned by 90 degrees about
    // Y, an insert along Z points along their X
    static constexpr Direction kAlongZ[] = {{0, L"+Z"}, {180, L"-Z"}, {90, L"+X"}, {270, L"-X"}};
    static constexpr Direction kTurned[] = {{0, L"+X"}, {180, L"-X"}, {90, L"-Z"}, {270, L"+Z"}};
    // The rotation is a computed floating-point value, so it is compared with 90 within a small
    // tolerance. Any other rotation uses the unturned names.
    const bool turned = std::fabs(guiGetToolSettingCoordRotY(m_nChannel) - 90) < 1e-10;
    // a library entry of a user-defined kind is kept as drawn
    if (m_bLibMode && IsUserKind())
        m_nAngle = 0;
    // The sign of the stored angle carries the Y direction and its size the orientation. For
    // example, -90 selects the entry for 90 together with -Y, and -360 selects the entry for 0
    // together with -Y.
    m_bMinusY = m_nAngle < 0;
    const int shown = std::abs(m_nAngle) == static_cast<int>(kFullTurn) ? 0 : std::abs(m_nAngle);
    std::vector<std::wstring> names;
    m_angles.clear();
    // Stays -1 when the angle is none of the four directions. Nothing is then selected, and
    // StoredAngle falls back on m_nAngle: an insert stored at 45 keeps its 45 until the user picks
    // a direction.
    m_nAngleIndex = -1;
    for (const Direction& d : turned ? std::span(kTurned) : std::span(kAlongZ)) {
        if (d.angle == shown)
            m_nAngleIndex = static_cast<int>(m_angles.size());
        m_angles.push_back(d.angle);
        names.emplace_back(d.name);
    }
    SetItems(kOrientation, std::move(names));
    SetItems(kYDirection, {L"+Y", L"-Y"});
    m_nYIndex = m_bMinusY ? 1 : 0;
}

// The reverse of FillOrientation: puts the two selections back into one signed angle. 90 with -Y
// gives -90, 0 with -Y gives -360, and with +Y the angle is returned as it is.
int CToolBite::StoredAngle() const
{
    const int angle = m_nAngleIndex >= 0 && m_nAngleIndex < static_cast<int>(m_angles.size())
                          ? m_angles[static_cast<size_t>(m_nAngleIndex)]
                          : std::abs(m_nAngle) % static_cast<int>(kFullTurn);
    // pointing to -Y the angle is stored negated, 0 as -360
    if (m_nYIndex == 1)
        return angle == 0 ? -static_cast<int>(kFullTurn) : -angle;
    return angle;
}

BOOL CToolBite::OnInitDialog()
{
    m_strNumber = m_bToolNoText ? m_strToolNoText : std::to_wstring(m_nToolNo);
    Control(kNumber).maxChars = m_bToolNoText ? kTextNumberChars : kNumberChars;
    std::wstring kindName;
    GetToolKindName(m_nKind, kindName);
    Control(kKindName).text = kindName;
    const TxInsertKind* kind = TxFindInsertKind(m_nKind);
    std::vector<std::wstring> handNames, shapeItems, handItems;
    GetToolHandNames(handNames);
    m_shapes.clear();
    m_hands.clear();
    // The kind's table ends at its first zero or after seven shapes. m_shapes grows in step with
    // the combo's items, so a selected index leads straight to the shape's code; m_hands does the
    // same for the hands below.
    for (int i = 0; kind && i < 7 && kind->shapes[i]; ++i) {
        const TxInsertShape* shape = TxFindInsertShape(kind->shapes[i]);
        m_shapes.push_back(kind->shapes[i]);
        shapeItems.push_back(shape && shape->nameId ? TxLoadString(shape->nameId) : std::wstring());
    }
    // A negative entry or kHandNone ends the list of hands. This check also keeps the value usable
    // as an index into the names.
    for (int i = 0; kind && i < 4 && kind->hands[i] >= 0 && kind->hands[i] < kHandNone; ++i) {
        m_hands.push_back(kind->hands[i]);
        handItems.push_back(handNames[static_cast<size_t>(kind->hands[i])]);
    }
    SetItems(kShape, shapeItems);
    SetItems(kHand, handItems);
    Control(kShape).enabled = !m_shapes.empty();
    Control(kHand).enabled = !m_hands.empty();
    // An insert whose shape or hand is not among those its kind allows shows no selection.
    // m_nShape and m_nHand still hold the loaded values and are what gets saved until the user
    // chooses another.
    m_nShapeIndex = m_nHandIndex = -1;
    for (size_t i = 0; i < m_shapes.size(); ++i)
        if (m_shapes[i] == m_nShape)
            m_nShapeIndex = static_cast<int>(i);
    for (size_t i = 0; i < m_hands.size(); ++i)
        if (m_hands[i] == m_nHand)
            m_nHandIndex = static_cast<int>(i);
    std::vector<std::wstring> noses;
    for (int i = 0; i < kNosePositions; ++i)
        noses.push_back(std::to_wstring(i));
    SetItems(kNose, noses);
    Control(kNose).enabled = !IsUserKind();
    FillOrientation();
    // For these kinds the mill-turn angle is hidden along with the Y direction, even when the
    // machine has mill-turn switched on.
    const bool noYDirection = m_nKind == 80008 || m_nKind == 80009 || m_nKind == kUserPointsKind;
    Control(kYDirection).visible = !noYDirection;
    Control(kMillTurnLabel).visible = Control(kMillTurnAngle).visible = !noYDirection && m_bMillTurn;
    m_strMillTurnAngle = TxToolNumberText(m_dMillTurnAngle);
    // the position is shown, and typed, in the channel's tool-setting coordinates
    Control(kSetPosXLabel).text = m_bMillTurn ? TxLoadString(kTextSetPosX) : L"X";
    Control(kSetPosZLabel).text = m_bMillTurn ? TxLoadString(kTextSetPosZ) : L"Z";
    // From here on m_posToolSet is in the channel's coordinates and no longer in those of the
    // block. PutPlacement turns it back with the inverse call, so a second conversion here would
    // shift the stored position.
    m_posToolSet = guiGetToolSettingCoordPos(m_nChannel, m_posToolSet);
    m_strSetPosX = TxToolNumberText(m_posToolSet.x);
    m_strSetPosZ = TxToolNumberText(m_posToolSet.z);
    m_attachmentEdit.m_nChannel = m_nChannel;
    if (m_services.edition() & kEditionWithoutAttachments) {
        Control(kWithAttachment).enabled = false;
        m_bHasAttachment = false;
    }
    m_strAttachment = m_bHasAttachment ? std::to_wstring(m_nAttachmentNo) : std::wstring();
    SetRange(kCutColour, 0, kCutColours - 1);
    Control(kContinuous).checked = m_services.continuousInput();
    LayOutSlots();
    Control(TxProfileTable::kList).visible = Control(TxProfileTable::kDxf).visible = IsUserKind();
    if (IsUserKind()) {
        m_aPoints.FixFirstRow(m_nKind == kUserPointsKind);
        m_aPoints.Bind(*this, m_nKind == kUserKind);
    }
    std::vector<std::wstring> tabs = {TxLoadString(kTextReportPage), TxLoadString(kTextCutPage)};
    // The combined condition is remembered because EntryBlock asks for it as well: the load pages
    // are read only if they were bound here, otherwise their values stay as m_kept has them.
    m_bLoadPagesShown = m_bLoadPages && (m_services.edition() & kEditionsWithLoadPages) != 0;
    if (m_bLoadPagesShown) {
        tabs.push_back(TxLoadString(kTextLoadPage));
        tabs.push_back(TxLoadString(kTextLoadPage) + L" (" + TxLoadString(kTextOptimisation) + L")");
        m_load.Bind(*this);
        m_load.SetParams(m_kept);
        m_loadOpt.Bind(*this);
        m_loadOpt.SetParams(m_kept);
    }
    SetItems(kPages, std::move(tabs));
    Control(kPages).selection = kReportPage;
    // a library entry has no report: the pages are not shown
    if (!m_bLibMode) {
        m_report.Bind(*this);
        m_report.SetValues(m_usage);
    }
    // Bound for library entries too, although their pages are hidden, because EntryBlock reads the
    // cutting page in every case.
    m_cut.Bind(*this);
    m_cut.SetParams(m_kept);
    m_cut.ShowForInsert();
    // an entry of the library is not copied into the library, keeps no conditions, and is
    // saved once, then the editor closes
    Control(kSaveAsNew).visible = m_bLibMode;
    if (m_bLibMode)
        for (UINT id : {kAlsoLibrary, kPages, kPresets, kContinuous, kNumberIsText, kOrientation, kYDirection,
                        kMillTurnLabel, kMillTurnAngle, kWithAttachment, kAttachment, kUseSetPos, kSetPosXLabel,
                        kSetPosX, kSetPosZLabel, kSetPosZ})
            Control(id).visible = false;
    m_preview.Open();
    const BOOL shown = CTxFormDialog::OnInitDialog();
    // No preset field has the focus yet. FormFocused enables the button when one gets it.
    Control(kPresets).enabled = false;
    // Comes after the base class has set the form up, since UpdatePreview starts by reading the
    // controls back into the members.
    UpdatePreview();
    if (!m_bNumberEditable) {
        Control(kNumber).readOnly = true;
        Control(kContinuous).visible = Control(kAlsoLibrary).visible = Control(kNumberIsText).visible = false;
        SetWindowText((L"T" + m_strNumber).c_str());
        return FALSE;
    }
    return shown;
}

void CToolBite::DoDataExchange(TxFormExchange& dx)
{
    dx.Text(kNumber, m_strNumber);
    dx.Text(kName, m_strName);
    dx.Index(kShape, m_nShapeIndex);
    dx.Index(kHand, m_nHandIndex);
    dx.Index(kNose, m_nNosePos);
    dx.Position(kCutColour, m_nCutColor);
    dx.Check(kNumberIsText, m_bToolNoText);
    dx.Index(kOrientation, m_nAngleIndex);
    dx.Index(kYDirection, m_nYIndex);
    dx.Text(kMillTurnAngle, m_strMillTurnAngle);
    dx.Check(kWithAttachment, m_bHasAttachment);
    dx.Text(kAttachment, m_strAttachment);
    dx.Check(kUseSetPos, m_bUseToolSetPos);
    dx.Text(kSetPosX, m_strSetPosX);
    dx.Text(kSetPosZ, m_strSetPosZ);
    TxExchangeNumbers(dx, kFirstValue, m_dValues.data(), kValues);
    if (!dx.Saving())
        return;
    // A combo without a selection reports -1, which is no nose position, so 0 takes its place
    // before the value goes to the engine.
    if (m_nNosePos < 0)
        m_nNosePos = 0;
    // Derived values are renewed only when the form is read. The angle needs both indexes already
    // exchanged above, and the position's Y is set to 0 because the form has no field for it.
    m_nAngle = StoredAngle();
    m_dMillTurnAngle = TxToolNumber(m_strMillTurnAngle);
    m_posToolSet = {TxToolNumber(m_strSetPosX), 0, TxToolNumber(m_strSetPosZ)};
}

void CToolBite::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    if (id == kShape && index >= 0 && index < static_cast<int>(m_shapes.size())) {
        // Brings in what the user has typed first; without it the UpdateData(false) below would
        // put the older values back into the edits.
        UpdateData(true);
        m_nShape = m_shapes[static_cast<size_t>(index)];
        // the new shape's dimensions start from its defaults where the old ones give none
        tagGUIPackParams defaults{};
        const GuiToolEntry byDefault{defaults};
        GetBiteShapeDefaults(m_nShape, m_nKind, defaults);
        const TxInsertShape* shape = TxFindInsertShape(m_nShape);
        // Only a slot for parameter 18 that is still practically zero takes the default. A value
        // already given stays, as do the values of slots with other parameters.
        for (int j = 0; shape && j < kShapeValues; ++j)
            if (shape->parameter[j] == 18 && m_dValues[static_cast<size_t>(j)] < 1e-10)
                m_dValues[static_cast<size_t>(j)] = byDefault.insertExtra(j);
        UpdateData(false);
        LayOutSlots();
        UpdatePreview();
    } else if (id == kHand && index >= 0 && index < static_cast<int>(m_hands.size())) {
        // EntryBlock stores m_nHand, not the combo's index, so the member has to follow the
        // selection. The slots are laid out again because their hand masks may now hide or show
        // some.
        m_nHand = m_hands[static_cast<size_t>(index)];
        LayOutSlots();
        UpdatePreview();
    } else if (id == kNose || id == kOrientation || id == kYDirection) {
        UpdatePreview();
    }
}

// Carries the form's state to the engine: controls to members, members to a block, the block to
// the engine's preview data, then a redraw. Save relies on this for library entries, as the
// engine's check looks at the preview data and not at the dialog.
void CToolBite::UpdatePreview()
{
    UpdateData(true);
    constexpr uint32_t kAll = kEntryFields | kDimensions | kShapeDimensions;
    tagGUIPackParams block = EntryBlock(m_nToolNo);
    guiInitPreviewToolData();
    guiSetPreviewToolParam(kAll, &block, Points(), nullptr, nullptr);
    if (guiSetPreviewBite() == -1)
        m_services.showErrors();
    m_preview.Fit();
}

void CToolBite::FormTyped(UINT id, const std::wstring& typed)
{
    CTxFormDialog::FormTyped(id, typed);
    // the preview follows the values as they are typed
    if (id >= kFirstValue && id < kFirstValue + kValues)
        UpdatePreview();
    else if (id == kMillTurnAngle && m_bMillTurn) {
        // 0 and 360 are both accepted. Outside that range, as with -1 or 361, the user gets the
        // message and the preview keeps its last state.
        const double angle = TxToolNumber(typed);
        if (angle < 0 || angle > kFullTurn) {
            TxToolBox(kTextAngleRange, MB_ICONERROR);
            RestoreTitle();
            return;
        }
        UpdatePreview();
    }
}

void CToolBite::OnPreviewPaint(UINT id, PlatDrawSurface& surface) { m_preview.Paint(id, surface); }

void CToolBite::FormSurface(UINT id, PlatDrawSurface* surface)
{
    CTxFormDialog::FormSurface(id, surface);
    if (m_preview.SurfaceChanged(id, surface))
        UpdatePreview();
}

// Builds the block to be stored from the members, not from the controls, so UpdateData(true) must
// have run before. Starting from m_kept lets every field that is not set below travel on
// unchanged.
tagGUIPackParams CToolBite::EntryBlock(long number) const
{
    tagGUIPackParams block = m_kept;
    const GuiToolEntry tool{block};
    tool.number() = static_cast<int32_t>(number);
    if (number == -2) {
        std::wcsncpy(tool.name(), TxToolStoredTextNumber(m_strNumber).c_str(), kGuiTextChars - 1);
        // wcsncpy writes no terminator when the text fills the buffer, so the last character is
        // set to zero by hand; longer texts are cut there. The comment below is treated alike.
        tool.name()[kGuiTextChars - 1] = 0;
    }
    tool.kind() = tool.dimensionKind() = StoredKind();
    tool.markedPoint() = IsUserKind() ? m_aPoints.Marked() : tool.markedPoint();
    tool.userProfile() = m_nUdef;
    std::wcsncpy(tool.comment(), m_strName.c_str(), kGuiTextChars - 1);
    tool.comment()[kGuiTextChars - 1] = 0;
    tool.cutColour() = m_nCutColor;
    tool.insertCode() = static_cast<int32_t>(guiGetToolSettingCoordNoseInv(m_nChannel, m_nNosePos));
    // Both letters must agree: the extra one tells the engine by which shape the dimensions are
    // read, as in LoadListTool.
    tool.insertLetter() = tool.extraLetter() = m_nShape;
    tool.insertHand() = m_nHand;
    PutPlacement(block);
    for (int j = 0; j < kShapeValues; ++j)
        tool.insertExtra(j) = m_dValues[static_cast<size_t>(j)];
    for (int i = 0; i < kParams; ++i)
        tool.dimension(i) = m_dValues[static_cast<size_t>(kShapeValues + i)];
    m_cut.GetParams(block);
    // without the pages their values travel as they came
    if (m_bLoadPagesShown) {
        m_load.GetParams(block);
        m_loadOpt.GetParams(block);
    }
    return block;
}

void CToolBite::PutPlacement(tagGUIPackParams& block) const
{
    const GuiToolEntry tool{block};
    tool.settingAngle() = StoredAngle();
    // An attachment needs both the check mark and a text that is not blank. Checked with 4 stores
    // 5; unchecked, or with only blanks typed, stores 0 for none.
    const bool attached = m_bHasAttachment && m_strAttachment.find_first_not_of(L" \t") != std::wstring::npos;
    tool.attachment() = attached ? static_cast<int32_t>(TxToolInteger(m_strAttachment) + 1) : 0;
    tool.cutterXyzOn() = m_bUseToolSetPos ? 1 : 0;
    const txpos stored = guiGetToolSettingCoordPosInv(m_nChannel, {m_posToolSet.x, 0, m_posToolSet.z});
    tool.cutterXyz(0) = stored.x, tool.cutterXyz(1) = stored.y, tool.cutterXyz(2) = stored.z;
    // Without mill-turn the field is not touched, so an angle set on such a machine survives
    // editing here.
    if (m_bMillTurn)
        tool.initialOrientation() = m_dMillTurnAngle;
}

void CToolBite::RestoreTitle(const std::wstring& suffix) { SetWindowText((TxLoadString(kTextTitle) + suffix).c_str()); }

// Stores the insert as a library entry under the given id. The caller must have read the form and
// had the engine check the insert; here only the storing itself can fail. The notified window
// learns of the entry only after success.
int CToolBite::SaveToLibrary(long id)
{
    // a library entry holds the insert itself: kind, name, nose code, shape, hand, values and
    // outline
    const tagGUIPackParams entry = EntryBlock(id);
    // Begins with an empty block and copies field by field, so that placement, attachment, cut
    // colour and cutting conditions of the list's insert do not get into the library.
    tagGUIPackParams block{};
    const GuiToolEntry from{entry};
    const GuiToolEntry tool{block};
    tool.number() = from.number();
    tool.kind() = from.kind();
    tool.dimensionKind() = from.dimensionKind();
    tool.markedPoint() = from.markedPoint();
    tool.userProfile() = from.userProfile();
    tool.insertCode() = from.insertCode();
    tool.insertLetter() = from.insertLetter();
    tool.insertHand() = from.insertHand();
    tool.extraLetter() = from.extraLetter();
    std::wcsncpy(tool.comment(), from.comment(), kGuiTextChars);
    std::copy_n(&from.dimension(0), kParams, &tool.dimension(0));
    std::copy_n(&from.insertExtra(0), kShapeValues, &tool.insertExtra(0));
    // Called for its effect on m_triples. For a kind without an outline it does nothing, and the
    // resize below then supplies a table of zeros, so the library call gets a full-sized table
    // either way.
    Points();
    m_triples.resize(3 * kPointRows, 0.0);
    if (guiAddToolLibList(kToolLibrary, id, &block, m_triples.data(), static_cast<long>(m_triples.size())) != 0) {
        m_services.showErrors();
        return static_cast<int>(kShellFailed);
    }
    RestoreTitle(L" / " + TxLoadString(kTextStored));
    if (m_pNotifyWnd)
        TxTellItemStored(m_pNotifyWnd, id, kViewInsert);
    return 0;
}

// Saves to one of two places and returns 0 on success. A positive libraryId goes to the library;
// otherwise library mode checks the typed entry number and calls this method again with it, and
// list mode checks the number, has the engine check the insert and stores it in the channel's
// list.
int CToolBite::Save(long libraryId)
{
    RestoreTitle();
    UpdateData(true);
    if (libraryId > 0) {
        UpdatePreview();
        if (guiCheckBiteParams() < 0) {
            m_services.showErrors();
            return static_cast<int>(kShellFailed);
        }
        return SaveToLibrary(libraryId);
    }
    if (m_bLibMode) {
        const long number = TxToolInteger(m_strNumber);
        tagGUIPackParams existing{};
        if (number < 1 || number > kHighestLibraryNumber) {
            TxToolBox(kTextLibraryRange, MB_ICONERROR);
            return static_cast<int>(kShellFailed);
        }
        // The question comes only if the number was changed and that entry already exists. Saving
        // entry 12 again as 12 overwrites it without asking; typing 15 asks if 15 is taken, and
        // any answer but yes ends the save as failed.
        if (number != m_nToolNo && guiGetToolLibList(kToolLibrary, number, &existing, nullptr) == 0 &&
            TxToolBox(kTextInUse, MB_YESNO | MB_ICONQUESTION, std::to_wstring(number)) != IDYES)
            return static_cast<int>(kShellFailed);
        const int stored = Save(number);
        if (stored == 0)
            m_nToolNo = number;
        return stored;
    }
    std::wstring textNumber;
    long number = 0;
    if (!TypedNumber(number, textNumber)) {
        TxToolBox(kTextNumberRange, MB_ICONERROR);
        return static_cast<int>(kShellFailed);
    }
    const wchar_t* named = m_bToolNoText ? textNumber.c_str() : nullptr;
    const std::wstring shownNumber = m_bToolNoText ? textNumber : std::to_wstring(number);
    // All text numbers share the value -2, so for them a change shows only in the text, which is
    // compared with the one last loaded or stored.
    const bool renumbered = number != m_nToolNo || (m_bToolNoText && m_strNumber != m_strToolNoText);
    if (renumbered && guiExistToollist(m_nChannel, kToolList, number, named) == -1 &&
        TxToolBox(kTextInUse, MB_YESNO | MB_ICONQUESTION, shownNumber) != IDYES)
        return static_cast<int>(kShellFailed);
    constexpr uint32_t kAll = kEntryFields | kDimensions | kShapeDimensions;
    tagGUIPackParams block = EntryBlock(number);
    // the engine checks the insert as the preview holds it
    guiInitPreviewToolData();
    guiSetPreviewToolParam(kAll, &block, Points(), nullptr, nullptr);
    // The check stands first so that a refused insert is not added: the second call runs only if
    // the first did not report a negative result.
    if (guiCheckBiteParams() < 0 || guiAddToollist(m_nChannel, kToolList, number, named) != 0) {
        m_services.showErrors();
        return static_cast<int>(kShellFailed);
    }
    // The entry must have been added before its data is set, since these calls name no tool number
    // but write to the current entry. The call after it passes no fields, only the channel.
    guiSetCurToollistData(kAll, &block, Points(), nullptr, nullptr);
    tagGUIPackParams commit{};
    const GuiToolEntry c{commit};
    c.channel() = static_cast<int32_t>(m_nChannel);
    guiSetCurToollistData(0, &commit, nullptr, nullptr, nullptr);
    // The stored number and block become the new starting point, so another save under the same
    // number does not ask about overwriting and later edits build on what was stored.
    m_nToolNo = number;
    m_strToolNoText = m_bToolNoText ? m_strNumber : std::wstring();
    m_kept = block;

    RestoreTitle(L" / " + shownNumber + TxLoadString(kTextStored));
    if (m_pNotifyWnd)
        TxTellItemStored(m_pNotifyWnd, number, kViewInsert);
    m_services.toolsChanged();
    guiSetMinToolDia();
    // An insert numbered by text gets no station, because the station takes the tool's number as
    // its own: insert 7 goes to station 7.
    if (number == -2)
        return 0;
    tagGUIPackParams station{};
    const GuiNewStation s{station};
    s.station() = s.tool() = static_cast<int32_t>(number);
    guiAddStation(m_nChannel, &station);
    return 0;
}

// Reads the typed number without showing a message, which is left to Save. A text number gives -2
// plus its stored text and fails only when empty; a plain number must lie between 1 and 99999999,
// so 0 is refused.
bool CToolBite::TypedNumber(long& number, std::wstring& textNumber) const
{
    if (m_bToolNoText) {
        number = -2;
        textNumber = TxToolStoredTextNumber(m_strNumber);
        return !m_strNumber.empty();
    }
    number = TxToolInteger(m_strNumber);
    return number >= 1 && number <= kHighestToolNumber;
}

void CToolBite::OnButton(UINT id)
{
    if (id == kClose)
        EndDialog(IDOK);
    else if (id == kPresets) {
        // A negative parameter means that no preset field has had the focus yet. After an edit the
        // parameter's flags are cleared on all three pages, as the same parameter may have a field
        // on more than one.
        if (m_nFocusParam >= 0 && TxEditPresets(m_nFocusParam, this, m_services))
            for (std::span<TxPresetField> page : {m_cut.Presets(), m_load.Presets(), m_loadOpt.Presets()})
                TxClearPresetFlags(page, m_nFocusParam);
    }
    else if (id == kFit)
        UpdatePreview();
    else if (id == kAlsoLibrary)
        StoreInLibrary();
    else if (id == kSaveAsNew) {
        const long entry = guiGetToolLibListEmptyID(kToolLibrary);
        if (entry < 0) {
            m_services.showErrors();
            return;
        }
        // The free entry number goes into the control and not into m_strNumber, because Save
        // begins by reading the form and would overwrite the member.
        Control(kNumber).text = std::to_wstring(entry);
        Save();
    }
    else if (id == TxProfileTable::kDxf && IsUserKind() &&
             m_aPoints.ImportChosenDxf(m_services, this, StoredKind(), m_nKind == kUserPointsKind ? kDxfPointsOnly : kDxfPoints))
        UpdatePreview();
    else if (id == kSave && Save() == 0 && (!m_services.continuousInput() || !m_bNumberEditable))
        EndDialog(IDOK);
}

void CToolBite::OnBrowse(UINT id)
{
    if (id == kAttachment && m_attachmentEdit.OnBrowse(*this))
        UpdatePreview();
    else if (id != kAttachment)
        CTxFormDialog::OnBrowse(id);
}

// Copies the insert into the first entry number the engine offers as free. The number typed in the
// form plays no part, and no question about overwriting is needed.
void CToolBite::StoreInLibrary()
{
    const long id = guiGetToolLibListEmptyID(1);
    if (id < 0) {
        m_services.showErrors();
        return;
    }
    Save(id);
    // the tool setting dialog asks to save its library before it closes
    if (auto* owner = dynamic_cast<CToolSetting*>(m_pNotifyWnd))
        owner->m_wLibModified[0] = true;
}

// A failed save keeps the dialog open so that the input can be corrected. A list insert also stays
// open after success while continuous input is on, ready for the next one.
void CToolBite::OnOK()
{
    if (Save() == 0 && (m_bLibMode || !m_services.continuousInput()))
        EndDialog(IDOK);
}

void CToolBite::FormDroppedDown(UINT id)
{
    CTxFormDialog::FormDroppedDown(id);
    for (std::span<TxPresetField> page : {m_cut.Presets(), m_load.Presets(), m_loadOpt.Presets()})
        TxPresetDroppedDown(*this, page, id);
}

void CToolBite::FormFocused(UINT id)
{
    CTxFormDialog::FormFocused(id);
    // The focused control is looked up on every page that has preset fields. The parameter found
    // is remembered for the preset button, since pressing that button takes the focus away from
    // the field.
    for (std::span<TxPresetField> page : {m_cut.Presets(), m_load.Presets(), m_loadOpt.Presets()})
        if (const TxPresetField* field = TxFindPresetField(page, id)) {
            Control(kPresets).enabled = true;
            m_nFocusParam = field->parameter;
        }
}

void CToolBite::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    // the preset button stays for the field last focused only until another click
    if (id != kPresets)
        Control(kPresets).enabled = false;
    // The continuous setting is passed to the services at once, not on saving, and OnInitDialog
    // reads it from there the next time. A click that belongs to none of these controls is offered
    // to the optimisation page.
    if (id == kContinuous)
        m_services.setContinuousInput(Control(kContinuous).checked);
    else if (id == kNumberIsText)
        Control(kNumber).maxChars = Control(kNumberIsText).checked ? kTextNumberChars : kNumberChars;
    else if (id == kWithAttachment || id == kUseSetPos)
        UpdatePreview();
    else
        m_loadOpt.Clicked(id);
}
