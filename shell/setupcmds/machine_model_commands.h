// The machine model: opening, saving and unloading it (asking before a changed one is
// dropped), its pane with the component, jog and dialog commands, its drawing switches and
// the collision replay.
#pragma once
#include <memory>
#include <string>

#include "app/frame_command_group.h"

class CVmPaneHost;
class CVmPropertiesWnd;
class CVmReplay;

class CMachineModelCommands : public TxFrameCommandGroup<CMachineModelCommands> {
public:
    explicit CMachineModelCommands(TxFrameCore& core);
    ~CMachineModelCommands() override;

    // The loaded model dropped, the file loaded, errors shown, the views redrawn, the
    // model's check shown.
    void OpenModel(const std::wstring& path);
    // The engine's unload result, 0 when no model was loaded.
    long UnloadModel();
    // The pane made on first use and shown.
    void ShowPane();
    // The pane, made or not yet a window.
    CVmPropertiesWnd* Pane() const { return m_pPane.get(); }
    // The pane shows the loaded model and its axes as they stand.
    void UpdatePane();
    // The collision replay while it is open, else null; whether collisions are recorded
    // for it.
    CVmReplay* Replay() const;
    bool ReplayRecorded() const { return m_bReplayRecorded; }

    static std::span<const TxMsgMapEntry> Commands();
    void AddDocks(TxFrameLayout& layout) override;
    void FrameClosing() override;
    CTxDockablePane* PaneOfCommand(UINT id) const override;
    bool ShowPaneOfCommand(UINT id) override;
    void ProjectFilesRead() override;
    void MachineReset() override;
    void MachineModelChecked() override;
    int QuerySaveChanges() override;
    void PickShown() override;

private:
    // The model's file.
    // 0, or the negative version check of a file the engine refused to read.
    long LoadModelFile(const std::wstring& path);
    // An older model file was loaded: offers saving it in the current format.
    void OfferSavingInCurrentFormat();
    // The active view shaded and showing the machine model.
    void ShowMachineInActiveView();
    void ShowModelCheck();
    void OnFileOpenModel();
    // The save dialog and the save: 0 when saved, kNotSaved when the dialog was cancelled,
    // else the engine's result.
    static constexpr long kNotSaved = 1;
    long SaveModelAs();
    void OnFileSaveModel();
    void OnUpdateFileModel(CCmdUI* cmdUI);
    // Yes/No/Cancel when a loaded model was changed (Yes saves it); IDYES when nothing
    // was asked.
    int QuerySaveModel();
    void OnUnload();
    bool Loaded() const { return m_core.MachineModelLoaded(); }
    void OnEditFile();
    void OnUpdateEditFile(CCmdUI* cmdUI);
    // The commands open in an edition with machine models, with no run or job, outside a
    // batch and with a model loaded.
    void OnUpdateModelCommand(CCmdUI* cmdUI);
    // The drawing switches.
    void OnRenderSwitch(UINT id);
    void OnUpdateRenderSwitch(CCmdUI* cmdUI);

    // The pane, made on first use, and the frame as the pane sees it.
    std::unique_ptr<CVmPaneHost> m_pHost;
    std::unique_ptr<CVmPropertiesWnd> m_pPane;
    // The pane's object, made (not yet created as a window) on first use.
    CVmPropertiesWnd& PaneObject();
    bool PaneCreated() const;
    // The pane's window made when it is not yet, and showing the model; false when it could
    // not be made.
    bool CreatePane();
    void OnPaneDialog(UINT id);
    void OnComponentCommand(UINT id);
    void OnUpdateComponentCommand(CCmdUI* cmdUI);
    // A model loaded, the pane made and no run or job holding the window: the jog commands.
    bool PaneIdle() const;
    void OnJog(UINT id);
    void OnUpdateJog(CCmdUI* cmdUI);
    void OnNextJogAxis();
    void OnUpdateNextJogAxis(CCmdUI* cmdUI);

    // The collision replay, one at a time, and the recording of collisions for it.
    std::unique_ptr<CVmReplay> m_pReplay;
    void OnReplay();
    void OnUpdateReplay(CCmdUI* cmdUI);
    BOOL m_bReplayRecorded = FALSE;
    void OnReplayRecord();
    void OnUpdateReplayRecord(CCmdUI* cmdUI);
};
