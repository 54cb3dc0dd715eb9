// The stock edit's form: the choice of work, a tab control whose pages collect the parameters
// of one edit kind each, the preview of the edited stock and the list of its position and
// size, with Apply and Reset below.
#include "setupcmds/work_edit_dlg.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>

#include "gui_batch.h"
#include "gui_files.h"
#include "gui_files_views.h"
#include "gui_view.h"
#include "gui_view_colours.h"
#include "gui_work.h"
#include "gui_work_views.h"
#include "list_ctrl_ex.h"
#include "modal_host.h"
#include "string_table.h"
#include "workdlg/work_erase_dlg.h"

namespace {

using D = CWorkEdit;
using A = CWorkEditAncP;
using Z = CWorkEditZRot;
using R = CWorkEditReverse;
using T = CWorkEditRot;
using C = CWorkEditColor;

// Coordinates smaller than this in magnitude count as zero when isPoint decides whether a marker
// is worth showing.
constexpr double kNoPoint = 1e-10;
// These index m_propGroups, which holds three entries, so a further group needs a larger array and
// another -1 in BuildProperties.
constexpr int kGroupPosition = 0, kGroupSize = 1, kGroupGrid = 2;
// The longest tab set has four pages, at positions 0 to 3, so 9 cannot match a selected tab.
constexpr int kHiddenPage = 9; // the page of a kind that has no tab: never chosen
constexpr int kTileColours = 1;

// kTextSaveStock is also handed to AfxMessageBox as the help id of the question about pending
// edits.
constexpr UINT kTextClose = 20209, kTextSaveStock = 40013, kTextSize = 20150;
// Texts of the stock edit (its own range).
constexpr UINT kTextApply = 31100, kTextReset = 31101, kTextSaveClose = 31102, kTextTabAnchor = 31104,
               kTextTabZRot = 31105, kTextTabReverse = 31106, kTextTabRotation = 31107, kTextTabColour = 31108,
               kTextOverX = 31109, kTextOverY = 31110, kTextPosTile = 31111, kTextPosBox = 31112,
               kTextPosBar = 31113, kTextWidth = 31114, kTextDepth = 31115, kTextHeight = 31116,
               kTextLength = 31117, kTextDiameter = 31118, kTextGrid = 31120, kTextMemory = 31121,
               kTextMemoryNote = 31122, kTextGridKind = 31123, kTextGrid3 = 31124, kTextGrid5 = 31125,
               kTextPointMenu = 31126, kTextTopCentre = 31127, kTextBottomCentre = 31128,
               kTextAnchorX = 31131, kTextAnchorY = 31132,
               kTextAnchorZ = 31133, kTextAngleX = 31134, kTextAngleY = 31135, kTextAngleZ = 31136,
               kTextCentreX = 31137, kTextCentreY = 31138, kTextCentreZ = 31139, kTextTurnBy = 31140,
               kTextTurnNote = 31141, kTextOverBy = 31142, kTextOverNote = 31143, kTextColour = 31144,
               kTextProperty = 31145, kTextValue = 31146;

#include "setupcmds/work_edit_dlg.txres.inc"

// Indexed by the value of Kind, not by tab position: the entries must stay in the order of the
// enum, 0 for the anchor to 4 for the colour.
constexpr UINT kTabTexts[] = {kTextTabAnchor, kTextTabZRot, kTextTabReverse, kTextTabRotation, kTextTabColour};
constexpr int kNameColumnWidth = 200, kValueColumnWidth = 110;

std::wstring text(UINT id)
{
    std::wstring s;
    AfxLoadString(id, s);
    return s;
}

// True when at least one of the bits is set. Called with a complement it asks for a mode besides
// those named: ~kModeTurning gives false when turning is the one flag set, and also when no flag
// is.
bool anyMode(int32_t modes, int32_t bits) { return (modes & bits) != 0; }

// One coordinate off zero is enough: (0, 0, 5) is a point, (0, 0, 0) is not. The origin therefore
// stands for "nothing to mark", and an anchor or centre typed there shows no marker.
bool isPoint(const txpos& p)
{
    return std::fabs(p.x) >= kNoPoint || std::fabs(p.y) >= kNoPoint || std::fabs(p.z) >= kNoPoint;
}

// The centre of the work's top or bottom face; the origin when the engine has none.
txpos faceCentre(long work, bool top)
{
    // The Gui... views read and write fields inside this block, so it has to outlive them. The
    // inputs are set through the view before the engine call and the centre is read back through
    // the same view afterwards.
    auto block = std::make_unique<tagGUIPackParams>();
    const GuiWorkFaceCentre face{*block};
    face.top() = top ? 1 : 0;
    face.work() = static_cast<int32_t>(work);
    if (guiCalcCenterPosWorkEdit(block.get()) != 0)
        return {0, 0, 0};
    return face.centre();
}

// The point menu of a page: the button's sources but the stock's position (the stock edited
// moves with it), then the centres of the top and bottom faces.
std::vector<int> pointMenu(const CTxPointMenuButton& button, std::vector<std::wstring>& texts)
{
    // Commands and texts are filled in step, because the position of the chosen item is later used
    // to look up its command. Any item added or left out must change both lists.
    std::vector<int> commands;
    texts.clear();
    for (size_t i = 0; i < button.MenuCommands().size(); ++i) {
        if (button.MenuCommands()[i] == CTxPointMenuButton::kStockPoint)
            continue;
        commands.push_back(button.MenuCommands()[i]);
        texts.push_back(button.MenuTexts()[i]);
    }
    commands.push_back(A::kTopCentre);
    texts.push_back(text(kTextTopCentre) + L"(&T)");
    commands.push_back(A::kBottomCentre);
    texts.push_back(text(kTextBottomCentre) + L"(&B)");
    return commands;
}

// The point the menu's item gives: false when it gives none (a chooser cancelled).
bool menuPoint(CTxPointMenuButton& button, const std::vector<int>& menu, int item, long work, txpos& point)
{
    // The position comes from the control, so it is checked before it is used as an index.
    if (item < 0 || item >= static_cast<int>(menu.size()))
        return false;
    // The page's menu leaves out the stock's position, so its positions can differ from the
    // button's. If the button had commands {a, kStockPoint, b}, item 1 here would be b, which the
    // button knows as 2. The command is therefore searched for in the button's own list.
    const int command = menu[static_cast<size_t>(item)];
    if (command == A::kTopCentre || command == A::kBottomCentre) {
        // A face the engine cannot work out comes back as the origin and still counts as a point,
        // so the page's fields are then set to zero.
        point = faceCentre(work, command == A::kTopCentre);
        return true;
    }
    const auto& own = button.MenuCommands();
    const auto at = std::find(own.begin(), own.end(), command);
    return at != own.end() && button.Choose(static_cast<int>(at - own.begin())) && button.GetPoint(&point, nullptr);
}

// A typed number as the standard wide-text conversion reads it: 0 for text that is none.
double typedNumber(const std::wstring& s) { return std::wcstod(s.c_str(), nullptr); }

// Whether the whole text reads as a number (blanks around it allowed).
bool readsAsNumber(const std::wstring& s, double& value)
{
    // No digits read leaves end at begin, which is how empty text is told apart from a typed 0.
    // Blanks and tabs after the number are skipped and anything else fails: "12 " reads as 12,
    // "12mm" is refused.
    const wchar_t* begin = s.c_str();
    wchar_t* end = nullptr;
    value = std::wcstod(begin, &end);
    if (end == begin)
        return false;
    while (*end == L' ' || *end == L'\t')
        ++end;
    return *end == 0;
}

} // namespace

