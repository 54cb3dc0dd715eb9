// The main frame's message map: one table of every message, command and command state the
// frame takes.
#include "app/main_frame.h"
#include "app/key_mouse_bind.h"
#include "foundation/user_messages.h"
#include "ncpanes/nc_stat_manager.h"

namespace {

using F = CMainFrame;

constexpr TxMsgMapEntry kMainFrameMap[] = {
    msgmap::OnWmCreate<&F::OnCreate>(),
    msgmap::OnWmClose<&F::OnClose>(),
    msgmap::OnWmTimer<&F::OnTimer>(),

    // engine
    msgmap::OnMessage<&F::OnEngineRunEnd>(WM_ENGINE_RUN_END),
    msgmap::OnMessage<&F::OnEngineStatus>(WM_ENGINE_STATUS),
    msgmap::OnMessage<&F::OnEngineProgress>(WM_ENGINE_PROGRESS),

    // background jobs
    msgmap::OnMessage<&F::OnThreadFinished>(UM_THREAD_FINISHED),
    msgmap::OnMessage<&F::OnThreadBusy>(UM_THREAD_BUSY),
    msgmap::OnMessage<&F::OnThreadProgress>(UM_THREAD_PROGRESS),
    msgmap::OnMessage<&F::OnSimStepDone>(UM_SIM_STEP_DONE),
    msgmap::OnMessage<&F::OnRedrawForRun>(UM_REDRAW_FOR_RUN),
    msgmap::OnMessage<&F::OnViewPicked>(UM_VIEW_PICKED),
    msgmap::OnMessage<&F::OnCloseView>(UM_CLOSE_VIEW),
    msgmap::OnMessage<&F::OnMacroHideSingle>(UM_MACRO_HIDE_SINGLE),
    msgmap::OnMessage<&F::OnCheckWatchedFiles>(UM_CHECK_WATCHED_FILES),
    msgmap::OnMessage<&F::OnOfferMachineEdit>(UM_OFFER_MACHINE_EDIT),

    // batch mode
    msgmap::OnMessage<&F::OnBatchStart>(UM_BATCH_START),
    msgmap::OnMessage<&F::OnBatchNext>(UM_BATCH_NEXT),
    msgmap::OnMessage<&F::OnBatchAfterReset>(UM_BATCH_AFTER_RESET),
    msgmap::OnMessage<&F::OnBatchAfterRun>(UM_BATCH_AFTER_RUN),
    msgmap::OnMessage<&F::OnBatchRunSim>(UM_BATCH_RUN_SIM),
    msgmap::OnMessage<&F::OnBatchResetSim>(UM_BATCH_RESET_SIM),
    msgmap::OnMessage<&F::OnBatchLoad>(UM_BATCH_LOAD),
    msgmap::OnMessage<&F::OnBatchStartAsync>(UM_BATCH_START_ASYNC),
    msgmap::OnMessage<&F::OnTestIgnored>(UM_TEST_IGNORED),

    // run control
    msgmap::OnCommand<&F::OnRunOneBlock>(ID_RUN_ONE_BLOCK),
    msgmap::OnCommand<&F::OnRunContinuous>(ID_RUN_CONTINUOUS),
    msgmap::OnCommand<&F::OnRunStop>(ID_RUN_STOP),
    msgmap::OnCommand<&F::OnRunReset>(ID_RUN_RESET),
    msgmap::OnUpdate<&F::OnUpdateRunOneBlock>(ID_RUN_ONE_BLOCK),
    msgmap::OnUpdate<&F::OnUpdateRunContinuous>(ID_RUN_CONTINUOUS),
    msgmap::OnUpdate<&F::OnUpdateRunStop>(ID_RUN_STOP),
    msgmap::OnUpdate<&F::OnUpdateRunReset>(ID_RUN_RESET),

    // simulation options
    msgmap::OnCommandRange<&F::OnSimOption>(ID_SIM_CUTTING, ID_SIM_OPTION_40),
    msgmap::OnUpdateRange<&F::OnUpdateSimOption>(ID_SIM_CUTTING, ID_SIM_OPTION_40),
    msgmap::OnCommandRange<&F::OnSimOptionSwitch>(ID_SIM_OPTION_800000, ID_SIM_OPTION_800000),
    msgmap::OnUpdateRange<&F::OnUpdateSimOptionSwitch>(ID_SIM_OPTION_800000, ID_SIM_OPTION_800000),
    msgmap::OnCommandRange<&F::OnSimOptionSwitch>(ID_SIM_OPTION_2000000, ID_SIM_OPTION_2000000),
    msgmap::OnUpdateRange<&F::OnUpdateSimOptionSwitch>(ID_SIM_OPTION_2000000, ID_SIM_OPTION_2000000),
    msgmap::OnCommandRange<&F::OnSimOptionSwitch>(ID_SIM_OPTION_10000, ID_SIM_OPTION_10000),
    msgmap::OnUpdateRange<&F::OnUpdateSimOptionSwitch>(ID_SIM_OPTION_10000, ID_SIM_OPTION_10000),
    msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_CHOICE_10, ID_SHOW_CHOICE_10),
    msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_CHOICE_10, ID_SHOW_CHOICE_10),
    msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_CHOICE_40, ID_SHOW_CHOICE_40),
    msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_CHOICE_40, ID_SHOW_CHOICE_40),
    msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_ELEMENT_1, ID_SHOW_ELEMENT_1),
    msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_ELEMENT_1, ID_SHOW_ELEMENT_1),
    msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_ELEMENT_2, ID_SHOW_ELEMENT_2),
    msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_ELEMENT_2, ID_SHOW_ELEMENT_2),
    msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_ELEMENT_4, ID_SHOW_ELEMENT_4),
    msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_ELEMENT_4, ID_SHOW_ELEMENT_4),
    msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_ELEMENT_8, ID_SHOW_ELEMENT_8),
    msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_ELEMENT_8, ID_SHOW_ELEMENT_8),
    msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_ELEMENT_100, ID_SHOW_ELEMENT_100),
    msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_ELEMENT_100, ID_SHOW_ELEMENT_100),
    msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_ELEMENT_200, ID_SHOW_ELEMENT_200),
    msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_ELEMENT_200, ID_SHOW_ELEMENT_200),
    msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_ELEMENT_400, ID_SHOW_ELEMENT_400),
    msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_ELEMENT_400, ID_SHOW_ELEMENT_400),
    msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_ELEMENT_8000, ID_SHOW_ELEMENT_8000),
    msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_ELEMENT_8000, ID_SHOW_ELEMENT_8000),
    msgmap::OnCommandRange<&F::OnShowElement>(ID_SHOW_ELEMENT_10000, ID_SHOW_ELEMENT_10000),
    msgmap::OnUpdateRange<&F::OnUpdateShowElement>(ID_SHOW_ELEMENT_10000, ID_SHOW_ELEMENT_10000),
    msgmap::OnCommandRange<&F::OnBreakPointMode>(ID_BREAK_POINT_FIRST, ID_BREAK_POINT_LAST),
    msgmap::OnUpdateRange<&F::OnUpdateBreakPointMode>(ID_BREAK_POINT_FIRST, ID_BREAK_POINT_LAST),
    msgmap::OnCommand<&F::OnOptionalStop>(ID_OPTIONAL_STOP),
    msgmap::OnUpdate<&F::OnUpdateOptionalStop>(ID_OPTIONAL_STOP),
    msgmap::OnCommandRange<&F::OnOptionalSkip>(ID_OPTIONAL_SKIP_FIRST, ID_OPTIONAL_SKIP_LAST),
    msgmap::OnUpdateRange<&F::OnUpdateOptionalSkip>(ID_OPTIONAL_SKIP_FIRST, ID_OPTIONAL_SKIP_LAST),
    msgmap::OnCommand<&F::OnAnimSlower>(ID_ANIM_SLOWER),
    msgmap::OnCommand<&F::OnAnimSpeed>(ID_ANIM_SPEED),
    msgmap::OnCommand<&F::OnAnimFaster>(ID_ANIM_FASTER),
    msgmap::OnCommandRange<&F::OnRotateStep>(ID_ROTATE_STEP_FIRST, ID_ROTATE_STEP_LAST),
    msgmap::OnUpdateRange<&F::OnUpdateRotateStep>(ID_ROTATE_STEP_FIRST, ID_ROTATE_STEP_LAST),

    // files
    msgmap::OnCommand<&F::OnFileOpenProject>(ID_FILE_OPEN_PROJECT),
    msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_FILE_OPEN_PROJECT),
    msgmap::OnCommand<&F::OnFileSaveProjectAs>(ID_FILE_SAVE_PROJECT_AS),
    msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_FILE_SAVE_PROJECT_AS),
    msgmap::OnCommand<&F::OnFileOpenMachine>(ID_FILE_OPEN_MACHINE),
    msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_FILE_OPEN_MACHINE),
    msgmap::OnCommand<&F::OnFileOpenNc>(ID_FILE_OPEN_NC),

    // NC program panes
    msgmap::OnCommandRange<&F::OnShowNcPane>(ID_NC_PANE_FIRST, ID_NC_PANE_LAST),
    msgmap::OnCommand<&F::OnShowProgramNumbers>(ID_SHOW_PROGRAM_NUMBERS),
    msgmap::OnMessage<&F::OnNcShowSourceLine>(WM_NC_SHOW_SOURCE_LINE),
    msgmap::OnMessage<&F::OnNcExecLineToCaret>(WM_NC_EXEC_LINE_TO_CARET),
    msgmap::OnMessage<&F::OnNcFindDialogGone>(WM_NC_FIND_DIALOG_GONE),
    msgmap::OnMessage<&F::OnNcFind>(WM_NC_FIND),
    msgmap::OnMessage<&F::OnNcMarkFound>(WM_NC_MARK_FOUND),
    msgmap::OnCommand<&F::OnFileCloseNc>(ID_FILE_CLOSE_NC),
    msgmap::OnUpdate<&F::OnUpdateEnableWhenIdle>(ID_FILE_CLOSE_NC),
    msgmap::OnCommand<&F::OnFileSaveNc>(ID_FILE_SAVE_NC),
    msgmap::OnUpdate<&F::OnUpdateEnableWhenIdle>(ID_FILE_SAVE_NC),
    msgmap::OnCommand<&F::OnFileOpenMachineModel>(ID_FILE_OPEN_MACHINE_MODEL),
    msgmap::OnUpdate<&F::OnUpdateFileOpenMachineModel>(ID_FILE_OPEN_MACHINE_MODEL),
    msgmap::OnCommand<&F::OnFileSaveMachineModel>(ID_FILE_SAVE_MACHINE_MODEL),
    msgmap::OnUpdate<&F::OnUpdateFileOpenMachineModel>(ID_FILE_SAVE_MACHINE_MODEL),
    msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_FILE_OPEN_NC),
    msgmap::OnCommand<&F::OnFileOpenStock>(ID_FILE_OPEN_STOCK),
    msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_FILE_OPEN_STOCK),
    msgmap::OnCommand<&F::OnFileSaveStock>(ID_FILE_SAVE_STOCK),
    msgmap::OnUpdate<&F::OnUpdateFileSaveStock>(ID_FILE_SAVE_STOCK),
    msgmap::OnCommandRange<&F::OnFileSaveStockAs>(ID_FILE_SAVE_STOCK_STL, ID_FILE_SAVE_STOCK_STL),
    msgmap::OnUpdate<&F::OnUpdateFileSaveStock>(ID_FILE_SAVE_STOCK_STL),
    msgmap::OnCommandRange<&F::OnFileSaveStockAs>(ID_FILE_SAVE_STOCK_DXF, ID_FILE_SAVE_STOCK_DXF),
    msgmap::OnUpdate<&F::OnUpdateFileSaveStock>(ID_FILE_SAVE_STOCK_DXF),
    msgmap::OnCommand<&F::OnWorkBuild>(ID_WORK_BUILD),
    msgmap::OnUpdate<&F::OnUpdateFileSaveStock>(ID_WORK_BUILD),
    msgmap::OnCommand<&F::OnWorkFromIges>(ID_WORK_FROM_IGES),
    msgmap::OnUpdate<&F::OnUpdateWorkFromIges>(ID_WORK_FROM_IGES),
    msgmap::OnCommand<&F::OnWorkSetUp>(ID_WORK_SETUP),
    msgmap::OnUpdate<&F::OnUpdateFileSaveStock>(ID_WORK_SETUP),
    msgmap::OnCommand<&F::OnDxfDisplay>(ID_DXF_DISPLAY),
    msgmap::OnUpdate<&F::OnUpdateEnableWhenIdle>(ID_DXF_DISPLAY),
    msgmap::OnCommand<&F::OnModelComparison>(ID_MODEL_COMPARISON),
    msgmap::OnUpdate<&F::OnUpdateModelComparison>(ID_MODEL_COMPARISON),
    msgmap::OnCommand<&F::OnReports>(ID_REPORTS),
    msgmap::OnUpdate<&F::OnUpdateEnableWhenIdle>(ID_REPORTS),
    msgmap::OnCommand<&F::OnStlView>(ID_STL_VIEW),
    msgmap::OnUpdate<&F::OnUpdateEnableWhenIdle>(ID_STL_VIEW),
    msgmap::OnCommand<&F::OnSimSettings>(ID_SIM_SETTINGS),
    msgmap::OnUpdate<&F::OnUpdateEnableWhenIdle>(ID_SIM_SETTINGS),
    msgmap::OnCommand<&F::OnWorkRecorder>(ID_WORK_RECORDER),
    msgmap::OnUpdate<&F::OnUpdateWorkRecorder>(ID_WORK_RECORDER),
    msgmap::OnCommand<&F::OnFileOpenTools>(ID_FILE_OPEN_TOOLS),
    msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_FILE_OPEN_TOOLS),
    msgmap::OnCommand<&F::OnFileSaveTools>(ID_FILE_SAVE_TOOLS),
    msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_FILE_SAVE_TOOLS),
    msgmap::OnCommand<&F::OnFileOpenIndexHeads>(ID_FILE_OPEN_INDEX_HEADS),
    msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_FILE_OPEN_INDEX_HEADS),
    msgmap::OnCommand<&F::OnFileSaveIndexHeads>(ID_FILE_SAVE_INDEX_HEADS),
    msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_FILE_SAVE_INDEX_HEADS),
    msgmap::OnCommand<&F::OnAppExit>(ID_APP_EXIT),
    msgmap::OnCommand<&F::OnFileNewView>(ID_FILE_NEW),
    msgmap::OnUpdate<&F::OnUpdateFileNewView>(ID_FILE_NEW),
    msgmap::OnCommand<&F::OnWindowManager>(ID_WINDOW_MANAGER),
    msgmap::OnUpdate<&F::OnUpdateWindowManager>(ID_WINDOW_MANAGER),
    msgmap::OnCommandRange<&F::OnArrangeViews>(ID_VIEW_LAYOUT_FIRST, ID_VIEW_LAYOUT_LAST),
    msgmap::OnCommand<&F::OnPickPoint>(ID_PICK_POINT),
    msgmap::OnUpdate<&F::OnUpdatePickPoint>(ID_PICK_POINT),
    msgmap::OnCommandRange<&F::OnPickListMode>(ID_PICK_ONE, ID_PICK_TWO),
    msgmap::OnUpdate<&F::OnUpdatePickListMode>(ID_PICK_ONE),
    msgmap::OnUpdate<&F::OnUpdatePickListMode>(ID_PICK_TWO),
    msgmap::OnCommandRange<&F::OnPickListMode>(ID_PICK_SEVERAL, ID_PICK_SEVERAL),
    msgmap::OnUpdate<&F::OnUpdatePickListMode>(ID_PICK_SEVERAL),
    msgmap::OnCommand<&F::OnTakePicks>(ID_PICK_TAKE),
    msgmap::OnUpdate<&F::OnUpdateTakePicks>(ID_PICK_TAKE),
    msgmap::OnCommand<&F::OnSetStandardPoint>(ID_PICK_STANDARD_POINT),
    msgmap::OnUpdate<&F::OnUpdatePickReference>(ID_PICK_STANDARD_POINT),
    msgmap::OnCommand<&F::OnRelativeCoord>(ID_PICK_RELATIVE_COORD),
    msgmap::OnUpdate<&F::OnUpdatePickReference>(ID_PICK_RELATIVE_COORD),
    msgmap::OnCommandRange<&F::OnShadeViews>(ID_VIEWS_SHADE_ON, ID_VIEWS_SHADE_OFF),
    msgmap::OnUpdateRange<&F::OnUpdateShadeViews>(ID_VIEWS_SHADE_ON, ID_VIEWS_SHADE_OFF),
};

} // namespace

const TxMessageMap* CMainFrame::GetThisMessageMap()
{
    static constexpr TxMessageMap map{&CMDIFrameWndEx::GetThisMessageMap, kMainFrameMap};
    return &map;
}

const TxMessageMap* CMainFrame::GetMessageMap() const { return GetThisMessageMap(); }
