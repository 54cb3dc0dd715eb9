// The settings commands: the options sheet (opened again on the page it showed last, or on
// the page another window asks for), the add-ins' and the work recorder's pages of it, and
// the maker's web pages the settings file gives addresses for.
#pragma once
#include "app/frame_command_group.h"

class CSimSettingsPropSheet;

class CSettingsCommands : public TxFrameCommandGroup<CSettingsCommands> {
public:
    using TxFrameCommandGroup::TxFrameCommandGroup;

    static std::span<const TxMsgMapEntry> Commands();

    // The options sheet on the page of that template id (its first page when it has none):
    // loaded from the engine, shown, and after OK handed to the engine.
    void OpenOptionsSheet(UINT startPage);
    // The page the sheet opens on next.
    UINT m_nSimSheetPage = 331;

private:
    void OnSimSettings();
    // Another window asks for the options sheet on the page wParam names; 0.
    LRESULT OnOpenSettingsPage(WPARAM page, LPARAM);
    void OnAddInSettings();
    void OnUpdateAddInSettings(CCmdUI* cmdUI);
    void OnWorkRecorderSettings();
    void OnDebugSettings();
    void OnWebPage(UINT id);
    void OnUpdateWebPage(CCmdUI* cmdUI);
    // The pages' values after OK, to the engine and the frame's copies.
    void ApplyOptionPages(const CSimSettingsPropSheet& sheet);
};
