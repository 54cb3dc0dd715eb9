// Scrambled data files (extension "crp"): an 80-byte scrambled header (check marker,
// plain extension, size, write date and time, separated by dots) followed by the plain
// file's bytes scrambled in 8-byte blocks. Readers ask which of the plain and scrambled
// twins to open, and decode a scrambled one into a plain file.
//
// The key and the check marker are part of the file format: every program that reads or
// writes these files uses the same values. Scrambling keeps casual eyes off shipped data;
// it is obfuscation, not protection, and the key is no secret.
#pragma once
#include "sl_types.h"

#include <cstddef>

// The format's default key (51 bytes) and check marker (16 characters).
constexpr unsigned char kSlScrambleDefaultKey[] = "txverify data files: scrambled, not encrypted. v1.0";
constexpr size_t kSlScrambleDefaultKeyLength = sizeof kSlScrambleDefaultKey - 1;
constexpr char kSlScrambleCheckMarker[] = "TXVERIFY-CRP-V01";

// Changes the key of later operations (1 to 56 bytes); null restores the default.
// 0, or -1 for a bad length.
SL_API long slSetScrambleKey(const unsigned char* key, size_t length);

// Results: 0 success, -1 general failure, -5 a file cannot be opened for reading in the
// format tests, -7 an input or output cannot be opened by the encoder or decoder.
SL_API long slEncodeFile(const wchar_t* path);
// Writes the plain file: to `output` when useOutput is non-zero, else beside the
// scrambled file with its recorded extension.
SL_API long slDecodeFile(const wchar_t* path, const wchar_t* output, unsigned short useOutput);
// 0 scrambled, 1 not scrambled, -5 cannot be opened, -1 cipher set-up failed.
SL_API long slCheckCryptFormat(const wchar_t* path);
// The plain file's write date (yyyymmdd) and time (hhmmss) recorded in a scrambled file.
SL_API long slGetSrcFileWriteTime(const wchar_t* path, long* date, long* time);
// A file's own last write date and time in local time, in the same number forms.
SL_API long slGetFileWriteTime(const wchar_t* path, long* date, long* time);
// Chooses the file to read for a plain path: its scrambled twin when that was made from
// this very plain file (or the plain file is missing). Writes the path (260 characters
// at most) to `chosen`; 0 scrambled, 1 plain, or a negative code.
SL_API long slSelectFileFormat(const wchar_t* path, wchar_t* chosen);