// ---- pages --------------------------------------------------------------------------------

void CWorkEditAncP::Init(bool lathe)
{
    // The texts go straight into the menu control's item list, while the matching commands stay in
    // m_menu for MenuChosen.
    m_menu = pointMenu(m_button, m_window.Control(kPointMenu).items);
    m_window.ShowPoint(kPoint, {0, 0, 0});
    // a lathe's stock moves along its axis only
    m_window.Control(kPoint).enabled = !lathe;
    // kPoint and the id after it are X and Y; Z, at kPoint + 2, stays open for typing.
    m_window.Control(kPoint + 1).enabled = !lathe;
}

// Reads leniently, unlike the rotation page: "12mm" gives 12 and text without a number gives 0, so
// an anchor can be applied whatever was typed.
txpos CWorkEditAncP::Point()
{
    return {typedNumber(m_window.Control(kPoint).text), typedNumber(m_window.Control(kPoint + 1).text),
            typedNumber(m_window.Control(kPoint + 2).text)};
}

// Changes the fields and leaves the marker alone; the caller has to run UpdateAxis afterwards, as
// Apply does.
void CWorkEditAncP::Zero() { m_window.ShowPoint(kPoint, {0, 0, 0}); }

void CWorkEditAncP::MenuChosen(int item)
{
    txpos point{};
    if (!menuPoint(m_button, m_menu, item, m_workId, point))
        return;
    // The fields are set from code here and not by typing, so the marker is brought up to date by
    // the explicit call that follows.
    m_window.ShowPoint(kPoint, point);
    m_window.UpdateAxis();
}

