// The frame's command groups live in folders above the frame's own, so the frame cannot name
// them: the top of the program installs the function that makes them, in the order the frame
// asks them, before any frame is made.
#pragma once
#include <memory>
#include <vector>

class CFrameCommandGroup;
class TxFrameCore;

using TxCommandGroups = std::vector<std::unique_ptr<CFrameCommandGroup>>;
using TxCommandGroupMaker = TxCommandGroups (*)(TxFrameCore& core);

void TxInstallCommandGroupMaker(TxCommandGroupMaker maker);
// The groups of a new frame; a frame made before any maker was installed would take no
// command at all, so that throws std::logic_error instead.
TxCommandGroups TxMakeCommandGroups(TxFrameCore& core);
