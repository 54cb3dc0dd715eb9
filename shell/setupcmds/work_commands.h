// The stock commands, most of them a background job: the stock written out (work file, STL,
// DXF), the set-up's stocks built anew, a stock built from an IGES file and saved as a work
// file, the set-up and the assemblies of works and jigs, the process settings, the model
// comparison, the stock edit and scrap removal, and a shape file read into the STL view.
#pragma once
#include <memory>
#include <string>

#include "app/frame_command_group.h"

class CModelComp;
struct TxWorkBuildCounts;
struct tagGUIPackParams;

class CWorkCommands : public TxFrameCommandGroup<CWorkCommands> {
public:
    explicit CWorkCommands(TxFrameCore& core);
    ~CWorkCommands() override;

    // The open comparison window of the turning edition; null while closed.
    CModelComp* TurnModelCompWindow() const;

    static std::span<const TxMsgMapEntry> Commands();
    void FrameClosing() override;
    bool StartSupportPackage(const std::vector<int>& kinds) override;

private:
    // Free of runs and jobs, in an edition that has a stock to save.
    bool StockFree() const { return m_core.StockCommandsFree(); }
    void OnFileSaveStockAs(UINT id);
    // The stock build job with the used entries of block; false when a job is current or
    // the job could not start.
    bool StartWorkBuild(const tagGUIPackParams& block, TxWorkBuildCounts counts);
    void OnWorkBuild();
    void OnWorkFromIges();
    void OnUpdateWorkFromIges(CCmdUI* cmdUI);
    void OnWorkSetUp();
    // The assembly dialog of the type (1 stock, 2 jigs).
    void OpenAssembly(int type);
    void OnStockAssembly() { OpenAssembly(1); }
    void OnJigAssembly() { OpenAssembly(2); }
    UINT m_nProcessSheetPage = 0; // the process settings' page last closed with OK
    void OnProcessSettings();

    // The turning edition's model comparison, modeless.
    std::unique_ptr<CModelComp> m_pModelComp;
    void OnModelComparison();
    void OnUpdateModelComparison(CCmdUI* cmdUI);
    void OpenTurnModelComp();
    void OpenGridModelComp();
    // Where a work file the user chose is written: the chosen path, or the first file an
    // add-in bound to work saving made of the work.
    std::wstring WorkSaveTarget(const std::wstring& chosen, long work);
    void OnStlView();

    void OnWorkScrap();
    void OnUpdateWorkScrap(CCmdUI* cmdUI);
    // Opens the scrap removal of the variant (0 from the stock edit command, 1 its own).
    void OpenWorkErase(long variant);
    // The stock edit's dialog, run modally; its result.
    INT_PTR OpenWorkEdit();
    void OnWorkEdit();
};
