// NC printing on a recording page device: the device layout and its refusals, the header
// and footer placeholders, how lines become rows, columns and pages, the page loop of a
// print job, and the set-up dialog the layout is changed with.
#include "printing/nc_print.h"
#include "printing/nc_print_setup.h"
#include "settings/option_record.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace TXNCPRINT;

// A page device that records what is drawn; a page it is told to refuse fails to start.
class RecordingDevice : public CTxPrintDevice {
public:
    // Indexed in the order GetDeviceCaps answers: width, height, then pixels per inch across and
    // down. Tests shrink or zero single entries to provoke a layout.
    int caps[4] = {4960, 7016, 600, 600}; // A4 printable at 600 pixels per inch
    bool fontFails = false;
    // Counted from 0, so 1 refuses the second page; -1 matches no page.
    int refusePage = -1;
    // Counted from 0 over the job's TextOut calls; the default is out of reach, so nothing is
    // thrown unless a test sets it.
    size_t throwAtText = SIZE_MAX; // the text output that breaks off with an exception
    struct Text {
        int x, y;
        std::wstring text;
    };
    std::vector<Text> texts;
    // Kept apart from texts, so that printed rows and header or footer texts can be counted
    // separately.
    std::vector<std::wstring> bands;
    int started = 0, ended = 0, aborted = 0, docs = 0, docsEnded = 0;

    int GetDeviceCaps(int index) const override
    {
        switch (index) {
        case HORZRES: return caps[0];
        case VERTRES: return caps[1];
        case LOGPIXELSX: return caps[2];
        case LOGPIXELSY: return caps[3];
        default: return 0;
        }
    }
    bool SelectFont(const std::wstring&, int) override { return !fontFails; }
    void TextOut(int x, int y, const std::wstring& text) override
    {
        // The size before the push is the index of the text about to be drawn; the one that throws
        // is not recorded.
        if (texts.size() == throwAtText)
            throw std::runtime_error("device gone");
        texts.push_back({x, y, text});
    }
    void DrawBandText(int, int, int, int, TxPrintAlign, const std::wstring& text) override { bands.push_back(text); }
    bool StartDoc(const std::wstring&) override { return ++docs, true; }
    // The count before the increment is the page's index. A refused page still adds to started,
    // but not to ended.
    bool StartPage() override { return started++ != refusePage; }
    bool EndPage() override { return ++ended, true; }
    bool EndDoc() override { return ++docsEnded, true; }
    void AbortDoc() override { ++aborted; }
};

// A print job over given lines on the recording device.
class LinesPrint : public CNcPrintPrinter {
public:
    // The settings exist from construction, so a test can change them through S() before the
    // layout. The title path is what the &[File] and &[Path] placeholders are later filled from.
    explicit LinesPrint(std::vector<std::wstring> lines) : CNcPrintPrinter(nullptr, L"/work/jobs/job.nc", nullptr), m_lines(std::move(lines))
    {
        m_settings = std::make_unique<CNcPrintSettings>();
        m_settings->SetTitlePath(m_strTitle);
    }
    bool PrepareDevice() override { return m_settings->Prepare(device); }
    // A refused device stops here: the rows are paginated only with the measures Prepare worked
    // out.
    bool Layout() { return PrepareDevice() && Paginate(); }
    // Call Layout first and check it: this only outputs, using the pages and rows found there.
    bool PrintAll() { return Output(device); }
    CNcPrintSettings& S() { return *m_settings; }

    RecordingDevice device;

protected:
    int LineCount() const override { return static_cast<int>(m_lines.size()); }
    std::wstring LineText(int line) const override { return m_lines[static_cast<size_t>(line)]; }

private:
    std::vector<std::wstring> m_lines;
};

// Messages shown by the layout.
class NcPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend_.SetLog([this](const std::wstring& line) { log_ += line + L"\n"; });
        AfxSetBackend(&backend_);
    }
    // The backend is a member of the fixture, so the global pointer to it has to go before the
    // fixture is destroyed.
    void TearDown() override { AfxSetBackend(nullptr); }

    HeadlessBackend backend_{TxModalPolicy::Unattended};
    std::wstring log_;
};

