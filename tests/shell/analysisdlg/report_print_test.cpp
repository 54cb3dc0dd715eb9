// The report's pages on a device that records them: rows split into pages, columns too wide
// for one page into blocks, and a column wider than the page refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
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
    bool SelectFont(const std::wstring&, int height) override
    {
        fontHeight = height;
        return true;
    }
    void TextOut(int, int, const std::wstring& text) override { pages.back().push_back(text); }
    void DrawBandText(int left, int, int right, int, TxPrintAlign, const std::wstring& text) override
    {
        pages.back().push_back(text);
        bandWidths[text] = right - left;
    }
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
    int fontHeight = 0;
    bool startable = true, ended = false;
    std::vector<std::vector<std::wstring>> pages;
    std::map<std::wstring, int> bandWidths; // the last band each text was drawn in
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

// The printed font is larger against the page than the screen's: a column narrow on screen
// is printed as wide as its heading or its widest cell (half the font's height a half-width
// character), so neither is cut.
TEST(ReportPrint, AColumnIsPrintedAsWideAsItsText)
{
    struct Case {
        std::wstring heading, cell;
        int screenWidth;
        std::wstring widest;
    };
    const Case cases[] = {
        {L"Cutting time(min)", L"1.8697", 40, L"Cutting time(min)"},
        {L"No", L"123456789012", 20, L"123456789012"},
        {L"Tool", L"T1", 200, L""}, // wide enough on screen: the screen's width stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        TxReportPrintout r = report(0, {c.screenWidth});
        r.headings = {c.heading};
        r.sheets = {{{c.cell}}};
        RecordingDevice device;
        CTxReportPrinter printer(r);
        ASSERT_TRUE(printer.Layout(device));
        bool started = false;
        ASSERT_TRUE(printer.Print(device, &started));
        const int needed = static_cast<int>(c.widest.size()) * device.fontHeight / 2;
        EXPECT_GE(device.bandWidths[c.heading], std::max(needed, c.screenWidth - 2));
        EXPECT_EQ(device.bandWidths[c.heading], device.bandWidths[c.cell]) << "one width down the column";
    }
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
