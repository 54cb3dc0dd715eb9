// The colour page.
#include "options/options_colour_page.h"

#include <algorithm>
#include <string>

#include "app/txshell_app.h"
#include "gui_batch.h"
#include "gui_engine_views.h"
#include "gui_view.h"
#include "gui_view_colours.h"
#include "list_ctrl_ex.h"
#include "string_table.h"

namespace {

using C = CColorSetting;
constexpr UINT kTextPage = 21930, kTextTools = 21931, kTextBackground = 21932, kTextFirstColour = 21933,
               kTextSecondColour = 21934, kFirstToolText = 21935;
constexpr UINT kToolsLabel = 1167, kBackgroundLabel = 1177, kFirstColourLabel = 1178, kSecondColourLabel = 1179,
               kFirstToolLabel = 1186;
// All bits are set, while RGB leaves the top byte 0, so no colour built with RGB equals this
// value.
constexpr COLORREF kNoTransparency = static_cast<COLORREF>(-1);
constexpr int16_t kOneColourMode = 0, kAcrossMode = 1, kUpMode = 2;
// The tools' own colours as the palette's entries.
constexpr int16_t kDefaultToolIndex[C::kToolColours] = {0, 0, 2};

#include "options/options_colour_page.txres.inc"

constexpr UINT kGradientControls[] = {C::kOneColour, C::kGradientUp, C::kGradientAcross, kSecondColourLabel,
                                      C::kSecondColour, C::kSecondColourText};

// Joins the three channels in the order red, green, blue: RGB(255, 128, 0) gives "255, 128, 0".
std::wstring rgbText(COLORREF c)
{
    return std::to_wstring(GetRValue(c)) + L", " + std::to_wstring(GetGValue(c)) + L", " + std::to_wstring(GetBValue(c));
}

} // namespace

// The editions of one background colour: any bit outside Qor and RX5.
CColorSetting::CColorSetting(DWORD edition) : TxDynamic(IDD_OPTIONS_COLOURS), m_bGradients((edition & ~static_cast<DWORD>(kModeMaskTileStock)) == 0) {}

// The block's flags are split by the sizes of the two arrays: flags[0] to flags[9] are the
// background and flags[10] to flags[12] the tool indices. SaveParams writes the same positions, so
// a change of either array's size moves the layout on both sides. This fills members and touches
// no control; OnInitDialog shows what was loaded, so the load has to come first.
void CColorSetting::LoadParams(const tagGUIPackParams& block)
{
    const GuiSimToolColours colours{block};
    std::copy_n(block.flags, m_background.size(), m_background.begin());
    std::copy_n(block.flags + m_background.size(), m_toolIndex.size(), m_toolIndex.begin());
    m_nToolMode = colours.mode();
}

void CColorSetting::SaveParams(tagGUIPackParams& block) const
{
    const GuiSimToolColours colours{block};
    std::copy(m_background.begin(), m_background.end(), block.flags);
    std::copy(m_toolIndex.begin(), m_toolIndex.end(), block.flags + m_background.size());
    colours.mode() = m_nToolMode;
}

// Slot 0 of the array is the mode, so a colour starts at 1 + 3 * colour: colour 0 at 1, colour 1
// at 4, colour 2 at 7, the last one ending at 9, the array's final slot. Any colour outside 0 to 2
// would index past the array.
COLORREF CColorSetting::Background(int colour) const
{
    const size_t at = 1 + static_cast<size_t>(colour) * 3;
    return RGB(m_background[at], m_background[at + 1], m_background[at + 2]);
}

void CColorSetting::SetBackground(int colour, COLORREF value)
{
    const size_t at = 1 + static_cast<size_t>(colour) * 3;
    m_background[at] = GetRValue(value);
    m_background[at + 1] = GetGValue(value);
    m_background[at + 2] = GetBValue(value);
}

