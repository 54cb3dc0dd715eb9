// The milling tool editor's tab pages as parts of its form.
#include "toolparts/tool_mill_pages.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <numbers>

#include "gui_engine.h"
#include "gui_tools.h"
#include "gui_tools_views.h"
#include "foundation/shell_status.h"
#include "image_list.h"
#include "string_table.h"
#include "time_convert.h"
#include "foundation/tool_kinds.h"
#include "toolparts/tool_pictures.h"
#include "toolparts/tool_services.h"
#include "tx_math.h"

namespace {

using R = CToolReport;
using C = CToolCut;
using H = CToolHole;
using O = CToolOpt;
using K = TxFormKind;

// report
constexpr UINT kTextRunTime = 1596, kTextCutTime = 1597, kTextCutLength = 1598, kTextEdgeAllowance = 1599,
               kTextToolAllowance = 1600, kTextMinutes = 20673, kTextSeconds = 20674, kTextHours = 20675;
// cutting conditions
// (the limits take the numbers of their first labels as their texts: 20571 and 20572 name
// other things)
constexpr UINT kTextFeedRow = 20210, kTextLower = 2303, kTextUpper = 2305, kTextSpindleRow = 20211,
               kTextFinishing = 20212, kTextMode = 2277, kTextPerMinute = 20592, kTextPerRevolution = 20593,
               kTextAllowance = 2437;
// hole conditions (the label and the "no tool" item take their control's number as their
// text: 20214 and 20225 name other things)
constexpr UINT kTextHoleTools = 1587, kTextNoTool = 1588, kTextChoice1 = 2274, kTextChoice2 = 2275,
               kTextChoice3 = 2276, kTextSameHole = 2743, kTextDrillDepth = 2643, kTextTap = 1509, kTextTap1 = 1510,
               kTextTap2 = 1511;
// feed optimisation
// (named apart from the page's messages, which its members name)
constexpr UINT kTextCutDepth = 20187, kLabelEngagement = 20188, kLabelFeed = 20234, kTextSpindle = 20189,
               kTextSeventh = 1003, kTextModel = 21902, kTextCalculate = 21903;

#include "toolparts/tool_mill_pages.txres.inc"

// The const_cast is there because Control has no use on a const form here; the text is only read.
// The GetParams methods of the pages get their numbers through this, so what reaches a block is
// what the field's text says, not the value once loaded.
double valueOf(const CTxFormDialog& form, UINT id)
{
    return TxToolNumber(const_cast<CTxFormDialog&>(form).Control(id).text);
}

// Counterpart of valueOf: the number is turned into text first, and the exchange built with false
// carries that text towards the form.
void show(CTxFormDialog& form, UINT id, double value)
{
    std::wstring shown = TxToolNumberText(value);
    TxFormExchange(form, false).Text(id, shown);
}

// label 1568 of the cutting page and 1569 of both pages are different controls
constexpr UINT kCutLabels[] = {C::kBase + 1574, C::kBase + 2303, C::kBase + 1568, C::kBase + 1576,
                               C::kBase + 2304, C::kBase + 2305, C::kBase + 2306, C::kBase + 2307,
                               C::kBase + 2277, C::kBase + 2437};
// Paired by position with kCutLabels, and Bind runs to that array's length, so both must grow
// together. The finishing group's label, 1579, is in neither because Bind puts it together from
// two texts.
constexpr UINT kCutLabelTexts[] = {kTextFeedRow, kTextLower, kTextUpper, kTextSpindleRow, kTextLower,
                                   kTextUpper, kTextLower, kTextUpper, kTextMode, kTextAllowance};
// the value fields and the cut-condition values they show
constexpr UINT kCutValues[] = {C::kValue1, C::kLower1, C::kUpper1, C::kValue2, C::kLower2,
                               C::kUpper2, C::kValue3, C::kLower3, C::kUpper3};
// Paired by position with kCutValues. The block holds the three values first (slots 0 to 2) and
// then the limit pairs: 3 and 4 belong to slot 0, 5 and 6 to slot 1, 7 and 8 to slot 2. The page's
// second group lives in slot 2 and its third in slot 1, so kUpper2, at index 5 here, goes to slot
// 8.
constexpr int kCutSlots[] = {0, 3, 4, 2, 7, 8, 1, 5, 6};

// The position selects the list in m_tools, the block's cutConditionInt slot and the column pair.
// FillTools finds its list by subtracting kTool1 from the id, so the three ids must stay
// consecutive and in this order.
constexpr UINT kHoleTools[] = {H::kTool1, H::kTool2, H::kTool3};
// The position is the value stored in cutConditionFlag: 0, 1 or 2. AddItems also uses each id less
// kBase as the number of the box's text.
constexpr UINT kHoleChoices[] = {H::kChoice1, H::kChoice2, H::kChoice3};
constexpr UINT kTapControls[] = {H::kTapLabel, H::kTap1Label, H::kTap1, H::kTap2Label, H::kTap2, H::kTapPicture};

// In the order of the values SetValues takes: index i is also optimBits(i) for the first six,
// while the seventh is kept as a double in optimF.
constexpr UINT kOptFields[] = {O::kDepth, O::kEngage1, O::kFeed1, O::kEngage2, O::kFeed2, O::kSpeed, O::kSeventh};
constexpr COLORREF kWhite = 0xFFFFFF;
// Calculate has a cross-section for the first four and refuses the others. kDrill and kTap decide
// which controls the hole page shows.
constexpr int32_t kFlat = 90001, kBall = 90002, kBullnose = 90003, kMill = 90011, kDrill = 90010, kTap = 90008;

} // namespace