void CWorkEditZRot::Init()
{
    // The order of these texts is the meaning of Value, which Apply sends to the engine as it is.
    m_window.SetItems(kStep, {L"+90", L"+180", L"+270"});
    m_window.Control(kStep).selection = 0;
}

// The item's data is its position: 0 a quarter turn, 1 a half, 2 three quarters.
long CWorkEditZRot::Value() { return std::max(0, m_window.Control(kStep).selection); }

// The X way comes first in every mode, so 0 means over X even where Y is not offered. Y is added
// as soon as a mode bit other than turning or mask tile is set.
void CWorkEditReverse::Init(int32_t modes)
{
    std::vector<std::wstring> ways = {text(kTextOverX)};
    // the tile and turning stocks turn over about X only
    if (anyMode(modes, ~(kModeTurning | kModeMaskTileStock)))
        ways.push_back(text(kTextOverY));
    m_window.SetItems(kWay, std::move(ways));
    m_window.Control(kWay).selection = 0;
}

// No selection, a negative position, is taken as 0, the turn over X.
long CWorkEditReverse::Value() { return std::max(0, m_window.Control(kWay).selection); }

void CWorkEditRot::Init(bool lathe)
{
    m_menu = pointMenu(m_button, m_window.Control(kPointMenu).items);
    m_window.ShowPoint(kAngles, {0, 0, 0});
    // The zeros matter on a lathe too: its centre fields are hidden below, yet Exchange still
    // reads all six texts and would fail on an empty one.
    m_window.ShowPoint(kCentre, {0, 0, 0});
    if (!lathe)
        return;
    // a lathe's stock turns about its axis only, about its own centre
    m_window.Control(kAngles).enabled = false;
    // The third angle, at kAngles + 2, stays enabled as the one turn left to a lathe's stock.
    m_window.Control(kAngles + 1).enabled = false;
    for (UINT i = 0; i < 3; ++i)
        m_window.Control(kCentre + i).visible = false;
    m_window.Control(kPointMenu).visible = false;
}

// All or nothing: the six texts are parsed into v first and the two points are written once every
// one has passed. A failure leaves the caller's values as they were, which Apply relies on for its
// zero points.
bool CWorkEditRot::Exchange(txpos& centre, txpos& angles)
{
    double v[6] = {};
    const UINT ids[6] = {kCentre, kCentre + 1, kCentre + 2, kAngles, kAngles + 1, kAngles + 2};
    for (int i = 0; i < 6; ++i)
        if (!readsAsNumber(m_window.Control(ids[i]).text, v[i]))
            return false;
    centre = {v[0], v[1], v[2]};
    angles = {v[3], v[4], v[5]};
    return true;
}

void CWorkEditRot::MenuChosen(int item)
{
    txpos point{};
    if (!menuPoint(m_button, m_menu, item, m_workId, point))
        return;
    // The point goes into the centre fields, not the angles; a menu choice that gave no point has
    // returned above and keeps what was typed.
    m_window.ShowPoint(kCentre, point);
    m_window.UpdateAxis();
}

void CWorkEditColor::Init(int32_t modes)
{
    // The position in m_colours is what Value reports, so the list keeps the engine's order and is
    // built afresh on each Init.
    m_colours.clear();
    if (anyMode(modes, kModeGridMultiAxis | kModeMaskTileStock)) {
        auto block = std::make_unique<tagGUIPackParams>();
        // The count goes in as the number of colours asked for and is read again after the call as
        // the number received.
        GuiPackCounts{*block}.colours() = kTileColours;
        guiGetColor(block.get());
        if (GuiPackCounts{*block}.colours() >= 1)
            m_colours.push_back(guiColorOfBlock(*block, 0) & 0xFFFFFF);
    } else {
        // the cut colours, as the colour settings gave them to the engine
        auto block = std::make_unique<tagGUIPackParams>();
        // When the engine refuses, the list stays empty and m_index becomes -1 below. The mask
        // drops the top byte, so that Chosen can compare plain red, green and blue values.
        if (guiGetCutColor(block.get()) == 0)
            for (int i = 0; i < GuiPackCounts{*block}.colours(); ++i)
                m_colours.push_back(guiColorOfBlock(*block, i) & 0xFFFFFF);
    }
    TxFormControl& button = m_window.Control(kColour);
    button.palette = m_colours;
    m_index = m_colours.empty() ? -1 : 0;
    if (m_index == 0)
        button.color = m_colours.front();
}

