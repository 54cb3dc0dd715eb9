// The DXF page of the options sheet.
#include "options/options_dxf_page.h"

#include "settings/env_file.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "tx_format.h"

namespace {

using P = CDxfDispSetting;
constexpr UINT kTextPage = 25030, kTextHeading = 25031, kTextColour = 25032, kTextWidth = 25033, kTextGravity = 25034,
               kTextDefaults = 25035, kTextAutomatic = 25036;

#include "options/options_dxf_page.txres.inc"

constexpr COLORREF kAutomatic = kTxAutomaticColour, kWhite = 0xFFFFFF;
constexpr int kPaletteColumns = 5;
constexpr int32_t kDefaultLineWidth = 2;

// Three full channels stand for automatic: 255, 255, 255 is automatic, while 255, 255, 254 is an
// ordinary colour.
bool isAutomatic(const txDxfStdSettingParam& s) { return s.red == 255 && s.green == 255 && s.blue == 255; }

} // namespace

CDxfDispSetting::CDxfDispSetting() : TxDynamic(IDD_OPTIONS_DXF) {}

BOOL CDxfDispSetting::OnInitDialog()
{
    // The page edits its own copy, so leaving it without OK changes nothing in the engine.
    guiGetDxfStdSetting(m_setting);
    const BOOL result = CTxPropertyPage::OnInitDialog();
    // the toolkit's colours, the automatic entry (white, which the engine takes as each
    // layer's own colour) and the colour chooser for any other
    m_colourButton.EnableAutomaticButton(TxLoadString(kTextAutomatic), kWhite);
    std::wstring other;
    AfxLoadString(IDS_LIST_OTHER_COLORS, other);
    m_colourButton.EnableOtherButton(other + L"...");
    m_colourButton.SetColumnsNumber(kPaletteColumns);
    SetItems(kLineWidth, {TxFormatString(L"%ld", 1L), TxFormatString(L"%ld", 2L), TxFormatString(L"%ld", 3L)});
    Control(kGravity).checked = guiGetDxfGravityCoord() != 0;
    ShowSettings();
    return result;
}

void CDxfDispSetting::ShowSettings()
{
    // White is handed to the button as kAutomatic, never as the RGB value 0xFFFFFF.
    m_colourButton.SetColor(isAutomatic(m_setting) ? kAutomatic : RGB(m_setting.red, m_setting.green, m_setting.blue));
    m_colourButton.Show(Control(kColour));
    const int32_t width = m_setting.lineWidth;
    // The list index is the width less one, so width 3 selects index 2. A width outside 1 to 3
    // shows index 1, which is width 2, but m_setting keeps its own value until the user picks a
    // width or asks for the defaults.
    Control(kLineWidth).selection = width >= 1 && width <= 3 ? width - 1 : 1;
}

void CDxfDispSetting::FormColored(UINT id, COLORREF colour)
{
    if (id != kColour) {
        CTxPropertyPage::FormColored(id, colour);
        return;
    }
    // A choice the button does not take leaves the settings and the modified mark untouched.
    if (!m_colourButton.TakeChoice(colour))
        return;
    colour = m_colourButton.GetColor();
    // white is the automatic colour, however it was chosen
    if (colour == kAutomatic || colour == kWhite) {
        m_setting.red = m_setting.green = m_setting.blue = 255;
    } else {
        m_setting.red = GetRValue(colour), m_setting.green = GetGValue(colour), m_setting.blue = GetBValue(colour);
    }
    ShowSettings();
    SetModified();
}

void CDxfDispSetting::FormPopup(UINT id, bool open)
{
    if (id != kColour)
        return;
    m_colourButton.FollowPopup(open);
    m_colourButton.Show(Control(kColour));
}

void CDxfDispSetting::FormSelected(UINT id, int index)
{
    CTxPropertyPage::FormSelected(id, index);
    // A negative index means nothing is chosen and leaves the width as it was; index 0 stores
    // width 1.
    if (id == kLineWidth && index >= 0)
        m_setting.lineWidth = index + 1;
}

void CDxfDispSetting::OnButton(UINT id)
{
    if (id != kDefaults)
        return;
    // The defaults cover colour and width only; the gravity box keeps its tick.
    m_setting.red = m_setting.green = m_setting.blue = 255;
    m_setting.lineWidth = kDefaultLineWidth;
    ShowSettings();
    SetModified();
}

BOOL CDxfDispSetting::WriteValues()
{
    // The engine gets both values before the save, because SaveDxfSettings is passed none of them.
    guiSetDxfGravityCoord(Control(kGravity).checked ? 1 : 0);
    guiSetDxfStdSetting(m_setting);
    CEnvFile().SaveDxfSettings();
    return TRUE;
}
