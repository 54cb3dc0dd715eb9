// The model comparison as a form: the design and the compared work, the gouge and uncut
// classes side by side (switch, threshold, colour, reached), the design's placement and
// rotation, the compared area and what the views show.
#include "analysisdlg/model_comp_dlg.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "foundation/pick_switch_images.h"
#include "foundation/user_messages.h"
#include "gui_modelcomp.h"
#include "gui_modelcomp_views.h"
#include "gui_view.h"
#include "gui_work.h"
#include "string_table.h"
#include "tx_format.h"

namespace {

using M = CModelCompQor;
constexpr UINT kTitle = 314, kTextClose = 20209, kTextRefused = 40076, kTextGouge = 2062, kTextUncut = 2063,
               kTextLeast = 2070, kTextClass = 20474;
// The program has other texts under several of the Parts' ids: the dialog's own (21170 on).
constexpr UINT kTextDesign = 21170, kTextClass1 = 21171, kTextWork = 21174, kTextGougeHeading = 21175,
               kTextUncutHeading = 21176, kTextAsLoaded = 21177, kTextAtStock = 21178, kTextAtPoint = 21179,
               kTextPointX = 21180, kTextY = 21181, kTextZ = 21182, kTextRotateX = 21183, kTextRotateY = 21184,
               kTextRotateZ = 21185, kTextWhole = 21186, kTextArea = 21187, kTextDivisions = 21188,
               kTextCorner1 = 21189, kTextCorner2 = 21190, kTextShowDesign = 21191, kTextShowContours = 21192,
               kTextShowGouges = 21193, kTextShowUncut = 21194, kTextCompare = 21195, kTextReached = 21196,
               kTextNotReached = 21197, kTextAreaPick = 20105;
#include "analysisdlg/model_comp_dlg.txres.inc"

using K = TxFormKind;
constexpr UINT kGougeHeading = 3000, kUncutHeading = 3100, kTargetLabel = 3200;
// One class row of the table: gouge (kind 0) fills columns 0 to 3 and uncut (kind 1) columns 4 to
// 7. The colour button of kind 1, row 2 thus lands in row 5, column 6. The switch's label is
// kTextClass1 + row, so the three class texts need consecutive ids.
#define TX_CLASS_ROW(kind, row)                                                                                       \
    {M::ClassSwitch(kind, row), K::CheckBox, kTextClass1 + (row), 3 + (row), 4 * (kind)},                             \
        {M::ClassThreshold(kind, row), K::Edit, 0, 3 + (row), 4 * (kind) + 1},                                        \
        {M::ClassColour(kind, row), K::ColorButton, 0, 3 + (row), 4 * (kind) + 2},                                    \
        {M::ClassReached(kind, row), K::Label, 0, 3 + (row), 4 * (kind) + 3}
constexpr TxFormItem kItems[] = {
    {M::kDesign, K::BrowseEdit, kTextDesign, 0, 1, 1, 7},
    {kTargetLabel, K::Label, kTextWork, 1, 0},
    {M::kTarget, K::ComboDropList, 0, 1, 1, 1, 3},
    {M::kLeastThreshold, K::Edit, kTextLeast, 1, 5},
    {kGougeHeading, K::Label, kTextGougeHeading, 2, 0, 1, 4},
    {kUncutHeading, K::Label, kTextUncutHeading, 2, 4, 1, 4},
    TX_CLASS_ROW(0, 0), TX_CLASS_ROW(0, 1), TX_CLASS_ROW(0, 2),
    TX_CLASS_ROW(1, 0), TX_CLASS_ROW(1, 1), TX_CLASS_ROW(1, 2),
    {M::kAsLoaded, K::RadioButton, kTextAsLoaded, 6, 0, 1, 2},
    {M::kAtStock, K::RadioButton, kTextAtStock, 6, 2, 1, 3},
    {M::kAtPoint, K::RadioButton, kTextAtPoint, 6, 5, 1, 3},
    {M::kPointX, K::Edit, kTextPointX, 7, 1},
    {M::kPointY, K::Edit, kTextY, 7, 3},
    {M::kPointZ, K::Edit, kTextZ, 7, 5},
    {M::kRotateX, K::Edit, kTextRotateX, 8, 1},
    {M::kRotateY, K::Edit, kTextRotateY, 8, 3},
    {M::kRotateZ, K::Edit, kTextRotateZ, 8, 5},
    {M::kWholeModel, K::RadioButton, kTextWhole, 9, 0, 1, 2},
    {M::kArea, K::RadioButton, kTextArea, 9, 2, 1, 2},
    {M::kDivisions, K::Edit, kTextDivisions, 9, 5},
    {M::kCorner1X, K::Edit, kTextCorner1, 10, 1},
    {M::kCorner1X + 1, K::Edit, kTextY, 10, 3},
    {M::kCorner1X + 2, K::Edit, kTextZ, 10, 5},
    {M::kCorner2X, K::Edit, kTextCorner2, 11, 1},
    {M::kCorner2X + 1, K::Edit, kTextY, 11, 3},
    {M::kCorner2X + 2, K::Edit, kTextZ, 11, 5},
    {M::kAreaPick, K::CheckBox, kTextAreaPick, 11, 7},
    {M::kShowDesign, K::CheckBox, kTextShowDesign, 12, 0, 1, 2},
    {M::kShowContours, K::CheckBox, kTextShowContours, 12, 2, 1, 2},
    {M::kShowGouges, K::CheckBox, kTextShowGouges, 12, 4, 1, 2},
    {M::kShowUncut, K::CheckBox, kTextShowUncut, 12, 6, 1, 2},
    {M::kCompare, K::PushButton, kTextCompare, 13, 6, 1, 2},
};
#undef TX_CLASS_ROW
const TxFormTables g_tables{{}, {{M::IDD, kTitle, kItems}}};

// Serves twice: a threshold must exceed it for its class to count as on, and a typed threshold
// must differ by more than it to count as a change.
constexpr double kLeastValue = 1e-10;
// Text that is no number reads as 0 and so becomes 1 division; 250 becomes 100.
constexpr long kLeastDivisions = 1, kMostDivisions = 100;
// The class colours the colour chooser offers: gouge classes 1-3, then uncut classes 1-3.
const std::vector<COLORREF> kDefaultColours = {RGB(255, 255, 160), RGB(255, 145, 10), RGB(255, 0, 0),
                                               RGB(0, 255, 255),   RGB(80, 120, 255), RGB(116, 129, 173)};
constexpr UINT kPointEdits[] = {M::kPointX, M::kPointY, M::kPointZ};
// The order X, Y, Z for each corner matters: ClampCorners takes the axis from the index modulo 3.
constexpr UINT kCornerEdits[] = {M::kCorner1X,     M::kCorner1X + 1, M::kCorner1X + 2,
                                 M::kCorner2X,     M::kCorner2X + 1, M::kCorner2X + 2};

// Text that does not begin with a number, the empty field included, counts as 0; anything after
// the number is ignored.
double number(const std::wstring& typed) { return std::wcstod(typed.c_str(), nullptr); }

// A colour of the engine's block (0 to 1 per channel) and back.
COLORREF colourOf(const double* rgb)
{
    // Clamped before scaling, so a channel outside 0 to 1 cannot spill into its neighbour in the
    // packed colour. Rounding rather than cutting brings every byte back unchanged after
    // putColour: 128 / 255.0 * 255 gives 128 again.
    const auto byte = [](double channel) { return static_cast<int>(std::lround(std::clamp(channel, 0.0, 1.0) * 255)); };
    return RGB(byte(rgb[0]), byte(rgb[1]), byte(rgb[2]));
}

void putColour(COLORREF colour, double* rgb)
{
    rgb[0] = GetRValue(colour) / 255.0;
    rgb[1] = GetGValue(colour) / 255.0;
    rgb[2] = GetBValue(colour) / 255.0;
}

// Half-open range: count controls with consecutive ids starting at first. The handlers below get a
// control's row or axis by subtracting first.
bool within(UINT id, UINT first, UINT count) { return id >= first && id < first + count; }

} // namespace

