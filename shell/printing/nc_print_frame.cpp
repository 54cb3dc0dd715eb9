// The print preview window: the page position and its buttons, the page drawn into a
// picture by the back-end's page device, and printing from the preview.
#include "printing/nc_print_frame.h"

#include <cwchar>
#include <iterator>

#include "printing/nc_print.h"
#include "print_device.h"
#include "string_table.h"
#include "tx_static.h"

namespace TXNCPRINT {
namespace {

// Shows a laid-out NC program page by page in a dialog, working on the CNcPrintPreview that
// CreatePreview builds. TakePageValues copies resolution and character sizes from the layout and
// ends in GoToPage, which clamps the page index, sets the page text and the two page buttons, and
// calls DrawPicture. DrawPicture lets the layout output the page to an image device and copies the
// pixels into the picture control. Zooming only redraws, while an accepted page set-up or settings
// call starts again at TakePageValues.
constexpr UINT kTextCaption = 57609, kTextPrint = 1273, kTextPageSetup = 2226, kTextSettings = 26510,
               kTextPrevious = 2223, kTextNext = 2222, kTextOfferActualSize = 26521, kTextOfferWholePage = 26522,
               kTextClose = 26511;

using D = CNcPrintFrame;
#include "printing/nc_print_frame.txres.inc"

// The second line-feed-separated part of a string: the short form of a command's prompt.
std::wstring secondPart(UINT id)
{
    std::wstring text;
    AfxLoadString(id, text);
    const size_t feed = text.find(L'\n');
    // Without a line feed the whole string is returned; "Print the program\nPrint" gives "Print".
    return feed == std::wstring::npos ? text : text.substr(feed + 1);
}

} // namespace

CNcPrintFrame::CNcPrintFrame(const CNcBuffer* buffer, std::wstring path, CWnd* owner)
    : TxDynamic(IDD_NC_PRINT_PREVIEW, owner), m_pNcData(buffer), m_strPath(std::move(path)), m_pOwner(owner)
{
}

CNcPrintFrame::~CNcPrintFrame() = default;

bool CNcPrintFrame::CreatePreview()
{
    m_pPreview = std::make_unique<CNcPrintPreview>(m_pNcData, m_strPath, m_pOwner);
    // A failed Init drops the object again, so a non-null m_pPreview means that the layout
    // succeeded. TakePageValues and GoToPage rely on that test.
    if (!m_pPreview->Init()) {
        m_pPreview.reset();
        return false;
    }
    return true;
}

BOOL CNcPrintFrame::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    SetWindowText(secondPart(kTextCaption).c_str());
    Control(kSettings).text = secondPart(kTextSettings);
    TakePageValues();
    return TRUE;
}

std::wstring CNcPrintFrame::FormCancelText()
{
    std::wstring text;
    AfxLoadString(kTextClose, text);
    return text;
}

bool CNcPrintFrame::FormPlace(int& left, int& top)
{
    // Both coordinates must be negative to leave the place to the toolkit, so a window left at -5,
    // 40 still reopens there.
    if (m_nLeft < 0 && m_nTop < 0)
        return false;
    left = m_nLeft;
    top = m_nTop;
    return true;
}

void CNcPrintFrame::FormPlaced(int left, int top)
{
    m_nLeft = left;
    m_nTop = top;
}

void CNcPrintFrame::TakePageValues()
{
    // Without a preview all values become 0, which PictureSize answers with an empty picture size.
    const CNcPrintSettings* s = m_pPreview ? m_pPreview->Settings() : nullptr;
    m_nPageWidth = s ? s->m_nHorzRes : 0;
    m_nPageHeight = s ? s->m_nVertRes : 0;
    m_nCharWidth = s ? s->m_nCharWidth : 0;
    m_nLineHeight = s ? s->m_nLineHeight : 0;
    m_nDpiX = s ? s->m_nDpiX : 0;
    m_nDpiY = s ? s->m_nDpiY : 0;
    // Step 0 keeps the current page but clamps it to the new layout: index 7 becomes 2 when only 3
    // pages remain.
    GoToPage(0);
}

void CNcPrintFrame::GoToPage(int step)
{
    if (!m_pPreview)
        return;
    // The list of page starts has one entry more than there are pages, so 4 entries mean 3 pages.
    const int pages = m_pPreview->PageStarts().empty() ? 0 : static_cast<int>(m_pPreview->PageStarts().size()) - 1;
    m_pPreview->m_nPages = pages;
    int page = m_pPreview->m_nPage + step;
    // The outer max comes last because pages - 1 is -1 for an empty layout; the index then stays
    // at 0.
    page = std::max(0, std::min(page, pages - 1));
    m_pPreview->m_nPage = page;
    wchar_t text[48];
    std::swprintf(text, std::size(text), L"%ld / %ld", static_cast<long>(page + 1), static_cast<long>(pages));
    Control(kPageText).text = text;
    m_wNavFlags = 0;
    // The index is zero-based: index 2 of 3 pages sets only the back bit, and a single page sets
    // neither, which disables both buttons.
    if (page > 0 && page < pages)
        m_wNavFlags |= kCanGoBack;
    if (page >= 0 && page < pages - 1)
        m_wNavFlags |= kCanGoOn;
    Control(kPrevious).enabled = (m_wNavFlags & kCanGoBack) != 0;
    Control(kNext).enabled = (m_wNavFlags & kCanGoOn) != 0;
    DrawPicture();
}

