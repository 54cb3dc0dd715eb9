/*
 * Draws the start-up pictures in code and shows one of them in a popup with the edition, release
 * and progress texts. TxSplashAddPictures has to run before Create, which looks the picture up by
 * edition and fails without it. The constructor only prepares the texts; Create makes the window
 * handle, then the peer that does the drawing. Later changes of the progress text end in Paint,
 * which rebuilds the whole content and returns early while there is no peer.
 */
#include "splash_wnd.h"

#include <algorithm>

#include "app_strings.h"
#include "txshell_app.h"

namespace {

constexpr int kPictureWidth = 576, kPictureHeight = 192;
constexpr const wchar_t* kTextFace = L"MS UI Gothic";

// The scale of the screen's height, measured once for the whole run.
double verticalScaleOf(const TxPopupPeer& peer)
{
    // The static keeps the first peer's answer, so later peers get that scale too.
    static const double scale = peer.VerticalScale();
    return scale;
}

// A quiet picture: a gradient from the edition's colour to white, a band along the top
// and a thin rule above the progress line.
TxBitmap drawPicture(COLORREF deep)
{
    TxBitmap bitmap;
    bitmap.pixels = TxPixels(kPictureWidth, kPictureHeight, RGB(255, 255, 255));
    for (int y = 0; y < kPictureHeight; ++y) {
        // t runs from 0 at the top to 255 at row 150, and the rows below stay white. With a red
        // part of 40, row 75 has t = 127 and red 40 + 215 * 127 / 255 = 147. Without the min, row
        // 191 would give t = 324 and push the channel past 255.
        const int t = std::min(255, y * 255 / 150);
        const COLORREF c = RGB(GetRValue(deep) + (255 - GetRValue(deep)) * t / 255,
                               GetGValue(deep) + (255 - GetGValue(deep)) * t / 255,
                               GetBValue(deep) + (255 - GetBValue(deep)) * t / 255);
        bitmap.pixels.FillRect({0, y, kPictureWidth, y + 1}, c);
    }
    bitmap.pixels.FillRect({0, 0, kPictureWidth, 6}, deep);
    // The rule at row 156 lies between the title lines, which end at 154, and the progress text,
    // which starts at 158.
    bitmap.pixels.FillRect({12, 156, kPictureWidth - 12, 157}, RGB(160, 160, 160));
    // a stylised tool over a cut stock at the right
    bitmap.pixels.FillRect({400, 96, 560, 128}, RGB(150, 150, 160));
    bitmap.pixels.FillRect({450, 86, 480, 96}, RGB(150, 150, 160));
    bitmap.pixels.FillRect({456, 20, 474, 86}, RGB(90, 90, 100));
    return bitmap;
}

} // namespace

void TxSplashAddPictures()
{
    AfxAddBitmap(kSplashBitmap, drawPicture(RGB(40, 80, 150)));
    AfxAddBitmap(kSplashBitmapQor, drawPicture(RGB(20, 120, 110)));
    AfxAddBitmap(kSplashBitmapRx5, drawPicture(RGB(140, 60, 40)));
}

std::wstring CTxSplashWnd::EditionTextFor(DWORD edition, DWORD batchMode)
{
    std::wstring text;
    // The first matching bit wins when several are set.
    if (edition & kEditionDravik)
        text = L"Dravik";
    else if (edition & kEditionPelmor)
        text = L"Pelmor";
    else if (edition & kEditionBrenmo)
        text = L"Brenmo";
    else if (edition & kEditionKestal)
        text = L"Kestal";
    if (batchMode != 0)
        text += text.empty() ? L"Batch" : L" / Batch";
    return text;
}

UINT CTxSplashWnd::PictureFor(DWORD edition)
{
    if (edition & kEditionQor)
        return kSplashBitmapQor;
    if (edition & kEditionRx5)
        return kSplashBitmapRx5;
    return kSplashBitmap;
}

// Both lines share one size, the largest that fits the wider and the taller of them. If 8 and 10
// fit and 12 is too high, the result is 10 with the height measured at 10. The loop has no upper
// bound of its own: it ends because the measured text outgrows a limit.
void CTxSplashWnd::FitFont(const TxPopupPeer& peer, const std::wstring lines[2], int widthLimit, int lineLimit,
                           int* points, int* lineHeight)
{
    int fitted = -1, height = lineLimit;
    for (int size = 8;; size += 2) {
        int widest = 0, highest = 0;
        for (int k = 0; k < 2; ++k) {
            const TxSize extent = peer.MeasureText(lines[k], kTextFace, size);
            widest = std::max(widest, extent.cx);
            highest = std::max(highest, extent.cy);
        }
        if (widest > widthLimit || highest > lineLimit)
            break;
        fitted = size;
        height = highest;
    }
    // even 8 points did not fit: that size anyway, in the line the limit gives
    *points = fitted < 0 ? 8 : fitted;
    *lineHeight = height;
}

