// The tool on the spindle of the current path: T words remember the requested tool, the
// change keywords unload the old tool and load the new one.
#pragma once
#include "core/tool_state.h"
#include "core/engine_status.h"

// A T word and tool change calling a tool the tool file does not hold.
constexpr long kMsgToolNotInToolFile = -1965;
constexpr long kMsgToolChangeAwayFromPosition = -5031;

void ncLoadTool(bool attach);
// A T word asks for a tool: it becomes the next tool, the one asked for before it standby.
void ncRequestTool(int number, wchar_t letter);
void ncUnloadTool();
