// The feed optimisation sheet's Z-angle page.
#include "optimisation/optim_zangle_page.h"

#include <iterator>

#include "app/app_strings.h"
#include "optimisation/optim_feed_mode.h"
#include "optimisation/optim_pictures.h"
#include "gui_engine_views.h"
#include "string_table.h"

namespace {

using Z = COptimZangleSetting;
// Edits one half of a twelve-value array at a time, the half being picked by the current feed
// mode. Text moves between the controls and that half when the page opens, when the mode changes
// and when the values are written; the other half stays as it was.
constexpr UINT kTextPage = 21700, kTextOn = 21701, kTextDown90 = 21702, kTextDown60 = 21703,
               kTextDown30 = 21704, kTextUp90 = 21705, kTextUp60 = 21706, kTextUp30 = 21707;
constexpr size_t kSlots = 6;

#include "optimisation/optim_zangle_page.txres.inc"

} // namespace

COptimZangleSetting::COptimZangleSetting()
    : TxDynamic(IDD_OPTIM_ZANGLE, kOn,
                {kValues[0], kValues[1], kValues[2], kValues[3], kValues[4], kValues[5], kUnits[0], kUnits[1],
                 kUnits[2], kUnits[3], kUnits[4], kUnits[5], kPicture},
                true)
{
}

// Slots 0 to 5 serve kOptimFeedsGiven; all other modes share slots 6 to 11.
double* COptimZangleSetting::ModeValues() { return m_values + (m_nMode == kOptimFeedsGiven ? 0 : kSlots); }

void COptimZangleSetting::SetMode(int16_t mode)
{
    // Must run before m_nMode changes, because ModeValues picks its half by that member: done
    // afterwards, the typed numbers would land among the new mode's values.
    if (m_bCreated)
        CollectModeValues();
    m_nMode = mode;
    if (m_bCreated)
        ShowModeValues();
}

BOOL COptimZangleSetting::OnInitDialog()
{
    const BOOL result = CTxPropertyPage::OnInitDialog();
    m_bCreated = true;
    OptimShowPicture(*this, kPicture, kOptimZanglePicture);
    ShowModeValues();
    return result;
}

void COptimZangleSetting::ShowModeValues()
{
    const double* values = ModeValues();
    for (size_t i = 0; i < kSlots; ++i) {
        Control(kValues[i]).text = OptimNumberText(values[i]);
        Control(kUnits[i]).text = OptimFeedModeUnit(m_nMode);
    }
    Control(kModeLabel).text = OptimFeedModeName(m_nMode);
    Control(kOn).checked = m_bOn == 1;
    Enable();
}

void COptimZangleSetting::CollectModeValues()
{
    double* values = ModeValues();
    for (size_t i = 0; i < kSlots; ++i)
        values[i] = OptimNumberOf(Control(kValues[i]).text);
    // Kept along with the numbers, since ShowModeValues sets the box from m_bOn and would
    // otherwise undo a fresh tick on a mode change.
    m_bOn = Control(kOn).checked ? 1 : 0;
}

BOOL COptimZangleSetting::WriteValues()
{
    if (m_bCreated)
        CollectModeValues();
    return TRUE;
}
