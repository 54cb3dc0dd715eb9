// The application's two state words: the busy word UiBusyFlags (what runs and jobs hold)
// and the view-state word UiViewFlags. Only the main frame changes them.
#pragma once
#include "win_types.h"

// Busy-word bits the jobs and the batch hold.
constexpr DWORD kBusyOneBlock = 0x1;
constexpr DWORD kBusyClosing = 0x8;
constexpr DWORD kBusyBatchReload = 0x400;
constexpr DWORD kBusyCountdown = 0x800;
constexpr DWORD kBusyTestLoad = 0x2000; // with kBusyReset: a test item's project load
constexpr DWORD kBusyStartupLoad = 0x10000;
constexpr DWORD kBusyContinuousRun = 0x20000;
constexpr DWORD kBusyReset = 0x40000;
constexpr DWORD kBusyBatchStep = 0x1000000;
constexpr DWORD kBusyOtherJob = 0x80000000;
// The safe monitor's replay job, and its link while it is on.
constexpr DWORD kBusySafeMonitorReplay = 0x80000100;
constexpr DWORD kBusySafeMonitorLink = 0x2000000;
// Masks tested as a whole.
constexpr DWORD kBusyHighBits = 0xFFFF0000; // bits 16 to 31: runs and jobs
constexpr DWORD kBusyGuiLocked = 0xFFFF0001;
constexpr DWORD kBusySimulationRun = 0x20001;
constexpr DWORD kBusyStoppable = 0x1FF0001;
// A run (one block, continuous) or a batch step, after which a dialog may offer to cancel.
constexpr DWORD kBusyAfterRun = 0x1020001;

// View-word bit: the GUI stays locked (for example while a dialog shows a result).
constexpr DWORD kViewLocked = 0x80000000;
// View-word bits that lock the views' operations: a machine-model dialog (replay, moving
// axes) locks the views that do not show the model, the project load every view.
constexpr DWORD kViewLocksUnlockedViews = 0x400000;
constexpr DWORD kViewLocksAllViews = 0x2000000;
