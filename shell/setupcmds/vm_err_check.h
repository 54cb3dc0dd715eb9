// The machine model's load check: a summary of the loaded model (name, axes, components)
// beside the check's messages, each message's detail when it is clicked, the error and
// warning counts, and a text report ("vmload.txt") of all of it. The frame shows it when a
// loaded model's check listed messages, and empties the engine's list afterwards.
#pragma once
#include <string>
#include <vector>

#include "form_dialog.h"

constexpr UINT IDD_VM_ERR_CHECK = 748;

class CVmErrCheck : public TxDynamic<CVmErrCheck, CTxFormDialog, "CVmErrCheck"> {
public:
    static constexpr UINT kSummaryLabel = 1054, kMessagesLabel = 1055, kSummary = 2153, kMessages = 2137,
                          kDetail = 2126, kErrors = 1022, kWarnings = 1023, kWriteReport = 1872;
    static constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CVmErrCheck();
    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void OnCancel() override;
    bool FormButtonShown(UINT id) override { return id == IDOK; }
    CTxListCtrlEx* FormList(UINT id) override;

    // The report's lines as they are written (without their line ends).
    std::vector<std::wstring> ReportLines() const;
    // Writes the report to the path; false when the file cannot be written.
    bool WriteReport(const std::wstring& path) const;

private:
    struct Message {
        std::wstring text, detail;
        int kind = 0;
    };
    LRESULT OnCellInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnListClick(WPARAM wParam, LPARAM lParam);
    void ReadSummary();
    void ReadMessages();
    std::wstring SummaryLabel(int row) const;
    std::wstring SummaryValue(int row) const;

    bool m_bSummary = false;
    std::wstring m_strName;
    long m_anCounts[3] = {};
    long m_nErrors = 0, m_nWarnings = 0;
    std::vector<Message> m_messages;
};