// Gives a position in the colour list, not a colour value; -1 when the engine supplied none.
long CWorkEditColor::Value() { return m_index; }

void CWorkEditColor::Chosen(COLORREF colour)
{
    // A colour outside the list leaves the former choice in force. With equal colours in the list
    // the first one is taken.
    const auto found = std::find(m_colours.begin(), m_colours.end(), colour & 0xFFFFFF);
    if (found != m_colours.end())
        m_index = static_cast<long>(found - m_colours.begin());
}

// ---- the dialog ---------------------------------------------------------------------------

const TxMessageMap* CWorkEdit::GetThisMessageMap()
{
    static constexpr TxMsgMapEntry entries[] = {
        msgmap::OnMessage<&CWorkEdit::OnCellInfo>(UM_LIST_CELLINFO),
    };
    // Naming the base class's map lets messages without an entry here go on to the form dialog.
    static constexpr TxMessageMap map{&CTxFormDialog::GetThisMessageMap, entries};
    return &map;
}

// Stores the services and the parent; the engine's edit starts later, in OnInitDialog.
CWorkEdit::CWorkEdit(TxWorkEditServices services, CWnd* parent)
    : TxDynamic(IDD, parent, kPreview), m_services(std::move(services))
{
}

CWorkEdit::~CWorkEdit()
{
    // Finish has already called Term when the dialog was closed by OK or Cancel, so this may be a
    // second call on the same preview.
    m_preview.Term();
    // a window closed without the dialog's own close still ends the engine's edit
    if (m_editing)
        guiTermWorkEdit();
}

std::wstring CWorkEdit::FormOkText() { return text(kTextSaveClose); }
std::wstring CWorkEdit::FormCancelText() { return text(kTextClose); }

// Without the service the engine's messages go unshown and the caller carries on.
void CWorkEdit::ShowErrors()
{
    if (m_services.showErrors)
        m_services.showErrors();
}

std::wstring CWorkEdit::Format(double value) const
{
    if (m_services.formatNumber)
        return m_services.formatNumber(value);
    wchar_t s[64];
    std::swprintf(s, std::size(s), L"%.3f", value);
    return s;
}

// Works on the formatted text: "12.500" becomes "12.5", "12.000" becomes "12.0" and a format
// without decimals turns "100" into "100.0". The search stops at the point when only zeros follow
// it, which is the case that needs one digit put back.
std::wstring CWorkEdit::PropertyNumber(double value) const
{
    std::wstring s = Format(value);
    const size_t point = s.find(L'.');
    if (point == std::wstring::npos)
        return s + L".0";
    size_t last = s.find_last_not_of(L'0');
    if (last == point)
        ++last; // one digit after the point stays
    return s.substr(0, last + 1);
}

// The ids of X, Y and Z must be consecutive, here as in ShowPoint.
txpos CWorkEdit::ReadPoint(UINT firstId)
{
    return {typedNumber(Control(firstId).text), typedNumber(Control(firstId + 1).text),
            typedNumber(Control(firstId + 2).text)};
}

void CWorkEdit::ShowPoint(UINT firstId, const txpos& point)
{
    Control(firstId).text = Format(point.x);
    Control(firstId + 1).text = Format(point.y);
    Control(firstId + 2).text = Format(point.z);
}

// Also refreshes m_shape and m_lathe from the engine's answer, and m_editing tells Finish and the
// destructor that there is an edit to end. On failure it returns before touching these, so the
// values of the former edit remain.
bool CWorkEdit::BeginEdit(long id)
{
    auto block = std::make_unique<tagGUIPackParams>();
    const GuiWorkEdit edit{*block};
    edit.work() = static_cast<int32_t>(id);
    if (guiInitWorkEdit(block.get()) < 0) {
        ShowErrors();
        return false;
    }
    m_shape = edit.shapeCode();
    m_lathe = edit.lathe() == 1;
    m_editing = true;
    return true;
}

