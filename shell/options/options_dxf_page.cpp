// The DXF page of the options sheet.
#include "options/options_dxf_page.h"

#include "settings/env_file.h"
#include "dxfdlg/dxf_display_dlg.h"
#include "string_table.h"
#include "tx_format.h"

namespace {

using P = CDxfDispSetting;
constexpr UINT kTextPage = 25030, kTextHeading = 25031, kTextColour = 25032, kTextWidth = 25033, kTextGravity = 25034,
               kTextDefaults = 25035;

#include "options/options_dxf_page.txres.inc"

constexpr COLORREF kAutomatic = static_cast<COLORREF>(-1);
constexpr int32_t kDefaultLineWidth = 2;

bool isAutomatic(const txDxfStdSettingParam& s) { return s.red == 255 && s.green == 255 && s.blue == 255; }

} // namespace

CDxfDispSetting::CDxfDispSetting() : TxDynamic(IDD_OPTIONS_DXF) {}

BOOL CDxfDispSetting::OnInitDialog()
{
    guiGetDxfStdSetting(m_setting);
    const BOOL result = CTxPropertyPage::OnInitDialog();
    Control(kColour).palette = CDxfDisplay3D::Palette();
    SetItems(kLineWidth, {TxFormatString(L"%ld", 1L), TxFormatString(L"%ld", 2L), TxFormatString(L"%ld", 3L)});
    Control(kGravity).checked = guiGetDxfGravityCoord() != 0;
    ShowSettings();
    return result;
}

void CDxfDispSetting::ShowSettings()
{
    Control(kColour).color = isAutomatic(m_setting) ? kAutomatic : RGB(m_setting.red, m_setting.green, m_setting.blue);
    const int32_t width = m_setting.lineWidth;
    Control(kLineWidth).selection = width >= 1 && width <= 3 ? width - 1 : 1;
}

void CDxfDispSetting::FormColored(UINT id, COLORREF colour)
{
    CTxPropertyPage::FormColored(id, colour);
    if (id != kColour)
        return;
    // white is the automatic colour, however it was chosen
    if (colour == kAutomatic) {
        m_setting.red = m_setting.green = m_setting.blue = 255;
    } else {
        m_setting.red = GetRValue(colour), m_setting.green = GetGValue(colour), m_setting.blue = GetBValue(colour);
    }
    ShowSettings();
    SetModified();
}

void CDxfDispSetting::FormSelected(UINT id, int index)
{
    CTxPropertyPage::FormSelected(id, index);
    if (id == kLineWidth && index >= 0)
        m_setting.lineWidth = index + 1;
}

void CDxfDispSetting::OnButton(UINT id)
{
    if (id != kDefaults)
        return;
    m_setting.red = m_setting.green = m_setting.blue = 255;
    m_setting.lineWidth = kDefaultLineWidth;
    ShowSettings();
    SetModified();
}

BOOL CDxfDispSetting::WriteValues()
{
    guiSetDxfGravityCoord(Control(kGravity).checked ? 1 : 0);
    guiSetDxfStdSetting(m_setting);
    CEnvFile().SaveDxfSettings();
    return TRUE;
}
