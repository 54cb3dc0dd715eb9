// The File menu's document commands besides the project: the machine definition, the
// stock file, the NC programs, the tool files and the index-head file, each through its
// file dialog and the engine's own load or save.
#pragma once
#include "app/frame_command_group.h"

class CTxFileDialog;

class CDocumentCommands : public TxFrameCommandGroup<CDocumentCommands> {
public:
    using TxFrameCommandGroup::TxFrameCommandGroup;

    static std::span<const TxMsgMapEntry> Commands();

private:
    void OnFileOpenMachine();
    // A machine definition that failed at a line offers that line in the text editor.
    LRESULT OnOfferMachineEdit(WPARAM, LPARAM);
    // The external editor's job on the file; FALSE when a job is current, no editor is set
    // or it could not start.
    BOOL StartEditor(const std::wstring& path);
    void OnFileOpenStock();
    void OnFileSaveStock();
    // The stock's save and the work set-up: nothing holds the window, no job runs and the
    // edition saves stocks.
    void OnUpdateFileSaveStock(CCmdUI* cmdUI);
    void OnFileOpenNc();
    // A program opened beside the current channel's others, in a tab of its own.
    void OnFileOpenNcTab();
    // The current channel's program closed, once the question whether to save it allows.
    void OnFileCloseNc();
    // The program of the channel the NC panes chose saved (through the dialog when they ask).
    void OnFileSaveNc();
    // Enabled when nothing runs, no view tool holds the views and no batch runs.
    void OnUpdateEnableWhenIdle(CCmdUI* cmdUI);
    // The stock and jig assemblies lay their parts into the 3-axis height grid: only the
    // edition with that stock (or a start without an edition) offers them.
    void OnUpdateAssembly(CCmdUI* cmdUI);
    void OnFileOpenTools();
    void OnFileSaveTools();
    void OnFileOpenIndexHeads();
    void OnFileSaveIndexHeads();
    // The channel's program emptied; the watched NC file forgotten.
    void CloseNcProgram(long channel, bool showErrors);
};
