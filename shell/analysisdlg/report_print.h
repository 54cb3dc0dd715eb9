// Printing a report table: every sheet, page by page down its rows, in column blocks that
// fit the page's width, each page under a header with the report's title, page number and
// date and the job's NC programs, tool files and machine definition.
#pragma once
#include <string>
#include <vector>

#include "print_device.h"

// What a report hands the printer: the title, the headings with their widths on screen, the
// sheets' rows, and the header cells (label, value) below the title row.
struct TxReportPrintout {
    std::wstring title;
    std::wstring date;
    std::vector<std::wstring> headings;
    std::vector<int> screenWidths;
    std::vector<std::vector<std::vector<std::wstring>>> sheets; // rows of cells
    std::vector<std::pair<std::wstring, std::wstring>> headerCells;
};

class CTxReportPrinter {
public:
    // The screen the widths were measured on: pixels per inch and a list row's height.
    static constexpr int kScreenDpi = 96, kScreenRowHeight = 18;

    explicit CTxReportPrinter(const TxReportPrintout& report) : m_report(report) {}
    // Lays the pages out on the device; false when a column is wider than the page or the
    // page holds no row. The column blocks are known then.
    bool Layout(CTxPrintDevice& device);
    int BlockCount() const { return static_cast<int>(m_blockEnds.size()); }
    // The heading the second column block starts with (the wide-table question names it).
    std::wstring SecondBlockHeading() const;
    // The document: false when it could not be started (nothing printed) or a page failed
    // (the document aborted); *started tells which.
    bool Print(CTxPrintDevice& device, bool* started);

private:
    bool PrintPage(CTxPrintDevice& device, size_t sheet, int block, int page, int pages) const;
    void DrawHeader(CTxPrintDevice& device, int page, int pages) const;
    void DrawRows(CTxPrintDevice& device, size_t sheet, int block, int page) const;

    const TxReportPrintout& m_report;
    int m_nMargin = 0, m_nLeft = 0, m_nTop = 0, m_nWidth = 0, m_nHeight = 0, m_nRowHeight = 0;
    int m_nRowsPerPage = 0;
    std::vector<int> m_widths;
    std::vector<size_t> m_blockEnds; // the end column (exclusive) of each block
};
