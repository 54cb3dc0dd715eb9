// The options sheet's colour page: what is drawn behind the 3D views (one colour, or a
// gradient of two from bottom to top or from left to right) and the colours the tools are
// drawn in (their own, or three of the palette's: the milling tool, the turning insert, the
// holder). The frame hands the values to the engine after OK when the user changed the
// page, and stores the background in the settings file.
#pragma once
#include <array>
#include <vector>

#include "options/colour_button.h"
#include "gui_types.h"
#include "property_sheet.h"
#include "tx_static.h"

constexpr UINT IDD_OPTIONS_COLOURS = 337;

class CColorSetting : public TxDynamic<CColorSetting, CTxPropertyPage, "CColorSetting"> {
public:
    static constexpr UINT kOwnToolColours = 1169, kChosenToolColours = 1170, kFirstToolColour = 1174,
                          kOneColour = 1171, kGradientUp = 1172, kGradientAcross = 1173, kFirstColour = 1180,
                          kSecondColour = 1181, kFirstColourText = 1004, kSecondColourText = 1005,
                          kBackgroundPreview = 1182;
    static constexpr int kPreviewWidth = 120, kPreviewHeight = 64;
    static constexpr int kToolColours = 3, kPaletteColours = 13;

    // edition: the application's edition bit (0: the standard edition).
    explicit CColorSetting(DWORD edition = 0);
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    // Kind 7 of the engine's settings.
    void LoadParams(const tagGUIPackParams& block);
    void SaveParams(tagGUIPackParams& block) const;

    BOOL OnInitDialog() override;
    void FormClicked(UINT id) override;
    void FormColored(UINT id, COLORREF colour) override;
    void FormPopup(UINT id, bool open) override;
    BOOL WriteValues() override;

    // Whether OK wrote the page (the user changed it).
    bool Written() const { return m_bWritten; }

private:
    // The tool colour buttons: enabled with the chosen colours, else the default ones shown.
    void ShowToolColours();
    // The background's controls after the radio button ticked.
    void ShowBackground();
    // The preview: the one colour, or the gradient running as the views draw it.
    void ShowPreview(bool gradient, COLORREF first, COLORREF second);
    // A background bar reported its colour.
    void OnBackgroundColour(UINT bar);
    // The second background colour is offered with a gradient only.
    void OnUpdateSecondColour(CCmdUI* ui);
    void OnUpdateFirstColour(CCmdUI* ui);
    COLORREF Background(int colour) const; // 0 the one colour, 1 and 2 the gradient's
    void SetBackground(int colour, COLORREF value);

    bool m_bGradients;
    std::array<int16_t, 10> m_background{}; // the mode, then three colours' red, green and blue
    std::array<int16_t, kToolColours> m_toolIndex{0, 0, 2};
    int32_t m_nToolMode = 0;
    std::vector<COLORREF> m_palette;
    std::array<CTxColorButton, kToolColours> m_toolButtons;
    std::array<CTxColorBar, 2> m_backgroundBars; // the one or first colour, the second
    CTxColorStatic m_preview;
    bool m_bWritten = false;
};