CTxSplashWnd::CTxSplashWnd(DWORD edition, DWORD batchMode, bool show)
    : m_dwEdition(edition), m_dwBatchMode(batchMode), m_bShow(show)
{
    m_strEdition = EditionTextFor(edition, batchMode);
    m_bHasEdition = !m_strEdition.empty();
    m_strRelease = L"R0." + std::to_wstring(6L);
}

CTxSplashWnd::~CTxSplashWnd()
{
    // The handle goes first, while the peer still exists; members are destroyed only after this
    // body.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CTxSplashWnd::Create(DWORD startFlags)
{
    m_strProgress = TxshellString(IDS_SPLASH_STARTING);
    m_crTransparent = static_cast<COLORREF>(-1);
    const TxBitmap* picture = AfxFindBitmap(PictureFor(m_dwEdition));
    if (!picture || picture->pixels.width <= 0 || picture->pixels.height <= 0)
        return FALSE;
    m_bitmap = *picture;
    if (!CreateHandle())
        return FALSE;
    m_pPeer = AfxGetBackend().CreatePopupPeer(*this, m_bitmap.pixels.width, m_bitmap.pixels.height, kAlpha);
    if (!m_pPeer) {
        // Undoes CreateHandle, so a failed Create leaves no window behind.
        DestroyWindow();
        return FALSE;
    }
    // Without m_bShow the window is not shown here; bit 0 of startFlags then also marks it hidden
    // and topmost.
    if (m_bShow) {
        m_bTopmost = true;
    } else if (startFlags & 0x1) {
        // a tool list handed over: another program is in front and the window stays away
        m_bHidden = true;
        m_bTopmost = true;
    }
    if (m_bTopmost)
        m_pPeer->SetTopmost(true);
    // Painted before it is shown, so the window appears with its content.
    Paint();
    if (m_bShow)
        m_pPeer->Show(true);
    return TRUE;
}

void CTxSplashWnd::ShowAgain()
{
    m_nShownAgain = 0;
    if (!m_pPeer)
        return;
    // Passes m_bShow, not true, so a window started invisible stays so.
    m_pPeer->Show(m_bShow);
    Paint();
}

void CTxSplashWnd::HideForBox()
{
    m_bHidden = true;
    if (m_pPeer)
        m_pPeer->Show(false);
}

void CTxSplashWnd::SetTopmost(bool topmost)
{
    m_bTopmost = topmost;
    if (m_pPeer)
        m_pPeer->SetTopmost(topmost);
}

void CTxSplashWnd::SetProgressText(UINT stringId)
{
    // Text set before Create is lost, as Create puts the starting text in its place.
    m_strProgress = TxshellString(stringId);
    Paint();
}

LRESULT CTxSplashWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kSplashHideTimer) {
        // A Windows timer repeats until killed, so this makes it fire once.
        KillTimer(kSplashHideTimer);
        HideForBox();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CTxSplashWnd::Paint()
{
    if (!m_pPeer)
        return;
    const int width = m_bitmap.pixels.width;
    // Fitted on the first paint only: m_nPoints starts at -1 and FitFont returns at least 8. The
    // limit of width - 32 is the width of the title rectangles, from 12 to width - 20.
    if (m_nPoints < 0) {
        const std::wstring lines[2] = {m_strRelease, m_strEdition};
        FitFont(*m_pPeer, lines, width - 32, LineLimit(verticalScaleOf(*m_pPeer)), &m_nPoints, &m_nLineHeight);
    }
    TxPopupContent content;
    content.picture = m_bitmap.pixels;
    const int h = m_nLineHeight, right = width - 20;
    // An empty text is drawn as a space, and 0 points goes with an empty face name.
    auto line = [&](const std::wstring& text, TxRect rect, COLORREF colour, int points) {
        content.texts.push_back({text.empty() ? L" " : text, rect, colour, points, points ? kTextFace : L"", false});
    };
    // Lines stack upwards from row 154. With h = 14 the edition takes rows 140 to 154 and the
    // release 124 to 138, two pixels apart; with no edition text the release moves down to the
    // bottom line.
    if (m_bHasEdition) {
        line(m_strEdition, {12, 154 - h, right, 154}, kTitleColour, m_nPoints);
        line(m_strRelease, {12, 152 - 2 * h, right, 152 - h}, kTitleColour, m_nPoints);
    } else {
        line(m_strRelease, {12, 154 - h, right, 154}, kTitleColour, m_nPoints);
    }
    line(m_strProgress, kProgressRect, kProgressColour, 0);
    m_pPeer->Paint(content);
}