// Only the message that ends an area band is handled here; everything else goes on to
// CTxFormDialog.
const TxMessageMap* CModelCompQor::GetThisMessageMap()
{
    return msgmap::Chain<CModelCompQor, CTxFormDialog>({
        msgmap::OnMessage<&CModelCompQor::OnAreaPicked>(UM_MODELCOMP_AREA),
    });
}

CModelCompQor::CModelCompQor(TxAnalysisServices services, CWnd* parent)
    : TxDynamic(IDD, parent), m_services(std::move(services))
{
}

// OK only closes the window, so it carries the Close text; the comparison has its own button.
std::wstring CModelCompQor::FormOkText() { return TxLoadString(kTextClose); }

// The target is set before the engine's settings and least threshold are read, and the stored
// design is loaded only once the fields hold the settings. The views are bound last, when the form
// is complete.
BOOL CModelCompQor::OnInitDialog()
{
    const BOOL result = CTxFormDialog::OnInitDialog();
    m_areaPickImages = PickSwitchImages(m_services.largeImages);
    Control(kAreaPick).image = m_areaPickImages[0];
    FillTargets();
    tagGUIPackParams settings{};
    guiGetModelComp(&settings);
    TakeSettings(settings);
    double least = 0;
    guiGetMinTolModelComp(&least);
    Control(kLeastThreshold).text = Trimmed(least);
    Control(kLeastThreshold).readOnly = true;
    for (int kind = 0; kind < kKinds; ++kind)
        for (int row = 0; row < kClasses; ++row)
            Control(ClassColour(kind, row)).palette = kDefaultColours;
    // Loading the stored path also fills m_loadedDesign, so Compare need not load it again. If the
    // engine refuses it, the path stays shown and Compare tries it once more.
    if (!Control(kDesign).text.empty())
        ChooseDesign(Control(kDesign).text);
    // The ticks start from nothing, then the contours follow the area choice. Refresh ticks the
    // design itself and sends the resulting mask to the engine.
    for (UINT id : {kShowDesign, kShowContours, kShowGouges, kShowUncut})
        Control(id).checked = false;
    Control(kShowContours).checked = Control(kArea).checked;
    SendArea();
    // Reads the design's box even when there was no path and ChooseDesign did not run.
    Refresh(true);
    if (m_services.bindViews) {
        m_services.bindViews(this);
        // Remembered so that Close releases the views only if they were bound here.
        m_bBound = true;
    }
    return result;
}