TEST_F(NcPrint, LayoutInDevicePixels)
{
    LinesPrint print({L"G0X0"});
    ASSERT_TRUE(print.Layout());
    const CNcPrintSettings& s = print.S();
    // A margin of 20 mm at 600 pixels per inch: 20 * 600 * 10 / 254 = 472, rounded down. Both side
    // margins together take the 944 used below.
    EXPECT_EQ(s.m_nLeft, 472);
    EXPECT_EQ(s.m_nWidth, 4960 - 944);
    EXPECT_EQ(s.m_nColumnWidth, 4016);
    // Ten points at 600 pixels per inch are 10 * 600 / 72 = 83 whole pixels; the character width
    // below is half of that, 41.
    EXPECT_EQ(s.m_nLineHeight, 83);
    EXPECT_EQ(s.m_nCharWidth, 41);
    EXPECT_EQ(s.m_nCharsPerRow, 95);
    // 1/4 line spacing: a row with its spacing is 83 + 20 pixels
    EXPECT_EQ(s.m_nSpacingPixels, 20);
    // The last row needs no spacing after it, so n rows take n * 83 + (n - 1) * 83 / 4 pixels.
    // Solved for n in whole numbers, a height of 6072 gives (83 + 24288) / 415 = 58 rows.
    EXPECT_EQ(s.m_nRowsPerColumn, (83 + 4 * (7016 - 944)) / (5 * 83));
}

TEST_F(NcPrint, HeaderAndFooterEachTakeARow)
{
    const struct {
        const char* name;
        int slot; // -1 none
        int slot2;
        int fewer;
    } cases[] = {
        {"neither", -1, -1, 0},
        {"footer only", 4, -1, 1},
        {"header and footer", 1, 5, 2},
    };
    // The same layout without header and footer is the yardstick, so the cases state just the rows
    // lost and not a page's row count.
    LinesPrint plain({L"X"});
    ASSERT_TRUE(plain.Layout());
    for (const auto& c : cases) {
        LinesPrint print({L"X"});
        for (int slot : {c.slot, c.slot2})
            if (slot >= 0)
                print.S().m_slots[static_cast<size_t>(slot)] = L"text";
        ASSERT_TRUE(print.Layout()) << c.name;
        EXPECT_EQ(print.S().m_nRowsPerColumn, plain.S().m_nRowsPerColumn - c.fewer) << c.name;
    }
}

TEST_F(NcPrint, LayoutsThatDoNotFitAreRefusedWithTheirMessage)
{
    // Each change is meant to trip one check. Margins of 110 mm are 2598 pixels each, together
    // more than the 4960 of the page. Three gaps of 50 mm take 3543 pixels where 4000 - 944 = 3056
    // are left. For the header, 120 points make a row of 1000 pixels on a page with 1500 - 944 =
    // 556.
    const struct {
        const char* name;
        void (*change)(LinesPrint&);
        const wchar_t* message;
    } cases[] = {
        {"no device", [](LinesPrint& p) { p.device.caps[2] = 0; }, L"Invalid Printer Settings."},
        {"margins", [](LinesPrint& p) { p.S().m_nMargin[0] = p.S().m_nMargin[2] = 110; }, L"The margin is too large."},
        {"columns", [](LinesPrint& p) { p.S().m_nColumns = 4, p.S().m_nGap = 50, p.device.caps[0] = 4000; },
         L"The number of columns is too much."},
        {"font", [](LinesPrint& p) { p.S().m_nSize = 200, p.S().m_nColumns = 4; },
         L"The font is too large or there are a lot of columns."},
        {"header", [](LinesPrint& p) { p.S().m_slots[0] = L"H", p.S().m_nSize = 120, p.device.caps[1] = 1500; },
         L"It is not possible to display it."},
        {"font made", [](LinesPrint& p) { p.device.fontFails = true; }, L"Can not create font."},
    };
    for (const auto& c : cases) {
        // Without this, a message left by the case before could satisfy the search below.
        log_.clear();
        LinesPrint print({L"X"});
        c.change(print);
        EXPECT_FALSE(print.PrepareDevice()) << c.name;
        EXPECT_NE(log_.find(c.message), std::wstring::npos) << c.name << ": " << std::string(log_.begin(), log_.end());
    }
}

