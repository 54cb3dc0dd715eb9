// What the batch runner needs from the program around it: the main frame in the GUI and
// in batch mode, or a plain driver that calls the engine directly. The runner never posts
// or loads anything itself; it asks its host, so the frame can take these calls over.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/user_messages.h"
#include "plat_window.h"
#include "tx_format.h"

namespace TXBATCH {

// Messages the runner posts to the main frame: the program's own message ids.
enum BatchPost : unsigned {
    kPostClose = WM_CLOSE, // the batch has ended
    kPostEngineRunEnd = WM_ENGINE_RUN_END,
    kPostBatchStart = UM_BATCH_START,
    kPostBatchNext = UM_BATCH_NEXT,
    kPostBatchAfterReset = UM_BATCH_AFTER_RESET,
    kPostBatchAfterRun = UM_BATCH_AFTER_RUN,
    kPostBatchRunSim = UM_BATCH_RUN_SIM,
    kPostBatchResetSim = UM_BATCH_RESET_SIM,
    kPostBatchLoad = UM_BATCH_LOAD,
    kPostBatchStartAsync = UM_BATCH_START_ASYNC, // the result code in lParam
};

class BatchHost {
public:
    virtual ~BatchHost() = default;
    virtual void Post(unsigned message, intptr_t lParam) = 0;
    // One line of batch output (echoed command lines, switch states, failures).
    virtual void Echo(const std::wstring& text) = 0;
    // An error with the engine's number; detail may be empty.
    virtual void ReportError(long number, const std::wstring& detail) = 0;
    // The command of the batch line starts running.
    virtual void CommandStarted(int /*line*/) {}

    // Loading and running, each 0 or the engine's failure (the engine has reported it).
    virtual long OpenMachineFile(const std::wstring& path) = 0;
    virtual long LoadToolFile(long unit, const std::wstring& path) = 0;
    // withNames: a start program is looked up by name, so the program goes into the program
    // store too (the store's copy of a long program costs as much memory as the run's own).
    virtual long OpenNcFile(long channel, const std::wstring& path, bool withNames) = 0;
    // Opens the machine model file; 0, or the failure (reported).
    virtual long LoadVmFile(const std::wstring& path) = 0;
    // Removes the machine model.
    virtual void UnloadVm() = 0;
    virtual bool IsVmLoaded() = 0;
    // With a machine model and an active 3D view: the view shaded and the machine model
    // shown (or hidden), then the view refreshed. Nothing without either.
    virtual void ShowVm(bool on) = 0;

    // The frame's simulation option word (the engine's simulation settings) and its
    // show-element word. Update*(bits, mask) sets the bits of mask to those of bits, leaves
    // the others, and applies the word: options to the engine, show elements to the views.
    virtual uint32_t SimOptions() = 0;
    virtual void UpdateSimOptions(uint32_t bits, uint32_t mask) = 0;
    virtual uint32_t ShowElements() = 0;
    virtual void UpdateShowElements(uint32_t bits, uint32_t mask) = 0;
    // Redraws every 3D view.
    virtual void RedrawViews() = 0;
    // The tool-path display of every 3D view that shows tool paths: on sets the path flag,
    // second (-1 leaves it) the second flag; then the views are redrawn.
    virtual void SetShowToolPath(int on, int second) = 0;
    // Sends a menu command to the frame (as WM_COMMAND with the id).
    virtual void SendFrameCommand(unsigned id) = 0;
    // Sends a message to the frame (SendMessage, wParam 0).
    virtual void SendFrameMessage(unsigned message, intptr_t lParam) = 0;
    // Starts the batch's wait: a countdown of the seconds in the status bar that posts
    // kPostBatchNext when it ends. A countdown already running is not restarted.
    virtual void StartWaitCountdown(long seconds) = 0;
    // The analyses that run as background jobs. Each starts unless another job runs (then
    // nothing is started or posted and the batch waits); when it ends, kPostBatchNext is
    // posted. The model comparison (guiDoModelComp) is released with guiTermModelComp when
    // it ends; the thickness job grows work 0 by the thickness and writes it to the work
    // file at path (guiDoThick).
    virtual bool StartModelCompJob() = 0;
    virtual bool StartThickJob(double thickness, const std::wstring& path) = 0;
    // The link to the safety monitor for the next run: mode 0 (none) to 5 and its value.
    virtual void SetSafeMonitorLink(int mode, long value) = 0;
    // The engine's edition mode bits (tile stock 16 or 32, turning 8, ...).
    virtual int32_t EngineModeFlags() = 0;
    // This instance's run number (0 or 1): it tells two running instances' temporary files
    // apart.
    virtual long RunNumber() { return 0; }
    // A length in the program's number format.
    virtual std::wstring FormatNumber(double value) { return TxFormatString(L"%.4f", value); }
    // The file a work save of the batch writes: the path, or the file an add-in that took
    // the save over names.
    virtual std::wstring WorkSaveTarget(const std::wstring& path, long) { return path; }
};

// Frame command ids and messages the batch commands send.
enum BatchFrameId : unsigned {
    kFrameSolidDisplay = 32882,      // solid display
    kFrameWireDisplay = 32883,       // wire display
    kFrameColourTool = 11043,   // the tool to colour, its number in lParam
};

} // namespace TXBATCH