BOOL CWorkEdit::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    // Must come before the pages are set up, since m_lathe decides which tabs exist and which
    // fields are open. m_workId still has its initial 0 here, so the dialog opens on that work.
    if (!BeginEdit(m_workId)) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    TxFillWorkChoice(*this, kWorks, m_workIds);

    // The first matching mode decides the tabs, so the order of the tests counts when several
    // flags are set. With none of the four modes m_pages stays empty, the tab control is hidden
    // and Apply does nothing.
    const int32_t modes = guiBatchGetModeFlags();
    // the 5-axis grid turns over but has no turn about Z, so that page is not offered
    if (anyMode(modes, kModeGridMultiAxis))
        m_pages = {kAnchor, kReverse, kColor};
    else if (anyMode(modes, kModeGrid3Axis))
        m_pages = {kAnchor, kZRotation, kColor};
    else if (anyMode(modes, kModeTurning))
        m_pages = {kReverse, kColor};
    else if (anyMode(modes, kModeMaskTileStock)) {
        // Turning over is offered for these stocks on a lathe alone, and is put before the colour
        // to keep that tab last.
        m_pages = {kAnchor, kRotation};
        if (m_lathe)
            m_pages.push_back(kReverse);
        m_pages.push_back(kColor);
    }
    std::vector<std::wstring> tabs;
    for (Kind kind : m_pages)
        tabs.push_back(text(kTabTexts[kind]));
    SetItems(kTabs, tabs);
    // The items' page numbers are Kind values and have to become tab positions. With the 3-axis
    // tabs {kAnchor, kZRotation, kColor} a colour item goes from page 4 to position 2, and a
    // turn-over item to kHiddenPage. Items with a negative page lie outside the tabs and are left
    // alone.
    for (const TxFormItem& item : kItems) {
        if (item.page < 0)
            continue;
        const auto at = std::find(m_pages.begin(), m_pages.end(), static_cast<Kind>(item.page));
        SetEntryPage(item.id, at == m_pages.end() ? kHiddenPage : static_cast<int>(at - m_pages.begin()));
    }
    if (m_pages.empty())
        Control(kTabs).visible = false;

    // Every page is set up, including those without a tab.
    m_anchor.Init(m_lathe);
    m_zRotation.Init();
    m_reverse.Init(modes);
    m_rotation.Init(m_lathe);
    m_color.Init(modes);
    m_anchor.SetWorkId(m_workId);
    m_rotation.SetWorkId(m_workId);
    ShowPage(0);

    // A preview that fails to start is reported and the dialog goes on; FitPreview checks the
    // preview's id for itself.
    if (m_preview.Init(0x4000) != 0)
        ShowErrors();
    else
        FitPreview();

    CTxListCtrlEx& list = List(kProperties);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    if (list.GetColumnCount() == 0) {
        list.InsertColumn(0, text(kTextProperty).c_str(), kNameColumnWidth);
        list.InsertColumn(1, text(kTextValue).c_str(), kValueColumnWidth);
    }
    // Lays out the rows, which RefreshProperties then fills; the other way round the values would
    // be cleared again.
    BuildProperties(m_shape);
    RefreshProperties();
    Unmodified();
    return TRUE;
}

// Touches the dialog's own state alone: dropping or keeping the engine's edits is the caller's
// business beforehand.
void CWorkEdit::Unmodified()
{
    m_modified = 0;
    Control(kReset).enabled = false;
}

void CWorkEdit::FitPreview()
{
    if (m_preview.PreviewId() >= 0)
        m_preview.ApplyFit(true);
}

bool CWorkEdit::HasPage(Kind kind) const { return std::find(m_pages.begin(), m_pages.end(), kind) != m_pages.end(); }

// Gives -1, a value outside the enum's names, when no tab is selected or there are no pages. Apply
// then returns through its default case and UpdateAxis takes the marker away.
CWorkEdit::Kind CWorkEdit::CurrentKind()
{
    const int at = Control(kTabs).selection;
    if (at < 0 || at >= static_cast<int>(m_pages.size()))
        return static_cast<Kind>(-1);
    return m_pages[static_cast<size_t>(at)];
}

// An index out of range keeps the present tab, but the marker is still brought in line with it.
void CWorkEdit::ShowPage(int index)
{
    if (index >= 0 && index < static_cast<int>(m_pages.size()))
        Control(kTabs).selection = index;
    UpdateAxis();
}

