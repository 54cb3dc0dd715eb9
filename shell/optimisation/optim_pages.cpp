// The feed optimisation sheet's main and feed pages.
#include "optimisation/optim_pages.h"

#include <cwchar>
#include <iterator>

#include "app/app_strings.h"
#include "optimisation/optim_pictures.h"
#include "toolparts/tool_select_holder.h"
#include "toolparts/tool_services.h"
#include "gui_engine_views.h"
#include "string_table.h"

namespace {

using M = COptimMainSetting;
using F = COptimFeedSetting;
constexpr UINT kTextMainPage = 21047, kTextFmt = 21048, kTextIndexHead = 21049, kTextLengths = 21050, kTextZ = 21051,
               kTextFeeds = 21052, kTextHolders = 21053, kTextNameGroup = 21054, kTextTapeout = 21055,
               kTextProgramName = 21056, kTextNumberGroup = 21057, kTextDecimalPoint = 21058,
               kTextIncrements = 21059, kTextNoMacros = 21060, kTextNoVerify = 21061, kTextEdgeMargin = 21062,
               kTextToolMargin = 21063, kTextZRetract = 21064, kTextLoadAnalysisOff = 40025;
constexpr UINT kTextFeedPage = 21065, kTextModeGroup = 21066, kTextCalculated = 21067, kTextSpecified = 21068,
               kTextOverride = 21069, kTextMaximum = 21070, kTextMinimum = 21071, kTextDefault = 21072,
               kTextPitch = 21073, kTextDistance = 21074, kTextWithoutCompensation = 21075;
constexpr UINT kNameGroup = 1202, kNumberGroup = 1203, kModeGroup = 1209;

constexpr TxStringEntry kStrings[] = {
    {kTextMainPage, L"Optimisation"},
    {kTextFmt, L"Optimise with an index head"},
    {kTextIndexHead, L"Index head number"},
    {kTextLengths, L"Optimise the tool lengths"},
    {kTextZ, L"Optimise the Z moves"},
    {kTextFeeds, L"Optimise the feeds"},
    {kTextHolders, L"Check the holders"},
    {kTextNameGroup, L"The optimised program is written as"},
    {kTextTapeout, L"tapeout.nc in the program's folder"},
    {kTextProgramName, L"the program's name with .opt added"},
    {kTextNumberGroup, L"Its coordinates are written"},
    {kTextDecimalPoint, L"with a decimal point"},
    {kTextIncrements, L"as whole counts of the input increment"},
    {kTextNoMacros, L"Do not call macros"},
    {kTextNoVerify, L"No verification run afterwards"},
    {kTextEdgeMargin, L"Edge margin (mm)"},
    {kTextToolMargin, L"Tool length margin (mm)"},
    {kTextZRetract, L"Z retract (mm)"},
    {kTextLoadAnalysisOff,
     L"The feed optimisation and the cutting load analysis cannot run together. Switch the cutting load analysis off?"},
    {kTextFeedPage, L"Feeds"},
    {kTextModeGroup, L"The feeds are"},
    {kTextCalculated, L"calculated from the cut (%)"},
    {kTextSpecified, L"given (mm/min)"},
    {kTextOverride, L"an override of the program's feed (%)"},
    {kTextMaximum, L"Largest feed (mm/min)"},
    {kTextMinimum, L"Smallest feed (mm/min)"},
    {kTextDefault, L"Default feed (mm/min)"},
    {kTextPitch, L"Feed step (mm/min)"},
    {kTextDistance, L"Shortest move optimised (mm)"},
    {kTextWithoutCompensation, L"Only while no cutter radius compensation is active"},
};

using K = TxFormKind;
constexpr TxFormItem kMainItems[] = {
    {M::kLengths, K::CheckBox, kTextLengths, 0, 0, 1, 2},
    {M::kToolMargin, K::Edit, kTextToolMargin, 0, 3},
    {M::kFmt, K::CheckBox, kTextFmt, 1, 0, 1, 2},
    {M::kIndexHead, K::BrowseEdit, kTextIndexHead, 1, 3},
    {M::kZ, K::CheckBox, kTextZ, 2, 0, 1, 2},
    {M::kZRetract, K::Edit, kTextZRetract, 2, 3},
    {M::kFeeds, K::CheckBox, kTextFeeds, 3, 0, 1, 2},
    {M::kEdgeMargin, K::Edit, kTextEdgeMargin, 3, 3},
    {M::kHolders, K::CheckBox, kTextHolders, 4, 0, 1, 2},
    {kNameGroup, K::GroupBox, kTextNameGroup, 5, 0, 2, 2},
    {M::kTapeout, K::RadioButton, kTextTapeout, 5, 0, 1, 2},
    {M::kProgramName, K::RadioButton, kTextProgramName, 6, 0, 1, 2},
    {kNumberGroup, K::GroupBox, kTextNumberGroup, 5, 2, 2, 2},
    {M::kDecimalPoint, K::RadioButton, kTextDecimalPoint, 5, 2, 1, 2},
    {M::kIncrements, K::RadioButton, kTextIncrements, 6, 2, 1, 2},
    {M::kNoMacros, K::CheckBox, kTextNoMacros, 7, 0, 1, 2},
    {M::kNoVerify, K::CheckBox, kTextNoVerify, 7, 2, 1, 2},
};

constexpr TxFormItem kFeedItems[] = {
    {kModeGroup, K::GroupBox, kTextModeGroup, 0, 0, 3, 2},
    {F::kCalculated, K::RadioButton, kTextCalculated, 0, 0, 1, 2},
    {F::kSpecified, K::RadioButton, kTextSpecified, 1, 0, 1, 2},
    {F::kOverride, K::RadioButton, kTextOverride, 2, 0, 1, 2},
    {F::kMaximum, K::Edit, kTextMaximum, 3, 1},
    {F::kMinimum, K::Edit, kTextMinimum, 4, 1},
    {F::kDefault, K::Edit, kTextDefault, 5, 1},
    {F::kPitch, K::Edit, kTextPitch, 6, 1},
    {F::kDistance, K::Edit, kTextDistance, 7, 1},
    {F::kWithoutCompensation, K::CheckBox, kTextWithoutCompensation, 8, 0, 1, 2},
    {F::kPicture, K::Image, 0, 9, 0, 1, 1},
};
const TxFormTables g_tables{kStrings,
                              {{IDD_OPTIM_MAIN, kTextMainPage, kMainItems},
                               {IDD_OPTIM_FEED, kTextFeedPage, kFeedItems}}};

constexpr UINT kMarginIds[] = {M::kEdgeMargin, M::kToolMargin, M::kZRetract};
constexpr UINT kFeedIds[] = {F::kMaximum, F::kMinimum, F::kDefault, F::kPitch, F::kDistance};

std::wstring numberText(double value)
{
    wchar_t text[64];
    std::swprintf(text, std::size(text), L"%.4lf", value);
    return text;
}

} // namespace

