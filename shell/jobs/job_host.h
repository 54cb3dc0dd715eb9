// What a background job asks of the program that runs it: the application's mode, settings
// and state words, and the main frame's busy word, status text and refreshes after a job.
// The application and the main frame answer; jobs also run in tests with neither, so every
// caller takes a null answer as "nothing to tell".
#pragma once
#include <string>

#include "win_types.h"

class TxJobApp {
public:
    virtual bool InBatchMode() const = 0;
    // The busy word a job's owner is told its result with.
    virtual DWORD BusyWord() const = 0;
    // The view word, whose editor bit a running editor holds.
    virtual DWORD& ViewWord() = 0;
    virtual const std::wstring& TextEditor() const = 0;
    // The machine file the open project names, found as a project load finds it.
    virtual std::wstring ProjectMachineFile() const = 0;
    // Opens the project file, or the default project when there is none; 0 when opened.
    virtual long OpenProjectOrDefault(const std::wstring& path) = 0;

protected:
    ~TxJobApp() = default;
};

class TxJobFrame {
public:
    virtual BOOL ChangeBusyFlags(DWORD clear, DWORD set) = 0;
    virtual BOOL ChangeViewFlags(DWORD clear, DWORD set) = 0;
    // The status bar's job text while the job runs.
    virtual void SetJobStatusText(std::wstring text) = 0;
    // The start-up's step a finished project load leaves (0: no start-up load).
    virtual void SetStartupStep(int step) = 0;
    virtual void ClearForReset() = 0;
    virtual void RefreshAfterRun() = 0;
    virtual void RefreshAfterReset() = 0;
    virtual void RefreshAfterMachineLoad() = 0;
    virtual void ApplyLoadedProject(DWORD applyMachine) = 0;
    virtual void RestoreViewCount(bool keepLayout) = 0;
    virtual void ShowMachineModelCheck() = 0;
    virtual void SetPanesEnabled(BOOL enabled) = 0;
    virtual void OfferStandardDensities() = 0;
    virtual void AfterStockChange() = 0;
    virtual void AfterWorksRebuild() = 0;

protected:
    ~TxJobFrame() = default;
};

// The running application's side; null without one.
TxJobApp* txJobApp();
// The main window's side; null without one, and (withWindow) while it has no window.
TxJobFrame* txJobFrame(bool withWindow = true);