// The works to choose from; with fewer than two the first (0) is compared.
void CModelCompQor::FillTargets()
{
    // The first call only asks for the number of works, which sizes the records for the second.
    long works = 0;
    guiGetAllItemCntWJ(&works, nullptr, nullptr);
    m_targets.clear();
    m_nTarget = 0;
    if (works < 2) {
        Control(kTarget).visible = Control(kTargetLabel).visible = false;
    } else {
        std::vector<tagWrkJigInterface> records(static_cast<size_t>(works));
        guiGetWorkParamsWJ(-1, works, records.data());
        std::vector<std::wstring> items;
        for (const tagWrkJigInterface& record : records) {
            // Ids count from 0 but are shown from 1: the work with id 0 reads "1 : name".
            // m_targets keeps the id for each list row, since the row number need not equal the
            // id.
            items.push_back(TxFormatString(L"%ld : %ls", static_cast<long>(record.id) + 1, record.name));
            m_targets.push_back(record.id);
        }
        SetItems(kTarget, std::move(items));
        Control(kTarget).selection = 0;
        m_nTarget = m_targets.front();
    }
    // Sent in both cases, so the engine also learns that work 0 is meant when the choice is
    // hidden.
    guiSetTargetIDModelComp(m_nTarget);
}

// Copies the engine's settings into the fields and the class table. Nothing is sent back from
// here; the caller loads the design and sends the area afterwards.
void CModelCompQor::TakeSettings(const tagGUIPackParams& settings)
{
    const GuiModelCompSettings s{settings};
    Control(kDesign).text = s.design();
    // Kept to the three known choices: 0 as loaded, 1 at the stock, 2 at the typed point.
    m_nReference = std::clamp<int>(s.referenceKind(), 0, 2);
    Control(kDivisions).text = TxFormatString(L"%d", static_cast<int>(s.areaDivisions()));
    for (int kind = 0; kind < kKinds; ++kind)
        for (int row = 0; row < kClasses; ++row) {
            Class& c = m_classes[kind][row];
            c.threshold = s.threshold(kClasses * kind + row);
            // On classes always form an unbroken run from the first. Thresholds 0.1, 0 and 0.5
            // give on, off, off: the third is still shown, but stays off because the second is.
            c.on = c.threshold > kLeastValue && (row == 0 || m_classes[kind][row - 1].on);
            // Three channels per class and three classes per kind: the colour of kind 1, row 2
            // starts at 9 + 6 = 15.
            c.colour = colourOf(&s.colour(9 * kind + 3 * row));
            Control(ClassThreshold(kind, row)).text = Trimmed(c.threshold);
        }
    ShowPoint(kPointX, {s.point(0), s.point(1), s.point(2)});
    ShowPoint(kCorner1X, {s.areaCorner1(0), s.areaCorner1(1), s.areaCorner1(2)});
    ShowPoint(kCorner2X, {s.areaCorner2(0), s.areaCorner2(1), s.areaCorner2(2)});
    ShowPoint(kRotateX, {s.rotation(0), s.rotation(1), s.rotation(2)});
    m_bWorkDesign = s.workFileDesign() != 0;
    Control(kArea).checked = s.areaOn() != 0;
    Control(kWholeModel).checked = !Control(kArea).checked;
}

