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
    kCmdCut = 11,
    kCmdLoadBoxMaterial = 15,
    kCmdLoadBoxMaterialEx = 16,
    kCmdLoadMachine = 19,
    kCmdLoadToolset = 26,
    kCmdOpSkip = 32,
    kCmdOpStop = 33,
    kCmdEcho = 77,
};

// The command index of the word, or -1 when it is no command name.
int BatchFindCommand(const std::wstring& word);
// The long name of a command (messages always use it); empty outside the table.
const wchar_t* BatchLongName(int index);

} // namespace TXBATCH
