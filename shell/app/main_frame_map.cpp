// The main frame's message map: the routing table of its command groups. Each group keeps
// its part of the map beside its handlers; a message or command goes to the first part in
// this order that takes it, then to the frame's base classes.
#include "app/main_frame.h"

namespace {

using F = CMainFrame;
using CommandPart = std::span<const TxMsgMapEntry> (*)();

template <CommandPart Part, CommandPart... Rest>
const TxMessageMap* routeFrom();

// The map a part chains to: the next part's, or the base class's after the last.
template <CommandPart... Rest>
constexpr auto nextMap()
{
    if constexpr (sizeof...(Rest) == 0)
        return &CMDIFrameWndEx::GetThisMessageMap;
    else
        return &routeFrom<Rest...>;
}

template <CommandPart Part, CommandPart... Rest>
const TxMessageMap* routeFrom()
{
    static const TxMessageMap map{nextMap<Rest...>(), Part()};
    return &map;
}

} // namespace

const TxMessageMap* CMainFrame::GetThisMessageMap()
{
    return routeFrom<
    &F::CoreCommands,
    &F::DockPaneCommands>();
}

const TxMessageMap* CMainFrame::GetMessageMap() const { return GetThisMessageMap(); }
