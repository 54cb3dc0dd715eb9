// The options sheet's status-views page: for each channel, which items its NC status list
// shows and in which order, and the macro-variable items with the variable each shows. Each
// channel is a tab with a page of its own. Nothing reaches the engine
// before OK; the frame hands each channel's record over after OK when the user changed the
// page, and the NC panes show the new lists at once.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "gui_engine_views.h"
#include "options/stat_view_layout.h"
#include "property_sheet.h"

constexpr UINT IDD_OPTIONS_STATUS_VIEWS = 338;

// Asks for a macro variable's number: a whole number above 0 of fewer than 15 characters
// that the channel does not show already.
class CMacroValue : public TxDynamic<CMacroValue, CTxFormDialog, "CMacroValue"> {
public:
    static constexpr UINT IDD = 313, kNumber = 1022;

    CMacroValue(std::vector<long> used, CWnd* parent = nullptr);
    void DoDataExchange(TxFormExchange& exchange) override;
    void OnOK() override;

    std::wstring m_strValue;

private:
    std::vector<long> m_used;
};

class CStatSetting;

// One channel's tab of the status-views page: the items it can add, the items it shows in
// order, and the macro-variable items no channel shows yet. Its changes go to the page's
// records of every channel, so that a macro-variable item one channel shows leaves the
// other tabs' lists.
class CStatSettingTab : public TxDynamic<CStatSettingTab, CTxFormDialog, "CStatSettingTab"> {
public:
    static constexpr UINT IDD = 623, kAddable = 2146, kShown = 2147, kMacros = 2148, kAddAll = 1058, kAdd = 1059,
                          kRemove = 1060, kRemoveAll = 1061, kUp = 1062, kDown = 1063, kAddMacro = 2154,
                          kDefaults = 1527, kAddableLabel = 2149, kShownLabel = 2150;

    CStatSettingTab(bool macros, CStatSetting& page, int channel);
    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    int ChannelIndex() const { return m_nChannel; }
    // The rows of a list, as item indices, and the row chosen in it (-1: none).
    const std::vector<int>& Rows(UINT list) const;
    int Selected(UINT list) const;
    void Select(UINT list, int row);
    // The channel's items to the lists again.
    void ShowRows();

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnListClick(WPARAM list, LPARAM click);
    UINT ListId(WPARAM list);
    void AddMacro();
    int SelectedItem(UINT list) const;

    bool m_bMacros;
    CStatSetting& m_page;
    int m_nChannel;
    std::vector<int> m_rows[3];
    int m_selected[3] = {-1, -1, -1};
};

class CStatSetting : public TxDynamic<CStatSetting, CTxPropertyPage, "CStatSetting"> {
public:
    // The tab row, and the control of each channel's tab page (channel 0 first).
    static constexpr UINT kChannels = 1183, kFirstTab = 6230;
    static constexpr int kMostChannels = 5;

    CStatSetting();
    ~CStatSetting() override;
    // Whether macro-variable items may be added.
    void LoadParams(const tagGUIPackParams& block) { m_bMacros = GuiSimSwitches{block}.bits() != 0; }

    // One tab per channel; the first shown.
    BOOL OnInitDialog() override;
    BOOL WriteValues() override;

    // Hands every channel's record to the engine when OK wrote the page; true when it did.
    bool ApplyToEngine() const;
    TxStatViewLayout* Layout() { return m_layout ? &*m_layout : nullptr; }
    // The channel's tab; null for a channel without one.
    CStatSettingTab* Tab(int channel) const;
    // A tab changed its channel's items: every tab's lists again.
    void TabChanged();

private:
    bool m_bMacros = false;
    bool m_bWritten = false;
    std::optional<TxStatViewLayout> m_layout;
    std::vector<std::unique_ptr<CStatSettingTab>> m_tabs;
};
