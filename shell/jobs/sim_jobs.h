// The frame's engine jobs: a simulation run (one block or continuous), a reset, and the
// two-phase project load (load, then reset). Project files are not read yet: a load with
// or without a path leaves the engine's set-up as it is and ends with the reset.
#pragma once
#include <functional>
#include <string>

#include "jobs/thread_jobs.h"

class CTxThreadSimExecProc : public TxDynamic<CTxThreadSimExecProc, CTxThreadProc, "CTxThreadSimExecProc"> {
public:
    void Run() override;
    DWORD m_dwMode = 0x20000;
};

class CTxThreadSimExec : public CTxThreadAction {
public:
    using CTxThreadAction::CTxThreadAction;
    BOOL Start() override;
    BOOL End() override;
    int Finish() override;
};

class CTxThreadSimResetProc : public TxDynamic<CTxThreadSimResetProc, CTxThreadProc, "CTxThreadSimResetProc"> {
public:
    void Run() override;
    long m_nArg = 0;
    // The works are built or read again as they stood before the run (the window's reset;
    // a batch keeps its stock from one cut to the next).
    bool m_bRestoreWorks = false;
};

class CTxThreadSimReset : public CTxThreadAction {
public:
    CTxThreadSimReset(CWnd* owner, DWORD busyFlags, BOOL fullReset);
    BOOL Start() override;
    BOOL End() override;
    int Finish() override;

    BOOL m_bFullReset;
};

class CTxThreadLoadPrjProc : public TxDynamic<CTxThreadLoadPrjProc, CTxThreadProc, "CTxThreadLoadPrjProc"> {
public:
    void Run() override;
    int m_nPhase = 1;
    std::wstring m_strMachineFile;
};

class CTxThreadLoadPrj : public CTxThreadAction {
public:
    CTxThreadLoadPrj(CWnd* owner, DWORD busyFlags, std::wstring path, bool applyMachine);
    BOOL Start() override;
    BOOL End() override;
    int Finish() override;

    int m_nPhase = 1;
    std::wstring m_strPath;
    bool m_bApplyMachine;

private:
    // Opens the project (or the default one) and gives the machine definition it names
    // when the machine is to be applied; empty otherwise.
    std::wstring ReadProject() const;
};

// The model comparison (guiDoModelComp). Its end releases the comparison, unless a dialog
// hears the result: that dialog shows it and releases it when it closes.
class CTxThreadModelCompProc : public TxDynamic<CTxThreadModelCompProc, CTxThreadProc, "CTxThreadModelCompProc"> {
public:
    void Run() override;
};

class CTxThreadModelComp : public CTxThreadAction {
public:
    explicit CTxThreadModelComp(CWnd* owner, std::function<void(long result)> ended = {});
    BOOL End() override;

private:
    std::function<void(long result)> m_ended;
};

// The thickness check: work 0's grid grown by the thickness (guiDoThick).
class CTxThreadThickProc : public TxDynamic<CTxThreadThickProc, CTxThreadProc, "CTxThreadThickProc"> {
public:
    void Run() override;
    double m_dThickness = 0.0;
    std::wstring m_strPath; // the grown work's file
};

class CTxThreadThick : public CTxThreadAction {
public:
    // ended, when given, hears the check's result at the job's end.
    CTxThreadThick(CWnd* owner, double thickness, std::wstring path, std::function<void(long result)> ended = {});
    BOOL Start() override;
    BOOL End() override;

    double m_dThickness;
    std::wstring m_strPath;

private:
    std::function<void(long result)> m_ended;
};

// The safe monitor's replay: the restored record's programs run up to its block.
class CTxThreadSafeMonitorProc : public TxDynamic<CTxThreadSafeMonitorProc, CTxThreadProc, "CTxThreadSafeMonitorProc"> {
public:
    void Run() override;
};

class CTxThreadSafeMonitor : public CTxThreadAction {
public:
    explicit CTxThreadSafeMonitor(CWnd* owner);
};
