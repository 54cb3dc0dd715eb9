// The main frame's command groups: objects the frame owns and asks for a command or a
// message before its own map, as a frame asks its views. A group keeps its handlers and
// their state beside its own message map and reaches the frame only through TxFrameCore.
#pragma once
#include "cmd_target.h"

class CWnd;
class CNcStatManager;

// What a command group may ask of the frame it belongs to.
class TxFrameCore {
public:
    // The frame's window: the owner of a group's windows and the target of what it posts.
    virtual CWnd& FrameWindow() = 0;
    // The channel the NC commands act on.
    virtual long CurrentChannel() const = 0;
    // The NC panes, null before the window made them.
    virtual CNcStatManager* NcPanes() const = 0;

protected:
    ~TxFrameCore() = default;
};

class CFrameCommandGroup : public CCmdTarget {
public:
    explicit CFrameCommandGroup(TxFrameCore& core) : m_core(core) {}

protected:
    TxFrameCore& m_core;
};