// ---- report ------------------------------------------------------------------------------

void CToolReport::AddItems(std::vector<TxFormItem>& items, int page, int row)
{
    // An item reads: id, kind, text number, row, column, rows spanned, columns spanned, tab page.
    // Text number 0 marks a control whose text is set later. The label and value ids each run on
    // from their first, so row i is reached by adding i.
    for (int i = 0; i < kRows; ++i) {
        const UINT offset = static_cast<UINT>(i);
        items.push_back({kFirstLabel + offset, K::Label, 0, row + i, 0, 1, 2, page});
        items.push_back({kFirstValue + offset, K::Label, 0, row + i, 2, 1, 2, page});
    }
}

// Has to run before SetValues, which does nothing without a form and relies on the display unit
// set here for its times.
void CToolReport::Bind(CTxFormDialog& form)
{
    m_pForm = &form;
    // Minutes stand unless the engine puts another unit here.
    int32_t unit = kTimeUnitMinutes;
    guiGetTimeSetting(&unit);
    // the shell's converter follows the engine's unit
    timeSetDisplayUnit(unit);
    const std::wstring unitText = unit == kTimeUnitSeconds   ? TxLoadString(kTextSeconds)
                                  : unit == kTimeUnitMinutes ? TxLoadString(kTextMinutes)
                                  : unit == kTimeUnitHours   ? TxLoadString(kTextHours)
                                                             : L" ";
    // Only the first two rows are times, so only they get the unit's text appended. The order must
    // match the value rows SetValues fills.
    const UINT labels[kRows] = {kTextRunTime, kTextCutTime, kTextCutLength, kTextEdgeAllowance, kTextToolAllowance};
    for (int i = 0; i < kRows; ++i)
        form.Control(kFirstLabel + static_cast<UINT>(i)).text = TxLoadString(labels[i]) + (i < 2 ? unitText : L"");
}

void CToolReport::SetValues(const tagGUIPackParams& block)
{
    const GuiToolEntry tool{block};
    if (!m_pForm)
        return;
    CTimeConvert convert;
    // The two times are stored as float bits in integer slots, so they are turned back into floats
    // before the conversion to the display unit.
    for (int i = 0; i < 2; ++i) {
        std::wstring shown;
        convert.TimeConvertStr(shown, L"%.4lf", TxToolFloat(tool.usage(i)));
        m_pForm->Control(kFirstValue + static_cast<UINT>(i)).text = shown;
    }
    // Also float bits, but not a time, so it bypasses the converter. The last two rows are plain
    // doubles.
    m_pForm->Control(kFirstValue + 2).text = TxToolNumberText(TxToolFloat(tool.usage(2)));
    m_pForm->Control(kFirstValue + 3).text = TxToolNumberText(tool.usageValue(0));
    m_pForm->Control(kFirstValue + 4).text = TxToolNumberText(tool.usageValue(1));
}

