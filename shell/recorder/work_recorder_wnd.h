// CWorkRecorderWnd: the work recorder's pane. One row per stock state the recorder stored
// in its data folder, named as the engine names the record; a double click loads that
// state back as the current stock. The column title shows how many records are kept out of
// how many the folder may hold. The pane's buttons are the frame's recorder commands.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gui_work_recorder.h"
#include "dockable_pane.h"
#include "list_ctrl_ex.h"

constexpr UINT IDC_WORK_RECORDER_LIST = 33299;
// The frame's recorder commands: open the record folder, switch recording on or off, delete
// the chosen record, delete every record, load the chosen record.
constexpr UINT ID_WORK_RECORDER_FOLDER = 33300, ID_WORK_RECORDER_TOGGLE = 33301, ID_WORK_RECORDER_DELETE = 33302,
               ID_WORK_RECORDER_DELETE_ALL = 33303, ID_WORK_RECORDER_RESTORE = 33307;
// Load flags: through the frame's command, by a double click.
constexpr long kWorkRecordLoadByCommand = 0x1, kWorkRecordLoadByDoubleClick = 0x2;

// What the pane needs of the program around it; an unset service is skipped.
struct WorkRecorderServices {
    // A run or a job holds the GUI: a double click then loads nothing.
    std::function<bool()> busy;
    std::function<void()> showErrors;
    std::function<void()> redrawViews;
    // The NC status panes read again (after a state loaded by a double click).
    std::function<void()> refreshNcStatus;
    // The stock pane's entries of the loaded objects read again.
    std::function<void(long count)> refreshStock;
};

class CWorkRecorderWnd : public TxDynamic<CWorkRecorderWnd, CTxDockablePane, "CWorkRecorderWnd"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    int OnCreate(LPCREATESTRUCT create);
    // The records read again from the engine; their number.
    int UpdateList();
    // Loads the record of the row (flags: kWorkRecordLoadBy...); false when nothing was loaded.
    bool LoadRecord(int row, long flags);

    CTxListCtrlEx& List() { return m_wndList; }
    // The column's title as the list shows it.
    std::wstring ColumnTitle() const;
    int RecordCount() const { return static_cast<int>(m_records.size()); }
    const std::vector<TxWorkRecord>& Records() const { return m_records; }
    static std::vector<std::pair<UINT, std::wstring>> ToolBarCommands();

    WorkRecorderServices m_services;

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnDoubleClick(WPARAM list, LPARAM row);

    CTxListCtrlEx m_wndList;
    std::vector<TxWorkRecord> m_records;
};