void CModelCompQor::OnBrowse(UINT id)
{
    constexpr int kDesignFiles = 25;
    if (id != kDesign || !m_services.chooseOpenPath)
        return;
    const std::wstring path = m_services.chooseOpenPath(this, kDesignFiles, Control(kDesign).text);
    if (!path.empty())
        ChooseDesign(path);
}

// The design is loaded; a file the engine refuses leaves the path shown before. False when
// refused.
bool CModelCompQor::ChooseDesign(const std::wstring& path)
{
    tagGUIPackParams group{};
    const GuiModelCompSettings g{group};
    const GuiPackCounts count{group};
    // The counts tell which parts of the block are filled: a path here, an int and perhaps a point
    // in SendReference, a point in SendRotation, none in Discard.
    count.paths() = 1;
    // copy() writes no terminator; the last character is left out so that the zeroed block
    // supplies it.
    path.copy(g.design(), kGuiPathChars - 1);
    const bool taken = guiSetDesignModelComp(&group) == 0;
    if (!taken) {
        if (m_services.showErrors)
            m_services.showErrors();
    } else {
        // The loaded path is kept apart from the field's text, which the user may overtype.
        // Compare and Enter load the design again only when the two differ.
        Control(kDesign).text = m_loadedDesign = path;
        // The same block carries the engine's answer, so this is read only after a successful
        // call.
        m_bWorkDesign = g.isWorkFile() != 0;
        if (m_bWorkDesign)
            m_nReference = 0; // a work file lies where it was saved
    }
    // Runs after a refusal too: the result is dropped and the design's box read afresh in both
    // cases.
    Refresh(true);
    return taken;
}

// A refusal is reported but not passed back, so the callers refresh the form either way.
void CModelCompQor::SetDesignGroup(tagGUIPackParams& group)
{
    if (guiSetDesignModelComp(&group) != 0 && m_services.showErrors)
        m_services.showErrors();
}

// Sends where the design lies. The typed point goes along only with choice 2; for the others its
// count stays 0 and the fields keep their values unused.
void CModelCompQor::SendReference()
{
    tagGUIPackParams group{};
    const GuiModelCompSettings g{group};
    const GuiPackCounts count{group};
    count.ints() = 1;
    g.referenceKind() = m_nReference;
    if (m_nReference == 2) {
        count.points() = 1;
        const txpos point = Point(kPointX);
        g.point(0) = point.x;
        g.point(1) = point.y;
        g.point(2) = point.z;
    }
    SetDesignGroup(group);
    Refresh(true);
}

// The three angles travel in the rotation fields, but are announced by the point count like a
// placement point.
void CModelCompQor::SendRotation()
{
    tagGUIPackParams group{};
    const GuiModelCompSettings g{group};
    const GuiPackCounts count{group};
    count.points() = 1;
    const txpos angles = Point(kRotateX);
    g.rotation(0) = angles.x;
    g.rotation(1) = angles.y;
    g.rotation(2) = angles.z;
    SetDesignGroup(group);
    Refresh(true);
}

// The corners are sent even when the whole model is compared; the first argument says whether they
// apply. The design itself does not move, so Refresh keeps the box it has.
void CModelCompQor::SendArea()
{
    const txpos corner1 = Point(kCorner1X), corner2 = Point(kCorner2X);
    const long divisions = std::clamp(std::wcstol(Control(kDivisions).text.c_str(), nullptr, 10), kLeastDivisions,
                                      kMostDivisions);
    guiSetAreaModelComp(Control(kArea).checked ? 1 : 0, divisions, &corner1, &corner2);
    Refresh(false);
}

