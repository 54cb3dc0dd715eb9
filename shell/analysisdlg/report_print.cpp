// The report's pages: a margin of 3 mm, the screen's column widths scaled to the printer
// (wider where a column's text needs it), the columns packed into blocks that fit the
// width, and the rows a page holds below the three header rows and the headings.
#include "analysisdlg/report_print.h"

#include <algorithm>
#include <cmath>

#include "tx_format.h"

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kMarginMillimetres = 3.0;
constexpr const wchar_t* kDocumentName = L"TARVEX Report";
// The header's title row, its label and value rows, the headings: rows above the table.
constexpr int kRowsAboveTable = 4;

int rounded(double value) { return static_cast<int>(std::lround(value)); }

// The printed width of a line in half-width characters: the page device narrows its font so
// that a half-width character is half the line height wide; a full-width one is two.
int halfWidths(const std::wstring& text)
{
    int halves = 0;
    for (const wchar_t c : text)
        halves += c >= 0x2E80 && c < 0xFF61 ? 2 : 1;
    return halves;
}

// The widest heading or cell of each column, in half-width characters.
std::vector<int> widestTexts(const TxReportPrintout& report)
{
    std::vector<int> widest(report.screenWidths.size(), 0);
    const auto widen = [&](const std::vector<std::wstring>& cells) {
        for (size_t c = 0; c < cells.size() && c < widest.size(); ++c)
            widest[c] = std::max(widest[c], halfWidths(cells[c]));
    };
    widen(report.headings);
    for (const auto& sheet : report.sheets)
        for (const auto& row : sheet)
            widen(row);
    return widest;
}

} // namespace

bool CTxReportPrinter::Layout(CTxPrintDevice& device)
{
    const double dpiX = device.GetDeviceCaps(LOGPIXELSX), dpiY = device.GetDeviceCaps(LOGPIXELSY);
    if (dpiX <= 0 || dpiY <= 0)
        return false;
    m_nMargin = rounded(kMarginMillimetres * dpiX / kMillimetresPerInch);
    // the device counts from the printable area's corner: the margin is all that is left out
    m_nLeft = m_nMargin;
    m_nTop = m_nMargin;
    m_nWidth = device.GetDeviceCaps(HORZRES) - 2 * m_nLeft;
    m_nHeight = device.GetDeviceCaps(VERTRES) - 2 * m_nTop;
    const double scaleX = dpiX / kScreenDpi, scaleY = dpiY / kScreenDpi;
    m_nRowHeight = std::max(1, rounded(kScreenRowHeight * scaleY));
    const int fontHeight = std::max(1, m_nRowHeight * 2 / 3);
    if (!device.SelectFont(L"", fontHeight))
        return false;
    m_widths.clear();
    m_blockEnds.clear();
    // a column is as wide as on screen, or wider where its text needs it (the printed font
    // is larger against the page than the screen's); one half-width character of room
    const std::vector<int> widest = widestTexts(m_report);
    int used = 0;
    for (size_t c = 0; c < m_report.screenWidths.size(); ++c) {
        const int width = std::max(rounded(m_report.screenWidths[c] * scaleX), (widest[c] + 1) * fontHeight / 2 + 2);
        if (width > m_nWidth)
            return false;
        if (used + width > m_nWidth) {
            m_blockEnds.push_back(c);
            used = 0;
        }
        used += width;
        m_widths.push_back(width);
    }
    m_blockEnds.push_back(m_widths.size());
    m_nRowsPerPage = (m_nHeight - m_nMargin - kRowsAboveTable * m_nRowHeight) / m_nRowHeight;
    return m_nRowsPerPage > 0;
}

std::wstring CTxReportPrinter::SecondBlockHeading() const
{
    if (m_blockEnds.size() < 2 || m_blockEnds[0] >= m_report.headings.size())
        return {};
    return m_report.headings[m_blockEnds[0]];
}

bool CTxReportPrinter::Print(CTxPrintDevice& device, bool* started)
{
    *started = device.StartDoc(kDocumentName);
    if (!*started)
        return false;
    for (size_t sheet = 0; sheet < m_report.sheets.size(); ++sheet) {
        const int rows = static_cast<int>(m_report.sheets[sheet].size());
        const int pages = std::max(1, (rows + m_nRowsPerPage - 1) / m_nRowsPerPage);
        for (int block = 0; block < BlockCount(); ++block)
            for (int page = 1; page <= pages; ++page)
                if (!PrintPage(device, sheet, block, page, pages)) {
                    device.AbortDoc();
                    return false;
                }
    }
    return device.EndDoc();
}

bool CTxReportPrinter::PrintPage(CTxPrintDevice& device, size_t sheet, int block, int page, int pages) const
{
    if (!device.StartPage())
        return false;
    DrawHeader(device, page, pages);
    DrawRows(device, sheet, block, page);
    return device.EndPage();
}

void CTxReportPrinter::DrawHeader(CTxPrintDevice& device, int page, int pages) const
{
    const int right = m_nLeft + m_nWidth;
    const std::wstring title = m_report.title + TxFormatString(L"(%ld/%ld)", static_cast<long>(page), static_cast<long>(pages)) +
                               L"   " + m_report.date;
    device.DrawBandText(m_nLeft, m_nTop, right, m_nTop + m_nRowHeight, TxPrintAlign::Centre, title);
    const int cells = static_cast<int>(m_report.headerCells.size());
    for (int i = 0; i < cells; ++i) {
        const int left = m_nLeft + m_nWidth * i / cells;
        const int cellRight = i + 1 == cells ? right : m_nLeft + m_nWidth * (i + 1) / cells;
        const auto& [label, value] = m_report.headerCells[static_cast<size_t>(i)];
        const int labelTop = m_nTop + m_nRowHeight;
        device.DrawBandText(left + 2, labelTop, cellRight - 2, labelTop + m_nRowHeight, TxPrintAlign::Centre, label);
        device.DrawBandText(left + 2, labelTop + m_nRowHeight, cellRight - 2, labelTop + 2 * m_nRowHeight,
                            TxPrintAlign::Centre, value);
    }
}

void CTxReportPrinter::DrawRows(CTxPrintDevice& device, size_t sheet, int block, int page) const
{
    const size_t first = block == 0 ? 0 : m_blockEnds[static_cast<size_t>(block - 1)];
    const size_t end = m_blockEnds[static_cast<size_t>(block)];
    const auto drawRow = [&](int top, const std::vector<std::wstring>& cells, TxPrintAlign align) {
        int left = m_nLeft;
        for (size_t c = first; c < end; ++c) {
            const int width = m_widths[c];
            device.DrawBandText(left + 1, top, left + width - 1, top + m_nRowHeight, align,
                                c < cells.size() ? cells[c] : std::wstring());
            left += width;
        }
    };
    drawRow(m_nTop + m_nMargin + 3 * m_nRowHeight, m_report.headings, TxPrintAlign::Centre);
    const auto& rows = m_report.sheets[sheet];
    const size_t from = static_cast<size_t>(page - 1) * static_cast<size_t>(m_nRowsPerPage);
    const size_t to = std::min(rows.size(), from + static_cast<size_t>(m_nRowsPerPage));
    int top = m_nTop + m_nMargin + kRowsAboveTable * m_nRowHeight;
    for (size_t r = from; r < to; ++r, top += m_nRowHeight)
        drawRow(top, rows[r], TxPrintAlign::Right);
}