COptimMainSetting::COptimMainSetting(bool tileStock) : TxDynamic(IDD_OPTIM_MAIN), m_bTileStock(tileStock) {}

void COptimMainSetting::LoadFromBlock(const tagGUIPackParams& block)
{
    const GuiSimSwitches outputs{block};
    m_nFlags = outputs.bits();
    m_nIndexHead = outputs.optimTool();
    for (size_t i = 0; i < std::size(m_margins); ++i)
        m_margins[i] = outputs.value(static_cast<int>(i));
}

void COptimMainSetting::StoreToBlock(tagGUIPackParams& block) const
{
    const GuiSimSwitches outputs{block};
    outputs.bits() = m_nFlags;
    outputs.optimTool() = m_nIndexHead;
    for (size_t i = 0; i < std::size(m_margins); ++i)
        outputs.value(static_cast<int>(i)) = m_margins[i];
}

int32_t COptimMainSetting::CurrentFlags()
{
    if (m_bCreated)
        Collect();
    return m_nFlags;
}

void COptimMainSetting::ClearFeedOption()
{
    m_nFlags &= ~kFeedsBit;
    if (m_bCreated)
        Control(kFeeds).checked = false;
}

BOOL COptimMainSetting::OnInitDialog()
{
    const BOOL result = CTxPropertyPage::OnInitDialog();
    m_bCreated = true;
    ShowFlags();
    for (size_t i = 0; i < std::size(kMarginIds); ++i)
        Control(kMarginIds[i]).text = numberText(m_margins[i]);
    Control(kIndexHead).text = m_nIndexHead < 0 ? L" " : std::to_wstring(m_nIndexHead);
    if (m_bTileStock) {
        for (UINT id : {kFmt, kZ, kFeeds, kHolders, kNoMacros, kIndexHead, kTapeout, kProgramName, kDecimalPoint,
                        kIncrements, kEdgeMargin, kZRetract, UINT{1202}, UINT{1203}})
            Control(id).visible = false;
    } else {
        Control(kNoVerify).visible = false;
    }
    return result;
}

