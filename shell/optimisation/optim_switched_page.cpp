// What the feed optimisation sheet's switched detail pages share.
#include "optimisation/optim_switched_page.h"

#include "gui_engine_views.h"

COptimSwitchedPage::COptimSwitchedPage(UINT idd, UINT onId, std::initializer_list<UINT> switched)
    : CTxPropertyPage(idd), m_onId(onId), m_switched(switched)
{
}

void COptimSwitchedPage::LoadSwitched(const tagGUIPackParams& block, double* values, size_t count)
{
    const GuiSimOptimStage stage{block};
    m_nMode = stage.flag(0);
    m_bOn = stage.flag(1);
    for (size_t i = 0; i < count; ++i)
        values[i] = stage.value(static_cast<int>(i));
}

void COptimSwitchedPage::StoreSwitched(tagGUIPackParams& block, const double* values, size_t count) const
{
    const GuiSimOptimStage stage{block};
    stage.flag(1) = m_bOn;
    for (size_t i = 0; i < count; ++i)
        stage.value(static_cast<int>(i)) = values[i];
}

void COptimSwitchedPage::Enable()
{
    const bool on = Control(m_onId).checked;
    for (UINT id : m_switched)
        Control(id).enabled = on;
}

void COptimSwitchedPage::FormClicked(UINT id)
{
    CTxPropertyPage::FormClicked(id);
    if (id == m_onId)
        Enable();
}