// Shows the point of the selected page or takes the marker away. m_axisShown remembers whether one
// is up, so with none shown and none wanted there is neither an engine call nor a redraw.
void CWorkEdit::UpdateAxis()
{
    txpos point{0, 0, 0};
    const Kind kind = CurrentKind();
    if (kind == kAnchor && HasPage(kAnchor)) {
        point = m_anchor.Point();
    } else if (kind == kRotation && HasPage(kRotation)) {
        txpos angles{};
        // An angle that is no number hides the centre's marker too, because Exchange checks all
        // six fields together.
        if (!m_rotation.Exchange(point, angles))
            point = {0, 0, 0};
    }
    if (isPoint(point)) {
        guiShowAxisWorkEdit(&point);
        m_axisShown = 1;
        RedrawPreview(kPreview);
        return;
    }
    if (m_axisShown == 1) {
        guiShowAxisWorkEdit(nullptr);
        m_axisShown = 0;
        RedrawPreview(kPreview);
    }
}

void CWorkEdit::Apply()
{
    // The value of Kind goes to the engine as the edit's number, so the enum must not be
    // renumbered. Depending on the kind the edit travels in value or in the points: the anchor in
    // first, the rotation with its centre in first and its angles in second.
    const Kind kind = CurrentKind();
    long value = 0;
    txpos first{0, 0, 0}, second{0, 0, 0};
    switch (kind) {
    case kAnchor:
        // The point has to be read before Zero clears the fields. They are cleared and the marker
        // removed before the engine is asked, so a refused edit leaves zeros as well.
        first = m_anchor.Point();
        m_anchor.Zero();
        UpdateAxis();
        break;
    case kZRotation: value = m_zRotation.Value(); break;
    case kReverse: value = m_reverse.Value(); break;
    case kRotation:
        // a text that is no number leaves both points at zero: a turn by nothing, still sent
        // so the preview is fitted and drawn as after any Apply
        m_rotation.Exchange(first, second);
        break;
    case kColor: value = m_color.Value(); break;
    default: return;
    }
    if (guiWorkEdit(kind, m_workId, value, &first, &second) < 0) {
        ShowErrors();
    } else {
        RefreshProperties();
        // The first edit that succeeds opens Reset and marks the stock as changed; later ones find
        // this done.
        if (m_modified == 0) {
            Control(kReset).enabled = true;
            m_modified = 1;
        }
    }
    FitPreview();
    RedrawPreview(kPreview);
}

void CWorkEdit::Reset()
{
    if (m_modified != 1)
        return;
    // The engine's edits are taken back first and a fresh edit begun after that, so that position
    // and size are read from the restored stock.
    if (guiResetWorkEdit(m_workId, 1) < 0)
        ShowErrors();
    BeginEdit(m_workId);
    FitPreview();
    RefreshProperties();
    Unmodified();
}

// Lays out titles and names with empty values and notes where each group starts. A box stock in
// 3-axis mode gives the position title at row 0 with X, Y and Z in 1 to 3, the size title at 4
// with its items in 5 to 7, and the grid title at 8 with its items in 9 and 10.
void CWorkEdit::BuildProperties(long shape)
{
    m_properties.clear();
    m_propGroups = {-1, -1, -1};
    const int32_t modes = guiBatchGetModeFlags();
    // A stock in turning mode alone has no position rows; that group's start stays -1.
    if (anyMode(modes, ~kModeTurning)) {
        // The tile stock's title wins over the shape, so a box-shaped tile stock is still headed
        // as a tile.
        const UINT title = anyMode(modes, kModeMaskTileStock) ? kTextPosTile : shape == kShapeBox ? kTextPosBox : kTextPosBar;
        m_propGroups[kGroupPosition] = static_cast<int>(m_properties.size());
        m_properties.push_back({text(title), L"", L"", true});
        for (const wchar_t* axis : {L"X", L"Y", L"Z"})
            m_properties.push_back({axis, L"", text(title)});
    }
    m_propGroups[kGroupSize] = static_cast<int>(m_properties.size());
    m_properties.push_back({text(kTextSize), L"", L"", true});
    if (shape == kShapeBox) {
        for (UINT name : {kTextWidth, kTextDepth, kTextHeight})
            m_properties.push_back({text(name), L"", text(kTextSize)});
    } else if (shape == kShapeBar) {
        for (UINT name : {kTextDiameter, kTextLength}) // in the order RefreshProperties fills them
            m_properties.push_back({text(name), L"", text(kTextSize)});
    }
    if (anyMode(modes, kModeGrid3Axis | kModeGridMultiAxis)) {
        m_propGroups[kGroupGrid] = static_cast<int>(m_properties.size());
        m_properties.push_back({text(kTextGrid), L"", L"", true});
        m_properties.push_back({text(kTextMemory), L"", text(kTextMemoryNote)});
        m_properties.push_back({text(kTextGridKind), L"", text(kTextGrid3) + L"/" + text(kTextGrid5)});
    }
    m_shape = shape;
    List(kProperties).SetItemCountEx(static_cast<int>(m_properties.size()));
}

