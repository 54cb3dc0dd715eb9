// The options sheet's message page: how the engine treats each adjustable message (an
// error, a warning or left out), which messages it leaves out and what a message line tells
// besides its text. The frame loads the switches from the engine and hands them back after
// OK; the page hands the messages' settings to the engine and stores them and the line's
// extras in the settings file itself.
#pragma once
#include <string>
#include <vector>

#include "gui_engine_views.h"
#include "settings/message_attr_list.h"
#include "gui_types.h"
#include "property_sheet.h"

constexpr UINT IDD_OPTIONS_MESSAGES = 578;

class CMessSetting : public TxDynamic<CMessSetting, CTxPropertyPage, "CMessSetting"> {
public:
    static constexpr UINT kCategory = 1973, kMessages = 1971, kDefaults = 2097, kInfo = 1891;
    static constexpr UINT kNoFreeTexts = 1131, kNoWarnings = 1132, kToolNumber = 2554, kProgramName = 2555,
                          kSequenceName = 2556;
    // The switches the page edits.
    static constexpr DWORD kMask = 0x1F;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CMessSetting();
    // Kind 24 of the engine's settings: ints[0] the switches, ints[1] the mask.
    void LoadParams(const tagGUIPackParams& block) { messageOptions = static_cast<DWORD>(GuiSimSwitches{block}.bits()) & kMask; }
    void SaveParams(tagGUIPackParams& block) const;
    BOOL OnInitDialog() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    void FormSelected(UINT id, int index) override;
    // Every message back to its default setting.
    void OnButton(UINT id) override;
    // The messages' settings to the engine, them and the line's extras to the settings file.
    BOOL WriteValues() override;

    const TxMessageAttrList& Attrs() const { return m_attrs; }
    // The message a row of the list stands for in the chosen category, or kNoMessage.
    int IndexOfRow(int row) const { return m_attrs.IndexOfRow(m_nCategory, row); }

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnBeginEdit(WPARAM list, LPARAM info);
    LRESULT OnEndEdit(WPARAM list, LPARAM info);
    LRESULT OnListClick(WPARAM list, LPARAM click);
    LRESULT OnColumnChange(WPARAM list, LPARAM change);
    void ShowCategory();
    // Settings are changed only while nothing runs and no window holds the program.
    static bool Idle();

    DWORD messageOptions = 0;
    TxMessageAttrList m_attrs;
    int m_nCategory = 0;
    std::vector<std::wstring> settingNames;
};
