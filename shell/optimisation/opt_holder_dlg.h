// The holder optimisation dialogs. COptHolder shows the result of the holder check of the
// last run (or of a result file): the checked tools, and for the chosen tool three of its
// candidate holders side by side with the length the tool must stick out of each (plus a
// margin), the holder's own length and the nearest point of the stock, each in a 3D preview;
// a candidate can be applied to the tool. COptHolderSelect chooses what its report lists.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "foundation/select_item.h"
#include "form_dialog.h"
#include "toolparts/tool_preview.h"
#include "toolparts/tool_services.h"

constexpr UINT IDD_OPT_HOLDER = 564, IDD_OPT_HOLDER_SELECT = 647;

class COptHolder : public TxDynamic<COptHolder, CTxFormDialog, "COptHolder"> {
public:
    static constexpr UINT kToolList = 1739, kMargin = 1844, kShowUsed = 1900, kShowNear = 1901, kUpdate = 1495,
                          kReport = 1897, kReset = 1086, kResultFile = 1025, kOpen = 1475;
    static constexpr int kLevels = 3;
    static constexpr std::array<UINT, kLevels> kHolders{1927, 1924, 1925}, kNames{1004, 1005, 1006},
        kLengths{1022, 1023, 1024}, kFurther{1007, 1008, 1009}, kNear{1010, 1011, 1012}, kApply{1921, 1922, 1923},
        kPreviews{1903, 1904, 1905};
    static constexpr long kPreviewKind = 512, kFrontPlane = 1;

    // showErrors shows the engine's error list; report opens the holder report.
    COptHolder(std::function<void()> showErrors, std::function<void()> report, CWnd* parent = nullptr);
    ~COptHolder() override;

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void FormSelected(UINT id, int index) override;
    void OnOK() override;
    void OnCancel() override;
    void OnPreviewPaint(UINT id, PlatDrawSurface& surface) override;
    void FormSurface(UINT id, PlatDrawSurface* surface) override;
    bool FormButtonShown(UINT id) override { return id == IDOK; }
    std::wstring FormOkText() override;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    void FillToolList();
    void FillHolderCombos();
    // Level -1 shows all three.
    void ShowHolderLevels(int tool, int level);
    void EnableHolderLevels(bool on);
    // The tool index of each row, in order.
    const std::vector<int>& Rows() const { return m_rows; }
    int ChosenTool() const { return m_nTool; }
    void ChooseRow(int row);
    // A cell of the tool list as shown.
    std::wstring CellText(int row, int column) const;
    // The tool picture of a row, as a cell of the tool picture grid: its cut colour's row and
    // its kind's column; false when the row has none.
    bool CellPicture(int row, int& pictureRow, int& pictureColumn) const;
    double m_dMargin = 0;

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnListClick(WPARAM list, LPARAM click);
    void Apply(int level);
    void OpenResultFile();
    void RepaintPreviews();
    void EndPreviews();
    void FrontView(const TxToolPreview& preview);

    std::function<void()> m_showErrors, m_report;
    TxToolServices m_services;
    std::vector<int> m_rows;
    int m_nTool = 0;
    std::vector<std::unique_ptr<TxToolPreview>> m_previews;
    CTxImageList m_toolPictures;
};

// The holder's number and the length set into the chosen tool of channel 0's tool list; an
// information box names the tool. Nothing when the tool is no longer in the list.
void ApplyHolderToTool(int toolIndex, double length, long holder);

class COptHolderSelect : public TxDynamic<COptHolderSelect, CTxFormDialog, "COptHolderSelect"> {
public:
    static constexpr UINT kOwnHolder = 2191, kBest = 2192, kBestCount = 2196;
    static constexpr std::array<UINT, 3> kGiven{2193, 2194, 2195}, kGivenNumbers{2197, 2198, 2199};

    explicit COptHolderSelect(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void FormClicked(UINT id) override;
    void OnButton(UINT id) override;
    void OnOK() override;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();
    CSelectItem& Chooser() { return m_chooser; }

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnListClick(WPARAM list, LPARAM click);
    void Enable();
    void ShowRows();

    CSelectItem m_chooser;
};
