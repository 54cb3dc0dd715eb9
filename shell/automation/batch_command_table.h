// The batch language's command names: 96 commands, each with a long and a short name, in
// one table of 192 names (long name first). Lookup is exact and case-sensitive; the first
// equal name wins, so a short name shared by two commands finds the first of the pair.
#pragma once
#include <string>

namespace TXBATCH {

constexpr int kBatchCommandCount = 96;
constexpr int kBatchNameCount = 2 * kBatchCommandCount;

// Command indices the runner and the commands name.
enum BatchCommandIndex : int {
    kCmdNone = -1,
    kCmdExit = 0,
    kCmdFromPoint = 1,
    kCmdReturnPoint = 2,
    kCmdReturnPoint1 = 3,
    kCmdReturnPoint2 = 4,
    kCmdReturnPoint3 = 5,
    kCmdReturnPoint4 = 6,
    kCmdAAxisCenter = 7,
    kCmdBAxisCenter = 8,
    kCmdCAxisCenter = 9,
    kCmdCollisionCheck = 10,
    kCmdCut = 11,
    kCmdHoleCheck = 12,
    kCmdLoadBarMaterial = 13,
    kCmdLoadBarMaterialEx = 14,
    kCmdLoadBoxMaterial = 15,
    kCmdLoadBoxMaterialEx = 16,
    kCmdLoadIges = 17,
    kCmdLoadIgs = 18,
    kCmdLoadMachine = 19,
    kCmdLoadRvl = 20,
    kCmdLoadRvlEx = 21,
    kCmdLoadStl = 22,
    kCmdLoadStlEx = 23,
    kCmdLoadSwp = 24,
    kCmdLoadSwpEx = 25,
    kCmdLoadToolset = 26,
    kCmdLoadWork = 27,
    kCmdLoadWorkEx = 28,
    kCmdSetTool = 29,
    kCmdOpSkip = 32,
    kCmdOpStop = 33,
    kCmdFinenessSlider = 34,
    kCmdPrecision = 35,
    kCmdUncutWork = 36,
    kCmdOptimize = 37,
    kCmdOutFile = 38,
    kCmdOutForm = 39,
    kCmdEdgeMargin = 40,
    kCmdToolMargin = 41,
    kCmdSaveOptTolFile = 42,
    kCmdRetractMargin = 43,
    kCmdOptimizeF = 44,
    kCmdFMax = 45,
    kCmdFMin = 46,
    kCmdFPitch = 47,
    kCmdBaseDist = 48,
    kCmdUpDown = 49,
    kCmdCorner = 50,
    kCmdAirCut = 51,
    kCmdAproach = 52,
    kCmdApproach = 53,
    kCmdOverride = 54,
    kCmdLoadVm = 68,
    kCmdSetWorkVm = 69,
    kCmdSetStlWorkVm = 70,
    kCmdShowVm = 71,
    kCmdCollisionCheckVm = 72,
    kCmdEcho = 77,
    kCmdSafeMonitor = 78,
    kCmdWaitSec = 79,
    kCmdShowTool = 81,
    kCmdShowToolPath = 82,
    kCmdShowHolder = 83,
    kCmdShowSolid = 84,
    kCmdShowWire = 85,
    kCmdCutVolume = 86,
    kCmdCutComp = 88,
    kCmdLoadBarJig = 90,
    kCmdLoadBoxJig = 91,
    kCmdLoadStlJig = 92,
    kCmdCollisionCheckJig = 93,
    kCmdUnloadWorkJigAll = 94,
    kCmdPrompt = 95,
};

// The command index of the word, or -1 when it is no command name.
int BatchFindCommand(const std::wstring& word);
// The long name of a command (messages always use it); empty outside the table.
const wchar_t* BatchLongName(int index);

} // namespace TXBATCH
