// The tab pages of the milling tool editor: the tool's report values, its cutting
// conditions, its hole conditions and its feed-optimisation values. Each page lives on a
// page of the editor's tab control, keeps its controls in the editor's form (under ids of
// its own range, so that pages may share the numbers of their fields) and is filled from
// and read back into the exchange block of the engine's tool entry.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gui_types.h"
#include "form_dialog.h"
#include "toolparts/tool_params_dlg.h"

// The report values of the tool: two times in the engine's time unit and three values.
class CToolReport {
public:
    static constexpr UINT kBase = 21000;
    static constexpr UINT kFirstLabel = kBase + 1596, kFirstValue = kBase + 1004;
    static constexpr int kRows = 5;

    static void AddItems(std::vector<TxFormItem>& items, int page, int row);
    // The labels, the time ones with the engine's time unit.
    void Bind(CTxFormDialog& form);
    // ints[32..34] as 32-bit floats (run time, cutting time, a value), dbls[14], dbls[15].
    void SetValues(const tagGUIPackParams& block);

private:
    CTxFormDialog* m_pForm = nullptr;
};

// Three values with their lower and upper limits (the first and third from parameter 51's
// presets, the second from 52's), a two-way choice and one more value.
class CToolCut {
public:
    static constexpr UINT kBase = 22000;
    static constexpr UINT kValue1 = kBase + 1581, kLower1 = kBase + 2300, kUpper1 = kBase + 1569,
                          kValue2 = kBase + 1585, kLower2 = kBase + 2301, kUpper2 = kBase + 2302,
                          kValue3 = kBase + 1584, kLower3 = kBase + 2308, kUpper3 = kBase + 2309,
                          kChoice = kBase + 2231, kExtra = kBase + 1022;

    static void AddItems(std::vector<TxFormItem>& items, int page, int row);
    void Bind(CTxFormDialog& form);
    // The page as a turning insert's: no finishing group.
    void ShowForInsert();
    // dbls[40..49] and flags[5] both ways; a value that is no number reads 0.
    void SetParams(const tagGUIPackParams& block);
    void GetParams(tagGUIPackParams& block) const;
    // The lists of the parameter's fields fill again at their next drop-down: 0.
    int ClearPresetFlags(long parameter);
    std::span<TxPresetField> Presets() { return m_presets; }

private:
    CTxFormDialog* m_pForm = nullptr;
    std::array<TxPresetField, 9> m_presets{{{kValue1, 51}, {kLower1, 51}, {kUpper1, 51}, {kValue2, 52}, {kLower2, 52},
                                            {kUpper2, 52}, {kValue3, 51}, {kLower3, 51}, {kUpper3, 51}}};
};

// Up to three other tools of the tool list for the same hole, a three-way choice, a
// same-hole flag, a DRILL tool's drilling depth and a TAP tool's two values.
class CToolHole {
public:
    static constexpr UINT kBase = 23000;
    static constexpr UINT kTool1 = kBase + 1588, kTool2 = kBase + 1589, kTool3 = kBase + 1590,
                          kChoice1 = kBase + 2274, kChoice2 = kBase + 2275, kChoice3 = kBase + 2276,
                          kSameHole = kBase + 2743, kDepthLabel = kBase + 2643, kDepth = kBase + 1022,
                          kTapLabel = kBase + 1509, kTap1Label = kBase + 1592, kTap2Label = kBase + 1593,
                          kTap1 = kBase + 1594, kTap2 = kBase + 1595, kTapPicture = kBase + 1514;
    static constexpr UINT kTextNegativeDepth = 40069;

    static void AddItems(std::vector<TxFormItem>& items, int page, int row);
    // The tool lists from channel 0's numbered tools; the kind's own controls shown.
    void Bind(CTxFormDialog& form, int32_t kind);
    void SetParams(const tagGUIPackParams& block);
    void GetParams(tagGUIPackParams& block) const;
    // A newly saved tool joins the three lists.
    void AddTool(long number, const std::wstring& name);
    // The page's share of the form's events: whether it took them.
    bool Clicked(UINT id);
    bool Typed(UINT id);
    std::span<TxPresetField> Presets() { return m_presets; }

private:
    void FillTools(UINT combo);

    CTxFormDialog* m_pForm = nullptr;
    std::array<std::vector<long>, 3> m_tools; // each list's item data: the tool numbers
    std::array<TxPresetField, 2> m_presets{{{kTap1, 41}, {kTap2, 43}}};
};

// The trial cuts from which the tool's feed model f(a) = m + K / a is fitted (a the cut's
// cross-section), the five feeds it gives and the model's m and K.
class CToolOpt {
public:
    static constexpr UINT kBase = 24000;
    static constexpr UINT kDepth = kBase + 1557, kEngage1 = kBase + 1560, kFeed1 = kBase + 1566,
                          kEngage2 = kBase + 1561, kFeed2 = kBase + 1567, kSpeed = kBase + 1565,
                          kSeventh = kBase + 1569, kResultM = kBase + 1005, kResultK = kBase + 1006,
                          kCalculate = kBase + 1097, kMessage = kBase + 1004;
    static constexpr UINT kPercents[5] = {kBase + 1007, kBase + 1008, kBase + 1009, kBase + 1010, kBase + 1011};
    static constexpr UINT kFeeds[5] = {kBase + 1012, kBase + 1378, kBase + 1379, kBase + 1380, kBase + 1381};
    static constexpr UINT kTextDepth = 40004, kTextEngagement = 40005, kTextFeed = 40006, kTextSpeed = 40007,
                          kTextNoModel = 40008, kTextNegativeM = 40009, kTextKind = 40010;

    static void AddItems(std::vector<TxFormItem>& items, int page, int row);
    void Bind(CTxFormDialog& form);
    // The nine values in the table's order (depth, engagement 1, feed 1, engagement 2,
    // feed 2, speed, seventh value, m, K); the first six as 32-bit floats.
    void SetValues(const std::array<double, 9>& values);
    // ints[35..40] as 32-bit floats, dbls[22..24].
    void GetParams(tagGUIPackParams& block) const;
    // Fits the model for the tool's size and kind: 0, or -1 with the reason in the page.
    int Calculate(double diameter, double cornerRadius, int32_t kind);
    std::span<TxPresetField> Presets() { return m_presets; }

private:
    CTxFormDialog* m_pForm = nullptr;
    std::array<TxPresetField, 7> m_presets{{{kDepth, 11}, {kEngage1, 12}, {kFeed1, 14}, {kEngage2, 13}, {kFeed2, 15},
                                            {kSpeed, 16}, {kSeventh, 17}}};
};