// The corners are kept on the design's box; a moved value is shown.
void CModelCompQor::ClampCorners()
{
    const double least[] = {m_designMin.x, m_designMin.y, m_designMin.z};
    const double most[] = {m_designMax.x, m_designMax.y, m_designMax.z};
    // Refresh sets the box to least 1, most 0 before asking the engine, so an inverted box means
    // none was delivered. std::clamp must not be called with such bounds.
    if (least[0] > most[0])
        return; // no design placed yet
    for (size_t i = 0; i < std::size(kCornerEdits); ++i) {
        const double value = number(Control(kCornerEdits[i]).text);
        // Index 4 is the second corner's Y, as 4 % 3 = 1. With a box from 0 to 50 on that axis, a
        // typed 60 becomes 50.
        const double kept = std::clamp(value, least[i % 3], most[i % 3]);
        // Only a moved value is written back, so a corner inside the box keeps the text as it was
        // typed.
        if (kept != value)
            Control(kCornerEdits[i]).text = m_services.formatNumber ? m_services.formatNumber(kept) : Trimmed(kept);
    }
}

void CModelCompQor::OnButton(UINT id)
{
    if (id == kCompare)
        Compare();
}

void CModelCompQor::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    if (id == kAsLoaded || id == kAtStock || id == kAtPoint) {
        const int kind = id == kAsLoaded ? 0 : id == kAtStock ? 1 : 2;
        // Clicking the choice already in force sends nothing and so keeps the result.
        if (kind != m_nReference) {
            m_nReference = kind;
            SendReference();
        }
    } else if (id == kWholeModel || id == kArea) {
        // Choosing the area also shows its contours. The tick must come before SendArea, whose
        // Refresh sends the display mask.
        if (Control(kArea).checked)
            Control(kShowContours).checked = true;
        SendArea();
    } else if (id == kAreaPick) {
        SwitchAreaPick(Control(kAreaPick).checked);
    } else if (id == kShowDesign || id == kShowContours || id == kShowGouges || id == kShowUncut) {
        ShowDisplay();
    } else {
        // The box's tick does not decide here: ClassSwitched works from m_classes, and its Refresh
        // sets the ticks from there again, which undoes a click that was not accepted.
        for (int kind = 0; kind < kKinds; ++kind)
            if (within(id, ClassSwitch(kind, 0), kClasses))
                ClassSwitched(kind, static_cast<int>(id - ClassSwitch(kind, 0)));
    }
}

// A class goes on only after an on class; going off takes every later class with it.
void CModelCompQor::ClassSwitched(int kind, int row)
{
    auto& classes = m_classes[kind];
    // With all three classes on, switching off the second also takes the third and leaves the
    // first. With only the first on, the third cannot be switched on and nothing changes.
    if (classes[row].on) {
        for (int later = row; later < kClasses; ++later)
            classes[later].on = false;
    } else if (row == 0 || classes[row - 1].on) {
        classes[row].on = true;
    }
    Discard();
    Refresh(false);
}

void CModelCompQor::FormTyped(UINT id, const std::wstring& typed)
{
    CTxFormDialog::FormTyped(id, typed);
    const std::wstring& now = Control(id).text;
    if (id == kDesign) {
        EnableControls(); // Compare takes a typed path as well as a chosen one
    } else if (within(id, kPointX, 3)) {
        // A point typed under another placement is only kept in the fields; it is sent once the
        // point placement is chosen.
        if (m_nReference == 2)
            SendReference();
    } else if (within(id, kRotateX, 3)) {
        SendRotation();
    } else if (id == kDivisions) {
        const long divisions = std::clamp(std::wcstol(now.c_str(), nullptr, 10), kLeastDivisions, kMostDivisions);
        // The value actually used is written back to the field, so the user sees 100 after typing
        // 250.
        Control(id).text = TxFormatString(L"%ld", divisions);
        Control(kShowContours).checked = true;
        ClampCorners();
        SendArea();
    } else if (within(id, kCorner1X, 3) || within(id, kCorner2X, 3)) {
        ClampCorners();
        SendArea();
    } else {
        for (int kind = 0; kind < kKinds; ++kind)
            if (within(id, ClassThreshold(kind, 0), kClasses)) {
                Class& c = m_classes[kind][id - ClassThreshold(kind, 0)];
                // Typing the same value in another form, such as 0.10 for 0.1, keeps the result in
                // force.
                if (std::fabs(number(now) - c.threshold) > kLeastValue) {
                    c.threshold = number(now);
                    Discard();
                    Refresh(false);
                }
            }
    }
}