TEST_F(NcPrint, PlaceholdersOfTheHeaderAndFooter)
{
    // A mark that is unknown or lacks its closing bracket loses just its "&[": the rest stays as
    // plain text. The path ends with its slash, so path and file name can be put side by side.
    const struct {
        const wchar_t* slot;
        const wchar_t* page2of5;
    } cases[] = {
        {L"&[Page]/&[Pages]", L"2/5"},
        {L"A&[Foo]B", L"AFoo]B"},
        {L"&[File] in &[Path]", L"job.nc in /work/jobs/"},
        {L"no mark &[Page", L"no mark Page"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        LinesPrint print({L"X"});
        print.S().m_slots[4] = c.slot;
        print.S().ParseSlots();
        // The page is passed as an index from 0 and the total as a count, so {1, 5} reads as page
        // 2 of 5.
        EXPECT_EQ(print.S().GetSlotText(4, {1, 5}), c.page2of5) << std::wstring(c.slot).size();
    }
    // A single slot of the footer must not reserve a row for the header as well.
    LinesPrint footerOnly({L"X"});
    footerOnly.S().m_slots[3] = L"f";
    footerOnly.S().ParseSlots();
    EXPECT_FALSE(footerOnly.S().m_bHeader);
    EXPECT_TRUE(footerOnly.S().m_bFooter);
}

TEST_F(NcPrint, LinesBecomeRows)
{
    // Seven rows come from five lines: the 200 characters wrap at 95 into 95 + 95 + 10, and the
    // others take one row each, the empty line included. Tab stops lie every four display columns,
    // so the tab after G01 becomes one blank.
    LinesPrint print({L"G01\tX1", L"123456\tY", std::wstring(200, L'A'), L"\u5168\tX", L""});
    ASSERT_TRUE(print.Layout());
    const auto& rows = print.Rows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].text, L"G01 X1");
    EXPECT_EQ(rows[1].text, L"123456  Y") << "a tab at display column 6 is two blanks";
    EXPECT_EQ(rows[2].text.size(), 95u);
    EXPECT_EQ(rows[3].text.size(), 95u);
    EXPECT_EQ(rows[4].text.size(), 10u);
    EXPECT_EQ(rows[5].text, L"\u5168  X") << "a wide character takes two columns, as in the editor";
    EXPECT_EQ(rows[6].text, L"");
    EXPECT_EQ(print.m_nPages, 1);
}

TEST_F(NcPrint, RowsFillColumnsThenPages)
{
    std::vector<std::wstring> lines;
    for (int i = 0; i < 25; ++i)
        lines.push_back(L"N" + std::to_wstring(i));
    LinesPrint print(lines);
    print.S().m_nColumns = 2;
    // With 20 mm margins 1600 - 944 = 656 pixels remain, which hold (83 + 4 * 656) / 415 = 6 rows.
    // Two columns make 12 rows a page, so 25 lines need 3 pages starting at rows 0, 12 and 24.
    print.device.caps[1] = 1600; // a short page: few rows per column
    ASSERT_TRUE(print.Layout());
    const int perColumn = print.S().m_nRowsPerColumn;
    ASSERT_GT(perColumn, 1);
    const int perPage = 2 * perColumn;
    EXPECT_EQ(print.m_nPages, (25 + perPage - 1) / perPage);
    // One entry more than there are pages: the last is the row count, so a page's rows run from
    // its own entry up to the next one.
    ASSERT_EQ(print.PageStarts().size(), static_cast<size_t>(print.m_nPages) + 1);
    EXPECT_EQ(print.PageStarts().back(), 25);
    // Rows are counted from 0, so the row with index perColumn is the first that no longer fits
    // the first column and opens the second.
    EXPECT_EQ(print.Rows()[static_cast<size_t>(perColumn)].column, 1);
    EXPECT_EQ(print.Rows()[static_cast<size_t>(perColumn)].row, 0);
    EXPECT_EQ(print.PageStarts()[1], perPage);
}

TEST_F(NcPrint, PrintingStartsAndEndsOnePagePerPage)
{
    std::vector<std::wstring> lines(300, L"G1X1");
    LinesPrint print(lines);
    print.S().m_slots[2] = L"&[Page]/&[Pages]";
    ASSERT_TRUE(print.Layout());
    // More than one page is needed for the look at the second page's band below.
    ASSERT_GT(print.m_nPages, 1);
    EXPECT_TRUE(print.PrintAll());
    EXPECT_EQ(print.device.started, print.m_nPages);
    EXPECT_EQ(print.device.ended, print.m_nPages);
    EXPECT_EQ(print.device.docsEnded, 1);
    // A job printed to its end is left in state 4; one that broke off is left in state 3, as the
    // next test expects.
    EXPECT_EQ(print.JobState(), 4);
    EXPECT_EQ(print.device.texts.size(), 300u);
    ASSERT_EQ(print.device.bands.size(), static_cast<size_t>(print.m_nPages));
    EXPECT_EQ(print.device.bands[1], L"2/" + std::to_wstring(print.m_nPages));
}

