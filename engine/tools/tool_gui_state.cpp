// The engine-wide records of the tool dialogs: previews, the profile overflow flag and the
// last tool channel.
#include "tools/tool_gui_state.h"

#include "core/engine_state.h"
#include "tools/channel_tools.h"
#include "txl_holder.h"
#include "txl_tool.h"

namespace {

long g_lastToolChannel = 0;
int16_t g_profileOverflow = 0;

} // namespace

tagToolMagazine* toolGuiMagazine(long channel)
{
    return channel >= 0 && channel < kToolChannels ? toolChannelRecord(channel).magazine : nullptr;
}

long& toolLastToolChannel() { return g_lastToolChannel; }
int16_t& toolProfileOverflow() { return g_profileOverflow; }

tagToolList& toolPreviewTool()
{
    static tagToolList tool;
    return tool;
}

tagToolList& toolPreviewInsert()
{
    static tagToolList insert;
    return insert;
}

tagHolderList& toolPreviewHolder()
{
    static tagHolderList holder = [] {
        tagHolderList h{};
        return h;
    }();
    return holder;
}

tagHolderList*& toolShownPreviewHolder()
{
    static tagHolderList* shown = nullptr;
    return shown;
}

bool toolGuiGridOrTurningMode() { return (engState().ncEngineModeFlags & (kModeMaskGridStock | kModeTurning)) != 0; }
