// The program's own window messages: what the engine, the worker threads, the batch runner
// and the test controller post to the main frame, and what the frame posts to itself.
#pragma once
#include "thread_messages.h"
#include "win_types.h"

// From the engine, to the window it was given with guiSetFrameHwnd.
constexpr UINT WM_ENGINE_RUN_END = 1524;        // a run ended or messages were added
constexpr UINT WM_ENGINE_STATUS = 1525;         // the NC status items changed
constexpr UINT WM_ENGINE_PROGRESS = 1527;       // progress in percent in wParam
constexpr UINT WM_ENGINE_MACRO_VARS = 1528;     // macro variables changed
constexpr UINT WM_ENGINE_REFRESH = 1532;        // refresh the panes of loaded data
constexpr UINT WM_ENGINE_RECORDER_SETUP = 1533; // work-recorder settings changed

// Panes and views to the frame.
// Mount a tool on the machine by hand: wParam the channel, lParam the tool (above 0).
constexpr UINT UM_MANUAL_TOOL = 11043;
// Mount an attachment by hand: wParam the channel, lParam the attachment (0 or more).
constexpr UINT UM_MANUAL_ATTACHMENT = 11044;
constexpr UINT UM_SHOW_SOURCE_LINE = 11054;
// After a machine definition was loaded: offer its error line in the text editor.
constexpr UINT UM_OFFER_MACHINE_EDIT = 11074;
constexpr UINT UM_REDRAW_FOR_RUN = 11104;
constexpr UINT UM_CHECK_WATCHED_FILES = 11105;
constexpr UINT UM_MACRO_HIDE_SINGLE = 11108;
constexpr UINT UM_CLOSE_VIEW = 11109; // a view's window was closed; wParam its view number

// The batch protocol.
constexpr UINT UM_BATCH_START = 15024;
constexpr UINT UM_BATCH_NEXT = 15025;
constexpr UINT UM_BATCH_AFTER_RESET = 15026;
constexpr UINT UM_BATCH_AFTER_RUN = 15027;
constexpr UINT UM_BATCH_RUN_SIM = 15028;
constexpr UINT UM_BATCH_RESET_SIM = 15029;
constexpr UINT UM_BATCH_LOAD = 15030;
constexpr UINT UM_BATCH_START_ASYNC = 15031;
constexpr UINT UM_TOOLDATA_MODE = 15124;
// The regression runner's messages; the test controller posts them too.
constexpr UINT UM_TEST_LOAD = 15224;
constexpr UINT UM_TEST_ITEM = 15225;
constexpr UINT UM_TEST_RUN = 15226;
constexpr UINT UM_TEST_IGNORED = 15227;

// A simulation job's step is done: the tool-path pane refreshes.
constexpr UINT UM_SIM_STEP_DONE = 15325;

// The model comparison's area was drawn as a rubber band in view wParam.
constexpr UINT UM_MODELCOMP_AREA = 11144;

// Background jobs and their owner windows.
constexpr UINT UM_THREAD_RESULT = 17034;
