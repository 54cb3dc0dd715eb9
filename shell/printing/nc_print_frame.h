// The print preview of an NC program: the current page drawn on white paper, page by page,
// with print, page set-up, print settings and a zoom between the whole page and a fixed
// scale of 128 screen pixels per printer inch. One window beside the main window at a time.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "afx_collections.h"
#include "form_dialog.h"

class CNcBuffer;

constexpr UINT IDD_NC_PRINT_PREVIEW = 105;

namespace TXNCPRINT {

class CNcPrintPreview;

class CNcPrintFrame : public TxDynamic<CNcPrintFrame, CTxFormDialog, "CNcPrintFrame"> {
public:
    static constexpr UINT kPrint = 1273, kPageSetup = 2226, kSettings = 2225, kPrevious = 2223, kNext = 2222,
                          kZoom = 2224, kPageText = 2241, kPage = 2244;
    // Navigation bits: a previous page, a next page.
    static constexpr uint16_t kCanGoBack = 0x08, kCanGoOn = 0x10;
    // The whole page is fitted into this many screen pixels.
    static constexpr int kFitWidth = 420, kFitHeight = 580;

    CNcPrintFrame(const CNcBuffer* buffer, std::wstring path, CWnd* owner);
    ~CNcPrintFrame() override;

    // Lays the program out for the printer; false (and no window) when that fails.
    bool CreatePreview();
    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void OnCancel() override;
    bool FormButtonShown(UINT id) override { return id == IDCANCEL; }
    std::wstring FormCancelText() override;
    bool FormPlace(int& left, int& top) override;
    void FormPlaced(int left, int top) override;

    // The page values from the layout, the page text and the picture.
    void TakePageValues();
    void GoToPage(int step);
    void ToggleZoom();
    // The picture's size for the current mode.
    void PictureSize(int* width, int* height) const;

    CNcPrintPreview* Preview() const { return m_pPreview.get(); }
    bool m_bActualSize = false;
    uint16_t m_wNavFlags = 0;
    int m_nPageWidth = 0, m_nPageHeight = 0, m_nCharWidth = 0, m_nLineHeight = 0, m_nDpiX = 0, m_nDpiY = 0;
    // Where it opens and where the user left it (-1: the toolkit's place).
    int m_nLeft = -1, m_nTop = -1;
    // Told when the window has closed, with where it was.
    std::function<void(int left, int top)> m_closed;

private:
    void DrawPicture();

    const CNcBuffer* m_pNcData;
    CString m_strPath;
    CWnd* m_pOwner;
    std::unique_ptr<CNcPrintPreview> m_pPreview;
};

} // namespace TXNCPRINT