void COptimMainSetting::ShowFlags()
{
    const int32_t b = m_nFlags;
    const bool fmt = (b & kFmtBit) != 0;
    Control(kFmt).checked = fmt;
    Control(kLengths).checked = fmt || (b & kLengthsBit);
    Control(kZ).checked = !fmt && (b & kZBit);
    Control(kFeeds).checked = !fmt && (b & kFeedsBit);
    Control(kHolders).checked = !fmt && (b & kHoldersBit);
    Control(kTapeout).checked = (b & kTapeoutBit) != 0;
    Control(kProgramName).checked = !(b & kTapeoutBit);
    Control(kDecimalPoint).checked = (b & kDecimalPointBit) != 0;
    Control(kIncrements).checked = !(b & kDecimalPointBit);
    Control(kNoMacros).checked = (b & kNoMacrosBit) != 0;
    Control(kNoVerify).checked = (b & kNoVerifyBit) != 0;
    Control(kIndexHead).enabled = fmt;
    Control(kZRetract).enabled = Control(kZ).checked;
    EnableByLengths();
}

void COptimMainSetting::EnableByLengths()
{
    const bool lengths = Control(kLengths).checked;
    Control(kToolMargin).enabled = lengths;
    Control(kNoVerify).enabled = lengths;
    Control(kEdgeMargin).enabled = lengths && !m_bTileStock;
    Control(kFmt).enabled = lengths && !m_bTileStock;
    Control(kIndexHead).enabled = Control(kFmt).enabled && Control(kFmt).checked;
}

void COptimMainSetting::OnBrowse(UINT id)
{
    if (id != kIndexHead) {
        CTxPropertyPage::OnBrowse(id);
        return;
    }
    if (m_indexHeadEdit.OnBrowse(*this))
        SetModified();
}

void COptimMainSetting::EnableByFmt()
{
    const bool fmt = Control(kFmt).checked;
    Control(kIndexHead).enabled = fmt;
    for (UINT id : {kEdgeMargin, kToolMargin, kZRetract, kZ, kFeeds, kHolders})
        Control(id).enabled = !fmt;
}

void COptimMainSetting::FormClicked(UINT id)
{
    CTxPropertyPage::FormClicked(id);
    switch (id) {
    case kLengths: EnableByLengths(); break;
    case kFmt: EnableByFmt(); break;
    case kZ: Control(kZRetract).enabled = Control(kZ).checked; break;
    case kFeeds:
        if (Control(kFeeds).checked && m_feedOptionCheck && !m_feedOptionCheck())
            Control(kFeeds).checked = false;
        break;
    default: break;
    }
}

