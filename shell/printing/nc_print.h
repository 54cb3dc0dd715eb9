// NC printing: a program's lines laid out as plain text in one to four columns per page,
// with a header and a footer line built from texts and placeholders, and sent to a page
// device (a printer or a PDF file) or drawn one page at a time for the preview.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "print_device.h"

class CNcBuffer;
class CWnd;

namespace TXNCPRINT {

// The page information items are given: the current page index and the page count.
struct PageInfo {
    int32_t page = 0;
    int32_t pages = 0;
};

class CPrintItem {
public:
    virtual ~CPrintItem() = default;
    virtual std::wstring GetText(const PageInfo& info) const = 0;
};

class CPrintStringItem : public CPrintItem {
public:
    explicit CPrintStringItem(std::wstring text) : m_text(std::move(text)) {}
    std::wstring GetText(const PageInfo&) const override { return m_text; }

private:
    std::wstring m_text;
};

class CPrintPageNumberItem : public CPrintItem {
public:
    std::wstring GetText(const PageInfo& info) const override { return std::to_wstring(info.page + 1); }
};

class CPrintPageTotalItem : public CPrintItem {
public:
    std::wstring GetText(const PageInfo& info) const override { return std::to_wstring(info.pages); }
};

using CPrintItemList = std::vector<std::unique_ptr<CPrintItem>>;

// Slots 0-2 header left, centre, right; 3-5 footer left, centre, right.
constexpr int kSlots = 6;

class CNcPrintSettings {
public:
    // From the option record: face, size, columns, the layout text and the rest as stored.
    void LoadOptions();
    // Writes them back into the option record and the settings file.
    void Save() const;
    // Reads "left:top:right:bottom:gap:spacing" (a missing part is 0) and corrects what is
    // out of range.
    void SetLayoutText(const std::wstring& text);
    std::wstring LayoutText() const;
    // The device layout; false after the message naming what does not fit.
    bool Prepare(CTxPrintDevice& device);
    void ParseSlots();
    void ParseSlot(int slot);
    std::wstring GetSlotText(int slot, const PageInfo& info) const;
    // The folder (with a trailing slash) and file name of the printed file.
    void SetTitlePath(const std::wstring& path);

    std::wstring m_face;
    int32_t m_nSize = 10;
    int32_t m_nColumns = 1;
    int32_t m_nMargin[4] = {20, 20, 20, 20}; // left, top, right, bottom
    int32_t m_nGap = 8;
    int32_t m_nSpacing = 1;
    std::wstring m_printer;
    int16_t m_nPaperSize = 9;
    int16_t m_nOrientation = 1;
    std::array<std::wstring, kSlots> m_slots;
    std::array<CPrintItemList, kSlots> m_items;
    bool m_bHeader = false;
    bool m_bFooter = false;
    std::wstring m_date, m_time, m_folder, m_file;

    // Device metrics and the layout, in device pixels.
    int m_nHorzRes = 0, m_nVertRes = 0, m_nDpiX = 0, m_nDpiY = 0;
    int m_nLeft = 0, m_nTop = 0, m_nWidth = 0, m_nHeight = 0;
    int m_nGapPixels = 0, m_nColumnWidth = 0, m_nLineHeight = 0, m_nCharWidth = 0, m_nSpacingPixels = 0;
    int m_nCharsPerRow = 0, m_nRowsPerColumn = 0;
};

class CNcPrint {
public:
    CNcPrint(const CNcBuffer* buffer, std::wstring title, CWnd* owner);
    virtual ~CNcPrint();
    CNcPrint(const CNcPrint&) = delete;
    CNcPrint& operator=(const CNcPrint&) = delete;

    // Ready to output: settings read, device prepared, lines laid out.
    bool Init();
    bool Paginate();
    // The print set-up dialog; true when confirmed (the layout is then made again).
    bool PrintSetup();
    // The printer and paper; true when confirmed (the layout is then made again).
    bool PageSetup();
    virtual bool PrepareDevice() = 0;
    virtual bool Output(CTxPrintDevice& device) = 0;

    struct NCPRINTTEXT {
        int32_t column = 0;
        int32_t row = 0;
        std::wstring text;
    };

    CNcPrintSettings* Settings() const { return m_settings.get(); }
    const std::vector<NCPRINTTEXT>& Rows() const { return m_rows; }
    const std::vector<int32_t>& PageStarts() const { return m_pageStarts; }
    int32_t m_nPage = 0;
    int32_t m_nPages = 0;

protected:
    // The program's lines; the buffer's by default.
    virtual int LineCount() const;
    virtual std::wstring LineText(int line) const;
    void BuildRows();
    void PutChar(wchar_t c);
    void AdvanceRow();
    void StoreRow();
    void DrawHeaderFooter(CTxPrintDevice& device) const;
    // Header, footer and the rows of the current page.
    void DrawPage(CTxPrintDevice& device) const;
    // The device for the printer the settings name (a PDF when its name is a file path).
    std::unique_ptr<CTxPrintDevice> SettingsDevice() const;

    const CNcBuffer* m_pBuffer;
    std::wstring m_strTitle;
    CWnd* m_pOwner;
    std::unique_ptr<CNcPrintSettings> m_settings;

private:
    std::wstring m_row;
    bool m_bPageDue = true;
    int32_t m_nPageCount = 0;
    int32_t m_nColumn = 0;
    int32_t m_nRowInColumn = 0;
    std::vector<NCPRINTTEXT> m_rows;
    std::vector<int32_t> m_pageStarts;
};

// A page the device would not start or end: it leaves the page loop of a print job.
class CNcPrintError {};

class CNcPrintPrinter : public CNcPrint {
public:
    using CNcPrint::CNcPrint;
    // The print dialog; the chosen printer or file is then prepared.
    bool PrepareDevice() override;
    bool Output(CTxPrintDevice& device) override;
    // Prints on the device the dialog chose.
    bool Print();
    // 0 idle, 1 document started, 2 page open, 3 failed, 4 done.
    int JobState() const { return m_nJob; }

protected:
    std::unique_ptr<CTxPrintDevice> m_device;
    int m_nJob = 0;
};

class CNcPrintPreview : public CNcPrint {
public:
    using CNcPrint::CNcPrint;
    bool PrepareDevice() override;
    // Draws the current page.
    bool Output(CTxPrintDevice& device) override;
};

} // namespace TXNCPRINT