TEST_F(NcPrint, ARefusedOrBrokenPageEndsTheJobWithoutALeftOverDocument)
{
    // a page the device refuses to start, and a drawing that throws on the second page
    for (const bool refuse : {true, false}) {
        SCOPED_TRACE(refuse ? "refused page" : "exception while drawing");
        LinesPrint print(std::vector<std::wstring>(300, L"G1X1"));
        ASSERT_TRUE(print.Layout());
        ASSERT_GT(print.m_nPages, 1);
        // Both ways fail on the second page, after one page has gone out. The throwing text is the
        // second row of that page, so the job breaks off with the page already started.
        if (refuse)
            print.device.refusePage = 1;
        else
            print.device.throwAtText = static_cast<size_t>(print.PageStarts()[1]) + 1;
        // Starts as true, so that an exception escaping PrintAll, which would skip the assignment,
        // cannot pass for a reported failure.
        bool printed = true;
        EXPECT_NO_THROW(printed = print.PrintAll());
        EXPECT_FALSE(printed);
        EXPECT_EQ(print.JobState(), 3);
        // The document is closed exactly once, by the abort; EndDoc must not follow it.
        EXPECT_EQ(print.device.aborted, 1);
        EXPECT_EQ(print.device.docsEnded, 0);
    }
}

TEST_F(NcPrint, SetUpDialogOpensWithWhatItCanShow)
{
    // A value the dialog cannot offer is replaced by a default, not by the nearest limit: a gap of
    // 70 shows as 8 and not as 50. Spacing is compared as a list index, size and columns by the
    // text of the chosen item.
    const struct {
        const char* name;
        int size, columns, gap, spacing;
        int shownSize, shownColumns, shownSpacing;
        const wchar_t* shownGap;
    } cases[] = {
        {"stored values", 12, 2, 5, 3, 12, 2, 3, L"5"},
        {"out of range", 30, 6, 70, 7, 10, 1, 1, L"8"},
    };
    for (const auto& c : cases) {
        LinesPrint print({L"X"});
        CNcPrintSettings& s = print.S();
        s.m_nSize = c.size, s.m_nColumns = c.columns, s.m_nGap = c.gap, s.m_nSpacing = c.spacing;
        backend_.AddResponder(IDD_NC_PRINT_SETUP, [&](CDialogEx& dialog) -> INT_PTR {
            auto& setup = static_cast<CNcPrintSetup&>(dialog);
            const TxFormControl& size = setup.Control(CNcPrintSetup::kSize);
            EXPECT_EQ(size.items.at(static_cast<size_t>(size.selection)), std::to_wstring(c.shownSize)) << c.name;
            const TxFormControl& columns = setup.Control(CNcPrintSetup::kColumns);
            EXPECT_EQ(columns.items.at(static_cast<size_t>(columns.selection)), std::to_wstring(c.shownColumns)) << c.name;
            EXPECT_EQ(setup.Control(CNcPrintSetup::kSpacing).selection, c.shownSpacing) << c.name;
            EXPECT_EQ(setup.Control(CNcPrintSetup::kGap).text, c.shownGap) << c.name;
            return IDCANCEL;
        });
        EXPECT_FALSE(print.PrintSetup());
        // In the second case the size is still 30 here: the replacement happens in the dialog's
        // controls, not in the settings.
        EXPECT_EQ(s.m_nSize, c.size) << "cancel changes nothing";
    }
}

TEST_F(NcPrint, SetUpDialogChangesTheLayout)
{
    LinesPrint print(std::vector<std::wstring>(40, L"G1X1"));
    ASSERT_TRUE(print.Layout());
    backend_.AddResponder(IDD_NC_PRINT_SETUP, [](CDialogEx& dialog) -> INT_PTR {
        auto& setup = static_cast<CNcPrintSetup&>(dialog);
        // The second entry of the list, which stands for two columns.
        setup.FormSelected(CNcPrintSetup::kColumns, 1);
        setup.FormTyped(CNcPrintSetup::kGap, L"75");
        setup.FormTyped(CNcPrintSetup::kSlotFirst + 4, L"Page ");
        // The first entry of the field menu adds its placeholder behind the text typed just
        // before.
        setup.OnMenu(CNcPrintSetup::kFieldMenuFirst + 4, 0);
        setup.OnOK();
        return IDOK;
    });
    EXPECT_TRUE(print.PrintSetup());
    EXPECT_EQ(print.S().m_nColumns, 2);
    EXPECT_EQ(print.S().m_nGap, 50) << "the gap is held within 0 to 50";
    EXPECT_EQ(print.S().m_slots[4], L"Page &[Page]");
    // The flag is worked out from the slots, so it shows that they were parsed again after the
    // dialog.
    EXPECT_TRUE(print.S().m_bFooter);
    EXPECT_EQ(Options().ncPrintColumns, 2) << "the settings reach the option record";
}

