// The cut colour by feed page.
#include "options/options_cut_colour_feed_page.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <iterator>

#include "app/app_strings.h"
#include "options/cut_colour_bar.h"
#include "foundation/cut_colour_block.h"
#include "settings/env_file.h"
#include "foundation/shell_status.h"
#include "gui_view.h"
#include "gui_view_views.h"
#include "string_table.h"

namespace {

using C = CCutColorSetting_F;
constexpr UINT kTextPage = 21005, kTextFrom = 21006, kTextAndFaster = 21007, kTextOtherFeeds = 21008,
               kTextSlower = 21004, kTextApply = 21009, kTextClear = 21003;
// A feed below this counts as none and leaves its edit empty instead of showing 0.0000.
constexpr double kNoFeed = 1e-10;

#include "options/options_cut_colour_feed_page.txres.inc"

// Two columns of ten rows, each a switch, the feed, its words and the colour; the rest and
// the buttons below them.
constexpr int kRowsPerColumn = 10, kCellsPerRow = 4;
// 20 rows of 4 cells, the 3 controls of the rest and the 2 buttons make 85. layoutItems has to
// fill exactly this many: one more would not compile, since it is evaluated at compile time, and
// one fewer would leave an empty item at the end.
constexpr size_t kItemCount = C::kRows * kCellsPerRow + 3 + 2;

constexpr std::array<TxFormItem, kItemCount> layoutItems()
{
    using K = TxFormKind;
    std::array<TxFormItem, kItemCount> items{};
    size_t at = 0;
    for (int row = 1; row <= C::kRows; ++row) {
        const int line = (row - 1) % kRowsPerColumn, column = (row - 1) / kRowsPerColumn * kCellsPerRow;
        items[at++] = {C::CheckId(row), K::CheckBox, kTextFrom, line, column};
        items[at++] = {C::FeedId(row), K::Edit, 0, line, column + 1};
        items[at++] = {C::LabelId(row), K::Label, kTextAndFaster, line, column + 2};
        items[at++] = {C::ColourId(row), K::ColorButton, 0, line, column + 3};
    }
    items[at++] = {C::kRestCheck, K::CheckBox, kTextOtherFeeds, kRowsPerColumn, 0};
    items[at++] = {C::kRestLabel, K::Label, kTextSlower, kRowsPerColumn, 1, 1, 2};
    items[at++] = {C::kRestColour, K::ColorButton, 0, kRowsPerColumn, 3};
    items[at++] = {C::kApply, K::PushButton, kTextApply, kRowsPerColumn + 1, 5, 1, 1};
    items[at++] = {C::kClear, K::PushButton, kTextClear, kRowsPerColumn + 1, 6, 1, 2};
    return items;
}
constexpr std::array<TxFormItem, kItemCount> kItems = layoutItems();
// Registers the layout during static initialisation, before a page is built. The comma expression
// exists to give the call a value that a variable can be initialised with.
[[maybe_unused]] const bool g_layoutAdded =
    (AfxAddFormLayout({IDD_OPTIONS_CUT_COLOURS_BY_FEED, kTextPage, kItems}), true);

} // namespace

CCutColorSetting_F::CCutColorSetting_F() : TxDynamic(IDD_OPTIONS_CUT_COLOURS_BY_FEED) {}

// The defaults go in first and stay when the engine's answer is not 0. LoadParams changes members
// alone, so ShowRows has to follow it.
BOOL CCutColorSetting_F::OnInitDialog()
{
    const BOOL result = CTxPropertyPage::OnInitDialog();
    ResetRows();
    tagGUIPackParams block{};
    if (guiGetCutColor_F(&block) == 0)
        LoadParams(block);
    ShowRows();
    return result;
}

void CCutColorSetting_F::ResetRows()
{
    // Loaded before the rows are shown, because ShowColour copies m_palette into the buttons.
    LoadCutColorArray(m_palette);
    for (int row = 1; row <= kRows; ++row) {
        m_colour[static_cast<size_t>(row - 1)] = row;
        m_switch[static_cast<size_t>(row - 1)] = 0;
        m_feed[static_cast<size_t>(row - 1)] = 0.0;
    }
    m_colour[kRows] = 0;
    m_switch[kRows] = 0;
    ShowRows();
}

// Ids count rows from 1, the arrays from 0, so the result is one less than the row: 1174 belongs
// to row 1 and gives 0, 2719 belongs to row 4 and gives 3. The rest's button gives 20, the arrays'
// last slot.
int CCutColorSetting_F::RowOf(UINT buttonId)
{
    if (buttonId == kRestColour)
        return kRows;
    for (int row = 1; row <= kRows; ++row)
        if (ColourId(row) == buttonId)
            return row - 1;
    return kShellNoIndex;
}

