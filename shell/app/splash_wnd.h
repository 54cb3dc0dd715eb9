// The start-up window: a borderless picture of the edition with the edition name, the
// release and one line of start-up progress. It exists from the start of the program until
// the start-up load has ended, and stays invisible when the program was started without it
// ("hidesplash", or with a tool list handed over by another program).
#pragma once
#include <memory>
#include <string>

#include "image_list.h"
#include "window_peer.h"

constexpr UINT kSplashBitmap = 474, kSplashBitmapQor = 475, kSplashBitmapRx5 = 480;
constexpr UINT IDS_SPLASH_STARTING = 40055, IDS_SPLASH_ENGINE_PARAMS = 40056, IDS_SPLASH_SETTINGS = 40057,
               IDS_SPLASH_BINDINGS = 40058, IDS_SPLASH_ENGINE = 40059, IDS_SPLASH_WINDOW = 27580;
// The timer that hides the window.
constexpr UINT_PTR kSplashHideTimer = 11;

class CTxSplashWnd : public TxDynamic<CTxSplashWnd, CWnd, "CTxSplashWnd"> {
public:
    CTxSplashWnd(DWORD edition, DWORD batchMode, bool show);
    ~CTxSplashWnd() override;

    // TRUE when the window exists; FALSE when the picture or the window cannot be made.
    BOOL Create(DWORD startFlags);
    void ShowAgain();
    void SetProgressText(UINT stringId);
    // Hides the window (a message box or the error list is shown).
    void HideForBox();
    void SetTopmost(bool topmost);
    bool IsTopmost() const { return m_bTopmost; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    const std::wstring& EditionText() const { return m_strEdition; }
    const std::wstring& ReleaseText() const { return m_strRelease; }
    const std::wstring& ProgressText() const { return m_strProgress; }
    bool ShowFlag() const { return m_bShow; }
    bool HiddenFlag() const { return m_bHidden; }
    int FittedPoints() const { return m_nPoints; }
    int LineHeight() const { return m_nLineHeight; }
    TxPopupPeer* Peer() const { return m_pPeer.get(); }

    // The edition text of an edition and batch bits; empty for Qor and RX5 outside batch.
    static std::wstring EditionTextFor(DWORD edition, DWORD batchMode);
    static UINT PictureFor(DWORD edition);
    // The per-line height limit of the texts at a vertical screen scale.
    static int LineLimit(double verticalScale) { return static_cast<int>(12 * verticalScale); }
    // The point size and line height the texts fit in (a width limit and a line limit):
    // from 8 points up by 2, the last size at which every line fits.
    static void FitFont(const TxPopupPeer& peer, const std::wstring lines[2], int widthLimit, int lineLimit,
                        int* points, int* lineHeight);

    static constexpr COLORREF kTitleColour = 0xFF0000, kProgressColour = 0;
    static constexpr TxRect kProgressRect{12, 158, 564, 182};
    static constexpr BYTE kAlpha = 240;

private:
    void Paint();

    TxBitmap m_bitmap;
    DWORD m_dwEdition, m_dwBatchMode;
    int m_nShownAgain = 0;
    COLORREF m_crTransparent = static_cast<COLORREF>(-1);
    std::wstring m_strEdition, m_strRelease, m_strProgress;
    int m_nPoints = -1, m_nLineHeight = -1;
    bool m_bShow, m_bTopmost = false, m_bHidden = false, m_bHasEdition = false;
    std::unique_ptr<TxPopupPeer> m_pPeer;
};

// Enters the start-up pictures of the editions into the bitmap table.
void TxSplashAddPictures();