void CWorkEdit::RefreshProperties()
{
    auto block = std::make_unique<tagGUIPackParams>();
    const GuiWorkEditProperties properties{*block};
    properties.work() = static_cast<int32_t>(m_workId);
    if (guiPropertyWorkEdit(block.get()) < 0)
        ShowErrors();
    // Items count from the row below the group's title: with the grid title at row 8, item 1 is
    // row 10. A group that is absent (-1) or a row past the end is passed over, so values can be
    // put without asking for the mode again.
    const auto put = [this](int group, int item, std::wstring value) {
        const int at = m_propGroups[static_cast<size_t>(group)];
        if (at >= 0 && at + 1 + item < static_cast<int>(m_properties.size()))
            m_properties[static_cast<size_t>(at + 1 + item)].value = std::move(value);
    };
    for (int i = 0; i < 3; ++i)
        put(kGroupPosition, i, PropertyNumber(properties.offset(i)));
    if (m_shape == kShapeBox) {
        put(kGroupSize, 0, PropertyNumber(properties.boxWidth()));
        put(kGroupSize, 1, PropertyNumber(properties.boxDepth()));
        put(kGroupSize, 2, PropertyNumber(properties.boxHeight()));
    } else if (m_shape == kShapeBar) {
        put(kGroupSize, 0, PropertyNumber(properties.barLength()));
        put(kGroupSize, 1, PropertyNumber(properties.barDiameter()));
    }
    wchar_t memory[32];
    std::swprintf(memory, std::size(memory), L"%ld", static_cast<long>(properties.memoryMB()));
    put(kGroupGrid, 0, memory);
    const int32_t grid = properties.gridKind();
    // A grid kind other than 3 or 5 leaves the value blank.
    put(kGroupGrid, 1, grid == 3 ? text(kTextGrid3) : grid == 5 ? text(kTextGrid5) : L"");
    List(kProperties).SetItemCountEx(static_cast<int>(m_properties.size()));
}

// The list holds no texts itself and asks here for each cell. A row outside m_properties gets no
// answer, and items are indented by three blanks to stand under their group's title.
LRESULT CWorkEdit::OnCellInfo(WPARAM, LPARAM info)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(info);
    if (!cell || cell->nItem < 0 || cell->nItem >= static_cast<int>(m_properties.size()))
        return 0;
    const Property& row = m_properties[static_cast<size_t>(cell->nItem)];
    if (cell->nSubItem == 0)
        cell->strText = row.group ? row.name : L"   " + row.name;
    else if (cell->nSubItem == 1)
        cell->strText = row.value;
    return 0;
}

void CWorkEdit::OnButton(UINT id)
{
    if (id == kApply)
        Apply();
    else if (id == kReset)
        Reset();
}

void CWorkEdit::OnMenu(UINT id, int item)
{
    if (id == A::kPointMenu)
        m_anchor.MenuChosen(item);
    else if (id == T::kPointMenu)
        m_rotation.MenuChosen(item);
}

void CWorkEdit::FormTyped(UINT id, const std::wstring& typed)
{
    CTxFormDialog::FormTyped(id, typed);
    // The anchor's ids 1842 to 1844 are followed directly by the centre's 1845 to 1847, so neither
    // range can grow without running into its neighbour. The angles are left out because the
    // marker shows a point and not a turn.
    if ((id >= A::kPoint && id < A::kPoint + 3) || (id >= T::kCentre && id < T::kCentre + 3))
        UpdateAxis();
}

void CWorkEdit::FormColored(UINT id, COLORREF color)
{
    CTxFormDialog::FormColored(id, color);
    if (id == C::kColour)
        m_color.Chosen(color);
}