BOOL CColorSetting::OnInitDialog()
{
    tagGUIPackParams block{};
    const GuiPackCounts count{block};
    // The room for colours is written into the block before the call and the count is read back
    // after it. The loop takes the smaller of that count and 13, and the mask keeps the 24 colour
    // bits.
    count.colours() = kPaletteColours;
    guiGetColor(&block);
    m_palette.clear();
    for (int i = 0; i < std::min(count.colours(), kPaletteColours); ++i)
        m_palette.push_back(guiColorOfBlock(block, i) & 0xFFFFFF);
    const BOOL result = CTxPropertyPage::OnInitDialog();
    // A button is replaced by a new one before the palette is added, so entries from an earlier
    // initialisation are not carried over. ShowToolColours needs both the palette and these
    // buttons, so it runs later.
    for (CTxColorButton& button : m_toolButtons) {
        button = CTxColorButton{};
        for (COLORREF colour : m_palette)
            button.AddColor(colour);
    }
    std::wstring other;
    AfxLoadString(IDS_LIST_OTHER_COLORS, other);
    m_backgroundBars[0].Create(kFirstColour, 5, other + L"...");
    m_backgroundBars[1].Create(kSecondColour, 5, other + L"...");
    Control(kChosenToolColours).checked = m_nToolMode == 1;
    Control(kOwnToolColours).checked = m_nToolMode != 1;
    ShowToolColours();
    // Has to precede the reading of the mode below. A loaded gradient is turned into one colour
    // here, because its radio buttons are hidden and the user could not leave it; SaveParams then
    // stores mode 0 as well.
    if (!m_bGradients) {
        m_background[0] = kOneColourMode;
        for (UINT id : kGradientControls)
            Control(id).visible = false;
    }
    // A mode that is neither of the gradients ticks the one colour button. A loaded 5, for
    // example, ticks kOneColour, and ShowBackground then writes 0 over the 5.
    const int16_t mode = m_background[0];
    Control(kGradientUp).checked = mode == kUpMode;
    Control(kGradientAcross).checked = mode == kAcrossMode;
    Control(kOneColour).checked = mode != kUpMode && mode != kAcrossMode;
    ShowBackground();
    return result;
}

// With the tools' own colours the buttons show the default entries and are disabled, but
// m_toolIndex is left alone, so switching back brings the user's choice up again. An index outside
// the palette, as when the engine gave no colours, shows the automatic colour.
void CColorSetting::ShowToolColours()
{
    const bool chosen = m_nToolMode == 1;
    for (int i = 0; i < kToolColours; ++i) {
        TxFormControl& control = Control(kFirstToolColour + static_cast<UINT>(i));
        const int16_t index = chosen ? m_toolIndex[static_cast<size_t>(i)] : kDefaultToolIndex[i];
        CTxColorButton& button = m_toolButtons[static_cast<size_t>(i)];
        button.SetColor(index >= 0 && index < static_cast<int>(m_palette.size()) ? m_palette[static_cast<size_t>(index)]
                                                                                 : kTxAutomaticColour);
        button.Show(control);
        control.enabled = chosen;
    }
}

// The radio buttons decide the mode and m_background[0] follows them, so callers tick the buttons
// first.
void CColorSetting::ShowBackground()
{
    const int16_t mode = Control(kGradientUp).checked ? kUpMode : Control(kGradientAcross).checked ? kAcrossMode : kOneColourMode;
    // Stored before the bars are updated, because OnUpdateSecondColour enables the second bar from
    // this value.
    m_background[0] = mode;
    const bool gradient = mode != kOneColourMode;
    for (UINT id : {kSecondColourLabel, kSecondColourText})
        Control(id).enabled = gradient;
    for (CTxColorBar& bar : m_backgroundBars)
        bar.OnUpdateCmdUI(*this, FALSE);
    // One colour and the gradient keep separate slots: colour 0 for the former, 1 and 2 for the
    // latter. Switching modes therefore loses nothing, and the black shown as second colour
    // without a gradient is not stored.
    const COLORREF first = Background(gradient ? 1 : 0);
    const COLORREF second = gradient ? Background(2) : RGB(0, 0, 0);
    m_backgroundBars[0].SetColor(first);
    m_backgroundBars[0].Show(Control(kFirstColour));
    Control(kFirstColourText).text = rgbText(first);
    m_backgroundBars[1].SetColor(second);
    m_backgroundBars[1].Show(Control(kSecondColour));
    Control(kSecondColourText).text = rgbText(second);
    ShowPreview(gradient, first, second);
}

