// The feed optimisation sheet's corner page.
#include "optimisation/optim_corner_page.h"

#include <cwchar>
#include <iterator>

#include "app/app_strings.h"
#include "optimisation/optim_feed_mode.h"
#include "optimisation/optim_pictures.h"
#include "gui_engine_views.h"
#include "string_table.h"

namespace {

using C = COptimCornerSetting;
// A dialog page that edits a local copy of one engine settings block: three flags and twenty
// doubles. LoadFromBlock fills the copy, OnInitDialog shows it, WriteValues reads the controls
// into it and StoreToBlock hands it back, so typed text reaches the block only when WriteValues
// runs before StoreToBlock. The feed mode in m_flags[0] decides whether the value fields stand for
// the rates or the feeds, and the set not shown passes through unchanged.
constexpr UINT kTextPage = 21076, kTextOn = 21077, kTextAngle = 21078, kTextBefore = 21079, kTextAfter = 21080,
               kTextGroup = 21081, kTextOneValue = 21082, kTextByTable = 21083, kTextAngles = 21084;
constexpr UINT kGroup = 1236, kAnglesLabel = 1012;
// Where the fields lie in the block's doubles.
constexpr size_t kAngleField = 0, kRateField = 3, kFeedField = 4, kBoundaryField = 5, kTableRates = 10,
                 kTableFeeds = 15;
constexpr int16_t kGivenFeeds = kOptimFeedsGiven;

#include "optimisation/optim_corner_page.txres.inc"

std::wstring numberText(double value) { return OptimNumberText(value); }
double numberOf(const std::wstring& text) { return OptimNumberOf(text); }

} // namespace

COptimCornerSetting::COptimCornerSetting() : TxDynamic(IDD_OPTIM_CORNER) {}

// Fills only the members and refreshes no control, so a load shows up on the page when
// OnInitDialog runs after it.
void COptimCornerSetting::LoadFromBlock(const tagGUIPackParams& block)
{
    const GuiSimOptimStage stage{block};
    for (size_t i = 0; i < std::size(m_flags); ++i)
        m_flags[i] = stage.flag(static_cast<int>(i));
    for (size_t i = 0; i < std::size(m_values); ++i)
        m_values[i] = stage.value(static_cast<int>(i));
}

// Every flag and double goes back, including the mode and the values of the mode not shown; the
// controls are not read here.
void COptimCornerSetting::StoreToBlock(tagGUIPackParams& block) const
{
    const GuiSimOptimStage stage{block};
    for (size_t i = 0; i < std::size(m_flags); ++i)
        stage.flag(static_cast<int>(i)) = m_flags[i];
    for (size_t i = 0; i < std::size(m_values); ++i)
        stage.value(static_cast<int>(i)) = m_values[i];
}

void COptimCornerSetting::SetMode(int16_t mode)
{
    m_flags[0] = mode;
    if (!m_bCreated)
        return;
    // Both calls read m_flags[0], so the new mode has to be stored first.
    ShowMode();
    ShowModeValues();
}

BOOL COptimCornerSetting::OnInitDialog()
{
    const BOOL result = CTxPropertyPage::OnInitDialog();
    m_bCreated = true;
    OptimShowPicture(*this, kPicture, kOptimCornerPicture);
    OptimShowPicture(*this, kTablePicture, kOptimCornerTablePicture);
    ShowMode();
    Control(kOn).checked = m_flags[1] == 1;
    Control(kByTable).checked = m_flags[2] == 1;
    // The two choices are derived from one flag, so exactly one is checked; a flag other than 1
    // counts as one value.
    Control(kOneValue).checked = m_flags[2] != 1;
    Control(kAngle).text = numberText(m_values[kAngleField]);
    Control(kBefore).text = numberText(m_values[1]);
    Control(kAfter).text = numberText(m_values[2]);
    Control(kFirstBoundary).text = numberText(m_values[kBoundaryField]);
    // The five boundaries fill m_values[5] to m_values[9]; this loop shows 6 to 8, the ones
    // between the first and the last.
    for (size_t i = 0; i < std::size(kBoundaries); ++i)
        Control(kBoundaries[i]).text = numberText(m_values[kBoundaryField + 1 + i]);
    // the last boundary is the corner angle, also where the engine holds none yet
    Control(kLastBoundary).text = Control(kAngle).text;
    ShowModeValues();
    Enable();
    return result;
}

