// The animation page.
#include "options/options_anim_page.h"

#include <optional>

#include "foundation/string_helpers.h"
#include "gui_engine_views.h"
#include "modal_host.h"
#include "options/options_sim_page.h"
#include "string_table.h"

namespace {

// Edits the animation's speed levels and a fixed feed as text, checking each edit when it is
// committed and all of them again in WriteValues. LoadParams has to run before OnInitDialog, which
// turns the values into texts; WriteValues brings accepted texts back into the members, and
// SaveParams puts those into the block. From one level to the next a value may stay equal or rise.
// The fixed feed sits behind the levels in the same arrays, so the loops cover both.
constexpr UINT kTextPage = 20632, kTextSteps = 1160, kTextNotAboveZero = 40069, kTextBelowLower = 40070,
               kTextAboveUpper = 40071;
// The edits' labels: the five levels, then the fixed feed.
constexpr UINT kFirstEditText = 21960; // the program's own numbers: 20634 is the tool holder chooser's
constexpr UINT kFixedFeedIndex = CAnimSetting::kLevels;
constexpr double kLeast = 1e-10;
constexpr int kSlowest = 0, kFastest = 4;

#include "options/options_anim_page.txres.inc"

// Relies on the level edits having consecutive ids from kFirstStep; EditIndex searches through
// this function for the way back.
UINT editOf(size_t index)
{
    return index == kFixedFeedIndex ? CAnimSetting::kFixedFeed : CAnimSetting::kFirstStep + static_cast<UINT>(index);
}

// The value a refused edit takes: the slower level's, else the faster level's (0 for the
// fixed feed, which has neither).
double replacementOf(size_t index, UINT refusal, const std::array<double, CAnimSetting::kLevels + 1>& values)
{
    // With levels 1, 2, 3, 4, 5, a 9 typed at index 2 is above its upper neighbour and becomes 4,
    // while a 0 typed there becomes 2. At index 0 there is no lower neighbour, so a 0 becomes 2 as
    // well.
    const bool lower = index > 0 && index < kFixedFeedIndex, upper = index + 1 < kFixedFeedIndex;
    if (refusal == kTextBelowLower || (refusal == kTextNotAboveZero && lower))
        return values[index - 1];
    if (upper)
        return values[index + 1];
    return 0.0;
}

} // namespace

CAnimSetting::CAnimSetting() : TxDynamic(IDD_OPTIONS_ANIMATION) {}

void CAnimSetting::LoadParams(const tagGUIPackParams& block)
{
    const GuiSimAnimation anim{block};
    for (int i = 0; i < kLevels; ++i)
        m_steps[i] = anim.speed(i);
    // A slider value outside 0 to 4 is taken as the fastest, so a stored 7 shows as 4 and is saved
    // as 4 unless moved.
    m_nSpeed = anim.slider() >= kSlowest && anim.slider() <= kFastest ? anim.slider() : kFastest;
    m_dFixedFeed = anim.stepWait();
    // Only exactly 1 switches the fixed feed on, whereas any value but 0 sets the display lock.
    m_bFixedFeed = anim.waitOn() == 1;
    m_bDisplayLock = anim.displayLock() != 0;
}

void CAnimSetting::SaveParams(tagGUIPackParams& block) const
{
    const GuiSimAnimation anim{block};
    for (int i = 0; i < kLevels; ++i)
        anim.speed(i) = m_steps[i];
    anim.slider() = m_nSpeed;
    anim.stepWait() = m_dFixedFeed;
    anim.waitOn() = m_bFixedFeed ? 1 : 0;
    anim.displayLock() = m_bDisplayLock ? 1 : 0;
}

BOOL CAnimSetting::OnInitDialog()
{
    SetRange(kSpeed, kSlowest, kFastest);
    for (int i = 0; i < kLevels; ++i)
        m_texts[i] = TxFormatValue(m_steps[i]);
    m_texts[kFixedFeedIndex] = TxFormatValue(m_dFixedFeed);
    // The texts as loaded are the baseline: an edit counts as typed only when it differs from
    // them. Untouched edits keep the number in m_steps, whatever the formatting rounded away.
    m_loadedTexts = m_texts;
    const BOOL result = CTxPropertyPage::OnInitDialog();
    Control(kFixedFeed).enabled = m_bFixedFeed;
    return result;
}

