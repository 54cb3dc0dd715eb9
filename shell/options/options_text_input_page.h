// The options sheet's text-input page: the user's formats for reading tool offsets and work
// coordinates from text files, one tab per kind, each a page of its own listing its formats
// with a summary. The pages work on copies; OK hands them to the text-input manager and the
// settings file.
#pragma once
#include <array>
#include <vector>

#include "property_sheet.h"
#include "textinput/text_input.h"

constexpr UINT IDD_OPTIONS_TEXT_INPUT = 767;

class CTextInputSetting;

// One kind's formats: new, edit, delete, up and down over the list of them.
class CTextInputSettingTab : public TxDynamic<CTextInputSettingTab, CTxPropertyPage, "CTextInputSettingTab"> {
public:
    static constexpr UINT IDD = 768, kFormatList = 2508, kNew = 1530, kEdit = 2403, kDelete = 1549, kUp = 1062,
                          kDown = 1063;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CTextInputSettingTab(CTextInputSetting& page, int32_t kind);
    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;

    int32_t Kind() const { return m_kind; }
    const std::vector<TextInputFormat>& Formats() const { return m_formats; }
    CTxListCtrlEx& FormatList() { return List(kFormatList); }
    // A copy of the format appended and chosen.
    void Append(const TextInputFormat& format);
    // The editor on a row; a format whose kind the user changed moves to the other tab.
    void EditFormat(int row);

private:
    LRESULT OnCellInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnDoubleClick(WPARAM wParam, LPARAM lParam);
    void Refresh(int select);

    CTextInputSetting& m_page;
    int32_t m_kind;
    std::vector<TextInputFormat> m_formats;
};

class CTextInputSetting : public TxDynamic<CTextInputSetting, CTxPropertyPage, "CTextInputSetting"> {
public:
    static constexpr UINT kTabs = 2507, kOffsetTab = 2503, kCoordTab = 2505;

    CTextInputSetting();
    BOOL OnInitDialog() override;
    BOOL WriteValues() override;

    // The tab shown (its kind), a kind's tab and the formats it holds.
    int32_t CurrentKind() { return Control(kTabs).selection == 1 ? kTextInputCoord : kTextInputOffset; }
    CTextInputSettingTab& Tab(int32_t kind) { return m_tabs[kind == kTextInputCoord ? 1 : 0]; }
    const std::vector<TextInputFormat>& Formats(int32_t kind) { return Tab(kind).Formats(); }
    CTxListCtrlEx& KindList(int32_t kind) { return Tab(kind).FormatList(); }
    // A copy of the format appended to the kind's tab, chosen there and that tab shown.
    void AddToTab(int32_t kind, const TextInputFormat& format);

    const CTextInputManager& Vocabulary() const { return m_vocabulary; }

private:
    CTextInputManager m_vocabulary;
    std::array<CTextInputSettingTab, kTextInputKinds> m_tabs;
};
