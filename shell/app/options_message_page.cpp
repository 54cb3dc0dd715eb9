// The message page.
#include "app/options_message_page.h"

#include "app/env_file.h"
#include "app/option_bit_boxes.h"
#include "app/option_record.h"
#include "app/option_settings.h"
#include "mfc/string_table.h"

namespace {

// Ties five check boxes to the bits of one switch word, m_dwOptions. Static initialisers register
// the captions and the form's rows under the page's dialog number, which the constructor hands to
// the base class. DoDataExchange moves the bits between the boxes and the word; SaveParams and
// WriteValues then read only the word, so the exchange has to come before either of them.
constexpr UINT kTextPage = 157, kTextLeftOut = 1972, kTextLineTells = 2557;

// The five bits add up to kMask, 0x1F. A further box needs its bit in both places, since
// LoadParams drops whatever lies outside the mask. A word of 0x5 ticks kNoFreeTexts and
// kToolNumber.
constexpr TxBitBox kBoxes[] = {
    {CMessSetting::kNoFreeTexts, 0x1}, {CMessSetting::kNoWarnings, 0x2},   {CMessSetting::kToolNumber, 0x4},
    {CMessSetting::kProgramName, 0x8}, {CMessSetting::kSequenceName, 0x10},
};

constexpr TxStringEntry kStrings[] = {
    {kTextPage, L"Messages"},
    {kTextLeftOut, L"Left out of the messages"},
    {CMessSetting::kNoFreeTexts, L"The program's free texts"},
    {CMessSetting::kNoWarnings, L"Warnings"},
    {kTextLineTells, L"A message line also tells"},
    {CMessSetting::kToolNumber, L"The tool number"},
    {CMessSetting::kProgramName, L"The program's name"},
    {CMessSetting::kSequenceName, L"The sequence name"},
};
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

using K = TxFormKind;
constexpr TxFormItem kItems[] = {
    {kTextLeftOut, K::Label, kTextLeftOut, 0, 0},
    {CMessSetting::kNoFreeTexts, K::CheckBox, CMessSetting::kNoFreeTexts, 1, 0},
    {CMessSetting::kNoWarnings, K::CheckBox, CMessSetting::kNoWarnings, 2, 0},
    {kTextLineTells, K::Label, kTextLineTells, 3, 0},
    {CMessSetting::kToolNumber, K::CheckBox, CMessSetting::kToolNumber, 4, 0},
    {CMessSetting::kProgramName, K::CheckBox, CMessSetting::kProgramName, 5, 0},
    {CMessSetting::kSequenceName, K::CheckBox, CMessSetting::kSequenceName, 6, 0},
};
[[maybe_unused]] const bool g_layoutAdded = (AfxAddFormLayout({IDD_OPTIONS_MESSAGES, kTextPage, kItems}), true);

} // namespace

CMessSetting::CMessSetting() : TxDynamic(IDD_OPTIONS_MESSAGES) {}

void CMessSetting::SaveParams(tagGUIPackParams& block) const
{
    block.ints[0] = static_cast<int32_t>(m_dwOptions);
    // The mask goes along so that a cleared bit reads as "off" and not as "not edited here".
    block.ints[1] = static_cast<int32_t>(kMask);
}

void CMessSetting::DoDataExchange(TxFormExchange& exchange)
{
    TxExchangeBitBoxes(exchange, kBoxes, m_dwOptions);
}

BOOL CMessSetting::WriteValues()
{
    // A local copy lets the lambda capture the value alone instead of the page.
    const DWORD options = m_dwOptions;
    CEnvFile().SaveGroup([options](CEnvGroupWriter& writer) { TxWriteMessageOptions(writer, options); });
    return TRUE;
}
