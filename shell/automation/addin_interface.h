// The functions an add-in library exports (C linkage), as the add-in manager looks them
// up: texts are zero-terminated UTF-16, positions three doubles.
#pragma once
#include <cstdint>

extern "C" {

struct TxAddInPos {
    double x, y, z;
};

using TxAddInGetType = int32_t (*)();
using TxAddInGetDescription = int32_t (*)(int32_t kind, char16_t* buffer, int32_t size);
using TxAddInSetVersion = void (*)(int32_t version);
using TxAddInSetWatch = void (*)(const char16_t* editionText);
using TxAddInEnableWatch = int32_t (*)(int32_t editionWord);
using TxAddInShowAdvanced = void (*)(int32_t kind);
using TxAddInGetCompilerVersion = int32_t (*)();
using TxAddInLoadFile = int32_t (*)(int32_t kind, const char16_t* path);
using TxAddInGetFilePath = const char16_t* (*)();
using TxAddInLoadNextFile = int32_t (*)();
using TxAddInSaveFile = int32_t (*)(int32_t kind, const char16_t* path);
using TxAddInSaveCommand = int32_t (*)();
using TxAddInDoneCommand = void (*)(int32_t code);
using TxAddInSetPos = void (*)(int32_t request, int32_t index, TxAddInPos position);
using TxAddInGetPos = TxAddInPos (*)(int32_t code, int32_t index);

} // extern "C"
