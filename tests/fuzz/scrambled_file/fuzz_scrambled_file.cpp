// Fuzz target: the reader of scrambled data files. The input is the plain text of a
// scrambled file (header then body); it is scrambled with the format's key first, so the
// header parser and the body decoder see what a real file would give them.
#include "plat_files.h"
#include "plat_text.h"
#include "sl_scramble.h"
#include "support/blowfish.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 7) / 8 * 8, 0);
    Blowfish cipher;
    cipher.SetKey(kSlScrambleDefaultKey, kSlScrambleDefaultKeyLength);
    cipher.EncryptBlocks(bytes.data(), bytes.size());

    std::wstring folder;
    if (!platTempFolder(&folder))
        return 0;
    const std::wstring input = folder + L"fuzz-scrambled-" + std::to_wstring(::getpid()) + L".crp";
    const std::wstring output = folder + L"fuzz-plain-" + std::to_wstring(::getpid()) + L".bin";
    if (FILE* f = std::fopen(platToUtf8(input).c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    long date, time;
    slCheckCryptFormat(input.c_str());
    slGetSrcFileWriteTime(input.c_str(), &date, &time);
    slDecodeFile(input.c_str(), output.c_str(), 1);
    platRemoveFile(input.c_str());
    platRemoveFile(output.c_str());
    return 0;
}
