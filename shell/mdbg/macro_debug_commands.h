// The macro debugger's commands: stepping over and out of macro statements, the trace
// level, the trace to the message list and the part trace to a file, and that file viewed
// in the text editor.
#pragma once
#include "app/frame_command_group.h"

class CMacroDebugCommands : public TxFrameCommandGroup<CMacroDebugCommands> {
public:
    using TxFrameCommandGroup::TxFrameCommandGroup;

    static std::span<const TxMsgMapEntry> Commands();

private:
    bool MacroDebugIdle() const;
    void ContinueMacroStep();
    void OnMacroStepOver();
    void OnMacroStepOut();
    void OnUpdateMacroStep(CCmdUI* cmdUI);
    void OnMacroTraceLevel(UINT id);
    void OnUpdateMacroTraceLevel(CCmdUI* cmdUI);
    void OnMacroTrace();
    void OnUpdateMacroTrace(CCmdUI* cmdUI);
    void OnMacroPartTrace();
    void OnUpdateMacroPartTrace(CCmdUI* cmdUI);
    void OnMacroViewTrace();
    void OnUpdateMacroViewTrace(CCmdUI* cmdUI);

    BOOL m_bTraceSaved = FALSE; // a part-trace file can be viewed
};
