// The header of a work file (".wrk"): four 32-byte text fields — the header word, the
// writer's kind word, the version and "WORK_FILE" — in front of the body of the stock
// engine that wrote it. Grid bodies use NUL-padded fields (form A); tile and turning
// bodies one blank-padded 128-byte text whose last field carries the body digit (form B).
#pragma once

#include "core/engine_status.h"
#include <cstdint>
#include <cstdio>

constexpr int kWrkHeaderBytes = 128;
constexpr int kWrkHeaderFieldBytes = 32;
constexpr const char kWrkHeaderWord[] = "TARVEX_FILE_HEADER";
constexpr const char kWrkFileWord[] = "WORK_FILE";

// Body digits of a form-B header.
constexpr int32_t kWrkBodyTurning = 1;
constexpr int32_t kWrkBodyTile = 2;

// Major numbers of the version field.
constexpr long kWrkVersionTile = 14;
constexpr long kWrkVersionOther = 27;

// Work-file statuses of the engine.
constexpr long kWrkErrKindWord = -1701;    // unrecognised kind word

// The writer's kind word of the engine mode ("Qor", "Brenmo", ...); "" for none.
const char* wrkEngineKindWord(int32_t modeFlags);
// Version text "%ld.%ld" with the major number of the mode and 0, followed by "$".
void wrkVersionText(int32_t modeFlags, char out[kWrkHeaderFieldBytes]);

// Form A: four NUL-padded fields.
void wrkComposeGridHeader(int32_t modeFlags, char out[kWrkHeaderBytes]);
// Form B: blank-padded fields, "WORK_FILE" followed by the body digit, byte 127 NUL.
void wrkComposeStockHeader(int32_t modeFlags, int32_t bodyDigit, char out[kWrkHeaderBytes]);

// Classifies the first 128 bytes of an open file (form A). 1 accepted (positioned at byte
// 128), 0 no form-A header, -10 another body kind, -1700 too short, -1701 unknown kind
// word, -7 read error. With strict 0 only the first field is examined.
long wrkCheckFileHeader(std::FILE* file, int strict);

// The fields of a form-B header as read back: each text ends at its first NUL or blank.
struct wrkFileHeader {
    char word[kWrkHeaderFieldBytes];
    char kind[kWrkHeaderFieldBytes];
    char version[kWrkHeaderFieldBytes];
    char last[kWrkHeaderFieldBytes];
    int32_t bodyDigit; // 0 for "WORK_FILE" alone, else the digit after it; -1 for no body word
};
// Splits a 128-byte form-B header into its fields.
void wrkParseStockHeader(const char header[kWrkHeaderBytes], wrkFileHeader* out);
// Reads and checks the form-B header of a work file before its body is read: 0 when it
// carries the wanted body digit (a tile body also in its legacy form, the plain word), -5 cannot open, -1700 shorter than a header, -1705 no
// header word, -10 another body kind.
long wrkCheckStockFileHeader(const wchar_t* path, int32_t bodyDigit, wrkFileHeader* out = nullptr);
