// NC printing: settings from the option record, the device layout, the placeholders of the
// header and footer, the program's lines laid out into rows, columns and pages, and their
// output to a printer or a PDF file.
#include "printing/nc_print.h"

#include <algorithm>
#include <cwchar>
#include <ctime>

#include "settings/env_file.h"
#include "printing/nc_print_setup.h"
#include "settings/option_record.h"
#include "settings/option_settings.h"
#include "app/txshell_app.h"
#include "modal_host.h"
#include "ncpanes/nc_buffer.h"

namespace TXNCPRINT {
namespace {

// A source line is cut after this many characters; the rest does not print.
constexpr int kMostLineChars = 511;

// The printer chosen last in this run: the print dialog and the page set-up choose it.
TxPrinterChoice g_printer;
// While false, the printer, paper and orientation come from the settings; once a dialog is
// confirmed, g_printer takes precedence for every later print and preview of the run.
bool g_printerChosen = false;

void layoutError(const wchar_t* text) { AfxMessageBox(text, MB_ICONERROR); }

// Millimetres to device pixels at the resolution, truncated.
int mmToPixels(int mm, int dpi) { return static_cast<int>(static_cast<long long>(mm) * dpi * 10 / 254); }

// wcsftime returns 0 when the result does not fit the 128 characters, and the text is then empty.
std::wstring formatNow(const wchar_t* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    wchar_t text[128];
    return std::wcsftime(text, std::size(text), format, &local) ? std::wstring(text) : std::wstring();
}

// Falls back to 0 when the running application object is not a CTxshellApp.
long language()
{
    const auto* app = DynamicDownCast<CTxshellApp>(AfxGetApp());
    return app ? app->m_nLanguage : 0;
}

} // namespace

// Missing parts count as 0 before the range checks, so they do not get the fallback values:
// "20:20:20:20" gives four margins of 20, a gap of 0 and a spacing of 0, while a gap of 51 becomes
// 8 and a spacing of 5 becomes 1.
void CNcPrintSettings::SetLayoutText(const std::wstring& text)
{
    int32_t values[6] = {};
    size_t at = 0;
    for (int i = 0; i < 6 && at <= text.size(); ++i) {
        // Without a further colon the part ends at the end of the text; the start then moves one
        // past the size, which ends the loop.
        const size_t end = std::min(text.find(L':', at), text.size());
        values[i] = static_cast<int32_t>(std::wcstol(text.substr(at, end - at).c_str(), nullptr, 10));
        at = end + 1;
    }
    for (int i = 0; i < 4; ++i)
        m_nMargin[i] = std::max<int32_t>(values[i], 0);
    m_nGap = values[4] >= 0 && values[4] <= 50 ? values[4] : 8;
    m_nSpacing = values[5] >= 0 && values[5] <= 4 ? values[5] : 1;
}

// The counterpart of SetLayoutText, in the same order. Six 32-bit numbers of at most 11 characters
// and five colons need 71 characters, so 96 are enough.
std::wstring CNcPrintSettings::LayoutText() const
{
    wchar_t text[96];
    std::swprintf(text, std::size(text), L"%ld:%ld:%ld:%ld:%ld:%ld", static_cast<long>(m_nMargin[0]),
                  static_cast<long>(m_nMargin[1]), static_cast<long>(m_nMargin[2]), static_cast<long>(m_nMargin[3]),
                  static_cast<long>(m_nGap), static_cast<long>(m_nSpacing));
    return text;
}

// Copies the stored values and derives nothing from them: size and columns are raised to at least
// 1 where Prepare uses them, and the slot texts become items in ParseSlots.
void CNcPrintSettings::LoadOptions()
{
    const TxOptionRecord& o = Options();
    m_face = o.ncPrintFont;
    m_nSize = static_cast<int32_t>(o.ncPrintFontSize);
    m_nColumns = static_cast<int32_t>(o.ncPrintColumns);
    SetLayoutText(o.ncPrintSpaces);
    m_printer = o.ncPrinter;
    m_nPaperSize = o.ncPrintPaperSize;
    m_nOrientation = o.ncPrintOrientation;
    for (int i = 0; i < 3; ++i) {
        m_slots[static_cast<size_t>(i)] = o.ncPrintHeader[static_cast<size_t>(i)];
        m_slots[static_cast<size_t>(i + 3)] = o.ncPrintFooter[static_cast<size_t>(i)];
    }
}

void CNcPrintSettings::Save() const
{
    TxOptionRecord& o = Options();
    o.ncPrintFontSize = m_nSize;
    o.ncPrintColumns = m_nColumns;
    o.ncPrintFont = m_face;
    o.ncPrintSpaces = LayoutText();
    for (int i = 0; i < 3; ++i) {
        o.ncPrintHeader[static_cast<size_t>(i)] = m_slots[static_cast<size_t>(i)];
        o.ncPrintFooter[static_cast<size_t>(i)] = m_slots[static_cast<size_t>(i + 3)];
    }
    o.ncPrinter = m_printer;
    o.ncPrintPaperSize = m_nPaperSize;
    o.ncPrintOrientation = m_nOrientation;
    const long lang = language();
    // The writer takes its values from the option record and not from this object, so the
    // assignments above have to come first.
    CEnvFile().SaveGroup([lang](CEnvGroupWriter& writer) {
        TxWriteOptionGroup(writer, TxOptionGroup::NcPrint, lang, Options());
    });
}

// "/nc/part.mpf" splits into "/nc/" and "part.mpf". Without a slash the folder stays empty and the
// whole text is the file name.
void CNcPrintSettings::SetTitlePath(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L'/');
    m_folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    m_file = slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Cuts one slot into literal and placeholder items: "Page &[Page] of &[Pages]" becomes the text
// "Page ", the page number, the text " of " and the page total. It appends to the list, so
// ParseSlots empties the lists first.
void CNcPrintSettings::ParseSlot(int slot)
{
    CPrintItemList& items = m_items[static_cast<size_t>(slot)];
    const std::wstring& text = m_slots[static_cast<size_t>(slot)];
    if (text.empty())
        return;
    auto addLiteral = [&items](std::wstring literal) {
        // Searches from the start after each removal, so a mark that forms when an inner one is
        // taken out goes too.
        for (size_t at; (at = literal.find(L"&[")) != std::wstring::npos;)
            literal.erase(at, 2);
        if (!literal.empty())
            items.push_back(std::make_unique<CPrintStringItem>(std::move(literal)));
    };
    size_t literalStart = 0, scan = 0;
    for (;;) {
        const size_t open = text.find(L"&[", scan);
        if (open == std::wstring::npos)
            break;
        const size_t close = text.find(L']', open + 2);
        // An opening mark without a closing bracket ends the search; the rest prints as text
        // through the last addLiteral.
        if (close == std::wstring::npos)
            break;
        const std::wstring name = text.substr(open + 2, close - open - 2);
        // The text before the mark is stored whether or not the name is known, which is why both
        // branches below move literalStart on.
        addLiteral(text.substr(literalStart, open - literalStart));
        std::unique_ptr<CPrintItem> item;
        if (name == L"Page")
            item = std::make_unique<CPrintPageNumberItem>();
        else if (name == L"Pages")
            item = std::make_unique<CPrintPageTotalItem>();
        else if (name == L"Date")
            item = std::make_unique<CPrintStringItem>(m_date);
        else if (name == L"Time")
            item = std::make_unique<CPrintStringItem>(m_time);
        else if (name == L"Path")
            item = std::make_unique<CPrintStringItem>(m_folder);
        else if (name == L"File")
            item = std::make_unique<CPrintStringItem>(m_file);
        if (item) {
            items.push_back(std::move(item));
            // Both positions go behind the bracket. For an unknown name they go just behind the
            // mark instead, so that a placeholder inside is still found: "&[foo &[Page]" gives
            // "foo " and the page number.
            literalStart = scan = close + 1;
        } else {
            // an unknown name prints as text, only its opening mark dropped
            literalStart = scan = open + 2;
        }
    }
    addLiteral(text.substr(literalStart));
}

void CNcPrintSettings::ParseSlots()
{
    // Prepare runs again after each set-up dialog; without clearing, the header and footer items
    // would pile up.
    for (CPrintItemList& items : m_items)
        items.clear();
    // Taken once, before the slots are parsed, because the string items copy the values: all pages
    // of a layout show the same date and time.
    m_date = formatNow(L"%x");
    m_time = formatNow(L"%X");
    for (int slot = 0; slot < kSlots; ++slot)
        ParseSlot(slot);
    // Decided by the slot texts, not by what they produce: a slot with just "&[Path]" reserves its
    // line even when the folder is empty.
    m_bHeader = !m_slots[0].empty() || !m_slots[1].empty() || !m_slots[2].empty();
    m_bFooter = !m_slots[3].empty() || !m_slots[4].empty() || !m_slots[5].empty();
}

std::wstring CNcPrintSettings::GetSlotText(int slot, const PageInfo& info) const
{
    std::wstring text;
    for (const std::unique_ptr<CPrintItem>& item : m_items[static_cast<size_t>(slot)])
        text += item->GetText(info);
    return text;
}

// Each run computes the layout from the device and the settings anew, so the shifts for header and
// footer do not add up over repeated calls. The slots are parsed early because the row count
// depends on m_bHeader and m_bFooter.
bool CNcPrintSettings::Prepare(CTxPrintDevice& device)
{
    m_nHorzRes = device.GetDeviceCaps(HORZRES);
    m_nVertRes = device.GetDeviceCaps(VERTRES);
    m_nDpiX = device.GetDeviceCaps(LOGPIXELSX);
    m_nDpiY = device.GetDeviceCaps(LOGPIXELSY);
    // The resolutions are divisors further down, so zero must not get past this point.
    if (m_nHorzRes <= 0 || m_nVertRes <= 0 || m_nDpiX <= 0 || m_nDpiY <= 0) {
        layoutError(L"Invalid Printer Settings.");
        return false;
    }
    ParseSlots();
    // 20 mm at 600 dpi are 20 * 600 * 10 / 254 = 472 pixels.
    m_nLeft = mmToPixels(m_nMargin[0], m_nDpiX);
    m_nTop = mmToPixels(m_nMargin[1], m_nDpiY);
    m_nWidth = m_nHorzRes - mmToPixels(m_nMargin[2], m_nDpiX) - m_nLeft;
    m_nHeight = m_nVertRes - mmToPixels(m_nMargin[3], m_nDpiY) - m_nTop;
    if (m_nWidth <= 0 || m_nHeight <= 0) {
        layoutError(L"The margin is too large.");
        return false;
    }
    const int columns = std::max<int32_t>(m_nColumns, 1);
    m_nGapPixels = mmToPixels(m_nGap, m_nDpiX);
    // Adding one gap to the width gives each column a gap of its own, which is then taken off
    // again. With a width of 4000, a gap of 188 and two columns: 4188 / 2 - 188 = 1906, and 1906 +
    // 188 + 1906 is 4000.
    m_nColumnWidth = (m_nWidth + m_nGapPixels) / columns - m_nGapPixels;
    if (m_nColumnWidth <= 0) {
        layoutError(L"The number of columns is too much.");
        return false;
    }
    // 64 bits wide, so the products with the resolution below do not overflow.
    const long long size = std::max<int32_t>(m_nSize, 1);
    // A point is 1/72 inch: size 10 at 600 dpi gives 6000 / 72 = 83 pixels.
    m_nLineHeight = static_cast<int>(size * m_nDpiY / 72);
    // A character is taken to be half as wide as the size is high, hence 144: size 10 at 600 dpi
    // gives 41 pixels.
    m_nCharWidth = static_cast<int>(size * m_nDpiX / 144);
    // Computed from the size and not from the truncated m_nCharWidth, which keeps the rounding
    // error out. A column of 1906 pixels holds 1906 * 144 / 6000 = 45 characters; one is held back
    // below, leaving 44. Requiring at least 2 here ensures that a row takes at least one
    // character.
    const long long fit = static_cast<long long>(m_nColumnWidth) * 144 / (size * m_nDpiX);
    if (fit <= 1) {
        layoutError(L"The font is too large or there are a lot of columns.");
        return false;
    }
    m_nCharsPerRow = static_cast<int>(fit - 1);
    // The spacing counts quarters of a line, hence 288 = 4 * 72: spacing 1 with size 10 at 600 dpi
    // gives 20 pixels.
    m_nSpacingPixels = static_cast<int>(m_nSpacing * size * m_nDpiY / 288);
    const long long quarters = m_nSpacing;
    // The last row needs no spacing after it, so one spacing is added to the height before
    // dividing by a row with its spacing, all in quarters. With a line of 83, spacing 1 and a
    // height of 6000: (83 + 24000) / (5 * 83) = 58 rows.
    long long rows = (quarters * m_nLineHeight + 4LL * m_nHeight) / ((quarters + 4) * m_nLineHeight);
    // The header takes one row from the program, and so does the footer below; with both, 58 rows
    // become 56. At least one must remain after each.
    if (m_bHeader && --rows < 1) {
        layoutError(L"It is not possible to display it.");
        return false;
    }
    if (m_bFooter && --rows < 1) {
        layoutError(L"It is not possible to display it.");
        return false;
    }
    // With neither header nor footer the count may still be 0 here; one row is then kept, so a
    // page can take text.
    m_nRowsPerColumn = static_cast<int>(std::max<long long>(rows, 1));
    // From here on m_nTop and m_nHeight describe the area of the program's rows alone.
    // DrawHeaderFooter relies on this and draws outside of it.
    const int band = m_nLineHeight + m_nSpacingPixels;
    if (m_bHeader) {
        m_nTop += band;
        m_nHeight -= band;
    }
    if (m_bFooter)
        m_nHeight -= band;
    if (!device.SelectFont(m_face, m_nLineHeight)) {
        layoutError(L"Can not create font.");
        return false;
    }
    return true;
}

// The buffer is not owned and its lines are read again at each Paginate, so it has to outlive this
// object.
CNcPrint::CNcPrint(const CNcBuffer* buffer, std::wstring title, CWnd* owner)
    : m_pBuffer(buffer), m_strTitle(std::move(title)), m_pOwner(owner)
{
}

CNcPrint::~CNcPrint() = default;

// Without a buffer there are no lines, and so no pages either.
int CNcPrint::LineCount() const { return m_pBuffer ? m_pBuffer->GetLineCount() : 0; }

std::wstring CNcPrint::LineText(int line) const { return m_pBuffer ? m_pBuffer->GetLine(line) : std::wstring(); }

// The order counts: the title path must be set before PrepareDevice, whose slot parsing copies
// folder and file name, and Paginate needs the characters and rows that PrepareDevice works out.
bool CNcPrint::Init()
{
    bool found = false;
    if (Options().ncPrintFont.empty()) {
        const std::vector<std::wstring> faces = AfxFixedPitchFonts();
        if (!faces.empty() && !faces.back().empty()) {
            // Put into the option record before LoadOptions, which then reads it like a stored
            // face. The name is cut to 31 characters.
            Options().ncPrintFont = faces.back().substr(0, 31);
            found = true;
        }
    }
    m_settings = std::make_unique<CNcPrintSettings>();
    m_settings->LoadOptions();
    m_settings->SetTitlePath(m_strTitle);
    // After LoadOptions, since Save writes the whole group; earlier it would replace the stored
    // settings with the defaults.
    if (found)
        m_settings->Save();
    return PrepareDevice() && Paginate();
}

// Lays the program out from scratch and goes back to the first page, so it can be called again
// after any change of the settings.
bool CNcPrint::Paginate()
{
    m_rows.clear();
    m_pageStarts.clear();
    m_row.clear();
    m_bPageDue = true;
    m_nPageCount = 0;
    m_nColumn = 0;
    m_nRowInColumn = 0;
    if (m_settings) {
        m_row.reserve(static_cast<size_t>(std::max(m_settings->m_nCharsPerRow, 0)) + 2);
        BuildRows();
    }
    // The last entry of m_pageStarts is an end mark and not a page, hence one less.
    m_nPages = m_pageStarts.empty() ? 0 : static_cast<int32_t>(m_pageStarts.size()) - 1;
    m_nPage = 0;
    return true;
}

void CNcPrint::BuildRows()
{
    const int lines = LineCount();
    for (int line = 0; line < lines; ++line) {
        std::wstring text = LineText(line);
        // Cut before the tabs are expanded, so a line with tabs can print more than 511
        // characters.
        if (text.size() > static_cast<size_t>(kMostLineChars))
            text.resize(kMostLineChars);
        // Opens the first page when there is a first line; later pages come from AdvanceRow. An
        // empty program therefore has no page at all.
        if (m_bPageDue) {
            ++m_nPageCount;
            m_nColumn = 0;
            m_nRowInColumn = 0;
            m_pageStarts.push_back(static_cast<int32_t>(m_rows.size()));
            m_bPageDue = false;
        }
        int column = 0; // display columns of the line so far
        // the columns the editor shows: a tab as blanks to the next stop, a wide character twice
        for (const wchar_t c : text) {
            // Counted over the whole source line and not from the start of a wrapped row, so tab
            // stops stay where they would be on an unbroken line.
            const int columns = TextCharColumns(c, column);
            if (c == L'\t')
                for (int i = 0; i < columns; ++i)
                    PutChar(L' ');
            else
                PutChar(c);
            column += columns;
        }
        // Also done for an empty line, which takes up a row of its own.
        AdvanceRow();
        StoreRow();
        m_row.clear();
    }
    // The end mark lets each page find its end in the next entry: 130 rows at 56 per page give 0,
    // 56, 112 and 130, three pages.
    if (!m_pageStarts.empty())
        m_pageStarts.push_back(static_cast<int32_t>(m_rows.size()));
}

// A full row is stored when the next character arrives and not when it fills up. At 44 characters
// per row, a line of 100 gives rows of 44, 44 and 12, and a line of exactly 44 gives one row with
// no empty one after it.
void CNcPrint::PutChar(wchar_t c)
{
    if (static_cast<int>(m_row.size()) >= m_settings->m_nCharsPerRow) {
        AdvanceRow();
        StoreRow();
        m_row.clear();
    }
    m_row.push_back(c);
}

// Called before each StoreRow, so a new column or page begins when a row needs it, and a program
// that just fills a page does not leave an empty one behind it. The page start recorded is the
// index the coming row will get.
void CNcPrint::AdvanceRow()
{
    if (m_nRowInColumn < m_settings->m_nRowsPerColumn)
        return;
    m_nRowInColumn = 0;
    if (++m_nColumn >= std::max<int32_t>(m_settings->m_nColumns, 1)) {
        ++m_nPageCount;
        m_nColumn = 0;
        m_pageStarts.push_back(static_cast<int32_t>(m_rows.size()));
    }
}

void CNcPrint::StoreRow()
{
    // Keeps a copy of the row; the callers clear m_row afterwards.
    m_rows.push_back({m_nColumn, m_nRowInColumn, m_row});
    ++m_nRowInColumn;
}

void CNcPrint::DrawHeaderFooter(CTxPrintDevice& device) const
{
    const CNcPrintSettings& s = *m_settings;
    const PageInfo info{m_nPage, m_nPages};
    // The band keeps the spacing setting itself (0 to 4) as its distance in pixels.
    const int gap = s.m_nSpacing;
    auto band = [&](int first, int top, int bottom) {
        const TxPrintAlign aligns[] = {TxPrintAlign::Left, TxPrintAlign::Centre, TxPrintAlign::Right};
        for (int i = 0; i < 3; ++i) {
            const std::wstring text = s.GetSlotText(first + i, info);
            if (!text.empty())
                device.DrawBandText(s.m_nLeft, top, s.m_nLeft + s.m_nWidth, bottom, aligns[i], text);
        }
    };
    // Prepare has already moved m_nTop below the header. With a line of 83 and spacing 1 the
    // header runs from 84 pixels to 1 pixel above the first row.
    if (s.m_bHeader)
        band(0, s.m_nTop - s.m_nLineHeight - gap, s.m_nTop - gap);
    if (s.m_bFooter)
        band(3, s.m_nTop + s.m_nHeight + gap, s.m_nTop + s.m_nHeight + s.m_nLineHeight + gap);
}

void CNcPrint::DrawPage(CTxPrintDevice& device) const
{
    // Also keeps the lookup of the following page start below within the list.
    if (m_nPage < 0 || m_nPage >= m_nPages)
        return;
    DrawHeaderFooter(device);
    const CNcPrintSettings& s = *m_settings;
    const int columns = std::max<int32_t>(s.m_nColumns, 1);
    const size_t first = static_cast<size_t>(m_pageStarts[static_cast<size_t>(m_nPage)]);
    const size_t last = static_cast<size_t>(m_pageStarts[static_cast<size_t>(m_nPage) + 1]);
    for (size_t i = first; i < last && i < m_rows.size(); ++i) {
        const NCPRINTTEXT& row = m_rows[i];
        // Multiplied before dividing, so rounding does not add up from column to column. With a
        // width of 4000 and a gap of 188, the second of two columns starts 2094 pixels from the
        // left margin.
        const int x = s.m_nLeft + (s.m_nWidth + s.m_nGapPixels) * row.column / columns;
        const int y = s.m_nTop + row.row * (s.m_nLineHeight + s.m_nSpacingPixels);
        device.TextOut(x, y, row.text);
    }
}

// Opens a device without asking the user: the choice confirmed in this run, or else the stored
// one. The result may still be null when the fallback fails too, so callers check it.
std::unique_ptr<CTxPrintDevice> CNcPrint::SettingsDevice() const
{
    TxPrinterChoice choice = g_printerChosen ? g_printer : TxPrinterChoice{};
    if (!g_printerChosen) {
        choice.printerName = m_settings->m_printer;
        choice.paperSize = m_settings->m_nPaperSize;
        choice.orientation = m_settings->m_nOrientation;
    }
    std::unique_ptr<CTxPrintDevice> device = AfxCreatePrintDevice(choice);
    if (!device) {
        // no such printer here: the page of a PDF of that paper
        choice.outputFile.clear();
        choice.measureOnly = true;
        device = AfxCreatePrintDevice(choice);
    }
    return device;
}

bool CNcPrint::PrintSetup()
{
    CNcPrintSettings& s = *m_settings;
    CNcPrintSetup dialog(m_pOwner);
    dialog.m_strFace = s.m_face;
    // A stored value outside the dialog's range is not passed on; the dialog keeps its own default
    // for that field.
    if (s.m_nSize >= 6 && s.m_nSize <= 24)
        dialog.m_nSize = s.m_nSize;
    if (s.m_nColumns >= 1 && s.m_nColumns <= 4)
        dialog.m_nColumns = s.m_nColumns;
    if (s.m_nGap >= 0 && s.m_nGap <= 50)
        dialog.m_nGap = s.m_nGap;
    if (s.m_nSpacing >= 0 && s.m_nSpacing <= 4)
        dialog.m_nSpacing = s.m_nSpacing;
    for (int i = 0; i < kSlots; ++i)
        dialog.m_strSlots[static_cast<size_t>(i)] = s.m_slots[static_cast<size_t>(i)];
    if (dialog.DoModal() != IDOK)
        return false;
    s.m_face = dialog.m_strFace;
    s.m_nSize = dialog.m_nSize;
    s.m_nColumns = dialog.m_nColumns;
    s.m_nGap = dialog.m_nGap;
    s.m_nSpacing = dialog.m_nSpacing;
    for (int i = 0; i < kSlots; ++i)
        s.m_slots[static_cast<size_t>(i)] = dialog.m_strSlots[static_cast<size_t>(i)];
    s.Save();
    // The new face, size or columns change how much fits, so device layout and pages are made
    // again. The result tells that the dialog was confirmed, not that the layout succeeded.
    if (PrepareDevice())
        Paginate();
    return true;
}

bool CNcPrint::PageSetup()
{
    CNcPrintSettings& s = *m_settings;
    CTxPrintDialog dialog(m_pOwner);
    dialog.m_choice.printerName = s.m_printer;
    dialog.m_choice.paperSize = s.m_nPaperSize;
    dialog.m_choice.orientation = s.m_nOrientation;
    for (size_t i = 0; i < dialog.m_choice.margins.size(); ++i)
        dialog.m_choice.margins[i] = s.m_nMargin[i] * 100L;
    if (dialog.DoModal() != IDOK)
        return false;
    g_printer = dialog.m_choice;
    g_printerChosen = true;
    // The settings keep 31 characters of the name, while g_printer holds the full name for the
    // rest of the run.
    s.m_printer = dialog.m_choice.printerName.substr(0, 31);
    s.m_nPaperSize = static_cast<int16_t>(dialog.m_choice.paperSize);
    s.m_nOrientation = static_cast<int16_t>(dialog.m_choice.orientation);
    // Back to whole millimetres, truncated: 1250 becomes 12, and a negative margin becomes 0.
    for (size_t i = 0; i < dialog.m_choice.margins.size(); ++i)
        s.m_nMargin[i] = static_cast<int32_t>(std::max(dialog.m_choice.margins[i], 0L) / 100);
    s.Save();
    if (PrepareDevice())
        Paginate();
    return true;
}

// Cancelling the dialog makes Init fail, so nothing is printed. The device is kept in m_device
// because Print needs the same one that was measured.
bool CNcPrintPrinter::PrepareDevice()
{
    CTxPrintDialog dialog(m_pOwner);
    dialog.m_choice = g_printerChosen ? g_printer : TxPrinterChoice{};
    if (!g_printerChosen) {
        dialog.m_choice.printerName = m_settings->m_printer;
        dialog.m_choice.paperSize = m_settings->m_nPaperSize;
        dialog.m_choice.orientation = m_settings->m_nOrientation;
    }
    if (dialog.DoModal() != IDOK)
        return false;
    g_printer = dialog.m_choice;
    g_printerChosen = true;
    m_device = AfxCreatePrintDevice(dialog.m_choice);
    return m_device && m_settings->Prepare(*m_device);
}

// Runs the job through the states JobState reports. State 2 means that a page is open, and the
// code below uses it to decide whether there is a page to end or a document to abort.
bool CNcPrintPrinter::Output(CTxPrintDevice& device)
{
    if (m_nPages < 1)
        return false;
    if (!device.StartDoc(m_strTitle)) {
        m_nJob = 3;
        return false;
    }
    m_nJob = 1;
    const std::vector<int32_t>& starts = PageStarts();
    try {
        for (int32_t page = 0; page < m_nPages; ++page) {
            // Equal starts mean a page without rows; it is passed over before a sheet is started
            // for it.
            if (starts[static_cast<size_t>(page)] == starts[static_cast<size_t>(page) + 1])
                continue;
            m_nPage = page;
            // A page is ended when the next one begins, so the first pass has none to end and the
            // last page is ended after the loop.
            if (m_nJob == 2 && !device.EndPage())
                throw CNcPrintError();
            if (!device.StartPage())
                throw CNcPrintError();
            m_nJob = 2;
            DrawPage(device);
        }
    } catch (const CNcPrintError&) {
        // a page the device refused: the document goes, nothing half-printed stays
        m_nJob = 3;
        device.AbortDoc();
        return false;
    } catch (...) {
        // whatever else broke off the drawing: an open page takes its document with it
        if (m_nJob == 2)
            device.AbortDoc();
        // Set after the test above, which still needs the old state.
        m_nJob = 3;
        return false;
    }
    if (m_nJob == 2 && !device.EndPage()) {
        device.AbortDoc();
        m_nJob = 3;
        return false;
    }
    const bool ended = device.EndDoc();
    m_nJob = ended ? 4 : 3;
    return ended;
}

bool CNcPrintPrinter::Print() { return m_device && Output(*m_device); }

// The device is there for measuring and is gone on return; its metrics stay in m_settings.
bool CNcPrintPreview::PrepareDevice()
{
    std::unique_ptr<CTxPrintDevice> device = SettingsDevice();
    return device && m_settings->Prepare(*device);
}

bool CNcPrintPreview::Output(CTxPrintDevice& device)
{
    if (m_nPages == 0)
        return false;
    // The font was selected on the measuring device, so the device given here needs it selected
    // again before drawing.
    device.SelectFont(m_settings->m_face, m_settings->m_nLineHeight);
    DrawPage(device);
    return true;
}

} // namespace TXNCPRINT
