// The feed optimisation sheet's material page.
#include "optimisation/optim_material_page.h"

#include <algorithm>
#include <cwchar>

#include "app/app_strings.h"
#include "optimisation/optim_feed_mode.h"
#include "gui_engine_views.h"
#include "string_table.h"

namespace {

using M = COptimMaterialSetting;
// A dialog page for one feed override that comes either from a list of named entries or from
// direct typing. LoadFromBlock decides which: with at least one entry HasTable is true, and from
// then on the shown value, the read-only state and the member that WriteValues fills all follow
// it. The two overrides are kept apart, so editing one leaves the other alone.
constexpr UINT kTextPage = 21730, kTextOn = 21731, kTextMaterial = 21732, kTextOverride = 21733;

#include "optimisation/optim_material_page.txres.inc"

} // namespace

COptimMaterialSetting::COptimMaterialSetting() : TxDynamic(IDD_OPTIM_MATERIAL) {}

void COptimMaterialSetting::LoadFromBlock(const tagGUIPackParams& block)
{
    const GuiSimOptimStage stage{block};
    m_nMode = stage.flag(0);
    m_bOn = stage.flag(1);
    // The block holds a fraction and the page a percentage: 0.85 is shown as 85, and StoreToBlock
    // turns it back into 0.85.
    m_tableOverride = stage.value(0) * 100.0;
    m_directOverride = stage.value(1);
    // The count comes from the block, so it is limited to 0 to 16 before it is used as an index.
    const int count = std::clamp<int32_t>(stage.namedCount(), 0, kMaxEntries);
    m_names.clear();
    m_entryValues.clear();
    for (int i = 0; i < count; ++i) {
        const wchar_t* name = stage.namedText(i);
        // The length is bounded because a name that fills its whole slot may have no terminator.
        m_names.emplace_back(name, wcsnlen(name, kGuiTextChars));
        m_entryValues.push_back(stage.namedValue(i));
    }
}

// The mode and the entries are only read from the block, so they are not written back.
void COptimMaterialSetting::StoreToBlock(tagGUIPackParams& block) const
{
    const GuiSimOptimStage stage{block};
    stage.flag(1) = m_bOn;
    stage.value(0) = m_tableOverride * 0.01;
    stage.value(1) = m_directOverride;
}

BOOL COptimMaterialSetting::OnInitDialog()
{
    const BOOL result = CTxPropertyPage::OnInitDialog();
    m_bCreated = true;
    Control(kUnit).text = L"%";
    Control(kOn).checked = m_bOn == 1;
    Control(kModeLabel).text = OptimFeedModeName(m_nMode);
    SetItems(kMaterial, m_names);
    if (HasTable())
        Control(kMaterial).selection = 0;
    Control(kOverride).text = OptimNumberText(HasTable() ? m_tableOverride : m_directOverride);
    EnableByMode();
    return result;
}

void COptimMaterialSetting::SetMode(int16_t mode)
{
    m_nMode = mode;
    if (!m_bCreated)
        return;
    Control(kModeLabel).text = OptimFeedModeName(mode);
    // The override's text is left alone, since this page has a single value for all modes.
    EnableByMode();
}

// The override does not count while the feeds are given.
void COptimMaterialSetting::EnableByMode()
{
    // The switch is greyed but keeps its tick, so the override's fields come back as they were
    // when the mode changes again.
    const bool counts = m_nMode != kOptimFeedsGiven;
    Control(kOn).enabled = counts;
    Enable(counts && Control(kOn).checked);
}

void COptimMaterialSetting::Enable(bool on)
{
    for (UINT id : {kOverride, kUnit})
        Control(id).enabled = on;
    Control(kMaterial).enabled = on && HasTable();
    // with a table the override is the chosen entry's
    Control(kOverride).readOnly = HasTable();
}

void COptimMaterialSetting::FormClicked(UINT id)
{
    CTxPropertyPage::FormClicked(id);
    // The mode needs no test here, because EnableByMode greys the switch while the feeds are
    // given.
    if (id == kOn)
        Enable(Control(kOn).checked);
}

void COptimMaterialSetting::FormSelected(UINT id, int index)
{
    CTxPropertyPage::FormSelected(id, index);
    // The selection can be -1 when nothing is chosen, hence the range test before indexing. The
    // entry's value goes into the edit, from where WriteValues takes it.
    const int chosen = Control(kMaterial).selection;
    if (id == kMaterial && chosen >= 0 && static_cast<size_t>(chosen) < m_entryValues.size())
        Control(kOverride).text = OptimNumberText(m_entryValues[static_cast<size_t>(chosen)]);
}

BOOL COptimMaterialSetting::WriteValues()
{
    if (!m_bCreated)
        return TRUE;
    m_bOn = Control(kOn).checked ? 1 : 0;
    (HasTable() ? m_tableOverride : m_directOverride) = OptimNumberOf(Control(kOverride).text);
    return TRUE;
}
