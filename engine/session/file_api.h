// The engine side of the file exports: the few paths and switches they keep, and the two
// file-opening helpers the engine's writers share.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/engine_status.h"
#include "tx_file.h"

// Message numbers of the file exports.
constexpr long kMsgOpenMchFailed = -1994;

// Open kinds of engOpenFile and TxOpenFileByFlags.
constexpr int32_t kOpenWrite = 0x01;
constexpr int32_t kOpenReadWrite = 0x02;
constexpr int32_t kOpenAppend = 0x08;
constexpr int32_t kOpenText = 0x4000;

struct FileApiState {
    std::wstring safeMonPath;
    int16_t saveCopyFlag = 0;
    bool noOverwriteOpenedNc = false; // simulation setting of the project
};

FileApiState& fileApi();

long engOpenFile(CTxFile& file, const wchar_t* path, int32_t openKind);
long TxOpenFileByFlags(std::FILE** out, const wchar_t* path, int32_t openKind);