// ---- cutting conditions ------------------------------------------------------------------

void CToolCut::AddItems(std::vector<TxFormItem>& items, int page, int row)
{
    // per group: its name, the value, then the lower and the upper limit with their labels
    const auto group = [&](int at, UINT name, UINT value, UINT lowerLabel, UINT lower, UINT upperLabel, UINT upper) {
        // One group fills the six columns of its row. The three number fields are drop-down combos
        // because each has a preset list in m_presets.
        items.push_back({name, K::Label, 0, at, 0, 1, 1, page});
        items.push_back({value, K::ComboDropDown, 0, at, 1, 1, 1, page});
        items.push_back({lowerLabel, K::Label, 0, at, 2, 1, 1, page});
        items.push_back({lower, K::ComboDropDown, 0, at, 3, 1, 1, page});
        items.push_back({upperLabel, K::Label, 0, at, 4, 1, 1, page});
        items.push_back({upper, K::ComboDropDown, 0, at, 5, 1, 1, page});
    };
    group(row, kBase + 1574, kValue1, kBase + 2303, kLower1, kBase + 1568, kUpper1);
    group(row + 1, kBase + 1576, kValue2, kBase + 2304, kLower2, kBase + 2305, kUpper2);
    // the finishing group's name stands on its own row's first label
    group(row + 2, kBase + 1579, kValue3, kBase + 2306, kLower3, kBase + 2307, kUpper3);
    items.push_back({kBase + 2277, K::Label, 0, row + 3, 0, 1, 1, page});
    items.push_back({kChoice, K::ComboDropList, 0, row + 3, 1, 1, 2, page});
    items.push_back({kBase + 2437, K::Label, 0, row + 3, 3, 1, 1, page});
    items.push_back({kExtra, K::Edit, 0, row + 3, 4, 1, 2, page});
}

// Sets m_pForm, without which ShowForInsert, SetParams and GetParams return at once.
void CToolCut::Bind(CTxFormDialog& form)
{
    m_pForm = &form;
    for (size_t i = 0; i < std::size(kCutLabels); ++i)
        form.Control(kCutLabels[i]).text = TxLoadString(kCutLabelTexts[i]);
    form.Control(kBase + 1579).text = TxLoadString(kTextFeedRow) + L" (" + TxLoadString(kTextFinishing) + L")";
    // The order matters: the item's index is the very number stored in cutConditionWord, 0 for per
    // minute and 1 for per revolution.
    form.SetItems(kChoice, {TxLoadString(kTextPerMinute), TxLoadString(kTextPerRevolution)});
    form.Control(kChoice).selection = 0;
}

void CToolCut::ShowForInsert()
{
    if (!m_pForm)
        return;
    // an insert has no finishing group (its values travel as they are)
    for (UINT id : {kBase + 1579, kValue3, kBase + 2306, kLower3, kBase + 2307, kUpper3})
        m_pForm->Control(id).visible = false;
}

void CToolCut::SetParams(const tagGUIPackParams& block)
{
    const GuiToolEntry tool{block};
    if (!m_pForm)
        return;
    // The hidden fields of an insert are filled too, so that GetParams can read the same values
    // back from them.
    for (size_t i = 0; i < std::size(kCutValues); ++i)
        show(*m_pForm, kCutValues[i], tool.cutCondition(kCutSlots[i]));
    // A stored word other than 1 shows as the first item, and the next GetParams then writes 0.
    int choice = tool.cutConditionWord() == 1 ? 1 : 0;
    TxFormExchange(*m_pForm, false).Index(kChoice, choice);
    show(*m_pForm, kExtra, tool.toolLifeLength());
}