void COptimMainSetting::Collect()
{
    const auto on = [this](UINT id) { return Control(id).enabled && Control(id).checked; };
    int32_t flags = on(kFmt) ? kFmtBit : 0;
    if (!(flags & kFmtBit))
        for (const auto& [id, bit] : {std::pair{kLengths, kLengthsBit}, std::pair{kZ, kZBit},
                                      std::pair{kFeeds, kFeedsBit}, std::pair{kHolders, kHoldersBit}})
            if (on(id))
                flags |= bit;
    for (const auto& [id, bit] : {std::pair{kTapeout, kTapeoutBit}, std::pair{kDecimalPoint, kDecimalPointBit},
                                  std::pair{kNoMacros, kNoMacrosBit}, std::pair{kNoVerify, kNoVerifyBit}})
        if (Control(id).checked)
            flags |= bit;
    m_nFlags = flags;
    for (size_t i = 0; i < std::size(kMarginIds); ++i)
        m_margins[i] = std::wcstod(Control(kMarginIds[i]).text.c_str(), nullptr);
    m_nIndexHead = static_cast<int32_t>(std::wcstol(Control(kIndexHead).text.c_str(), nullptr, 10));
}

BOOL COptimMainSetting::WriteValues()
{
    if (m_bCreated)
        Collect();
    return TRUE;
}

COptimFeedSetting::COptimFeedSetting() : TxDynamic(IDD_OPTIM_FEED) {}

void COptimFeedSetting::LoadFromBlock(const tagGUIPackParams& block)
{
    const GuiSimOptimStage stage{block};
    m_nMode = stage.flag(0);
    for (size_t i = 0; i < std::size(m_values); ++i)
        m_values[i] = stage.value(static_cast<int>(i));
    m_bWithoutCompensation = stage.flag(1);
}

void COptimFeedSetting::StoreToBlock(tagGUIPackParams& block) const
{
    const GuiSimOptimStage stage{block};
    stage.flag(0) = m_nMode;
    for (size_t i = 0; i < std::size(m_values); ++i)
        stage.value(static_cast<int>(i)) = m_values[i];
    stage.flag(1) = m_bWithoutCompensation;
}

BOOL COptimFeedSetting::OnInitDialog()
{
    const BOOL result = CTxPropertyPage::OnInitDialog();
    m_bCreated = true;
    OptimShowPicture(*this, kPicture, kOptimFeedPicture);
    Control(kCalculated).checked = m_nMode != 1 && m_nMode != 2;
    Control(kSpecified).checked = m_nMode == 1;
    Control(kOverride).checked = m_nMode == 2;
    EnableByMode();
    for (size_t i = 0; i < std::size(kFeedIds); ++i)
        Control(kFeedIds[i]).text = numberText(m_values[i]);
    Control(kWithoutCompensation).checked = m_bWithoutCompensation == 1;
    return result;
}

void COptimFeedSetting::EnableByMode()
{
    const bool specified = Control(kSpecified).checked, override = Control(kOverride).checked;
    for (UINT id : {kMaximum, kMinimum})
        Control(id).enabled = !specified;
    Control(kDefault).enabled = specified || override;
}

void COptimFeedSetting::FormClicked(UINT id)
{
    CTxPropertyPage::FormClicked(id);
    if (id != kCalculated && id != kSpecified && id != kOverride)
        return;
    EnableByMode();
    // only a radio that became checked chooses a mode
    if (!Control(id).checked)
        return;
    // the sheet's form has no window of its own: the message goes straight to its handler
    if (CTxPropertySheet* sheet = Sheet())
        sheet->WindowProc(UM_OPTIM_FEED_MODE, id == kSpecified ? 1 : id == kOverride ? 2 : 0, 0);
}

BOOL COptimFeedSetting::WriteValues()
{
    if (!m_bCreated)
        return TRUE;
    m_nMode = Control(kSpecified).checked ? 1 : Control(kOverride).checked ? 2 : 0;
    for (size_t i = 0; i < std::size(kFeedIds); ++i)
        m_values[i] = std::wcstod(Control(kFeedIds[i]).text.c_str(), nullptr);
    m_bWithoutCompensation = Control(kWithoutCompensation).checked ? 1 : 0;
    return TRUE;
}
