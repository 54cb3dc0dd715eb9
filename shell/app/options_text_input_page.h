// The options sheet's text-input page: the user's formats for reading tool offsets and work
// coordinates from text files, one tab per kind, each listing its formats with a summary.
// The page works on copies; OK hands them to the text-input manager and the settings file.
#pragma once
#include <vector>

#include "mfc/property_sheet.h"
#include "textinput/text_input.h"

constexpr UINT IDD_OPTIONS_TEXT_INPUT = 767;

class CTextInputSetting : public TxDynamic<CTextInputSetting, CTxPropertyPage, "CTextInputSetting"> {
public:
    static constexpr UINT kTabs = 2507, kOffsetList = 2508, kCoordList = 2504, kNew = 1530, kEdit = 2403,
                          kDelete = 1549, kUp = 1062, kDown = 1063;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CTextInputSetting();
    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    BOOL WriteValues() override;

    // The tab shown (its kind) and the formats of a kind as the page holds them.
    int32_t CurrentKind() { return Control(kTabs).selection == 1 ? kTextInputCoord : kTextInputOffset; }
    const std::vector<TextInputFormat>& Formats(int32_t kind) const { return m_formats[kind == kTextInputCoord]; }
    CTxListCtrlEx& KindList(int32_t kind) { return List(kind == kTextInputCoord ? kCoordList : kOffsetList); }
    // A copy of the format appended to the kind's tab, chosen there and that tab shown.
    void AddToTab(int32_t kind, const TextInputFormat& format);
    // The editor on a row of the tab shown.
    void EditFormat(int row);

private:
    LRESULT OnCellInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnDoubleClick(WPARAM wParam, LPARAM lParam);
    void Refresh(int32_t kind, int select);

    CTextInputManager m_vocabulary;
    std::vector<TextInputFormat> m_formats[kTextInputKinds];
};
