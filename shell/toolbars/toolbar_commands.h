// The toolbars' commands: the layout dialog that exports and imports the bars' layout, and
// the customisation dialog whose changes each bar takes at once.
#pragma once
#include <string>
#include <vector>

#include "app/frame_command_group.h"

class CTxToolBarEx;

class CToolBarCommands : public TxFrameCommandGroup<CToolBarCommands> {
public:
    using TxFrameCommandGroup::TxFrameCommandGroup;

    static std::span<const TxMsgMapEntry> Commands();

    // The owner of the dialogs.
    CWnd& Frame() const;
    // The toolbars the frame made.
    std::vector<CTxToolBarEx*> MadeToolBars() const;
    // The toolbars' layout to a file of its own, and back: the imported layout is also kept
    // for the next session at once. FALSE when the file could not be written, or holds no
    // layout (the toolbars then stay as they were).
    BOOL ExportToolBarLayout(const std::wstring& path);
    BOOL ImportToolBarLayout(const std::wstring& path);
    // A toolbar the user customised: it takes the buttons (null: its default buttons) as the
    // frame makes its bars, shows or hides as asked, and the layout is kept for the next
    // session at once.
    void CustomiseToolBar(CTxToolBarEx& bar, const std::vector<UINT>* ids, bool shown);

private:
    void OnToolBarLayout();
    void OnCustomizeToolBars();
};
