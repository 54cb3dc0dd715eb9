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
// Two property pages keep their settings in plain members, which are loaded from a block, shown in
// the controls when the dialog is created, and collected from the controls before being stored to
// a block. m_bCreated decides whether the controls are read at all, so a page that was never
// opened hands back what was loaded. Loading does not refresh open controls, so it has to come
// before the dialog is created. Clicks adjust which controls are enabled; the main page may also
// ask a callback about its feed option, and the feed page reports a chosen mode to its sheet.
constexpr UINT kTextMainPage = 21047, kTextFmt = 21048, kTextIndexHead = 21049, kTextLengths = 21050, kTextZ = 21051,
               kTextFeeds = 21052, kTextHolders = 21053, kTextNameGroup = 21054, kTextTapeout = 21055,
               kTextProgramName = 21056, kTextNumberGroup = 21057, kTextDecimalPoint = 21058,
               kTextIncrements = 21059, kTextNoMacros = 21060, kTextNoVerify = 21061, kTextEdgeMargin = 21062,
               kTextToolMargin = 21063, kTextZRetract = 21064, kTextLoadAnalysisOff = 40025;
constexpr UINT kTextFeedPage = 21065, kTextModeGroup = 21066, kTextCalculated = 21067, kTextSpecified = 21068,
               kTextOverride = 21069, kTextMaximum = 21070, kTextMinimum = 21071, kTextDefault = 21072,
               kTextPitch = 21073, kTextDistance = 21074, kTextWithoutCompensation = 21075;
constexpr UINT kNameGroup = 1202, kNumberGroup = 1203, kModeGroup = 1209;

#include "optimisation/optim_pages.txres.inc"

// The position in this list is also the index into m_margins and the value number in the block, so
// reordering the ids would show and store a margin under another one's box.
constexpr UINT kMarginIds[] = {M::kEdgeMargin, M::kToolMargin, M::kZRetract};
constexpr UINT kFeedIds[] = {F::kMaximum, F::kMinimum, F::kDefault, F::kPitch, F::kDistance};

// Four decimals, so 2.5 shows as "2.5000". The text is parsed again when the page is collected, so
// finer digits are lost once a page has been shown: 0.12346 comes back as 0.1235.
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

// Writes the members, not the controls, so WriteValues must have run first for the latest edits to
// be included.
void COptimMainSetting::StoreToBlock(tagGUIPackParams& block) const
{
    const GuiSimSwitches outputs{block};
    outputs.bits() = m_nFlags;
    outputs.optimTool() = m_nIndexHead;
    for (size_t i = 0; i < std::size(m_margins); ++i)
        outputs.value(static_cast<int>(i)) = m_margins[i];
}

// Collecting also refreshes the margins and the index head from the controls, not just the flags.
int32_t COptimMainSetting::CurrentFlags()
{
    if (m_bCreated)
        Collect();
    return m_nFlags;
}

// The bit and the box are cleared together: were the box left ticked, the next Collect would set
// the bit again.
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

// With kFmtBit set, the lengths box is ticked and Z, feeds and holders are unticked whatever their
// bits say: 0x0D ticks just kFmt and kLengths of these five. The tapeout and decimal point bits
// each drive a pair of opposite boxes. EnableByLengths comes last because it reads the ticks set
// here.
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
    // Reads the kFmt state set just above, so unticking the lengths disables the index head even
    // while kFmt stays ticked.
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
        // The box is already ticked when the callback is asked, and a refusal unticks it again.
        // With no callback set the tick stands.
        if (Control(kFeeds).checked && m_feedOptionCheck && !m_feedOptionCheck())
            Control(kFeeds).checked = false;
        break;
    default: break;
    }
}

void COptimMainSetting::Collect()
{
    // A ticked but disabled box counts as off. Unticking the lengths disables kFmt, so its bit
    // drops out although its box may still be ticked.
    const auto on = [this](UINT id) { return Control(id).enabled && Control(id).checked; };
    int32_t flags = on(kFmt) ? kFmtBit : 0;
    // kFmtBit excludes the four options below it: outside the tile-stock layout a loaded 0x03
    // shows both boxes ticked but is collected as 0x01. Without it the bits add up, so lengths, Z
    // and decimal point give 0x2 | 0x4 | 0x40 = 0x46.
    if (!(flags & kFmtBit))
        for (const auto& [id, bit] : {std::pair{kLengths, kLengthsBit}, std::pair{kZ, kZBit},
                                      std::pair{kFeeds, kFeedsBit}, std::pair{kHolders, kHoldersBit}})
            if (on(id))
                flags |= bit;
    // These four go by the tick alone, so kNoVerifyBit is kept even while its box is disabled
    // because the lengths are off.
    for (const auto& [id, bit] : {std::pair{kTapeout, kTapeoutBit}, std::pair{kDecimalPoint, kDecimalPointBit},
                                  std::pair{kNoMacros, kNoMacrosBit}, std::pair{kNoVerify, kNoVerifyBit}})
        if (Control(id).checked)
            flags |= bit;
    m_nFlags = flags;
    // Text that does not start with a number parses as 0, and whatever follows the number is
    // ignored.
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

// Flag 0 is the mode and flag 1 the compensation switch; the values follow the order of kFeedIds,
// maximum first.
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
    // A stored mode other than 1 or 2 is shown as calculated, and WriteValues then turns it into
    // 0.
    Control(kCalculated).checked = m_nMode != 1 && m_nMode != 2;
    Control(kSpecified).checked = m_nMode == 1;
    Control(kOverride).checked = m_nMode == 2;
    EnableByMode();
    for (size_t i = 0; i < std::size(kFeedIds); ++i)
        Control(kFeedIds[i]).text = numberText(m_values[i]);
    Control(kWithoutCompensation).checked = m_bWithoutCompensation == 1;
    return result;
}

// Calculated leaves the maximum and minimum open, specified the default, and override all three.
// The pitch and distance are not governed by the mode.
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
    // m_nMode is not changed here; WriteValues reads it from the buttons later, while the other
    // pages learn of it at once through the message below.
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
