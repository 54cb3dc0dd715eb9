// Exported functions of txengine for the GUI: start-up and tear-down, the run driver,
// run options and engine switches, NC status refresh and the settings exchange.
#pragma once
#include <atomic>
#include <cstdint>
#include <set>

#include "gui_types.h"
#include "plat_window.h"

// Start-up and tear-down, in the order the host calls them.
GUI_API int guiInitParamFields(tagGUIPackParams params);
GUI_API void guiSetAppDataPath(const wchar_t* path);
GUI_API int guiInitDll(long flags);
GUI_API void guiSetRunNo(long runNo);
GUI_API void guiSetFrameHwnd(HWND frame);
GUI_API void guiTermDll();
GUI_API void guiSetLsStackSize(long n);
GUI_API long guiGetMajorVersion();
GUI_API wchar_t guiGetParamFieldU(long number);
GUI_API long guiGetParamFieldC(long number, wchar_t* buffer);
GUI_API void guiSetParamFieldsAfterLoadPrj();

// Run driver.
GUI_API void blockexec();
GUI_API void contexec();
GUI_API void treset_sw(long flag);

// Cut volume of the run. Switching on makes every T tool of the current channel take part
// (-1 when the channel has no tools); the volume counts the cutting moves of those tools
// since the last reset, once their subtractions have run.
GUI_API long guiBatchSetCutVolume(int16_t on);
GUI_API double guiGetRunCutVolume();

// NC status display.
GUI_API void guiUpdateNcStat();
GUI_API void guiUpdateStat(int32_t ignored);

// Run options and engine switches.
GUI_API void guiSetOpStop(int16_t on);
GUI_API int16_t guiGetOpStop();
GUI_API long guiGetChCount();
GUI_API void guiSetM00NoStop(int16_t on);
GUI_API int16_t guiGetM00NoStop();
GUI_API void guiSetOpSkip(long level, int16_t value);
GUI_API int16_t guiGetOpSkip(long level);
GUI_API void guiSetOpSkipPrj(long packed);
GUI_API long guiGetOpSkipPrj();
GUI_API void guiSetGuiStop(int16_t value);
// The cycle stop request, which the GUI may set while a run goes on.
GUI_API std::atomic<int16_t>* guiGetGuiStop();
GUI_API void guiSetGuiStopFlag(int16_t value);
GUI_API int16_t guiGetGuiStopFlag();
// 1 when the last run was stopped by a stop of the program (M00, or M01 with the optional
// stop on) rather than by the user.
GUI_API int16_t guiGetProgramStopped();
GUI_API void guiSetMacroHideSingle();
GUI_API long guiGetMacroHideSingle();
GUI_API long guiSetStdBreakPoint(int16_t selection);
GUI_API long guiGetStdBreakPoint(int16_t* selection);
GUI_API void guiSetStdBreakPointPrj(long mode);
GUI_API void guiGetStdBreakPointPrj(long* mode, int16_t* breakPointSwitch, int16_t* errorsOnly);
GUI_API long guiSetAnimSlider(long value);
GUI_API void guiSetTimeSetting(const int32_t* unit);
GUI_API void guiGetTimeSetting(int32_t* unit);
GUI_API void guiSetTimeSetting(const txTimeDispSettingParam& setting);
GUI_API void guiGetTimeSetting(txTimeDispSettingParam& setting);
// The tool library's lathe machine mode (a machining centre that also turns): while it is on
// the tool file's inserts carry their initial orientation.
GUI_API void guiSetMcLatheOnOff(uint8_t on);
GUI_API uint8_t guiGetMcLatheOnOff();
GUI_API void guiSetPlotOutSetting(const tagGUIPackParams* params);
GUI_API void guiGetPlotOutSetting(tagGUIPackParams* params);
GUI_API void guiClearRunNCData();
GUI_API void guiSetRunNCData(long channel, long line);
GUI_API void guiGetRunNCData(long channel, std::set<int32_t>* lines);
GUI_API void guiSetDebugSetting(const tagGUIPackParams* params);
GUI_API void guiGetDebugSetting(tagGUIPackParams* params);
GUI_API void guiSetTempEnvSetting(const tagGUIPackParams* params);
GUI_API void guiGetTempEnvSetting(tagGUIPackParams* params);
GUI_API void guiSetOCCSTEPParam(double deflection, double angle, const wchar_t* text);
GUI_API void guiGetOCCSTEPParam(double* deflection, double* angle, wchar_t* text);
// The linear deflection the CAD converter suggests for the STEP file at the path; the
// deflection keeps the caller's value when the file cannot be read.
GUI_API void guiGetOCCDeflection(const wchar_t* path, double& deflection);