void COptimCornerSetting::ShowMode()
{
    const int16_t mode = m_flags[0];
    Control(kModeLabel).text = OptimFeedModeName(mode);
    const wchar_t* unit = OptimFeedModeUnit(mode);
    Control(kValueUnit).text = unit;
    Control(kTableUnit).text = unit;
}

void COptimCornerSetting::ShowModeValues()
{
    const bool given = m_flags[0] == kGivenFeeds;
    Control(kValue).text = numberText(m_values[given ? kFeedField : kRateField]);
    // The rates lie in m_values[10] to [14] and the feeds in [15] to [19]: the third table value
    // is m_values[12] as a rate and m_values[17] as a feed.
    for (size_t i = 0; i < std::size(kTableValues); ++i)
        Control(kTableValues[i]).text = numberText(m_values[(given ? kTableFeeds : kTableRates) + i]);
}

void COptimCornerSetting::Enable()
{
    const bool on = Control(kOn).checked;
    for (UINT id : {kAngle, kBefore, kAfter, kOneValue, kByTable, kPicture})
        Control(id).enabled = on;
    // Three levels: the switch frees the general fields, and the choice between one value and the
    // table frees one of the two groups below. A greyed field keeps its text, and WriteValues
    // still reads it.
    const bool oneValue = on && Control(kOneValue).checked, byTable = on && Control(kByTable).checked;
    for (UINT id : {kValue, kValueUnit})
        Control(id).enabled = oneValue;
    for (UINT id : {kFirstBoundary, kLastBoundary, kTableUnit, kAnglesLabel, kTablePicture})
        Control(id).enabled = byTable;
    for (UINT id : kBoundaries)
        Control(id).enabled = byTable;
    for (UINT id : kTableValues)
        Control(id).enabled = byTable;
}

void COptimCornerSetting::FormClicked(UINT id)
{
    CTxPropertyPage::FormClicked(id);
    if (id == kOn || id == kOneValue || id == kByTable)
        Enable();
}

void COptimCornerSetting::FormTyped(UINT id, const std::wstring& text)
{
    CTxPropertyPage::FormTyped(id, text);
    // the table's last boundary is the corner angle
    if (id == kAngle)
        Control(kLastBoundary).text = Control(kAngle).text;
}

// Reads the controls into the members whether they are enabled or not, so turning the page off
// does not lose its numbers. Without a dialog the loaded members stand and the result is still
// TRUE.
BOOL COptimCornerSetting::WriteValues()
{
    if (!m_bCreated)
        return TRUE;
    m_flags[1] = Control(kOn).checked ? 1 : 0;
    m_flags[2] = Control(kByTable).checked ? 1 : 0;
    m_values[kAngleField] = numberOf(Control(kAngle).text);
    m_values[1] = numberOf(Control(kBefore).text);
    m_values[2] = numberOf(Control(kAfter).text);
    const bool given = m_flags[0] == kGivenFeeds;
    m_values[given ? kFeedField : kRateField] = numberOf(Control(kValue).text);
    // The table begins at angle 0 regardless of what was loaded or is shown in the first boundary.
    m_values[kBoundaryField] = 0;
    for (size_t i = 0; i < std::size(kBoundaries); ++i)
        m_values[kBoundaryField + 1 + i] = numberOf(Control(kBoundaries[i]).text);
    // the last boundary as shown: the angle to four decimals
    m_values[kBoundaryField + 4] = numberOf(numberText(m_values[kAngleField]));
    // The same choice of slots as in ShowModeValues; if the two differed, feeds would be stored as
    // rates.
    for (size_t i = 0; i < std::size(kTableValues); ++i)
        m_values[(given ? kTableFeeds : kTableRates) + i] = numberOf(Control(kTableValues[i]).text);
    return TRUE;
}