void CToolCut::GetParams(tagGUIPackParams& block) const
{
    // The entry is a view on the block, not a copy: assigning through its members changes the
    // caller's block even though the view itself is const.
    const GuiToolEntry tool{block};
    if (!m_pForm)
        return;
    for (size_t i = 0; i < std::size(kCutValues); ++i)
        tool.cutCondition(kCutSlots[i]) = valueOf(*m_pForm, kCutValues[i]);
    const int choice = m_pForm->Control(kChoice).selection;
    // With nothing selected the index is negative and the block keeps the word it had.
    if (choice >= 0)
        tool.cutConditionWord() = static_cast<int16_t>(choice);
    tool.toolLifeLength() = valueOf(*m_pForm, kExtra);
}

int CToolCut::ClearPresetFlags(long parameter)
{
    TxClearPresetFlags(m_presets, parameter);
    return 0;
}

// ---- hole conditions ---------------------------------------------------------------------

void CToolHole::AddItems(std::vector<TxFormItem>& items, int page, int row)
{
    items.push_back({kBase + 1587, K::Label, kTextHoleTools, row, 0, 1, 6, page});
    for (size_t i = 0; i < std::size(kHoleTools); ++i)
        items.push_back({kHoleTools[i], K::ComboDropList, 0, row + 1, 2 * static_cast<int>(i), 1, 2, page});
    // The control's number within the page's range doubles as its text number, for example 23000 +
    // 2274 takes text 2274.
    for (size_t i = 0; i < std::size(kHoleChoices); ++i)
        items.push_back({kHoleChoices[i], K::CheckBox, kHoleChoices[i] - kBase, row + 2, 2 * static_cast<int>(i), 1, 2, page});
    items.push_back({kSameHole, K::CheckBox, kTextSameHole, row + 3, 0, 1, 6, page});
    items.push_back({kDepthLabel, K::Label, kTextDrillDepth, row + 4, 0, 1, 1, page});
    items.push_back({kDepth, K::Edit, 0, row + 4, 1, 1, 1, page});
    // The tap controls share this row with the depth field. That works because Bind shows one set
    // or the other by the tool's kind, or neither.
    items.push_back({kTapLabel, K::Label, kTextTap, row + 4, 0, 1, 1, page});
    items.push_back({kTap1Label, K::Label, kTextTap1, row + 5, 0, 1, 1, page});
    items.push_back({kTap1, K::ComboDropDown, 0, row + 5, 1, 1, 1, page});
    items.push_back({kTap2Label, K::Label, kTextTap2, row + 5, 2, 1, 1, page});
    items.push_back({kTap2, K::ComboDropDown, 0, row + 5, 3, 1, 1, page});
    items.push_back({kTapPicture, K::Image, 0, row + 4, 4, 2, 1, page});
}

// The form must be stored before the lists are filled, since FillTools reaches the combos through
// m_pForm. SetParams in turn needs the filled lists to find its tool numbers, so it comes after
// Bind.
void CToolHole::Bind(CTxFormDialog& form, int32_t kind)
{
    m_pForm = &form;
    form.Control(kDepthLabel).visible = form.Control(kDepth).visible = kind == kDrill;
    for (UINT id : kTapControls)
        form.Control(id).visible = kind == kTap;
    if (kind == kTap) {
        TxToolPictures(); // enters the tap's bitmap
        CTxImageList images;
        images.CreateFromResource(kTapBitmap, 1, kWhite);
        form.SetImage(kTapPicture, images, 0);
    }
    for (UINT id : kHoleTools)
        FillTools(id);
}

