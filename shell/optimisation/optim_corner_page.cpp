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
constexpr UINT kTextPage = 21076, kTextOn = 21077, kTextAngle = 21078, kTextBefore = 21079, kTextAfter = 21080,
               kTextGroup = 21081, kTextOneValue = 21082, kTextByTable = 21083, kTextAngles = 21084;
constexpr UINT kGroup = 1236, kAnglesLabel = 1012;
// Where the fields lie in the block's doubles.
constexpr size_t kAngleField = 0, kRateField = 3, kFeedField = 4, kBoundaryField = 5, kTableRates = 10,
                 kTableFeeds = 15;
constexpr int16_t kGivenFeeds = kOptimFeedsGiven;

constexpr TxStringEntry kStrings[] = {
    {kTextPage, L"Corners"},
    {kTextOn, L"Slow down at corners"},
    {kTextAngle, L"Corners sharper than (degrees)"},
    {kTextBefore, L"Slow down before the corner (mm)"},
    {kTextAfter, L"Slow down after the corner (mm)"},
    {kTextGroup, L"Slow down by"},
    {kTextOneValue, L"one value"},
    {kTextByTable, L"the corner's angle, from the table below"},
    {kTextAngles, L"Angles (degrees)"},
};

using K = TxFormKind;
constexpr TxFormItem kItems[] = {
    {C::kOn, K::CheckBox, kTextOn, 0, 0, 1, 3},
    {C::kModeLabel, K::Label, 0, 0, 3, 1, 3},
    {C::kAngle, K::Edit, kTextAngle, 1, 1, 1, 2},
    {C::kBefore, K::Edit, kTextBefore, 2, 1, 1, 2},
    {C::kAfter, K::Edit, kTextAfter, 3, 1, 1, 2},
    {C::kPicture, K::Image, 0, 1, 5, 3, 1},
    {kGroup, K::GroupBox, kTextGroup, 4, 0, 4, 6},
    {C::kOneValue, K::RadioButton, kTextOneValue, 4, 0},
    {C::kByTable, K::RadioButton, kTextByTable, 5, 0, 1, 3},
    {C::kValue, K::Edit, 0, 4, 1},
    {C::kValueUnit, K::Label, 0, 4, 2},
    {kAnglesLabel, K::Label, kTextAngles, 6, 0},
    {C::kFirstBoundary, K::Label, 0, 6, 1},
    {C::kBoundaries[0], K::Edit, 0, 6, 2},
    {C::kBoundaries[1], K::Edit, 0, 6, 3},
    {C::kBoundaries[2], K::Edit, 0, 6, 4},
    {C::kLastBoundary, K::Label, 0, 6, 5},
    {C::kTableUnit, K::Label, 0, 7, 0},
    {C::kTableValues[0], K::Edit, 0, 7, 1},
    {C::kTableValues[1], K::Edit, 0, 7, 2},
    {C::kTableValues[2], K::Edit, 0, 7, 3},
    {C::kTableValues[3], K::Edit, 0, 7, 4},
    {C::kTableValues[4], K::Edit, 0, 7, 5},
    {C::kTablePicture, K::Image, 0, 8, 1, 1, 3},
};
const TxFormTables g_tables{kStrings, {{IDD_OPTIM_CORNER, kTextPage, kItems}}};

std::wstring numberText(double value) { return OptimNumberText(value); }
double numberOf(const std::wstring& text) { return OptimNumberOf(text); }

} // namespace

COptimCornerSetting::COptimCornerSetting() : TxDynamic(IDD_OPTIM_CORNER) {}

void COptimCornerSetting::LoadFromBlock(const tagGUIPackParams& block)
{
    const GuiSimOptimStage stage{block};
    for (size_t i = 0; i < std::size(m_flags); ++i)
        m_flags[i] = stage.flag(static_cast<int>(i));
    for (size_t i = 0; i < std::size(m_values); ++i)
        m_values[i] = stage.value(static_cast<int>(i));
}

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
    Control(kOneValue).checked = m_flags[2] != 1;
    Control(kAngle).text = numberText(m_values[kAngleField]);
    Control(kBefore).text = numberText(m_values[1]);
    Control(kAfter).text = numberText(m_values[2]);
    Control(kFirstBoundary).text = numberText(m_values[kBoundaryField]);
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
    for (size_t i = 0; i < std::size(kTableValues); ++i)
        Control(kTableValues[i]).text = numberText(m_values[(given ? kTableFeeds : kTableRates) + i]);
}

void COptimCornerSetting::Enable()
{
    const bool on = Control(kOn).checked;
    for (UINT id : {kAngle, kBefore, kAfter, kOneValue, kByTable, kPicture})
        Control(id).enabled = on;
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
    m_values[kBoundaryField] = 0;
    for (size_t i = 0; i < std::size(kBoundaries); ++i)
        m_values[kBoundaryField + 1 + i] = numberOf(Control(kBoundaries[i]).text);
    // the last boundary as shown: the angle to four decimals
    m_values[kBoundaryField + 4] = numberOf(numberText(m_values[kAngleField]));
    for (size_t i = 0; i < std::size(kTableValues); ++i)
        m_values[(given ? kTableFeeds : kTableRates) + i] = numberOf(Control(kTableValues[i]).text);
    return TRUE;
}