void CAnimSetting::DoDataExchange(TxFormExchange& exchange)
{
    exchange.Position(kSpeed, m_nSpeed);
    for (size_t i = 0; i < m_texts.size(); ++i)
        exchange.Text(editOf(i), m_texts[i]);
    exchange.Check(kFixedFeedOn, m_bFixedFeed);
    exchange.Check(kDisplayLock, m_bDisplayLock);
}

UINT CAnimSetting::Refusal(size_t index, const std::array<double, kLevels + 1>& values) const
{
    const double v = values[index];
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too.
    if (!(v >= kLeast))
        return kTextNotAboveZero;
    if (index == kFixedFeedIndex)
        return 0;
    if (index > 0 && values[index - 1] > v)
        return kTextBelowLower;
    if (index + 1 < kLevels && values[index + 1] < v)
        return kTextAboveUpper;
    return 0;
}

BOOL CAnimSetting::WriteValues()
{
    std::array<double, kLevels + 1> values{};
    for (int i = 0; i < kLevels; ++i)
        values[i] = m_steps[i];
    values[kFixedFeedIndex] = m_dFixedFeed;
    // All texts are parsed before any is checked, because Refusal compares a level with both
    // neighbours and needs their new values.
    for (size_t i = 0; i < values.size(); ++i)
        if (m_texts[i] != m_loadedTexts[i] && !TxParseNumber(m_texts[i], values[i]))
            values[i] = 0.0; // not a number: refused below as not above zero
    // a typed value is checked against its neighbours; one in use but not typed must still be
    // above zero (a fixed feed of 0 switched on)
    for (size_t i = 0; i < values.size(); ++i) {
        const bool typed = m_texts[i] != m_loadedTexts[i];
        const UINT untypedRefusal = values[i] >= kLeast ? 0 : kTextNotAboveZero;
        // A disabled edit is not checked. Untouched levels that were loaded out of order do not
        // block the page, but a typed one must fit between its neighbours.
        if (const UINT refusal = !Control(editOf(i)).enabled ? 0 : typed ? Refusal(i, values) : untypedRefusal) {
            AfxMessageBox(refusal, MB_ICONERROR);
            return FALSE;
        }
    }
    // Reached only when every value passed, so a refusal leaves the stored numbers as they were.
    for (int i = 0; i < kLevels; ++i)
        m_steps[i] = values[i];
    m_dFixedFeed = values[kFixedFeedIndex];
    // The accepted texts become the new baseline, so a later call treats them as untouched.
    m_loadedTexts = m_texts;
    m_bWritten = true;
    return TRUE;
}

// Reads the controls rather than m_texts, which holds what the last data exchange left there. A
// text that is no number counts as 0.
std::array<double, CAnimSetting::kLevels + 1> CAnimSetting::ShownValues()
{
    std::array<double, kLevels + 1> values{};
    for (size_t i = 0; i < values.size(); ++i)
        if (!TxParseNumber(Control(editOf(i)).text, values[i]))
            values[i] = 0.0;
    return values;
}

std::optional<size_t> CAnimSetting::EditIndex(UINT id)
{
    for (size_t index = 0; index <= kFixedFeedIndex; ++index)
        if (editOf(index) == id)
            return index;
    return std::nullopt;
}

void CAnimSetting::FormTyped(UINT id, const std::wstring& text)
{
    CTxPropertyPage::FormTyped(id, text);
    if (const std::optional<size_t> index = EditIndex(id))
        m_typed[*index] = true;
}

void CAnimSetting::FormCommitted(UINT id)
{
    const std::optional<size_t> edited = EditIndex(id);
    if (!edited || !m_typed[*edited])
        return;
    const size_t index = *edited;
    // Cleared before the message box, so another commit without new typing is not checked again,
    // even one that arrives while the box is up.
    m_typed[index] = false;
    const std::array<double, kLevels + 1> values = ShownValues();
    const UINT refusal = Refusal(index, values);
    if (!refusal)
        return;
    AfxMessageBox(refusal, MB_ICONERROR);
    TxFormControl& edit = Control(id);
    edit.text = TxFormatValue(replacementOf(index, refusal, values));
    // The whole replacement is selected, so that typing overwrites it.
    edit.selectionStart = 0;
    edit.selectionEnd = static_cast<int>(edit.text.size());
    ++edit.caretRequest;
    ++edit.focusRequest;
}

void CAnimSetting::FormClicked(UINT id)
{
    // The base class handles the click first, because the check box's state is read right after.
    CTxPropertyPage::FormClicked(id);
    if (id == kFixedFeedOn)
        Control(kFixedFeed).enabled = Control(kFixedFeedOn).checked;
}