// Builds the combo's items and the matching numbers in m_tools side by side: item k stands for
// tool numbers[k]. The other methods translate between index and tool number through this, so an
// item must not be added to one without the other.
void CToolHole::FillTools(UINT combo)
{
    // Item 0 means no tool and carries the number 0, which is what GetParams stores for it.
    std::vector<std::wstring> items = {L"0 (" + TxLoadString(kTextNoTool) + L")"};
    std::vector<long>& numbers = m_tools[static_cast<size_t>(combo - kTool1)];
    // Step 1 starts the walk through the tool list and step 2 moves on; the first nonzero result
    // ends it. The continue below still passes through step = 2, so a skipped entry does not
    // restart the walk.
    numbers = {0};
    // always channel 0's tools, whatever channel the editor edits
    for (long step = 1; guiSetNextToolItem(0, step, 0, nullptr) == 0; step = 2) {
        // A fresh zeroed block each round keeps one tool's data from showing through in the next.
        // The view is made before the block is filled, and reads what the call put there.
        tagGUIPackParams block{};
        const GuiToolEntry tool{block};
        guiGetCurToollistData(0x800005, &block, nullptr, nullptr, nullptr);
        // Only entries with the letter T and a positive number are offered, so 0 stays free to
        // mean no tool.
        if (tool.letter() != L'T' || tool.number() <= 0)
            continue;
        const std::wstring name = tool.comment();
        items.push_back(std::to_wstring(tool.number()) + (name.empty() ? L"" : L" (" + name + L")"));
        numbers.push_back(tool.number());
    }
    m_pForm->SetItems(combo, std::move(items));
    m_pForm->Control(combo).selection = 0;
}

void CToolHole::SetParams(const tagGUIPackParams& block)
{
    const GuiToolEntry tool{block};
    if (!m_pForm)
        return;
    for (size_t i = 0; i < std::size(kHoleTools); ++i) {
        const std::vector<long>& numbers = m_tools[i];
        const long stored = tool.cutConditionInt(i);
        // A stored number is looked up in this list, and a number that is not positive or not
        // found falls back to item 0. With numbers {0, 4, 9}, a stored 9 gives index 2 and a
        // stored 7 gives index 0.
        const auto found = stored > 0 ? std::find(numbers.begin(), numbers.end(), stored) : numbers.end();
        int index = found == numbers.end() ? 0 : static_cast<int>(found - numbers.begin());
        TxFormExchange(*m_pForm, false).Index(kHoleTools[i], index);
    }
    // A flag other than 1 or 2 ticks the first box, so one of the three is ticked after every
    // load.
    const int choice = tool.cutConditionFlag() == 2 ? 2 : tool.cutConditionFlag() == 1 ? 1 : 0;
    for (size_t i = 0; i < std::size(kHoleChoices); ++i)
        m_pForm->Control(kHoleChoices[i]).checked = static_cast<int>(i) == choice;
    show(*m_pForm, kDepth, tool.drillStepDepth());
    // The two tap fields use slots 0 and 2; slot 1 is not touched by this page in either
    // direction.
    show(*m_pForm, kTap1, tool.holeCondition(0));
    show(*m_pForm, kTap2, tool.holeCondition(2));
    m_pForm->Control(kSameHole).checked = tool.sameHole() != 0;
}

void CToolHole::GetParams(tagGUIPackParams& block) const
{
    const GuiToolEntry tool{block};
    if (!m_pForm)
        return;
    for (size_t i = 0; i < std::size(kHoleTools); ++i) {
        const int index = m_pForm->Control(kHoleTools[i]).selection;
        // Guards the lookup when nothing is selected; the block then keeps its number.
        if (index >= 0 && static_cast<size_t>(index) < m_tools[i].size())
            tool.cutConditionInt(i) = static_cast<int32_t>(m_tools[i][static_cast<size_t>(index)]);
    }
    // The first box needs no test: with neither of the other two ticked the flag is 0.
    tool.cutConditionFlag() = m_pForm->Control(kChoice3).checked ? 2 : m_pForm->Control(kChoice2).checked ? 1 : 0;
    // The depth and the tap values are read whatever the tool's kind. Fields hidden by Bind still
    // hold the text SetParams gave them, so they go back as they were shown.
    tool.drillStepDepth() = valueOf(*m_pForm, kDepth);
    tool.holeCondition(0) = valueOf(*m_pForm, kTap1);
    tool.holeCondition(2) = valueOf(*m_pForm, kTap2);
    tool.sameHole() = m_pForm->Control(kSameHole).checked ? 1 : 0;
}