// Enter in the design field loads the typed path (a refused one is reported) and never closes
// the window.
bool CModelCompQor::FormEnterPressed(UINT id)
{
    if (id != kDesign)
        return false;
    // A path that is already loaded is not loaded again, because that would drop the result.
    if (!m_bRunning && !Control(kDesign).text.empty() && Control(kDesign).text != m_loadedDesign)
        ChooseDesign(Control(kDesign).text);
    return true;
}

void CModelCompQor::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    if (id != kTarget || index < 0 || index >= static_cast<int>(m_targets.size()) || m_targets[index] == m_nTarget)
        return;
    m_nTarget = m_targets[index];
    guiSetTargetIDModelComp(m_nTarget);
    Discard();
    double least = 0;
    // The least threshold is asked for again for the new target; ThresholdsRise reads it from this
    // field.
    guiGetMinTolModelComp(&least);
    Control(kLeastThreshold).text = Trimmed(least);
    Refresh(false);
}

void CModelCompQor::FormColored(UINT id, COLORREF colour)
{
    CTxFormDialog::FormColored(id, colour);
    for (int kind = 0; kind < kKinds; ++kind)
        if (within(id, ClassColour(kind, 0), kClasses)) {
            m_classes[kind][id - ClassColour(kind, 0)].colour = colour;
            // The colours go to the engine together with the thresholds in Compare, so a new
            // colour needs another comparison as well.
            Discard();
            Refresh(false);
        }
}

// Any change of the settings makes the result in force invalid.
void CModelCompQor::Discard()
{
    // Every count stays 0, so the block brings no path, placement or rotation. Discard leaves
    // m_bResult alone; the callers run Refresh afterwards, which clears it.
    tagGUIPackParams nothing{};
    guiSetDesignModelComp(&nothing);
}

// Brings the form in line after a change of settings and always drops the result, so it must not
// be called to show a finished comparison. Pass true when the design or its placement may have
// changed its box.
void CModelCompQor::Refresh(bool bounds)
{
    m_bResult = false;
    if (bounds) {
        // An inverted box, recognised by ClampCorners if the engine fills in nothing.
        m_designMin = {1, 1, 1};
        m_designMax = {0, 0, 0};
        guiGetModelCompMinMax(&m_designMin, &m_designMax);
    }
    EnableControls();
    ShowClasses();
    Control(kShowDesign).checked = true;
    ShowDisplay();
}

void CModelCompQor::ShowClasses()
{
    for (int kind = 0; kind < kKinds; ++kind)
        for (int row = 0; row < kClasses; ++row) {
            const Class& c = m_classes[kind][row];
            Control(ClassSwitch(kind, row)).checked = c.on;
            Control(ClassColour(kind, row)).color = c.colour;
            std::wstring& reached = Control(ClassReached(kind, row)).text;
            reached.clear();
            // m_reached holds the highest class reached, counted from 0, or -1 for none. With 1,
            // the first and second classes read as reached and the third as not reached.
            if (m_bResult && c.on)
                reached = TxLoadString(m_reached[kind] < row ? kTextNotReached : kTextReached);
        }
}

void CModelCompQor::EnableControls()
{
    const bool idle = !m_bRunning;
    // The Close button (IDOK) is locked during a run too, matching Close, which refuses to end the
    // dialog then.
    for (UINT id : {kTarget, kDesign, kShowDesign, kShowContours, kAsLoaded, kRotateX, kRotateX + 1, kRotateX + 2,
                    kDivisions, kWholeModel, kArea, static_cast<UINT>(IDOK)})
        Control(id).enabled = idle;
    Control(kShowGouges).enabled = Control(kShowUncut).enabled = idle && m_bResult;
    Control(kCompare).enabled = idle && !Control(kDesign).text.empty();
    // Forced here as well as in ChooseDesign, because TakeSettings may bring another placement
    // together with a work file. The radio buttons below are set from m_nReference and must come
    // after it.
    if (m_bWorkDesign)
        m_nReference = 0;
    Control(kAsLoaded).checked = m_nReference == 0;
    Control(kAtStock).checked = m_nReference == 1;
    Control(kAtPoint).checked = m_nReference == 2;
    Control(kAtStock).enabled = Control(kAtPoint).enabled = idle && !m_bWorkDesign;
    for (UINT id : kPointEdits)
        Control(id).enabled = idle && m_nReference == 2;
    for (UINT id : kCornerEdits)
        Control(id).enabled = idle && Control(kArea).checked;
    Control(kAreaPick).enabled = idle && Control(kArea).checked;
    for (int kind = 0; kind < kKinds; ++kind)
        for (int row = 0; row < kClasses; ++row) {
            // A row opens as soon as the class before it is on, even while it is off itself;
            // otherwise it could never be switched on.
            const bool open = idle && (row == 0 || m_classes[kind][row - 1].on);
            for (UINT id : {ClassSwitch(kind, row), ClassThreshold(kind, row), ClassColour(kind, row)})
                Control(id).enabled = open;
        }
}

