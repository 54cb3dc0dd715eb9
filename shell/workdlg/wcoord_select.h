// CWCoordSelect: picks one work coordinate of one channel, a tab per channel ("CH1", ...)
// holding that channel's work-coordinate list. After OK the owner reads the chosen origin
// (with the channel's flagged additional offsets when the box is ticked), its rotation and
// additional-offset vectors and its name; after Cancel they stay as they were. An owner
// that holds work-coordinate values not yet stored hands them in first (SetCoordItems):
// the lists then show those values instead of the engine's.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "gui_types.h"
#include "form_dialog.h"
#include "workdlg/coord_value_table.h"
#include "workdlg/process_coord.h"

class CWCoordSelect : public TxDynamic<CWCoordSelect, CTxFormDialog, "CWCoordSelect"> {
public:
    static constexpr UINT IDD = 330;
    static constexpr UINT kTabs = 1120, kAddOffsets = 2311, kFirstList = 1121;
    static constexpr int kMostChannels = 5;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    explicit CWCoordSelect(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(TxFormExchange& dx) override;
    void FormSelected(UINT id, int index) override;

    // The channel's list, as the tab shows it (null past the channels).
    CTxListCtrlEx* ChannelList(int channel);
    CProcessCoord* Page(int channel) const;
    // Copies the table's rows into the dialog's own table, made on first use; row r of
    // every channel's list shows row r of the table where its axis letters match.
    void SetCoordItems(const CoordValueTable& table);
    const CoordValueTable* CoordItems() const { return m_pCoordValues.get(); }

    txpos m_vPos{0, 0, 0};
    txpos m_vSecond{0, 0, 0};
    txpos m_vThird{0, 0, 0};
    std::wstring m_strName;
    int m_nChannels = 0;
    int m_nCurChannel = 0;
    bool m_bAddOffsets = false;

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    int ChannelOfList(WPARAM list);
    void SetUpChannelList(int channel);

    std::array<std::unique_ptr<CProcessCoord>, kMostChannels> m_apPages;
    std::unique_ptr<CoordValueTable, CoordValueTableDeleter> m_pCoordValues;
};

// The position plus the third vector's x, y or z for each axis of the channel that the engine
// flags with the second code 56, 57 or 58.
txpos AddAxisOffsets(const txpos& position, long channel, const txpos& third);
