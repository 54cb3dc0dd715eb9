// The size asked for each screenshot: width and height in percent of the capture (1-200),
// kept in proportion when asked, with the size in pixels they give. The percentages and
// the proportion switch last for the program's run.
#pragma once
#include "form_dialog.h"

constexpr UINT IDD_SCREEN_SHOT_RATIO = 759;

class CScreenShotRatio : public TxDynamic<CScreenShotRatio, CTxFormDialog, "CScreenShotRatio"> {
public:
    static constexpr UINT kWidth = 2474, kHeight = 2475, kWidthSpin = 2479, kHeightSpin = 2480, kKeepAspect = 2481,
                          kResult = 2488;

    CScreenShotRatio(int captureWidth, int captureHeight);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void FormTyped(UINT id, const std::wstring& text) override;
    void FormClicked(UINT id) override;
    void FormMoved(UINT id, int position) override;
    // The output size from the percentages, shown as "height x width".
    void Recompute();
    // The values the next dialog of this run starts from.
    static void ForgetRemembered();

    int m_nCaptureWidth, m_nCaptureHeight;
    int m_nOutputWidth = 0, m_nOutputHeight = 0;
};
