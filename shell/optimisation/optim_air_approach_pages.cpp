// The feed optimisation sheet's air-cut and approach pages.
#include "optimisation/optim_air_approach_pages.h"

#include <iterator>

#include "app/app_strings.h"
#include "optimisation/optim_feed_mode.h"
#include "optimisation/optim_pictures.h"
#include "gui_engine_views.h"
#include "string_table.h"

namespace {

using A = COptimAirSetting;
using P = COptimApproachSetting;
// Two dialog pages, each editing three doubles held in m_values. OnInitDialog copies the members
// into the controls and WriteValues reads them back; before the dialog exists the members alone
// carry the state, which is why m_bCreated is tested before controls are touched. The air page
// needs the feed mode only for a label, while on the approach page the mode also picks which
// stored value the edit stands for.
constexpr UINT kTextAirPage = 21710, kTextAirOn = 21711, kTextAirSpeed = 21712, kTextNearSpeed = 21713,
               kTextNearDistance = 21714, kTextNearGroup = 21715;
constexpr UINT kTextApproachPage = 21720, kTextApproachOn = 21721, kTextApproachValue = 21722,
               kTextApproachDistance = 21723;
constexpr UINT kNearGroup = 1247;

#include "optimisation/optim_air_approach_pages.txres.inc"

// Kept in the order of m_values: entry i is the control of m_values[i] when showing and when
// reading back, so both must be reordered together.
constexpr UINT kAirValueIds[] = {A::kSpeed, A::kNearSpeed, A::kDistance};
constexpr size_t kApproachFeed = 0, kApproachRate = 1, kApproachDistance = 2;

} // namespace

COptimAirSetting::COptimAirSetting()
    : TxDynamic(IDD_OPTIM_AIR, kOn,
                {kSpeed, kNearSpeed, kDistance, kUnits[0], kUnits[1], kUnits[2], kNearGroup, kPicture})
{
}

void COptimAirSetting::SetMode(int16_t mode)
{
    // Kept even before the dialog exists, since OnInitDialog shows the name from it.
    m_nMode = mode;
    if (m_bCreated)
        Control(kModeLabel).text = OptimFeedModeName(mode);
}

BOOL COptimAirSetting::OnInitDialog()
{
    const BOOL result = CTxPropertyPage::OnInitDialog();
    m_bCreated = true;
    OptimShowPicture(*this, kPicture, kOptimAirPicture);
    Control(kUnits[0]).text = L"mm/min";
    Control(kUnits[1]).text = L"mm/min";
    Control(kUnits[2]).text = L"mm";
    Control(kModeLabel).text = OptimFeedModeName(m_nMode);
    Control(kOn).checked = m_bOn == 1;
    for (size_t i = 0; i < std::size(kAirValueIds); ++i)
        Control(kAirValueIds[i]).text = OptimNumberText(m_values[i]);
    Enable();
    return result;
}

BOOL COptimAirSetting::WriteValues()
{
    if (!m_bCreated)
        return TRUE;
    m_bOn = Control(kOn).checked ? 1 : 0;
    for (size_t i = 0; i < std::size(kAirValueIds); ++i)
        m_values[i] = OptimNumberOf(Control(kAirValueIds[i]).text);
    return TRUE;
}

COptimApproachSetting::COptimApproachSetting()
    : TxDynamic(IDD_OPTIM_APPROACH, kOn, {kValue, kDistance, kValueUnit, kDistanceUnit, kPicture})
{
}

void COptimApproachSetting::ShowModeValue(int16_t mode)
{
    m_nMode = mode;
    if (!m_bCreated)
        return;
    Control(kModeLabel).text = OptimFeedModeName(mode);
    Control(kValueUnit).text = OptimFeedModeUnit(mode);
    // Calculated and override share the rate, so switching between them shows m_values[1] again;
    // given shows m_values[0].
    Control(kValue).text = OptimNumberText(m_values[mode == kOptimFeedsGiven ? kApproachFeed : kApproachRate]);
}

BOOL COptimApproachSetting::OnInitDialog()
{
    const BOOL result = CTxPropertyPage::OnInitDialog();
    // Must be set before ShowModeValue, which otherwise returns before filling the labels and the
    // value.
    m_bCreated = true;
    OptimShowPicture(*this, kPicture, kOptimApproachPicture);
    Control(kDistanceUnit).text = L"mm";
    ShowModeValue(m_nMode);
    Control(kOn).checked = m_bOn == 1;
    Enable();
    Control(kDistance).text = OptimNumberText(m_values[kApproachDistance]);
    return result;
}

BOOL COptimApproachSetting::WriteValues()
{
    if (!m_bCreated)
        return TRUE;
    m_bOn = Control(kOn).checked ? 1 : 0;
    // Only the current mode's slot is written: with the feeds given, a typed 300 goes to
    // m_values[0] and the rate in m_values[1] stays as it was.
    m_values[m_nMode == kOptimFeedsGiven ? kApproachFeed : kApproachRate] = OptimNumberOf(Control(kValue).text);
    m_values[kApproachDistance] = OptimNumberOf(Control(kDistance).text);
    return TRUE;
}
