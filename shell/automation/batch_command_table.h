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
    kCmdSaveWork = 30,
    kCmdSaveWorkEx = 31,
    kCmdOpSkip = 32,
    kCmdOpStop = 33,
    kCmdFinenessSlider = 34,
    kCmdPrecision = 35,
    kCmdUncutWork = 36,
    kCmdSaveHOpt = 55,
    kCmdEnthick = 56,
    kCmdModelComp = 57,
    kCmdModelCompEx = 58,
    kCmdPrintVolume = 59,
    kCmdPrintGravity = 60,
    kCmdPrintZ = 61,
    kCmdPrintSectionZ = 62,
    kCmdFileSectionZ = 63,
    kCmdAppendSectionZ = 64,
    kCmdIgesSectionZ = 65,
    kCmdCutSection = 66,
    kCmdCutSectionZ = 67,
    kCmdLoadVm = 68,
    kCmdSetWorkVm = 69,
    kCmdSetStlWorkVm = 70,
    kCmdShowVm = 71,
    kCmdCollisionCheckVm = 72,
    kCmdReport = 73,
    kCmdPrint = 74,
    kCmdPrintTime = 75,
    kCmdPrintPrecision = 76,
    kCmdEcho = 77,
    kCmdSafeMonitor = 78,
    kCmdWaitSec = 79,
    kCmdPrintPosition = 80,
    kCmdShowTool = 81,
    kCmdShowToolPath = 82,
    kCmdShowHolder = 83,
    kCmdShowSolid = 84,
    kCmdShowWire = 85,
    kCmdCutVolume = 86,
    kCmdHolderSize = 87,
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