// The id has to be one of the page's colour buttons, since RowOf's answer is used as an index
// unchecked; FormColored and FormPopup test the row before they come here.
void CCutColorSetting_F::ShowColour(UINT buttonId, int32_t number)
{
    CTxCutColorButton& button = m_buttons[static_cast<size_t>(RowOf(buttonId))];
    button.m_colors = m_palette;
    // a number outside the table leaves the button's colour as it was
    button.m_nCutColorIndex = number;
    button.Show(Control(buttonId));
}

void CCutColorSetting_F::ShowRows()
{
    for (int row = 1; row <= kRows; ++row) {
        const size_t at = static_cast<size_t>(row - 1);
        wchar_t feed[64] = L"";
        // Four decimals are shown, and ApplyToEngine reads the same text back: a feed of 0.12346
        // appears as 0.1235 and is handed over as 0.1235.
        if (m_feed[at] >= kNoFeed)
            std::swprintf(feed, std::size(feed), L"%.4lf", m_feed[at]);
        Control(FeedId(row)).text = feed;
        ShowColour(ColourId(row), m_colour[at]);
        // Any switch value other than 1 shows as off, and ApplyToEngine then writes it back as 0.
        Control(CheckId(row)).checked = m_switch[at] == 1;
    }
    ShowColour(kRestColour, m_colour[kRows]);
    Control(kRestCheck).checked = m_switch[kRows] == 1;
}

void CCutColorSetting_F::LoadParams(const tagGUIPackParams& block)
{
    const GuiCutColourFeeds table{block};
    for (int row = 0; row < kRows; ++row) {
        m_colour[row] = table.colour(row);
        m_feed[row] = table.feed(row);
        m_switch[row] = table.on(row);
    }
    m_colour[kRows] = table.restColour();
    m_switch[kRows] = table.restOn();
}

long CCutColorSetting_F::StoreParams(tagGUIPackParams& block) const { return guiGetCutColor_F(&block); }

// Feeds and switches are read from the controls, but the colour numbers come from m_colour, which
// FormColored keeps current.
void CCutColorSetting_F::ApplyToEngine()
{
    tagGUIPackParams block{};
    const GuiCutColourFeeds table{block};
    for (int row = 1; row <= kRows; ++row) {
        const size_t at = static_cast<size_t>(row - 1);
        // the feed is read as far as it is a number; anything else is no feed
        m_feed[at] = std::wcstod(Control(FeedId(row)).text.c_str(), nullptr);
        m_switch[at] = Control(CheckId(row)).checked ? 1 : 0;
        table.colour(row - 1) = m_colour[at];
        table.feed(row - 1) = m_feed[at];
        table.on(row - 1) = m_switch[at];
    }
    m_switch[kRows] = Control(kRestCheck).checked ? 1 : 0;
    table.restColour() = m_colour[kRows];
    table.restOn() = m_switch[kRows];
    guiSetCutColor_F(&block);
}

void CCutColorSetting_F::FormColored(UINT id, COLORREF colour)
{
    const int row = RowOf(id);
    if (row < 0 || !IsShown(id) || !Control(id).enabled)
        return;
    const size_t at = static_cast<size_t>(row);
    // the popup reports the position: of equal colours the one chosen is kept
    if (m_buttons[at].TakeChoice(Control(id), colour)) {
        m_colour[at] = m_buttons[at].m_nCutColorIndex;
        SetModified();
    }
    // Runs after a refused choice as well and puts the stored colour back on the button.
    ShowColour(id, m_colour[at]);
}

void CCutColorSetting_F::FormPopup(UINT id, bool open)
{
    const int row = RowOf(id);
    if (row < 0 || (open && (!IsShown(id) || !Control(id).enabled)))
        return;
    m_buttons[static_cast<size_t>(row)].FollowPopup(open);
    ShowColour(id, m_colour[static_cast<size_t>(row)]);
}

void CCutColorSetting_F::OnButton(UINT id)
{
    // The order matters: the controls are read before ResetRows empties them, and the engine's
    // table is then read back, so rows entered as 100, 300, 200 return as 300, 200, 100. Clearing,
    // by contrast, leaves the engine as it is until the table is applied or the page written.
    if (id == kApply) {
        ApplyToEngine();
        ResetRows();
        tagGUIPackParams block{};
        if (guiGetCutColor_F(&block) == 0)
            LoadParams(block);
        ShowRows();
        // the file follows what the engine now holds, even if the sheet is cancelled
        tagGUIPackParams texts{};
        CEnvFile().SaveCutColorTrial(texts);
    } else if (id == kClear) {
        ResetRows();
        SetModified();
    }
}

BOOL CCutColorSetting_F::WriteValues()
{
    // Comes before the save, as with the apply button, so that the engine holds the new table when
    // the file is written.
    ApplyToEngine();
    tagGUIPackParams texts{};
    CEnvFile().SaveCutColorTrial(texts);
    return TRUE;
}
