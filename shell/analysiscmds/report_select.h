// The report's item selection: which items of the process report are columns and in which
// order (the item chooser's two lists and its buttons), the report options (the grouping
// and its splits, the diameter with the radius, only the rows that cut, F per minute or per
// revolution) and the decimals. OK builds the report from the recorded run as a background
// job under its progress dialog; a failed or cancelled build keeps the selection open.
#pragma once
#include <string>
#include <vector>

#include "foundation/select_item_form.h"
#include "gui_types.h"

class CReportSelect : public TxDynamic<CReportSelect, CSelectItemForm, "CReportSelect"> {
public:
    static constexpr UINT IDD = 646;
    static constexpr UINT kDecimals = 2189, kDecimalsLabel = 2188;
    // The option boxes both selections have; the two feed radios are one group.
    static constexpr UINT kByProcess = 1064, kSplitM00 = 2151, kSplitM01 = 2152, kDiameterWithRadius = 1067,
                          kOnlyCuttingRows = 1068, kFeedPerMinute = 1069, kFeedPerRev = 1070;
    // 0 the process report, 1 the cutting history.
    explicit CReportSelect(long kind = 0, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The cutting history has no grouping: its splits are hidden (their bits still count).
    long m_nKind;
    long m_nOptions = 0;
    long m_nDecimals = 4;
    // What the last OK did: the engine's answer, and whether the user cancelled the build.
    int m_nBuildResult = 0;
    bool m_bBuildCancelled = false;
};

// The process report's selection in the customer report variant: besides the items, the
// options and the decimals, the split mode: on, the program stops (M00, M01) split processes;
// off, they only start a new row of the same process. Then the programs of the last channel
// with a check box each. OK builds one report section per ticked program, named after it
// and started from it, in list order; with none ticked, one section named after the current
// start program. A failed build shows the engine's errors and keeps the selection open.
class CReportSelectZPK : public TxDynamic<CReportSelectZPK, CSelectItemForm, "CReportSelectZPK"> {
public:
    static constexpr UINT IDD = 818;
    static constexpr UINT kDecimals = CReportSelect::kDecimals, kDecimalsLabel = CReportSelect::kDecimalsLabel,
                          kByProcess = CReportSelect::kByProcess, kSplitM00 = CReportSelect::kSplitM00,
                          kSplitM01 = CReportSelect::kSplitM01, kSplitMode = 2637, kWholeMode = 2638,
                          kBreakM00 = 2639, kBreakM01 = 2640, kPrograms = 2645, kProgramsLabel = 2646;

    explicit CReportSelectZPK(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The split mode's radio buttons switch the split boxes on and off.
    void FormClicked(UINT id) override;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    long m_nOptions = 0;
    long m_nDecimals = 4;
    // The last channel's programs in list order, which rows are ticked, and the names of the
    // ticked ones that the last OK built sections for.
    std::vector<std::wstring> programNames;
    std::vector<int> programTicks;
    std::vector<std::wstring> chosenPrograms;

private:
    void ShowSplitMode();
    LRESULT OnProgramCell(WPARAM list, LPARAM cell);
    LRESULT OnProgramClick(WPARAM list, LPARAM click);
    // One section: the report built from the program and named after it; false on failure.
    bool BuildSection(long channel, const std::wstring& program, tagGUIPackParams& block);
};
