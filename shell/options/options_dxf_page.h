// The options sheet's DXF page: the colour newly loaded overlay layers take (or their own
// DXF colour), the overlay's standard line width and the gravity-coordinate switch. The
// page applies itself at OK: to the engine, then to the settings file.
#pragma once
#include "gui_dxf.h"
#include "options/colour_button.h"
#include "property_sheet.h"

constexpr UINT IDD_OPTIONS_DXF = 789;

class CDxfDispSetting : public TxDynamic<CDxfDispSetting, CTxPropertyPage, "CDxfDispSetting"> {
public:
    static constexpr UINT kColour = 2257, kLineWidth = 1839, kGravity = 2753, kDefaults = 1527, kColourLabel = 1983,
                          kWidthLabel = 2445, kHeading = 2499;

    CDxfDispSetting();
    BOOL OnInitDialog() override;
    void FormColored(UINT id, COLORREF colour) override;
    void FormPopup(UINT id, bool open) override;
    void FormSelected(UINT id, int index) override;
    void OnButton(UINT id) override;
    BOOL WriteValues() override;

    const txDxfStdSettingParam& Settings() const { return m_setting; }

private:
    void ShowSettings();

    txDxfStdSettingParam m_setting;
    CTxColorButton m_colourButton;
};
