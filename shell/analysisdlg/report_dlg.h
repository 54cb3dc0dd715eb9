// CReport: one table of the engine's reports (the process report, the cutting history, the
// hole report, the holder report) in an owner-data list, one sheet per tool file, with its
// CSV output, its printout and, for the cutting history of the tile-stock editions, the
// optimised tool file. The rows are read once when the dialog opens.
#pragma once
#include <string>
#include <vector>

#include "analysisdlg/analysis_services.h"
#include "form_dialog.h"

class CReport : public TxDynamic<CReport, CTxFormDialog, "CReport"> {
public:
    static constexpr UINT IDD = 320;
    static constexpr UINT kList = 2153, kSheet = 1666, kSaveCsv = 1073, kSaveTools = 1074, kPrint = 1273;
    static constexpr UINT kTextPrintFailed = 40018, kTextTooWide = 40019, kTextPrintInBlocks = 40020;
    static constexpr long kProcess = 0, kCuttingHistory = 1, kHoles = 2, kHolders = 3;
    static constexpr int kMostSheets = 12;
    static constexpr COLORREF kFlaggedBack = RGB(255, 0, 0), kTotalBack = RGB(0, 150, 0), kMarkedText = RGB(255, 255, 255);

    explicit CReport(long kind, TxAnalysisServices services = {}, CWnd* parent = nullptr);
    // The engine's rows of the kind are freed with the dialog.
    ~CReport() override;

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void FormSelected(UINT id, int index) override;
    bool FormButtonShown(UINT id) override { return id == IDOK; }
    std::wstring FormOkText() override;
    bool FormSize(int& width, int& height) override;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    long Kind() const { return m_nKind; }
    int SheetCount() const { return static_cast<int>(m_sheets.size()); }
    int CurrentSheet() const { return currentSheet; }
    const std::vector<std::wstring>& Headings() const { return m_headings; }
    // A cell of the sheet shown; empty outside it.
    std::wstring Cell(int row, int column) const;
    int RowCount() const;

    // Passed to every report call unchanged: the hole report's filter.
    long m_nExtra = 0;

private:
    struct Sheet {
        std::vector<std::vector<std::wstring>> rows; // cells by row, then column
        std::vector<int16_t> rowFlags;              // non-zero: a row the engine flagged
    };
    bool SplitsByToolFile() const { return m_nKind == kProcess || m_nKind == kCuttingHistory; }
    void ReadHeader();
    void ReadSheets(int rowLists);
    // One row list of the sheet as the dialog shows it: oldest first, the total last.
    void ReadRowList(int sheet, int list);
    void ShowSheet(int sheet);
    void SaveCsv();
    void SaveToolFile();
    // Every sheet to the printer the print dialog chooses (a PDF file among them).
    void Print();
    struct TxReportPrintout Printout() const;
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);

    long m_nKind;
    TxAnalysisServices m_services;
    std::vector<Sheet> m_sheets;
    std::vector<std::wstring> m_headings;
    std::vector<int> m_columnWidths; // on screen, as the engine gave them
    // The sheets (one per tool file for the process and cutting-history reports) and the row
    // lists the engine assembles each of them from.
    int sheetCount = 1;
    int multipleCount = 1;
    int currentSheet = 0;
    // -1 the optimised tool file is not offered, 0 offered but not available, 1 available.
    int toolFileButtonState = -1;
};