// Adds the tool at the end of each list and of its numbers, which leaves the indexes of the
// earlier items valid. There is no check for a number already listed: it gets a second item, and
// SetParams selects the first.
void CToolHole::AddTool(long number, const std::wstring& name)
{
    if (!m_pForm)
        return;
    for (size_t i = 0; i < std::size(kHoleTools); ++i) {
        std::vector<std::wstring> items = m_pForm->Control(kHoleTools[i]).items;
        // Kept aside and put back below, so that replacing the items does not cost the user the
        // tool already chosen.
        const int selection = m_pForm->Control(kHoleTools[i]).selection;
        items.push_back(std::to_wstring(number) + (name.empty() ? L"" : L" (" + name + L")"));
        m_tools[i].push_back(number);
        m_pForm->SetItems(kHoleTools[i], std::move(items));
        m_pForm->Control(kHoleTools[i]).selection = selection;
    }
}

bool CToolHole::Clicked(UINT id)
{
    // Ids other than the three choices are reported as not taken, before the form is touched.
    if (std::find(std::begin(kHoleChoices), std::end(kHoleChoices), id) == std::end(kHoleChoices))
        return false;
    // exactly one of the three is ticked
    for (UINT choice : kHoleChoices)
        m_pForm->Control(choice).checked = choice == id;
    return true;
}

// True means the event was the depth field's, whether or not its value was accepted.
bool CToolHole::Typed(UINT id)
{
    if (id != kDepth || !m_pForm)
        return false;
    // A negative depth is reported and replaced by 0 at once, so GetParams does not meet it after
    // this event.
    if (valueOf(*m_pForm, kDepth) < 0) {
        TxToolBox(kTextNegativeDepth, MB_ICONERROR);
        show(*m_pForm, kDepth, 0.0);
    }
    return true;
}

// ---- feed optimisation -------------------------------------------------------------------

void CToolOpt::AddItems(std::vector<TxFormItem>& items, int page, int row)
{
    // A label and its field take two neighbouring columns; column 0 or 2 gives the left or the
    // right pair.
    const auto field = [&](UINT label, UINT id, int at, int column) {
        items.push_back({label, K::Label, 0, at, column, 1, 1, page});
        items.push_back({id, K::ComboDropDown, 0, at, column + 1, 1, 1, page});
    };
    field(kBase + 1556, kDepth, row, 0);
    field(kBase + 1558, kEngage1, row + 1, 0);
    field(kBase + 1562, kFeed1, row + 1, 2);
    field(kBase + 1559, kEngage2, row + 2, 0);
    field(kBase + 1563, kFeed2, row + 2, 2);
    field(kBase + 1564, kSpeed, row + 3, 0);
    field(kBase + 1568, kSeventh, row + 3, 2);
    items.push_back({kCalculate, K::PushButton, kTextCalculate, row, 2, 1, 2, page});
    items.push_back({kBase + 1098, K::Label, kTextModel, row + 4, 0, 1, 1, page});
    items.push_back({kBase + 1570, K::Label, 0, row + 4, 1, 1, 1, page});
    items.push_back({kResultM, K::Label, 0, row + 4, 2, 1, 1, page});
    items.push_back({kBase + 1571, K::Label, 0, row + 4, 3, 1, 1, page});
    items.push_back({kResultK, K::Label, 0, row + 4, 4, 1, 1, page});
    items.push_back({kMessage, K::Label, 0, row + 5, 0, 1, 6, page});
    // the five cuts side by side: their engagements above their feeds
    items.push_back({kBase + 1572, K::Label, 0, row + 6, 0, 1, 1, page});
    items.push_back({kBase + 1573, K::Label, 0, row + 7, 0, 1, 1, page});
    for (int i = 0; i < 5; ++i) {
        items.push_back({kPercents[i], K::Label, 0, row + 6, 1 + i, 1, 1, page});
        items.push_back({kFeeds[i], K::Label, 0, row + 7, 1 + i, 1, 1, page});
    }
}