// Reads the direction from m_background[0], so ShowBackground sets the mode before calling it. For
// a vertical gradient from red at the bottom to blue at the top, the swatch is given blue first.
void CColorSetting::ShowPreview(bool gradient, COLORREF first, COLORREF second)
{
    m_preview.SetClientSize(kPreviewWidth, kPreviewHeight);
    m_preview.m_bHorizontal = m_background[0] == kAcrossMode ? 1 : 0;
    // the swatch paints from its top; the views put the first colour at the bottom
    if (!gradient)
        m_preview.SetColors(first);
    else if (m_preview.m_bHorizontal)
        m_preview.SetColors(first, second);
    else
        m_preview.SetColors(second, first);
    TxBitmap swatch;
    swatch.pixels = TxPixels(kPreviewWidth, kPreviewHeight);
    m_preview.Paint(&swatch.pixels, nullptr);
    CTxImageList picture;
    // The picture is set only when the image list could be built from the swatch.
    if (picture.CreateFromBitmap(swatch, 1, kNoTransparency))
        SetImage(kBackgroundPreview, picture, 0);
}

const TxMessageMap* CColorSetting::GetThisMessageMap()
{
    return msgmap::Chain<CColorSetting, CTxPropertyPage>({
        msgmap::OnUpdate<&CColorSetting::OnUpdateSecondColour>(kSecondColour),
        msgmap::OnUpdate<&CColorSetting::OnUpdateFirstColour>(kFirstColour),
    });
}

void CColorSetting::OnUpdateFirstColour(CCmdUI* ui) { ui->Enable(TRUE); }

void CColorSetting::OnUpdateSecondColour(CCmdUI* ui) { ui->Enable(m_background[0] != kOneColourMode); }

// The form does not clear the other radio buttons of a group here; both groups are ticked by hand,
// and the show methods then read the new state.
void CColorSetting::FormClicked(UINT id)
{
    CTxPropertyPage::FormClicked(id);
    switch (id) {
    case kOwnToolColours:
    case kChosenToolColours:
        Control(kOwnToolColours).checked = id == kOwnToolColours;
        Control(kChosenToolColours).checked = id == kChosenToolColours;
        m_nToolMode = id == kChosenToolColours ? 1 : 0;
        ShowToolColours();
        break;
    case kOneColour:
    case kGradientUp:
    case kGradientAcross:
        for (UINT radio : {kOneColour, kGradientUp, kGradientAcross})
            Control(radio).checked = radio == id;
        ShowBackground();
        break;
    default: break;
    }
}

void CColorSetting::FormColored(UINT id, COLORREF colour)
{
    if (!IsShown(id) || !Control(id).enabled)
        return;
    // The three buttons have consecutive ids, 1174 to 1176, so the id less the first one is the
    // index into both m_toolButtons and m_toolIndex.
    if (id >= kFirstToolColour && id < kFirstToolColour + kToolColours) {
        // only the palette's colours can be chosen: another leaves the colour as it was
        if (m_toolButtons[id - kFirstToolColour].TakeChoice(colour)) {
            // The engine's setting holds a palette index, not a colour. The search stops at the
            // first match, so of two equal entries the lower index is stored.
            const auto found = std::find(m_palette.begin(), m_palette.end(), colour);
            m_toolIndex[id - kFirstToolColour] = static_cast<int16_t>(found - m_palette.begin());
            SetModified();
        }
        // Redrawn after a refused choice too, so the control goes back to the stored colour.
        ShowToolColours();
        return;
    }
    for (CTxColorBar& bar : m_backgroundBars)
        if (bar.GetDlgCtrlID() == id && bar.TakeChoice(colour))
            OnBackgroundColour(id);
}

// Opening needs a visible and enabled button, but closing is passed on regardless, so a button
// disabled while its popup was open still learns that it closed.
void CColorSetting::FormPopup(UINT id, bool open)
{
    if (id < kFirstToolColour || id >= kFirstToolColour + kToolColours || (open && (!IsShown(id) || !Control(id).enabled)))
        return;
    m_toolButtons[id - kFirstToolColour].FollowPopup(open);
    ShowToolColours();
}

// The first bar serves two slots: colour 0 without a gradient, colour 1 with one. The second bar
// writes colour 2, and only with a gradient.
void CColorSetting::OnBackgroundColour(UINT bar)
{
    const COLORREF colour = m_backgroundBars[bar == kFirstColour ? 0 : 1].GetColor();
    const bool gradient = m_background[0] != kOneColourMode;
    if (bar == kFirstColour)
        SetBackground(gradient ? 1 : 0, colour);
    else if (gradient)
        SetBackground(2, colour);
    SetModified();
    ShowBackground();
}

// Hands nothing over itself; it sets the mark that Written reports, and SaveParams delivers the
// values.
BOOL CColorSetting::WriteValues()
{
    m_bWritten = true;
    return TRUE;
}
