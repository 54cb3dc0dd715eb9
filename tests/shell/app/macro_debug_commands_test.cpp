// The frame's macro-debugger commands: the trace and the part trace exclude each other, the
// level is chosen only while neither runs, and a part trace written to a file can be viewed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/main_frame.h"
#include "gui_files.h"
#include "gui_macro_debugger.h"
#include "file_dialog.h"
#include "shell/app/interactive_frame.h"
#include "support/scratch_folder.h"

namespace {

// Drives the frame with WM_COMMAND messages and reads the outcome back through command-update
// probes, so a command's effect and its enabled or checked state are tested together. The steps of
// a test build on one another: the level chosen first must survive the trace, and the part trace
// can start only after the trace has been switched off by the same command that started it. File
// dialogs are answered by responders, which must be registered before the command that opens the
// dialog.
class MacroDebugCommands : public StartingFrame {
protected:
    bool enabled(UINT id) { return CCmdUIProbe::Query(frame_, id).enabled; }
    bool checked(UINT id) { return CCmdUIProbe::Query(frame_, id).checked; }
};

TEST_F(MacroDebugCommands, TheTraceAndThePartTraceExcludeEachOther)
{
    // Levels count from 1 while the command ids count from the first one, so first + 2 selects
    // level 3.
    frame_.SendMessage(WM_COMMAND, ID_MACRO_TRACE_LEVEL_FIRST + 2);
    EXPECT_TRUE(checked(ID_MACRO_TRACE_LEVEL_FIRST + 2));
    EXPECT_FALSE(checked(ID_MACRO_TRACE_LEVEL_FIRST));
    EXPECT_EQ(frame_.TraceLevel(), 3);

    frame_.SendMessage(WM_COMMAND, ID_MACRO_TRACE);
    EXPECT_TRUE(checked(ID_MACRO_TRACE));
    EXPECT_FALSE(enabled(ID_MACRO_PART_TRACE));
    EXPECT_FALSE(enabled(ID_MACRO_TRACE_LEVEL_FIRST)) << "no level change while a trace runs";
    // The command is sent although it is disabled: the level must stay 3 and not drop to 1, so
    // greying the item is not the only guard.
    frame_.SendMessage(WM_COMMAND, ID_MACRO_TRACE_LEVEL_FIRST);
    EXPECT_EQ(frame_.TraceLevel(), 3);
    frame_.SendMessage(WM_COMMAND, ID_MACRO_TRACE);
    EXPECT_FALSE(checked(ID_MACRO_TRACE));
    EXPECT_TRUE(enabled(ID_MACRO_PART_TRACE));

    // a part trace to a file: the trace waits, and the file is viewable once it is closed
    const TempFolder folder{"macro-trace-"};
    const std::wstring path = folder.file(L"trace.txt");
    int asked = 0;
    boxes_.AddResponder(kTxFileDialogTemplate, [&](CDialogEx& dialog) {
        ++asked;
        static_cast<CFileDialog&>(dialog).m_paths = {path};
        return INT_PTR(IDOK);
    });
    EXPECT_FALSE(enabled(ID_MACRO_VIEW_TRACE));
    frame_.SendMessage(WM_COMMAND, ID_MACRO_PART_TRACE);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(checked(ID_MACRO_PART_TRACE));
    EXPECT_FALSE(enabled(ID_MACRO_TRACE));
    EXPECT_FALSE(enabled(ID_MACRO_VIEW_TRACE)) << "not while it is written";
    frame_.SendMessage(WM_COMMAND, ID_MACRO_PART_TRACE);
    EXPECT_FALSE(checked(ID_MACRO_PART_TRACE));
    EXPECT_TRUE(std::filesystem::exists(platToUtf8(path)));
    EXPECT_TRUE(enabled(ID_MACRO_VIEW_TRACE));
    EXPECT_TRUE(enabled(ID_MACRO_TRACE));

    // a cancelled file choice starts nothing
    boxes_.AddResponder(kTxFileDialogTemplate, [](CDialogEx&) { return INT_PTR(IDCANCEL); });
    // The responder added last has to answer here; the earlier one would return IDOK and start
    // another part trace.
    frame_.SendMessage(WM_COMMAND, ID_MACRO_PART_TRACE);
    EXPECT_FALSE(checked(ID_MACRO_PART_TRACE));
    EXPECT_TRUE(enabled(ID_MACRO_VIEW_TRACE)) << "the last file stays viewable";
}

TEST_F(MacroDebugCommands, NothingWhileBusyOrInABatch)
{
    // Each pair sets just one of the two words, which shows that either one alone disables the
    // commands.
    for (const auto& [busy, batch] : {std::pair{DWORD{0x10000}, DWORD{0}}, std::pair{DWORD{0}, DWORD{1}}}) {
        app_.UiBusyFlags = busy;
        app_.m_dwBatchMode = batch;
        for (UINT id : {ID_MACRO_STEP_OVER, ID_MACRO_STEP_OUT, ID_MACRO_TRACE, ID_MACRO_PART_TRACE, ID_MACRO_TRACE_LEVEL_FIRST})
            EXPECT_FALSE(enabled(id)) << id << " busy " << busy << " batch " << batch;
        // Sent despite the disabled state, so the trace state staying 0 shows that the command
        // itself refuses to start.
        frame_.SendMessage(WM_COMMAND, ID_MACRO_TRACE);
        EXPECT_EQ(frame_.m_macroTrace.state, 0);
    }
    app_.UiBusyFlags = 0;
    app_.m_dwBatchMode = 0;
}

} // namespace
