// The options sheet's screenshot page: file or clipboard, the folder, the file-name template
// and the format, fixed percentages or the size asked each time, and the background the 3D
// views take while they are captured. OK writes the option record and the settings file.
#pragma once
#include <string>

#include "property_sheet.h"

constexpr UINT IDD_OPTIONS_SCREEN_SHOT = 754;

class CScreenShotSetting : public TxDynamic<CScreenShotSetting, CTxPropertyPage, "CScreenShotSetting"> {
public:
    static constexpr UINT kToFile = 2476, kToClipboard = 2477, kFolder = 2470, kTemplate = 2472, kTemplateMenu = 2482,
                          kJpeg = 2463, kPng = 2464, kBmp = 2465, kFixedSize = 2493, kAskSize = 2492, kWidth = 2474,
                          kWidthSpin = 2479, kHeight = 2475, kHeightSpin = 2480, kKeepAspect = 2481,
                          kUseBackground = 2478, kBackground = 1180, kColourText = 1004;
    static constexpr size_t kTemplateChars = 32;

    explicit CScreenShotSetting(long language = 0);
    BOOL OnInitDialog() override;
    BOOL WriteValues() override;
    void OnBrowse(UINT id) override;
    void OnMenu(UINT id, int item) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    void FormClicked(UINT id) override;
    void FormMoved(UINT id, int position) override;
    void FormColored(UINT id, COLORREF color) override;
    // The controls each choice leaves to the user.
    void UpdateEnabling();

private:
    void UpdateColourText();

    long m_nLanguage;
    COLORREF m_colour;
};