// The page set-up shows the settings' margins and takes the ones the user set there, whole
// millimetres: they reach the layout and the option record.
TEST_F(NcPrint, PageSetUpShowsTheMarginsAndTakesTheChosenOnes)
{
    LinesPrint print(std::vector<std::wstring>(40, L"G1X1"));
    ASSERT_TRUE(print.Layout());
    // Zeros differ from the expected margins, so the comparison below also fails if the dialog
    // never opened.
    std::array<long, 4> shown{};
    backend_.AddResponder(kTxPrintDialogTemplate, [&](CDialogEx& dialog) -> INT_PTR {
        auto& choice = static_cast<CTxPrintDialog&>(dialog).m_choice;
        shown = choice.margins;
        // Hundredths of a millimetre: 2049 comes back as 20 whole millimetres, and the negative
        // margin is raised to 0.
        choice.margins = {3500, 1000, 2049, -300};
        return IDOK;
    });
    EXPECT_TRUE(print.PageSetup());
    EXPECT_EQ(shown, (std::array<long, 4>{2000, 2000, 2000, 2000})) << "in hundredths of a millimetre";
    const CNcPrintSettings& s = print.S();
    EXPECT_EQ(std::vector<int32_t>(s.m_nMargin, s.m_nMargin + 4), (std::vector<int32_t>{35, 10, 20, 0}));
    EXPECT_EQ(s.m_nLeft, 35 * 600 * 10 / 254) << "the layout follows";
    // The text holds the four margins, then the column gap and the line spacing.
    EXPECT_EQ(Options().ncPrintSpaces, L"35:10:20:0:8:1");
}

TEST(NcPrintSetup, PlaceholdersGoInPlaceOfTheSelection)
{
    // Start and end mark the selection in "abcde": 2 to 4 replaces "cd", equal values insert, and
    // positions past the end, as 9 to 12, append. The path command inserts the file name's
    // placeholder too.
    const struct {
        UINT command;
        int start, end;
        const wchar_t* expected;
    } cases[] = {
        {CNcPrintSetup::kInsertPage, 5, 5, L"abcde&[Page]"},
        {CNcPrintSetup::kInsertPage, 2, 4, L"ab&[Page]e"},
        {CNcPrintSetup::kInsertPath, 0, 0, L"&[Path]&[File]abcde"},
        {CNcPrintSetup::kInsertTime, 9, 12, L"abcde&[Time]"},
    };
    for (const auto& c : cases) {
        CNcPrintSetup dialog;
        dialog.OnInitDialog();
        dialog.Control(CNcPrintSetup::kSlotFirst + 4).text = L"abcde";
        // Names the edit the menu was opened for. A successful insertion resets it to 0, and while
        // it is 0 an insertion is refused.
        dialog.m_nMenuEdit = CNcPrintSetup::kSlotFirst + 4;
        EXPECT_TRUE(dialog.InsertPlaceholder(c.command, c.start, c.end));
        EXPECT_EQ(dialog.Control(CNcPrintSetup::kSlotFirst + 4).text, c.expected);
        EXPECT_EQ(dialog.m_nMenuEdit, 0u);
    }
    CNcPrintSetup dialog;
    dialog.OnInitDialog();
    EXPECT_FALSE(dialog.InsertPlaceholder(CNcPrintSetup::kInsertPage, 0, 0)) << "no menu was opened";
}

TEST(NcPrintSettings, LayoutTextIsReadAndCorrected)
{
    // Missing fields are read as 0 and a negative margin becomes 0. A stored gap of 60 falls back
    // to 8 and a spacing of 9 to 1, whereas a gap typed into the dialog is held at its limit of
    // 50.
    const struct {
        const wchar_t* text;
        const wchar_t* read;
    } cases[] = {
        {L"20:20:20:20:8:1", L"20:20:20:20:8:1"},
        {L"-5:10", L"0:10:0:0:0:0"},
        {L"1:2:3:4:60:9", L"1:2:3:4:8:1"},
    };
    for (const auto& c : cases) {
        CNcPrintSettings s;
        s.SetLayoutText(c.text);
        EXPECT_EQ(s.LayoutText(), c.read);
    }
}

} // namespace