std::wstring CWorkEdit::ChooseFile(long work)
{
    auto block = std::make_unique<tagGUIPackParams>();
    const GuiRegisteredPath registered{*block};
    registered.kind() = 4; // the work-file kind
    registered.index() = static_cast<int32_t>(work);
    guiGetPathName(block.get());
    const std::wstring proposal = guiCheckStdWrk(registered.path()) ? L"" : std::wstring(registered.path());
    // Without a chooser the result is empty, which callers take for a dismissed dialog: OK then
    // leaves the stock edit open.
    return m_services.chooseWorkFile ? m_services.chooseWorkFile(this, proposal) : L"";
}

// The result tells whether a file was chosen, not whether it was written: a failing save is
// reported here and still gives true.
bool CWorkEdit::SaveToChosenFile(long work)
{
    const std::wstring path = ChooseFile(work);
    if (path.empty())
        return false;
    if (guiSaveWorkEdit(work, path.c_str()) < 0)
        ShowErrors();
    return true;
}

void CWorkEdit::FormSelected(UINT id, int index)
{
    // Taken before the base class handles the selection, so that Cancel in the question below can
    // put the former work back.
    const int before = Control(kWorks).selection;
    CTxFormDialog::FormSelected(id, index);
    if (id == kTabs) {
        ShowPage(index);
        return;
    }
    if (id != kWorks || index < 0 || index >= static_cast<int>(m_workIds.size()))
        return;
    const long next = m_workIds[static_cast<size_t>(index)];
    // Choosing the same work again is no change: pending edits stay and no question is asked.
    if (next == m_workId)
        return;
    // Pending edits belong to the old work, so they are saved or taken back while m_workId still
    // names it.
    if (m_modified == 1) {
        const int answer = AfxMessageBox(text(kTextSaveStock).c_str(), MB_YESNOCANCEL | MB_ICONQUESTION, kTextSaveStock);
        if (answer == IDCANCEL) {
            Control(kWorks).selection = before;
            return;
        }
        if (answer == IDYES)
            SaveToChosenFile(m_workId); // dismissed: nothing saved, nothing reset
        else if (guiResetWorkEdit(m_workId, 1) < 0)
            ShowErrors();
        Unmodified();
    }
    // m_workId changes only after the engine has accepted the new work. The steps below depend on
    // that order: BeginEdit has set m_shape for BuildProperties, and RefreshProperties asks the
    // engine about m_workId.
    if (!BeginEdit(next))
        return;
    m_workId = next;
    BuildProperties(m_shape);
    RefreshProperties();
    m_anchor.SetWorkId(next);
    m_rotation.SetWorkId(next);
    FitPreview();
    Unmodified();
}

void CWorkEdit::OnOK()
{
    if (!SaveToChosenFile(m_workId))
        return; // dismissed: the dialog stays open
    Finish(IDOK);
}

void CWorkEdit::OnCancel()
{
    // The question comes up only with edits pending. Cancel there keeps the dialog open, Yes keeps
    // the edits and No takes them back; without pending edits the engine is still told, with 0 in
    // place of 1.
    if (m_modified == 1) {
        const int answer = AfxMessageBox(text(kTextSaveStock).c_str(), MB_YESNOCANCEL | MB_ICONQUESTION, kTextSaveStock);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES) {
            const std::wstring path = ChooseFile(m_workId);
            // the edits stay on the work whether or not a file was chosen
            if (!path.empty() && m_services.saveWork)
                m_services.saveWork(m_workId, path);
        } else if (guiResetWorkEdit(m_workId, 1) < 0) {
            ShowErrors();
        }
    } else if (guiResetWorkEdit(m_workId, 0) < 0) {
        ShowErrors();
    }
    Finish(IDCANCEL);
}

// The common end of OK and Cancel: the marker and the preview go first, while the engine's edit
// still runs, then that edit is ended and the program's views are redrawn.
void CWorkEdit::Finish(int result)
{
    if (m_axisShown == 1) {
        guiShowAxisWorkEdit(nullptr);
        m_axisShown = 0;
    }
    m_preview.Term();
    // EndDialog ends the modal loop and not this method, so the engine's edit can still be closed
    // and its errors shown below.
    EndDialog(result);
    if (m_editing && guiTermWorkEdit() < 0)
        ShowErrors();
    // Cleared even when ending the edit failed, so that the destructor does not end it a second
    // time.
    m_editing = false;
    if (m_services.redrawViews)
        m_services.redrawViews();
}

