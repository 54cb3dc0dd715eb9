// What the feed optimisation sheet's switched detail pages share.
#include "optimisation/optim_switched_page.h"

#include "gui_engine_views.h"

// Moves a mode, an on switch and a run of values between a settings block and a detail page, and
// ties a group of controls to the page's check box. The derived page supplies the storage through
// Values(), whose length sets how many values are copied.
COptimSwitchedPage::COptimSwitchedPage(UINT idd, UINT onId, std::initializer_list<UINT> switched, bool keepsMode)
    : CTxPropertyPage(idd), m_onId(onId), m_switched(switched), m_bKeepsMode(keepsMode)
{
}

void COptimSwitchedPage::LoadFromBlock(const tagGUIPackParams& block)
{
    const GuiSimOptimStage stage{block};
    m_nMode = stage.flag(0);
    m_bOn = stage.flag(1);
    const std::span<double> values = Values();
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = stage.value(static_cast<int>(i));
}

void COptimSwitchedPage::StoreToBlock(tagGUIPackParams& block) const
{
    const GuiSimOptimStage stage{block};
    // A page that does not keep the mode leaves flag 0 of the block as the caller passed it, even
    // if its own m_nMode has changed since loading.
    if (m_bKeepsMode)
        stage.flag(0) = m_nMode;
    stage.flag(1) = m_bOn;
    const std::span<const double> values = Values();
    for (size_t i = 0; i < values.size(); ++i)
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
