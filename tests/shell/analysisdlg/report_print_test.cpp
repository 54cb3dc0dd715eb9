// The report's pages on a device that records them: rows split into pages, columns too wide
// for one page into blocks, and a column wider than the page refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysisdlg/report_print.h"

namespace {

// A page of 800 x 1000 pixels at 96 pixels per inch, which keeps every text it was given.
class RecordingDevice : public CTxPrintDevice {
public:
    int GetDeviceCaps(int index) const override
    {
        switch (index) {
        case HORZRES: return width;
        case VERTRES: return height;
        default: return 96;
        }
    }
    bool SelectFont(const std::wstring&, int) override { return true; }
    void TextOut(int, int, const std::wstring& text) override { pages.back().push_back(text); }
    void DrawBandText(int, int, int, int, TxPrintAlign, const std::wstring& text) override { pages.back().push_back(text); }
    bool StartDoc(const std::wstring&) override { return startable; }
    bool StartPage() override
    {
        pages.emplace_back();
        return true;
    }
    bool EndPage() override { return true; }
    bool EndDoc() override { return ended = true; }
    void AbortDoc() override {}

    int width = 800, height = 1000;
    bool startable = true, ended = false;
    std::vector<std::vector<std::wstring>> pages;
};

TxReportPrintout report(int rows, std::vector<int> widths)
{
    TxReportPrintout r;
    r.title = L"Process report";
    r.date = L"2027/01/01";
    for (size_t c = 0; c < widths.size(); ++c)
        r.headings.push_back(L"H" + std::to_wstring(c));
    r.screenWidths = std::move(widths);
    std::vector<std::vector<std::wstring>> sheet;
    for (int i = 0; i < rows; ++i)
        sheet.push_back({L"R" + std::to_wstring(i)});
    r.sheets.push_back(sheet);
    r.headerCells = {{L"NC programs", L"job.nc"}};
    return r;
}

bool holds(const std::vector<std::wstring>& page, const std::wstring& text)
{
    return std::find(page.begin(), page.end(), text) != page.end();
}

TEST(ReportPrint, RowsRunOnToAsManyPagesAsTheyNeed)
{
    RecordingDevice device;
    const TxReportPrintout empty = report(0, {80, 80});
    CTxReportPrinter probe(empty);
    ASSERT_TRUE(probe.Layout(device));
    // 1000 - 2 x 11 (3 mm) - 11 - 4 x 18 rows above the table: 49 rows a page
    const TxReportPrintout twice = report(98, {80, 80});
    CTxReportPrinter printer(twice);
    ASSERT_TRUE(printer.Layout(device));
    EXPECT_EQ(printer.BlockCount(), 1);
    bool started = false;
    ASSERT_TRUE(printer.Print(device, &started));
    ASSERT_EQ(device.pages.size(), 2u);
    EXPECT_TRUE(holds(device.pages[0], L"Process report(1/2)   2027/01/01"));
    EXPECT_TRUE(holds(device.pages[1], L"Process report(2/2)   2027/01/01"));
    EXPECT_TRUE(holds(device.pages[0], L"R48") && !holds(device.pages[0], L"R49"));
    EXPECT_TRUE(holds(device.pages[1], L"R49") && holds(device.pages[1], L"R97"));
    EXPECT_TRUE(holds(device.pages[1], L"job.nc")) << "every page has the header";
    EXPECT_TRUE(device.ended);
}

TEST(ReportPrint, AWideTableIsPrintedInColumnBlocks)
{
    RecordingDevice device;
    const TxReportPrintout wide = report(3, {300, 300, 300});
    CTxReportPrinter printer(wide);
    ASSERT_TRUE(printer.Layout(device));
    ASSERT_EQ(printer.BlockCount(), 2) << "778 pixels take two of the 300-pixel columns";
    EXPECT_EQ(printer.SecondBlockHeading(), L"H2");
    bool started = false;
    ASSERT_TRUE(printer.Print(device, &started));
    ASSERT_EQ(device.pages.size(), 2u);
    EXPECT_TRUE(holds(device.pages[0], L"H1") && !holds(device.pages[0], L"H2"));
    EXPECT_TRUE(holds(device.pages[1], L"H2") && !holds(device.pages[1], L"H0"));
}

TEST(ReportPrint, WhatCannotBePrintedIsRefused)
{
    RecordingDevice device;
    const TxReportPrintout tooWide = report(1, {900});
    EXPECT_FALSE(CTxReportPrinter(tooWide).Layout(device)) << "a column wider than the page";
    const TxReportPrintout fine = report(1, {80});
    CTxReportPrinter printer(fine);
    ASSERT_TRUE(printer.Layout(device));
    device.startable = false;
    bool started = true;
    EXPECT_FALSE(printer.Print(device, &started));
    EXPECT_FALSE(started);
    EXPECT_TRUE(device.pages.empty());
}

} // namespace