// Packs the four ticks into bits 2, 4, 8 and 16, with bit 1 always set: design and contours give 1
// + 2 + 4 = 7. SwitchAreaPick unpacks the same bits, so both must change together.
long CModelCompQor::ShowMask()
{
    const auto ticked = [this](UINT id) { return Control(id).checked; };
    return 1 | (ticked(kShowDesign) ? 2 : 0) | (ticked(kShowContours) ? 4 : 0) | (ticked(kShowGouges) ? 8 : 0) |
           (ticked(kShowUncut) ? 16 : 0);
}

void CModelCompQor::ShowDisplay()
{
    guiSetShowElmModelComp(ShowMask());
    if (m_services.redrawViews)
        m_services.redrawViews();
}

// Every on class above the one before it, the first not below the least threshold.
bool CModelCompQor::ThresholdsRise()
{
    const double least = number(Control(kLeastThreshold).text);
    for (const auto& classes : m_classes) {
        if (classes[0].on && least > classes[0].threshold)
            return false;
        // Stopping at the first off class is enough, since no later one can be on. Equal
        // neighbours are refused (0.1, 0.2, 0.2), while a first class equal to the least threshold
        // passes.
        for (int row = 1; row < kClasses && classes[row].on; ++row)
            if (classes[row].threshold <= classes[row - 1].threshold)
                return false;
    }
    return true;
}

void CModelCompQor::Compare()
{
    if (!ThresholdsRise()) {
        const std::wstring c = TxLoadString(kTextClass);
        const std::wstring order = TxLoadString(kTextLeast) + L" <= " + c + L"1 < " + c + L"2 < " + c + L"3";
        AfxMessageBox((TxLoadString(kTextRefused) + L"\n" + order).c_str(), MB_OK | MB_ICONERROR, kTextRefused);
        return;
    }
    // a path typed into the field is loaded now; one the engine refuses starts nothing
    if (Control(kDesign).text != m_loadedDesign && !ChooseDesign(Control(kDesign).text))
        return;
    tagGUIPackParams block{};
    const GuiModelCompSettings s{block};
    for (int kind = 0; kind < kKinds; ++kind)
        for (int row = 0; row < kClasses; ++row) {
            const Class& c = m_classes[kind][row];
            // An off class goes out as 0, which TakeSettings reads back as off; its typed
            // threshold stays in m_classes and in the field.
            s.threshold(kClasses * kind + row) = c.on ? c.threshold : 0;
            putColour(c.colour, &s.colour(9 * kind + 3 * row));
        }
    guiSetTolModelComp(&block);
    // Set before the job starts: if it ended within the call, setting this afterwards would leave
    // the form locked.
    m_bRunning = true;
    EnableControls();
    // The callback holds this, so the dialog must outlive the job; Close sees to that by doing
    // nothing while m_bRunning is set. If no job could be started, the form is opened again at
    // once.
    if (!m_services.startModelComp || !m_services.startModelComp([this](long result) { ComparisonEnded(result); })) {
        m_bRunning = false;
        EnableControls();
    }
}

