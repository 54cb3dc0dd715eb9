// The turning insert editor's cutting-load pages as parts of its form.
#include "toolparts/tool_load_pages.h"

#include <algorithm>
#include <cmath>

#include "gui_tools_views.h"
#include "string_table.h"
#include "toolparts/tool_services.h"

namespace {

using L = CToolLoad;
using O = CToolLoadOpt;
using K = TxFormKind;

// The labels take their control's number as their text where the program's table already
// gives that number other words (the limits' 20571 and 20572, 20254).
constexpr UINT kTextRemovedVolume = 1868, kTextUpper = 1869, kTextLower = 1870, kTextFeedPerTurn = 1992,
               kTextLineValues = 1993, kTextSwitch = 1994, kTextValue5 = 1995, kTextValue6 = 1996,
               kTextValue7 = 1997, kTextChoice1 = 2002, kTextChoice2 = 2003, kTextPercent = 2006,
               kTextValue8 = 2007;

#include "toolparts/tool_load_pages.txres.inc"

double valueOf(CTxFormDialog& form, UINT id) { return TxToolNumber(form.Control(id).text); }

void show(CTxFormDialog& form, UINT id, double value)
{
    std::wstring shown = TxToolNumberText(value);
    TxFormExchange(form, false).Text(id, shown);
}

// The choices' items are the numbers the line holds; the first list offers two of them.
constexpr int kChoice1Items = 2, kChoice2Items = 3;

// An item's text equals its place, so the selection can be stored as the value itself: a count of
// 3 gives 0, 1 and 2.
void fillChoice(CTxFormDialog& form, UINT id, int count)
{
    std::vector<std::wstring> items;
    for (int i = 0; i < count; ++i)
        items.push_back(std::to_wstring(i));
    form.SetItems(id, std::move(items));
    form.Control(id).selection = 0;
}

// The item whose data is the value, or the first when none has it (an item's data is its
// place).
void choose(CTxFormDialog& form, UINT id, int32_t value)
{
    // The items must be filled first, as their number is the limit. In a list of two, 1 selects
    // the second item, while 2 or -1 falls back to the first.
    const int count = static_cast<int>(form.Control(id).items.size());
    int index = value >= 0 && value < count ? value : 0;
    TxFormExchange(form, false).Index(id, index);
}

} // namespace

// ---- cutting load --------------------------------------------------------------------------

void CToolLoad::AddItems(std::vector<TxFormItem>& items, int page, int row)
{
    // Takes up two rows, so whatever follows on the page starts at row + 2 or below. The labels
    // are created without a text and get their words in Bind.
    items.push_back({kBase + 1868, K::Label, 0, row, 0, 1, 2, page});
    items.push_back({kBase + 1869, K::Label, 0, row, 2, 1, 1, page});
    items.push_back({kUpper, K::ComboDropDown, 0, row, 3, 1, 1, page});
    items.push_back({kBase + 1870, K::Label, 0, row + 1, 2, 1, 1, page});
    items.push_back({kLower, K::ComboDropDown, 0, row + 1, 3, 1, 1, page});
}

// Needs the controls from AddItems to be in the form already. Until it has run, SetParams and
// GetParams do nothing.
void CToolLoad::Bind(CTxFormDialog& form)
{
    m_pForm = &form;
    form.Control(kBase + 1868).text = TxLoadString(kTextRemovedVolume);
    form.Control(kBase + 1869).text = TxLoadString(kTextUpper);
    form.Control(kBase + 1870).text = TxLoadString(kTextLower);
}

void CToolLoad::SetParams(const tagGUIPackParams& block)
{
    const GuiToolEntry tool{block};
    if (!m_pForm)
        return;
    // Slots 0 and 1 belong to this part; the optimisation part starts at slot 2 of the same block.
    show(*m_pForm, kUpper, tool.cutVolume(0));
    show(*m_pForm, kLower, tool.cutVolume(1));
}

// Writes just its two slots and leaves the rest of the block as it was, so several parts can fill
// one block in turn.
void CToolLoad::GetParams(tagGUIPackParams& block) const
{
    const GuiToolEntry tool{block};
    if (!m_pForm)
        return;
    tool.cutVolume(0) = valueOf(*m_pForm, kUpper);
    tool.cutVolume(1) = valueOf(*m_pForm, kLower);
}

// ---- cutting-load optimisation -------------------------------------------------------------