void CNcPrintFrame::PictureSize(int* width, int* height) const
{
    *width = *height = 0;
    if (m_nPageWidth <= 0 || m_nPageHeight <= 0 || m_nDpiX <= 0 || m_nDpiY <= 0)
        return;
    // The product is formed in long long so that a large page cannot overflow an int. 4960 dots at
    // 600 dpi give 4960 * 128 / 600 = 1058 pixels, the fraction cut off.
    if (m_bActualSize) {
        *width = static_cast<int>(static_cast<long long>(m_nPageWidth) * 128 / m_nDpiX);
        *height = static_cast<int>(static_cast<long long>(m_nPageHeight) * 128 / m_nDpiY);
        return;
    }
    // The page's proportions in inches decide whether its height or its width fills the box.
    const double pageW = static_cast<double>(m_nPageWidth) / m_nDpiX, pageH = static_cast<double>(m_nPageHeight) / m_nDpiY;
    // Compares the two proportions by cross-multiplying. For 8.5 by 11 inches, 420 * 11 = 4620 is
    // not above 580 * 8.5 = 4930, so the width is 420 and the height rounds to 544.
    if (kFitWidth * pageH > kFitHeight * pageW) {
        *height = kFitHeight;
        *width = static_cast<int>(kFitHeight * pageW / pageH + 0.5);
    } else {
        *width = kFitWidth;
        *height = static_cast<int>(kFitWidth * pageH / pageW + 0.5);
    }
}

void CNcPrintFrame::DrawPicture()
{
    int width = 0, height = 0;
    PictureSize(&width, &height);
    std::unique_ptr<CTxPrintDevice> device =
        AfxCreatePageImageDevice(m_nPageWidth, m_nPageHeight, m_nDpiX, m_nDpiY, width, height);
    std::vector<uint8_t> rgba;
    // The order matters: the page must be output before its pixels are fetched. On failure the
    // picture is removed, so that an earlier page does not stay visible under the new page text.
    if (!device || !m_pPreview->Output(*device) || !device->Pixels(&width, &height, &rgba)) {
        Control(kPage).image.reset();
        return;
    }
    auto icon = std::make_shared<TxIcon>();
    icon->width = width;
    icon->height = height;
    icon->colour.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Each pixel takes four bytes, of which the fourth is not used.
    for (size_t i = 0; i < icon->colour.size(); ++i)
        icon->colour[i] = RGB(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]);
    // the paper's edge, as the page outline on the screen
    for (int x = 0; x < width; ++x) {
        icon->colour[static_cast<size_t>(x)] = RGB(0, 0, 255);
        icon->colour[static_cast<size_t>(height - 1) * width + x] = RGB(0, 0, 255);
    }
    for (int y = 0; y < height; ++y) {
        icon->colour[static_cast<size_t>(y) * width] = RGB(0, 0, 255);
        icon->colour[static_cast<size_t>(y) * width + width - 1] = RGB(0, 0, 255);
    }
    Control(kPage).image = std::move(icon);
}

void CNcPrintFrame::ToggleZoom()
{
    m_bActualSize = !m_bActualSize;
    // The button names the mode the next press leads to, not the current one.
    AfxLoadString(m_bActualSize ? kTextOfferWholePage : kTextOfferActualSize, Control(kZoom).text);
    DrawPicture();
}

void CNcPrintFrame::OnButton(UINT id)
{
    switch (id) {
    case kPrevious: GoToPage(-1); break;
    case kNext: GoToPage(1); break;
    case kZoom: ToggleZoom(); break;
    case kPrint: {
        // Printing sets up its own printer object from the program and path and does not touch the
        // preview's layout or page.
        CNcPrintPrinter printer(m_pNcData, m_strPath, m_pOwner);
        if (printer.Init())
            printer.Print();
        break;
    }
    case kPageSetup:
    case kSettings:
        // A false result leaves page and picture as they are.
        if (m_pPreview && (id == kPageSetup ? m_pPreview->PageSetup() : m_pPreview->PrintSetup()))
            TakePageValues();
        break;
    default: break;
    }
}

void CNcPrintFrame::OnCancel()
{
    CTxFormDialog::OnCancel();
    // The callback comes after the base class has handled the cancel, and gets the position
    // FormPlaced stored last.
    if (m_closed)
        m_closed(m_nLeft, m_nTop);
}

} // namespace TXNCPRINT