// The job's own result number is ignored; whether there is something to show is asked of the
// engine.
void CModelCompQor::ComparisonEnded(long)
{
    m_bRunning = false;
    long gouge = -1, uncut = -1;
    // Here 0 means there is no result to take, unlike guiSetDesignModelComp, where 0 is success.
    if (guiGetResultModelComp(&gouge, &uncut) == 0) {
        EnableControls();
        ShowStatesAgain();
        return;
    }
    m_reached = {gouge, uncut};
    // Must precede EnableControls, which opens the gouge and uncut ticks only with a result, and
    // ShowClasses, which fills the reached column only then.
    m_bResult = true;
    EnableControls();
    if (m_services.updateMessages)
        m_services.updateMessages();
    // The views change from the design and its contours to what the comparison found. Refresh is
    // avoided here because it would clear m_bResult and tick the design again.
    Control(kShowDesign).checked = Control(kShowContours).checked = false;
    Control(kShowGouges).checked = Control(kShowUncut).checked = true;
    ShowDisplay();
    ShowClasses();
    ShowStatesAgain();
}

// Reads three fields with consecutive ids as X, Y, Z; it serves the placement point, the corners
// and the rotation angles alike.
txpos CModelCompQor::Point(UINT firstId)
{
    return {number(Control(firstId).text), number(Control(firstId + 1).text), number(Control(firstId + 2).text)};
}

void CModelCompQor::ShowPoint(UINT firstId, const txpos& point)
{
    Control(firstId).text = Trimmed(point.x);
    Control(firstId + 1).text = Trimmed(point.y);
    Control(firstId + 2).text = Trimmed(point.z);
}

std::wstring CModelCompQor::Trimmed(double value) const
{
    return m_services.formatTrimmed ? m_services.formatTrimmed(value) : TxFormatString(L"%g", value);
}

// The comparison's state stays the engine's while its job runs; it is released after.
void CModelCompQor::Close(INT_PTR result)
{
    if (m_bRunning)
        return;
    // Ends a waiting pick while the views are still bound to the dialog.
    if (Control(kAreaPick).checked)
        SwitchAreaPick(false);
    if (m_bBound && m_services.bindViews)
        m_services.bindViews(nullptr);
    m_bBound = false;
    guiTermModelComp();
    // Drawn after the engine has released the comparison, so that the views no longer show it.
    if (m_services.redrawViews)
        m_services.redrawViews();
    EndDialog(static_cast<int>(result));
    if (m_services.closed)
        m_services.closed();
}

// While the area is drawn the area map is hidden; afterwards the views show what they
// showed before.
void CModelCompQor::SwitchAreaPick(bool on)
{
    Control(kAreaPick).checked = on;
    // the switch shows its second picture while it waits for a band
    Control(kAreaPick).image = m_areaPickImages[on ? 1 : 0];
    if (m_services.areaPick)
        m_services.areaPick(on);
    if (on) {
        // The ticks are saved before the contours are cleared; otherwise switching off could not
        // bring them back.
        m_nSavedMask = ShowMask();
        Control(kShowContours).checked = false;
    } else {
        // Valid only after a switch on, which stored the mask. A saved 7 restores design and
        // contours and clears gouges and uncut.
        Control(kShowDesign).checked = (m_nSavedMask & 2) != 0;
        Control(kShowContours).checked = (m_nSavedMask & 4) != 0;
        Control(kShowGouges).checked = (m_nSavedMask & 8) != 0;
        Control(kShowUncut).checked = (m_nSavedMask & 16) != 0;
    }
    ShowDisplay();
    ShowStatesAgain();
}

LRESULT CModelCompQor::OnAreaPicked(WPARAM view, LPARAM)
{
    const long number = static_cast<long>(view);
    // The corners in force are passed in and the engine overwrites them with those of the band
    // drawn in that view.
    txpos corner1 = Point(kCorner1X), corner2 = Point(kCorner2X);
    guiGetRubberBandAreaModelComp(number, &corner1, &corner2);
    // The band is ended only after its area has been read.
    guiEndRubberBandTxView(number);
    const auto shown = [this](double value) {
        return m_services.formatNumber ? m_services.formatNumber(value) : TxFormatString(L"%g", value);
    };
    for (int axis = 0; axis < 3; ++axis) {
        const double one[] = {corner1.x, corner1.y, corner1.z}, two[] = {corner2.x, corner2.y, corner2.z};
        Control(kCorner1X + axis).text = shown(one[axis]);
        Control(kCorner2X + axis).text = shown(two[axis]);
    }
    // Switching off restores the earlier ticks, so the contours are ticked after it; the other way
    // round the saved mask could clear them again. SendArea then sends the new corners and the
    // display together.
    SwitchAreaPick(false);
    Control(kShowContours).checked = true;
    SendArea();
    ShowStatesAgain();
    return 0;
}
