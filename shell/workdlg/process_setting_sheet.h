// The process settings: the machine's state at the start of a run, in one sheet. The axis
// page holds each axis's initial position and reference points and the initial-tool switch,
// the coordinate page the work-coordinate lists of the channels, the table page the centres
// of the rotary tables. Each page reads the engine when it is first shown and writes the
// engine on OK only when the user changed it; Cancel writes nothing.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "property_sheet.h"
#include "workdlg/process_coord.h"

class CProcessAxisSetting : public TxDynamic<CProcessAxisSetting, CTxPropertyPage, "CProcessAxisSetting"> {
public:
    static constexpr UINT IDD = 332, kInitialToolFromM = 1142, kList = 1141, kClear = 33020;
    static constexpr int kValues = 5; // initial position, reference points 1 to 4

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CProcessAxisSetting();
    BOOL OnInitDialog() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    void OnButton(UINT id) override;
    BOOL WriteValues() override;

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const std::wstring& Cell(int row, int column) const;
    bool Settable(int row) const;
    // The text typed into a value column (1 to 5), read as an expression or its leading
    // number and shown in the set-up number format.
    void EditCell(int row, int column, const std::wstring& text);
    // Every value of the row to 0.
    void ClearRow(int row);
    CTxListCtrlEx& List() { return CTxFormDialog::List(kList); }

    // Shows the engine's error list when an axis was refused.
    std::function<void()> m_showErrors;

private:
    struct Row {
        long axis = 0;
        std::wstring label;
        bool settable = true;
        std::array<std::wstring, kValues> values;
    };
    LRESULT OnCellInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnBeginEdit(WPARAM wParam, LPARAM lParam);
    LRESULT OnEndEdit(WPARAM wParam, LPARAM lParam);
    void Load();

    std::vector<Row> m_rows;
    bool m_initialToolFromM = false;
};

class CProcessCoordSetting : public TxDynamic<CProcessCoordSetting, CTxPropertyPage, "CProcessCoordSetting"> {
public:
    static constexpr UINT IDD = 333, kChannels = 1143, kEdit = 2472;
    static constexpr int kMostChannels = 5;

    CProcessCoordSetting();
    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void FormSelected(UINT id, int index) override;
    BOOL WriteValues() override;

    int Channel() const { return m_channel; }
    // The chosen channel's list, made when first asked for; it keeps its edits between
    // openings until the sheet writes them.
    CProcessCoord& ChannelList();

private:
    long m_channelCount;
    int m_channel = 0;
    std::array<std::unique_ptr<CProcessCoord>, kMostChannels> m_lists;
};

class CProcessTableSetting : public TxDynamic<CProcessTableSetting, CTxPropertyPage, "CProcessTableSetting"> {
public:
    static constexpr UINT IDD = 334, kFirstEdit = 1022;
    static constexpr int kCentres = 9;

    // editable: the settings allow the centres to be changed here.
    explicit CProcessTableSetting(bool editable);
    BOOL OnInitDialog() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    BOOL WriteValues() override;

    // The edit's text; the edits hold the engine's centre block in its order.
    std::array<std::wstring, kCentres> m_texts;

private:
    bool m_editable;
};

class CProcessSettingPropSheet : public TxDynamic<CProcessSettingPropSheet, CTxPropertySheet, "CProcessSettingPropSheet"> {
public:
    static constexpr UINT IDD = 329;

    // startPage: the page id to open on; tableEditable: the settings let the user change
    // the rotary tables' centres; showErrors shows the engine's error list.
    CProcessSettingPropSheet(UINT startPage, bool tableEditable, std::function<void()> showErrors, CWnd* parent = nullptr);

    CProcessAxisSetting m_axisPage;
    CProcessCoordSetting m_coordPage;
    CProcessTableSetting m_tablePage;
};
