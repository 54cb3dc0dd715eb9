// The toolbars' commands: the layout dialog that exports and imports the bars' layout, and
// the customisation dialog whose changes each bar takes at once.
#include "toolbars/toolbar_commands.h"

#include <algorithm>
#include <utility>

#include "app/main_frame.h"
#include "toolbars/toolbar_customize.h"
#include "toolbars/toolbar_layout.h"

// Carries out what the two toolbar dialogs ask for, and hands them the frame window and the bars
// to work on. A customised bar and an imported layout both go through the frame's PrepareToolBar
// and end with SaveBarStates, so a bar changed at run time is set up and stored in the same way on
// either path. The dialogs hold a reference to this object while they run modally, so it must
// outlive them.
CWnd& CToolBarCommands::Frame() const { return m_core.FrameWindow(); }

std::vector<CTxToolBarEx*> CToolBarCommands::MadeToolBars() const
{
    // A bar without a window is left out, since its buttons and state cannot be worked on. The
    // pointers refer to the frame's own bars and pass no ownership.
    std::vector<CTxToolBarEx*> bars;
    for (CTxToolBarEx& bar : m_core.ToolBars())
        if (bar.GetSafeHwnd())
            bars.push_back(&bar);
    return bars;
}

void CToolBarCommands::OnToolBarLayout() { CTxToolBarsCustomizePage(*this).DoModal(); }

void CToolBarCommands::OnCustomizeToolBars() { CTxToolBarsCustomizeDialog(*this).DoModal(); }

void CToolBarCommands::CustomiseToolBar(CTxToolBarEx& bar, const std::vector<UINT>* ids, bool shown)
{
    if (ids) {
        // the buttons keep the texts they had; a new one is named as in the menus
        std::vector<std::pair<UINT, std::wstring>> texts;
        // Read before SetButtons, which replaces the buttons these texts belong to. If an id
        // occurs twice, the search below finds the first text.
        for (int index = 0; index < bar.GetCount(); ++index)
            texts.emplace_back(bar.GetItemID(index), bar.GetButtonText(index));
        bar.SetButtons(*ids);
        for (int index = 0; index < bar.GetCount(); ++index) {
            const UINT id = bar.GetItemID(index);
            const auto had = std::find_if(texts.begin(), texts.end(), [id](const auto& t) { return t.first == id; });
            const std::wstring text = had != texts.end() ? had->second : FrameCommandText(id);
            if (id != 0 && !text.empty())
                bar.SetButtonText(index, text.c_str());
        }
    } else {
        bar.RestoreOriginalState();
    }
    m_core.PrepareToolBar(bar);
    bar.ShowPane(shown ? TRUE : FALSE);
    m_core.SaveBarStates();
}

BOOL CToolBarCommands::ExportToolBarLayout(const std::wstring& path)
{
    return CTxToolBarsStore(MadeToolBars()).WriteXmlFile(path) ? TRUE : FALSE;
}

BOOL CToolBarCommands::ImportToolBarLayout(const std::wstring& path)
{
    // The file is applied first; on failure nothing is prepared or saved.
    if (!CTxToolBarsStore(MadeToolBars()).ApplyXmlFile(path))
        return FALSE;
    for (CTxToolBarEx* bar : MadeToolBars())
        m_core.PrepareToolBar(*bar);
    m_core.SaveBarStates();
    return TRUE;
}

std::span<const TxMsgMapEntry> CToolBarCommands::Commands()
{
    using F = CToolBarCommands;
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommand<&F::OnToolBarLayout>(ID_VIEW_TOOLBAR_LAYOUT),
        msgmap::OnCommand<&F::OnCustomizeToolBars>(ID_VIEW_CUSTOMIZE),
    };
    return kCommands;
}
