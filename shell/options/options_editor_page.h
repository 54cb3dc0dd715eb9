// The options sheet's NC editor page: the editor's font and size, the text and background
// colours of nine kinds of editor text, the line numbers and whether a search goes on into
// the other programs. The page applies itself at OK: to the option record, which the editor
// views read, and to the settings file; the frame then redraws the editor views.
#pragma once
#include "ncpanes/tarvex.h"
#include "property_sheet.h"

constexpr UINT IDD_OPTIONS_NC_EDITOR = 631;

class CNcEditorSetting : public TxDynamic<CNcEditorSetting, CTxPropertyPage, "CNcEditorSetting"> {
public:
    static constexpr UINT kFont = 1839, kSize = 2171, kItems = 2175, kTextColour = 2176, kBackColour = 2177,
                          kDefaults = 1527, kSearchOtherFiles = 2469, kLineNumbers = 2553, kPreview = 1180;
    static constexpr int kSmallest = 6, kLargest = 24;

    // language: the interface's (2 Chinese, whose font name is kept apart).
    explicit CNcEditorSetting(long language = 0);

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void FormColored(UINT id, COLORREF colour) override;
    // A font or a size chosen or typed: the sample follows it.
    void FormSelected(UINT id, int index) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    // A font name or a size that is not one is refused with its text.
    BOOL WriteValues() override;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    // Whether OK wrote the page (the user changed it).
    bool Written() const { return m_bWritten; }
    int Selected() const { return m_nSelected; }
    void Select(int item);

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnListClick(WPARAM list, LPARAM click);
    // The page's controls from the settings held.
    void ShowSettings();
    // The selected item's colours on the buttons; item 0's where the item has none of its own.
    void ShowItem();
    // The sample text in the font and size chosen, in the colours the buttons show.
    void ShowPreview();

    long m_nLanguage;
    TxNcEditorSettings m_settings;
    int m_nSelected = 0;
    bool m_bWritten = false;
};