// Fills the texts AddItems left at 0. The results and the message are left alone: they belong to
// SetValues and Calculate.
void CToolOpt::Bind(CTxFormDialog& form)
{
    m_pForm = &form;
    const std::wstring engagement = TxLoadString(kLabelEngagement), feed = TxLoadString(kLabelFeed);
    form.Control(kBase + 1556).text = TxLoadString(kTextCutDepth);
    form.Control(kBase + 1558).text = engagement + L" 1 (%)";
    form.Control(kBase + 1562).text = feed + L" 1";
    form.Control(kBase + 1559).text = engagement + L" 2 (%)";
    form.Control(kBase + 1563).text = feed + L" 2";
    form.Control(kBase + 1564).text = TxLoadString(kTextSpindle);
    form.Control(kBase + 1568).text = TxLoadString(kTextSeventh);
    form.Control(kBase + 1570).text = L"m";
    form.Control(kBase + 1571).text = L"K";
    form.Control(kBase + 1572).text = engagement + L" (%)";
    form.Control(kBase + 1573).text = feed;
}

void CToolOpt::SetValues(const std::array<double, 9>& values)
{
    if (!m_pForm)
        return;
    // The first six pass through float before they are shown, because GetParams stores them as
    // float bits: the field then shows the precision the block can hold. The seventh, m and K stay
    // doubles.
    for (size_t i = 0; i < std::size(kOptFields); ++i)
        show(*m_pForm, kOptFields[i], i < 6 ? static_cast<double>(static_cast<float>(values[i])) : values[i]);
    m_pForm->Control(kResultM).text = TxToolNumberText(values[7]);
    m_pForm->Control(kResultK).text = TxToolNumberText(values[8]);
}

// The page's texts are the only store of its values: m and K too are read from their labels, so a
// block gets the last pair that SetValues or a successful Calculate showed.
void CToolOpt::GetParams(tagGUIPackParams& block) const
{
    const GuiToolEntry tool{block};
    if (!m_pForm)
        return;
    for (int i = 0; i < 6; ++i)
        tool.optimBits(i) = TxToolFloatBits(static_cast<float>(valueOf(*m_pForm, kOptFields[i])));
    tool.optimF() = valueOf(*m_pForm, kSeventh);
    tool.optimW() = valueOf(*m_pForm, kResultM);
    tool.optimV() = valueOf(*m_pForm, kResultK);
}

