// CSafeMonitor: the safe monitor's list of recorded blocks. In list mode one row per block
// at which the monitored run raised an error, with the NC programs, the block and the error;
// rows of the same recording alternate in bands. A row's Load button loads the record's
// stock and programs (the dialog then ends with 0 and the frame replays up to the block);
// ticked rows can be removed. In size mode the dialog shows the free disk space, the size of
// one record and how many records fit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gui_safemon.h"
#include "form_dialog.h"

constexpr UINT IDD_SAFE_MONITOR = 325;

class CSafeMonitor : public TxDynamic<CSafeMonitor, CTxFormDialog, "CSafeMonitor"> {
public:
    static constexpr UINT kTickAll = 1100, kRemove = 1101, kRecords = 1099, kNotices = 2258;
    // The result of a dialog that loaded a record.
    static constexpr INT_PTR kLoaded = 0;
    static constexpr COLORREF kBand = RGB(204, 255, 204);

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    // sizeMode: the size lines instead of the records.
    CSafeMonitor(CWnd* parent, bool sizeMode);
    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void FormClicked(UINT id) override;
    void OnOK() override;
    void OnCancel() override;
    // Only the close button: Enter does not end the dialog.
    bool FormButtonShown(UINT id) override { return id == IDCANCEL; }
    CTxListCtrlEx* FormList(UINT id) override;

    // "1GB (1,610,612,736Byte)": whole gigabytes above 1024 MB, else megabytes, else kilobytes.
    static std::wstring SizeText(uint64_t bytes);
    // The listed record shown in the row; null past the rows.
    safemoninfo* RecordOfRow(int row) const;
    // The size mode's lines, or the one notice, as label and value.
    const std::vector<std::pair<std::wstring, std::wstring>>& Lines() const { return m_lines; }
    bool Loading() const { return m_bLoading; }

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnListClick(WPARAM list, LPARAM click);
    void InitSizes();
    void InitRecords();
    void Refresh();
    void ShowNotice(UINT textId);

    bool m_bSizeMode;
    bool m_bLoading = false;
    safemoninfo* m_pInfo = nullptr;
    long* m_pListCount = nullptr;
    std::vector<std::pair<std::wstring, std::wstring>> m_lines;
};
