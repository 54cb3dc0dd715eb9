// The options sheet's machine-model drawing page: which helpers are drawn with the machine
// model, whether a colliding component is marked, whether the tool is drawn at the model's
// spindle, and the colours of collisions and of
// stroke-limit errors. The page applies itself at OK: to the engine, then as the engine
// took it to the settings file.
#pragma once
#include "options/colour_button.h"
#include "property_sheet.h"

// "Display": the second category's label and this page's caption. The number is the sheet's own:
// the tool setting dialog and the machine-model pane give 20060 texts of their own.
constexpr UINT IDS_OPTIONS_DISPLAY = 20059;
constexpr UINT IDD_OPTIONS_MACHINE_MODEL_SHOW = 731;

class CVmShowSetting : public TxDynamic<CVmShowSetting, CTxPropertyPage, "CVmShowSetting"> {
public:
    static constexpr UINT kWorldAxes = 2363, kMachineAxes = 2364, kComponentAxes = 2365, kSetUpLabels = 2366,
                          kErrorEffect = 1150, kCollisionColour = 1174, kStrokeColour = 1175, kToolAtSpindle = 2367;
    // The colour the automatic entry of both buttons stands for.
    static constexpr COLORREF kRed = 0x0000FF;

    CVmShowSetting();
    BOOL OnInitDialog() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    // A colour chosen in a button's popup: any colour, or the automatic entry's red.
    void FormColored(UINT id, COLORREF colour) override;
    void FormPopup(UINT id, bool open) override;
    BOOL WriteValues() override;

private:
    CTxColorButton& Button(UINT id) { return id == kCollisionColour ? m_collisionButton : m_strokeButton; }

    CTxColorButton m_collisionButton, m_strokeButton;
    DWORD m_dwRender = 0;
    bool m_bErrorEffect = false;
    bool m_bToolAtSpindle = false;
    COLORREF m_collision = kRed, m_stroke = kRed;
};
