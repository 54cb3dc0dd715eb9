// Exported calls of the safe monitor: a run on a grid stock is watched, and at every block
// that raised an error (or at the start of each window of blocks) the stock after the block
// and the stock at the checkpoint before it are saved with a record. The records are kept
// beside the project in a ".safemon" file; a record is restored by loading its checkpoint
// stock and replaying the program up to the recorded block.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gui_types.h"

constexpr size_t kSafeMonTextChars = 512;
constexpr size_t kSafeMonNameChars = 260;

// One record; the shell reads the list in place between its calls into the safe monitor.
struct safemoninfo {
    int32_t fileno;        // number of the record's A/B pair, 0 for a record without files
    int32_t ibn;           // run-wide number of the recorded block, -1 when not known
    int32_t errorno;       // message number of the event, 0 without one
    int32_t ch;            // channel
    int32_t listIndex;     // position among the error records, -1 for others
    int32_t groupParity;   // 0 or 1, alternating from one NC name to the next
    int32_t marked;        // deletion mark set by the shell
    int32_t loadRequested; // set by the shell while it loads the record's files
    wchar_t error[kSafeMonTextChars];
    wchar_t block[kSafeMonTextChars];
    wchar_t nc[kSafeMonNameChars];
    std::vector<std::wstring> filenames; // the NC copies of the run
    safemoninfo* next;
};

constexpr long kSafeMonDefaultBlocks = 1000;

// Recording modes of Link and Record.
constexpr long kSafeMonEveryError = 1;
constexpr long kSafeMonWindowByIbn = 2;
constexpr long kSafeMonWindowByBlocks = 3;
constexpr long kSafeMonFirstErrors = 4;

// 0 linked, 1 refused (no grid stock, not initialised, mode 0 or less).
GUI_API long guiSafeMon_Link(long mode, unsigned long blocks);
// 0 recording started, 1 not started.
GUI_API long guiSafeMon_Record(long mode, unsigned long blocks);
GUI_API void guiSafeMon_UnLink();
GUI_API unsigned long guiSafeMon_GetBlocks();
GUI_API void guiSafeMon_SetBlocks(long blocks);
// The bytes one snapshot needs; free := the free bytes of the engine's data folder, storeSize
// := the checkpoint's size. 0 with both untouched when the space cannot be queried.
GUI_API long guiSafeMon_GetSizeInfo(uint64_t& freeBytes, uint64_t& storeSize);
// kind 0 forgets every record, 1 removes the marked ones, 2 those of the NC name.
GUI_API void guiSafeMon_FreeInfo(long kind, const wchar_t* name);
GUI_API safemoninfo* guiSafeMon_GetInfo();
GUI_API long* guiSafeMon_GetListCount();
// 0 when the record's checkpoint stock is loaded and its NC copies prepared, 1 otherwise.
GUI_API long guiSafeMon_LoadFiles(safemoninfo* record);
GUI_API void guiSafeMon_GetNCforReplay(std::vector<std::wstring>& out);
GUI_API void guiSafeMon_Replay();
GUI_API void guiSafeMon_RestoreNc(long ignored, std::vector<std::wstring>& out);
GUI_API void guiSafeMon_RestoreWrk();