void CToolLoadOpt::AddItems(std::vector<TxFormItem>& items, int page, int row)
{
    // Puts a label in the given column and its field in the next: column 4 means label in 4, field
    // in 5. The part spans five rows and six columns.
    const auto pair = [&](int at, int column, UINT label, UINT field, K kind) {
        items.push_back({label, K::Label, 0, at, column, 1, 1, page});
        items.push_back({field, kind, 0, at, column + 1, 1, 1, page});
    };
    items.push_back({kBase + 1992, K::Label, 0, row, 0, 1, 2, page});
    pair(row, 2, kBase + 1869, kValue1, K::ComboDropDown);
    pair(row, 4, kBase + 1870, kValue2, K::ComboDropDown);
    items.push_back({kBase + 1993, K::Label, 0, row + 1, 0, 1, 6, page});
    pair(row + 2, 0, kBase + 1995, kValue3, K::ComboDropDown);
    pair(row + 2, 2, kBase + 1996, kValue4, K::ComboDropDown);
    pair(row + 2, 4, kBase + 1997, kValue5, K::ComboDropDown);
    items.push_back({kSwitch, K::CheckBox, kTextSwitch, row + 3, 0, 1, 2, page});
    pair(row + 3, 2, kBase + 2007, kValue6, K::ComboDropDown);
    pair(row + 3, 4, kBase + 2006, kPercent, K::ComboDropDown);
    pair(row + 4, 2, kBase + 2002, kChoice1, K::ComboDropList);
    pair(row + 4, 4, kBase + 2003, kChoice2, K::ComboDropList);
}

// The choices are filled here because SetParams can only select items that exist. The last call
// makes the dependent controls follow the box from the start.
void CToolLoadOpt::Bind(CTxFormDialog& form)
{
    m_pForm = &form;
    // Pairs a control's offset from kBase with the text it shows; the two numbers need not agree,
    // as 2007 and 2006 stand in a different order from their neighbours.
    const std::pair<UINT, UINT> labels[] = {
        {1992, kTextFeedPerTurn}, {1869, kTextUpper},   {1870, kTextLower},   {1993, kTextLineValues},
        {1995, kTextValue5},      {1996, kTextValue6},  {1997, kTextValue7},  {2007, kTextValue8},
        {2006, kTextPercent},     {2002, kTextChoice1}, {2003, kTextChoice2},
    };
    for (const auto& [control, id] : labels)
        form.Control(kBase + control).text = TxLoadString(id);
    fillChoice(form, kChoice1, kChoice1Items);
    fillChoice(form, kChoice2, kChoice2Items);
    EnableSwitched();
}

void CToolLoadOpt::SetParams(const tagGUIPackParams& block)
{
    const GuiToolEntry tool{block};
    if (!m_pForm)
        return;
    // The place in kValues fixes the slot: the first value uses slot 2, the second slot 3.
    // GetParams must use the same shift, or values would come back in other fields.
    for (size_t i = 0; i < std::size(kValues); ++i)
        show(*m_pForm, kValues[i], tool.cutVolume(2 + i));
    // the engine keeps the percentage as a fraction and hands it over in whole percent
    std::wstring percent = std::to_wstring(tool.cutVolumePercent());
    TxFormExchange(*m_pForm, false).Text(kPercent, percent);
    choose(*m_pForm, kChoice1, tool.cutVolumeInt(0));
    choose(*m_pForm, kChoice2, tool.cutVolumeInt(1));
    // The box has to be set before EnableSwitched, which reads it. Any nonzero word checks it.
    m_pForm->Control(kSwitch).checked = tool.cutVolumeWord() != 0;
    EnableSwitched();
}

// Fields are read whether enabled or not, so values behind a switch that is off are stored as well
// and are there again when it is turned on.
void CToolLoadOpt::GetParams(tagGUIPackParams& block) const
{
    const GuiToolEntry tool{block};
    if (!m_pForm)
        return;
    for (size_t i = 0; i < std::size(kValues); ++i)
        tool.cutVolume(2 + i) = valueOf(*m_pForm, kValues[i]);
    // The fraction is cut off, not rounded: 37.9 is stored as 37.
    tool.cutVolumePercent() = static_cast<int32_t>(std::trunc(valueOf(*m_pForm, kPercent)));
    // A list without a selection reports a negative place, which is stored as 0.
    tool.cutVolumeInt(0) = std::max(0, m_pForm->Control(kChoice1).selection);
    tool.cutVolumeInt(1) = std::max(0, m_pForm->Control(kChoice2).selection);
    // Stored as 1 or 0 only, so another nonzero word that was loaded comes back as 1.
    tool.cutVolumeWord() = m_pForm->Control(kSwitch).checked ? 1 : 0;
}

// False tells the caller that the click was not for this part, which is also the answer before
// Bind.
bool CToolLoadOpt::Clicked(UINT id)
{
    if (id != kSwitch || !m_pForm)
        return false;
    EnableSwitched();
    return true;
}

// Changes only whether the controls can be used; their contents stay. The form is not checked
// here, so callers must make sure that it is bound.
void CToolLoadOpt::EnableSwitched()
{
    const bool on = m_pForm->Control(kSwitch).checked;
    for (UINT id : kSwitched)
        m_pForm->Control(id).enabled = on;
}
