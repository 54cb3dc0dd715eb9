// The cutting load page of the feed optimisation sheet: the analysis on or off, how the load
// is evaluated (per unit of time or per spindle revolution, every load or only the largest),
// and for each of the engine's tool lists which tools are analysed, moved between a list of
// tools not analysed and a list of tools analysed. The sheet's owner loads and stores the
// option word; the page hands the tool choice to the engine at OK.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "gui_types.h"
#include "image_list.h"
#include "property_sheet.h"

struct TxToolServices;

constexpr UINT IDD_LOAD_ANALYSIS = 582;

class CLoadAnalysis : public TxDynamic<CLoadAnalysis, CTxPropertyPage, "CLoadAnalysis"> {
public:
    static constexpr UINT kAnalyse = 2012, kPerTime = 2014, kPerTurn = 2015, kEveryLoad = 2017, kOnlyMaximum = 2026,
                          kRateTracking = 2018, kOptions = 2027, kNotAnalysed = 2020, kAnalysed = 2024,
                          kAdd = 2021, kAddAll = 2028, kRemove = 2022, kRemoveAll = 2023, kToolList = 1666;
    static constexpr int kMaxToolLists = 12;

    struct CLoadToolInfo {
        int m_nToolNo = 0;
        int m_nColor = 0;
        std::wstring m_szLabel;
        int16_t m_bAnalyse = 0;
    };

    // customisation: the engine's customisation with the rate tracking and the options.
    explicit CLoadAnalysis(bool customisation = false);

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    // ints[0] the option word, ints[1] the number of tool lists (the engine's load settings).
    void LoadFromBlock(const tagGUIPackParams& block);
    void StoreToBlock(tagGUIPackParams& block) const;
    int32_t Options() const { return m_nOptions; }
    // The option word as given, its controls shown again.
    void SetOptions(int32_t options);

    BOOL OnInitDialog() override;
    void FormClicked(UINT id) override;
    void FormSelected(UINT id, int index) override;
    void OnButton(UINT id) override;
    BOOL WriteValues() override;

    // The feed optimisation's feed option, which excludes the analysis: whether it is on
    // and how it is switched off; none set: nothing to keep apart.
    void SetFeedOption(std::function<bool()> isOn, std::function<void()> switchOff)
    {
        m_feedOptionOn = std::move(isOn);
        m_switchFeedOptionOff = std::move(switchOff);
    }
    // The option word as the controls show it (as loaded while the page was never shown).
    int32_t CurrentOptions();

    // The tools of the list shown: not analysed (false) or analysed, in number order.
    std::vector<int> ToolNumbers(bool analysed) const;
    // What the tool editors opened from the lists ask of the program; none when null.
    const TxToolServices* m_pToolServices = nullptr;

private:
    void ShowOptions();
    void CollectOptions();
    void UpdateControls();
    // The shown list's tools read from the engine when not read yet, into the two lists.
    void FillLists();
    // The two lists in tool number order, nothing selected.
    void ShowLists();
    // The two lists' tools into the shown list's analyse flags.
    void StoreChoice();
    // Moves the selected (or every) tool to the other list; tools the engine cannot analyse
    // with the evaluation chosen go back.
    void Move(bool toAnalysed, bool all);
    void CheckAnalysed();
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    // A double click opens the editor of the row's tool: the milling tool's or the insert's.
    LRESULT OnListDoubleClick(WPARAM list, LPARAM row);
    UINT ListId(WPARAM list);
    std::vector<size_t>& Rows(UINT list) { return list == kAnalysed ? m_analysed : m_notAnalysed; }

    int32_t m_nOptions = 0;
    int m_nToolListCount = 0;
    int m_nToolList = 0;
    bool m_bExtended = false;
    bool m_bCreated = false;
    bool m_bCustomisation;
    std::function<bool()> m_feedOptionOn;
    std::function<void()> m_switchFeedOptionOff;
    std::array<std::vector<CLoadToolInfo>, kMaxToolLists> m_toolInfos;
    std::array<bool, kMaxToolLists> m_read{};
    // The rows of the two lists: indexes into the shown list's tools.
    std::vector<size_t> m_notAnalysed, m_analysed;
    // Each tool's picture in its cut colour beside its label.
    CTxImageList m_colours;
};