// Fits feed per revolution as m + K / area through two trial cuts, then uses the model for five
// cuts. The order is: check the input, find the full cut's area for the tool's kind, solve for m
// and K, fill the table, and publish m and K last.
int CToolOpt::Calculate(double diameter, double cornerRadius, int32_t kind)
{
    if (!m_pForm)
        return kShellFailed;
    const auto fail = [this](UINT message) {
        m_pForm->Control(kMessage).text = TxLoadString(message);
        return kShellFailed;
    };
    tagGUIPackParams block{};
    const GuiToolEntry tool{block};
    // The inputs go through a scratch block by way of GetParams, so the fit works with the same
    // single-precision values that would be stored, and no caller's block is changed.
    GetParams(block);
    const float t = TxToolFloat(tool.optimBits(0)), p1 = TxToolFloat(tool.optimBits(1)), F1 = TxToolFloat(tool.optimBits(2)),
                p2 = TxToolFloat(tool.optimBits(3)), F2 = TxToolFloat(tool.optimBits(4)), S = TxToolFloat(tool.optimBits(5));
    // Each failed check overwrites the message of the one before, so the last one wins: a zero
    // depth together with a zero speed reports the speed.
    UINT message = 0;
    if (t <= 0)
        message = kTextDepth;
    if (p1 <= 0 || p1 > 100)
        message = kTextEngagement;
    if (p2 <= 0 || p2 > 100)
        message = kTextEngagement;
    if (F1 <= 0)
        message = kTextFeed;
    if (F2 <= 0)
        message = kTextFeed;
    if (S <= 0)
        message = kTextSpeed;
    // The seventh value takes no part in the fit but must be positive, and its message comes
    // before any noted above.
    if (tool.optimF() <= 0)
        return fail(kTextFeed);
    if (message)
        return fail(message);
    // feeds per revolution, in single precision
    const float e = F1 / S, f = F2 / S;
    // the full cut's cross-section: a flat end's rectangle; a ball's or a corner's circular
    // segment below the height where the round part ends
    const double D = diameter, r = D / 2, rc = cornerRadius, pi = kPi;
    // Area of a circle's segment of the given height, theta being half the angle it spans. With
    // radius 5 and height 5, theta is pi/2 and the area 25 * pi/2 = 39.27, the half circle. The
    // clamp keeps acos within its domain when the height exceeds the diameter or rounding
    // oversteps.
    const auto segment = [](double radius, double height) {
        const double theta = std::acos(std::clamp((radius - height) / radius, -1.0, 1.0));
        return radius * radius * (theta - std::sin(theta) * std::cos(theta));
    };
    double A = 0;
    // Examples: a flat end with D = 10 and t = 2 gives 20. A ball with D = 10 and t = 7 gives 2 *
    // 10 + 39.27 = 59.27. A bullnose with D = 10, rc = 2 and t = 5 gives 6 * 2 + 3 * 10 + 6.28 =
    // 48.28. A bullnose with rc = 0 takes the deep branch, as t is positive here, and so comes to
    // t * D without dividing by a zero radius.
    if (kind == kFlat || kind == kMill)
        A = t * D;
    else if (kind == kBall)
        A = t > r ? (t - r) * D + pi * r * r / 2 : segment(r, t);
    else if (kind == kBullnose)
        A = t > rc ? (D - 2 * rc) * rc + (t - rc) * D + pi * rc * rc / 2 : (D - 2 * rc) * t + segment(rc, t);
    else
        return fail(kTextKind);
    // The engagements are percentages of the full cut. Equal ones, or a full cut of zero area,
    // make the two areas equal; one line cannot be fitted then, and the formula below would divide
    // by zero.
    const double a1 = A * p1 / 100, a2 = A * p2 / 100;
    if (a1 == a2)
        return fail(kTextNoModel);
    // From a1 * e = a1 * m + K and a2 * f = a2 * m + K, subtracting removes K. With areas 10 and
    // 20, feeds 600 and 400 and speed 2000, e = 0.3 and f = 0.2, so m = (3 - 4) / (10 - 20) = 0.1
    // and K = 10 * (0.3 - 0.1) = 2.
    const double m = (a1 * e - a2 * f) / (a1 - a2), K = a1 * (e - m);
    // K must be positive for the feed to fall as the cross-section grows; otherwise the trial cuts
    // do not suit the model.
    if (K <= 0)
        return fail(kTextNoModel);
    const double s = std::min(a1, a2), L = std::max(a1, a2), o = s / L;
    // The middle three are the smaller trial, the mean and the larger trial; the outer two go one
    // step further by the trials' own ratio. Areas 10 and 20 give 5, 10, 15, 20 and 40, which for
    // a full cut of 20 are 25, 50, 75, 100 and 200 percent, so the last may lie beyond the full
    // cut.
    const double areas[5] = {o * s, s, (s + L) / 2, L, L / o};
    for (int i = 0; i < 5; ++i) {
        wchar_t shown[64];
        const double P = areas[i] / A * 100;
        // Values outside the range are shown as stars, which keeps the column's width.
        if (P > 0 && P < 9999)
            std::swprintf(shown, 64, L"%6.2f%%", P);
        else
            std::wcscpy(shown, L"*******");
        m_pForm->Control(kPercents[i]).text = shown;
        // Back from feed per revolution to the feed as entered. With m = 0.1, K = 2 and S = 2000
        // the five areas give 1000, 600, 467, 400 and 300; the second and fourth reproduce the
        // trials. A negative m can push the feed of a large area below zero, which shows as stars.
        const double F = (K / areas[i] + m) * S;
        if (F > 0 && F < 9999999)
            std::swprintf(shown, 64, L"%7.0f", F);
        else
            std::wcscpy(shown, L"*******");
        m_pForm->Control(kFeeds[i]).text = shown;
    }
    // Tested only after the table is filled, so the five feeds can still be seen beside the
    // message, while the m and K labels keep their earlier values.
    if (m <= 0)
        return fail(kTextNegativeM);
    // Removes the message a previous failed run may have left.
    m_pForm->Control(kMessage).text.clear();
    m_pForm->Control(kResultM).text = TxToolNumberText(m);
    m_pForm->Control(kResultK).text = TxToolNumberText(K);
    return 0;
}