// Settings exchange for projects.
// Bits of the simulation settings (exchange type 1, ints[0] the value, ints[1] the mask of
// the bits given) that the engine reads itself.
constexpr uint32_t kSimDisplay = 0x1;
constexpr uint32_t kSimCutting = 0x2;
constexpr uint32_t kSimCutterCheck = 0x8; // every cut of a checked move is reported
constexpr uint32_t kSimStockCollisionCheck = 0x40; // the stock engines check the tool against the stock
constexpr uint32_t kSimHoleCheck = 0x100;
constexpr uint32_t kSimM00NoStop = 0x10000;
constexpr uint32_t kSimPositionExtremes = 0x20000;
constexpr uint32_t kSimStopAtRewindStop = 0x40000;
constexpr uint32_t kSimMachineCollision = 0x800000;
constexpr uint32_t kSimJigCollision = 0x2000000; // works and jigs take part in the machine model's checks
// The stock resolution of works built from shapes, double 2 (at least kMinStockResolution):
// the chord tolerance of the revolved stocks' division while the bit is set.
constexpr uint32_t kSimStockResolution = 0x20000000;
constexpr double kMinStockResolution = 0.01;
// Two G-codes of one modal group in a block are reported (-2040).
constexpr uint32_t kSimDuplicateCodeCheck = 0x40000000;
// Bits of the draw options (exchange type 5, ints[0] the value, ints[1] the mask of the bits
// given): the window's show-element word.
constexpr uint32_t kDrawShowWorks = 0x1;
constexpr uint32_t kDrawShowTool = 0x2;
constexpr uint32_t kDrawShowHolder = 0x4;
constexpr uint32_t kDrawShowAttachments = 0x8;
constexpr uint32_t kDrawToolShaded = 0x10;
constexpr uint32_t kDrawToolWireFrame = 0x20;
constexpr uint32_t kDrawToolTransparent = 0x40;
constexpr uint32_t kToolShowBits = 0x7E; // the six above: the tool display shifted by one
constexpr uint32_t kDrawToolPath = 0x80;
constexpr uint32_t kDrawRapidMoves = 0x100;
constexpr uint32_t kDrawCuttingPoints = 0x200;
constexpr uint32_t kArcSegmentationMedium = 0x400;
constexpr uint32_t kArcSegmentationBits = 0xC00; // both bits: fine
constexpr uint32_t kDrawHiddenOption = 0x1000;   // kept for the project only
constexpr uint32_t kDrawWorkCoordinates = 0x2000;
constexpr uint32_t kDrawStockSections = 0x8000;
constexpr uint32_t kDrawShowJigs = 0x10000;
GUI_API int guiGetSimSetting(long type, tagGUIPackParams* params);
GUI_API int guiSetSimSetting(long type, tagGUIPackParams* params, bool applyWithoutMachineModel);
GUI_API void guiSetPrjMasterMsf(const wchar_t* path);
// The tool display: bits 1 tool, 2 holder, 4 attachments, 8 shaded, 16 wire frame, 32
// transparent, the same six bits settings type 5 carries shifted by one. A set keeps the low
// six bits and shows the machine model's tools as it says.
GUI_API long guiGetToolShow();
GUI_API void guiSetToolShow(long show);
// The file a project load opens for a path kind (machine definition 2, tool file 3 of a
// channel, NC program 5, master machine model 7, report files 18, libraries 19 to 21):
// 1 when dest holds it as registered (possibly empty), 0 when a relative path was placed
// under the project folder, -1 when dest is missing or the kind has no file to open.
GUI_API long guiGetPrjLoadFile(long kind, long index, wchar_t* dest /* 260 */, const wchar_t* projectFolder);
// Around a project load: the job state back to its defaults before the project's settings
// arrive; afterwards the settings reconciled, the project's log files started beside it and
// its folder remembered. Before a save, the works' records brought up to date. All give 0.
GUI_API long guiInitLoadPrj();
GUI_API long guiTermLoadPrj(const wchar_t* projectPath);
GUI_API long guiInitSavePrj();

// Run-control flags: auto demo, rewind at program end, optional start and suspend, and
// the verify status the GUI reads when a run stopped or ended.
GUI_API wchar_t GetAutoDemoFlag();
GUI_API void SetAutoDemoFlag(wchar_t flag);
GUI_API wchar_t GetRewindFlag();
GUI_API void SetRewindFlag(wchar_t flag);
GUI_API wchar_t GetOptStartFlag();
GUI_API void SetOptStartFlag(wchar_t flag);
GUI_API wchar_t GetOptSuspendFlag();
GUI_API void SetOptSuspendFlag(wchar_t flag);
GUI_API long GetOptVerifyStatus();
GUI_API void SetOptVerifyStatus(long status);
